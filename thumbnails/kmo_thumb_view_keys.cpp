// Keys in the thumbnail views. The next- and previous-file keys (and the
// mark-and-move keys) step one file; keys bound to any other action are
// left to the application's actions; the cursor keys move the current file.
#include <QDebug>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <algorithm>

#include "thumbnails/base/thumb_view_rules.h"
#include "thumbnails/kmo_thumb_view.h"

namespace {

constexpr Qt::KeyboardModifiers kStepModifiers = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;

bool isModifierKey(int key) {
  return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Meta || key == Qt::Key_Alt;
}

struct keyMatch_t {
  bool next = false;
  bool prev = false;
  bool selNext = false;
  bool selPrev = false;
  bool anyAction = false;
};

struct cursorMove_t {
  int key;
  int action;  // QAbstractItemView::CursorAction
  bool urgent;
};

}  // namespace

int KMO_ThumbView::extendingMoves = 0;

void KMO_ThumbView::keyPressEvent(QKeyEvent* event) {
  if (ownSelectionMode) {
    ownModeKeyPress(event);
    return;
  }
  // A key that extends the selection (Shift and a cursor key) keeps the anchor.
  const ExtendingMove extending(selectionCommand(currentIndex(), event) & QItemSelectionModel::Current);
  standardModeKeyPress(event);
}

void KMO_ThumbView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QListView::currentChanged(current, previous);
  if (extendingMoves == 0) selectionAnchor_ = current;
}

void KMO_ThumbView::extendSelectionStep(bool forward) {
  if (ownSelectionMode || !model() || !selectionModel()) return;
  if (noOpenDelay && pageFastByKey(forward ? Qt::Key_Right : Qt::Key_Left, Qt::ShiftModifier)) return;
  const QModelIndex from = currentIndex();
  const QModelIndex to = moveCursor(forward ? MoveRight : MoveLeft, Qt::ShiftModifier);
  if (!to.isValid() || to == from || !(model()->flags(to) & Qt::ItemIsEnabled)) return;
  if (!selectionAnchor_.isValid()) selectionAnchor_ = from.isValid() ? from : to;
  const ExtendingMove extending(true);
  selectionModel()->setCurrentIndex(to, QItemSelectionModel::NoUpdate);
  // The files from the anchor to the new current one, in list order: what a
  // Shift and arrow key selects in the list and in the grid alike. Current
  // replaces the range the previous extension selected.
  const int first = std::min(selectionAnchor_.row(), to.row());
  const int last = std::max(selectionAnchor_.row(), to.row());
  const QItemSelection range(model()->index(first, to.column(), to.parent()),
                             model()->index(last, to.column(), to.parent()));
  selectionModel()->select(range, QItemSelectionModel::SelectCurrent);
}

