// Hot-folder mode in the main window: the command, turning the mode on and
// off, the watch parameters and the opening of each reported batch.
#include <QDebug>
#include <QThread>

#include "app/kmo_mainwindow.h"
#include "browse/filelist/browse_mode_notice.h"
#include "browse/filelist/hotfolder_file_check.h"
#include "browse/filelist/kmo_hotfolder_mode.h"
#include "browse/filelist/kmo_slideshow_runner.h"
#include "browse/filelist/window_hotfolder_host.h"

namespace {

// How long the closing window waits for the hot-folder worker's thread.
constexpr int kWorkerJoinMs = 2000;

}  // namespace

bool HotfolderNotify(KMO_MainWindow* window, QString styleSheet, bool& dontShowAgain) {
  return browseModeNotice(
      window, QStringLiteral("Hotfolder mode information"),
      QStringLiteral("You're switching to hotfolder mode.<p>While in this mode, Kelmora will automatically open new "
                     "files arrived in current folder.<p>To change hotfolder mode settings please visit Preferences "
                     "- Special browsing modes.<p>To switch to normal mode use Menu - File - Open Folder - Stop "
                     "Hotfolder mode."),
      styleSheet, dontShowAgain);
}

KMO_HotfolderMode& KMO_MainWindow::hotfolderModeParts() {
  if (!hotfolderHost) hotfolderHost = std::make_shared<KMO_WindowHotfolderHost>(*this);
  if (!hotfolderModeParts_) {
    hotfolderModeParts_ = std::make_shared<KMO_HotfolderMode>(
        *hotfolderHost, [this](const QString& styleSheet, bool& dontShowAgain) {
          return HotfolderNotify(this, styleSheet, dontShowAgain);
        });
    // The worker's completeness test reads files with a decoder of its own.
    hotfolder.setCompletenessTest(hotfolderFileCheck());
  }
  return *hotfolderModeParts_;
}

void KMO_MainWindow::hotfolderMode() { hotfolderModeParts().toggle(); }

void KMO_MainWindow::turnHotfolderOn() { hotfolderModeParts().turnOn(); }

void KMO_MainWindow::turnHotfolderOff(bool onlyIfActive) { hotfolderModeParts().turnOff(onlyIfActive); }

hotfolder_params_t KMO_MainWindow::mkHotfolderParams() { return hotfolderModeParts().makeParams(); }

void KMO_MainWindow::openHotfolderFile(DualFileInfoList files, uint) {
  if (openingRoad) hotfolderModeParts().openBatch(files);
}

void KMO_MainWindow::endBrowseModes() {
  if (slideshowState.timeline) slideshowState.timeline->stop();
  slideshowState.active = false;
  if (!hotfolder.shutdown(kWorkerJoinMs)) qWarning() << "Hot-folder worker did not end in time";
}
