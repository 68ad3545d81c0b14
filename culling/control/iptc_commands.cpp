// The title and description edits: one file in the editor filled with its
// values, several files in the editor's batch form, and the replay of a
// batch for undo.
#include "culling/control/iptc_commands.h"

#include <QAction>
#include <QCheckBox>
#include <QDebug>
#include <QLineEdit>
#include <QPushButton>

#include "app/base/kmo_fontinfo.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "context/kmo_context.h"
#include "culling/control/window_culling.h"
#include "panels/kmo_gi_xmp_window.h"
#include "panels/kmo_iptc_edit.h"
#include "prefs/base/kmo_interface_style.h"
#include "services/kmo_file_ops_service.h"
#include "shortcuts/base/kmo_keyact.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/kmo_prefs.h"
#include "widgets/kmo_gui.h"
#include "window/kmo_window_stats_host.h"
#include "xmp/kmo_xmpw_config.h"

namespace {

bool sameFile(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

KMO_IPTCCommands::KMO_IPTCCommands(const kmo_culling_parts_t& parts, KMO_WindowCulling& host,
                                   const kmo_culling_services_t& services)
    : QObject(nullptr), w_(parts), host_(host), services_(services) {}

int KMO_IPTCCommands::runIPTCEditor(KMO_IPTCEdit* dialog, int focus) {
  dialog->show();
  dialog->setFocusTo(focus);
  const QRect frame = w_.window.geometry();
  dialog->move(dialog->x(), frame.top() + frame.height() - int(1.5 * dialog->height()));
  return dialog->exec();
}

void KMO_IPTCCommands::editIPTC(int focus, const QString& path) {
  KMO_WindowCulling& parts = host_;
  const QString current = parts.currentFile();
  const QString panelFile = current.isEmpty() ? parts.gridTargetFile() : current;
  const QString target = !path.isEmpty() ? path : panelFile;
  if (target.isEmpty()) return;
  if (!w_.late.waitForProcessing(1, 25, QStringLiteral("editIPTC: File open in progress, could not edit XMP"),
                                 true, true))
    return;
  qDebug().noquote() << "Single Title/Description Edit start file=" << target << "focus=" << focus;
  const bool fromPanel = w_.gui.xmpWindow && sameFile(target, panelFile);
  selectionStatsSame values;
  values.rating = -2;
  values.label = -1;
  if (fromPanel) {
    values.title = w_.gui.xmpWindow->titleText;
    values.description = w_.gui.xmpWindow->descriptionText;
  } else {
    const kmo_cached_xmp_t cached = parts.rowXMP(parts.rowOfPath(target));
    values.title = cached.title;
    values.description = cached.description;
  }
  KMO_IPTCEdit dialog(0, 0, values, w_.style.styleTable, w_.fonts.bottomBarFontSize, &w_.window);
  bool written = false;
  XMPData record;
  if (runIPTCEditor(&dialog, focus) == QDialog::Accepted) {
    qDebug().noquote() << "Accepted Title/Desc Edit" << dialog.titleEdit->text();
    if (fromPanel) {
      w_.gui.xmpWindow->titleText = dialog.titleEdit->text();
      w_.gui.xmpWindow->descriptionText = dialog.descriptionEdit->toPlainText();
      w_.gui.xmpWindow->updateLabels();
    }
    record.title = dialog.titleEdit->text();
    record.description = dialog.descriptionEdit->toPlainText();
    written = host_.culling.setCFXMPData(sameFile(target, current) ? QString() : target, record,
                                         XMPF_TITLE | XMPF_DESCRIPTION) == CFX_WRITTEN;
  } else {
    qDebug().noquote() << "Not accepted Title/Desc Edit" << dialog.titleEdit->text();
  }
  parts.releaseLock(false);
  // A checked file's new texts change what the checked files share.
  if (written && parts.isChecked(target)) parts.afterRun(-1, XMPF_TITLE | XMPF_DESCRIPTION, record);
}

void KMO_IPTCCommands::batchEditIPTC(int count) {
  if (count <= 1 && !host_.cullingAsBatch()) {
    editIPTC(0, QString());
    return;
  }
  qDebug() << "Batch Title/Description Edit start";
  KMO_ThumbModel* model = w_.context.listModel();
  selectionStatsSame same;
  same.rating = -2;
  same.label = -1;
  if (model && !model->checkSet.isEmpty() && w_.late.statsHost())
    same = selectionSameBits(w_.late.statsHost()->selection, *w_.late.statsHost());
  const auto shownText = [&](int bit, const QString& text) {
    return same.flags & bit ? QStringLiteral("\"%1\"").arg(text) : QStringLiteral("(several)");
  };
  qDebug().noquote() << "BatchTitleDescrEdit: common title" << shownText(SSS_TITLE, same.title)
                     << "description" << shownText(SSS_DESCRIPTION, same.description);
  const int shown = count >= 2 ? count : services_.fileOps->selectedFileSetAndList().size();
  KMO_IPTCEdit dialog(shown, lastIPTCChoice_, same, w_.style.styleTable, w_.fonts.bottomBarFontSize,
                      &w_.window);
  if (runIPTCEditor(&dialog, 0) != QDialog::Accepted) {
    qDebug() << "BatchTitleDescrEdit: refused";
    return;
  }
  qDebug() << "BatchTitleDescrEdit: accepted";
  // The single-file form has no boxes: it writes both of its fields.
  const bool singleForm = !dialog.setTitle;
  unsigned boxes = 0;
  if (!singleForm) {
    boxes = (dialog.setTitle->isChecked() ? 1u : 0u) | (dialog.setDescription->isChecked() ? 2u : 0u);
    lastIPTCChoice_ = boxes;
  }
  const kmo_filelist_t files = count <= 1 ? services_.fileOps->selectedFileSetAndList() : kmo_filelist_t();
  batchSetIPTC(files, iptcEditMask(singleForm, boxes), dialog.titleEdit->text(),
               dialog.descriptionEdit->toPlainText());
}

void KMO_IPTCCommands::batchEditIPTCDispatcher(const kmo_filelist_t& files, const QString& path) {
  if (!host_.culling.xmpWritable()) return;
  KMO_WindowCulling& parts = host_;
  QList<int> rows = !path.isEmpty() ? QList<int>{parts.rowOfPath(path)} : parts.checkedRows(files);
  // A file that has left the list since it was named has no row: the
  // editor must not open on the shown file in its place.
  rows.removeAll(-1);
  if (rows.size() == 1)
    editIPTC(0, parts.rowPath(rows.first()));
  else if (rows.size() >= 2)
    batchEditIPTC(rows.size());
}

void KMO_IPTCCommands::batchSetIPTC(const kmo_filelist_t& files, unsigned mask, const QString& title,
                                    const QString& description) {
  host_.culling.batchSetIPTC(files, mask, title, description);
}

bool KMO_IPTCCommands::undoBatchIPTC(const KMO_Undo_record& record) {
  return host_.culling.undoBatchIPTC(record);
}

void KMO_IPTCCommands::editIPTCTitle() {
  editIPTCFromPanel(1);
}

void KMO_IPTCCommands::editIPTCDesc() {
  editIPTCFromPanel(2);
}

// The XMP panel's title or description request: the checked files as a
// batch when the command acts on them, else the shown file while the
// panel's controls are live.
void KMO_IPTCCommands::editIPTCFromPanel(int focus) {
  int count = 0;
  if ((w_.late.featureSet() & 4) && services_.fileOps->multipleFileAction(&count)) {
    batchEditIPTC(count);
    return;
  }
  KMO_GI_XMPWindow* panel = w_.gui.xmpWindow;
  if (!panel || panel->labelButtons.isEmpty() || !panel->labelButtons[0]->isEnabled()) return;
  editIPTC(focus, QString());
}

void KMO_IPTCCommands::editIPTCKey() {
  QAction* action = w_.keyact.action_map.value(QStringLiteral("XMPIPTCEdit"));
  if (action && !action->isEnabled()) return;
  int count = 0;
  if ((w_.late.featureSet() & 4) && services_.fileOps->multipleFileAction(&count)) {
    batchEditIPTC(count);
    return;
  }
  editIPTC(0, QString());
}

void KMO_IPTCCommands::batchEditIPTCAction() {
  batchEditIPTCDispatcher(kmo_filelist_t(), QString());
}

// The meta-object code calls the slots, which use the window: it is
// compiled here, with them, and not with the library's other meta-object
// code that programs without the window link.
#include "moc_iptc_commands.cpp"
