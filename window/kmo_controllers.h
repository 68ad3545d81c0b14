#pragma once
// The feature controllers the composition root makes for a window.
class KMO_BrowseModesController;
class KMO_CullingController;
class KMO_DisplayController;
class KMO_FileOpsController;
class KMO_FoldersController;
class KMO_HelpController;
class KMO_LayoutController;
class KMO_LifecycleController;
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

class kmo_browse_modes_service;
class kmo_culling_service;
class kmo_display_service;
class kmo_file_list_service;
class kmo_file_ops_service;
class kmo_folders_service;
class kmo_image_service;
class kmo_lifecycle_service;
class kmo_windows_service;

// The services those controllers offer, as the window's own parts (its
// topic objects and hosts) and the preferences' appliers reach them; set by
// the composition root once the controllers exist.
struct kmo_feature_services_t {
  kmo_image_service* image = nullptr;
  kmo_browse_modes_service* browseModes = nullptr;
  kmo_file_list_service* fileList = nullptr;
  kmo_folders_service* folders = nullptr;
  kmo_culling_service* culling = nullptr;
  kmo_file_ops_service* fileOps = nullptr;
  kmo_display_service* display = nullptr;
  kmo_windows_service* windows = nullptr;
  kmo_lifecycle_service* lifecycle = nullptr;
};
