#include "browse/opening/base/flip_orientation.h"

namespace {

// Indexed by flip + 1, clamped to 0..9.
constexpr int flipOrientation[10] = {1, 1, 2, 4, 3, 5, 8, 6, 7, 1};
constexpr int flipInverse[10] = {0, 0, 1, 2, 3, 7, 6, 5, 4, 0};

int tableIndex(int flip) {
  return flip < -1 ? 0 : flip > 8 ? 9 : flip + 1;
}

}  // namespace

int kmo_flip2orientation(int flip) {
  if (flip >= -89 && flip <= 89) return flipOrientation[tableIndex(flip)];
  // Reduce in 64 bits so that no angle near the int limits overflows.
  switch (((static_cast<long long>(flip) + 720) % 360 + 360) % 360) {
    case 90:
      return 6;
    case 180:
      return 3;
    case 270:
      return 8;
    default:
      return 1;
  }
}

int kmo_invertFlip(int flip) {
  return flipInverse[tableIndex(flip)];
}
