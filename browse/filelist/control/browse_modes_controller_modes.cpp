// The browse-modes controller's hot-folder mode and slideshow: the
// commands, turning each mode on and off, the watch parameters, the
// opening of each reported batch and the slideshow's stepping.
#include <QDateTime>
#include <QDebug>

#include "browse/filelist/browse_mode_notice.h"
#include "browse/filelist/control/browse_modes_controller.h"
#include "browse/filelist/control/kmo_slideshow_runner.h"
#include "browse/filelist/control/window_hotfolder_host.h"
#include "browse/filelist/hotfolder_file_check.h"
#include "browse/filelist/kmo_hotfolder_mode.h"
#include "services/kmo_image_service.h"

namespace {

// How long the closing window waits for the hot-folder worker's thread.
constexpr int kWorkerJoinMs = 2000;

}  // namespace

// Returns true when the user accepts. The text is rich text, which is how browseModeNotice
// displays it.
bool HotfolderNotify(QWidget* window, QString styleSheet, bool& dontShowAgain) {
  return browseModeNotice(
      window, QStringLiteral("Hotfolder mode information"),
      QStringLiteral(
          "You're switching to hotfolder mode.<p>While in this mode, Kelmora will automatically open new "
          "files arrived in current folder.<p>To change hotfolder mode settings please visit Preferences "
          "- Special browsing modes.<p>To switch to normal mode use Menu - File - Open Folder - Stop "
          "Hotfolder mode."),
      styleSheet, dontShowAgain);
}

// Made on first use and shared by hot-folder mode and the slideshow. Both are built on this one
// object, so it must not be replaced while either exists.
KMO_WindowHotfolderHost& KMO_BrowseModesController::hotfolderHost() {
  if (!hotfolderHost_) hotfolderHost_ = std::make_unique<KMO_WindowHotfolderHost>(*this);
  return *hotfolderHost_;
}

// ---- hot-folder mode ----

KMO_HotfolderMode& KMO_BrowseModesController::hotfolderModeParts() {
  // Everything hot-folder mode needs is set up together on first use. As the commands below all
  // pass through here, the completeness test is in place before any of them reaches the mode.
  if (!hotfolderModeParts_) {
    QWidget* window = &parts_.window;
    // The notice is handed in as a function, so the mode itself needs no window. The lambda
    // captures the window pointer, not the controller.
    hotfolderModeParts_ = std::make_unique<KMO_HotfolderMode>(
        hotfolderHost(), [window](const QString& styleSheet, bool& dontShowAgain) {
          return HotfolderNotify(window, styleSheet, dontShowAgain);
        });
    // The worker's completeness test reads files with a decoder of its own.
    hotfolder_.setCompletenessTest(hotfolderFileCheck());
  }
  return *hotfolderModeParts_;
}

void KMO_BrowseModesController::hotfolderMode() {
  hotfolderModeParts().toggle();
}

void KMO_BrowseModesController::turnHotfolderOn() {
  hotfolderModeParts().turnOn();
}

// Builds the mode's parts if they do not exist yet, even when there is nothing to turn off;
// onlyIfActive is passed on for the mode to judge.
void KMO_BrowseModesController::turnHotfolderOff(bool onlyIfActive) {
  hotfolderModeParts().turnOff(onlyIfActive);
}

hotfolder_params_t KMO_BrowseModesController::mkHotfolderParams() {
  return hotfolderModeParts().makeParams();
}

// A batch that arrives before the road exists is dropped. The flags of the signal are not used.
void KMO_BrowseModesController::openHotfolderFile(DualFileInfoList files, uint) {
  if (images_.road()) hotfolderModeParts().openBatch(files);
}

// Works on the state directly and not through turnSlideshowOff and turnHotfolderOff, so closing
// does not create mode parts that were never used.
void KMO_BrowseModesController::endBrowseModes() {
  // The timeline is null until one has been made. It is stopped before the active flag is cleared,
  // so no further frames are due once the slideshow counts as off.
  if (slideshowState_.timeline) slideshowState_.timeline->stop();
  slideshowState_.active = false;
  // A worker that fails to end within the 2000 ms is only logged; closing goes on regardless.
  if (!hotfolder_.shutdown(kWorkerJoinMs)) qWarning() << "Hot-folder worker did not end in time";
}

// ---- the slideshow ----

KMO_SlideshowRunner& KMO_BrowseModesController::slideshowParts() {
  // The clock is passed in as a function giving milliseconds since the epoch. This is wall-clock
  // time, so it jumps when the system time is changed.
  if (!slideshowParts_)
    slideshowParts_ = std::make_unique<KMO_SlideshowRunner>(
        slideshowState_, hotfolderHost(), [] { return QDateTime::currentMSecsSinceEpoch(); });
  return *slideshowParts_;
}

void KMO_BrowseModesController::slideshowMode() {
  slideshowParts().toggle();
}

void KMO_BrowseModesController::turnSlideshowOn() {
  slideshowParts().turnOn();
}

void KMO_BrowseModesController::turnSlideshowOff(bool onlyIfActive) {
  slideshowParts().turnOff(onlyIfActive);
}

// The timeline's frame number is ignored; each frame is just a tick for the runner.
void KMO_BrowseModesController::slideshowNextFileSlot(int) {
  slideshowParts().nextFrame();
}
