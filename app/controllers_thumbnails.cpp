// The thumbnails controller in the composition root, made over the window
// with the other features' work that switching the grid starts; its
// connections are made once the thumbnail views, the sort and filter panel
// and the periodic timeline exist.
#include "mainwindow/kmo_mainwindow.h"
#include "mainwindow/kmo_window_filter_host.h"
#include "mainwindow/kmo_window_stats_host.h"
#include "browse/opening/opening_controller.h"
#include "panels/culling_controller.h"
// The thumbnails controller in the composition root, made over the window;
// its connections are made once the thumbnail views, the sort and filter
// panel and the periodic timeline exist.
#include "thumbnails/thumbnails_controller.h"
#include "views/display_controller.h"
#include "views/windows_controller.h"

bool KMO_MainWindow::makeThumbnailsController() {
  KMO_ThumbnailsController::services_t s;
  s.enableMultiWindowControls = [this](bool on) { windowsController_->enableMultiWindowControls(on); };
  s.leaveMultiWindowMode = [this] { windowsController_->setMultiwindowMode(0, false); };
  s.enableCopySettingsButtons = [this] { windowsController_->enableCopySettingsButtons(); };
  s.clearXMPButtonsCache = [this] { cullingController_->clearXMPButtonsCache(); };
  s.filmstripViewChanged = [this](bool prefetch) { openingController_->filmstripViewChanged(prefetch); };
  s.openDroppedFile = [this](const QString& path, int row, unsigned flags) {
    openingController_->openDroppedFile(path, row, flags);
  };
  s.openFile = [this] { openingController_->openFile(); };
  s.writeFullXMP = [this](unsigned flags) { displayController_->writeFullXMP(flags); };
  s.setActionCheckedIfChanged = [this](const QString& id, bool checked) {
    displayController_->setActionCheckedIfChanged(id, checked);
  };
  thumbnailsController_ = new KMO_ThumbnailsController(*this, *openingController_, std::move(s));
  return true;
}

bool KMO_MainWindow::initFilterHosts() {
  return thumbnailsController_->makeHosts();
}

KMO_WindowFilterHost* KMO_MainWindow::filterHost() const {
  return thumbnailsController_ ? thumbnailsController_->filterHost() : nullptr;
}

KMO_WindowStatsHost* KMO_MainWindow::statsHost() const {
  return thumbnailsController_ ? thumbnailsController_->statsHost() : nullptr;
}
