// Mouse and wheel of the image view: the registry says what a button or a
// wheel direction does; the view carries out its own six mouse actions and
// hands every other bound id to the main window.
#include <QGraphicsRectItem>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

#include "shortcuts/base/kmo_shortcuts.h"
#include "views/kmo_view.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

namespace {

// runViewAction compares these strings with the ids the registry returns, so the spelling must
// match exactly. An id it doesn't recognise is sent on with ev_mouseclick.
const QString idContextMenu = QStringLiteral("FileContextMenu");
const QString idMouseDrag = QStringLiteral("MouseDrag");
const QString idQuickZoomDrag = QStringLiteral("QuickZoomDrag");
const QString idMousePanning = QStringLiteral("MousePanning");
const QString idQuickZoomPan = QStringLiteral("QuickZoomPan");
const QString idCustomWB = QStringLiteral("CustomWhiteBalance");

// The ids that go to the base class when pressed off the image.
bool needsImage(const QString& id) {
  // The white-balance id is left out because runViewAction tests the position itself; a pick off
  // the image is consumed without effect.
  return id == idContextMenu || id == idMouseDrag || id == idQuickZoomDrag || id == idMousePanning ||
         id == idQuickZoomPan;
}

}  // namespace

// Turns a quick-zoom preference into a scale for the view's transform. Missing preferences count
// as value 1 and custom 100. A target of 1.0 with a scale factor of 1 and a pixel ratio of 2 gives
// 0.5.
float KMO_View::quickZoomScale(const char* valueKey, const char* customKey) const {
  const int value = prefs ? prefs->ints.value(QLatin1String(valueKey), 1) : 1;
  const int custom = prefs ? prefs->ints.value(QLatin1String(customKey), 100) : 100;
  return quickZoomTarget(value, custom) * imageScaleFactor / pixelRatio;
}

