#pragma once
// The raw library's flip codes, angles in degrees and the EXIF orientations
// 1..8 they show as, converted into each other by fixed tables.

// The EXIF orientation 1..8 of a flip code (-89..89) or of an angle in
// degrees (any other value): flip 0 gives 1, 1 gives 2, 2 gives 4, 3 gives
// 3, 4 gives 5, 5 gives 8, 6 gives 6, 7 gives 7, everything else 1. An angle
// is reduced as the remainder of (angle + 720) / 360, truncated toward zero:
// 90, 180 and 270 give 6, 3 and 8, anything else (also every angle below
// -720, whose remainder is negative) gives 1.
int kmo_flip2orientation(int flip);

// The flip code that undoes a flip code: 0, 1, 2 and 3 undo themselves,
// 4 and 7 undo each other, so do 5 and 6; anything outside 0..7 gives 0.
int kmo_invertFlip(int flip);

// The EXIF orientation after `operation` on `orientation`: 0 leaves it, 1 and
// -1 are a mirror step up or down (1 becomes 2 or 4), any other value is an
// angle in degrees reduced like kmo_flip2orientation's, of which 90, 180 and
// 270 turn the image and everything else leaves it. Orientations outside
// 1..8 are read as 1 (0 or below) or as the table's last entry (9 or more).
// With `absolute` the operation itself is the new orientation.
int kmo_orientationRotate(int orientation, int operation, bool absolute);
