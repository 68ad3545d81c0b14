#pragma once
// The special browse modes (subfolders, fixed lists, hot folder,
// slideshow) as the opening entries leave or start them.
#include <QString>

#include "browse/filelist/base/browsing_mode.h"

class KMO_BrowseModePort {
 public:
  virtual ~KMO_BrowseModePort() = default;
  virtual browsingMode_t browsingMode() = 0;
  // Whether the special browse mode may be left for `path` (may ask).
  virtual bool allowSwitchToNormalModeByFile(const QString& path, bool ask, bool subfolderLike) = 0;
  virtual void turnHotfolderOff(bool quiet) = 0;
  virtual void turnSlideshowOff(bool quiet) = 0;
  // Starts browsing the fixed file list in `path`.
  virtual void openStaticFilelist(const QString& path, bool warn) = 0;
};
