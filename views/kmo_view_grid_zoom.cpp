// The zoom of the view grid's windows: locked windows follow the window the
// user works in, and the secondary title bars' zoom buttons.
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>

#include "processing/prefs_lookup.h"
#include "render/kmo_scene.h"
#include "views/base/grid_zoom.h"
#include "views/base/next_zoom.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "views/kmo_view_title.h"
#include "vocab/pref_keys.h"

namespace {
// The zoom shown to the user: one image pixel per display pixel is 1.0.
float displayedZoom(const KMO_View_Base* v) {
  // With a pixel ratio of 2 and a scale factor of 1, a view zoom of 0.5 is displayed as 1.0.
  // zoomStep applies the inverse before it sets the zoom.
  return float(v->currentZoom() * v->pixelRatio / v->imageScaleFactor);
}
}  // namespace

void KMO_ViewGrid::viewActivated(int v) { leadingWindow = v; }

// Repeats the leading window's fit mode, zoom and centre in the primary window and in the locked
// secondary windows that hold an image. Window -1 is the primary one and needs no lock to lead.
void KMO_ViewGrid::viewChangeHandler(int window, KMO_View_Fitmode mode, QPointF centre, double zoom) {
  const unsigned locks = lockedMask();
  // An unlocked secondary window neither leads nor follows.
  if (window >= 0 && !(locks & (1u << std::min(window, 2)))) return;
  // -2 means that no window leads yet, so the first one to report takes the lead. It does so even
  // if its zoom is then rejected as too small.
  if (leadingWindow == -2) leadingWindow = window;
  // A follower that reports its own change stops here; otherwise the windows could keep
  // repositioning each other.
  if (zoom < 0.0001 || window != leadingWindow) return;
  const int source = window < 0 ? -1 : std::min(window, 2);
  if (source >= 0 && !hasImage(source)) return;
  const QSizeF sourceSize = view(source)->getimgsz();

  QVector<int> targets;
  if (window != -1) targets << -1;
  for (int i = 0; i < int(std::min(shownCount, 3u)); ++i)
    if (i != window && hasImage(i) && (locks & (1u << i))) targets << i;
  const int equalize = kmo_prefInt(prefs, pref_key::ZoomMultiwindowEqualize);
  for (int t : targets) {
    // The zoom is multiplied by k and the centre divided by it, which keeps the same part of the
    // picture in sight. With k = 2, zoom 0.5 at (400, 300) becomes zoom 1.0 at (200, 150).
    const float k = zoomEqualizeFactor(equalize, sourceSize, view(t)->getimgsz());
    view(t)->reposition(mode, zoom * k, QPointF(centre.x() / k, centre.y() / k));
  }
}

void KMO_ViewGrid::lockStateChaged(int window, bool locked) {
  // Locking and unlocking both drop the leader, so the next window to report can take over. Only
  // locking goes on to align the window with the primary one.
  leadingWindow = -2;
  const int w = std::clamp(window, 0, 2);
  if (!locked || !hasImage(-1) || !hasImage(w)) return;
  KMO_View* primary = view(-1);
  const QSize viewport = primary->viewport()->size();
  const QPointF centre = primary->mapToScene(QPoint(viewport.width() / 2, viewport.height() / 2));
  const float k = zoomEqualizeFactor(kmo_prefInt(prefs, pref_key::ZoomMultiwindowEqualize), primary->getimgsz(),
                                     view(w)->getimgsz());
  view(w)->reposition(primary->fitMode, primary->currentZoom() * k, centre / k);
}

void KMO_ViewGrid::zoomPlus(int window) { zoomStep(window, 1); }

void KMO_ViewGrid::zoomMinus(int window) { zoomStep(window, -1); }

void KMO_ViewGrid::zoomStep(int window, int direction) {
  window = std::clamp(window, 0, 2);
  if (isLocked(window)) return;
  KMO_View* v = view(window);
  const int step = kmo_prefOption(prefs, pref_key::ZoomStep);
  // The preferences hold percentages: 10 becomes 0.10. In automatic mode the lower limit is
  // instead the zoom at which the image fits the viewport.
  const float minimum = kmo_prefInt(prefs, pref_key::ManualZoomMinAuto) >= 1
                            ? v->fitToZoomRatio(v->viewport()->size(), KMO_FIT_SCREEN)
                            : float(kmo_prefOption(prefs, pref_key::ManualZoomMin)) * 0.01f;
  const float maximum = float(kmo_prefOption(prefs, pref_key::ManualZoomMax)) * 0.01f;
  // Stepping works on the displayed zoom, and the next line converts back to the view's own scale.
  const float next = nextZoom(displayedZoom(v), direction, step, minimum, maximum);
  v->zoom(next * v->imageScaleFactor / v->pixelRatio);
}

void KMO_ViewGrid::setFitWindow(int window) {
  window = std::clamp(window, 0, 2);
  if (isLocked(window)) return;
  KMO_View* v = view(window);
  // viewZoomUpdated reads this mode to show the zoom button as checked.
  v->fitMode = KMO_FIT_SCREEN;
  v->fitImageToScreenSize(v->viewport()->size(), true);
}

void KMO_ViewGrid::viewZoomUpdated() {
  auto* v = qobject_cast<KMO_View*>(sender());
  // sender() is null outside a signal call, and the primary window's bar has no zoom button to
  // update.
  if (!v || v->windowNumber < 0) return;
  const int window = std::min(v->windowNumber, 2);
  QPushButton* button = title(window)->zoomButton;
  button->setText(zoomButtonText(float(v->currentZoom() * v->pixelRatio / v->imageScaleFactor * 100.0)));
  button->setChecked(v->fitMode != KMO_FIT_NONE);

  // Hand scrolling only when the image is larger than the window.
  const QSize viewport = v->viewport()->size();
  // The test below starts 15 pixels early: in a viewport 800 pixels wide, an image 786 pixels wide
  // already counts as larger.
  const QSizeF image = v->getimgsz() * double(float(v->currentZoom()));
  const bool larger =
      hasImage(window) && (image.width() > viewport.width() - 15 || image.height() > viewport.height() - 15);
  if (larger) {
    v->setDragMode(QGraphicsView::ScrollHandDrag);
    v->setCursor(Qt::ArrowCursor);
  } else {
    v->setDragMode(QGraphicsView::NoDrag);
  }
}
