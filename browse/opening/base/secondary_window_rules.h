#pragma once
// Small decisions of showing a file in a secondary window: the image it
// starts from, the window's zoom after the display and the type letter of
// its title bar.
#include <QString>

namespace secondary_rules {

// The image index to start from: the one the primary window shows, unless
// "DefaultFileView" (`defaultView`) names one (its value minus 1).
int startIndex(int primaryShownIndex, int defaultView);

enum class ZoomStep {
  FollowLocked,  // take zoom and position from the locked windows
  FitScreen,     // fit mode 2, fitted to the viewport
  FitWidth,      // fit mode 1, fitted to the viewport
  Keep,          // the view stays as it is
};

struct ZoomFacts {
  bool lockChecked = false;   // the window's title-bar lock is on
  int imageZoomNextFile = 0;  // the "ImageZoomNextFile" setting
  int primaryFitMode = 0;     // the primary view's fit mode
  bool primaryHasImage = false;
  bool hadImage = false;  // the window showed an image before this file
};

ZoomStep zoomStep(const ZoomFacts& facts);

// "R", "I" or "E" by the shown image index (clamped to 0..2); "J" for a file
// without raw data.
QString typeLetter(int shownIndex, bool hasRawData);

}  // namespace secondary_rules
