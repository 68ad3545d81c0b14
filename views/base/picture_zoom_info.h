#pragma once
// What is carried from the shown image to the next one so that it can be
// shown at a comparable zoom and scroll position. An image width below 0
// means no position is restored; a position below 0 centres that axis.
struct pictureZoomInfo {
  double imageWidth = -1;   // scene units
  double imageHeight = -1;
  float zoom = 0;           // view scale at capture
  double shownWidth = -1;   // zoom x image width
  double shownHeight = -1;
  float vPosition = -1;     // (value - minimum) / (maximum - minimum) of the scroll bar
  float hPosition = -1;
};

// The relative position of a scroll bar, or `previous` when it has no range.
float scrollFraction(int value, int minimum, int maximum, float previous);
// The scroll-bar value for a relative position: minimum + position x range,
// or the middle of the range for a position below 0.
int scrollValueFor(float position, int minimum, int maximum);
