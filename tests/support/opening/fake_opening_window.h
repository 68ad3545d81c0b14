#pragma once
// The main window's grid switch, raise, folder panels and current directory
// as recorded calls, with the grid and fullscreen states the test set.
#include "browse/opening/base/kmo_grid_switch_port.h"
#include "browse/opening/base/kmo_opening_window_port.h"
#include "tests/support/opening/fake_calls.h"

namespace kmo::test {

class FakeOpeningWindow : public KMO_OpeningWindowPort, public KMO_GridSwitchPort, public FakeCalls {
 public:
  void setCurrentFolder(const QString& path) override { note("setCurrentFolder " + path); }
  bool gridShown() const override { return grid; }
  void switchGrid(bool on, bool keepSelection) override {
    note(QStringLiteral("switchGrid %1 %2").arg(on).arg(keepSelection));
    grid = on;
  }
  bool fullscreenChecked() override { return fullscreen; }
  void raiseWindow() override { note("raiseWindow"); }
  void showFolderPanel() override { note("showFolderPanel"); }
  void currentFolderChanged(const QString& folder) override { note("currentFolderChanged " + folder); }
  void setProcessCurrentDir(const QString& folder) override { note("setProcessCurrentDir " + folder); }

  bool grid = false;
  bool fullscreen = false;
};

}  // namespace kmo::test
