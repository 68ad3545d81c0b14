#include "render/base/orientation_transform.h"

// Combines a free angle with an EXIF orientation. QTransform applies the latest call to a point
// first, so a mapped point undergoes the orientation before the angle.
QTransform kmo_orientation2transform(int orientation, double angle) {
  QTransform t;
  if (angle != 0) t.rotate(angle);
  switch (orientation) {
    case 2:
      t.scale(-1, 1);
      break;
    case 3:
      t.rotate(180);
      break;
    case 4:
      t.rotate(180);
      t.scale(-1, 1);
      break;
    case 5:
      t.scale(-1, 1);
      t.rotate(90);
      break;
    case 6:
      t.rotate(90);
      break;
    case 7:
      t.scale(-1, 1);
      t.rotate(-90);
      break;
    case 8:
      t.rotate(-90);
      break;
    default:
      break;
  }
  return t;
}
