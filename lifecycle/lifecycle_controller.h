#pragma once
// The start-up and shut-down controller: the deferred start-up once the
// window is shown and its completion, the choice of what to open at start,
// the check of the global folders, the closing sequence with the saving of
// the interface state and the order in which the window's parts are
// released, the system's sleep and wake, and the processor and graphics
// checks the start-up makes.
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

#include "services/kmo_lifecycle_service.h"
#include "window/program_state.h"

class KMO_BarLayoutPort;
class KMO_GlobalFoldersQuestion;
class KMO_ImageControls;
class KMO_Prefs;
class KMO_PrefsDialogService;
class KMO_RawProcessor;
class KMO_RenameDialog;
class KMO_ReturnStepsPort;
class KMO_ShownFile;
class KMO_Slideshow_dialog;
class KMO_StartupPrompts;
class KMO_WindowActions;
class KMO_WindowCaches;
class KMO_WindowFilterHost;
class KMO_Settings;
class KMO_ViewSettingsTarget;
class KMO_subfolderDialog;
class QCloseEvent;
class QDesktopWidget;
class QDir;
class QMainWindow;
class QProgressDialog;
class QTimeLine;
class QWidget;
class folders_data_t;
class thumbnail_data_t;
struct filterSettings;
struct kmo_keyact_t;
class kmo_display_service;
class kmo_file_list_service;
class kmo_image_service;
class kmo_windows_service;
struct kmo_gui_t;
struct kmo_interface_style_t;

// What starting and closing ask of the window beyond their parts: the
// objects made in later construction steps or on first use (null until
// made), the start-up state, the feature set and load report of the run,
// the screens' pixel ratios, and the layout's bar and return steps.
class KMO_LifecycleWindowPort {
 public:
  virtual ~KMO_LifecycleWindowPort() = default;
  // 0 while constructing, 1 after the deferred start-up, -1 once closing.
  virtual void setStartupState(int state) = 0;
  virtual quint32 featureSet() const = 0;
  virtual quint32 loadReport() const = 0;
  // The main view's processor, released with the window's caches.
  virtual KMO_RawProcessor* rawProcessor() const = 0;
  virtual QWidget* splash() const = 0;
  virtual QDesktopWidget* desktop() const = 0;
  virtual QTimeLine* animatedWBTimeline() const = 0;
  virtual QTimeLine* periodicTimeline() const = 0;
  virtual KMO_subfolderDialog* subfolderDialog() const = 0;
  virtual KMO_Slideshow_dialog* slideshowDialog() const = 0;
  virtual KMO_RenameDialog* renameDialog() const = 0;
  // What the subfolder and rename dialogs would hold while not made: the
  // stored settings they are made with; nullopt before they are read.
  virtual std::optional<bool> unmadeSubfolderCompleter() const = 0;
  virtual std::optional<rename_dialog_state_t> unmadeRenameDialogState() const = 0;
  // The thumbnail list's filtering pass, and the filter restored from the
  // last run that stands while there is none.
  virtual KMO_WindowFilterHost* filterHost() const = 0;
  virtual const filterSettings& filesFilter() const = 0;
  virtual KMO_BarLayoutPort& barLayout() = 0;
  virtual KMO_ReturnStepsPort& returnSteps() = 0;
  virtual void evaluateScreenRetina() = 0;
  virtual void changeMainScreenRetina() = 0;
};

// What the controller works through; each is made before it and outlives
// its work.
struct kmo_lifecycle_parts_t {
  // The window as the closing command, the dialogs and the saved and
  // restored dock layout see it.
  QMainWindow& window;
  KMO_Prefs& prefs;
  kmo_gui_t& gui;
  kmo_interface_style_t& style;
  // The graphics mode the program was started in.
  int graphicsMode;
  // The recent submenus, the shown file's view position, the folder panel's
  // data and the preferences dialog.
  KMO_WindowActions& actions;
  KMO_ShownFile& shownFile;
  folders_data_t* foldersData;
  KMO_PrefsDialogService* prefsService;
  // The opening feature, which holds the road and opens the start-up file
  // or folder.
  kmo_image_service& images;
  // 0 while constructing, 1 after the deferred start-up, -1 once closing.
  const int& initialised;
  kmo_keyact_t& keyact;
  // The image caches, the metadata threads and the processing lock.
  KMO_WindowCaches& caches;
  KMO_ImageControls& imageControls;
  // The thumbnail list.
  thumbnail_data_t* thumbnailData;
  KMO_LifecycleWindowPort& late;
  // The display's colour management, sharpener and focus peaking, the
  // thumbnail grid, and the image windows (one of them again at start and
  // before a sleep).
  kmo_display_service& display;
  kmo_file_list_service& fileList;
  kmo_windows_service& windows;
  // The display controls the restored view settings go through.
  std::shared_ptr<KMO_ViewSettingsTarget> viewSettings;
};

class KMO_LifecycleController : public QObject, public kmo_lifecycle_service {
  Q_OBJECT

 public:
  explicit KMO_LifecycleController(const kmo_lifecycle_parts_t& parts, QObject* parent = nullptr);
  ~KMO_LifecycleController() override;

