/*
 * Carries out the zoom commands on one view. target() picks the view and its window index, -1
 * standing for the primary one; the wanted zoom is then worked out and zoomAround or a fit applies
 * it. Menu checks and the ratio display describe the primary view, so they change only for index
 * -1, and updateSBzoomAndCursor comes last to derive them from the zoom actually reached.
 */
#include "views/zoom_commands.h"

#include <QDebug>
#include <QGraphicsRectItem>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "render/kmo_scene_base.h"
#include "render/overlay_grid_item.h"
#include "views/base/next_zoom.h"
#include "views/base/quick_zoom.h"
#include "views/kmo_view_base.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

namespace {

const QString kZoomFitToScreen = QStringLiteral("FitToScreen");
const QString kZoomFitToWidth = QStringLiteral("FitToWidth");
const QString kZoomActualPixels = QStringLiteral("ActualPixels");
const QString kZoomToggleZoom = QStringLiteral("ToggleZoom");

// The zoom of a view in image-pixel units.
double imagePixelZoom(const KMO_View_Base* view) {
  // A view scale of 0.5 with pixel ratio 2 and image scale factor 1 gives 1.0, one image pixel per
  // device pixel.
  return view->currentZoom() * view->pixelRatio / view->imageScaleFactor;
}

}  // namespace

KMO_ZoomCommands::KMO_ZoomCommands(KMO_Prefs* prefs, KMO_ZoomViews* views, KMO_ZoomStatusPort* port)
    : prefs(prefs), views(views), port(port) {}

int KMO_ZoomCommands::setting(const pref_key_t& key) const {
  return std::clamp(prefs->ints.value(key), 0, 999999);
}

// Returns null only without a primary view, which callers rule out beforehand. When no nearest
// view is found, the index goes back to -1 so that it matches the primary view returned.
KMO_View_Base* KMO_ZoomCommands::target(bool center, int* window) const {
  *window = -1;
  KMO_View_Base* view = views->primaryView();
  if (view && center && prefs->ints.value(pref_key::MultiWindowZoomNearestWindow) > 0) {
    KMO_View_Base* nearest = views->findNearestView(port->cursorPosition(), window);
    if (nearest) view = nearest;
    else *window = -1;
  }
  return view;
}

// Gives the scene point to centre on so that the point under the pointer stays put at scale s.
// With the viewport centre at 400, the pointer at 600 over scene x 300 and s 2, the result is 300
// - 200 / 2 = 200, and x 300 lands on 600 again. It must be called before zooming, as it maps with
// the current transform.
QPointF KMO_ZoomCommands::zoomAnchorToScene(QGraphicsView* view, QPoint pointer, bool usePointer, float s) {
  const QPoint c(view->viewport()->width() / 2, view->viewport()->height() / 2);
  if (!usePointer) return view->mapToScene(c);
  const QPoint m = view->viewport()->mapFromGlobal(pointer);
  const QPointF p = view->mapToScene(m);
  // The lower bound also keeps a zero scale from causing a division by zero.
  const double scale = std::clamp(double(s), 0.01, 100.0);
  return p + QPointF(c - m) / scale;
}

bool KMO_ZoomCommands::_mouseInPicture(QGraphicsView* view, QPoint pointer, bool log) {
  const auto* scene = dynamic_cast<const KMO_Scene_Base*>(view->scene());
  const QRectF visible = view->mapToScene(QRect(0, 0, view->width() - 1, view->height() - 1)).boundingRect();
  // Without a scene or image the rectangle stays null, and the pointer then counts as outside.
  const QRectF image = scene && scene->imageItem ? scene->imageItem->sceneBoundingRect() : QRectF();
  const QRectF area = visible & image;
  const QPointF p = view->mapToScene(view->mapFromGlobal(pointer));
  // Edges count as inside.
  const bool inside = !image.isNull() && p.x() >= area.left() && p.x() <= area.right() && p.y() >= area.top() &&
                      p.y() <= area.bottom();
  if (log)
    qDebug() << "_mouseInPicture visareaOnScene:" << area << "mouseOnScene" << p << "mouseFit"
             << (inside ? "true" : "false");
  return inside;
}

void KMO_ZoomCommands::markFit(bool toScreen, bool toWidth, bool ratioButton) {
  port->setActionChecked(kZoomFitToScreen, toScreen);
  port->setActionChecked(kZoomFitToWidth, toWidth);
  port->setZoomRatioChecked(ratioButton);
}

// Both scene points and the inside test are taken before view->zoom, which changes the mapping
// they depend on. A pointer outside the picture keeps the old centre, if the settings ask for that
// test.
void KMO_ZoomCommands::zoomAround(KMO_View_Base* view, double s, bool center) {
  const QPoint pointer = port->cursorPosition();
  const QPointF anchor = zoomAnchorToScene(view, pointer, center, float(s));
  const QPointF oldCentre = view->mapToScene(QPoint(view->viewport()->width() / 2, view->viewport()->height() / 2));
  const bool inside =
      prefs->ints.value(pref_key::ZoomAnchorIfMouseInWindow) < 1 || _mouseInPicture(view, pointer, false);
  view->zoom(s);
  if (prefs->ints.value(pref_key::ZoomAroundMouseCursor) > 0) view->centerOn(inside ? anchor : oldCentre);
}

void KMO_ZoomCommands::zoomPlus_ex(bool center, bool fromAction) { zoomStep(+1, center, fromAction); }

