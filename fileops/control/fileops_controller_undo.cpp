// The undo stack: records pushed by the file operations and the XMP
// batches, the undo action's text, the check marks and current file put
// back after an undone copy or move, and undoing the newest operation.
#include <QAction>
#include <QDebug>
#include <QFileInfo>

#include "browse/filelist/base/browsing_mode.h"
#include "browse/opening/base/kmo_folder_opening.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "context/kmo_context.h"
#include "fileops/base/kmo_undo_stack.h"
#include "fileops/base/undo_dispatch.h"
#include "fileops/control/fileops_controller.h"
#include "services/kmo_culling_service.h"
#include "services/kmo_image_service.h"
#include "shortcuts/base/kmo_keyact.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/kmo_prefs.h"
#include "vocab/kmo_undo_record.h"
#include "vocab/pref_keys.h"
#include "window/window_actions.h"

// The depth is read from the preferences at each push, so a changed setting is used from the next
// stored operation on. The title is set after the push so that the count includes this record.
void KMO_FileOpsController::storeUndo(const KMO_Undo_record& record) {
  KMO_UndoStack& stack = undoStack();
  stack.push(record, w_.prefs.ints.value(pref_key::UndoDepth));
  setUndoTitles(stack.size(), record);
}

void KMO_FileOpsController::setUndoTitles(int count, const KMO_Undo_record& record) {
  // The enabled state depends on the count alone; a keyact map without the action skips only the
  // text below.
  w_.actions.setActionEnabled(QStringLiteral("UndoFileOp"), count > 0);
  if (QAction* action = w_.keyact.action_map.value(QStringLiteral("UndoFileOp")))
    action->setText(kmo_undo_action_text(count, record));
}

// The pending undo in the list state is reset together with the records, so that it cannot outlive
// the operation it belongs to. A count of 0 then disables the action.
void KMO_FileOpsController::clearUndoStack() {
  undoStack().clear();
  w_.context.listState().pendingUndo = KMO_PendingUndo();
  setUndoTitles(0, KMO_Undo_record());
}

void KMO_FileOpsController::clearUndoIfNeeded(const QString& folder) {
  if (undoStack().clearsOnFolderChange(folder, w_.prefs.ints.value(pref_key::UndoClearOnFolderChange)))
    clearUndoStack();
}

// Puts back what the record's flags ask for, each flag on its own: check marks, current file, both
// or neither. It does nothing unless KMOOwnSelectionMode is above 0 and a list model exists.
void KMO_FileOpsController::restoreUndoSelectionActive(const KMO_Undo_record& record) {
  if (w_.prefs.ints.value(pref_key::KMOOwnSelectionMode) <= 0) return;
  if (!w_.context.listModel()) return;
  KMO_ThumbModel* model = w_.context.listModel();
  if (record.flags & KMO_UNDO_RESTORE_CHECKS) {
    model->setSelectionByPaths(record.filesInOp(FUF_CHECKED), true, false);
    w_.context.announceSelection(record.items.size(), KMO_SELECTION_NEW, model->checkSet, QSet<QString>());
  }
  if ((record.flags & KMO_UNDO_RESTORE_CURRENT) && !record.items.isEmpty()) {
    // The record's first item stands for the file to make current. If its path is not in the
    // displayed list the index is invalid and the current file stays as it is.
    const QModelIndex index = model->indexOfPath(record.items.first().path);
    if (index.isValid()) w_.thumbnailData->moveToFileByIndex(true, index, true, false);
  }
}

void KMO_FileOpsController::undoLastOp() {
  KMO_UndoStack& stack = undoStack();
  if (stack.isEmpty()) return;
  // The record is copied, so it stays whole while the routines below run, whatever happens to the
  // stack meanwhile.
  const KMO_Undo_record record = stack.newest();
  const browsingMode_t mode = images_.road() ? images_.road()->browsing().browsingMode : BrowseFolder;
  // The folder now shown: the current file's folder, or the thumbnail list's.
  const QString shown = fileOpsWorkingFolder();
  // The mask gives true when either bit is set, so subfolder browsing and a fixed list are treated
  // alike by the decision.
  const undo_dispatch_t decision = decideUndo(&record, shown, mode & (BrowseSubfolders | BrowseFixedList));
  // The record stays on the stack here: this call only opens the folder, and the operation itself
  // is still there to be undone.
  if (decision.step == undo_dispatch_t::OpenFolderFirst) {
    if (images_.road()) images_.road()->folders().openThumbnailFolderForPossibleUndo(decision.folder, true);
    return;
  }
  // Starting with true means that a decision which neither opens a folder nor dispatches drops the
  // record without running a routine.
  bool done = true;
  if (decision.step == undo_dispatch_t::Dispatch) {
    switch (record.type) {
      case KMO_UNDO_COPY: done = undoCopy(record); break;
      case KMO_UNDO_MOVE: done = undoMove(record, false); break;
      case KMO_UNDO_REJECT: done = undoMove(record, true); break;
      case KMO_UNDO_RATING:
      case KMO_UNDO_LABEL: done = culling_.undoBatchLabelOrRating(record); break;
      case KMO_UNDO_ROTATE: done = culling_.undoBatchRotate(record); break;
      case KMO_UNDO_TITLE:
      case KMO_UNDO_DESCRIPTION:
      case KMO_UNDO_TITLE_DESCRIPTION: done = culling_.undoBatchIPTC(record); break;
      case KMO_UNDO_RENAME: done = undoRename(record); break;
      default: break;  // every type the decision dispatches has its routine above
    }
  }
  // A routine that returns false keeps its record on top, so the next undo meets the same
  // operation again. With three records, a success leaves two and the title then describes the
  // second.
  if (done) stack.popNewest();
  setUndoTitles(stack.size(), stack.newest());
}
