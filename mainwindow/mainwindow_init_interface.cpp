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
#include "culling/control/culling_controller.h"
#include "folders/base/file_watcher_pool.h"
#include "folders/base/kmo_filewatcher.h"
#include "folders/control/folders_controller.h"
#include "folders/folders_data.h"
#include "folders/kmo_file_icons.h"
#include "folders/kmo_filesystemtree.h"
#include "mainwindow/command_bindings.h"
#include "mainwindow/kmo_mainwindow.h"
#include "mainwindow/layout_controller.h"
#include "mainwindow/window_construction.h"
#include "metadata/kmo_runtime_config.h"
#include "prefs/control/prefs_controller.h"
#include "shortcuts/base/kmo_user_event.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"
#include "views/base/kmo_display_controls.h"
#include "views/control/display_controller.h"
#include "views/control/exposure_commands.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "vocab/kmo_settings.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"
#include "widgets/action_states.h"
#include "widgets/action_texts.h"
#include "widgets/main_actions.h"
#include "window/command_targets.h"
#include "window/creation_check.h"
#include "window/kmo_window_p.h"
#include "xmp/xmp_config_from_settings.h"

namespace {

// The submenu "Folder tree filter" of the first top-level menu.
constexpr int kFolderTreeFilterPlace = 112;

}  // namespace

bool KMO_WindowConstruction::initFolderWatcher() {
  d->folderWatcher = new_file_watcher(fileWatcherPool, q);
  if (!kmo_made(d->folderWatcher, "folder watcher")) return false;
  // A false result means the watcher was not made. The construction steps in general return false
  // just for a missing part and report a skipped option as success.
  return true;
}

bool KMO_WindowConstruction::initFileIcons() {
  d->icons = std::make_unique<KMO_FileIcons>(QString());
  d->whiteIcons = std::make_unique<KMO_FileIcons>(QStringLiteral("-white"));
  // Both icon sets are constructed before either is checked. The && stops at the first failed
  // check, so the second set is then not checked at all.
  return kmo_made(d->icons.get(), "file icons") && kmo_made(d->whiteIcons.get(), "light file icons");
}

bool KMO_WindowConstruction::initSplash() {
  // A DisableSplashScreen of 0 lets the splash be made when noCommandLine is set, a value of 1
  // skips it. Skipping is not a failure, so the step still returns true, and showSplash has to
  // test the pointer itself.
  if (d->constructionArgs_.noCommandLine && prefInt(d->prefs, pref_key::DisableSplashScreen) < 1)
    q->makeSplash(d->constructionArgs_.startupLogging, d->graphicsMode, false);
  return true;
}

bool KMO_WindowConstruction::initFoldersData() {
  // The flags do not all read the same way. FoldersAutoRefresh is inverted: a value of 0 passes
  // true and 1 passes false, while SimpleFoldersHandling and ExtraDebug pass true for values above
  // 0.
  d->foldersData = new folders_data_t(prefInt(d->prefs, pref_key::SimpleFoldersHandling) > 0,
                                      prefClamped(d->prefs, pref_key::FolderAsyncDriveQueryThreads),
                                      prefInt(d->prefs, pref_key::FoldersAutoRefresh) < 1,
                                      prefInt(d->prefs, pref_key::ExtraDebug) > 0, q);
  if (!kmo_made(d->foldersData, "folder panel controller")) return false;
  q->startupLog("STARTUP: folders inited");
  // The tree can be null although the controller was made, so it is tested separately. Without any
  // text in DisableFolderPaths the tree keeps the prefixes it started with.
  if (d->foldersData->tree && !prefText(d->prefs, pref_key::DisableFolderPaths).isEmpty())
    d->foldersData->tree->setDisablePrefixes(mkDisabledPrefixes(d->prefs));
  return true;
}

// initStyle, initPrefsDialogStartValue and applyInterfaceStep use the preferences controller
// without a null test, so this step has to succeed before they run.
bool KMO_WindowConstruction::initPrefsController() {
  // The preferences dialog is made when it is first opened.
  if (!makePrefsController()) return false;
  q->startupLog("STARTUP: Prefs controller created");
  return true;
}

bool KMO_WindowConstruction::initStyle() {
  // The factory runs ahead of the lookup, so the sheet is the one that the style table holds after
  // that run.
  d->controllers.prefsController->runStyleFactory();
  // Set before the window's parts are made, they are polished once, with it.
  q->setStyleSheet(d->style.styleTable.value(QStringLiteral("mainWindowStyle")));
  q->startupLog("STARTUP: style inited");
  return true;
}

