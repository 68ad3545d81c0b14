#include "tools/kmo_probe/open_road.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "app/base/kmo_prefs.h"
#include "browse/filelist/base/file_cache_settings.h"
#include "browse/filelist/base/file_ext_tables.h"
#include "browse/filelist/base/kmo_filenamecache.h"
#include "browse/opening/base/kmo_browse_mode_port.h"
#include "browse/opening/base/kmo_busy_cursor.h"
#include "browse/opening/base/kmo_cache_control_port.h"
#include "browse/opening/base/kmo_cache_results.h"
#include "browse/opening/base/kmo_extension_tables_port.h"
#include "browse/opening/base/file_list_metadata_port.h"
#include "browse/opening/base/file_list_road_port.h"
#include "browse/opening/base/file_list_window_port.h"
#include "browse/opening/base/kmo_file_hand_over.h"
#include "browse/opening/base/kmo_file_list_receiver.h"
#include "browse/opening/base/kmo_file_list_state.h"
#include "browse/opening/base/kmo_open_and_display.h"
#include "browse/opening/base/kmo_open_by_path.h"
#include "browse/opening/base/kmo_opening_dispatch.h"
#include "browse/opening/base/kmo_opening_model_port.h"
#include "browse/opening/base/kmo_opening_road_port.h"
#include "browse/opening/base/kmo_opening_window_port.h"
#include "browse/opening/base/kmo_paging_port.h"
#include "browse/opening/base/kmo_viewport_cursor_port.h"
#include "browse/opening/base/open_request_flags.h"
#include "browse/opening/file_name_cache_adapter.h"
#include "browse/opening/image_caches_adapter.h"
#include "browse/opening/main_display_adapter.h"
#include "browse/opening/thumb_list_adapter.h"
#include "browse/filelist/base/browsing_mode.h"
#include "decode/kmo_corvid_multicache.h"
#include "decode/kmo_jpeg_cache.h"
#include "mainwindow/base/kmo_beep_port.h"
#include "metadata/kmo_metadata_decoder.h"
#include "metadata/kmo_thread_controller.h"
#include "metadata/thread_control.h"
#include "mainwindow/base/kmo_processing_lock.h"
#include "mainwindow/base/kmo_processing_lock_host.h"
#include "processing/raw_processor.h"
#include "render/kmo_scene.h"
#include "thumbnails/thumbnail_data.h"
#include "tools/kmo_probe/metadata_outcome.h"
#include "tools/kmo_probe/raw_cache_run.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"

