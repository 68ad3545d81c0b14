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
#include "fileops/control/copy_move_commands.h"
#include "fileops/control/fileops_targets.h"
#include "fileops/control/rename_commands.h"
#include "fileops/control/undo_commands.h"
#include "services/kmo_culling_service.h"
#include "services/kmo_image_service.h"
#include "shortcuts/base/kmo_keyact.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/kmo_prefs.h"
#include "vocab/kmo_undo_record.h"
#include "vocab/pref_keys.h"
#include "window/window_actions.h"

// The services are held by reference and must outlive this object, while the stack is created here
// and owned. The stack therefore exists from the first call on, and the methods below use it
// without a null check.
KMO_UndoCommands::KMO_UndoCommands(const kmo_fileops_parts_t& parts, kmo_image_service& images,
                                   KMO_FileOpsTargets& targets, KMO_CopyMoveCommands& copyMove,
                                   KMO_RenameCommands& rename, kmo_culling_service& culling)
    : w_(parts),
      images_(images),
      targets_(targets),
      copyMove_(copyMove),
      rename_(rename),
      culling_(culling),
      stack_(new KMO_UndoStack) {}

// Defined here because the header only forward-declares KMO_UndoStack, and the unique_ptr needs
// the complete type to delete it.
KMO_UndoCommands::~KMO_UndoCommands() = default;

KMO_UndoStack& KMO_UndoCommands::stack() {
  return *stack_;
}

// Leaves the stacked records and the pendingUndo of the list state alone; clearUndoStack is the
// call that resets those.
void KMO_UndoCommands::clearUndoneRecord() {
  stack_->undoneRecord = KMO_Undo_record();
}

void KMO_UndoCommands::storeUndo(const KMO_Undo_record& record) {
  KMO_UndoStack& stack = *stack_;
  // The depth is read at each push, so a changed preference counts from the next operation on. The
  // size is taken after the push, so the action follows what the stack then holds.
  stack.push(record, w_.prefs.ints.value(pref_key::UndoDepth));
  setUndoTitles(stack.size(), record);
}

void KMO_UndoCommands::setUndoTitles(int count, const KMO_Undo_record& record) {
  w_.actions.setActionEnabled(QStringLiteral("UndoFileOp"), count > 0);
  if (QAction* action = w_.keyact.action_map.value(QStringLiteral("UndoFileOp")))
    action->setText(kmo_undo_action_text(count, record));
}

void KMO_UndoCommands::clearUndoStack() {
  stack().clear();
  // The list state carries its own note of an undone move, set along with the undone record, so it
  // has to be reset together with the stack.
  w_.context.listState().pendingUndo = KMO_PendingUndo();
  setUndoTitles(0, KMO_Undo_record());
}

void KMO_UndoCommands::clearUndoIfNeeded(const QString& folder) {
  if (stack().clearsOnFolderChange(folder, w_.prefs.ints.value(pref_key::UndoClearOnFolderChange)))
    clearUndoStack();
}

void KMO_UndoCommands::restoreUndoSelectionActive(const KMO_Undo_record& record) {
  if (w_.prefs.ints.value(pref_key::KMOOwnSelectionMode) <= 0) return;
  if (!w_.context.listModel()) return;
  KMO_ThumbModel* model = w_.context.listModel();
  // The two flags are independent: a record can bring back check marks, the current file, both or
  // neither. Only the files marked FUF_CHECKED are passed on to be checked again.
  if (record.flags & KMO_UNDO_RESTORE_CHECKS) {
    model->setSelectionByPaths(record.filesInOp(FUF_CHECKED), true, false);
    w_.context.announceSelection(record.items.size(), KMO_SELECTION_NEW, model->checkSet, QSet<QString>());
  }
  // The emptiness test protects first(), which needs at least one item. A first file that is not
  // in the list leaves the current file as it is.
  if ((record.flags & KMO_UNDO_RESTORE_CURRENT) && !record.items.isEmpty()) {
    const QModelIndex index = model->indexOfPath(record.items.first().path);
    if (index.isValid()) w_.thumbnailData->moveToFileByIndex(true, index, true, false);
  }
}

void KMO_UndoCommands::undoLastOp() {
  KMO_UndoStack& stack = *stack_;
  if (stack.isEmpty()) return;
  // A copy, so the record stays intact for the whole undo, whatever the called routines do to the
  // stack.
  const KMO_Undo_record record = stack.newest();
  const browsingMode_t mode = images_.road() ? images_.road()->browsing().browsingMode : BrowseFolder;
  // The folder now shown: the current file's folder, or the thumbnail list's.
  const QString shown = targets_.workingFolder();
  const undo_dispatch_t decision = decideUndo(&record, shown, mode & (BrowseSubfolders | BrowseFixedList));
  if (decision.step == undo_dispatch_t::OpenFolderFirst) {
    if (images_.road()) images_.road()->folders().openThumbnailFolderForPossibleUndo(decision.folder, true);
    // Returns without popping: the record stays the newest one, and the next undo command meets it
    // again.
    return;
  }
  // Starts as true so that a decision that neither opens a folder nor dispatches still drops the
  // record; otherwise it would stay on top and block the older ones.
  bool done = true;
  if (decision.step == undo_dispatch_t::Dispatch) {
    switch (record.type) {
      case KMO_UNDO_COPY:
        done = copyMove_.undoCopy(record);
        break;
      case KMO_UNDO_MOVE:
        done = copyMove_.undoMove(record, false);
        break;
      case KMO_UNDO_REJECT:
        done = copyMove_.undoMove(record, true);
        break;
      case KMO_UNDO_RATING:
      case KMO_UNDO_LABEL:
        done = culling_.undoBatchLabelOrRating(record);
        break;
      case KMO_UNDO_ROTATE:
        done = culling_.undoBatchRotate(record);
        break;
      case KMO_UNDO_TITLE:
      case KMO_UNDO_DESCRIPTION:
      case KMO_UNDO_TITLE_DESCRIPTION:
        done = culling_.undoBatchIPTC(record);
        break;
      case KMO_UNDO_RENAME:
        done = rename_.undoRename(record);
        break;
      default:
        break;  // every type the decision dispatches has its routine above
    }
  }
  // A routine that returns false keeps its record on the stack for another try. The title is set
  // after the pop: with one record undone, the size is 0 and the action is disabled.
  if (done) stack.popNewest();
  setUndoTitles(stack.size(), stack.newest());
}

// The meta-object code calls the slots, which use the window: it is
// compiled here, with them, and not with the folder's other meta-object code
// that programs without the window link.
#include "moc_undo_commands.cpp"
