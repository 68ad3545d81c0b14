#pragma once
// The main window: the hub that owns the settings, caches, processors and
// panels. Its member functions live in files named for their topic.
#include <QAtomicInteger>
#include <QEventLoop>
#include <QFileInfoList>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QModelIndex>
#include <QMutex>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVector>

#include <array>
#include <memory>

#include "app/base/kmo_fontinfo.h"
#include "vocab/kmo_prefs.h"
#include "shortcuts/base/kmo_keyact.h"
#include "mainwindow/kmo_logger.h"
#include "browse/filelist/base/browsing_mode.h"
#include "vocab/dual_file_info.h"
#include "vocab/ext_file_list_info.h"
#include "browse/opening/base/kmo_file_list_state.h"
#include "vocab/prefetch_item.h"
#include "decode/corvid_data_wrapper.h"
#include "exif/exif_window_settings.h"
#include "vocab/rename_result.h"
#include "prefs/base/kmo_interface_style.h"
#include "folders/base/kmo_mountinfo.h"
#include "widgets/kmo_gui.h"
#include "mainwindow/base/kmo_controller_id.h"
#include "prefs/base/kmo_interface_style.h"
#include "thumbnails/base/filter_settings.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "views/base/manual_wb_request.h"
#include "views/base/picture_zoom_info.h"
#include "xmp/kmo_xmpw_config.h"

struct JpegItem;
class KMO_CorvidMultiCache;
class KMO_FileNameCache;
class KMO_FileWatcher;
class KMO_H265_Engine;
class KMO_JpegCache;
class KMO_LoggingThread;
class KMO_OpeningRoad;
class KMO_WindowRoadHost;
class KMO_ZoomCommands;
class KMO_RawProcessor;
class KMO_Settings;
class KMO_ThreadController;
class PowerNotifier;
class QCloseEvent;
class QMenu;
class QMoveEvent;
class QResizeEvent;
class QShowEvent;
class QDesktopWidget;
class QPalette;
class QThread;
class QTimeLine;
class thumbnail_data_t;
class folders_data_t;
struct KMO_InstalledVolumeInfo;
class KMO_FileIcons;
class KMO_Prefs_Dialog;
class KMO_subfolderDialog;
class KMO_Slideshow_dialog;
class KMO_RenameDialog;

