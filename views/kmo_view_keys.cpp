// Keys and the context menu of the image view: the main window's shortcuts
// win over the view's own sideways scrolling, arrow keys scroll only while
// they repeat, and navigation keys pressed alone go on to the main window.
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QScrollBar>

#include "views/kmo_view.h"

namespace {

bool isNavigationKey(int key) { return key >= Qt::Key_Home && key <= Qt::Key_PageDown; }

// The slider action an automatically repeated arrow key triggers and the
// bar it acts on; no bar for any other key.
QScrollBar* repeatTarget(QGraphicsView* view, int key, QAbstractSlider::SliderAction* action) {
  const bool leftToRight = view->layoutDirection() == Qt::LeftToRight;
  switch (key) {
    case Qt::Key_Left:
      *action = leftToRight ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd;
      return view->horizontalScrollBar();
    case Qt::Key_Right:
      *action = leftToRight ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub;
      return view->horizontalScrollBar();
    case Qt::Key_Up:
      *action = QAbstractSlider::SliderSingleStepSub;
      return view->verticalScrollBar();
    case Qt::Key_Down:
      *action = QAbstractSlider::SliderSingleStepAdd;
      return view->verticalScrollBar();
    default:
      return nullptr;
  }
}

}  // namespace

void KMO_View::keyPressEvent(QKeyEvent* e) {
  emit ev_UserInteracted(windowNumber);
  const int key = e->key();
  const int modifiers = int(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
  const QString text = QKeySequence(key | modifiers).toString(QKeySequence::PortableText);
  if (specialKeys.contains(text) && (key == Qt::Key_Left || key == Qt::Key_Right)) {
    e->accept();
    return;
  }
  QAbstractSlider::SliderAction action = QAbstractSlider::SliderNoAction;
  QScrollBar* bar = e->isAutoRepeat() ? repeatTarget(this, key, &action) : nullptr;
  if (bar && bar->isVisible()) {
    bar->triggerAction(action);
  } else if (e->modifiers() == Qt::NoModifier && isNavigationKey(key)) {
    emit ev_KeyCaught(key);
  }
  if (key != Qt::Key_Escape && key != Qt::Key_Enter) QGraphicsView::keyPressEvent(e);
}

void KMO_View::contextMenuEvent(QContextMenuEvent* e) {
  if (rightClickContextMenu && e->modifiers() == Qt::NoModifier) emit ev_fileContextMenu(windowNumber, e->globalPos());
  e->accept();
}
