// The composition root's preferences controller: made by the preferences
// dialog's construction step, since the interface style that follows it is
// measured on the dialog's font; the features it starts are reached at the
// time of the call.
#include <QComboBox>

#include "mainwindow/kmo_mainwindow.h"
#include "fileops/kmo_rename_dialog.h"
#include "folders/folders_controller.h"
#include "prefs/prefs_controller.h"
#include "thumbnails/thumbnails_controller.h"
#include "views/display_controller.h"
#include "views/kmo_display_controls_host.h"
#include "views/windows_controller.h"

#include <utility>

bool KMO_MainWindow::makePrefsController() {
  KMO_PrefsController::services_t services;
  services.displayImage = [this] { displayController_->displayHost()->displayImage(false); };
  services.forceImageRefresh = [this] { displayController_->displayHost()->forceImageRefresh(false); };
  services.enableCopySettingsButtons = [this] { windowsController_->enableCopySettingsButtons(); };
  services.turnExposureMarks = [this] {
    displayController_->turnUE();
    displayController_->turnOE();
  };
  services.updateInformationPanels = [this] {
    infoPanelsPort().updateHistogram();
    infoPanelsPort().updateStatsWindow();
  };
  services.thumbnailSizesChanged = [this] {
    if (!thumbnailsController_) return;
    thumbnailsController_->filmstripSizeChanged();
    thumbnailsController_->thumbnailSizeChanged();
  };
  services.clearRecentFiles = [this] {
    recentFiles.clear();
    updateRecentFileActions();
  };
  services.clearRecentFolders = [this] {
    recentFolders.clear();
    updateRecentFolderActions();
  };
  services.loadRecentCopyToFolders = [this] { foldersController_->loadRecentCopyToFolders(); };
  services.loadRecentMoveToFolders = [this] { foldersController_->loadRecentMoveToFolders(); };
  services.clearRenameHistory = [this] {
    if (renameDialog) renameDialog->historyBox->clear();
  };
  prefsController_ = new KMO_PrefsController(*this, std::move(services));
  return made(prefsController_, "preferences controller");
}

KMO_PrefsDialogService* KMO_MainWindow::prefsService() const { return prefsController_; }
