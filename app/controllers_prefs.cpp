// The composition root's preferences controller: made by the preferences
// dialog's construction step, since the interface style that follows it is
// measured on the dialog's font; the features it starts are reached at the
// time of the call.
#include <QComboBox>

#include "app/composition_root.h"
#include "fileops/kmo_rename_dialog.h"
#include "folders/control/folders_controller.h"
#include "mainwindow/kmo_mainwindow.h"
#include "prefs/control/prefs_controller.h"
#include "thumbnails/control/thumbnails_controller.h"
#include "views/control/display_controller.h"
#include "views/control/kmo_display_controls_host.h"
#include "views/control/windows_controller.h"
#include "window/window_actions.h"

#include <utility>

bool composition::composePrefs(KMO_MainWindow& w, kmo_controllers_t& c) {
  KMO_PrefsController::services_t services;
  services.displayImage = [&c] { c.displayController->displayHost()->displayImage(false); };
  services.forceImageRefresh = [&c] { c.displayController->displayHost()->forceImageRefresh(false); };
  services.enableCopySettingsButtons = [&c] { c.windowsController->enableCopySettingsButtons(); };
  services.turnExposureMarks = [&c] {
    c.displayController->turnUE();
    c.displayController->turnOE();
  };
  services.updateInformationPanels = [&w] {
    w.infoPanelsPort().updateHistogram();
    w.infoPanelsPort().updateStatsWindow();
  };
  services.thumbnailSizesChanged = [&c] {
    if (!c.thumbnailsController) return;
    c.thumbnailsController->filmstripSizeChanged();
    c.thumbnailsController->thumbnailSizeChanged();
  };
  services.clearRecentFiles = [&w] {
    w.actions().recentFiles().clear();
    w.actions().updateRecentFileActions();
  };
  services.clearRecentFolders = [&w] {
    w.actions().recentFolders().clear();
    w.actions().updateRecentFolderActions();
  };
  services.loadRecentCopyToFolders = [&c] { c.foldersController->loadRecentCopyToFolders(); };
  services.loadRecentMoveToFolders = [&c] { c.foldersController->loadRecentMoveToFolders(); };
  services.clearRenameHistory = [&w] {
    if (w.renameDialog()) w.renameDialog()->historyBox->clear();
  };
  c.prefsController = new KMO_PrefsController(w, std::move(services));
  return w.made(c.prefsController, "preferences controller");
}