void KMO_ZoomCommands::zoomMinus_ex(bool center, bool fromAction) { zoomStep(-1, center, fromAction); }

void KMO_ZoomCommands::zoomStep(int direction, bool center, bool fromAction) {
  if (!views->primaryView()) return;
  int window;
  KMO_View_Base* view = target(center, &window);
  // Calls that do not come from an action keep mode 2; only actions read the ZoomStep setting.
  int stepMode = 2;
  if (fromAction) {
    // A negative step setting counts as 0, one above 2 behaves like 1.
    stepMode = std::max(prefs->ints.value(pref_key::ZoomStep, 2), 0);
    if (stepMode > 2) stepMode = 1;
  }
  if (direction < 0 && window == -1) markFit(false, false, false);
  const float c = float(imagePixelZoom(view));
  const float minimum = prefs->ints.value(pref_key::ManualZoomMinAuto) > 0
                            ? view->fitToZoomRatio(view->size(), KMO_FIT_SCREEN)
                            : setting(pref_key::ManualZoomMin) / 100.0f;
  // The manual limits are percentages: 400 gives a maximum of 4.0.
  const float maximum = setting(pref_key::ManualZoomMax) / 100.0f;
  const float z = nextZoom(c, direction, stepMode, minimum, maximum);
  // Undoes imagePixelZoom: a zoom of 1.0 with scale factor 1 and pixel ratio 2 becomes a view
  // scale of 0.5.
  zoomAround(view, double(z) * view->imageScaleFactor / view->pixelRatio, center);
  if (window == -1) {
    if (direction > 0) markFit(false, false, false);
    updateSBzoomAndCursor();
  }
}

void KMO_ZoomCommands::actualPixels_ex(bool center) {
  if (!views->primaryView()) return;
  int window;
  KMO_View_Base* view = target(center, &window);
  const double s = view->imageScaleFactor / view->pixelRatio;
  // A view already within 0.001 of the target is not moved, but the checks below are still set.
  if (std::fabs(s - view->currentZoom()) > 0.001) zoomAround(view, s, center);
  if (window == -1) {
    markFit(false, false, false);
    port->setActionChecked(kZoomToggleZoom, false);
    port->setActionChecked(kZoomActualPixels, true);
    updateSBzoomAndCursor();
  }
}

void KMO_ZoomCommands::fitScreenSize_ex(bool center) {
  if (!views->primaryView()) return;
  int window;
  KMO_View_Base* view = target(center, &window);
  if (window == -1) {
    markFit(true, false, true);
    port->setActionChecked(kZoomActualPixels, false);
    port->setActionChecked(kZoomToggleZoom, false);
  }
  // toggleZoom reads this mode to remember a fit as -1 instead of as a zoom value.
  view->fitMode = KMO_FIT_SCREEN;
  view->fitImageToScreenSize(view->viewport()->size(), true);
  if (window == -1) updateSBzoomAndCursor();
}

void KMO_ZoomCommands::fitScreenWidth() {
  KMO_View_Base* view = views->primaryView();
  if (!view) return;
  markFit(false, true, true);
  port->setActionChecked(kZoomActualPixels, false);
  port->setActionChecked(kZoomToggleZoom, false);
  view->fitMode = KMO_FIT_WIDTH;
  view->fitImageToScreenSize(view->size(), true);
  updateSBzoomAndCursor();
}

// Falls back to 1.0 when there is no primary view or no shown image to measure against.
float KMO_ZoomCommands::currentViewZoom() const {
  const KMO_View_Base* view = views->primaryView();
  float scale;
  if (!view || !port->shownImageScale(&scale)) return 1.0f;
  return float(view->currentZoom() * port->pixelRatio() / scale);
}

void KMO_ZoomCommands::updateSBzoomAndCursor() {
  KMO_View_Base* view = views->primaryView();
  float scale;
  // With nothing shown, the ratio text, checks and drag mode keep their former state.
  if (!view || !port->shownImageScale(&scale)) return;
  const double s = view->currentZoom();
  const double p = s * 100 * port->pixelRatio() / scale;
  port->setZoomRatioText(zoomRatioText(p, s));
  port->setActionChecked(kZoomActualPixels, p > 99 && p < 101);
  // The toggle preset in percent, chosen as the quick zooms choose theirs.
  const double q = 100.0 * quickZoomTarget(prefs->ints.value(pref_key::ToggleZoomValue, 1),
                                           prefs->ints.value(pref_key::ToggleZoomCustom, 100));
  // The toggle counts as on within 1 % either side: a preset of 200 accepts values between 198 and
  // 202.
  port->setActionChecked(kZoomToggleZoom, 0.99 * q < p && p < 1.01 * q);
  port->enableZoomButtons();
  if (port->anyImageHeld()) {
    const auto* scene = dynamic_cast<const KMO_Scene_Base*>(view->scene());
    const QSizeF image = scene ? scene->currentImageSize() : QSizeF();
    // One side exceeding the viewport less 15 pixels is enough: in a viewport 800 wide, an image
    // drawn wider than 785 can be dragged.
    if (image.width() * s > view->viewport()->width() - 15 || image.height() * s > view->viewport()->height() - 15) {
      view->setDragMode(QGraphicsView::ScrollHandDrag);
      port->restoreCursor(true, Qt::ArrowCursor);
      return;
    }
  }
  // Reached when no image is held or when it fits on both sides, so there is nothing to scroll by
  // hand.
  view->setDragMode(QGraphicsView::NoDrag);
}
