#pragma once
// The window's state behind its d-pointer: the window-wide objects the
// composition root makes and hands over at the construction steps, the
// window's own settings and the state of its layout. Included by the
// window's own files (window/) and by the main window's construction (its
// steps and the window's constructor) only; the main window's other parts
// work through the records of parts the construction and the window hand
// them, and features through the records the composition root hands them.
#include <QAtomicInteger>
#include <QHash>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <functional>
#include <memory>

#include "app/base/kmo_fontinfo.h"
#include "context/kmo_context.h"
#include "decode/corvid_data_wrapper.h"
#include "exif/exif_window_settings.h"
#include "mainwindow/base/kmo_controller_id.h"
#include "prefs/base/kmo_interface_style.h"
#include "render/opengl_caps.h"
#include "shortcuts/base/kmo_keyact.h"
#include "thumbnails/base/filter_settings.h"
#include "vocab/ext_file_list_info.h"
#include "vocab/kmo_joinable_thread.h"
#include "vocab/kmo_prefs.h"
#include "widgets/kmo_gui.h"
#include "window/image_controls.h"
#include "window/kmo_controllers.h"
#include "window/kmo_logger.h"
#include "window/kmo_window_port.h"
#include "window/kmo_window_state.h"
#include "window/program_state.h"
#include "window/selection_states.h"
#include "window/shown_file.h"
#include "window/status_texts.h"
#include "window/window_actions.h"
#include "window/window_caches.h"
#include "xmp/kmo_xmpw_config.h"

class KMO_CommandTargets;
class KMO_FileIcons;
class KMO_LoggingThread;
class KMO_MetadataRW;
class KMO_OpeningRoad;
class KMO_RawProcessor;
class KMO_RenameDialog;
class KMO_Settings;
class KMO_Slideshow_dialog;
class KMO_WindowDialogs;
class KMO_WindowFilmstrip;
class KMO_WindowRoadHost;
class KMO_WindowScreens;
class KMO_ZoomCommands;
class KMO_subfolderDialog;
class PowerNotifier;
class QDesktopWidget;
class QTimeLine;
class folders_data_t;
class thumbnail_data_t;
struct kmo_screen_ratio_t;
struct kmo_window_services_t;

struct KMO_WindowPrivate {
  KMO_WindowPrivate();
  ~KMO_WindowPrivate();
  // The state the feature controllers change, as the composition root
  // receives it.
  kmo_window_state_t changedState();

  // The window itself, as its own pieces ask of it; set by its constructor.
  KMO_WindowPort* window = nullptr;

  // What the construction steps need from the constructor's arguments.
  struct construction_args_t {
    bool noCommandLine = true;
    bool startupLogging = false;
    int argc = 0;
    char** argv = nullptr;
  };
  construction_args_t constructionArgs_;
  // The interface-state group, open from its step to the end of construction.
  std::unique_ptr<KMO_Settings> lastUsed_;