namespace kmo_probe {

namespace {

// The main window around the road, reduced to what a probe needs: the
// settings from the preferences, the thumbnail model's lookups, the boxes
// noted instead of shown, everything else quiet.
class ProbeWindow : public KMO_SettingsPort,
                    public KMO_PromptPort,
                    public KMO_ExtensionTablesPort,
                    public KMO_OpeningModelPort,
                    public KMO_BrowseModePort,
                    public KMO_OpeningWindowPort,
                    public KMO_CacheControlPort,
                    public KMO_PagingPort,
                    public KMO_ThumbActivationPort,
                    public KMO_RoadInterfacePort,
                    public KMO_RoadEndPort,
                    public KMO_ViewportCursorPort,
                    public KMO_ProcessingLockHost,
                    public KMO_BeepPort {
 public:
  explicit ProbeWindow(KMO_Prefs& prefs) : prefs_(prefs) {}

  KMO_ThumbListAdapter* thumbs = nullptr;
  QString pair;  // the paired image asked for on the command line
  QStringList boxes;

  // Settings.
  int intValue(const QString& key, int def) override { return prefs_.ints.value(key, def); }
  QString stringValue(const QString& key) override { return prefs_.strings.value(key); }

  // Prompt: the box is noted and answered with OK.
  bool exec(const KMO_MessageBox& box) override {
    boxes << box.title;
    fprintf(stderr, "box: %s: %s\n", qPrintable(box.title), qPrintable(box.text));
    return true;
  }
  QString getOpenFileName(const QString&, const QString&, const QString&) override { return {}; }
  QString getExistingDirectory(const QString&, const QString&) override { return {}; }

  extFileListInfo_t buildFileExtData() override { return ::buildFileExtData(prefs_); }

  // The thumbnail model's lookups, with the paired image asked for on the
  // command line put in.
  int indexOfPath(const QString& path) override { return thumbs->indexOfPath(path); }
  DualFileInfo fileInfoByPath(const QString& path) override {
    DualFileInfo entry = thumbs->fileInfoByPath(path);
    if (!pair.isEmpty() && !entry.mainFile.filePath().isEmpty()) entry.pairedFile = QFileInfo(pair);
    return entry;
  }
  DualFileInfo fileDataForPath(const QString& path) override { return fileInfoByPath(path); }
  void clearFiles() override { thumbs->clearFiles(); }
  int filmstripCurrentRow() override { return thumbs->filmstripCurrentRow(); }
  void selectFilmstripRow(int row) override { thumbs->selectFilmstripRow(row); }

  browsingMode_t browsingMode() override { return BrowseFolder; }
  bool allowSwitchToNormalModeByFile(const QString&, bool, bool) override { return true; }
  void turnHotfolderOff(bool) override {}
  void turnSlideshowOff(bool) override {}
  void openStaticFilelist(const QString&, bool) override {}

  void setCurrentFolder(const QString&) override {}
  bool gridShown() override { return false; }
  void switchGrid(bool, bool) override {}
  bool fullscreenChecked() override { return false; }
  void raiseWindow() override {}
  void showFolderPanel() override {}
  void currentFolderChanged(const QString&) override {}
  void setProcessCurrentDir(const QString&) override {}

  void startAllCaches() override {}
  void setMDFetcherThreads(const QString&) override {}
  void pauseThumbnailFetcher() override {}

  void goToFileByIndex(int, int) override {}

  void setFileActivationState(const QString& path, int state, bool select) override {
    thumbs->setFileActivationState(path, state, select);
  }
  QString selectedFileName(bool firstIfNone) override { return thumbs->selectedFileName(firstIfNone); }
  int rowCount() override { return thumbs->rowCount(); }
  void blockThumbSignals(bool on) override { thumbs->blockThumbSignals(on); }

  bool gridViewVisible() override { return false; }
  bool isGridWithoutRawRead() override { return false; }
  bool filmstripOnScreen() override { return false; }
  void showFoldersPanel() override {}
  bool isRaw(const QString& path, int) override {
    return ::buildFileExtData(prefs_).rawExt.contains(QFileInfo(path).suffix().toUpper());
  }
  bool fileSelected(const QString&) override { return false; }
  void setCurrentFile(const QString&, unsigned) override {}
  void fileMenuSetupOps(int, const QString&, bool, int, unsigned) override {}
  void setXMPFromGrid() override {}
  void noFile(int, bool) override {}
  void clearMainProcessorData() override {}
  void unsupportedImage(const QString& text, const QString&) override { boxes << text; }
  void clearExifDisplay() override {}
  void updateExif(const QString&, const QString&) override {}
  void dimInformationPanels() override {}
  bool histogramDisabled() override { return false; }
  void disableHistogram(bool) override {}
  void setWBSB(bool) override {}
  void updateStatusBar(float, int) override {}
  void updateStatusBarSelectionStatus(bool) override {}
  void updateStatusBarFilename(bool, const QString&) override {}
  void setStatusBarUpdatesEnabled(bool) override {}
  void setActionEnabled(const QString&, bool) override {}
  void scheduleFilmstripViewTimer(int) override {}

  void runPrefetch(int, int, int) override {}
  int computeNextOp() override { return 0; }
  void invokeNextOp(int) override {}
  bool nextBenchmarkStep() override { return false; }

  Qt::CursorShape viewportCursor() override { return cursor_; }
  void setViewportCursor(Qt::CursorShape shape) override { cursor_ = shape; }

  bool thumbQueueHasPaths() override { return false; }
  void restoreCursor() override {}
  int startThumbQueue() override { return 0; }
  void restartFilmstripLater() override {}

  void beep() override { fprintf(stderr, "beep\n"); }

 private:
  KMO_Prefs& prefs_;
  Qt::CursorShape cursor_ = Qt::ArrowCursor;
};

// The start of the road: a listed file handed on to the dispatch stage on
// the next event pass, as the window's queued connection does.
class RoadStart : public KMO_OpeningRoadPort {
 public:
  explicit RoadStart(KMO_OpeningDispatch& dispatch) : dispatch_(dispatch) {}
  void internalFetchedFile(const QString& file, const QString& paired, int direction, unsigned flags) override {
    QTimer::singleShot(0, [this, file, paired, direction, flags] {
      dispatch_.openFetchedFile(file, paired, direction, flags);
    });
  }

