/*
 * Computes the next zoom from the current one, either by walking a sorted table or by multiplying
 * and snapping, and formats the zoom text. The table must stay ascending, as both searches stop at
 * the first match.
 */
#include "views/base/next_zoom.h"

#include <algorithm>
#include <cmath>

const float zoomLadder[] = {0.01f, 0.02f, 0.03f, 0.05f, 0.07f, 0.1f, 0.15f, 0.2f, 0.3f, 0.5f, 0.7f, 1.0f,
                            1.5f,  2.0f,  3.0f,  5.0f,  7.0f,  10.0f, 20.0f, 30.0f, 50.0f, 70.0f, 100.0f};
const int zoomLadderSize = int(sizeof(zoomLadder) / sizeof(zoomLadder[0]));

namespace {

constexpr float ladderTop = 100.0f;
constexpr float ladderBottom = 0.01f;

float ladderStep(float c, int direction, float minimum, float maximum) {
  if (direction > 0) {
    if (c > maximum) return c;
    float z = ladderTop;
    for (int i = 0; i < zoomLadderSize; ++i) {
      // The margin skips the entry the zoom already sits on: 0.4995 steps in to 0.7, not 0.5.
      if (zoomLadder[i] > c + 0.001f) {
        z = zoomLadder[i];
        break;
      }
    }
    return std::min(z, maximum);
  }
  if (minimum > c) return c;
  float z = ladderBottom;
  for (int i = zoomLadderSize - 1; i >= 0; --i) {
    if (zoomLadder[i] < c - 0.001f) {
      z = zoomLadder[i];
      break;
    }
  }
  return std::max(z, minimum);
}

}  // namespace

float nextZoom(float c, int direction, int stepMode, float minimum, float maximum) {
  if (stepMode == 2) return ladderStep(c, direction, minimum, maximum);
  const float f = stepMode == 0 ? 1.05f : 1.2f;
  // A third of the step is narrow enough to let a step leave a snap point: from 1.0, 1.05 is 0.05
  // away and the tolerance about 0.017.
  const float tolerance = (f - 1.0f) / 3.0f;
  const float z = direction > 0 ? c * f : c / f;
  // The snaps come before the limits: a step landing near 100 % or 50 %
  // gives exactly that value.
  if (std::fabs(1.0f - z) < tolerance) return 1.0f;
  if (std::fabs(0.5f - z) < tolerance) return 0.5f;
  if (direction > 0) return c > maximum ? c : std::min({z, maximum, ladderTop});
  return minimum > c ? c : std::max({ladderBottom, minimum, z});
}

QString zoomRatioText(double percent, double viewScale) {
  return QStringLiteral("%1%").arg(percent, 0, 'f', viewScale >= 1.0 ? 0 : 1);
}
