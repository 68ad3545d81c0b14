// The main window's preferences commands: running the preferences dialog and
// applying what it accepted.
#include "mainwindow/kmo_mainwindow.h"
#include "prefs/base/kmo_prefs_applier.h"
#include "prefs/window_prefs_applier_port.h"
#include "processing/raw_processor.h"
#include "render/kmo_scene.h"
#include "views/kmo_display_controls_host.h"
#include "views/kmo_view_grid.h"
#include "views/display_controller.h"
#include "views/windows_controller.h"
#include "mainwindow/base/layout_ports.h"

void KMO_MainWindow::showPreferences() { showPreferencesSection(-1); }

void KMO_MainWindow::showPreferencesSection(int section) {
  if (!prefsDialog) return;
  // The port is made at the first opening and kept for later ones. It is built on this window, so
  // it must not be used after the window is gone.
  if (!prefsApplierPort) prefsApplierPort = std::make_shared<KMO_WindowPrefsApplierPort>(*this);
  KMO_PrefsApplier(*prefsApplierPort).run(section);
}

void KMO_MainWindow::redisplayForPreferences() {
  // Without a grid or a scene only the cache reset is skipped; the calls below still run.
  if (KMO_Scene* scene = gui.viewGrid ? gui.viewGrid->scene(-1) : nullptr) {
    for (QMap<int, KMO_Texture*>* map : {&scene->sharpTextures, &scene->markTextures, &scene->smoothTextures})
      invalidate_scene_cache_map(*map);
    // Both flags drop together with the cached textures and before displayImage, so the scene does
    // not count old textures as valid or the old image as shown.
    scene->texturesValid = false;
    scene->imageShown = false;
  }
  displayController_->displayHost()->displayImage(false);
  windowsController_->enableCopySettingsButtons();
  infoPanelsPort().updateHistogram();
  infoPanelsPort().updateStatsWindow();
  displayController_->turnUE();
  displayController_->turnOE();
}

void KMO_MainWindow::forceImageRefreshForPreferences() { displayController_->displayHost()->forceImageRefresh(false); }


