// The zoom and scroll position carried from the shown image to the next
// one, and across a rotation.
#include <QScrollBar>

#include "render/kmo_scene_base.h"
#include "views/kmo_view_base.h"
#include "views/zoom_commands.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

namespace {

QSizeF primaryImageSize(const KMO_View_Base* view) {
  const auto* scene = dynamic_cast<const KMO_Scene_Base*>(view->scene());
  return scene ? scene->currentImageSize() : QSizeF();
}

// Moves a bar with a range to the relative position (the middle for a
// position below 0).
void restoreBar(QScrollBar* bar, float position) {
  if (bar->maximum() - bar->minimum() > 0) bar->setValue(scrollValueFor(position, bar->minimum(), bar->maximum()));
}

}  // namespace

void KMO_ZoomCommands::fillPictureZoomInfo(pictureZoomInfo& info) const {
  const KMO_View_Base* view = views->primaryView();
  if (!view || !port->anyImageHeld()) return;
  const QSizeF image = primaryImageSize(view);
  info.imageWidth = image.width();
  info.imageHeight = image.height();
  info.zoom = float(view->currentZoom());
  info.shownWidth = info.zoom * image.width();
  info.shownHeight = info.zoom * image.height();
  const QScrollBar* v = view->verticalScrollBar();
  const QScrollBar* h = view->horizontalScrollBar();
  info.vPosition = scrollFraction(v->value(), v->minimum(), v->maximum(), info.vPosition);
  info.hPosition = scrollFraction(h->value(), h->minimum(), h->maximum(), info.hPosition);
}

void KMO_ZoomCommands::setZoomAndPosition(const pictureZoomInfo& info, float zoom) {
  KMO_View_Base* view = views->primaryView();
  if (!view) return;
  const QSizeF image = primaryImageSize(view);
  double s;
  float scale = 1.0f;
  if (prefs->ints.value(pref_key::ImageZoomNextFile) == 1 && info.shownWidth > 0 && image.width() > 0) {
    // The new image as wide on screen as the previous one.
    s = info.shownWidth / image.width();
  } else {
    port->shownImageScale(&scale);
    s = double(scale) * zoom / port->pixelRatio();
  }
  const QSize viewport = view->viewport()->size();
  view->zoom(s);
  if (info.imageWidth < 0) return;
  if (image.width() * s > viewport.width()) restoreBar(view->horizontalScrollBar(), info.hPosition);
  if (image.height() * s > viewport.height()) restoreBar(view->verticalScrollBar(), info.vPosition);
}
