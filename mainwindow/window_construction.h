#pragma once
// The window's construction: one step after the other, each making one part
// of the window (settings, panels, their connections) or having the
// composition root make it (caches, processors, controllers) on the parts
// of the steps before it. Made and run once by
// the window's constructor; what its steps connect reaches the window
// through the window and its state, never through this object.
#include "mainwindow/kmo_mainwindow.h"
#include "mainwindow/window_build.h"
#include "window/kmo_window_p.h"

class KMO_WindowConstruction {
 public:
  KMO_WindowConstruction(KMO_MainWindow& window, KMO_WindowPrivate& state);
  // Runs the steps in order; false when one could not make its object, and
  // the steps after it are not run.
  bool run();

 private:
  using step_t = bool (KMO_WindowConstruction::*)();
  static const step_t steps[];

  // The steps, in their order (mainwindow_init_*.cpp, window_construction.cpp).
  bool initLoggingThread();
  bool initFolderWatcher();
  bool initRawSwitch();
  bool initMargins();
  bool initFileIcons();
  bool logMemorySize();
  bool initTitle();
  bool initPrefs();
  bool initSplash();
  bool initFileTypes();
  bool openLastUsed();
  bool initFoldersData();
  bool initExtInfo();
  bool initPrefsController();
  bool initStyle();
  bool showSplash();
  bool initXMPConfig();
  bool initExifSettings();
  bool initAVX2();
  bool initThreadController();
  bool initRawCache();
  bool initRawProcessor();
  bool initShortcuts();
  bool initDesktop();
  bool initPrefsDialogStartValue();
  bool startMetadataWorker();
  bool initThumbnailData();
  bool initControllers();
  bool initActionsAndMenus();
  void connectActionCommands();
  bool hideFolderTreeFilter();
  bool initMainWindowLayout();
  bool initSubWindows();
  bool patchLabels();
  bool initSpecialKeys();
  bool initRightClickMenu();
  bool connectInterface();
  bool initStatusBar();
  bool initWBControlsStep();
  bool connectBottomBar();
  bool initNoFileState();
  bool initTimelines();
  bool restoreInterfaceState();
  bool initFilterHosts();
  bool openThumbnailDatabase();
  bool restoreThumbnailDisplay();
  bool publishThumbnailOptions();
  bool restoreFolderPanelState();
  bool initH265Engine();
  bool initJpegCache();
  bool migrateFileArrivalDelay();
  bool initFileNameCache();
  bool connectSystem();
  bool initUpdateCheck();
  bool applyInterfaceStep();
  bool placeWindow();
  bool finishConstruction();

  // What the steps call.
  bool makeFilmstripParts();
  // The opening road over the caches, the file-name cache, the thumbnail
  // controller, the main processor and the view grid.
  bool makeOpeningRoad();
  bool makePrefsController();
  // Has the composition root make window-wide objects through `call` and
  // takes over the members of its record it filled, also when it answers
  // false; false when the call is not set or could not make its objects.
  bool makeEngines(kmo_composition_t::make_engines_t kmo_composition_t::*call);
  // Connections of the caches and the file-name cache.
  void connectJpegCache();
  void connectRawCache();
  void connectFileNameCacheRequests();
  void createMenus();
  // What the builders of the central area, the panels, their connections and
  // the restored state work on (window_build.h).
  kmo_window_build_t build() const;

  KMO_MainWindow* const q;
  KMO_WindowPrivate* const d;
};