void KMO_ThumbView::ownModeKeyPress(QKeyEvent* event) {
  const int key = event->key();
  const bool plain = !(event->modifiers() & kStepModifiers);
  keyMatch_t match;
  const bool navigationBound =
      !(nextFileKeys.isEmpty() && prevFileKeys.isEmpty() && selectNextKeys.isEmpty() && selectPrevKeys.isEmpty());
  if (!isModifierKey(key) && navigationBound) {
    const QString text = thumbViewKeyText(key, event->modifiers());
    match = {nextFileKeys.contains(text), prevFileKeys.contains(text), selectNextKeys.contains(text),
             selectPrevKeys.contains(text), actionKeys.contains(text)};
  }

  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && plain) {
    emit itemDCL(currentIndex());
    event->accept();
    return;
  }

  const bool leftRight = (key == Qt::Key_Left || key == Qt::Key_Right) && plain;
  const QModelIndex current = currentIndex();
  if ((match.next || match.prev || leftRight) && model() && current.isValid()) {
    const int row = current.row();
    const bool backward = (match.prev || match.selPrev) ? row > 0 : (key == Qt::Key_Left && row > 0);
    const QModelIndex before = backward ? model()->index(row - 1, current.column(), current.parent()) : QModelIndex();
    if (before.isValid()) {
      if (match.selPrev) {
        emit itemPrevSelect(current, true);
      } else {
        setCurrentIndex(before);
        emit itemCLK(before, true);
      }
      event->accept();
      return;
    }
    const bool forward = match.next || match.selNext || key == Qt::Key_Right;
    const int rows = model()->rowCount(current.parent());
    const QModelIndex after = (forward && row < rows - 1)
                                  ? model()->index(row + 1, current.column(), current.parent())
                                  : QModelIndex();
    if (after.isValid()) {
      if (match.selNext) {
        emit itemNextSelect(current, true);
      } else {
        setCurrentIndex(after);
        emit itemCLK(after, true);
      }
      event->accept();
      return;
    }
  }

  // No current file (the list was filtered down to nothing meanwhile): the
  // file keys start again at the first listed file.
  if ((match.next || match.prev || leftRight) && model() && !current.isValid() && model()->rowCount() > 0) {
    const QModelIndex first = model()->index(0, 0);
    setCurrentIndex(first);
    emit itemCLK(first, true);
    event->accept();
    return;
  }

  if (match.anyAction)
    return;

  // Home and End jump and are served at once; the other moves may repeat
  // quickly and wait for the open delay.
  static const cursorMove_t kCursorMoves[] = {
      {Qt::Key_Home, MoveHome, true},      {Qt::Key_End, MoveEnd, true},
      {Qt::Key_Up, MoveUp, false},         {Qt::Key_Down, MoveDown, false},
      {Qt::Key_Left, MoveLeft, false},     {Qt::Key_Right, MoveRight, false},
      {Qt::Key_PageUp, MovePageUp, false}, {Qt::Key_PageDown, MovePageDown, false},
  };
  for (const cursorMove_t& move : kCursorMoves) {
    if (move.key != key)
      continue;
    const QModelIndex target = moveCursor(CursorAction(move.action), event->modifiers());
    if (target.isValid()) {
      setCurrentIndex(target);
      emit itemCLK(target, move.urgent);
      event->accept();
      return;
    }
    break;
  }
  QAbstractItemView::keyPressEvent(event);
}

// Without an open delay, the file keys page straight through the main
// window instead of moving the view's current row first.
void KMO_ThumbView::standardModeKeyPress(QKeyEvent* event) {
  if (noOpenDelay && pageFastByKey(event->key(), event->modifiers())) {
    event->accept();
    return;
  }
  QListView::keyPressEvent(event);
}

// The file keys are matched without their modifiers.
bool KMO_ThumbView::pageFastByKey(int key, Qt::KeyboardModifiers modifiers) {
  const QString text = thumbViewKeyText(key, Qt::NoModifier);
  const bool next = nextFileKeys.contains(text);
  const bool prev = prevFileKeys.contains(text);
  const bool selNext = selectNextKeys.contains(text);
  const bool selPrev = selectPrevKeys.contains(text);
  const bool plain = !(modifiers & kStepModifiers);
  const bool leftRight = (key == Qt::Key_Left || key == Qt::Key_Right) && plain;
  const QModelIndex current = currentIndex();
  if ((next || prev || leftRight) && model() && current.isValid()) {
    const int row = current.row();
    if (row > 0 && !selPrev && (prev || key == Qt::Key_Left) &&
        model()->index(row - 1, current.column(), current.parent()).isValid()) {
      qDebug() << "going to prev file fast way";
      emit prevFileFast();
      return true;
    }
    if (!selNext && (next || key == Qt::Key_Right) && row < model()->rowCount(current.parent()) - 1 &&
        model()->index(row + 1, current.column(), current.parent()).isValid()) {
      qDebug() << "going to next file fast way";
      emit nextFileFast();
      return true;
    }
  }
  return false;
}