// QGraphicsView drags by hand only with the left button, so the event is rebuilt as a plain left
// one. This lets a drag be bound to another button or to modifiers. A press sent this way needs
// its release sent the same way, which dragButton takes care of.
void KMO_View::sendLeftToBase(QMouseEvent* e) {
  const QPoint local = e->localPos().toPoint();
  const QPoint global = e->screenPos().toPoint();
  QMouseEvent left(e->type(), local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  if (e->type() == QEvent::MouseButtonRelease)
    QGraphicsView::mouseReleaseEvent(&left);
  else
    QGraphicsView::mousePressEvent(&left);
}

void KMO_View::mousePressEvent(QMouseEvent* e) {
  QString id;
  if (e->type() == QEvent::MouseButtonPress && shortcuts)
    id = shortcuts->mouseActionLookup(KMO_UserEvent::fromQMouseEvent(e));
  // The context-menu event that follows a plain right click opens the menu.
  if (e->button() == Qt::RightButton && e->modifiers() == Qt::NoModifier && id == idContextMenu) return;
  emit ev_UserInteracted(windowNumber);

  const QPoint position = e->localPos().toPoint();
  const double s = currentZoom();
  const QSizeF image = getimgsz();
  // Five pixels of slack: an image of 4000 x 3000 at scale 0.2 is 800 x 600 and still fits a view
  // of 800 x 600.
  const bool fits = image.width() * s < width() + 5 && image.height() * s < height() + 5;
  // Forgets the previous press, so that a later move cannot start a file drag from an old
  // position.
  dragStart = QPoint(-1, -1);
  const bool plainLeft = e->button() == Qt::LeftButton && (e->modifiers() & ~Qt::ControlModifier) == 0;
  // Dragging the file out must not compete with scrolling. If the image fits, a left press that is
  // unbound or bound to MouseDrag may start it; if it doesn't fit, only an unbound one may. Ctrl
  // is tolerated, other modifiers are not.
  if (plainLeft && ((fits && (id == idMouseDrag || id.isEmpty())) || (!fits && id.isEmpty()))) dragStart = position;

  if (id.isEmpty()) {
    if (pointOnImage(position))
      e->accept();
    else
      QGraphicsView::mousePressEvent(e);
    return;
  }
  if (needsImage(id) && !pointOnImage(position)) {
    QGraphicsView::mousePressEvent(e);
    return;
  }
  if (!runViewAction(id, e, position)) emit ev_mouseclick(id, position);
  e->accept();
}

// Returns true for the view's own ids even when nothing was done, for example when panning isn't
// needed; otherwise the press would also go to the main window.
bool KMO_View::runViewAction(const QString& id, QMouseEvent* e, QPoint position) {
  const double s = currentZoom();
  const QSizeF image = getimgsz();
  bool panNeeded = image.width() * s > width() || image.height() * s > height();
  // An image that fits may still be panned unless the preference is 1 or more.
  if (!panNeeded) panNeeded = !prefs || prefs->ints.value(pref_key::NoDragPanCursorWOZoom) < 1;

  if (id == idContextMenu) {
    emit ev_fileContextMenu(windowNumber, e->screenPos().toPoint());
  } else if (id == idMouseDrag) {
    if (panNeeded) {
      sendLeftToBase(e);
      dragButton = e->button();
    } else {
      dragButton = 0;
    }
  } else if (id == idQuickZoomDrag) {
    const float z = quickZoomScale("ZoomAndDragValue", "ZoomAndDragCustom");
    // The zoom comes before the press is passed on, so the hand drag starts on the enlarged image.
    // An image already at this scale or above is only dragged.
    if (s < z) mousezoom_internal(e, z, true);
    sendLeftToBase(e);
    dragButton = e->button();
  } else if (id == idMousePanning) {
    if (panNeeded) {
      do_panning(position);
      panButton = e->button();
      panning = true;
    }
  } else if (id == idQuickZoomPan) {
    // Must be taken before the zoom changes, since afterwards the same viewport covers a smaller
    // part of the scene. do_panning can confine itself to this area.
    visibleAreaAtPress = mapToScene(QRect(0, 0, viewport()->width() - 1, viewport()->height() - 1)).boundingRect();
    const float z = quickZoomScale("ZoomAndPanValue", "ZoomAndPanCustom");
    if (s < z) {
      savedMatrix = transform();
      setPureScale(z);
      emit ev_Resized();
      quickZoomButton = e->button();
    }
    do_panning(position);
    panButton = e->button();
    panning = true;
  } else if (id == idCustomWB) {
    // The white-balance pick belongs to the primary window alone.
    if (windowNumber < 0 && imageItem && pointOnImage(position)) {
      // Scene coordinates become an offset from the top-left corner of the image, whatever the
      // zoom or scroll position.
      const QPointF q = imageItem->mapFromScene(mapToScene(position)) - imageItem->rect().topLeft();
      emit ev_CustomWB(q);
    }
  } else {
    return false;
  }
  return true;
}

// Saves the current transform for mouseReleaseEvent to restore, then zooms. The point under the
// mouse is mapped before the scale changes, because the same pixel lies over another scene point
// afterwards.
void KMO_View::mousezoom_internal(QMouseEvent* e, float zoom, bool atMouse) {
  savedMatrix = transform();
  if (atMouse) {
    const QPointF p = mapToScene(e->localPos().toPoint());
    setPureScale(zoom);
    emit ev_Resized();
    centerOn(p);
  } else {
    setPureScale(zoom);
    emit ev_Resized();
  }
  quickZoomButton = e->button();
}

// Turns the pointer's relative position in the view into a centre, so that crossing the view once
// sweeps the whole area. For a view 810 wide at scale 1, half is 400; over an area from 0 to 2000
// the centre runs from 400 at the left edge through 1000 to 1600 at the right.
void KMO_View::do_panning(QPoint p) {
  if (!imageItem) return;
  const float s = float(transform().m11());
  const QPointF half(((width() - 10) / 2) / s, ((height() - 10) / 2) / s);
  QRectF area = imageItem->mapRectToScene(imageItem->rect());
  if (panWithinVisibleArea) area = visibleAreaAtPress & area;
  // The pointer can leave the view while the button is held; clamping keeps the centre within its
  // range.
  const double fx = std::clamp(double(p.x()) / width(), 0.0, 1.0);
  const double fy = std::clamp(double(p.y()) / height(), 0.0, 1.0);
  const QPointF centre(float(area.left() + half.x() + fx * (area.width() - 2 * half.x())),
                       float(area.top() + half.y() + fy * (area.height() - 2 * half.y())));
  centerOn(centre);
  viewport()->setCursor(Qt::SizeAllCursor);
}

void KMO_View::mouseMoveEvent(QMouseEvent* e) {
  // Only a move with the left button held drags the file out: the view
  // also sees moves without a button, which must never start a drag.
  if (dragStart != QPoint(-1, -1) && (e->buttons() & Qt::LeftButton) && startFileDrag(e->localPos().toPoint()))
    return;
  if (panning) do_panning(e->localPos().toPoint());
  QGraphicsView::mouseMoveEvent(e);
}

void KMO_View::mouseReleaseEvent(QMouseEvent* e) {
  const int button = e->button();
  bool handled = false;
  // QuickZoomPan sets both panButton and quickZoomButton, so one release may have to pass through
  // this block and the next.
  if (panButton && panButton == button) {
    panning = false;
    visibleAreaAtPress = QRectF();
    panButton = 0;
    handled = true;
  }
  // The quick-zoom button stays set until the next quick zoom starts, so
  // every later release of that button comes through here too; with no
  // quick zoom running it restores nothing.
  if (quickZoomButton && quickZoomButton == button) {
    if (quickZoomRunning()) {
      applyScrollBarPolicy();
      setTransform(savedMatrix);
    }
    clearSavedMatrix();
    viewport()->setCursor(Qt::ArrowCursor);
    emit ev_Resized();
    handled = true;
  }
  // The press went to the base class as a left one, so the release must too, or the hand drag
  // would not end.
  if (dragButton && dragButton == button) {
    sendLeftToBase(e);
    dragButton = 0;
    e->accept();
  } else if (handled) {
    e->accept();
  } else {
    QGraphicsView::mouseReleaseEvent(e);
  }
  // Comes last because the base class sets an open-hand cursor when a hand drag ends.
  viewport()->setCursor(Qt::ArrowCursor);
}

void KMO_View::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) emit ev_doubleclick();
  QGraphicsView::mouseDoubleClickEvent(e);
}

void KMO_View::wheelEvent(QWheelEvent* e) {
  emit ev_UserInteracted(windowNumber);
  const QString id = shortcuts ? shortcuts->wheelActionLookup(KMO_UserEvent::fromQWheelEvent(e)) : QString();
  if (id.isEmpty()) {
    QGraphicsView::wheelEvent(e);
    return;
  }
  // Accepted before the wheel filter is asked, so a turn it holds back is swallowed and doesn't
  // scroll the view.
  e->accept();
  if (!wheel.pass(clock())) return;
  emit ev_mouseclick(id, e->position().toPoint());
}
