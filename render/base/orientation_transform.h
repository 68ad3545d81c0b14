#pragma once
// The transform that shows an image under an EXIF orientation.
#include <QTransform>

// Starts from the identity, rotates by `angle` degrees when it is not 0, then
// applies the orientation: 2 mirror; 3 rotate 180; 4 rotate 180, then
// mirror; 5 mirror, then rotate 90; 6 rotate 90; 7 mirror, then rotate -90;
// 8 rotate -90; any other value adds nothing.
QTransform kmo_orientation2transform(int orientation, double angle);
