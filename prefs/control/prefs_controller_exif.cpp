// The preferences controller's EXIF display preferences: the EXIF panel's
// editor, run outside the preferences dialog.
#include <QCheckBox>
#include <QWidget>

#include <memory>

#include "context/kmo_context.h"
#include "exif/exif_window_settings.h"
#include "exif/widgets/kmo_exif_editor.h"
#include "metadata/kmo_runtime_config.h"
#include "panels/kmo_exif_window.h"
#include "prefs/base/kmo_interface_style.h"
#include "prefs/control/exif_editor_run.h"
#include "prefs/control/prefs_controller.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"
#include "widgets/kmo_gui.h"
#include "window/image_controls.h"
#include "window/shown_file.h"

// Blocks in the editor's own modal loop until the user closes it, then hands back the dialog
// result that editExifPrefs tests.
int KMO_ExifEditorExec::run(KMO_EXIF_Editor& editor) {
  return editor.exec();
}

namespace {

constexpr qint32 kValuesOnly = 3;
constexpr qint32 kLabelsAndValues = 4;

}  // namespace

// The editor works on its own widgets, and the settings change only after an accepted run (result
// 1, QDialog's Accepted), so cancelling leaves them and their saved copy as they were.
void KMO_PrefsController::editExifPrefs() {
  ExifWindowSettings& exif = p.exifSettings;
  KMO_EXIF_Editor editor(exif.groups, exif.groupOrder, exif.checkedItems, &p.window);
  editor.setStyles(p.style.dialogStyle, realDialogFont());
  editor.skipEmptyBox->setChecked(exif.skipEmpty != 0);
  editor.rowLabelsBox->setChecked(exif.showNames == kLabelsAndValues);
  if (!exifEditorRun) exifEditorRun = std::make_shared<KMO_ExifEditorExec>();
  const int result = exifEditorRun->run(editor);
  if (result != 1) return;

  exif.checkedItems = editor.checkboxes();
  exif.groupOrder = editor.groupOrder();
  exif.skipEmpty = editor.skipEmptyBox->isChecked() ? 1 : 0;
  // Relies on the two constants being consecutive: box off gives 3, box on gives 3 + 1 = 4, which
  // the opening code tests for.
  exif.showNames = kValuesOnly + (editor.rowLabelsBox->isChecked() ? 1 : 0);
  exif.save();
  if (p.gui.exifWindow) p.gui.exifWindow->setSingleColumn(exif.showNames == kValuesOnly);

  // In the grid there may be no current file; the selected thumbnail then stands in, so the panel
  // is refreshed for what the user has picked.
  QString path = p.context.currentFile();
  if (path.isEmpty() && p.imageControls.isGridWithoutRawRead() && p.late.thumbnailData())
    path = p.late.thumbnailData()->selectedFileName(false);
  p.shownFile.updateExif(path, QString());

  // Both GPS fields are derived from the preferences, the source being 0 whenever UseXMP is off.
  // They are set before publishing so that the published settings carry them.
  exif.useGPS = prefClamped(p.prefs, pref_key::UseGPSStatus) > 0;
  exif.gpsDataSource =
      prefClamped(p.prefs, pref_key::UseXMP) > 0 ? prefClamped(p.prefs, pref_key::GPSDataSource) : 0;
  KMO_RuntimeConfig::instance().publish(GP_EXIF_SETTINGS, KMO_GlobalParamsItem(exif));
}
