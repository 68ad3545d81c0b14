// The main window's side of the image-processing lock that the opening
// road keeps.
#include "browse/opening/base/kmo_processing_lock.h"
#include "browse/opening/kmo_opening_road.h"
#include "window/kmo_window_p.h"
#include "window/window_caches.h"

bool KMO_WindowCaches::waitForProcessing(int tries, int timeoutMs, const QString& message, bool beep,
                                         bool checkThumbQueue) {
  // Without the road nothing can hold the lock.
  if (!d->openingRoad) return true;
  return d->openingRoad->lock().waitForProcessing(tries, timeoutMs, message, beep, checkThumbQueue);
}

void KMO_WindowCaches::clearPager() {
  if (d->openingRoad) d->openingRoad->lock().clearPager();
}
