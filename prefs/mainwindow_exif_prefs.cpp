// The EXIF display preferences: the EXIF panel's editor, run outside the
// preferences dialog.
#include <QCheckBox>

#include "mainwindow/kmo_mainwindow.h"
#include "exif/widgets/kmo_exif_editor.h"
#include "metadata/kmo_runtime_config.h"
#include "panels/kmo_exif_window.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"

namespace {

constexpr qint32 kValuesOnly = 3;
constexpr qint32 kLabelsAndValues = 4;

}  // namespace

// Settings change only after the editor returns 1. exifEditorExec, when set, runs in place of the
// editor's own modal loop.
void KMO_MainWindow::editExifPrefs() {
  KMO_EXIF_Editor editor(exifSettings.groups, exifSettings.groupOrder, exifSettings.checkedItems, this);
  editor.setStyles(style.dialogStyle, realDialogFont());
  editor.skipEmptyBox->setChecked(exifSettings.skipEmpty != 0);
  editor.rowLabelsBox->setChecked(exifSettings.showNames == kLabelsAndValues);
  const int result = exifEditorExec ? exifEditorExec(editor) : editor.exec();
  if (result != 1) return;

  exifSettings.checkedItems = editor.checkboxes();
  exifSettings.groupOrder = editor.groupOrder();
  exifSettings.skipEmpty = editor.skipEmptyBox->isChecked() ? 1 : 0;
  // The box adds 1 to the lower value: ticked gives 3 + 1 = 4, labels and values, which is what
  // the box is preset from next time.
  exifSettings.showNames = kValuesOnly + (editor.rowLabelsBox->isChecked() ? 1 : 0);
  exifSettings.save();
  if (gui.exifWindow) gui.exifWindow->setSingleColumn(exifSettings.showNames == kValuesOnly);

  QString path = currentFilePath();
  // With no current file, the grid's selected file is used, if there is one.
  if (path.isEmpty() && isGridWithoutRawRead() && thumbnailData) path = thumbnailData->selectedFileName(false);
  updateExif(path, QString());

  exifSettings.useGPS = prefClamped(prefs, pref_key::UseGPSStatus) > 0;
  // The data source counts only while UseXMP is above 0; otherwise it is 0.
  exifSettings.gpsDataSource =
      prefClamped(prefs, pref_key::UseXMP) > 0 ? prefClamped(prefs, pref_key::GPSDataSource) : 0;
  // Published last, so the item carries the GPS fields set just above too.
  KMO_RuntimeConfig::instance().publish(GP_EXIF_SETTINGS, KMO_GlobalParamsItem(exifSettings));
}
