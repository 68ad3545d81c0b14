#pragma once
// The raw library's flip codes and the EXIF orientations they show as.

// The EXIF orientation 1..8 of a flip code (-89..89) or of an angle in
// degrees (any other value): flip 0 gives 1, 1 gives 2, 2 gives 4, 3 gives
// 3, 4 gives 5, 5 gives 8, 6 gives 6, 7 gives 7, everything else 1; the
// angles 90, 180 and 270 (modulo 360) give 6, 3 and 8, any other angle 1.
int kmo_flip2orientation(int flip);

// The flip code that undoes a flip code: 0, 1, 2 and 3 undo themselves,
// 4 and 7 undo each other, so do 5 and 6; anything outside 0..7 gives 0.
int kmo_invertFlip(int flip);
