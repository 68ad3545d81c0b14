// Moving between files: clicks and keys of the views, the main window's
// jumps, the select-and-move actions, and the marking of the active file.
#include <QDebug>
#include <algorithm>
#include <iterator>

#include "metadata/kmo_metadata_decoder.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"

namespace {

// Activation states of the active row.
enum : int {
  // The order of the values counts: thumbIndexChanged queues a file whose state is at most
  // ACTIVE_QUEUED, and setFileActivationState reports a row position only for states above
  // ACTIVE_NONE.
  ACTIVE_NONE = 0,
  ACTIVE_QUEUED = 1,
  ACTIVE_SHOWN = 3,
};

const char* yesNo(bool on) { return on ? "true" : "false"; }

}  // namespace

void thumbnail_data_t::ensureVisibleInViews(const QModelIndex& index) {
  if (initializing) return;
  if (filmstripView) filmstripView->scrollTo(index, QAbstractItemView::EnsureVisible);
  if (gridView) gridView->scrollTo(index, QAbstractItemView::EnsureVisible);
}

void thumbnail_data_t::setViewsCurrent(const QModelIndex& index) {
  if (filmstripView) filmstripView->setCurrentIndex(index);
  if (gridView) gridView->setCurrentIndex(index);
}

// A click does not open the file itself: it queues a request and marks the row as queued. A row in
// state 1 is queued again by another click, while one in state 3 is already shown and is only
// scrolled into view. An invalid index clears the active mark.
void thumbnail_data_t::thumbIndexChanged(const QModelIndex& index, bool urgent) {
  if (dropWhileInitializing("thumbIndexChanged")) return;
  const QString path = index.isValid() ? model->data(index, TMR_PATH).toString() : QString();
  qDebug() << "thumbIndexChanged" << index << yesNo(urgent) << (index.isValid() ? path : "File name not valid");
  if (!index.isValid()) {
    setFileActivationState(QString(), ACTIVE_NONE, false);
    if (filmstripView && filmstripView->ownSelectionMode) filmstripView->setCurrentIndex(QModelIndex());
    return;
  }
  // A path of fewer than two characters counts as no file here, as in moveToFileByIndex and
  // thumbActivated.
  if (path.size() < 2) {
    setFileActivationState(QString(), ACTIVE_NONE, false);
  } else if (model->data(index, TMR_ACTIVE_STATE).toInt() <= ACTIVE_QUEUED) {
    qDebug() << "thumbIndexChanged: queued" << path << yesNo(urgent);
    queueFile(path, urgent);
    setFileActivationState(path, ACTIVE_QUEUED, false);
  }
  ensureVisibleInViews(index);
}

// Three outcomes: an unusable path clears the active mark, the row already active is just marked
// as shown, and any other row is opened, at once or through the queue, and marked as queued. In
// each case the views then scroll to the row.
void thumbnail_data_t::moveToFileByIndex(bool selectInView, const QModelIndex& index, bool fast, bool urgent) {
  if (!index.isValid() || !model) return;
  const QModelIndex active = activeIndex();
  const QString path = model->data(index, TMR_PATH).toString();
  qDebug() << "moveToFilebyIndex" << index << yesNo(fast) << yesNo(urgent)
           << (path.isEmpty() ? "File name not valid" : path);
  if (path.size() < 2) {
    setFileActivationState(QString(), ACTIVE_NONE, false);
  } else if (index == active) {
    qDebug() << "moveToFileByIndex: we're already on requested index";
    QItemSelectionModel* shared = sharedSelection();
    if (shared && shared->currentIndex() != index) {
      // The file is already open, so only the current index of the shared selection is put right,
      // and silently: listeners must not take it for a new choice. The earlier blocking state is
      // restored because blockSelectionSignals may be holding the signals back already.
      const bool wasBlocked = shared->blockSignals(true);
      shared->setCurrentIndex(index, QItemSelectionModel::Current);
      shared->blockSignals(wasBlocked);
    }
    setFileActivationState(path, ACTIVE_SHOWN, false);
  } else {
    QItemSelectionModel* shared = sharedSelection();
    // Makes the target the only selected file. Signals are left on here, unlike in the branch
    // above.
    if (shared && selectInView) shared->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    if (fast) {
      qDebug() << "moveToFileByIndex: fast way";
      // The fast way goes past `thumbq` and asks the receiver to clear the queue, so that an older
      // request does not open afterwards.
      emit openFileFast(path, true);
    } else {
      qDebug() << "moveToFileByIndex: queued" << path << yesNo(urgent);
      queueFile(path, urgent);
    }
    setFileActivationState(path, ACTIVE_QUEUED, false);
  }
  ensureVisibleInViews(index);
}

