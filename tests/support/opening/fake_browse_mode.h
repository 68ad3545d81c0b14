#pragma once
// The special browse modes: the mode the test set, the answer to leaving
// it, and the calls received.
#include "browse/opening/base/kmo_browse_mode_port.h"
#include "tests/support/opening/fake_calls.h"

namespace kmo::test {

class FakeBrowseMode : public KMO_BrowseModePort, public FakeCalls {
 public:
  browsingMode_t browsingMode() override { return mode; }
  // The answer alone: as in the program, a subfolder or fixed list stays
  // the mode until the next list is delivered.
  bool allowSwitchToNormalModeByFile(const QString& path, bool ask, bool subfolderLike) override {
    note(QStringLiteral("allowSwitchToNormalModeByFile %1 %2 %3").arg(path).arg(ask).arg(subfolderLike));
    return allowLeaving;
  }
  // With `onlyIfActive` only a hot folder ends, as in the program.
  void turnHotfolderOff(bool onlyIfActive) override {
    note(QStringLiteral("turnHotfolderOff %1").arg(onlyIfActive));
    if (!onlyIfActive || mode == BrowseHotfolder) mode = BrowseFolder;
  }
  void turnSlideshowOff(bool quiet) override { note(QStringLiteral("turnSlideshowOff %1").arg(quiet)); }
  void openStaticFilelist(const QString& path, bool warn) override {
    note(QStringLiteral("openStaticFilelist %1 %2").arg(path).arg(warn));
  }

  browsingMode_t mode = BrowseFolder;
  bool allowLeaving = true;
};

}  // namespace kmo::test
