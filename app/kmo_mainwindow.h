#pragma once
// The main window: the hub that owns the settings, caches, processors and
// panels. Its member functions live in files named for their topic.
#include <QAtomicInteger>
#include <QHash>
#include <QList>
#include <QModelIndex>
#include <QPoint>
#include <QPointF>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVector>
#include <QMainWindow>
#include <QString>

#include "app/base/kmo_fontinfo.h"
#include "app/kmo_keyact.h"
#include "app/kmo_logger.h"
#include "app/base/kmo_prefs.h"
#include "app/kmo_slideshow.h"
#include "folders/base/kmo_mountinfo.h"
#include "mainwindow/kmo_gui.h"
#include "thumbnails/base/filter_settings.h"
#include "thumbnails/base/kmo_thumb_model.h"

class KMO_Settings;
class QCloseEvent;
class QPalette;

class KMO_MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // The graphics modes the entry point may choose; only OpenGL 2.1+ is used.
  enum KMO_GraphicsMode : int { OpenGL21 = 2 };

  explicit KMO_MainWindow(bool noCommandLine = true, int graphicsMode = OpenGL21, bool startupLogging = false,
                          int argc = 0, char** argv = nullptr, QWidget* parent = nullptr,
                          Qt::WindowFlags flags = Qt::WindowFlags());
  ~KMO_MainWindow() override;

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

  KMO_Prefs prefs;
  KMO_Logger logger;
  kmo_keyact_t keyact;
  kmo_fontinfo_t fonts;
  kmo_slideshow_t slideshow;
  quint32 prefsLoadReport = 0;

  int graphicsMode = OpenGL21;
  // 0 while constructing, 1 after the deferred start-up, -1 once closing.
  int initialised = 0;
  QString startupPath;
  bool runStartupOptions = false;
  // Raw decoding may be switched off by the preferences ("-enableraw" clears it).
  bool disableRawAllowed = true;
  bool folderOpenedSinceStart = false;
  QWidget* splash = nullptr;
  // "d", "w", "m", "t": normal closes today, in 7 days, in 30 days, in all.
  QHash<QString, qint32> runStats;

 public slots:
  // The deferred start-up, queued by the application object.
  void programInit(qint64 startTime);
  void setSplashPalete(const QPalette& palette);
  void aStateChanged(Qt::ApplicationState state);
  void asleep();
  void awake();
  void openDroppedFolder(const QString& path, int flags);
  void openDroppedFile(const QString& path, int row, unsigned flags);

 protected:
  void closeEvent(QCloseEvent* event) override;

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
  // The recent files and folders, newest first.
  QStringList recentFiles;
  QStringList recentFolders;
  // The file filter restored from the last run, and the one in force.
  filterSettings filesFilter;
  filterSettings currentFilter;
  // Work requested of the periodic refresh slots; only changed atomically.
  QAtomicInteger<quint32> pendingUpdates{0};
  // The statistics panel needs a recount.
  bool statsUpdateNeeded = false;
  // Connections by name that could not be made (zero in a sound build).
  int failedConnections = 0;

  // Multi-window copy and swap of the view grid (views/mainwindow_multiwindow.cpp).
  void copyFromOrSwapWithWindow(int window, const QString& name, bool swap);

 signals:
  void fileContextMenuActivated(QString path, QString action, QString extra);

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
  void contextMenuActivated(const QString& path, const QString& action, const QString& extra);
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
  void filmGridResizeHandler(int row);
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

  // Opening and paging (browse/opening/).
  void openFile();
  void nextFile();
  void prevFile();
  void openFileQueuedWithKnownName(const QString& path, bool clearQueue);
  void filmstripViewChanged(bool doPrefetch);
  void positionChanged(int row, int count);
  void openDroppedFile2(const QString& path, int window);

  // Folders, favourites and volumes (folders/).
  void foldersOpened();
  void addCurrentFolderToFavorites();
  void openThumbnailFolder(const QString& path);
  void openThumbnailFolderAndFile(const QString& path);
  void sameFavoriteClicked(const QString& path);
  void wantRevealFolder(const QModelIndex& index);
  void wantRefreshFolder(const QModelIndex& index);
  void drivesUnmounted(const QStringList& paths);
  void drivesMounted(const QList<KMO_MountInfo>& mounts);
  void doUnmount(const QString& path);
  void addFolderToFavorites(const QString& path);
  void unmountErrorHandler(const QString& path, int code, const QString& message, const QString& details);
  void openFolderWithSubfolders_ex(const QString& path);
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

  // Graphics driver check (render/).
  void warnAnisoFiltering();

  // Preferences (prefs/).
  void showPreferences();
  void editExifPrefs();
  void changeInterface(const QList<int>& changes);
};
