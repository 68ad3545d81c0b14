// Centring the current file in the filmstrip.
#include "browse/opening/base/filmstrip_centring.h"

#include <QRect>
#include <QSize>

#include "browse/opening/base/kmo_settings_port.h"
#include "browse/opening/base/thumb_controller_port.h"
#include "browse/opening/base/thumb_panels_port.h"
#include "browse/opening/base/thumb_request_window.h"
#include "vocab/pref_keys.h"

namespace {

enum : int {
  CENTRE_NEVER = 0,
  CENTRE_EDGE_ITEMS = 1,
  CENTRE_ALWAYS = 2,
};

}  // namespace

KMO_FilmstripCentring::KMO_FilmstripCentring(KMO_ThumbPanelsPort& panels, KMO_ThumbControllerPort& controller,
                                             KMO_ThumbRequestWindow& requests, KMO_SettingsPort& settings)
    : panels(panels), controller(controller), requests(requests), settings(settings) {}

bool KMO_FilmstripCentring::oneLine(bool* atEdge, int activeRow) const {
  const QRect item = controller.filmstripItemRect(activeRow);
  const QSize cell = controller.filmstripCellSize();
  const QSize view = controller.filmstripViewSize();
  const Qt::DockWidgetArea area = panels.filmstripDockArea();
  if (area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea) {
    *atEdge = item.left() < cell.width() || item.right() > view.width() - cell.width();
    return true;
  }
  // Docked at a side or floating: only a strip one column wide is a line.
  const int oneColumn = 2 * cell.width() + (controller.filmstripScrollBarWidth() - 1) + 4;
  if (view.width() >= oneColumn) {
    *atEdge = false;
    return false;
  }
  *atEdge = item.top() < cell.height() || item.bottom() + 1 > view.height() - 1 - cell.height();
  return true;
}

void KMO_FilmstripCentring::setCurrentFileInFilmstrip() {
  const int mode = settings.intValue(pref_key::FilmstripCenterEdgeItems, 0);
  if ((panels.gridShown() && controller.openRequestsQueued()) || mode <= CENTRE_NEVER) {
    controller.blockThumbSignals(false);
    return;
  }
  const int active = controller.activeRow();
  if (active >= 0) {
    bool atEdge = false;
    if (oneLine(&atEdge, active) && (atEdge || mode == CENTRE_ALWAYS)) {
      controller.scrollToCentre(active, KMO_TV_FILMSTRIP);
    }
  }
  requests.filmstripViewChanged(false);
  controller.blockThumbSignals(false);
}