// Moves by `step` rows and changes the check mark of a row passed. `checkAtEnd` lets the last row
// be checked although there is no further row to move to. Nothing happens while the model's
// selection is locked.
void thumbnail_data_t::moveToNextPrevSelect(int step, const QModelIndex& index, bool fast, bool checkAtEnd) {
  if (!model || model->selectionLocked) return;
  const int count = model->rowCount();
  if (count > 0 && !ownModeOnRowZero()) {
    // Standard mode: the shown view extends the selection by one file, as
    // Shift and an arrow key do there.
    KMO_ThumbView* target = gridView && gridView->isVisible()           ? gridView
                            : filmstripView && filmstripView->isVisible() ? filmstripView
                                                                          : nullptr;
    // Only the direction of the step is used here, not its size.
    if (target) target->extendSelectionStep(step >= 1);
    return;
  }
  if (!index.isValid()) return;
  // The target is kept inside the list. With 10 rows, row 9 and step 1 give row 9 again, and row 0
  // with step -1 gives row 0; without `checkAtEnd` both end below with no change.
  const int targetRow = qMax(index.row() + step < count ? index.row() + step : count - 1, 0);
  const QModelIndex target = model->index(targetRow, 0);
  if (checkAtEnd && target.isValid() && step > 0) {
    moveToFileByIndex(false, target, fast, false);
    model->changeCheckByIndex(index);
    return;
  }
  if (targetRow == index.row() || target == index || !target.isValid()) return;
  moveToFileByIndex(false, target, fast, false);
  // Going forward changes the row being left, going back the row being entered. Stepping from row
  // 5 to 6 and back to 5 thus changes the mark of row 5 both times.
  model->changeCheckByIndex(step > 0 ? index : target);
}

// The view's urgent flag is passed on as `fast`, so an urgent key press opens the file without the
// queue.
void thumbnail_data_t::moveToPrevSelect(const QModelIndex& index, bool urgent) {
  moveToNextPrevSelect(-1, index, urgent, false);
}

void thumbnail_data_t::moveToNextSelect(const QModelIndex& index, bool urgent) {
  moveToNextPrevSelect(1, index, urgent, false);
}

void thumbnail_data_t::scrollOnly(const QModelIndex& index, QAbstractItemView::ScrollHint hint, uint views) {
  if (dropWhileInitializing("scrollOnly") || !index.isValid()) return;
  if (filmstripView && (views == 0 || (views & 0x1))) filmstripView->scrollTo(index, hint);
  if (gridView && (views == 0 || (views & 0x2))) gridView->scrollTo(index, hint);
}

void thumbnail_data_t::setFileActivationState(const QString& path, int state, bool setViewCurrent) {
  if (!model) return;
  // In the own check-mark mode the views' current index follows the active file. In the standard
  // mode it belongs to the user's selection and is moved only when the caller asks with
  // `setViewCurrent`.
  const bool viewFollows = !filmstripView || filmstripView->ownSelectionMode;
  const QModelIndex index = path.isEmpty() ? QModelIndex() : model->indexOfPath(path);
  if (index.isValid()) {
    emit filePositionChanged(state > 0 ? index.row() : -1, model->rowCount());
    model->setFileActivationState(path, state);
    if (viewFollows || setViewCurrent) setViewsCurrent(index);
    return;
  }
  // An empty path and one the model doesn't know end alike: position -1 is reported and the active
  // mark is removed.
  emit filePositionChanged(-1, model->rowCount());
  model->setFileActivationState(QString(), ACTIVE_NONE);
  if (viewFollows) setViewsCurrent(QModelIndex());
}

void thumbnail_data_t::thumbActivated(const QModelIndex& index) {
  if (dropWhileInitializing("thumbActivated") || !index.isValid()) return;
  const QString path = model->data(index, TMR_PATH).toString();
  if (path.size() > 1) emit fileActivated(path);
}

void thumbnail_data_t::standardItemActivated(const QModelIndex& index) {
  qDebug() << "Activated item" << index;
  if (index.isValid()) thumbActivated(index);
}

void thumbnail_data_t::itemCheckedUnchecked(const QModelIndex& index) {
  if (index.isValid()) model->changeCheckByIndex(index);
}

void thumbnail_data_t::itemShiftClicked(const QModelIndex& index, bool invappend) {
  // The two flags are combined as an exclusive or: the gesture reverses the configured default.
  // With `shiftClickExpand` set, a true `invappend` passes false and a false one passes true.
  if (index.isValid()) model->changeCheckByShiftClickIndex(index, int(shiftClickRangeStart), invappend != shiftClickExpand);
}

void thumbnail_data_t::raiseCurrentFileChangedSignal(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                                     const QVector<int>& roles) {
  Q_UNUSED(bottomRight);
  // A change naming both activation roles is dropped even if it lists other roles as well.
  if (roles.contains(TMR_ACTIVE_STATE) && roles.contains(TMR_ACTIVE_PATH)) return;
  static const int shownRoles[] = {TMR_SECOND_THUMBNAIL, TMR_HAS_THUMBNAIL, TMR_RATING_LABEL, TMR_TITLE,
                                   TMR_DESCRIPTION};
  // By Qt's convention an empty role list means that anything may have changed, so it passes this
  // filter.
  if (!roles.isEmpty() &&
      std::none_of(std::begin(shownRoles), std::end(shownRoles), [&](int r) { return roles.contains(r); })) {
    return;
  }
  if (activeIndex() == topLeft) emit currentFileUpdated();
}
