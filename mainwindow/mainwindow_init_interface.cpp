// Construction steps of the main window that make its panels, menus and
// dialogs and give them the state of the last run.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDebug>
#include <QMenu>

#include "app/base/action_features.h"
#include "app/base/folder_names.h"
#include "app/base/interface_state.h"
#include "app/base/overlay_grid_menu.h"
#include "app/base/thumbnail_settings.h"
#include "mainwindow/kmo_mainwindow.h"
#include "folders/base/file_watcher_pool.h"
#include "folders/base/kmo_filewatcher.h"
#include "folders/folders_data.h"
#include "folders/kmo_file_icons.h"
#include "folders/kmo_filesystemtree.h"
#include "widgets/action_states.h"
#include "widgets/action_texts.h"
#include "widgets/main_actions.h"
#include "metadata/kmo_runtime_config.h"
#include "panels/culling_controller.h"
#include "prefs/prefs_controller.h"
#include "shortcuts/base/kmo_user_event.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "vocab/kmo_settings.h"
#include "vocab/pref_values.h"
#include "xmp/xmp_config_from_settings.h"
#include "views/display_controller.h"
#include "vocab/pref_keys.h"
#include "mainwindow/layout_controller.h"

namespace {

// The submenu "Folder tree filter" of the first top-level menu.
constexpr int kFolderTreeFilterPlace = 112;

}  // namespace

bool KMO_MainWindow::initFolderWatcher() {
  folderWatcher = new_file_watcher(_FWPool, this);
  if (!made(folderWatcher, "folder watcher")) return false;
  return true;
}

bool KMO_MainWindow::initFileIcons() {
  icons = std::make_unique<KMO_FileIcons>(QString());
  whiteIcons = std::make_unique<KMO_FileIcons>(QStringLiteral("-white"));
  return made(icons.get(), "file icons") && made(whiteIcons.get(), "light file icons");
}

bool KMO_MainWindow::initSplash() {
  if (constructionArgs_.noCommandLine && prefInt(prefs, pref_key::DisableSplashScreen) < 1)
    makeSplash(constructionArgs_.startupLogging, graphicsMode, false);
  return true;
}

bool KMO_MainWindow::initFoldersData() {
  foldersData = new folders_data_t(prefInt(prefs, pref_key::SimpleFoldersHandling) > 0,
                                   prefClamped(prefs, pref_key::FolderAsyncDriveQueryThreads),
                                   prefInt(prefs, pref_key::FoldersAutoRefresh) < 1, prefInt(prefs, pref_key::ExtraDebug) > 0, this);
  if (!made(foldersData, "folder panel controller")) return false;
  startupLog("STARTUP: folders inited");
  if (foldersData->tree && !prefText(prefs, pref_key::DisableFolderPaths).isEmpty())
    foldersData->tree->setDisablePrefixes(mkDisabledPrefixes(prefs));
  return true;
}

bool KMO_MainWindow::initPrefsDialog() {
  if (!makePrefsController() || !made(prefsController_->makeDialog(), "preferences dialog")) return false;
  startupLog("STARTUP: Prefs dialog created");
  return true;
}

bool KMO_MainWindow::initStyle() {
  prefsController_->runStyleFactory();
  startupLog("STARTUP: style inited");
  return true;
}

bool KMO_MainWindow::showSplash() {
  if (constructionArgs_.noCommandLine && splash && prefInt(prefs, pref_key::DisableSplashScreen) < 1 &&
      !(loadReport & 0x1000)) {
    splash->show();
    startupLog("STARTUP: splash displayed");
  }
  return true;
}

bool KMO_MainWindow::initXMPConfig() {
  xmpConfig = makeXMPConfigFromSettings(prefs, 1);
  // The metadata readers map label texts to label numbers with the label
  // style and texts of this configuration: without it every label reads
  // as none.
  KMO_RuntimeConfig::instance().publish(GP_XMP_CONFIG, KMO_GlobalParamsItem(xmpConfig));
  return true;
}

bool KMO_MainWindow::initPrefsDialogStartValue() {
  prefsController_->initDialogStartValue();
  return true;
}

bool KMO_MainWindow::connectPrefsDialog() {
  prefsController_->connectDialog();
  startupLog("STARTUP: Metadata decoders started");
  return true;
}

