// The grid switch's delayed refresh of the visible thumbnails.
#include <QTimer>

#include "window/kmo_window.h"
#include "window/kmo_window_filmstrip.h"
#include "window/kmo_window_road_host.h"
#include "browse/opening/base/filmstrip_centring.h"
#include "browse/opening/base/filmstrip_position_memory.h"
#include "browse/opening/opening_controller.h"

void KMO_WindowRoadHost::scheduleFilmstripViewTimer(int ms) {
  // Bound to the opening controller, so a refresh still pending when the
  // window closes is dropped.
  KMO_OpeningController* opening = w.openingController();
  if (opening) QTimer::singleShot(ms, opening, [opening] { opening->filmstripViewChanged(true); });
}

