#pragma once
// KMO_OpeningController: opening files and folders and paging through the
// displayed list. It answers the commands of the feature (open, the paging
// keys and buttons, reload, the benchmark run), the drops on the views and
// panels, the thumbnail views' open queue, the folder panel's choices and
// the answers of the image caches and the file-name cache, and hands each
// to the opening road of the main view or to the secondary road of the
// side-by-side windows.
//
// It holds the opening road (made by the window's construction step that
// starts the file-name cache, handed over with setRoad) and answers the
// road's list follow-up port; its KMO_OpeningWindowSide answers for the
// window's place, the caches' start and pause and the processing lock's
// calls back, its KMO_OpenedFileInterface for the interface that follows an
// opened file, its KMO_PagingWindow for the window's side of the road's
// paging parts. The paging, reload and benchmark commands are objects of
// their own (KMO_PagingCommands, KMO_ReloadCommands, KMO_BenchmarkCommands).
// The secondary road is its own, made on first use once the road exists.
// GUI thread only.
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
class KMO_CorvidMultiCache;
class KMO_FileNameCache;
class KMO_FolderOpening;
class KMO_ImageControls;
class KMO_InfoPanelsPort;
class KMO_JpegCache;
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
class KMO_OpenedFileInterface;
class KMO_OpeningRoad;
class KMO_OpeningWindowSide;
class KMO_SecondaryOpeningRoad;
class QTimer;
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

  // The controller's own connections: the caches' answers, and the views',
  // panels' and folder panel's requests.
  void connectRawCache(KMO_CorvidMultiCache& cache);
  void connectJpegCache(KMO_JpegCache& cache);
  void connectViewSignals();
  // The window's interface that follows an opened file, for both roads,
  // and the window around the main road.
  KMO_OpenedFileInterface& openedFile() { return *openedFile_; }
  KMO_OpeningWindowSide& windowSide() { return *windowSide_; }

  // The paging, reload and benchmark commands, and the window's side of
  // the road's paging parts.
  KMO_PagingCommands& paging() { return *paging_; }
  KMO_ReloadCommands& reload() { return *reload_; }
  KMO_BenchmarkCommands& benchmark() { return *benchmark_; }
  KMO_PagingWindow& pagingWindow() { return *pagingWindow_; }
  // The opening road of the secondary windows, made on first use; null
  // while the primary road does not exist.
  KMO_SecondaryOpeningRoad* secondaryRoad();
  // Ends the secondary road before the primary road it shares.
  void releaseSecondaryRoad();

  // The drive type of a path's volume (KMO_DriveType).
  int volumeType(const QString& path) override;
  // The image caches' clearing and busy decodes.
  void clearCachesForVolume(const QString& volume) override;
  void clearJpegCache() override;
  int busyDecodes() override;
  // Whether a folder was dropped on the window or a file requested by its
  // path since start; the start-up then leaves the folder it would open
  // alone.
  bool folderOpenedSinceStart() const override;
  void markFolderOpened() { folderOpenedSinceStart_ = true; }
  // Hands the road an empty list: the shown list and the views empty.
  void clearFileList() override;

  // Decodes the raw file the program starts on ahead of its opening.
  void decodeStartupFile(const QString& path);
  // Processes the start-up file ahead on a worker once it is decoded and
  // the display's settings are made.
  void prepareStartupFile(const QString& path);

 signals:
  // The side-by-side windows' menus follow a secondary display; answered
  // by their feature, connected by the composition root.
  void multiwindowMenusFollow();

 public slots:
  // Commands: opening.
  void openFile();
  void openFolder();
  // The views' GPU processing on or off.
  void setGPURendering(bool on) override;

  // A folder dropped on the views and panels, with the option bits of its
  // drop target; the folder the program was started with, one of the
  // recent folders, one another program asks for. Each counts as a folder
  // opened since start.
  void openDroppedFolder(const QString& path, int flags);
  void openStartupFolder(const QString& path) override;
  void openRecentFolder(const QString& path) override;
  void openRequestedFolder(const QString& path);
  // A file dropped on a secondary window.
  void openDroppedFile2(const QString& path, int window);

  // The thumbnail views: a chosen file, the grid's visible rows.
  void openFileQueuedWithKnownName(const QString& path, bool clearQueue);
  // Opens the newest request of the thumbnail views' queue once it is due;
  // `scheduleQueuedOpen` arms the one-shot wait for it on each request.
  void openFileQueuedByThumbView();
  void scheduleQueuedOpen();
  void filmGridResizeHandler(int currentIndexRow);

  // Folders chosen in the folder panel and the favourites; connected to
  // nothing else.
  void openThumbnailFolder(const QString& path);
  void openThumbnailFolderAndFile(const QString& path);
  void sameFavoriteClicked(const QString& path);

  // The image caches' answers for the side-by-side windows; those for the
  // main view go straight to the opening road.
  void openFile2CorvidOnly(QString file, CorvidData_wrapper* decoder, int window, uint flags);
  void openFile2CorvidAndJpeg(QString file, CorvidData_wrapper* decoder, JpegItem* item, int window,
                              uint flags);
  void openFile2JpegExists(QString file, QString jpeg, CorvidData_wrapper* decoder, int window, uint flags);
  void retryCorvid2(QString file, QString jpeg, int window);
  // An answer no side-by-side road takes: the main road's results release it.
  void cancelCorvidAndJpeg(QString file, CorvidData_wrapper* decoder);
  // A list handed to the road as if the file-name cache had delivered it.
  void getFileList(DualFileInfoList list, QString folder, KMO_FC_REFRESHFLAGS flags, QString requested,
                   rename_result_t rename, QStringList selected);
  void noRawFilesFound(const QString& folder, int mode) override;

  // A list delivered after a rename: the metadata decoder, both image
  // caches, the views, the recent files and the thumbnail database follow
  // the new names; the checked files stay checked under them.
  void rewriteForRename(const rename_result_t& rename);
  void rewriteRenamedSelection(const QStringList& selection, const rename_result_t& rename);

 private:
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

  struct SecondaryRoad;
  // The road's folder opening, null without a road; marks a folder opened
  // and frees the neighbour the road processed ahead.
  KMO_FolderOpening* folderOpening();
  // Frees the neighbour the road processed ahead.
  void dropPreparedNeighbour();
  // The thumbnail views' open delay in milliseconds.
  int queuedOpenDelayMs() const;

  const kmo_opening_parts_t parts_;
  kmo_file_ops_service* fileOps_ = nullptr;
  kmo_windows_service* windows_ = nullptr;
  kmo_file_list_service* fileList_ = nullptr;
  KMO_OpeningRoad* road_ = nullptr;
  std::unique_ptr<SecondaryRoad> secondary_;
  QTimer* queuedOpenTimer_ = nullptr;
  KMO_OpenedFileInterface* openedFile_ = nullptr;
  std::unique_ptr<KMO_OpeningWindowSide> windowSide_;
  std::unique_ptr<KMO_PagingWindow> pagingWindow_;
  KMO_PagingCommands* paging_ = nullptr;
  KMO_ReloadCommands* reload_ = nullptr;
  KMO_BenchmarkCommands* benchmark_ = nullptr;
  bool folderOpenedSinceStart_ = false;
};
