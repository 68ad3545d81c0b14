#pragma once
// KMO_OpeningController: opening files and folders and paging through the
// displayed list. It answers the paging keys and buttons, reload and the
// benchmark run, and the drops of files on the views and panels, and hands
// each to the opening road of the main view.
//
// It holds the opening road (made by the window's construction step that
// starts the file-name cache, handed over with setRoad) and answers the
// road's list follow-up port; its KMO_OpeningWindowSide answers for the
// window's place, the caches' start and pause and the processing lock's
// calls back, its KMO_OpenedFileInterface for the interface that follows an
// opened file, its KMO_PagingWindow for the window's side of the road's
// paging parts. Its command objects each own one concern over the road:
// the open commands and folder openings (KMO_OpenCommands), the thumbnail
// views' open queue (KMO_ThumbOpenQueue), the side-by-side windows'
// openings and cache answers (KMO_SecondaryOpenings), the rename follow-up
// (KMO_RenameFollowUp), the start-up file (KMO_StartupFile), paging and
// prefetch (KMO_PagingCommands), reload (KMO_ReloadCommands) and the
// benchmark run (KMO_BenchmarkCommands). GUI thread only.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "browse/opening/base/file_list_road_port.h"
#include "decode/corvid_wrapper_metatype.h"
#include "decode/jpeg_item.h"
#include "services/kmo_image_service.h"
#include "vocab/dual_file_info.h"
#include "vocab/kmo_filelist.h"
#include "vocab/prefetch_item.h"
#include "vocab/rename_result.h"

class KMO_OpenByPath;
class KMO_Context;
class KMO_FileNameCache;
class KMO_ImageControls;
class KMO_InfoPanelsPort;
class KMO_Prefs;
class KMO_RawProcessor;
class KMO_SelectionStates;
class KMO_ShownFile;
class KMO_StatusTexts;
class KMO_WindowActions;
class KMO_WindowCaches;
class KMO_WindowFilmstrip;
class QStatusBar;
class QWidget;
class folders_data_t;
class thumbnail_data_t;
struct kmo_gui_t;
struct kmo_interface_style_t;
struct kmo_keyact_t;
struct kmo_window_services_t;
class KMO_OpenCommands;
class KMO_OpenedFileInterface;
class KMO_OpeningRoad;
class KMO_OpeningWindowSide;
class KMO_RenameFollowUp;
class KMO_SecondaryOpenings;
class KMO_StartupFile;
class KMO_ThumbOpenQueue;
class KMO_BenchmarkCommands;
class KMO_PagingCommands;
class KMO_PagingWindow;
class KMO_ReloadCommands;
class kmo_file_list_service;
class kmo_file_ops_service;
class kmo_windows_service;

// What the opening commands ask of the window beyond their parts: the
// filmstrip's side of the thumbnail requests (null until made), the
// settings and prompts (made on first use), the feature set, the status
// bar, the information panels, and the image caches' prefetch requests,
// which reach the caches queued.
class KMO_OpeningControllerWindowPort {
 public:
  virtual ~KMO_OpeningControllerWindowPort() = default;
  virtual KMO_WindowFilmstrip* filmstripParts() const = 0;
  virtual kmo_window_services_t& windowServices() = 0;
  virtual quint32 featureSet() const = 0;
  virtual QStatusBar* statusBar() = 0;
  virtual KMO_InfoPanelsPort& infoPanels() = 0;
  virtual void prefetchRaw(const PrefetchItemList& items, int maxParallel) = 0;
  virtual void prefetchJpeg(const PrefetchItemList& items, int maxParallel) = 0;
};

// What the controller works through besides the window's side of the road;
// each is made before it and outlives its work.
struct kmo_opening_parts_t {
  // The dialogs' parent and the controller's.
  QWidget& window;
  KMO_Prefs& prefs;
  kmo_gui_t& gui;
  // 0 while constructing, 1 after the deferred start-up, -1 once closing.
  const int& initialised;
  // The displayed list and its check marks.
  KMO_Context& context;
  // The image caches and file-name cache; the recent files.
  KMO_WindowCaches& caches;
  KMO_WindowActions& actions;
  // The main view's processor, the thumbnail list and the folder panel's data.
  KMO_RawProcessor* rawProcessor;
  thumbnail_data_t* thumbnailData;
  folders_data_t* foldersData;
  // The actions and the dialogs' style sheet.
  kmo_keyact_t& keyact;
  kmo_interface_style_t& style;
  // The shown file, the check marks, the status bar's texts and the image
  // controls that follow an opened file.
  KMO_ShownFile& shownFile;
  KMO_SelectionStates& selectionStates;
  KMO_StatusTexts& statusTexts;
  KMO_ImageControls& imageControls;
  KMO_OpeningControllerWindowPort& late;
};

