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
#include "mainwindow/kmo_mainwindow_p.h"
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
  d->folderWatcher = new_file_watcher(_FWPool, this);
  if (!made(d->folderWatcher, "folder watcher")) return false;
  return true;
}

bool KMO_MainWindow::initFileIcons() {
  d->icons = std::make_unique<KMO_FileIcons>(QString());
  d->whiteIcons = std::make_unique<KMO_FileIcons>(QStringLiteral("-white"));
  return made(d->icons.get(), "file icons") && made(d->whiteIcons.get(), "light file icons");
}

bool KMO_MainWindow::initSplash() {
  if (d->constructionArgs_.noCommandLine && prefInt(d->prefs, pref_key::DisableSplashScreen) < 1)
    makeSplash(d->constructionArgs_.startupLogging, d->graphicsMode, false);
  return true;
}

bool KMO_MainWindow::initFoldersData() {
  d->foldersData = new folders_data_t(prefInt(d->prefs, pref_key::SimpleFoldersHandling) > 0,
                                   prefClamped(d->prefs, pref_key::FolderAsyncDriveQueryThreads),
                                   prefInt(d->prefs, pref_key::FoldersAutoRefresh) < 1, prefInt(d->prefs, pref_key::ExtraDebug) > 0, this);
  if (!made(d->foldersData, "folder panel controller")) return false;
  startupLog("STARTUP: folders inited");
  if (d->foldersData->tree && !prefText(d->prefs, pref_key::DisableFolderPaths).isEmpty())
    d->foldersData->tree->setDisablePrefixes(mkDisabledPrefixes(d->prefs));
  return true;
}

bool KMO_MainWindow::initPrefsDialog() {
  if (!makePrefsController() || !made(d->controllers.prefsController->makeDialog(), "preferences dialog")) return false;
  startupLog("STARTUP: Prefs dialog created");
  return true;
}

bool KMO_MainWindow::initStyle() {
  d->controllers.prefsController->runStyleFactory();
  startupLog("STARTUP: style inited");
  return true;
}

bool KMO_MainWindow::showSplash() {
  if (d->constructionArgs_.noCommandLine && d->splash && prefInt(d->prefs, pref_key::DisableSplashScreen) < 1 &&
      !(d->loadReport & 0x1000)) {
    d->splash->show();
    startupLog("STARTUP: splash displayed");
  }
  return true;
}

bool KMO_MainWindow::initXMPConfig() {
  d->xmpConfig = makeXMPConfigFromSettings(d->prefs, 1);
  // The metadata readers map label texts to label numbers with the label
  // style and texts of this configuration: without it every label reads
  // as none.
  KMO_RuntimeConfig::instance().publish(GP_XMP_CONFIG, KMO_GlobalParamsItem(d->xmpConfig));
  return true;
}

bool KMO_MainWindow::initPrefsDialogStartValue() {
  d->controllers.prefsController->initDialogStartValue();
  return true;
}

bool KMO_MainWindow::connectPrefsDialog() {
  d->controllers.prefsController->connectDialog();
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
  if (prefInt(d->prefs, pref_key::SimpleFoldersHandling) < 1) return true;
  if (QAction* submenu = d->keyact.submenu_actions.value(kFolderTreeFilterPlace)) {
    submenu->setEnabled(false);
    submenu->setVisible(false);
  }
  return true;
}

bool KMO_MainWindow::initMainWindowLayout() {
  createMainWindow();
  if (!made(d->gui.viewGrid, "view grid")) return false;
  d->gui.viewGrid->setLockedMask(lockedViewMask(d->prefs, *d->lastUsed_));
  startupLog("STARTUP: Mainwindow created");
  return true;
}

bool KMO_MainWindow::initSubWindows() {
  createSubWindows();
  startupLog("STARTUP: Dock widgets created");
  return true;
}

bool KMO_MainWindow::patchLabels() {
  main_actions::patchGridOverlayMenus(d->keyact, overlayGridMenu(d->prefs));
  patchXMPLabels();
  updateLabels();
  patchExposureLabels();
  startupLog("STARTUP: Menu labels patched");
  return true;
}

bool KMO_MainWindow::initSpecialKeys() {
  d->thumbnailData->gridView->setSpecialKeys(d->keyact.action_map);
  d->thumbnailData->filmstripView->setSpecialKeys(d->keyact.action_map);
  d->gui.viewGrid->view(-1)->setSpecialKeys(d->keyact.action_map);
  const bool noScrollbars = prefInt(d->prefs, pref_key::UseScrollbarsInSingleView2) < 1;
  d->gui.viewGrid->setScrollbarsPolicy(noScrollbars ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded,
                                    prefClamped(d->prefs, pref_key::ScrollBarsWidth));
  for (int window = 0; window < 3; ++window) d->gui.viewGrid->view(window)->setSpecialKeys(d->keyact.action_map);
  return true;
}

bool KMO_MainWindow::initRightClickMenu() {
  KMO_UserEvent rightClick;
  rightClick.type = KMO_UserEvent::Mouse;
  rightClick.mouse.button = Qt::RightButton;
  const bool contextMenu = d->keyact.shortcuts.mouseActionLookup(rightClick) == QLatin1String("FileContextMenu");
  for (int window = -1; window < 3; ++window) d->gui.viewGrid->view(window)->rightClickContextMenu = contextMenu;
  return true;
}

bool KMO_MainWindow::connectInterface() {
  connectInterfaceSignals();
  startupLog("STARTUP: GUI signals connected");
  return true;
}

bool KMO_MainWindow::initStatusBar() {
  d->controllers.layoutController->initStatusBarSettings();
  d->controllers.layoutController->makeStatusBar();
  startupLog("STARTUP: Statusbar inited");
  return true;
}

bool KMO_MainWindow::initWBControlsStep() {
  d->controllers.displayController->contrastChange(0);
  d->controllers.displayController->enableContrast(false);
  d->controllers.cullingController->setBottomBarRejectButton();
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
  initInterfaceState(*d->lastUsed_);
  return made(d->subfolderDialog, "subfolder dialog") && made(d->slideshowDialog, "slideshow dialog") &&
         made(d->renameDialog, "rename dialog");
}

bool KMO_MainWindow::restoreThumbnailDisplay() {
  initThumbnailDisplay(*d->lastUsed_);
  startupLog("STARTUP: Thumbnails display inited from settings");
  return true;
}

bool KMO_MainWindow::restoreFolderPanelState() {
  initFolderPanelState(*d->lastUsed_);
  startupLog("STARTUP: Folders window parameters setup completed");
  return true;
}

bool KMO_MainWindow::applyInterfaceStep() {
  d->controllers.prefsController->applyInterface(false);
  startupLog("STARTUP: Interface settings applied");
  const ThumbnailSelectionMode mode = thumbnailSelectionMode(d->prefs);
  d->thumbnailData->setupSelectionMode(mode.own, mode.immediate);
  return true;
}
