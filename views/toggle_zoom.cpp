// The toggle between a preset zoom (actual pixels by default) and the zoom
// a window had before, which may have been a fit to the window. Each window
// remembers its own previous zoom, so that every window toggles on its own.
#include <QCursor>
#include <QDebug>
#include <algorithm>

#include "views/base/quick_zoom.h"
#include "views/kmo_view_base.h"
#include "views/zoom_commands.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

namespace {

const QString actionToggleZoom = QStringLiteral("ToggleZoom");
const QString actionActualPixels = QStringLiteral("ActualPixels");
const QString actionFitToScreen = QStringLiteral("FitToScreen");
const QString actionFitToWidth = QStringLiteral("FitToWidth");

// A window counts as showing the preset when it is within 1 % below it.
constexpr double kAtPresetTolerance = 1.01;
// Remembered zooms below this (a fit, or nothing remembered) fit the window.
constexpr double kLeastZoom = 0.01;

}  // namespace

void KMO_ZoomCommands::toggleZoom() {
  if (!port->anyImageHeld()) return;
  int window = -1;
  KMO_View_Base* view = views->primaryView();
  if (!view) return;
  const QPoint pointer = port->cursorPosition();
  if (prefs->ints.value(pref_key::MultiWindowZoomNearestWindow) > 0) {
    KMO_View_Base* nearest = views->findNearestView(pointer, &window);
    if (nearest)
      view = nearest;
    else
      window = -1;
  }
  qDebug() << "toggleZoom found window" << view->windowNumber << "IDX=" << window;

  const float ratio = port->pixelRatio();
  const double current = view->currentZoom();
  const double preset = quickZoomTarget(prefs->ints.value(pref_key::ToggleZoomValue),
                                        prefs->ints.value(pref_key::ToggleZoomCustom)) *
                        view->imageScaleFactor / ratio;
  float& remembered = views->rememberedToggleZoom(window);
  double z;
  if (preset <= current * kAtPresetTolerance) {
    z = remembered * view->imageScaleFactor / ratio;
    port->setActionChecked(actionToggleZoom, false);
  } else {
    remembered = view->fitMode == KMO_FIT_SCREEN ? -1.0f : float(current * ratio / view->imageScaleFactor);
    z = preset;
    port->setActionChecked(actionToggleZoom, true);
  }

  if (z < kLeastZoom) {
    if (window < 0) {
      fitScreenSize_ex(true);
    } else {
      view->fitMode = KMO_FIT_SCREEN;
      view->fitImageToScreenSize(view->size(), true);
    }
    qDebug() << "Toggle zoom to fit in window";
    return;
  }

  if (window < 0) {
    float scale = 0;
    const bool shown = port->shownImageScale(&scale);
    port->setActionChecked(actionActualPixels, shown && float(z) == scale / ratio);
    port->setActionChecked(actionFitToScreen, false);
    port->setActionChecked(actionFitToWidth, false);
  }
  const QPointF anchor = zoomAnchorToScene(view, pointer, true, float(z));
  const QPointF centre = zoomAnchorToScene(view, pointer, false, float(z));
  const bool inside = prefs->ints.value(pref_key::ZoomAnchorIfMouseInWindow) < 1 ||
                      _mouseInPicture(view, pointer, true);
  view->zoom(z);
  if (prefs->ints.value(pref_key::ZoomAroundMouseCursor) > 0) {
    if (inside) {
      view->centerOn(anchor);
      qDebug() << "toggleZoom centered on cursor pos at" << anchor << "cursor:" << pointer;
    } else {
      view->centerOn(centre);
      qDebug() << "toggleZoom centered on visible center at" << centre << "cursor:" << pointer;
    }
  }
  if (window < 0) updateSBzoomAndCursor();
}