  // The questions and message windows of the start-up; tests replace them.
  std::shared_ptr<KMO_StartupPrompts> startupPrompts;
  // Set by the application when no file or folder was named on the command
  // line: the start-up preferences then choose what to open.
  void setRunStartupOptions(bool run) { runStartupOptions_ = run; }
  // The file or folder named on the command line or chosen by the start-up
  // preferences, opened once start-up has finished; empty when none is.
  const QString& startupPath() const { return startupPath_; }
  void setStartupPath(const QString& path) { startupPath_ = path; }
  // Asks for the decode of the start-up file, named on the command line or
  // by an open-document event, ahead of its opening: once per file, from
  // the moment the window is made.
  void decodeStartupFileAhead();

  // Processor features.
  static void initCPU();
  // Refuses processors without SSE3: a message, then the event loop exits with 1.
  void checkCPU();
  static bool isFC16();
  static bool isAVX2();
  // The "UseAVX2" switch (initially on).
  static void setAVX2Switch(int value);
  // Graphics suitability: a renderer known to draw the GPU processing
  // wrongly or too slowly, and a computer model with such graphics.
  static bool badGPU(const QString& description);
  static bool badGraphicsModel();

  // Applies the display state of the last run that `settings` (opened on
  // "LastUsed") holds; an absent key leaves that part of the display as it is.
  void restoreViewSettings(KMO_Settings& settings);
  // Chooses what to open at start from the start-up preferences when no
  // start-up path was named; true when it set one.
  bool execStartupOptions();
  // Asks the user what to do about unusable global folders; replaced by
  // tests. Made on first use when empty.
  std::shared_ptr<KMO_GlobalFoldersQuestion> globalFoldersQuestion;

  // The closing sequence, run by the window's close event: stops the
  // background work, saves the interface state, ends the debug log and
  // records the run. It runs once; later close events are only accepted.
  void closeEvent(QCloseEvent* event);
  // Writes the interface state of the run (window, panels, views, filters,
  // dialogs) to the group "LastUsed".
  void saveProgramState();
  // Hides the side panels the user has shown with the hide-all cause, so
  // the user's choice stays, then deletes them (the folders panel stays).
  void closeDockWindows();
  // Whether the closing sequence got the image-processing lock. When it did
  // not, an opening may still use the image caches and the view grid, and
  // they are left to the end of the process.
  bool processingLockAtClose() const { return processingLockAtClose_; }

 public slots:
  // The command that ends the program: closes the window.
  void close();
  // The deferred start-up, queued by the application object once the
  // window is shown.
  void programInit(qint64 startTime);
  // The last step of the start-up, queued by programInit.
  void afterProgramInit(bool startupsHistory, qint64 startTime);
  // The dock layout and the floating panels restored on timers.
  void restoreStateSlot();
  void restorePanelsSlot();
  void restorePanelsSlot2();
  // The system's sleep and wake, and the application's state changes.
  void asleep();
  void awake();
  void aStateChanged(Qt::ApplicationState state);

 signals:
  // What starting and closing ask of the other features; the composition
  // root connects each to the feature that does it.
  // The focus-peaking mode of the display controls applied to the views.
  void wantFocusPeakingApplied();
  // The search for external programs, or the check that the chosen ones
  // are still there; queued.
  void wantExternalProgramsSearched();
  void wantExternalProgramsChecked();
  // The start-up file decoded ahead of its opening, processed ahead once
  // it is decoded (on a worker), and opened.
  void wantStartupFileDecoded(const QString& path);
  void wantStartupFilePrepared(const QString& path);
  void wantStartupFileOpened(const QString& path);
  // The folders panel was opened.
  void foldersPanelOpened();
  // The what's-new page and the tips window.
  void wantWhatsNew();
  void wantTips();
  // The background update check stops.
  void wantUpdateCheckStopped();
  // The list browsing modes end (hot folder, slideshow, fixed lists).
  void wantBrowseModesEnded();
  // The layout: the bottom bar's items taken out at close, full screen,
  // the hide-all command and the folder tree's limit to `path` restored.
  void wantStatusBarCleared();
  void wantFullScreen();
  void wantAllWindowsHidden();
  void foldersFilteringRestored(bool on, const QString& path);

 private:
  // Whether GPU rendering may be switched on: "GPUProcessing2" on, float
  // textures on the main scene's context and "GpuMemoryUsage" above 1.
  bool GPURenderingPossible() override;
  // The working space of raw data for both raw processors: an index of the
  // output colour spaces, 0 (sRGB) without colour management.
  void setInternalRawProfile(int index) override;
  // Publishes the display's colour management for the worker threads.
  void publishDisplayColorManagement() override;
  // Reports the configured global folders that are missing or unusable and
  // offers to edit the preferences, to go on, or to switch the check off.
  int checkGlobalFolders() override;

  // The deferred start-up's steps; each answers false when the start-up
  // must stop (exit asked, or the window closing).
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
  // The Lab and float conversion record for the workers.
  void publishColorData(int thumbnailProfile);
  // Builds the primary scene's GL resources again after a sleep.
  void restoreGLAfterSleep();
  // Writes a progress line when "StartupLogging" is above 0.
  void startupLog(const char* line) const;

  const kmo_lifecycle_parts_t parts_;
  bool runStartupOptions_ = false;
  QString startupPath_;
  // The start-up file whose decode was asked for ahead.
  QString decodeAsked_;
  // Set when the run's exit code 1 has been asked for during the start-up.
  bool startupExitAsked_ = false;
  // The progress dialog that OpenGL initialisation may make.
  QProgressDialog* startupProgress_ = nullptr;
  bool processingLockAtClose_ = true;
};
