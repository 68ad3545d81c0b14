#pragma once
// Hot-folder mode as the main window runs it: turning it on and off, the
// watch parameters from the preferences, the information box and the
// opening of each batch the watch reports.
#include <QString>

#include <functional>

#include "browse/filelist/base/hotfolder_mode_port.h"
#include "browse/filelist/base/hotfolder_params.h"
#include "vocab/dual_file_info.h"

class KMO_HotfolderMode {
 public:
  // The information box: true when accepted; `dontShowAgain` is the state
  // of its check box.
  using notify_t = std::function<bool(const QString& styleSheet, bool& dontShowAgain)>;

  KMO_HotfolderMode(KMO_HotfolderModePort& port, notify_t notify);

  void toggle();
  void turnOn();
  void turnOff(bool onlyIfActive);
  hotfolder_params_t makeParams();
  void openBatch(const DualFileInfoList& files);
  // The caption text after a mode change, as the window shows it.
  QString captionText();

 private:
  KMO_HotfolderModePort& port_;
  notify_t notify_;
};
