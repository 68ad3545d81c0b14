// The main window's undo stack: records pushed by the file operations and
// the XMP batches, the undo action's text, and the check marks and current
// file put back after an undone copy or move.
#include <QAction>
#include <QFileInfo>

#include "app/kmo_mainwindow.h"
#include "app/kmo_window_road_host.h"
#include "fileops/base/kmo_undo_stack.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/thumbnail_data.h"

void KMO_MainWindow::KMO_UndoStackDeleter::operator()(KMO_UndoStack* stack) const { delete stack; }

KMO_UndoStack& KMO_MainWindow::undoStack() {
  if (!undoStack_) undoStack_.reset(new KMO_UndoStack);
  return *undoStack_;
}

void KMO_MainWindow::storeUndo(const KMO_Undo_record& record) {
  KMO_UndoStack& stack = undoStack();
  stack.push(record, prefs.ints.value(QStringLiteral("UndoDepth")));
  setUndoTitles(stack.size(), record);
}

void KMO_MainWindow::setUndoTitles(int count, const KMO_Undo_record& record) {
  setActionEnabled(QStringLiteral("UndoFileOp"), count > 0);
  if (QAction* action = keyact.action_map.value(QStringLiteral("UndoFileOp")))
    action->setText(kmo_undo_action_text(count, record));
}

void KMO_MainWindow::clearUndoStack() {
  undoStack().clear();
  fileListState.pendingUndo = KMO_PendingUndo();
  setUndoTitles(0, KMO_Undo_record());
}

void KMO_MainWindow::clearUndoIfNeeded(const QString& folder) {
  if (undoStack().clearsOnFolderChange(folder, prefs.ints.value(QStringLiteral("UndoClearOnFolderChange"))))
    clearUndoStack();
}

void KMO_MainWindow::restoreUndoSelectionActive(const KMO_Undo_record& record) {
  if (prefs.ints.value(QStringLiteral("KMOOwnSelectionMode")) <= 0) return;
  if (!thumbnailData || !thumbnailData->model) return;
  KMO_ThumbModel* model = thumbnailData->model;
  if (record.flags & KMO_UNDO_RESTORE_CHECKS) {
    model->setSelectionByPaths(record.filesInOp(FUF_CHECKED), true, false);
    selectionCountChanged(record.items.size(), KMO_SELECTION_NEW, model->checkSet, QSet<QString>());
  }
  if ((record.flags & KMO_UNDO_RESTORE_CURRENT) && !record.items.isEmpty()) {
    const QModelIndex index = model->indexOfPath(record.items.first().path);
    if (index.isValid()) thumbnailData->moveToFileByIndex(true, index, true, false);
  }
}

// The opening road's call when another folder is opened.
void KMO_WindowRoadHost::clearUndoIfNeeded(const QString& folder) { w.clearUndoIfNeeded(folder); }

// The list that follows an undone move has arrived: the check marks and the
// current file of the undone record come back.
void KMO_WindowRoadHost::restoreUndoSelection(const QStringList&) {
  w.restoreUndoSelectionActive(w.undoStack().undoneRecord);
}