 private:
  KMO_OpeningDispatch& dispatch_;
};

// The panels, caption, folder tree and undo around the list, which the
// probe does not show: quiet.
class ProbePanels : public KMO_FileListWindowPort {
 public:
  void setFolderCaption(const QString&) override {}
  void setMessageText(const QString&) override {}
  void disableMessage() override {}
  void enableFilesSelectionActions(bool) override {}
  void noFile(int, bool) override {}
  bool gridWithoutRawRead() const override { return false; }
  void rememberFolder(const QString&) override {}
  void expandFolder(const QString&) override {}
  void checkMultiwindowFiles() override {}
  void singleWindowMode() override {}
  void rememberFilmstripPosition() override {}
  void restoreFilmstripPosition() override {}
  void forgetFilmstripPosition() override {}
  void positionChanged(int, int) override {}
  void offerFilterRestore(const QString&) override {}
  void clearFilteringPanel() override {}
  void rewriteForRename(const rename_result_t&) override {}
  void rewriteRenamedSelection(const QStringList&, const rename_result_t&) override {}
  void restoreUndoSelection(const QStringList&) override {}
  void undoLastOp() override {}
};

// The metadata the receiver asks for goes to the controller's decoder; the
// list-folder bookkeeping of the metadata cache is left out.
class ProbeMetadata : public KMO_FileListMetadataPort {
 public:
  explicit ProbeMetadata(thumbnail_data_t& thumbs) : thumbs(thumbs) {}
  void cleanupMissingFiles(const QString& folder, const DualFileInfoList& list) override {
    thumbs.decoder->cleanupMissingFiles(folder, list);
  }
  void setListFolders(const QSet<QString>&) override {}
  void decodeFiles(const DualFileInfoList& list, unsigned mask, unsigned queueFlags) override {
    thumbs.decoder->decodeFiles(list, mask, queueFlags);
  }
  void clearListQueue() override {}

 private:
  thumbnail_data_t& thumbs;
};

// A delivery without a file to open ends the road: the lock is freed.
class ProbeNoFile : public KMO_FileListRoadPort {
 public:
  explicit ProbeNoFile(KMO_ProcessingLock& lock) : lock(lock) {}
  void noRawFilesFound(const QString& folder, int) override {
    fprintf(stderr, "no files to show in %s\n", qPrintable(folder));
    lock.clearProcessingLocks_ex(true, false, false);
  }
  void reloadCurrentFile() override {}

 private:
  KMO_ProcessingLock& lock;
};

constexpr int kThumbWorkers = 2;
constexpr unsigned kAllThreadKinds = 0xFFFFFFFFu;

int clampedPref(KMO_Prefs& prefs, const char* key, int def, int low, int high) {
  return std::clamp(prefs.ints.value(QString::fromLatin1(key), def), low, high);
}

}  // namespace

struct OpenRoad::Parts {
  Parts(KMO_Prefs& prefs, KMO_RawProcessor& processor, KMO_ViewGrid& grid, KMO_Shortcuts& shortcuts)
      : grid(grid),
        threads(kThumbWorkers),
        thumbs(kDefaultMetadataOptions, 0, 0, kDefaultDisplaySize, &threads, &shortcuts, nullptr),
        thumbList(thumbs),
        metadata(thumbs),
        window(prefs),
        rawSettings(rawCacheSettings(prefs)),
        rawCache(1, rawSettings.slotCount, rawSettings.maxRawMpix, rawSettings.optionBits, nullptr,
                 rawSettings.coolscanGamma),
        jpegCache(clampedPref(prefs, "JpegCacheThreads", 2, 1, 8), clampedPref(prefs, "JpegCacheSize", 4, 2, 40)),
        fileCache(new KMO_FileNameCache(::buildFileExtData(prefs), 0.0f, fileArrivalDelay(prefs))),
        caches(rawCache, jpegCache),
        fileCachePort(*fileCache),
        lock(clock, log, window, events, window),
        cursor(window),
        display(state, window, log, processor, grid),
        openAndDisplay(state, {caches, lock, window, window, window, display, window, window, clock, log}),
        results(window, caches, openAndDisplay, lock, log),
        dispatch(state, {caches, results, window, window, lock, window, window, events, cursor, window, log}),
        roadStart(dispatch),
        handOver({window, window, window, roadStart, lock, log}),
        openByPath({state, lock, clock, log, window, window, window, window, fileCachePort, window, window, window,
                    window, handOver}),
        noFile(lock),
        receiver(state, browsing, listState, lock,
                 {window, thumbList, metadata, window, panels, fileCachePort, handOver, roadStart, noFile, window,
                  log}) {
    window.thumbs = &thumbList;
    rawCache.setInternalJpegOpenMode(rawSettings.internalJpegOpenMode);
    jpegCache.startProcessing();
    state.cachesRunning = true;
    fileCache->joinFlags = fileJoinFlags(prefs);
    caches.connectAnswers(results, [this](const QString& file, const QString& paired, int direction) {
      dispatch.retryCorvid(file, paired, direction);
    });
    // The file-name cache's delivery goes to the file-list receiver, which
    // installs the list in the thumbnail model and opens the requested file.
    QObject::connect(fileCache, &KMO_FileNameCache::signalFileListChanged, &context,
                     [this](DualFileInfoList list, QString folder, KMO_FC_REFRESHFLAGS flags, QString requested,
                            rename_result_t rename, QStringList selected) {
                       receiver.getFileList(list, folder, flags, requested, rename, selected);
                     });
    fileThread = startFileNameCacheThread(fileCache);
  }
  ~Parts() {
    fileThread->quit();
    fileThread->wait();
    delete fileThread;
    threads.exitThreads(kAllThreadKinds);
    threads.joinThreads(kAllThreadKinds, 5000);
  }

