// The road host's answers about the filmstrip and the grid: the place in the
// list kept across a list update, the centring of the shown file, the
// thumbnail views' open queue and the delayed refresh of the visible
// thumbnails.
#include <QTimer>

#include "mainwindow/kmo_mainwindow.h"
#include "mainwindow/kmo_window_filmstrip.h"
#include "mainwindow/kmo_window_road_host.h"
#include "browse/opening/base/filmstrip_centring.h"
#include "browse/opening/base/filmstrip_position_memory.h"
#include "browse/opening/opening_controller.h"
#include "thumbnails/thumbnail_data.h"

namespace {

// The refresh that follows a restart of the thumbnail queue.
constexpr int kFilmstripRestartMs = 100;

}  // namespace

bool KMO_WindowRoadHost::filmstripOnScreen() { return w.filmstripParts && w.filmstripParts->filmstripShown(); }

void KMO_WindowRoadHost::scheduleFilmstripViewTimer(int ms) {
  // Bound to the opening controller, so a refresh still pending when the
  // window closes is dropped.
  KMO_OpeningController* opening = w.openingController();
  if (opening) QTimer::singleShot(ms, opening, [opening] { opening->filmstripViewChanged(true); });
}

bool KMO_WindowRoadHost::thumbQueueHasPaths() { return w.thumbnailData && !w.thumbnailData->thumbq.isEmpty(); }

void KMO_WindowRoadHost::restartFilmstripLater() { scheduleFilmstripViewTimer(kFilmstripRestartMs); }

void KMO_WindowRoadHost::rememberFilmstripPosition() {
  if (w.filmstripParts) w.filmstripParts->memory().rememberCurrentFilmstripPosition();
}

void KMO_WindowRoadHost::restoreFilmstripPosition() {
  if (w.filmstripParts) w.filmstripParts->memory().restoreCurrentFilmstripPosition(true);
}

void KMO_WindowRoadHost::forgetFilmstripPosition() {
  if (w.filmstripParts) w.filmstripParts->memory().clear(true);
}

void KMO_WindowRoadHost::setCurrentFileInFilmstrip() {
  if (w.filmstripParts) w.filmstripParts->centring().setCurrentFileInFilmstrip();
}
