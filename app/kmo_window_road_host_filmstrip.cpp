// The road host's answers about the filmstrip and the grid: the place in the
// list kept across a list update, the centring of the shown file, the
// delayed refresh of the visible thumbnails.
#include <QTimer>

#include "app/kmo_mainwindow.h"
#include "app/kmo_window_filmstrip.h"
#include "app/kmo_window_road_host.h"
#include "browse/opening/base/filmstrip_centring.h"
#include "browse/opening/base/filmstrip_position_memory.h"
#include "browse/opening/opening_controller.h"

void KMO_WindowRoadHost::scheduleFilmstripViewTimer(int ms) {
  // Bound to the opening controller, so a refresh still pending when the
  // window closes is dropped.
  KMO_OpeningController* opening = w.openingController();
  if (opening) QTimer::singleShot(ms, opening, [opening] { opening->filmstripViewChanged(true); });
}

void KMO_WindowRoadHost::rememberFilmstripPosition() {
  if (w.filmstripParts) w.filmstripParts->memory().rememberCurrentFilmstripPosition();
}

void KMO_WindowRoadHost::restoreFilmstripPosition() {
  if (w.filmstripParts) w.filmstripParts->memory().restoreCurrentFilmstripPosition(true);
}

void KMO_WindowRoadHost::forgetFilmstripPosition() {
  if (w.filmstripParts) w.filmstripParts->memory().clear(true);
}

