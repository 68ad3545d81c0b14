// Undoing the newest file operation, and the undo of copies and moves.
#include <QDebug>
#include <QFileInfo>

#include "app/kmo_mainwindow.h"
#include "browse/filelist/base/browsing_mode.h"
#include "browse/opening/base/kmo_folder_opening.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "fileops/base/kmo_undo_stack.h"
#include "fileops/base/undo_copy_move.h"
#include "fileops/base/undo_dispatch.h"
#include "fileops/window_copy_move.h"
#include "panels/culling_controller.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/kmo_undo_record.h"

bool KMO_MainWindow::undoCopy(const KMO_Undo_record& record) { return runUndoCopy(*copyMoveParts(), record); }

// Plain moves and rejects share one routine; undoLastOp passes rejected as true only for
// KMO_UNDO_REJECT records.
bool KMO_MainWindow::undoMove(const KMO_Undo_record& record, bool rejected) {
  return runUndoMove(*copyMoveParts(), record, rejected);
}

namespace {

// The folder now shown: the current file's folder, or the thumbnail list's.
QString shownFolder(KMO_MainWindow& w) {
  // Without an opening road the folder is unknown, and decideUndo gets an empty string.
  if (!w.openingRoad) return QString();
  const KMO_OpeningState& state = w.openingRoad->state();
  return state.currentFolder.isEmpty() ? state.openedFolder : state.currentFolder;
}

}  // namespace

void KMO_MainWindow::undoLastOp() {
  KMO_UndoStack& stack = undoStack();
  if (stack.isEmpty()) return;
  // Held by value, so the record stays usable for the whole undo even if the stack changes
  // meanwhile.
  const KMO_Undo_record record = stack.newest();
  const browsingMode_t mode = openingRoad ? openingRoad->browsing().browsingMode : BrowseFolder;
  // The last argument is non-zero when either browsing bit is set, that is, when the list may hold
  // files from more than one folder.
  const undo_dispatch_t decision = decideUndo(&record, shownFolder(*this), mode & (BrowseSubfolders | BrowseFixedList));
  // The undo stops after asking for the folder and leaves the record on the stack, so the next
  // undo finds the same record again.
  if (decision.step == undo_dispatch_t::OpenFolderFirst) {
    if (openingRoad) openingRoad->folders().openThumbnailFolderForPossibleUndo(decision.folder, true);
    return;
  }
  // Starting from true means a decision that neither opens a folder nor dispatches drops the
  // record without running a routine. A routine that answers false keeps its record on the stack.
  bool done = true;
  if (decision.step == undo_dispatch_t::Dispatch) {
    switch (record.type) {
      case KMO_UNDO_COPY: done = undoCopy(record); break;
      case KMO_UNDO_MOVE: done = undoMove(record, false); break;
      case KMO_UNDO_REJECT: done = undoMove(record, true); break;
      case KMO_UNDO_RATING:
      case KMO_UNDO_LABEL: done = cullingController()->undoBatchLabelOrRating(record); break;
      case KMO_UNDO_ROTATE: done = cullingController()->undoBatchRotate(record); break;
      case KMO_UNDO_TITLE:
      case KMO_UNDO_DESCRIPTION:
      case KMO_UNDO_TITLE_DESCRIPTION: done = cullingController()->undoBatchIPTC(record); break;
      case KMO_UNDO_RENAME: done = undoRename(record); break;
      default: break;  // every type the decision dispatches has its routine above
    }
  }
  if (done) stack.popNewest();
  // Runs after the possible pop, so that the action's text follows the stack as it now stands.
  setUndoTitles(stack.size(), stack.newest());
}
