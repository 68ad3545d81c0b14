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
#include "app/kmo_keyact.h"
#include "app/kmo_logger.h"
#include "app/kmo_slideshow.h"
#include "browse/filelist/base/browsing_mode.h"
#include "vocab/dual_file_info.h"
#include "vocab/ext_file_list_info.h"
#include "browse/filelist/base/kmo_hotfolder_controller.h"
#include "browse/opening/base/kmo_file_list_state.h"
#include "vocab/prefetch_item.h"
#include "decode/corvid_data_wrapper.h"
#include "exif/exif_window_settings.h"
#include "vocab/rename_result.h"
#include "mainwindow/kmo_updates.h"
#include "prefs/base/kmo_interface_style.h"
#include "folders/base/kmo_mountinfo.h"
#include "mainwindow/kmo_gui.h"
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

  // Processor features (mainwindow_cpu.cpp).
  static void initCPU();
  // Refuses processors without SSE3: a message, then the event loop exits with 1.
  void checkCPU();
  static bool isFC16();
  static bool isAVX2();
  // The "UseAVX2" switch (initially on).
  static void setAVX2Switch(int value);

  // The raw decoders' option word from the live preferences (derived_settings.cpp).
  quint32 corvidFlags() const;

  // Start-up path and working folder (startup_paths.cpp).
  void setStartupFile(const QString& path);
  static QString getHomeDir();
  void setWorkDir();

  // Run statistics (run_statistics.cpp): fills runStats from the store.
  void readRunStats();

  // Set-up calls of other topics that construction makes once.
  // The bottom bar (panels/mainwindow_bottom_bar.cpp).
  void initStatusBarSettings();
  void makeStatusBar();
  // Contrast of the shown image (views/mainwindow_contrast.cpp).
  void contrastChange(int step);
  void enableContrast(bool on);
  // The bottom bar's reject button (panels/mainwindow_bottom_bar.cpp).
  void setBottomBarRejectButton();
  // Puts the interface style on screen; with `refitExif` the bottom bar is
  // fitted again for the EXIF text (prefs/mainwindow_interface.cpp).
  void applyInterface(bool refitExif);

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
  // Zoom and position carried from the shown image to the next one, and the
  // view scale and a second value of the file unloaded last.
  pictureZoomInfo zoomMemory;
  float unloadedZoom[2] = {-1.0f, -1.0f};
  kmo_manual_wb_request_t manualWB;
  std::unique_ptr<QTimeLine> animatedWBTimeline;
  std::unique_ptr<QTimeLine> periodicTimeline;
  std::unique_ptr<QTimeLine> filmstripOpenTimeline;
  std::unique_ptr<QTimeLine> updateCheckTimeline;
  KMO_updates updates;
  extFileListInfo_t extInfo;
  ExifWindowSettings exifSettings;
  // 0 while constructing, 1 after the deferred start-up, -1 once closing.
  int initialised = 0;
  kmo_fontinfo_t fonts;
  QMutex cachesRunningMutex;
  bool cachesRunning = false;
  bool runStartupOptions = false;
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
  KMO_Hotfolder_controller hotfolder{this};
  kmo_slideshow_t slideshowState;
  KMO_Prefs_Dialog* prefsDialog = nullptr;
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
  // The deferred start-up, queued by the application object.
  void programInit(qint64 startTime);
  void setSplashPalete(const QPalette& palette);
  void aStateChanged(Qt::ApplicationState state);
  void asleep();
  void awake();

  // The current folder changed on disk: the file-name cache reads it again.
  void fileMonitorDetectsChange();
  void thumbnailSizeChanged();
  // The zoom display of the bottom bar and the view's cursor follow the main view's size.
  void updateSBzoomAndCursor();

  void installFilesMonitor(QString folder);
  void openHotfolderFile(DualFileInfoList files, uint flags);

  // Timeline slots.
  void setAnimatedWB();
  void displayMDFetcherProgress(int frame);
  void recalculateStats(int frame);
  void doFilesFilter(int frame);
  void recalculateGridSizeTimed(int frame);
  void runBgUpdateCheck();
  void backgroundCheckUpdates();
  void someDownloaded(QByteArray data, int kind);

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
  // Stops the timelines and the background threads and releases the
  // caches in dependency order; runs once, from the destructor.
  void releaseComponents();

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
  std::unique_ptr<class KMO_WindowFilterHost> filterHost;
  std::unique_ptr<class KMO_WindowStatsHost> statsHost;
  // Connections by name that could not be made (zero in a sound build).
  int failedConnections = 0;
  // The feature controllers by id; the window's own entry stays null.
  std::array<QObject*, kControllerCount> controllers_{};
  // Makes the feature controllers (app/controllers.cpp).
  bool initControllers();

  // Multi-window copy and swap of the view grid (views/mainwindow_multiwindow.cpp).
  void copyFromOrSwapWithWindow(int window, const QString& name, bool swap);

 signals:
  void fileContextMenuActivated(QString action, QString file, QString extra);

 public slots:
  // Forwarders of the layout (mainwindow_layout_slots.cpp).
  void filmStripResizeForwarder(int row);
  void copyFromWindow(int window, const QString& name);
  void swapWithWindow(int window, const QString& name);
  void statsNeedsUpdate(unsigned flags);
  void metadataChanged(unsigned flags);
  void scrollGridIfNeeded();
  void filterChanged(unsigned bits);
  void gridWantResize();
  void cancelMetadataRead();
  void sortOrderChanged(unsigned order);
  void filmstripViewRefreshAfterCacheCleanup();

  // Panels and culling (panels/, xmp/).
  void panelVisibilityChanged();
  void ratingChanged(int rating);
  void labelChanged(int label);
  void editIPTCTitle();
  void editIPTCDesc();
  void showKeyboardEditor();
  void runStatusBarEdit();
  void bottomBarRatingAction();
  void bottomBarLabelAction();

  // Grid mode, context menus, panels as a group (mainwindow/).
  void switchGridRawRead();
  void filmsripVisibilityChanged(bool visible);
  void thumbActivated(const QString& path);
  void refreshCurrentGridFile();
  void mouseEventFromView(const QString& action, const QPoint& position);
  void fileContextMenu(const QModelIndex& index, const QPoint& globalPosition);
  void contextMenuActivated(const QString& action, const QString& file, const QString& extra);
  void singleFileContextMenu(int window, const QPoint& globalPosition);
  void doubleClickOnView();
  void navigationKeysProcessing(int key);
  void setupMultiwindowMenus();
  void selectionCountChanged(int count, KMO_SELECTION_CHANGED_FLAGS flags, QSet<QString> added,
                             QSet<QString> removed);
  void selectionUpdateStats(int count, KMO_SELECTION_CHANGED_FLAGS flags, QSet<QString> added,
                            QSet<QString> removed);
  void thumbnailSizeChangedManual();
  void filmstripSizeChanged();
  void thumbCacheRefresh_ex(unsigned flags);
  void filterOptionsChanged(unsigned oldOptions, unsigned newOptions);
  void foldersFilteringReset();
  void foldersFilteringLevelUp();
  void foldersFilteringChanged(bool on, const QString& path);
  void tipsClosed();
  void turnGrid();
  void fullScreen();
  void hideAllWindows();
  void filmstripOnOff();
  void contrastDown();
  void contrastUp();
  void multiWindowModeButton2();
  void multiWindowModeButton4();
  void fitScreenSize_toolbar();
  void turnUSM();
  void rotateLeft();
  void rotateRight();

  // Sorting and filtering of the thumbnail list (thumbnails/).
  void editDateRange(unsigned code, const QPoint& globalPosition);
  void filterByNameSet(const QString& text, bool invert);
  void filterByNameCleared();

  // Folders, favourites and volumes (folders/).
  void foldersOpened();
  void addCurrentFolderToFavorites();
  void wantRevealFolder(const QModelIndex& index);
  void wantRefreshFolder(const QModelIndex& index);
  void drivesUnmounted(const QStringList& paths);
  void drivesMounted(const QList<KMO_MountInfo>& mounts);
  void doUnmount(const QString& path);
  void addFolderToFavorites(const QString& path);
  void unmountErrorHandler(const QString& path, int code, const QString& message, const QString& details);
  void updateRecentFileActions();
  void updateRecentFolderActions();

  // Operations on folders of the tree (fileops/).
  void filesDroppedToFolder(const QString& folder, const QList<QUrl>& urls);
  void wantRemoveFolder(const QModelIndex& index);
  void folderRenamed(const QString& oldPath, const QString& newPath);
  void wantRenameFolder(const QModelIndex& index, const QVariant& value, int role, const QString& oldName);

  // Display controls (views/).
  void exposureMinus();
  void exposurePlus();
  void runManualWB();
  void rotateJPEG();
  void switchRGBButtons();
  void zoomPlus();
  void zoomMinus();
  void turnFP();
  void turnExposureCorrectionButton();
  void turnOEButton();
  void turnUEButton();
  void boostShadowsButton();
  void boostHighlightsButton();
  void linearModeButton();
  void rememberWBByCCTandTint(int temperature, int tint, int mode, QVector<float>& multipliers);
  void manualWBOK();
  void manualWBCancel();
  void setWB(int index);
  void setCustomWB(const QPointF& point);
  void copyToWindow(int window, bool thenNextFile);
  void copySettingsFromWindow(int window, unsigned mask);

  // Preferences (prefs/).
  void showPreferences();
  void editExifPrefs();
  void changeInterface(const QList<int>& changes);

  // ---- Start-up once the window is shown, and its completion (app/mainwindow_startup*.cpp) ----
 public:
  // The questions and message windows of the start-up; tests replace them.
  struct startup_prompts_t {
    // A Yes/No question; true for Yes.
    std::function<bool(const QString& title, const QString& text)> askYesNo;
    // The shader compile errors, shown modally before the run ends.
    std::function<void(const QString& errors, const QString& title, const QString& message)> showShaderErrors;
  };
  static startup_prompts_t defaultStartupPrompts();
  startup_prompts_t startupPrompts = defaultStartupPrompts();
  // Whether GPU rendering may be switched on: "GPUProcessing2" on, float
  // textures on the main scene's context and "GpuMemoryUsage" above 1.
  bool GPURenderingPossible();
  // The folder with the application's documents and scripts: the installed
  // data folder, or the override when one is set (tests).
  static class QDir PDFsAndScriptsDir();
  static QString pdfsAndScriptsDirOverride;
  // Graphics suitability (app/mainwindow_graphics_checks.cpp): a renderer
  // known to draw the GPU processing wrongly or too slowly, and a computer
  // model with such graphics.
  static bool badGPU(const QString& description);
  static bool badGraphicsModel();

  // Set-up operations of other topics that the start-up calls.
  // The layout of image windows (views/mainwindow_multiwindow.cpp).
  void setMultiwindowMode(int mode, bool keep);
  // Screens' device pixel ratio (mainwindow/mainwindow_screens.cpp).
  void evaluateScreenRetina();
  void changeMainScreenRetina();
  // The single-image actions off while no image is shown.
  void disableSingleFileProcessingActions();
  // Fits the bottom-bar items to the bar (panels/).
  void setStatusBarVisibility();
  // The on-screen sharpening controls as far as the graphics allow (views/).
  void checkUSMPossible();
  // Grid mode on or off (mainwindow/mainwindow_grid_mode.cpp).
  void switchGrid(bool grid, bool keepFile);
 public slots:
  // The what's-new text of this version (mainwindow/).
  void showWhatsNew();

 public:
  // The modes to return to from the single-image view, the last one first
  // to return to.
  QList<int> returnModes;
  // Wall-clock start of the current opening (ms since the epoch).
  qint64 openingTimeStamp = 0;
  // The display's ICC profile data (empty while none is known).
  QByteArray displayProfileData;
  // The image index remembered from the last run (-1 none).
  int rememberedImageIndex = -1;
  // Sets the bottom-bar processing buttons from the preferences (panels/).
  void setupProcButtons();
  // The working space of raw data for both raw processors: an index of the
  // output colour spaces, 0 (sRGB) without colour management.
  void setInternalRawProfile(int index);
  // Publishes the display's colour management for the worker threads.
  void publishDisplayColorManagement();

 public slots:
  // The last step of the start-up, queued by programInit.
  void afterProgramInit(bool startupsHistory, qint64 startTime);
  // The dock layout and the floating panels restored on timers.
  void restoreStateSlot();
  void restorePanelsSlot();
  void restorePanelsSlot2();
  void fullScreen_startup();
  void setStatusBarVisibility_slot();
  // The search for external programs and the check that they still exist (fileops/).
  void checkForExternalPrograms();
  void checkExternalProgramsPresence();

 private:
  // The deferred start-up's steps (app/mainwindow_startup.cpp); each answers
  // false when the start-up must stop (exit asked, or the window closing).
  bool startupDiagnostics();
  bool startupInterface(KMO_Settings& lastUsed);
  bool startupWindowState(KMO_Settings& lastUsed);
  bool startupOpenGL();
  // Shows why the graphics cannot start and ends the run with exit code 1;
  // false.
  bool failGraphicsStart(const QStringList& errors);
  void startupColorManagement();
  bool startupFinalSteps(KMO_Settings& lastUsed);
  // Events other than user input; false when a close arrived meanwhile.
  bool startupProcessEvents(int maxMs);
  // The Lab and float conversion record and the display record for the workers.
  void publishColorData(int thumbnailProfile);
  // Set when the run's exit code 1 has been asked for during the start-up.
  bool startupExitAsked_ = false;
  // The progress dialog that OpenGL initialisation may make.
  class QProgressDialog* startupProgress_ = nullptr;
  // The OpenGL errors of the start-up and the shader record read before.
  QStringList shaderErrors_;
 public:

  // ---- Start-up options, restored view settings and the global folders check (app/mainwindow_startup_options.cpp) ----
 public:
  // Applies the display state of the last run that `settings` (opened on
  // "LastUsed") holds; an absent key leaves that part of the display as it is.
  void restoreViewSettings(KMO_Settings& settings);
  // Chooses what to open at start from the start-up preferences when no
  // start-up path was named; true when it set one.
  bool execStartupOptions();
  // Asks the user what to do about unusable global folders; replaced by
  // tests. Made on first use when empty.
  std::shared_ptr<class KMO_GlobalFoldersQuestion> globalFoldersQuestion;

 public slots:
  // Reports the configured global folders that are missing or unusable and
  // offers to edit the preferences, to go on, or to switch the check off.
  int checkGlobalFolders();

  // Display handlers the restored view settings drive
  // (views/mainwindow_display_handlers.cpp).
  // `mask`: a KMO_ChannelMask value; `setActions` checks the matching channel action.
  void setChannelMask(int mask, bool setActions);
  void setFP();
  void setOverlayGridByIndex(int index);
  void turnUSMEX(int state);
  // The boost, linear, exposure-correction and exposure-mark handlers are
  // commands of the action table, declared with the other commands.


  // ---- The interface state store and closing (app/mainwindow_closing.cpp) ----
 public:
  // Writes the interface state of the run (window, panels, views, filters,
  // dialogs) to the group "LastUsed" (app/mainwindow_program_state.cpp).
  void saveProgramState();
  // Hides the side panels the user has shown with the hide-all cause, so
  // the user's choice stays, then deletes them (the folders panel stays).
  void closeDockWindows();
  // Cache control (mainwindow/cache_control.cpp): stops the image caches
  // and the metadata workers under the cache-control lock.
  void stopAllCaches();
  // Tries to take the image-processing lock in `tries` attempts of
  // `timeoutMs`, letting events run between them; answers whether it got it.
  bool waitForProcessing(int tries, int timeoutMs, const QString& message, bool beep, bool checkThumbQueue);
  // Empties the paging queue.
  void clearPager();
  // Takes the items off the bottom bar (panels/mainwindow_bottom_bar.cpp).
  void clearStatusBar();

 private:
  // Whether the closing sequence got the image-processing lock. When it did
  // not, an opening may still use the image caches and the view grid, and
  // the destructor leaves them to the end of the process.
  bool processingLockAtClose_ = true;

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
  // Image views and display controls (views/mainwindow_view_commands.cpp).
  void actualPixels();
  void fitScreenSize();
  void fitScreenWidth();
  void switchRGB();
  void switchBWRotate();
  void switchRGBRotate();
  void switchOverlayGrid();
  void boostShadows();
  void boostHighlights();
  void linearMode();
  void turnOE();
  void turnUE();
  void turnWB();
  void turnExposureCorrection();
  void turnExposureCorrectionAuto();
  void turnDefaultRendering();
  // Multi-window layouts and copies (views/mainwindow_multiwindow_commands.cpp).
  void multiwindowMode1();
  void multiwindowMode2();
  void multiwindowMode2Copy();
  void multiwindowMode4();
  void multiwindowMode4Copy();
  void copyToWindow0();
  void copyToWindow1();
  void copyToWindow2();
  void copyToWindow0Next();
  void copyToWindow1Next();
  void copyToWindow2Next();
  void copyFromWindow0();
  void copyFromWindow1();
  void copyFromWindow2();
  void swapWithWindow0();
  void swapWithWindow1();
  void swapWithWindow2();
  void copySettingsWindow0();
  void copySettingsWindow1();
  void copySettingsWindow2();
  void clearSubwindow0();
  void clearSubwindow1();
  void clearSubwindow2();
  // Browse modes (browse/filelist/mainwindow_browse_modes.cpp).
  void hotfolderMode();
  void slideshowMode();
  // The remembered file filter (thumbnails/mainwindow_file_filtering.cpp).
  void toggleFileFiltering();
  void rememberCurrentFiltering();
  void recallCurrentFiltering();
  // Rotation, ratings, labels and titles of one or the checked files
  // (panels/mainwindow_culling_commands.cpp).
  void rotate180();
  void flipH();
  void flipV();
  void selectByRatingLabel();
  void batchRotateLeft();
  void batchRotateRight();
  void batchRotate180();
  void batchFlipH();
  void batchFlipV();
  void batchRatingReject();
  void batchRatingClear();
  void batchRating1();
  void batchRating2();
  void batchRating3();
  void batchRating4();
  void batchRating5();
  void batchRatingMinus();
  void batchRatingPlus();
  void batchLabelClear();
  void batchLabel1();
  void batchLabel2();
  void batchLabel3();
  void batchLabel4();
  void batchLabel5();
  void batchEditIPTCAction();
  void ratingAction();
  void ratingMinus();
  void ratingPlus();
  void labelAction();
  void editIPTCKey();
  // Folder tree, thumbnail database, selection and frame saving
  // (folders/mainwindow_folder_commands.cpp).
  void refreshSubfolderTree();
  void refreshFolderTree();
  void clearThumbsDBManual();
  void unloadImage();
  void saveCurrentFrame();
  void selectCurrentFile();
  void selectCurrentMoveToNext();
  void selectCurrentMoveToPrev();
  void selectAllFiles();
  void deselectAllFiles();
  void invertSelection();
  void saveSelectionToFile();
  void loadSelectionFromFile();
  void appendSelectionFromFile();
  void openRecentFile();
  void openRecentFolder();
  // File operations and external programs (fileops/mainwindow_file_commands.cpp).
  void renameCurrentFile();
  void openInFileManager();
  void runExternalProgram();
  void moveCurrentToSelected();
  void deleteCurrentFile();
  void unDeleteCurrentFile();
  void clearRejected();
  void batchRenameFiles();
  void runBatchExternalProgram();
  void batchMoveCurrentToSelected();
  void batchDeleteFiles();
  void batchUnDeleteFiles();
  void openScriptsFolder();
  // Folder filtering, reloading, window modes, panels and information
  // windows (mainwindow/mainwindow_shell_commands.cpp).
  void limitCurrentFolder();
  void limitUpperFolder();
  void turnFilenameFilter();
  void reloadCurrentFolder();
  void fetchAllThumbnails();
  void returnFromSomething();
  void minimize();
  void histogramOnOff();
  void exifWindowOnOff();
  void statsWindowOnOff();
  void xmpWindowOnOff();
  void foldersOnOff();
  void favoriteFoldersOnOff();
  void filterWindowOnOff();
  void setFocusToFolders();
  void setFocusToFavoriteFolders();
  void setFocusToGrid();
  void setFocusToFilmstrip();
  void resetDockPositions();
  void showAbout();
  void showCameraList();
  void showLicense();
  void openSomeURL();
  void generateShortcutsHTML();
  void showTips();
  void manualUpdateCheck();
  void showLog();
  void revealLog();
  // Preferences commands (prefs/mainwindow_preference_commands.cpp).
  void runCleanRecentLists();
  void showPreferencesEP();


  // ---- Shortcut editing (shortcuts/) ----
 public:
  // Gives every action the keys of its registry entry, or none while the
  // entry needs an optional feature that is switched off
  // (shortcuts/mainwindow_shortcuts.cpp).
  void resetShortcuts();
  // The dialog font size the "DialogsFont" preference chooses; the
  // preferences dialog's own size when it chooses none
  // (prefs/mainwindow_dialog_font.cpp).
  int realDialogFont() const;

  // ---- Filmstrip cells, view drops, toggle zoom and window file queries (views/) ----
 public:
  // The file an image window shows (-1 primary, 0..2 secondary) and its
  // drag picture; empty for any other window number
  // (views/mainwindow_window_files.cpp).
  QString dragFilename(int window);
  QPixmap dragFilenameIcon(int window);
  // Empties the secondary windows whose files have left the thumbnail list.
  void checkMultiwindowFiles();
  // The answers behind these queries, which the image views also ask when
  // files are dragged out or dropped; made on first use.
  class KMO_WindowFiles& windowFiles();
  struct KMO_WindowFilesPartsDeleter {
    void operator()(class KMO_WindowFilesParts* parts) const;
  };
  std::unique_ptr<KMO_WindowFilesParts, KMO_WindowFilesPartsDeleter> windowFilesParts_;

 public slots:
  // Switches the window under the pointer between the toggle preset zoom
  // and the zoom it had before (views/mainwindow_toggle_zoom.cpp).
  void toggleZoom();

  // ---- Multi-window layouts and their menu states (views/mainwindow_multiwindow.cpp) ----
 public:
  // Shows the layout of `count` secondary windows, or the single window
  // when that layout is already shown.
  void multiWindowModeGenericButton(unsigned count);
  // The copy-settings entries and the title bars' preset buttons, from the
  // primary processor's preset and the secondary windows' presets.
  void enableCopySettingsButtons();
  // The "&Multi-window" menu and the layout submenu.
  void enableMultiWindowControls(bool enabled);

 public:

  // ---- GPU raw processing (render/) ----
 public:

  // ---- Display profiles, grading maps, sharpener and the anisotropic-filtering test (render/) ----
 public:
  // Display colour management (render/mainwindow_color_management.cpp).
  // Finds the display profile and installs the grading maps of the
  // processing profiles: all of them with `regenerate`, else the working
  // space's. `changedProfile` (-1 none) names a processing profile whose map
  // is released first.
  void makeDisplayProfiles(bool regenerate, int changedProfile, class QProgressDialog* progress);
  // The map of one processing profile, on the GUI thread; 0 installed, 1
  // failed.
  int makeSingleDisplayProfile(int index, const QString& displayKey, const QByteArray& displayProfile);
  // The map of an image's embedded profile `key`; 0 installed (already or
  // now), 1 failed.
  int checkOrCreateProfile(const QString& key, const QByteArray& iccProfile, bool mono);
  // The whole content of a file, or empty when it cannot be read.
  static QByteArray loadICMFile(const QString& path);
  // Describes the system display profile for the preferences
  // (render/mainwindow_system_profile.cpp).
  void setSystemProfileName();
  // What names the display profile in messages: "System-wide Monitor
  // profile", the manual profile's path or "sRGB assumed for display".
  QString displayProfileLabel;
  // The system display profile as the preferences describe it.
  QString systemProfileName;
  // The modal box of colour-profile problems and of the graphics driver
  // warning (icon, title, rich text); tests replace it.
  using colour_message_t = std::function<void(int icon, const QString& title, const QString& text)>;
  colour_message_t colourMessage = [this](int icon, const QString& title, const QString& text) {
    showColourMessage(icon, title, text);
  };
  void showColourMessage(int icon, const QString& title, const QString& text);
  // Sets up the primary scene's on-screen sharpener from the preferences
  // (render/mainwindow_sharpener.cpp); nothing without frame buffers.
  void setupPrimarySharpener();
  // The grading-map files being written; waited for when the window goes.
  std::shared_ptr<class KMO_GradingMapSaves> gradingMapSaves;
 public slots:
  // The graphics driver forces texture filtering that breaks grading, GPU
  // raw processing and sharpening: warns and switches them off
  // (render/mainwindow_render.cpp).
  void warnAnisoFiltering();
 public:

  // ---- Display-mode, exposure and white-balance controls (views/) ----
 public:
  // The display controls the slots forward to, over the window's ports;
  // made on first use (views/mainwindow_display_controls.cpp).
  class KMO_DisplayControls& displayControls();
  void setActionCheckedIfChanged(const QString& id, bool checked);
  void setFPindicator();
  int minUSMState();
  int maxUSMState();
  std::array<float, 4> currentOELevels();
  std::array<float, 4> currentUELevels();
  // White balance (views/mainwindow_white_balance.cpp).
  void setWBModeLogic(int index, bool wrap, bool keepPanel, bool writeXMP);
  void setManualWBpos();
  void setWBSB(bool keepPanel);
  void updateWBControls();
  static QVector<float> normalized_wb_coeffs(KMO_RawProcessor& processor);
  static QString wbMultiplierEVText(float multiplier);
  // Exposure (views/mainwindow_exposure.cpp).
  void setExposureShift(float ev);
  void enableExposureButtons();
  void disableExposureButtons(bool showNA);
  void displayExposureValue();
  void displayImageExposureChanged(bool store);
  void saveExposureToXMP(bool zero);
  void saveContrastToXMP();
  // The XMP data and processing-settings sidecar of the current file
  // (views/mainwindow_display_xmp.cpp).
  int setCFXMPData(const QString& path, struct XMPData& record, unsigned flags);
  void writeRPPS(unsigned flags);
  void writeFullXMP(unsigned flags);
  // The controls a shown image enables, and those that follow its kind
  // (mainwindow/mainwindow_image_controls.cpp).
  void enableSingleFileProcessingActions();
  void setJPEGRAWACtions();

 private:
  class KMO_DisplayControlsHost* displayHost();
  struct KMO_DisplayControlsDeleter {
    void operator()(KMO_DisplayControls* controls) const;
  };
  struct KMO_DisplayHostDeleter {
    void operator()(KMO_DisplayControlsHost* host) const;
  };
  std::unique_ptr<KMO_DisplayControlsHost, KMO_DisplayHostDeleter> displayHost_;
  std::unique_ptr<KMO_DisplayControls, KMO_DisplayControlsDeleter> displayControls_;

 public:

  // ---- Fixed file lists and subfolder browsing (browse/filelist/) ----
 public:
  // Fixed file lists and the start of every list that spans folders
  // (browse/filelist/fixed_lists.cpp): the paths of a list file, a list
  // file read, resolved and browsed, a resolved list browsed as subfolders
  // (mode 1) or a fixed list (mode 2), and whether a special browse mode may
  // be left for a single file or folder (may ask).
  QStringList readFilenamesFromFile(const QString& path);
  void openStaticFilelist(const QString& listPath, bool clearFirst);
  void openStaticFilelist_ex(const QString& source, const QList<QFileInfo>& files, const QSet<QString>& folders,
                             browsingMode_t mode, int depth, bool clearFirst);
  bool allowSwitchToNormalModeByFile(const QString& path, bool isFile, bool subfolderLike);
  // Subfolder browsing (browse/filelist/subfolders.cpp): collects `folder`
  // down to `depth` levels and browses the result; `doRefresh` empties the
  // shown list first.
  void openFolderWithSubfolders_part2(const QString& folder, int depth, bool doRefresh);
  // Runs the event loop once when more than `intervalMs` passed since
  // `lastRun`, for long loops on the GUI thread.
  static void processEventsIfTimePassed(qint64& lastRun, qint64 intervalMs, QEventLoop::ProcessEventsFlags flags);
  // The list and subfolder parts over the window's ports; made on first use
  // once the opening road exists.
  class KMO_WindowBrowseLists* browseListParts();
  struct KMO_WindowBrowseListsDeleter {
    void operator()(KMO_WindowBrowseLists* parts) const;
  };
  std::unique_ptr<KMO_WindowBrowseLists, KMO_WindowBrowseListsDeleter> browseListParts_;

 public slots:
  // The actions "OpenFolderwSubfolders" and "OpenFileList", and the folder
  // panel's request to open a folder with its subfolders.
  void openFolderWithSubfolders();
  void openFileList();
  void openFolderWithSubfolders_ex(const QString& path);

  // ---- Hot-folder mode and the slideshow (browse/filelist/) ----
 public:
  // Hot-folder mode (browse/filelist/hotfolder_mode.cpp); the command is
  // hotfolderMode, each reported batch reaches openHotfolderFile.
  void turnHotfolderOn();
  void turnHotfolderOff(bool onlyIfActive);
  hotfolder_params_t mkHotfolderParams();
  // At closing: stops the slideshow and the watch and joins the hot-folder
  // worker's thread.
  void endBrowseModes();
  // The slideshow (browse/filelist/slideshow.cpp); the command is slideshowMode.
  void turnSlideshowOn();
  void turnSlideshowOff(bool onlyIfActive);
  // The window's side of both modes, made on first use (shared owners, so
  // that the window's destructor needs no knowledge of their types).
  class KMO_HotfolderMode& hotfolderModeParts();
  class KMO_SlideshowRunner& slideshowParts();
  std::shared_ptr<class KMO_WindowHotfolderHost> hotfolderHost;
  std::shared_ptr<KMO_HotfolderMode> hotfolderModeParts_;
  std::shared_ptr<KMO_SlideshowRunner> slideshowParts_;
 public slots:
  void slideshowNextFileSlot(int f);

  // ---- Undo stack, batch file lists, attributes and group transfer (fileops/) ----
 public:
  // The undo stack (fileops/undo_stack.cpp): push a finished operation's
  // record, keep the undo action's text and state, restore the check marks
  // and the current file after an undone copy or move, and empty the stack
  // when another folder is opened.
  void storeUndo(const struct KMO_Undo_record& record);
  void setUndoTitles(int count, const struct KMO_Undo_record& record);
  void restoreUndoSelectionActive(const struct KMO_Undo_record& record);
  void clearUndoIfNeeded(const QString& folder);
  // Empties the stack and the kept record and disables the undo action.
  void clearUndoStack();
  // The stack with the record kept for an undone copy or move; made on first use.
  class KMO_UndoStack& undoStack();
  // Batch targets (fileops/batch_files.cpp): whether a command meant for the
  // current file acts on the checked files, the files of that batch, and
  // the folder tree's refresh down to a folder a command has filled.
  bool multipleFileAction(int* count = nullptr);
  kmo_filelist_t selectedFileSetAndList();
  void refreshTreeToFolder(const QString& folder);

 private:
  struct kmo_batch_state_t batchState();
  struct KMO_UndoStackDeleter {
    void operator()(KMO_UndoStack* stack) const;
  };
  std::unique_ptr<KMO_UndoStack, KMO_UndoStackDeleter> undoStack_;
 public:

  // ---- Copy and move commands, their questions and undo (fileops/) ----
 public:
  // Copies or moves the target files as groups into `destination`; `mode`
  // is the operation word: 1 move, 2 reject, 4 no move confirmation
  // (fileops/mainwindow_copy_move.cpp).
  void copyOrMoveFilesTo(const kmo_filelist_t& files, const QString& destination, const QString& singleFile,
                         unsigned mode);
  // The information box after a copy, move, reject or rename, as the
  // preference "SummaryFileOperations" asks.
  void fileOpSummary(const struct KMO_Undo_record& record, bool progressShown);
  // The batch forms of the copy and move commands; a non-empty single file
  // is the one file to handle, else the list, else the checked files
  // (fileops/mainwindow_copy_move_commands.cpp).
  void copyFilesBatchSameFolder(const kmo_filelist_t& files, const QString& destination, const QString& singleFile);
  void moveFilesBatchSameFolder(const kmo_filelist_t& files, const QString& destination, const QString& singleFile);
  void copyFilesBatchSelectFolder(const kmo_filelist_t& files, const QString& singleFile);
  void moveFilesBatchSelectFolder(const kmo_filelist_t& files, const QString& singleFile);
  void copyFilesBatchSubFolder(const kmo_filelist_t& files, const QString& singleFile);
  void moveFilesBatchSubFolder(const kmo_filelist_t& files, const QString& singleFile);
  // Asks for a subfolder of the current folder, makes it when needed and
  // answers its path; empty when nothing can be used.
  QString makeSubfolderForCopyMove(const QString& verb, int count, const QString& shownFile,
                                   const QString& folderHint);
  // The folder dialog of the select-folder commands; empty when cancelled.
  QString selectFolderForCopyMove(const QString& title, const QString& lastTarget, const QString& currentFolder);
  // Undoing a copy and a move or reject (fileops/mainwindow_undo_copy_move.cpp):
  // true when the record is done with.
  bool undoCopy(const struct KMO_Undo_record& record);
  bool undoMove(const struct KMO_Undo_record& record, bool rejected);
  // The questions, boxes, progress dialog and folder dialog of the copy and
  // move commands and their undo, over function objects tests replace;
  // made on first use.
  class KMO_WindowCopyMove* copyMoveParts();
  struct KMO_WindowCopyMoveDeleter {
    void operator()(KMO_WindowCopyMove* parts) const;
  };
  std::unique_ptr<KMO_WindowCopyMove, KMO_WindowCopyMoveDeleter> copyMoveParts_;
  // The five recent copy and move targets, newest first, kept in the data
  // of the "CopyToSameFolder" and "MoveToSameFolder" actions and their
  // numbered and batch twins.
  void updateRecentCopyToFolders(const QString& folder);
  void updateRecentMoveToFolders(const QString& folder);

 public slots:
  // The copy and move commands of the action table
  // (fileops/mainwindow_copy_move_commands.cpp).
  void copyFileSameFolder();
  void copyFileSelectFolder();
  void copyFileSubFolder();
  void moveFileSameFolder();
  void moveFileSelectFolder();
  void moveFileSubFolder();
  void copyFilesBatchSameFolder();
  void copyFilesBatchSelectFolder();
  void copyFilesBatchSubFolder();
  void moveFilesBatchSameFolder();
  void moveFilesBatchSelectFolder();
  void moveFilesBatchSubFolder();
  // Undoes the newest record of the undo stack, opening its folder first
  // when another one is shown (fileops/mainwindow_undo_copy_move.cpp).
  void undoLastOp();

 public:
  // Each section below opens with its own access specifier.

  // ---- Rejecting, undeleting, clearing rejected files and drops onto folders (fileops/) ----
  // (fileops/mainwindow_reject.cpp, mainwindow_clear_rejected.cpp,
  // mainwindow_drop.cpp, mainwindow_reveal.cpp)
 public:
  // The folder the reject, selected, undelete and clearing commands work
  // against: the current file's folder, else the folder open in the
  // thumbnail list; empty when neither is known.
  QString fileOpsWorkingFolder();
  // The target of a single-file command: the current file, or in the grid
  // without raw reading the active thumbnail; empty for none.
  QString fileOpsSingleTarget();
  // The reject folder and the selected folder, made when missing; empty,
  // after a box, when they cannot be used.
  QString makeTrashAndReturn();
  QString makeSelectedAndReturn();
  // The list forms of the commands: a non-empty single file is the one file
  // to handle, else the list, else the checked files.
  void batchDeleteFiles(const kmo_filelist_t& files, const QString& singleFile);
  void batchMoveCurrentToSelected(const kmo_filelist_t& files, const QString& singleFile);
  void batchUnDeleteFiles(const kmo_filelist_t& files, const QString& singleFile);
  // Whether the working folder is a local reject folder, and the folder
  // undelete moves its files back into (empty when it cannot).
  bool undeleteEnabled();
  QString undeleteFolderName();
  // Shows a folder, or a file in its folder, in the desktop's file manager;
  // the parent is not used.
  static void openFileInFileManager(QWidget* parent, const QString& path);
  // The boxes and questions of these commands, over function objects tests
  // replace; made on first use.
  class KMO_WindowReject* rejectParts();
  struct KMO_WindowRejectDeleter {
    void operator()(KMO_WindowReject* parts) const;
  };
  std::unique_ptr<KMO_WindowReject, KMO_WindowRejectDeleter> rejectParts_;

  // ---- Renaming files, its dialog and commands, and passing a rename on (fileops/, browse/opening/) ----
 public:
  // The rename command for one file (a non-empty path), the files of a
  // list, or the checked files; the sources of thumbnail-list rows; the
  // engine run, whose counter advances; the undo of a type-10 record, true
  // when it is done with (fileops/mainwindow_rename_commands.cpp).
  void batchRenameFiles(const kmo_filelist_t& files, const QString& path);
  bool resolveRenameSource(const QList<int>& rows, QString& folder, QList<rename_source_t>& sources);
  rename_result_t renameFilesInternal(const QList<rename_source_t>& sources, rename_ruleset_t& rules,
                                      const QString& folder, int undoFlags);
  bool undoRename(const struct KMO_Undo_record& record);
  // The window's side of renaming: list, dialog, boxes, hand-over; made on first use.
  class KMO_WindowRename* renameParts();
  struct KMO_WindowRenameDeleter {
    void operator()(KMO_WindowRename* parts) const;
  };
  std::unique_ptr<KMO_WindowRename, KMO_WindowRenameDeleter> renameParts_;

  // ---- Folder panel: tree, favourites and their controller (folders/) ----
 public:
  // Marks the open folder in the folder tree and among the favourites
  // (folders/mainwindow_folder_panel.cpp).
  void markOpenFolder(const QString& folder);
  // The object name of the sender of the signal being handled; empty when
  // the call did not come from a signal.
  QString senderObjectName() const;

  // ---- Folder commands, volumes, recent lists, selection files, database clearing and frame saving (folders/, fileops/) ----
 public:
  // Volumes coming and going (folders/mainwindow_volumes.cpp): the image
  // caches and the metadata cache drop what they hold of a volume or
  // folder; the shown image, its list and the caches' work are unloaded.
  void clearCacheForVolume(const QString& volume);
  void unloadImageBase(bool clearTreeMonitor);
  // Whether the folder tree watches the folder and its ancestors, by its
  // drive (folders/mainwindow_folder_monitors.cpp).
  void installFolderMonitor(const QString& folder);
  // The recent lists (folders/mainwindow_recent_lists.cpp): files shown,
  // folders visited (position 0 first, 1 second), and the copy and move
  // target rows, whose actions' data are the lists themselves.
  void rememberCurrentFile(const QString& path, bool forget);
  void rememberFolder(const QString& folder, int position);
  void forgetFolder(const QString& folder);
  void loadRecentMoveToFolders();
  void loadRecentCopyToFolders();
  void loadRecentCopyMoveGeneric(const char* const* names, int count, const QStringList& list);
  void updateRecentCopyMoveGeneric(const char* const* names, int count, const QString& folder, const char* key);
  // Marking and moving on by `step` rows, and loading (or appending) the
  // marks from a selection file (folders/mainwindow_selection.cpp).
  void selectCurrentMoveToNextPrev(int step);
  void loadAppendSelectionFromFile(bool load);
  // The thumbnail database emptied (compacted with `vacuum`) while its
  // writer thread is paused (folders/mainwindow_thumbs_db.cpp).
  void clearThumbsDB(bool vacuum);
  // Background reading paused and resumed around a folder rename, and the
  // metadata workers and image readers still busy
  // (folders/mainwindow_folder_cache_control.cpp).
  void pauseAllCaches();
  void resumeAllCaches();
  int currentProcessingThreads();
  // Lists the shown folder again; `flush` drops its cached images and
  // metadata first (folders/mainwindow_folder_cache_control.cpp).
  void reloadCurrentFolder_ex(bool flush);
  // After a folder removal, and after a failed rename retry
  // (fileops/mainwindow_folder_ops.cpp).
  void folderRemoved(const QString& folder);
  void folderRenameError(const QString& oldPath, bool stillProcessing);
  // The window's side of these commands; made on first use.
  class KMO_WindowFolderCommands& folderCommands();
  class KMO_WindowFolderOps& folderOps();
  struct KMO_WindowFolderCommandsDeleter {
    void operator()(KMO_WindowFolderCommands* parts) const;
  };
  struct KMO_WindowFolderOpsDeleter {
    void operator()(KMO_WindowFolderOps* parts) const;
  };
  std::unique_ptr<KMO_WindowFolderCommands, KMO_WindowFolderCommandsDeleter> folderCommands_;
  std::unique_ptr<KMO_WindowFolderOps, KMO_WindowFolderOpsDeleter> folderOps_;
  // The folder of the last saved frame, for the next save of the run.
  QString frameSaveFolder;

 public slots:
  // The thumbnails grew past what the database stores: asks whether to
  // empty it (folders/mainwindow_thumbs_db.cpp).
  void clearThumbsDBSizeChanged();
  // Repaints the primary image window.
  void updateAll();

  // ---- Dock panels and the bottom bar (panels/) ----
 public:
  // The bar's styles and sizes from the interface style and bottom-bar
  // font, then its spacing and processing buttons (panels/mainwindow_bottom_bar.cpp).
  void setStatusBarStyles();
  // The focus-peaking buttons' marker colours.
  void setProcButtonsStyle();
  // The groups' gap allowances from one spacing, and their widths.
  void setStatusBarSpacing(int spacing);
  // The white-balance tune button's sample text for a display mode and
  // channel count; fewer than 3 channels change nothing.
  void setWBButtonWidth(int mode, int channels);
  // Shows the label indicator without a label and colours the label buttons.
  void showBottomBarLabels();
  // The label indicator and label buttons of the bar (panels/mainwindow_bottom_bar_rating.cpp).
  void setBottomBarLabel(int label, bool force);
  void setBottomLabelEditorColorAndTooltip();
  // Forgets the rating and label the bar and the XMP panel last showed, so
  // that the next show sets them anew.
  void clearXMPButtonsCache();
  void clearBottomBarShownValues();

 private:
  // Runs `f` with the bottom bar's environment: preferences, styles, fonts,
  // layout settings, processing actions and the primary scene.
  void withBottomBarEnv(const std::function<void(const struct kmo_bottom_bar_env_t&)>& f);

  // ---- Histogram, exposure statistics, EXIF panel, white-balance dialog, date ranges and the folder-filter bar (panels/) ----
  // The start-up state as a property the drop labels read: 0 or less until
  // start-up has finished.
  Q_PROPERTY(int startupState READ startupState)

 public:
  int startupState() const { return initialised; }
  // Feed the histogram and statistics panels from the raw processor after a
  // display, an exposure or an image change (panels/mainwindow_info_panels.cpp).
  void updateHistogram();
  void updateStatsWindow();
  // Dims the histogram, statistics and EXIF panels while the next file opens.
  void dimInformationPanels();
  // The EXIF panel's rows for the shown file, or an empty panel.
  void updateExif(const QString& path, const QString& pairedPath);

 private:
  // Asks the metadata decoder for a file's metadata, which the EXIF panel
  // waits for.
  void requestExifOf(const QString& file);
  // Reads the EXIF display values of the shown file; made on first use,
  // owned as a child object.
  class KMO_MetadataRW* exifPanelReader = nullptr;

  // ---- Interface style (prefs/) ----
 public:
  // Rebuilds the style tables, channel colours, dialog and menu styles and
  // the font record from the theme preferences; after the deferred start-up
  // also the scenes' background and marker settings
  // (prefs/mainwindow_interface.cpp).
  void runStyleFactory();
  // The panel, filmstrip and grid part of applyInterface.
  void applySubWindowsStyle();

  // ---- Culling commands and the rating and label panel (xmp/, panels/, mainwindow/) ----
 public:
  // The XMP writes of the main window for one file and for the checked
  // files (panels/mainwindow_culling_xmp.cpp, over xmp/kmo_culling.h).
  bool xmpWritable();
  bool checkXMPBeforeWrite(const QString& path, QString& otherFile, bool intoJpegAllowed);
  bool getXMPData_uc(const QString& path, const QByteArray& embeddedPacket, struct XMPData& data, unsigned mask);
  void patchOldExposure(struct XMPData& data);
  bool checkExistentFile(const QString& title, const QString& text, const QString& path, bool& warnAgain);
  void warnXMPWrite(const QString& path, bool& warnAgain);
  class QProgressDialog* makeBatchProgressDialog2(const QString& label, int maximum, QWidget* parent);
  int currentRowInData();
  // Ratings and labels of the current file and of the checked files.
  bool writeRatingLabel(int rating, int label, int step);
  struct KMO_Undo_record rememberForUndo(bool isLabel);
  bool ratingOrLabelChanged(const QString& path, int navigate, int step, unsigned kinds, bool dropFromList,
                            const QStringList& paths);
  void checkRatingActions(int rating);
  void checkLabelActions(int label);
  void batchRatingLabel(const kmo_filelist_t& files, int rating, int label, bool relative, const QString& path);
  bool undoBatchLabelOrRating(const struct KMO_Undo_record& record);
  // Titles and descriptions (panels/mainwindow_culling_iptc.cpp): one file
  // in the editor, several files in its batch form, and the undo.
  void editIPTC(int focus, const QString& path);
  void batchEditIPTC(int count);
  void batchEditIPTCDispatcher(const kmo_filelist_t& files, const QString& path);
  int runIPTCEditor(class KMO_IPTCEdit* dialog, int focus);
  void batchSetIPTC(const kmo_filelist_t& files, unsigned mask, const QString& title, const QString& description);
  bool undoBatchIPTC(const struct KMO_Undo_record& record);
  // Orientation written to XMP: the main view with the current file, one
  // file, the checked files, and the undo of a batch.
  bool rotateView(int step, bool writeToXMP, bool absolute, bool quiet, bool lockHeld, bool noBatch);
  bool rotateXMP(int step, bool quiet, const QString& path, int* previous, bool absolute);
  void batchRotate(const kmo_filelist_t& files, int step, const QString& path);
  bool undoBatchRotate(const struct KMO_Undo_record& record);
  // The culling commands' side of the window, made on first use; tests
  // replace its boxes.
  class KMO_WindowCulling& cullingParts();

 private:
  // Whether a single-file command goes to the checked files.
  bool cullingAsBatch();
  struct KMO_WindowCullingDeleter {
    void operator()(KMO_WindowCulling* parts) const;
  };
  std::unique_ptr<KMO_WindowCulling, KMO_WindowCullingDeleter> cullingParts_;
  // The boxes ticked in the last accepted batch title and description
  // edit: 1 title, 2 description.
  unsigned lastIPTCChoice_ = 0;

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
  // (mainwindow/mainwindow_enabling.cpp).
  bool isGridWithoutRawRead();
  void setGridControls();
  void disableRotationControls();
  void enableRotationControls();

  // The EXIF panel's feed, XMP look-up and the image-dependent controls
  // (mainwindow/mainwindow_exif_feed.cpp).
  struct XMPData getXMPIntermediate(const QModelIndex& index, const QString& path);
  bool isRaw(const QString& path, int mode);
  void changeChannelControls();
  // The bottom bar's rating buttons show `rating` (-1 rejected, 0 none);
  // the rating, reject and label buttons enabled or disabled, with `clear`
  // also unchecked (panels/mainwindow_bottom_bar_rating.cpp).
  void setBottomBarRatingButtons(int rating, bool force);
  void bottomBarRatingLabelEnable(bool enable, bool clear);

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

 private:
  // Set while fetchAllThumbnails waits for its thumbnails.
  bool fetchingAllThumbnails_ = false;
  // Builds the primary scene's GL resources again after a sleep.
  void restoreGLAfterSleep();


  // ---- Window events, grid and single-image switching, full screen, thumbnail sizes (mainwindow/, views/) ----
  // The window's state is kept in members declared above: `initialised`
  // (the interface is ready while above 0), `returnModes` (what the return
  // command undoes, last first: 0 full screen, 1 a single image opened from
  // the grid), `zoomPixelScale` (the pixel ratio given to the image views),
  // `lastHandledSize` (the window size at the last bottom-bar fitting),
  // `lastGridSize` and `gridResizeWanted` (the grid fitting pass).
 public:
  // Grid mode: the thumbnail grid fills the central area
  // (mainwindow/mainwindow_grid_switch.cpp).
  bool gridShown() const;
  // Whether the filmstrip panel leaves the window in grid mode, from
  // "GridHideFilmstripPanel" and where the panel is docked.
  bool gridHidesFilmstrip() const;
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
  // The grid view's cell width at the last fitting pass
  // (mainwindow/mainwindow_thumb_sizes.cpp).
  int lastGridItemWidth = 0;
  // Brings the fit actions and the view's fit mode in line after leaving
  // the grid onto the image that stayed open.
  void alignZoomAfterGrid();

 public slots:
  void restorePrevGeometry(QRect geometry);

 protected:
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // The dock and tool-bar areas offer no context menu.
  QMenu* createPopupMenu() override;

 public:

  // ---- External programs and passing files to programs and the file manager (fileops/) ----
  // (fileops/mainwindow_external_programs.cpp, mainwindow_program_checks.cpp)
 public:
  // Starts a slot's program with one file or a list of files: the slot is
  // the one whose run action is `senderAction`; an empty list means the
  // checked files, an empty `fileName` the current file.
  void runExternalProgramGeneric(const kmo_filelist_t& fileList, bool batchActions, bool multipleFiles);
  void runExternalProgramGeneric(const kmo_filelist_t& fileList, bool batchActions, bool multipleFiles,
                                 QAction* senderAction, const QString& fileName);
  // The missing-programs check; `fromPreferences` after the preferences
  // dialog has closed.
  void checkExternalProgramsPresenceEx(bool fromPreferences);
  // The boxes and the table dialog's run of these commands; made on first
  // use, tests replace them.
  class KMO_WindowExternalPrograms* externalProgramParts();

 public slots:
  // Has the file-name cache read the current folder again.
  void forceRefreshCurrentFolder();

 private:
  struct KMO_WindowExternalProgramsDeleter {
    void operator()(KMO_WindowExternalPrograms* parts) const;
  };
  std::unique_ptr<KMO_WindowExternalPrograms, KMO_WindowExternalProgramsDeleter> externalProgramParts_;

 public:

  // ---- Selection-driven action states, file-operation action texts, file context menu (mainwindow/, fileops/) ----
 public:
  // The file-operation entries of the menus for the current file or for the
  // targeted files (fileops/mainwindow_file_op_actions.cpp). `opts` is a
  // KMO_MenuMultiplexorOpts: 1 the current file changed, 2 the checked files
  // changed; `flags` bit 1 says that bit 2 states whether XMP is blocked.
  void fileMenuSetupOps(int opts, const QString& path, bool noFiles, int count, unsigned flags);
  void _setFileOpActions(const QString& path, bool noFile, bool xmpBlocked);
  void _selectionChangedCommonKeys(int count);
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

  // ---- Help menu windows, splash, tips and the update check (mainwindow/) ----
 signals:
  // The reply of the update check the user asked for, to its open window.
  void ev_fgUpdatesDownloaded(QByteArray body);

 public:
  // A background check's reply: offers the download page when the reply
  // names one; the check time is recorded in any case.
  void processBgUpdates(QByteArray body);
  // Stores the current time as "lastUpdatesCheck".
  void rememberUpdateCheckTime();
  // The update check's request on the server address setting; empty when
  // no address (or one other than https) is set.
  QUrl updateQuery(bool manual) const;

  // ---- Preferences dialog frame, its binding of controls and the applier (prefs/) ----
 public:
  // Runs the preferences dialog on the given section (-1: the section shown
  // last) and applies the accepted preferences (prefs/mainwindow_preferences.cpp).
  void showPreferencesSection(int section);
  // The applier's redisplay of the current image with rebuilt colour data,
  // and its forced refresh.
  void redisplayForPreferences();
  void forceImageRefreshForPreferences();

 private:
  // The main window's side of the applier, made on first use.
  std::shared_ptr<class KMO_WindowPrefsApplierPort> prefsApplierPort;

  // ---- Applying colour management, cache, decoding and XMP preferences (prefs/) ----
 public:
  // Runs the EXIF display editor of editExifPrefs (prefs/mainwindow_exif_prefs.cpp)
  // modally: 1 when accepted. Tests replace it. Unset: the dialog's own exec().
  std::function<int(class KMO_EXIF_Editor&)> exifEditorExec;

  // ---- Copying and swapping images and settings between windows (views/) ----

  // ---- Renaming the shown file in the running program (fileops/, browse/opening/) ----

  // ---- Folder panel volumes, check marks and preference sections (folders/) ----

 public:
  // Every mounted volume in the volume system's order, with the kind of
  // drive that volumeType gives for it; the per-volume settings table of
  // the preferences is filled from it each time the dialog opens.
  QList<KMO_InstalledVolumeInfo> systemVolumes();

  // ---- Sharpening state, panel visibility, embedded profiles (views/, render/, panels/) ----

  // ---- Opening and paging (browse/opening/opening_controller.h) ----
 public:
  class KMO_OpeningController* openingController() const { return openingController_; }

 private:
  KMO_OpeningController* openingController_ = nullptr;

};
