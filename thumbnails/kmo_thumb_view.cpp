/*
 * Sets up the list view for thumbnails and reports scrolling, resizing, context menus and bound
 * mouse actions as signals. The margin in the shared params is cut back to 10 when the view is
 * shrunk or its width changes enough, after which the model announces a new layout and
 * ev_needResize is emitted.
 */
#include "thumbnails/kmo_thumb_view.h"

#include <QAbstractListModel>
#include <QAction>
#include <QContextMenuEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>

#include "shortcuts/base/kmo_shortcuts.h"
#include "shortcuts/base/kmo_user_event.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/thumb_params.h"

// Keys are kept as native text, so whatever is looked up in the set must be in that form too. An
// unknown name gives an empty set and adds nothing to the map.
QSet<QString> map2keys(QMap<QString, QAction*>& actions, const QString& name) {
  QSet<QString> keys;
  QAction* action = actions.value(name, nullptr);
  if (!action)
    return keys;
  for (const QKeySequence& sequence : action->shortcuts())
    keys.insert(sequence.toString(QKeySequence::NativeText));
  return keys;
}

KMO_ThumbView::KMO_ThumbView(thumb_params_t* params, KMO_Shortcuts* shortcuts, QWidget* parent)
    : QListView(parent), params(params), shortcuts(shortcuts) {
  setAttribute(Qt::WA_MacShowFocusRect, false);
  setFocusPolicy(Qt::ClickFocus);
  setResizeMode(QListView::Adjust);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) { emit panelScrolled(value != 0); });
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this,
          [this](int value) { emit panelScrolled(value != 0); });
  setCursor(Qt::ArrowCursor);
  setSelectionMode(QAbstractItemView::NoSelection);
  setDragDropMode(QAbstractItemView::DropOnly);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setDragDropOverwriteMode(false);
  // Must follow setDragDropMode, because DropOnly switches dragging off.
  setDragEnabled(true);
  setWrapping(true);
}

// Every set is rebuilt, the set of all actions' keys too: a shortcut taken
// off an action in the editor must stop being held back from the views.
void KMO_ThumbView::setSpecialKeys(QMap<QString, QAction*>& actions) {
  nextFileKeys = map2keys(actions, "NextFile");
  selectNextKeys = map2keys(actions, "SelectCurrentAndMoveToNex");
  prevFileKeys = map2keys(actions, "PrevFile");
  selectPrevKeys = map2keys(actions, "SelectCurrentAndMoveToPrev");
  actionKeys.clear();
  for (auto it = actions.constBegin(); it != actions.constEnd(); ++it) {
    if (!it.value())
      continue;
    for (const QKeySequence& sequence : it.value()->shortcuts())
      actionKeys.insert(sequence.toString(QKeySequence::NativeText));
  }
}

// Also true when no model is set, so callers that return on it may use model() afterwards without
// a null check.
bool KMO_ThumbView::lacksListModel() const { return qobject_cast<QAbstractListModel*>(model()) == nullptr; }

void KMO_ThumbView::shrinkMe() {
  if (lacksListModel())
    return;
  if (model()->rowCount() > 0 && params && params->hMargin > 10)
    params->hMargin = 10;
  if (auto* thumbs = qobject_cast<KMO_ThumbModel*>(model()))
    thumbs->signalLayoutChanged();
  // Sent even if the margin was already 10 or less.
  emit ev_needResize();
}

void KMO_ThumbView::resizeEvent(QResizeEvent* event) {
  if (lacksListModel()) {
    event->ignore();
    return;
  }
  const int width = event->size().width();
  // Any narrowing counts, but growth only beyond 10 pixels: from 300, both 299 and 311 count and
  // 310 does not. lastSize is stored here only when the margin is cut, so small steps add up.
  const bool widthMoved = width < lastSize.width() || width > lastSize.width() + 10;
  if (widthMoved && params && model()->rowCount() > 0 && params->hMargin > 10) {
    params->hMargin = 10;
    lastSize = event->size();
    if (auto* thumbs = qobject_cast<KMO_ThumbModel*>(model()))
      thumbs->signalLayoutChanged();
    emit ev_needResize();
  }
  setResizeMode(QListView::Adjust);
  QListView::resizeEvent(event);
  // The row is -1 when there is no current item.
  emit panelResized(currentIndex().row());
}

void KMO_ThumbView::contextMenuEvent(QContextMenuEvent* event) {
  const QModelIndex item = indexAt(event->pos());
  if (item.isValid())
    emit fileContextMenuRequest(item, event->globalPos());
  // Accepted over empty space too, so the event does not go on to the parent.
  event->accept();
}

void KMO_ThumbView::keyboardSearch(const QString&) {}  // letters are the program's shortcuts, not a type-ahead search

bool KMO_ThumbView::edit(const QModelIndex&, EditTrigger, QEvent*) {
  return false;  // names change by renaming, not in place
}

// Returns true only after emitting an action, and false when there is no shortcut table or nothing
// is bound.
bool KMO_ThumbView::emitBoundMouseAction(QMouseEvent* event) {
  if (!shortcuts)
    return false;
  const QString action = shortcuts->mouseActionLookup(KMO_UserEvent::fromQMouseEvent(event));
  if (action.isEmpty())
    return false;
  emit ev_mouseclick(action, QPoint(0, 0));
  return true;
}
