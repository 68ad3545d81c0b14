// The grid switch's delayed refresh of the visible thumbnails.
#include <QTimer>

#include "browse/opening/base/filmstrip_centring.h"
#include "browse/opening/base/filmstrip_position_memory.h"
#include "services/kmo_image_service.h"
#include "window/kmo_window_filmstrip.h"
#include "window/kmo_window_p.h"
#include "window/kmo_window_road_host.h"

void KMO_WindowRoadHost::scheduleFilmstripViewTimer(int ms) {
  if (kmo_image_service* image = d.services.image) image->refreshFilmstripViewLater(ms, true);
}
