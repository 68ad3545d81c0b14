#pragma once
// The feature controllers the composition root makes for a window, and the
// two calls through which the window has them made: the preferences
// controller early, with the preferences dialog, and the others once the
// window-wide objects exist.
class KMO_BrowseModesController;
class KMO_CullingController;
class KMO_DisplayController;
class KMO_FileOpsController;
class KMO_FoldersController;
class KMO_HelpController;
class KMO_LayoutController;
class KMO_LifecycleController;
class KMO_MainWindow;
class KMO_OpeningController;
class KMO_PrefsController;
class KMO_ThumbnailsController;
class KMO_WindowsController;

struct kmo_controllers_t {
  KMO_OpeningController* openingController = nullptr;
  KMO_HelpController* helpController = nullptr;
  KMO_BrowseModesController* browseModesController = nullptr;
  KMO_ThumbnailsController* thumbnailsController = nullptr;
  KMO_FoldersController* foldersController = nullptr;
  KMO_CullingController* cullingController = nullptr;
  KMO_FileOpsController* fileOpsController = nullptr;
  KMO_DisplayController* displayController = nullptr;
  KMO_WindowsController* windowsController = nullptr;
  KMO_LifecycleController* lifecycleController = nullptr;
  KMO_LayoutController* layoutController = nullptr;
  KMO_PrefsController* prefsController = nullptr;
};

// Each call answers false when it could not make one of its controllers.
struct kmo_composition_t {
  bool (*makePrefs)(KMO_MainWindow& window, kmo_controllers_t& made) = nullptr;
  bool (*makeFeatures)(KMO_MainWindow& window, kmo_controllers_t& made) = nullptr;
};