class KMO_OpeningController : public QObject, public KMO_FileListRoadPort, public kmo_image_service {
  Q_OBJECT

 public:
  // A child of `parts.window`.
  explicit KMO_OpeningController(const kmo_opening_parts_t& parts);
  ~KMO_OpeningController() override;

  // The opening road of the main view; null before it is made and after
  // releaseRoad.
  void setRoad(KMO_OpeningRoad* road);
  KMO_OpeningRoad* road() const override { return road_; }
  // Ends the secondary road and lets go of the road, and so do the
  // commands, before the window ends the road and the caches they use.
  void releaseRoad();
  // The file operations (the batch targets of a reload), the
  // side-by-side windows (the copies into them) and the list shown (the
  // grid's switch), which are made after this controller; the composition
  // root hands them over before any command runs.
  void connectServices(kmo_file_ops_service& fileOps, kmo_windows_service& windows,
                       kmo_file_list_service& fileList);

  // The views', panels' and folder panel's requests, connected to the
  // controller and its command objects.
  void connectViewSignals();
  // The window's interface that follows an opened file, for both roads,
  // and the window around the main road.
  KMO_OpenedFileInterface& openedFile() { return *openedFile_; }
  KMO_OpeningWindowSide& windowSide() { return *windowSide_; }
  // The command objects, children of the controller.
  KMO_OpenCommands& openCommands() { return *open_; }
  KMO_ThumbOpenQueue& thumbOpenQueue() { return *thumbQueue_; }
  KMO_SecondaryOpenings& secondaryOpenings() { return *secondary_; }
  KMO_RenameFollowUp& renameFollowUp() { return *rename_; }
  KMO_StartupFile& startupFile() { return *startup_; }

  // The paging, reload and benchmark commands, and the window's side of
  // the road's paging parts.
  KMO_PagingCommands& paging() { return *paging_; }
  KMO_ReloadCommands& reload() { return *reload_; }
  KMO_BenchmarkCommands& benchmark() { return *benchmark_; }
  KMO_PagingWindow& pagingWindow() { return *pagingWindow_; }

 public slots:
  // The views' GPU processing on or off.
  void setGPURendering(bool on) override;

  // The grid's visible rows.
  void filmGridResizeHandler(int currentIndexRow);

 private:
  // The service's and the road's folder openings, answered by the open
  // commands.
  void openStartupFolder(const QString& path) override;
  void openRecentFolder(const QString& path) override;
  bool folderOpenedSinceStart() const override;
  void clearFileList() override;
  void noRawFilesFound(const QString& folder, int mode) override;
  // The service's drive type of a path's volume (KMO_DriveType), and the
  // image caches' clearing and busy decodes.
  int volumeType(const QString& path) override;
  void clearCachesForVolume(const QString& volume) override;
  void clearJpegCache() override;
  int busyDecodes() override;

  // The other features' paging, prefetch, reload and benchmark settings,
  // answered by the commands.
  void goToFileByIndex(int row, int dir) override;
  void nextFile() override;
  void filmstripViewChanged(bool doPrefetch) override;
  void refreshFilmstripViewLater(int ms, bool doPrefetch) override;
  void positionChanged(int row, int count) override;
  void setPrefetchVolumeCap(int cap) override;
  quint32 benchmarkSettings() const override;
  void restoreBenchmarkSettings(quint32 settings) override;
  void reloadCurrentFile() override;

  // Frees the neighbour the road processed ahead.
  void dropPreparedNeighbour();

  const kmo_opening_parts_t parts_;
  kmo_file_ops_service* fileOps_ = nullptr;
  kmo_file_list_service* fileList_ = nullptr;
  KMO_OpeningRoad* road_ = nullptr;
  KMO_OpenedFileInterface* openedFile_ = nullptr;
  std::unique_ptr<KMO_OpeningWindowSide> windowSide_;
  KMO_OpenCommands* open_;
  KMO_ThumbOpenQueue* thumbQueue_;
  KMO_SecondaryOpenings* secondary_;
  KMO_RenameFollowUp* rename_;
  KMO_StartupFile* startup_;
  std::unique_ptr<KMO_PagingWindow> pagingWindow_;
  KMO_PagingCommands* paging_ = nullptr;
  KMO_ReloadCommands* reload_ = nullptr;
  KMO_BenchmarkCommands* benchmark_ = nullptr;
};