bool KMO_WindowConstruction::showSplash() {
  // The conditions of initSplash are repeated, and two are added: the splash exists, and bit
  // 0x1000 of the load report is clear. The report is stored by initPrefs, so that step must come
  // first. A report of 0x1200 keeps the splash hidden, while 0x0200 lets it show.
  if (d->constructionArgs_.noCommandLine && d->splash &&
      prefInt(d->prefs, pref_key::DisableSplashScreen) < 1 && !(d->loadReport & 0x1000)) {
    d->splash->show();
    q->startupLog("STARTUP: splash displayed");
  }
  return true;
}

bool KMO_WindowConstruction::initXMPConfig() {
  d->xmpConfig = makeXMPConfigFromSettings(d->prefs, 1);
  // The metadata readers map label texts to label numbers with the label
  // style and texts of this configuration: without it every label reads
  // as none.
  KMO_RuntimeConfig::instance().publish(GP_XMP_CONFIG, KMO_GlobalParamsItem(d->xmpConfig));
  return true;
}

bool KMO_WindowConstruction::initPrefsDialogStartValue() {
  d->controllers.prefsController->initDialogStartValue();
  return true;
}

bool KMO_WindowConstruction::initActionsAndMenus() {
  // The actions have to exist before connectActionCommands looks them up, because it passes over a
  // missing one without a message. Hiding and patching come last, since they work on menus that
  // createMenus has to make first.
  d->actions->createActions();
  connectActionCommands();
  q->startupLog("STARTUP: Action created");
  createMenus();
  q->startupLog("STARTUP: Menus created");
  d->actions->hideUnusedMenuItems();
  d->actions->patchMenus();
  return true;
}

bool KMO_WindowConstruction::hideFolderTreeFilter() {
  // The submenu is taken away only under simple folders handling. With a preference of 0 it stays
  // as it is, and the step still reports success.
  if (prefInt(d->prefs, pref_key::SimpleFoldersHandling) < 1) return true;
  // The lookup gives null when no submenu is registered under this number, and the step then
  // changes nothing.
  if (QAction* submenu = d->keyact.submenu_actions.value(kFolderTreeFilterPlace)) {
    submenu->setEnabled(false);
    submenu->setVisible(false);
  }
  return true;
}

bool KMO_WindowConstruction::initMainWindowLayout() {
  // This call makes the view grid and stores it in the gui state, so both the check and the locked
  // mask have to follow it. The mask also needs the store that openLastUsed makes.
  window_build::createMainWindow(build());
  if (!kmo_made(d->gui.viewGrid, "view grid")) return false;
  d->gui.viewGrid->setLockedMask(lockedViewMask(d->prefs, *d->lastUsed_));
  q->startupLog("STARTUP: Mainwindow created");
  return true;
}

bool KMO_WindowConstruction::initSubWindows() {
  window_build::createSubWindows(build());
  q->startupLog("STARTUP: Dock widgets created");
  return true;
}

bool KMO_WindowConstruction::patchLabels() {
  // The grid overlay menus get their entries from the preferences before the display controls
  // apply the overlay grid again. Both this and the label changes below work on existing actions,
  // so initActionsAndMenus must have run.
  main_actions::patchGridOverlayMenus(d->keyact, overlayGridMenu(d->prefs));
  d->controllers.displayController->controls().reapplyOverlayGrid();
  d->actions->patchXMPLabels();
  d->actions->updateLabels();
  d->actions->patchExposureLabels();
  q->startupLog("STARTUP: Menu labels patched");
  return true;
}

bool KMO_WindowConstruction::initSpecialKeys() {
  // The views receive the action map as it is at this moment. The step therefore belongs after
  // initActionsAndMenus, which creates the actions, and after initMainWindowLayout, which makes
  // the view grid.
  d->thumbnailData->gridView->setSpecialKeys(d->keyact.action_map);
  d->thumbnailData->filmstripView->setSpecialKeys(d->keyact.action_map);
  // Index -1 is the primary view, and the loop below covers the views 0 to 2.
  d->gui.viewGrid->view(-1)->setSpecialKeys(d->keyact.action_map);
  // The preference is read inverted: 0 turns the scrollbars off for good, 1 shows them when the
  // image needs them. The width is passed on in both cases.
  const bool noScrollbars = prefInt(d->prefs, pref_key::UseScrollbarsInSingleView2) < 1;
  d->gui.viewGrid->setScrollbarsPolicy(noScrollbars ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded,
                                       prefClamped(d->prefs, pref_key::ScrollBarsWidth));
  for (int window = 0; window < 3; ++window)
    d->gui.viewGrid->view(window)->setSpecialKeys(d->keyact.action_map);
  return true;
}

