/*
 * Converts scroll-bar values to relative positions and back: 30 in 10..50 gives 0.5, which in
 * 0..200 gives 100.
 */
#include "views/base/picture_zoom_info.h"

float scrollFraction(int value, int minimum, int maximum, float previous) {
  if (minimum >= maximum) return previous;
  return float(value - minimum) / float(maximum - minimum);
}

int scrollValueFor(float position, int minimum, int maximum) {
  const int range = maximum - minimum;
  if (position >= 0) return int(minimum + position * range);
  return int(minimum + range / 2.0);
}
