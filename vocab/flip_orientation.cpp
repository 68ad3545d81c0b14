#include "vocab/flip_orientation.h"

namespace {

// Every table has ten entries: index 0 and 9 catch values below and above
// the valid range, so no lookup leaves the table.
using OrientationTable = int[10];

// Indexed by flip code + 1.
constexpr OrientationTable kFlipToOrientation = {1, 1, 2, 4, 3, 5, 8, 6, 7, 1};
constexpr OrientationTable kInverseFlip = {0, 0, 1, 2, 3, 7, 6, 5, 4, 0};
// Indexed by EXIF orientation.
constexpr OrientationTable kTurnBy90 = {6, 6, 7, 8, 5, 2, 3, 4, 1, 6};
constexpr OrientationTable kTurnBy180 = {3, 3, 4, 1, 2, 7, 8, 5, 6, 3};
constexpr OrientationTable kTurnBy270 = {8, 8, 5, 6, 7, 4, 1, 2, 3, 8};
constexpr OrientationTable kMirrorStepUp = {2, 2, 1, 4, 3, 6, 5, 8, 7, 3};
constexpr OrientationTable kMirrorStepDown = {4, 4, 3, 2, 1, 8, 7, 6, 5, 4};

int clampIndex(long long index) {
  return index < 0 ? 0 : index > 9 ? 9 : static_cast<int>(index);
}

// The remainder of (value + 720) / 360, truncated toward zero as C++ `%`
// does: values below -720 give a negative remainder that names no turn.
// Computed in 64 bits so that no value near the int limits overflows.
int quarterTurnAngle(int value) {
  return static_cast<int>((static_cast<long long>(value) + 720) % 360);
}

}  // namespace

int kmo_flip2orientation(int flip) {
  if (flip >= -89 && flip <= 89) return kFlipToOrientation[clampIndex(flip + 1LL)];
  switch (quarterTurnAngle(flip)) {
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
  return kInverseFlip[clampIndex(flip + 1LL)];
}

int kmo_orientationRotate(int orientation, int operation, bool absolute) {
  if (absolute) return operation;
  if (operation == 0) return orientation;
  const int* table = nullptr;
  if (operation == 1) {
    table = kMirrorStepUp;
  } else if (operation == -1) {
    table = kMirrorStepDown;
  } else {
    switch (quarterTurnAngle(operation)) {
      case 90:
        table = kTurnBy90;
        break;
      case 180:
        table = kTurnBy180;
        break;
      case 270:
        table = kTurnBy270;
        break;
      default:
        return orientation;
    }
  }
  return table[clampIndex(orientation)];
}
