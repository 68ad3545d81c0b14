/*
 * Turns the two views' display settings into thumbnail boxes, orders the boxes by width alone, and
 * decides when a size change raises the database question.
 */
#include "thumbnails/base/thumbnail_size_pair.h"

QSize kmo_requestedThumbBox(int thumbnailWidth, bool square, bool showIcons) {
  if (!showIcons) return QSize(30, 20);
  // Multiplying before dividing matters in integer arithmetic: a width of 100 gives 100 x 66,
  // where 2 / 3 taken first would give a height of 0.
  return QSize(thumbnailWidth, square ? thumbnailWidth : thumbnailWidth * 2 / 3);
}

kmo_thumb_size_pair_t kmo_thumbSizePair(QSize gridBox, QSize filmstripBox) {
  kmo_thumb_size_pair_t pair;
  const bool gridLarger = gridBox.width() > filmstripBox.width();
  pair.larger = gridLarger ? gridBox : filmstripBox;
  pair.smaller = gridLarger ? filmstripBox : gridBox;
  pair.gridUsesSmaller = !gridLarger;
  pair.filmstripUsesSmaller = gridLarger;
  return pair;
}

bool kmo_thumbDbQuestionWanted(QSize largerBefore, QSize largerAfter, bool interfaceReady) {
  if (!interfaceReady || largerBefore.width() < 100) return false;
  return largerAfter.width() > largerBefore.width() || largerAfter.height() > largerBefore.height();
}
