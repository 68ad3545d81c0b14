// The preferences controller's EXIF display preferences: the EXIF panel's
// editor, run outside the preferences dialog.
#include <QCheckBox>

#include "exif/widgets/kmo_exif_editor.h"
#include "context/kmo_context.h"
#include "metadata/kmo_runtime_config.h"
#include "panels/kmo_exif_window.h"
#include "prefs/control/prefs_controller.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"
#include "window/image_controls.h"
#include "window/kmo_window.h"
#include "window/shown_file.h"

namespace {

constexpr qint32 kValuesOnly = 3;
constexpr qint32 kLabelsAndValues = 4;

}  // namespace

void KMO_PrefsController::editExifPrefs() {
  ExifWindowSettings& exif = w.exifSettings();
  KMO_EXIF_Editor editor(exif.groups, exif.groupOrder, exif.checkedItems, &w);
  editor.setStyles(w.style().dialogStyle, realDialogFont());
  editor.skipEmptyBox->setChecked(exif.skipEmpty != 0);
  editor.rowLabelsBox->setChecked(exif.showNames == kLabelsAndValues);
  const int result = exifEditorExec ? exifEditorExec(editor) : editor.exec();
  if (result != 1) return;

  exif.checkedItems = editor.checkboxes();
  exif.groupOrder = editor.groupOrder();
  exif.skipEmpty = editor.skipEmptyBox->isChecked() ? 1 : 0;
  exif.showNames = kValuesOnly + (editor.rowLabelsBox->isChecked() ? 1 : 0);
  exif.save();
  if (w.gui().exifWindow) w.gui().exifWindow->setSingleColumn(exif.showNames == kValuesOnly);

  QString path = w.context().currentFile();
  if (path.isEmpty() && w.imageControls().isGridWithoutRawRead() && w.thumbnailData())
    path = w.thumbnailData()->selectedFileName(false);
  w.shownFile().updateExif(path, QString());

  exif.useGPS = prefClamped(w.prefs(), pref_key::UseGPSStatus) > 0;
  exif.gpsDataSource =
      prefClamped(w.prefs(), pref_key::UseXMP) > 0 ? prefClamped(w.prefs(), pref_key::GPSDataSource) : 0;
  KMO_RuntimeConfig::instance().publish(GP_EXIF_SETTINGS, KMO_GlobalParamsItem(exif));
}
