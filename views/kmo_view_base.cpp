/*
 * Scales a graphics view either by a fit mode, recomputed on resize, or to a free zoom, and
 * reports changes by signal. A free zoom clears the fit mode, which stops later resizes from
 * refitting. Painting compares the current centre and zoom with the recorded ones and emits a
 * signal when they differ; a free position handed to reposition is recorded first, so that it is
 * not echoed back.
 */
#include "views/kmo_view_base.h"

#include <QGraphicsRectItem>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <cmath>

#include "render/kmo_scene_base.h"
#include "render/overlay_grid_item.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

KMO_View_Base::KMO_View_Base(KMO_Prefs* prefs, QWidget* parent) : QGraphicsView(parent), prefs(prefs) {
  qRegisterMetaType<KMO_View_Fitmode>("KMO_View_Fitmode");
  clearSavedMatrix();
  setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
  applyScrollBarPolicy();
  setCacheMode(QGraphicsView::CacheNone);
  setDragMode(QGraphicsView::NoDrag);
  setMouseTracking(true);
  viewport()->setCursor(Qt::ArrowCursor);
  // sliderPressed comes from the user's grip on the slider, so scrolling done by code does not
  // count as interaction.
  connect(horizontalScrollBar(), &QScrollBar::sliderPressed, this, &KMO_View_Base::scrollBarTouched);
  connect(verticalScrollBar(), &QScrollBar::sliderPressed, this, &KMO_View_Base::scrollBarTouched);
}

void KMO_View_Base::applyScrollBarPolicy() {
  setHorizontalScrollBarPolicy(scrollBarPolicy);
  setVerticalScrollBarPolicy(scrollBarPolicy);
}

void KMO_View_Base::setImageItem(OverlayGridItem* item) { imageItem = item; }

// Two equal rows make this matrix singular, so setPureScale with a non-zero scale cannot produce
// it.
void KMO_View_Base::clearSavedMatrix() { savedMatrix.setMatrix(-1, -1, 0, -1, -1, 0, -1, -1, 1); }

void KMO_View_Base::setPureScale(double s) { setTransform(QTransform::fromScale(s, s)); }

QPointF KMO_View_Base::viewportCentreOnScene() const {
  return mapToScene(QPoint(viewport()->width() / 2, viewport()->height() / 2));
}

float KMO_View_Base::fitToZoomRatio(QSize size, unsigned mode) const {
  const auto* scene = dynamic_cast<const KMO_Scene_Base*>(this->scene());
  if (!scene) return 1.0f;
  const QSizeF image = scene->currentImageSize();
  const double w = image.width(), h = image.height();
  if (w <= 3 || h <= 3) return 1.0f;
  // For a 1002 x 802 view and a 999 x 1599 image, rx is 1000 / 1000 = 1.0 and ry is 800 / 1600 =
  // 0.5: the window fit takes 0.5, the width fit 1.0 less any scroll bar room.
  float rx = float((size.width() - 2) / (w + 1));
  const float ry = float((size.height() - 2) / (h + 1));
  float candidate;
  if (mode == KMO_FIT_WIDTH) {
    // Fitting the width lets the height overflow: keep room for the
    // vertical scroll bar that will show.
    if (scrollBarPolicy != Qt::ScrollBarAlwaysOff && scrollBarWidth > 0 && rx > ry &&
        (size.width() - 2) / 10 > scrollBarWidth)
      rx = float((size.width() - 2 - scrollBarWidth) / (w + 1));
    candidate = rx;
  } else {
    candidate = std::min(rx, ry);
  }
  if (prefs && prefs->ints.value(pref_key::ZoomFitAbove100Pct) > 0) return candidate;
  // Unless the preference lifts it, this cap limits the fit: scale factor 1 and pixel ratio 2 give
  // at most 0.5.
  return std::min(candidate, imageScaleFactor / pixelRatio);
}

void KMO_View_Base::fitImageToScreenSize(QSize size, bool userAction) {
  if (!scene() || fitMode == KMO_FIT_NONE) return;
  if (fitMode == KMO_FIT_WIDTH) {
    // A fit to width that would widen the shown image by less than 20
    // pixels is skipped, so the image does not jump when a scroll bar
    // comes or goes.
    const float c = float(currentZoom());
    // At width 1000, going from 0.50 to 0.51 grows by 10 and is skipped without signals; 0.53
    // grows by 30 and is applied, as is a shrinking fit.
    const float r = fitToZoomRatio(size, KMO_FIT_WIDTH);
    const float grown = r * size.width() - c * size.width();
    if (c > 0.001f && r > 0 && grown > 0 && grown < 20) return;
  }
  setPureScale(fitToZoomRatio(size, fitMode));
  if (userAction) emit ev_UserInteracted(windowNumber);
  emit ev_Resized();
}

void KMO_View_Base::zoom(double z) {
  fitMode = KMO_FIT_NONE;
  setPureScale(z);
  emit ev_UserInteracted(windowNumber);
  emit ev_Resized();
}

void KMO_View_Base::reposition(KMO_View_Fitmode mode, double zoom, QPointF centre) {
  if (mode != KMO_FIT_NONE) {
    fitMode = mode;
    fitImageToScreenSize(viewport()->size(), false);
  } else {
    fitMode = KMO_FIT_NONE;
    lastZoom = zoom;
    lastCenter = centre;
    setPureScale(zoom);
    centerOn(centre);
  }
  emit ev_Resized();
}

QSizeF KMO_View_Base::getimgsz() const {
  if (!imageItem) return QSizeF(1, 1);
  return imageItem->mapRectToScene(imageItem->rect()).size();
}

bool KMO_View_Base::pointOnImage(QPoint p) const {
  if (!scene() || !imageItem) return false;
  // The whole hit list is searched, so an item lying over the image does not hide it.
  return scene()->items(mapToScene(p), Qt::IntersectsItemShape, Qt::DescendingOrder, transform()).contains(imageItem);
}

void KMO_View_Base::scrollBarTouched() { emit ev_UserInteracted(windowNumber); }

void KMO_View_Base::paintEvent(QPaintEvent* e) {
  QGraphicsView::paintEvent(e);
  const QPointF p = viewportCentreOnScene();
  // The ratio test below catches small zooms: 0.100 to 0.105 differs by only 0.005, but by 5
  // percent.
  const double z = currentZoom();
  // The last reported zoom changes only through reposition, so a zoom of
  // this window's own is reported on every repaint until a locked partner
  // hands a new one over.
  const bool changed = QLineF(p, lastCenter).length() > 0.5 || std::fabs(z - lastZoom) > 0.01 ||
                       (lastZoom > 0.00001 && (z / lastZoom < 0.999 || z / lastZoom > 1.001));
  if (changed) emit ev_Repainted(windowNumber, quickZoomRunning() ? KMO_FIT_NONE : fitMode, p, z);
  // Read again because a slot of the signal may have moved the view.
  lastCenter = viewportCentreOnScene();
}

void KMO_View_Base::resizeEvent(QResizeEvent* e) {
  // A running quick zoom keeps its scale; refitting here would overwrite it.
  if (!quickZoomRunning()) fitImageToScreenSize(e->size(), false);
  QGraphicsView::resizeEvent(e);
}