  // --- made or set by the construction steps, in construction order ---
  quint32 featureSet = 0;
  KMO_XMPWConfig xmpConfig;
  std::unique_ptr<KMO_RawProcessor> rawProcessor;
  KMO_Prefs prefs;
  std::unique_ptr<KMO_CorvidMultiCache> rawCache;
  // Both delete themselves once the thread has finished.
  KMO_JoinableThread* fileNameCacheThread = nullptr;
  KMO_FileNameCache* fileNameCache = nullptr;
  std::unique_ptr<KMO_JpegCache> jpegCache;
  QWidget* splash = nullptr;
  KMO_Logger logger;
  // What the features share; it reads the shown file from the road's state
  // and relays the thumbnail model's announcements.
  KMO_Context context;
  thumbnail_data_t* thumbnailData = nullptr;
  folders_data_t* foldersData = nullptr;
  kmo_keyact_t keyact;
  PowerNotifier* powerNotifier = nullptr;
  std::unique_ptr<QTimeLine> animatedWBTimeline;
  std::unique_ptr<QTimeLine> periodicTimeline;
  extFileListInfo_t extInfo;
  ExifWindowSettings exifSettings;
  // 0 while constructing, 1 after the deferred start-up, -1 once closing.
  int initialised = 0;
  kmo_fontinfo_t fonts;
  QMutex cachesRunningMutex;
  bool cachesRunning = false;
  quint32 loadReport = 0;
  std::unique_ptr<KMO_FileIcons> icons;
  std::unique_ptr<KMO_FileIcons> whiteIcons;
  int graphicsMode = KMO_GraphicsOpenGL;
  float zoomPixelScale = 1.0f;
  KMO_FileWatcher* folderWatcher = nullptr;
  int gridLayoutExtra = 0;
  QRect startGeometry;
  // The decoder that tells raw TIFF files from others, made when the first
  // TIFF file is asked about: its records fill most of a megabyte.
  std::unique_ptr<CorvidData_wrapper> rawProbe;
  KMO_LoggingThread* loggingThread = nullptr;
  // The small dialogs, made on first use once the construction has read
  // their stored settings (kmo_window_access.cpp).
  KMO_subfolderDialog* subfolderDialog = nullptr;
  KMO_Slideshow_dialog* slideshowDialog = nullptr;
  KMO_RenameDialog* renameDialog = nullptr;
  bool dialogsReady = false;
  bool subfolderCompleter = false;
  rename_dialog_setup_t renameDialogSetup;
  std::unique_ptr<KMO_H265_Engine> h265Engine;
  KMO_ThreadController* threadController = nullptr;
  // Raw decoding may be switched off by the preferences ("-enableraw" clears it).
  bool disableRawAllowed = true;
  // "d", "w", "m", "t": normal closes today, in 7 days, in 30 days, in all.
  QHash<QString, qint32> runStats;
  // The desktop queried at construction, for placing the window.
  QDesktopWidget* desktop = nullptr;
  // The opening road of the main view, the window's side of it and the
  // zoom commands over the view grid that the road uses.
  std::unique_ptr<KMO_WindowRoadHost> roadHost;
  std::unique_ptr<KMO_ZoomCommands> zoomCommands;
  std::unique_ptr<KMO_OpeningRoad> openingRoad;
  // The filmstrip's and the grid's thumbnail requests, centring and place
  // memory, made right after the road.
  std::unique_ptr<KMO_WindowFilmstrip> filmstripParts;

  kmo_gui_t gui;
  // The style tables, channel colours and style sheets of the interface.
  kmo_interface_style_t style;
  // The entries of the recent-files and recent-folders submenus.
  QList<QAction*> recentFileActions;
  QList<QAction*> recentFolderActions;
  // The recent files and folders, newest first.
  QStringList recentFiles;
  QStringList recentFolders;
  // The file filter restored from the last run.
  filterSettings filesFilter;
  // The objects answering each controller id's commands.
  std::unique_ptr<KMO_CommandTargets> commandTargets;
  std::unique_ptr<KMO_StatusTexts> statusTexts;
  std::unique_ptr<KMO_ImageControls> imageControls;
  std::unique_ptr<KMO_WindowCaches> caches;
  std::unique_ptr<KMO_WindowActions> actions;
  std::unique_ptr<KMO_ShownFile> shownFile;
  std::unique_ptr<KMO_SelectionStates> selectionStates;
  std::unique_ptr<KMO_WindowDialogs> dialogs;
  std::unique_ptr<KMO_WindowScreens> screens;
  // The feature controllers, made by the composition root, and the
  // services they offer.
  kmo_controllers_t controllers;
  kmo_feature_services_t services;
  // The settings and prompts services, made on first use.
  std::unique_ptr<kmo_window_services_t> windowServices_;

  // Wall-clock start of the current opening (ms since the epoch).
  qint64 openingTimeStamp = 0;
  // The image index remembered from the last run (-1 none).
  int rememberedImageIndex = -1;
  // Reads the EXIF display values of the shown file; made on first use,
  // owned as a child object.
  KMO_MetadataRW* exifPanelReader = nullptr;
  // The primary view's zoom and the shown image's scale when the display
  // was last cleared.
  float lastViewZoom = 1.0f;
  float lastImageScale = 1.0f;
  // 1 while the background caches run, 0 otherwise; read by the file prefetch.
  int filePrefetchActive = 0;
  // How many files the image caches may read at once for the folder shown.
  int parallelPrefetchLimit = 4;
  // The clock supressFolderRefresh reads; the system clock when null.
  KMO_ClockPort* refreshClock = nullptr;
  // The screens with their device pixel ratios, and the window's own ratio;
  // empty functions ask the desktop.
  std::function<QList<kmo_screen_ratio_t>()> screenRatios;
  std::function<qreal()> windowPixelRatio;
  // Opens a built menu and answers the chosen entry (null for none); tests
  // replace it. Unset: the menu's own modal loop.
  std::function<QAction*(QMenu&, const QPoint&)> contextMenuExec;
};
