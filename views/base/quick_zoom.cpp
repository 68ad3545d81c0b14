/*
 * Turns a zoom setting into a factor (custom 250 gives 2.5) and spaces wheel actions.
 */
#include "views/base/quick_zoom.h"

#include <algorithm>

#include "vocab/kmo_prefs.h"

float quickZoomTarget(int value, int customPercent) {
  if (value == 5) return float(std::clamp(customPercent, 0, 999999)) / 100.0f;
  return KMO_Prefs::mouseZoomList[std::clamp(value, 0, 4)];
}

bool KMO_WheelThrottle::pass(long long now) {
  if (interval <= 0) return true;
  // A refused step leaves lastTime unchanged, so steady wheeling cannot postpone the next pass.
  if (now - lastTime < interval) return false;
  lastTime = now;
  return true;
}
