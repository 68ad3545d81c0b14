#pragma once
// Stepped zooming of the image windows, in image-pixel units (1.0 is one
// image pixel on one device pixel).
#include <QString>

// The zooms the ladder walks, 1 % to 10000 %.
extern const float zoomLadder[];
extern const int zoomLadderSize;

// The zoom one step in `direction` (> 0 in, otherwise out) away from
// `current`. Step mode 0 multiplies or divides by 1.05, 2 walks the zoom
// ladder, any other by 1.2. A multiplied step that lands near 100 % or 50 %
// gives exactly that value; otherwise the result stays within `minimum` and
// `maximum`, and a zoom already beyond the limit it moves toward stays put.
float nextZoom(float current, int direction, int stepMode, float minimum, float maximum);

// The zoom-ratio text of the bottom bar for a zoom in percent: no decimals
// when the view scale is 1 or more, one below ("33.3%", "150%").
QString zoomRatioText(double percent, double viewScale);
