/*
 * Works from the passed values alone and touches neither window nor settings; the caller carries
 * out the result.
 */
#include "browse/opening/base/secondary_window_rules.h"

#include <algorithm>

namespace secondary_rules {

int startIndex(int primaryShownIndex, int defaultView) {
  // The setting counts from 1: 3 gives index 2, while 0 or less keeps the primary window's index.
  return defaultView > 0 ? std::max(defaultView - 1, 0) : primaryShownIndex;
}

ZoomStep zoomStep(const ZoomFacts& f) {
  if (f.lockChecked) return ZoomStep::FollowLocked;
  // The primary's fit mode counts only while the setting is below 2, so a setting of 3 still
  // reaches the width fit.
  if (f.imageZoomNextFile == 2 || (f.primaryFitMode == 2 && f.imageZoomNextFile < 2)) return ZoomStep::FitScreen;
  if (f.imageZoomNextFile == 3) return ZoomStep::FitWidth;
  if (f.primaryHasImage) return ZoomStep::FollowLocked;
  if (!f.hadImage) return ZoomStep::FitScreen;
  return ZoomStep::Keep;
}

QString typeLetter(int shownIndex, bool hasRawData) {
  if (!hasRawData) return QStringLiteral("J");
  static const char* const kLetters[] = {"R", "I", "E"};
  return QString::fromLatin1(kLetters[std::clamp(shownIndex, 0, 2)]);
}

}  // namespace secondary_rules