  KMO_ViewGrid& grid;
  KMO_ThreadController threads;
  thumbnail_data_t thumbs;
  KMO_ThumbListAdapter thumbList;
  ProbeMetadata metadata;
  ProbePanels panels;
  KMO_OpeningState state;
  kmo_browsing_t browsing;
  KMO_FileListState listState;
  ProbeWindow window;
  KMO_SystemClock clock;
  KMO_DebugLog log;
  KMO_EventLoopPass events;
  RawCacheSettings rawSettings;
  KMO_CorvidMultiCache rawCache;
  KMO_JpegCache jpegCache;
  KMO_FileNameCache* fileCache;  // deleted with its thread
  QThread* fileThread = nullptr;
  QObject context;
  KMO_ImageCachesAdapter caches;
  KMO_FileNameCacheAdapter fileCachePort;
  KMO_ProcessingLock lock;
  KMO_BusyCursor cursor;
  KMO_MainDisplayAdapter display;
  KMO_OpenAndDisplay openAndDisplay;
  KMO_CacheResults results;
  KMO_OpeningDispatch dispatch;
  RoadStart roadStart;
  KMO_FileHandOver handOver;
  KMO_OpenByPath openByPath;
  ProbeNoFile noFile;
  KMO_FileListReceiver receiver;
};

OpenRoad::OpenRoad(KMO_Prefs& prefs, KMO_RawProcessor& processor, KMO_ViewGrid& grid, KMO_Shortcuts& shortcuts)
    : parts_(std::make_unique<Parts>(prefs, processor, grid, shortcuts)) {
  parts_->threads.startThreads(THR_WORKER, kThumbWorkers);
}

OpenRoad::~OpenRoad() = default;

OpenRoadRun OpenRoad::open(const QString& file, const QString& pair, int timeoutMs) {
  Parts& p = *parts_;
  p.window.pair = pair;
  using namespace open_flags;
  p.openByPath.openDroppedFile(file, 0, ClearThumbQueue | CheckExtension | LeaveGrid | Raise | AskLeaveMode);
  QElapsedTimer clock;
  clock.start();
  while (p.lock.isHeld() && clock.elapsed() < timeoutMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);

  OpenRoadRun run;
  KMO_Scene* scene = p.grid.scene(-1);
  run.displayed = scene->imageShown;
  run.orientation = scene->orientation;
  run.shaderMode = scene->currentShader;
  run.zoom = p.grid.view(-1)->currentZoom();
  run.lockReleased = !p.lock.isHeld();
  run.shownIndex = p.state.currentImageIndex;
  run.colourName = p.display.shownProfileKey();
  run.boxes = p.window.boxes;
  for (int row = 0; row < p.thumbList.rowCount(); ++row) run.listed << p.thumbList.itemAt(row).mainFile.filePath();
  run.activeFile = p.thumbList.itemAt(p.thumbList.activeRow()).mainFile.filePath();
  return run;
}

}  // namespace kmo_probe
