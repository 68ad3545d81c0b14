// kmo_probe exif-editor --out PNG: the EXIF editor with the default groups,
// order and selection, rendered offscreen into an image for a person to
// look at. The dialog is made tall enough to show every group.
#include <cstdio>

#include <QApplication>
#include <QCheckBox>
#include <QScrollArea>

#include "exif/exif_window_settings.h"
#include "exif/widgets/kmo_exif_editor.h"
#include "tools/kmo_probe/probe_commands.h"
#include "tools/kmo_probe/widget_commands.h"

namespace kmo_probe {

int runExifEditor(const Args& args) {
  QString file, out;
  if (!parseOutArgs(args, false, file, out)) {
    fprintf(stderr, "usage: kmo_probe exif-editor --out PNG\n");
    return 2;
  }
  OffscreenApplication app;
  ExifWindowSettings settings;
  KMO_EXIF_Editor editor(settings.groups, settings.groupOrder, settings.checkedItems, nullptr);
  editor.skipEmptyBox->setChecked(settings.skipEmpty != 0);
  editor.rowLabelsBox->setChecked(settings.showNames == 4);
  const QWidget* list = editor.findChild<QScrollArea*>()->widget();
  editor.resize(list->sizeHint().width() + 60, list->sizeHint().height() + 160);
  return saveGrab(editor, out, "exif-editor");
}

}  // namespace kmo_probe