class KMO_MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // The graphics modes the entry point may choose; only OpenGL 2.1+ is used.
  enum KMO_GraphicsMode : int { OpenGL21 = 2 };

  explicit KMO_MainWindow(bool noCommandLine = true, int graphicsMode = OpenGL21, bool startupLogging = false,
                          int argc = 0, char** argv = nullptr, QWidget* parent = nullptr,
                          Qt::WindowFlags flags = Qt::WindowFlags());
  ~KMO_MainWindow() override;

  // Whether a construction step could not make one of its objects; the
  // program then ends with exit code 1 without showing the window.
  bool constructionFailed() const { return constructionFailed_; }
  // Test code only: the construction step that creates the object named
  // here ("raw-image cache", "file-name cache thread", ...) acts as if it
  // could not make it. Empty: every step runs normally.
  static QString failCreationForTest;

  // The raw decoders' option word from the live preferences (derived_settings.cpp).
  quint32 corvidFlags() const;

  // Start-up path and working folder (startup_paths.cpp).
  void setStartupFile(const QString& path);
  static QString getHomeDir();
  void setWorkDir();

  // Run statistics (run_statistics.cpp): fills runStats from the store.
  void readRunStats();

  // Set-up calls of other topics that construction makes once.

  // --- members made or set by the constructor, in construction order ---
  quint32 featureSet = 0;
  KMO_XMPWConfig xmpConfig;
  std::unique_ptr<KMO_RawProcessor> rawProcessor;
  KMO_Prefs prefs;
  std::unique_ptr<KMO_CorvidMultiCache> rawCache;
  // Both delete themselves once the thread has finished.
  QThread* fileNameCacheThread = nullptr;
  KMO_FileNameCache* fileNameCache = nullptr;
  std::unique_ptr<KMO_JpegCache> jpegCache;
  QWidget* splash = nullptr;
  KMO_Logger logger;
  thumbnail_data_t* thumbnailData = nullptr;
  // The thumbnail model of the list shown; null before the thumbnails exist.
  class KMO_ThumbModel* thumbModel() const;
  folders_data_t* foldersData = nullptr;
  QString startupPath;
  bool folderOpenedSinceStart = false;
  kmo_keyact_t keyact;
  PowerNotifier* powerNotifier = nullptr;
  std::unique_ptr<QTimeLine> animatedWBTimeline;
  std::unique_ptr<QTimeLine> periodicTimeline;
  std::unique_ptr<QTimeLine> filmstripOpenTimeline;
  extFileListInfo_t extInfo;
  ExifWindowSettings exifSettings;
  // 0 while constructing, 1 after the deferred start-up, -1 once closing.
  int initialised = 0;
  kmo_fontinfo_t fonts;
  QMutex cachesRunningMutex;
  bool cachesRunning = false;
  QSize lastHandledSize{-1, -1};
  quint32 loadReport = 0;
  std::unique_ptr<KMO_FileIcons> icons;
  std::unique_ptr<KMO_FileIcons> whiteIcons;
  int graphicsMode = OpenGL21;
  float zoomPixelScale = 1.0f;
  // The displayed list's state: one record that the opening road's list
  // receiver and the filtering pass share, so a new or refreshed list keeps
  // the user's sort order and filter.
  KMO_FileListState fileListState;
  // The sort order the model's full list is in.
  unsigned& sortOrder = fileListState.sortOrder;
  KMO_FileWatcher* folderWatcher = nullptr;
  // The grid is laid out again on the next periodic frame while set.
  bool gridResizeWanted = true;
  QSize lastGridSize{-1, -1};
  int gridLayoutExtra = 0;
  // Low 16 bits: files per pass; high 16 bits: passes.
  quint32 benchmarkSettings = 0x2000A;
  QRect startGeometry;
  QMap<QString, QStringList> copyMoveExtensions;
  CorvidData_wrapper corvidData;
  KMO_LoggingThread* loggingThread = nullptr;
  KMO_subfolderDialog* subfolderDialog = nullptr;
  KMO_Slideshow_dialog* slideshowDialog = nullptr;
  KMO_RenameDialog* renameDialog = nullptr;
  std::unique_ptr<KMO_H265_Engine> h265Engine;
  KMO_ThreadController* threadController = nullptr;
  // Raw decoding may be switched off by the preferences ("-enableraw" clears it).
  bool disableRawAllowed = true;

  // "d", "w", "m", "t": normal closes today, in 7 days, in 30 days, in all.
  QHash<QString, qint32> runStats;
  // The desktop queried at construction, for placing the window.
  QDesktopWidget* desktop = nullptr;
  // The bottom bar's layout settings.
  QHash<QString, QVariant> statusBarSettings;
  // The opening road of the main view, the window's side of it and the
  // zoom commands over the view grid that the road uses.
  std::unique_ptr<KMO_WindowRoadHost> roadHost;
  std::unique_ptr<KMO_ZoomCommands> zoomCommands;
  std::unique_ptr<KMO_OpeningRoad> openingRoad;
  // The filmstrip's and the grid's thumbnail requests, centring and place
  // memory, made right after the road (mainwindow_init_decoders.cpp).
  std::unique_ptr<class KMO_WindowFilmstrip> filmstripParts;
  bool makeFilmstripParts();

 signals:
  // To the caches and the file-name cache, all queued.
  void jpeg_prefetchFile3(PrefetchItemList items, int maxParallel);
  void corvid_prefetchFile3(PrefetchItemList items, int maxParallel);
  void corvid_openFile2(QString file, QString jpeg, int direction, int jpegmb, uint flags);
  void filecache_refreshCurrentDir(QString folder, uint flags);
  void filecache_refreshRenamed(uint flags, QString newFile, rename_result_t rename, QStringList selected);
  void filecache_softRefresh();
  void filecache_openKnownFile(QString file, int direction, uint flags);
  void filecache_openHotfolderFile(DualFileInfoList files, uint flags);
  void filecache_openFolder(QString folder, int options);
  void filecache_openFixedList(QFileInfoList list, QString pseudoFolder, uint mode, uint flags);
  void filecache_queryFolder(QString folder);
  void filecache_queryFolderForUndo(QString folder);

 public slots:
  void setSplashPalete(const QPalette& palette);



 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // What the construction steps need from the constructor's arguments.
  struct construction_args_t {
    bool noCommandLine = true;
    bool startupLogging = false;
    int argc = 0;
    char** argv = nullptr;
  };
  using construction_step_t = bool (KMO_MainWindow::*)();

  // The construction steps, in order (mainwindow_init_*.cpp). Each answers
  // false when it could not make one of its objects; construction stops there.
  static const construction_step_t constructionSteps[];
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
  bool initPrefsDialog();
  bool initStyle();
  bool initCopyMoveExtensions();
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
  bool connectPrefsDialog();
  bool initActionsAndMenus();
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

  // Connections of the caches and the file-name cache, made by their steps.
  void connectJpegCache();
  void connectFileNameCache();
  void connectRawCache();
  void connectFileNameCacheRequests();
  // Builds the opening road over the caches, the file-name cache, the
  // thumbnail controller, the main processor and the view grid.
  bool makeOpeningRoad();

  // Writes a progress line when "StartupLogging" is above 0.
  void startupLog(const char* line) const;
  // Whether `object` exists; logs the failure otherwise. The test hook
  // makes `what` count as not made.
  bool made(const void* object, const char* what) const;

  construction_args_t constructionArgs_;
  bool constructionFailed_ = false;
  // The interface-state group, open from its step to the end of construction.
  std::unique_ptr<KMO_Settings> lastUsed_;

  // ---- Layout, wiring and interface state at construction; stand-in slots ----
 public:
  // The splash window, made at most once (mainwindow_layout.cpp).
  void makeSplash(bool logStartup, int graphicsMode, bool withOkButton);
  // The central stack with the view grid and the thumbnail-grid area.
  void createMainWindow();
  // The seven side panels and the dialogs kept for the run (mainwindow_panels.cpp).
  void createSubWindows();
  // The bottom bar's white-balance list from the raw processor's table.
  void initWBControls();
  // Panels, views, models and folder controller to the window (mainwindow_wiring.cpp).
  void connectInterfaceSignals();
  void connectFolderPanelSignals();
  // The folders panel with its favourites, and the favourites' folder list.
  void createFoldersPanel(KMO_Settings& lastUsed);
  void restoreFavorites(KMO_Settings& lastUsed);
  // The bottom-bar buttons, its settings-menu entries and the manual
  // white-balance dialog.
  void connectBottomBarSignals();
  // The actions of a window without a file (mainwindow_interface_state.cpp).
  void initActionStates();
  // Recent lists, the panels' remembered choices and the dialogs of the run.
  void initInterfaceState(KMO_Settings& lastUsed);
  // The grid's and the filmstrip's thumbnail display parameters.
  void initThumbnailDisplay(KMO_Settings& lastUsed);
  // The folders panel's options, folder icons, histogram height and the XMP
  // panel's text lines.
  void initFolderPanelState(KMO_Settings& lastUsed);
  // Connects by signal and slot signature; a failure is logged and counted.
  bool connectByName(const QObject* sender, const char* signal, const QObject* receiver, const char* slot);

  kmo_gui_t gui;
  // The style tables, channel colours and style sheets of the interface.
  kmo_interface_style_t style;
  // The entries of the recent-files and recent-folders submenus.
  QList<QAction*> recentFileActions;
  QList<QAction*> recentFolderActions;
  // The recent files and folders, newest first.
  QStringList recentFiles;
  QStringList recentFolders;
  // The file filter restored from the last run, and the one in force.
  filterSettings filesFilter;
  filterSettings& currentFilter = fileListState.currentFilter;
  // Work requested of the filtering pass (the list state's request word);
  // only changed atomically.
  QAtomicInteger<quint32>& pendingUpdates = fileListState.pendingWork;
  // The statistics panel needs a recount.
  bool statsUpdateNeeded = false;
  // The window's side of the thumbnail list's filtering and sorting pass
  // and of the statistics recounts, made once the thumbnail controller and
  // the panels exist.
  bool initFilterHosts();
  // Connections by name that could not be made (zero in a sound build).
  int failedConnections = 0;
  // The feature controllers by id; the window's own entry stays null.
  std::array<QObject*, kControllerCount> controllers_{};
  // Makes the feature controllers (the composition root, app/controllers.cpp).
  bool initControllers();

 signals:
  void fileContextMenuActivated(QString action, QString file, QString extra);

 public slots:
  // Forwarders of the layout (mainwindow_layout_slots.cpp).
  void filmStripResizeForwarder(int row);
  void statsNeedsUpdate(unsigned flags);
  void metadataChanged(unsigned flags);
  void scrollGridIfNeeded();
  void filterChanged(unsigned bits);
  void gridWantResize();
  void cancelMetadataRead();
  void sortOrderChanged(unsigned order);
  void filmstripViewRefreshAfterCacheCleanup();

  // Panels and culling (panels/, xmp/).
  void runStatusBarEdit();

  // Grid mode, context menus, panels as a group (mainwindow/).
  void refreshCurrentGridFile();
  void mouseEventFromView(const QString& action, const QPoint& position);
  void fileContextMenu(const QModelIndex& index, const QPoint& globalPosition);
  void contextMenuActivated(const QString& action, const QString& file, const QString& extra);
  void singleFileContextMenu(int window, const QPoint& globalPosition);
  void navigationKeysProcessing(int key);
  void selectionCountChanged(int count, KMO_SELECTION_CHANGED_FLAGS flags, QSet<QString> added,
                             QSet<QString> removed);
  void thumbCacheRefresh_ex(unsigned flags);

  // Folders, favourites and volumes (folders/).
  void updateRecentFileActions();
  void updateRecentFolderActions();



  // ---- What the start-up sets up and leaves for the window (lifecycle/ calls these) ----
 public:
  // Set-up operations of other topics that the start-up calls.
  // Screens' device pixel ratio (mainwindow/mainwindow_screens.cpp).
  void evaluateScreenRetina();
  void changeMainScreenRetina();
  // The single-image actions off while no image is shown.
  void disableSingleFileProcessingActions();
  // The on-screen sharpening controls as far as the graphics allow (views/).
  void checkUSMPossible();
 public:
  // The modes to return to from the single-image view, the last one first
  // to return to.
  QList<int> returnModes;
  // Wall-clock start of the current opening (ms since the epoch).
  qint64 openingTimeStamp = 0;
  // The image index remembered from the last run (-1 none).
  int rememberedImageIndex = -1;
  // The working space of raw data for both raw processors: an index of the
  // output colour spaces, 0 (sRGB) without colour management.
  void setInternalRawProfile(int index);
  // Publishes the display's colour management for the worker threads.
  void publishDisplayColorManagement();

 public slots:
  void fullScreen_startup();

  // ---- What the closing sequence stops and clears (lifecycle/ calls these) ----
 public:
  // Cache control (mainwindow/cache_control.cpp): stops the image caches
  // and the metadata workers under the cache-control lock.
  void stopAllCaches();
  // Tries to take the image-processing lock in `tries` attempts of
  // `timeoutMs`, letting events run between them; answers whether it got it.
  bool waitForProcessing(int tries, int timeoutMs, const QString& message, bool beep, bool checkThumbQueue);
  // Empties the paging queue.
  void clearPager();

  // ---- Actions, menus and their texts (mainwindow/) ----
 public:
  // The action registry: one action per action-table row that has one, the
  // recent-list entries, the connections of the actions to the window's
  // slots, the channel group and the document entries (mainwindow/mainwindow_actions.cpp).
  void createActions();
  // The menu bar from the action table, and the feature-gated entries shown
  // or hidden by featureSet.
  void createMenus();
  void hideUnusedMenuItems();
  // Texts that follow the preferences and the user's keys
  // (mainwindow/mainwindow_action_texts.cpp).
  void patchMenus();
  void patchExposureLabels();
  void patchXMPLabels();
  void updateLabels();
  // Changes the action of `id` only when it exists and its state differs.
  void setActionEnabled(const QString& id, bool enabled);
  // The object that answers the commands of controller `id`: the registered
  // controller, or the window itself for `Window`; null while a feature's
  // controller is not made.
  QObject* commandTarget(kmo_controller_t id) const;
  // Registers the controller answering `id`'s commands (the composition
  // root's step, before the actions are connected).
  void addController(kmo_controller_t id, QObject* controller);
  // Whether an action can reach the command of this name, a slot without
  // arguments of the controller `id`.
  bool reachesCommand(kmo_controller_t id, const char* slot) const;

 public slots:
  // Commands of the action table. The action's sender tells apart the ids
  // that share a slot.


  // ---- Filmstrip cells, view drops, toggle zoom and window file queries (views/) ----
 public:



 public:

  // ---- GPU raw processing (render/) ----
 public:

  // ---- Display-mode, exposure and white-balance controls (views/) ----
 public:
  // The controls a shown image enables, and those that follow its kind
  // (mainwindow/mainwindow_image_controls.cpp).
  void enableSingleFileProcessingActions();
  void setJPEGRAWACtions();

 public:


  // ---- Copy and move commands, their questions and undo (fileops/) ----
 public:

 public:
  // Each section below opens with its own access specifier.

  // ---- Renaming files, its dialog and commands, and passing a rename on (fileops/, browse/opening/) ----

  // ---- Folder panel: tree, favourites and their controller (folders/) ----
 public:
  // The object name of the sender of the signal being handled; empty when
  // the call did not come from a signal.
  QString senderObjectName() const;

  // ---- Folder commands, volumes, recent lists, selection files, database clearing and frame saving (folders/, fileops/) ----
 public:
  // Background reading paused and resumed around a folder rename
  // (mainwindow/mainwindow_cache_control.cpp).
  void pauseAllCaches();
  void resumeAllCaches();
  // Lists the shown folder again; `flush` drops its cached images and
  // metadata first (mainwindow/mainwindow_cache_control.cpp).
  void reloadCurrentFolder_ex(bool flush);
  // The window's side of these commands; made on first use.

 public slots:
  // Repaints the primary image window (mainwindow/mainwindow_window_events.cpp).
  void updateAll();

 public:
  // ---- Histogram, exposure statistics, EXIF panel, white-balance dialog, date ranges and the folder-filter bar (panels/) ----
  // The start-up state as a property the drop labels read: 0 or less until
  // start-up has finished.
  Q_PROPERTY(int startupState READ startupState)

 public:
  int startupState() const { return initialised; }
  // The EXIF panel's rows for the shown file, or an empty panel.
  void updateExif(const QString& path, const QString& pairedPath);

 private:
  // Asks the metadata decoder for a file's metadata, which the EXIF panel
  // waits for.
  void requestExifOf(const QString& file);
  // Reads the EXIF display values of the shown file; made on first use,
  // owned as a child object.
  class KMO_MetadataRW* exifPanelReader = nullptr;

 public:
  // ---- Current file and folder, status texts, control enabling by image kind, EXIF feed (mainwindow/) ----
 public:
  // The shown file and its folder (kept in the opening road's state); empty
  // while no file is shown.
  QString currentFilePath() const;
  QString currentFolderPath() const;
  // The folder becomes the tree's current one; outside subfolder and
  // fixed-list browsing the undo stack follows it
  // (mainwindow/mainwindow_current_file.cpp).
  void setCurrentFolder(const QString& folder);
  // The file becomes the current one and the active thumbnail; a file in
  // another folder also changes the process's working folder. An empty
  // path leaves no current file.
  void setCurrentFile(const QString& path, unsigned flags);
  // The no-file state: panels cleared, single-image controls disabled,
  // names emptied unless `keepActive`. Nothing before the interface is up.
  void noFile(int mode, bool keepActive);
  void unsupportedImage(QString message, QString detail);
  void clearExifDisplay();
  // The message over the thumbnail area, and over the filmstrip when it
  // fits there.
  void setMessageText(const QString& html);
  void disableMessage();
  void rememberViewPosition();
  void restoreViewPosition();
  // The XMP values of the current file, or in the grid of its active file.
  void setXMPFromGrid();
  void initXMPValues(int rating, int label, int rotation, const QString& title, const QString& description);

  // The bottom bar's texts and the grid title's counts
  // (mainwindow/mainwindow_status_texts.cpp).
  void updateStatusBarRotation(int angle);
  void updateStatusBarRotationBatch(bool batch);
  void updateStatusBarRotationDisplay();
  void updateStatusBar(float processingMs, int angle);
  void updateStatusBarRatingLabelBatch(bool batch, const struct selectionStatsSame& same);
  void updateImageSelectionButtons();
  void updateTitleBarImageCounts(int shown, int total, int selected);
  void updateStatusBarSelectionStatus(bool checked);
  void updateStatusBarFoldername(const QString& folder);
  void updateStatusBarFilename(bool clear, const QString& name);

  // Controls switched by the kind of the shown image and by the grid
  // (mainwindow/mainwindow_image_controls.cpp).
  bool isGridWithoutRawRead();
  void setGridControls();
  void disableRotationControls();
  void enableRotationControls();

  // The EXIF panel's feed, XMP look-up and the image-dependent controls
  // (mainwindow/mainwindow_exif_feed.cpp).
  struct XMPData getXMPIntermediate(const QModelIndex& index, const QString& path);
  bool isRaw(const QString& path, int mode);
  void changeChannelControls();

 public slots:
  void disableXMPControls(bool clear);
  void enableXMPControls();
  void timedUpdateExif();

 public:
  // The primary view's zoom and the shown image's scale when the display
  // was last cleared.
  float lastViewZoom = 1.0f;
  float lastImageScale = 1.0f;

 private:
  // The thumbnail grid is on screen.
  bool gridOnScreen() const;
  // The image-selection buttons with their letters, states and width.
  void applyImageSelectionButtons(const struct kmo_image_selection_t& state);

  // ---- Cache control, sleep and wake, panel and dock state, panel feeds and messages (mainwindow/) ----
 public:
  // 1 while the background caches run, 0 otherwise; read by the file prefetch.
  int filePrefetchActive = 0;
  // How many files the image caches may read at once for the folder shown.
  int parallelPrefetchLimit = 4;
  // Resumes the metadata workers and starts both image caches.
  void startAllCaches();
  // Sets how many metadata workers run and how many files are read in
  // parallel for the volume of `folder`, the folder about to be opened.
  void setMDFetcherThreads(const QString& folder);
  // Keeps the folder tree and the file-name cache from refreshing while the
  // program itself writes into the folder.
  void supressFolderRefresh();
  // The clock supressFolderRefresh reads; the system clock when null.
  class KMO_ClockPort* refreshClock = nullptr;
  // Shows the feedback overlay, its text set beforehand, over the grid or
  // the image for `ms` milliseconds.
  void runVisualFeedback(int ms);

 public slots:
  // Triggers the enabled action attached to the key text (invoked by name).
  void keyFromAlternateHandler(QString keyText);


  // ---- Window events, grid and single-image switching, full screen, thumbnail sizes (mainwindow/, views/) ----
  // The window's state is kept in members declared above: `initialised`
  // (the interface is ready while above 0), `returnModes` (what the return
  // command undoes, last first: 0 full screen, 1 a single image opened from
  // the grid), `zoomPixelScale` (the pixel ratio given to the image views),
  // `lastHandledSize` (the window size at the last bottom-bar fitting),
  // `lastGridSize` and `gridResizeWanted` (the grid fitting pass).
 public:
  // The return command's enabled state and text (empty text: unchanged).
  void setReturnCommand(bool enabled, const QString& text);
  // The screens with their device pixel ratios, and the window's own ratio;
  // empty functions ask the desktop (mainwindow/mainwindow_screens.cpp).
  std::function<QList<struct kmo_screen_ratio_t>()> screenRatios;
  std::function<qreal()> windowPixelRatio;
  // Thumbnails and icons made for a new pixel ratio of the screens.
  void applyThumbnailPixelRatio(double ratio);
  // Repaints the image: at once in full screen or maximised, else by
  // narrowing the window by a pixel and restoring it
  // (mainwindow/mainwindow_window_events.cpp).
  void forceImageRefresh_ex(bool force);

 public slots:
  void restorePrevGeometry(QRect geometry);

 protected:
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // The dock and tool-bar areas offer no context menu.
  QMenu* createPopupMenu() override;

 public:

  // ---- Selection-driven action states, file-operation action texts, file context menu (mainwindow/, fileops/) ----
 public:
  // The batch commands of the checked files while the single-file keys act
  // on the current file only, and the batch XMP tests
  // (mainwindow/mainwindow_selection_states.cpp).
  void _selectionChanged(int count);
  int enabledXMPcount(const QString& target);
  bool hasXMPDoubles(const QString& target);
  void setSubmenuEnabled(int code, bool enabled);
  QString rejectedFolderName();
  bool fileSelected(const QString& path);
  // Whether the main view's raw processor holds any of its three images.
  bool mainViewHoldsImage() const;
  // The file context menu of a thumbnail-list row: built, shown at the
  // pointer, and its chosen entry queued to contextMenuActivated
  // (mainwindow/mainwindow_context_menu.cpp).
  void fileContextMenuEX(const QModelIndex& index, const QPoint& globalPos, bool forceSingle, bool fromSecondary,
                         int windowNumber);
  // The entries of that menu without showing it; no entries for an invalid index.
  struct kmo_context_menu_t contextMenuFor(const QModelIndex& index, bool forceSingle, bool fromSecondary,
                                           int windowNumber);
  // Opens a built menu and answers the chosen entry (null for none); tests
  // replace it. Unset: the menu's own modal loop.
  std::function<class QAction*(class QMenu&, const QPoint&)> contextMenuExec;

  // ---- Copying and swapping images and settings between windows (views/) ----

  // ---- Renaming the shown file in the running program (fileops/, browse/opening/) ----

  // ---- Folder panel volumes, check marks and preference sections (folders/) ----

 public:
  // The folders feature's controller (folders/folders_controller.h): made
  // and registered by the composition root.
  class KMO_FoldersController* foldersController() const {
    return foldersController_;
  }

 private:
  bool makeFoldersController();
  bool makeHelpController();
  KMO_FoldersController* foldersController_ = nullptr;

  // ---- Sharpening state, panel visibility, embedded profiles (views/, render/, panels/) ----


  // ---- Feature controllers, made by the composition root (app/controllers.cpp) ----
 public:
  class KMO_HelpController& help() const { return *helpController_; }

 private:
  class KMO_HelpController* helpController_ = nullptr;
  // ---- Culling: ratings, labels, reject marks, titles and orientation in XMP (panels/) ----
 public:
  // The controller of the culling commands (made by the composition root).
  class KMO_CullingController* cullingController() const { return cullingController_; }

 private:
  KMO_CullingController* cullingController_ = nullptr;
  // ---- File operations and undo (fileops/) ----
 public:
  // The controller of renaming, copying, moving, rejecting, external
  // programs, folder operations and the undo stack; made by the composition
  // root, owned as a child object.
  class KMO_FileOpsController* fileOpsController() const { return fileOpsController_; }

 private:
  KMO_FileOpsController* fileOpsController_ = nullptr;
  // ---- The display controls and zoom (views/display_controller.h) ----
 public:
  class KMO_DisplayController* displayController() const { return displayController_; }
  // ---- The side-by-side windows (views/windows_controller.h) ----
  class KMO_WindowsController* windowsController() const { return windowsController_; }

 private:
  KMO_DisplayController* displayController_ = nullptr;
  KMO_WindowsController* windowsController_ = nullptr;
  // ---- Browse modes: fixed lists, subfolders, hot folder, slideshow (browse/filelist/) ----
 public:
  // Null until the composition root has made it.
  class KMO_BrowseModesController* browseModesController() const { return browseModesController_; }

 private:
  bool makeBrowseModesController();
  KMO_BrowseModesController* browseModesController_ = nullptr;

  // ---- The thumbnail list: sort, filter, sizes, periodic passes (thumbnails/) ----
 public:
  // Null until the composition root has made it.
  class KMO_ThumbnailsController* thumbnailsController() const { return thumbnailsController_; }
  // The filtering pass's and the statistics recounts' hosts, which the
  // thumbnails controller owns; null before they are made and once released.
  class KMO_WindowFilterHost* filterHost() const;
  class KMO_WindowStatsHost* statsHost() const;

 private:
  bool makeThumbnailsController();
  KMO_ThumbnailsController* thumbnailsController_ = nullptr;
  // ---- Opening and paging (browse/opening/opening_controller.h) ----
 public:
  class KMO_OpeningController* openingController() const { return openingController_; }

 private:
  KMO_OpeningController* openingController_ = nullptr;
  // ---- Start-up and shut-down (lifecycle/lifecycle_controller.h) ----
 public:
  // Null until the composition root has made it.
  class KMO_LifecycleController* lifecycleController() const { return lifecycleController_; }

  // ---- The settings and prompts services (mainwindow/kmo_window_services.h) ----
 public:
  // Made on first use, over the preferences and this window.
  struct kmo_window_services_t& windowServices();

 private:
  std::unique_ptr<kmo_window_services_t> windowServices_;

 private:
  bool makeLifecycleController();
  KMO_LifecycleController* lifecycleController_ = nullptr;

  // ---- The layout commands: panels, full screen, focus, the bottom bar's editor (mainwindow/layout_controller.h) ----
 public:
  class KMO_LayoutController* layoutController() const { return layoutController_; }
  // The layout's answers to other features (mainwindow/layout_controller_make.cpp).
  class KMO_InfoPanelsPort& infoPanelsPort() const;
  class KMO_BarLayoutPort& barLayoutPort() const;

 private:
  KMO_LayoutController* layoutController_ = nullptr;

  // ---- Preferences, interface style and keyboard shortcuts (prefs/prefs_controller.h) ----
 public:
  // Made by the preferences dialog's construction step; null before it.
  class KMO_PrefsController* prefsController() const { return prefsController_; }
  // What other features ask of the preferences (app/controllers_prefs.cpp).
  class KMO_PrefsDialogService* prefsService() const;

 private:
  bool makePrefsController();
  KMO_PrefsController* prefsController_ = nullptr;
};