bool KMO_MainWindow::initActionsAndMenus() {
  createActions();
  startupLog("STARTUP: Action created");
  createMenus();
  startupLog("STARTUP: Menus created");
  hideUnusedMenuItems();
  patchMenus();
  return true;
}

bool KMO_MainWindow::hideFolderTreeFilter() {
  if (prefInt(prefs, pref_key::SimpleFoldersHandling) < 1) return true;
  if (QAction* submenu = keyact.submenu_actions.value(kFolderTreeFilterPlace)) {
    submenu->setEnabled(false);
    submenu->setVisible(false);
  }
  return true;
}

bool KMO_MainWindow::initMainWindowLayout() {
  createMainWindow();
  if (!made(gui.viewGrid, "view grid")) return false;
  gui.viewGrid->setLockedMask(lockedViewMask(prefs, *lastUsed_));
  startupLog("STARTUP: Mainwindow created");
  return true;
}

bool KMO_MainWindow::initSubWindows() {
  createSubWindows();
  startupLog("STARTUP: Dock widgets created");
  return true;
}

bool KMO_MainWindow::patchLabels() {
  main_actions::patchGridOverlayMenus(keyact, overlayGridMenu(prefs));
  patchXMPLabels();
  updateLabels();
  patchExposureLabels();
  startupLog("STARTUP: Menu labels patched");
  return true;
}

bool KMO_MainWindow::initSpecialKeys() {
  thumbnailData->gridView->setSpecialKeys(keyact.action_map);
  thumbnailData->filmstripView->setSpecialKeys(keyact.action_map);
  gui.viewGrid->view(-1)->setSpecialKeys(keyact.action_map);
  const bool noScrollbars = prefInt(prefs, pref_key::UseScrollbarsInSingleView2) < 1;
  gui.viewGrid->setScrollbarsPolicy(noScrollbars ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded,
                                    prefClamped(prefs, pref_key::ScrollBarsWidth));
  for (int window = 0; window < 3; ++window) gui.viewGrid->view(window)->setSpecialKeys(keyact.action_map);
  return true;
}

bool KMO_MainWindow::initRightClickMenu() {
  KMO_UserEvent rightClick;
  rightClick.type = KMO_UserEvent::Mouse;
  rightClick.mouse.button = Qt::RightButton;
  const bool contextMenu = keyact.shortcuts.mouseActionLookup(rightClick) == QLatin1String("FileContextMenu");
  for (int window = -1; window < 3; ++window) gui.viewGrid->view(window)->rightClickContextMenu = contextMenu;
  return true;
}

bool KMO_MainWindow::connectInterface() {
  connectInterfaceSignals();
  startupLog("STARTUP: GUI signals connected");
  return true;
}

bool KMO_MainWindow::initStatusBar() {
  layoutController_->initStatusBarSettings();
  layoutController_->makeStatusBar();
  startupLog("STARTUP: Statusbar inited");
  return true;
}

bool KMO_MainWindow::initWBControlsStep() {
  displayController_->contrastChange(0);
  displayController_->enableContrast(false);
  cullingController_->setBottomBarRejectButton();
  initWBControls();
  startupLog("STARTUP: WB controls inited");
  return true;
}

bool KMO_MainWindow::connectBottomBar() {
  connectBottomBarSignals();
  startupLog("STARTUP: Statusbar signals connected");
  return true;
}

bool KMO_MainWindow::initNoFileState() {
  initActionStates();
  return true;
}

bool KMO_MainWindow::restoreInterfaceState() {
  initInterfaceState(*lastUsed_);
  return made(subfolderDialog, "subfolder dialog") && made(slideshowDialog, "slideshow dialog") &&
         made(renameDialog, "rename dialog");
}

bool KMO_MainWindow::restoreThumbnailDisplay() {
  initThumbnailDisplay(*lastUsed_);
  startupLog("STARTUP: Thumbnails display inited from settings");
  return true;
}

bool KMO_MainWindow::restoreFolderPanelState() {
  initFolderPanelState(*lastUsed_);
  startupLog("STARTUP: Folders window parameters setup completed");
  return true;
}

bool KMO_MainWindow::applyInterfaceStep() {
  prefsController_->applyInterface(false);
  startupLog("STARTUP: Interface settings applied");
  const ThumbnailSelectionMode mode = thumbnailSelectionMode(prefs);
  thumbnailData->setupSelectionMode(mode.own, mode.immediate);
  return true;
}