bool KMO_WindowConstruction::initRightClickMenu() {
  // A made-up event with just its type and button filled in asks the shortcut table what a plain
  // right click is bound to. The table must have been restored and reindexed by initShortcuts, or
  // the answer would not reflect the stored bindings.
  KMO_UserEvent rightClick;
  rightClick.type = KMO_UserEvent::Mouse;
  rightClick.mouse.button = Qt::RightButton;
  const bool contextMenu =
      d->keyact.shortcuts.mouseActionLookup(rightClick) == QLatin1String("FileContextMenu");
  // Starting at -1 includes the primary view, so four views get the same flag. The flag is the
  // result of one lookup: rebinding the right button later does not change it until it is set
  // again.
  for (int window = -1; window < 3; ++window)
    d->gui.viewGrid->view(window)->rightClickContextMenu = contextMenu;
  return true;
}

bool KMO_WindowConstruction::connectInterface() {
  window_build::connectInterfaceSignals(build());
  q->startupLog("STARTUP: GUI signals connected");
  return true;
}

bool KMO_WindowConstruction::initStatusBar() {
  // The settings are initialised before the bar is made, so they are in place when makeStatusBar
  // runs.
  d->controllers.layoutController->initStatusBarSettings();
  d->controllers.layoutController->makeStatusBar();
  q->startupLog("STARTUP: Statusbar inited");
  return true;
}

bool KMO_WindowConstruction::initWBControlsStep() {
  // The contrast is first put to 0 and then disabled, so the control starts from a neutral value
  // while it cannot be used.
  d->controllers.displayController->exposure().contrastChange(0);
  d->controllers.displayController->exposure().enableContrast(false);
  d->controllers.cullingController->bottomBar().setBottomBarRejectButton();
  // The white-balance list of the bottom bar must exist by now. initWBControls returns without a
  // message when there is no list, and equally when the list already has entries.
  window_build::initWBControls(build());
  q->startupLog("STARTUP: WB controls inited");
  return true;
}

bool KMO_WindowConstruction::connectBottomBar() {
  window_build::connectBottomBarSignals(build());
  q->startupLog("STARTUP: Statusbar signals connected");
  return true;
}

bool KMO_WindowConstruction::initNoFileState() {
  d->actions->initActionStates();
  return true;
}

bool KMO_WindowConstruction::restoreInterfaceState() {
  // Most values come from the "LastUsed" store passed here, but the recent file and folder lists
  // are read from a default-constructed KMO_Settings.
  window_build::initInterfaceState(build(), *d->lastUsed_);
  return true;
}

bool KMO_WindowConstruction::restoreThumbnailDisplay() {
  // The sizes handed over as starting values depend on the available screen height. At 900 the
  // grid gets 200 and the filmstrip 100; from 1000 upwards they get 300 and 150.
  window_build::initThumbnailDisplay(build(), *d->lastUsed_);
  q->startupLog("STARTUP: Thumbnails display inited from settings");
  return true;
}

bool KMO_WindowConstruction::restoreFolderPanelState() {
  // More than the folder panel is restored here: the locked histogram height and the line counts
  // of the XMP panel are set as well, the latter limited to 0 to 3.
  window_build::initFolderPanelState(build(), *d->lastUsed_);
  q->startupLog("STARTUP: Folders window parameters setup completed");
  return true;
}

bool KMO_WindowConstruction::placeWindow() {
  window_build::placeWindow(build(), *d->lastUsed_);
  return true;
}

bool KMO_WindowConstruction::applyInterfaceStep() {
  d->controllers.prefsController->applyInterface(false);
  q->startupLog("STARTUP: Interface settings applied");
  // The selection mode is read from the preferences after the interface settings have been
  // applied, and goes straight to the thumbnails.
  const ThumbnailSelectionMode mode = thumbnailSelectionMode(d->prefs);
  d->thumbnailData->setupSelectionMode(mode.own, mode.immediate);
  return true;
}

// Each action of the table reaches its controller's slot; the recent-list
// entries reach the folders controller.
void KMO_WindowConstruction::connectActionCommands() {
  const QMap<QString, QAction*>& actions = d->keyact.action_map;
  for (int i = 0; i < actionCommandCount; ++i) {
    const action_command_t& row = actionCommands[i];
    // A row whose id is not in the map is skipped, so a mistyped id shows up only as an action
    // that does nothing. A new command needs a row with the exact id of its action and the
    // controller that receives it.
    if (QAction* action = actions.value(QString::fromLatin1(row.actionId), nullptr))
      row.connect(action, d->commandTargets->target(row.controller));
  }
  KMO_RecentFolders* recent = &d->controllers.foldersController->recent();
  // These entries are connected here because they are held in lists of their own. Plain
  // connections add up: running this method twice would make one click call the slot twice.
  for (QAction* action : d->recentFileActions)
    q->connect(action, &QAction::triggered, recent, &KMO_RecentFolders::openRecentFile);
  for (QAction* action : d->recentFolderActions)
    q->connect(action, &QAction::triggered, recent, &KMO_RecentFolders::openRecentFolder);
}
