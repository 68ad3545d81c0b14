// The main window's marking commands and the selection files.
#include "app/kmo_mainwindow.h"
#include "folders/base/selection_file.h"
#include "folders/window_folder_commands.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/kmo_selection_model.h"
#include "thumbnails/thumbnail_data.h"

namespace {

// Runs a change of every mark with the standard selection model quiet,
// then copies the marks into it.
template <class Change>
void changeAllMarks(thumbnail_data_t* thumbs, Change change) {
  // Without a model nothing happens at all: the unlock at the end is skipped as well.
  if (!thumbs || !thumbs->model) return;
  // blockSignals() returns the earlier state. It is kept and put back below, so a caller that had
  // already silenced the selection model still finds it silent.
  const bool blocked = thumbs->selectionModel && thumbs->selectionModel->blockSignals(true);
  change(*thumbs->model);
  // The block ends before the unlock call, so whatever that call sets off in the selection model
  // can reach its listeners.
  if (thumbs->selectionModel) thumbs->selectionModel->blockSignals(blocked);
  thumbs->unlockSelectionSignals(true, true);
}

}  // namespace

void KMO_MainWindow::selectCurrentFile() {
  if (!thumbnailData || !thumbnailData->model) return;
  const QModelIndex index = thumbnailData->activeIndex();
  // With no active thumbnail the index is invalid and the command does nothing.
  if (index.isValid()) thumbnailData->model->changeCheckByIndex(index);
}

void KMO_MainWindow::selectCurrentMoveToNext() { selectCurrentMoveToNextPrev(1); }

void KMO_MainWindow::selectCurrentMoveToPrev() { selectCurrentMoveToNextPrev(-1); }

void KMO_MainWindow::selectCurrentMoveToNextPrev(int step) {
  if (!thumbnailData) return;
  // The preference counts only for forward steps: step 1 with a stored 1 gives true, step -1 gives
  // false whatever is stored.
  const bool changeLast = step > 0 && prefs.ints.value(QStringLiteral("SelectAndMoveChangeLastFile")) > 0;
  thumbnailData->moveToNextPrevSelect(step, thumbnailData->activeIndex(), true, changeLast);
}

void KMO_MainWindow::selectAllFiles() {
  changeAllMarks(thumbnailData, [](KMO_ThumbModel& m) { m.selectAll(); });
}

void KMO_MainWindow::deselectAllFiles() {
  changeAllMarks(thumbnailData, [](KMO_ThumbModel& m) { m.deselectAll(); });
}

void KMO_MainWindow::invertSelection() {
  changeAllMarks(thumbnailData, [](KMO_ThumbModel& m) { m.invertSelection(); });
}

void KMO_MainWindow::saveSelectionToFile() { folderCommands().selection.save(); }

void KMO_MainWindow::loadSelectionFromFile() { loadAppendSelectionFromFile(true); }

void KMO_MainWindow::appendSelectionFromFile() { loadAppendSelectionFromFile(false); }

// True comes from the load command and false from the append command; the same value later reaches
// the model through markPaths().
void KMO_MainWindow::loadAppendSelectionFromFile(bool load) { folderCommands().selection.loadAppend(load); }
