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
#include "browse/opening/base/kmo_file_hand_over.h"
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
#include "decode/kmo_corvid_multicache.h"
#include "decode/kmo_jpeg_cache.h"
#include "mainwindow/base/kmo_beep_port.h"
#include "mainwindow/base/kmo_processing_lock.h"
#include "mainwindow/base/kmo_processing_lock_host.h"
#include "processing/raw_processor.h"
#include "render/kmo_scene.h"
#include "tools/kmo_probe/raw_cache_run.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"

namespace kmo_probe {

namespace {

// The main window around the road, reduced to what a probe needs: the
// settings from the preferences, the delivered list as the shown list, the
// boxes noted instead of shown, everything else quiet.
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

  DualFileInfoList list;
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

  // The delivered list stands for the shown list.
  int indexOfPath(const QString& path) override {
    for (int i = 0; i < list.size(); ++i)
      if (list[i].mainFile.filePath().compare(path, Qt::CaseInsensitive) == 0) return i;
    return -1;
  }
  DualFileInfo fileInfoByPath(const QString& path) override {
    const int row = indexOfPath(path);
    if (row < 0) return {};
    DualFileInfo entry = list[row];
    if (!pair.isEmpty()) entry.pairedFile = QFileInfo(pair);
    return entry;
  }
  DualFileInfo fileDataForPath(const QString& path) override { return fileInfoByPath(path); }
  void clearFiles() override {}
  int filmstripCurrentRow() override { return -1; }
  void selectFilmstripRow(int) override {}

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

  void setFileActivationState(const QString&, int, bool) override {}
  QString selectedFileName(bool) override { return {}; }
  int rowCount() override { return list.size(); }
  void blockThumbSignals(bool) override {}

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

int clampedPref(KMO_Prefs& prefs, const char* key, int def, int low, int high) {
  return std::clamp(prefs.ints.value(QString::fromLatin1(key), def), low, high);
}

}  // namespace

struct OpenRoad::Parts {
  Parts(KMO_Prefs& prefs, KMO_RawProcessor& processor, KMO_ViewGrid& grid)
      : grid(grid),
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
                    window, handOver}) {
    rawCache.setInternalJpegOpenMode(rawSettings.internalJpegOpenMode);
    jpegCache.startProcessing();
    state.cachesRunning = true;
    fileCache->joinFlags = fileJoinFlags(prefs);
    caches.connectAnswers(results, [this](const QString& file, const QString& paired, int direction) {
      dispatch.retryCorvid(file, paired, direction);
    });
    // The file-name cache's delivery: its list becomes the shown list and
    // the requested file goes to the hand-over.
    QObject::connect(fileCache, &KMO_FileNameCache::signalFileListChanged, &receiver,
                     [this](DualFileInfoList list, QString, KMO_FC_REFRESHFLAGS flags, QString requested) {
                       window.list = list;
                       if (requested.isEmpty()) {
                         lock.clearProcessingLocks_ex(true, false, false);
                         return;
                       }
                       handOver.tryOpenFile(requested, flags);
                     });
    fileThread = startFileNameCacheThread(fileCache);
  }
  ~Parts() {
    fileThread->quit();
    fileThread->wait();
    delete fileThread;
  }

  KMO_ViewGrid& grid;
  KMO_OpeningState state;
  ProbeWindow window;
  KMO_SystemClock clock;
  KMO_DebugLog log;
  KMO_EventLoopPass events;
  RawCacheSettings rawSettings;
  KMO_CorvidMultiCache rawCache;
  KMO_JpegCache jpegCache;
  KMO_FileNameCache* fileCache;  // deleted with its thread
  QThread* fileThread = nullptr;
  QObject receiver;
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
};

OpenRoad::OpenRoad(KMO_Prefs& prefs, KMO_RawProcessor& processor, KMO_ViewGrid& grid)
    : parts_(std::make_unique<Parts>(prefs, processor, grid)) {}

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
  return run;
}

}  // namespace kmo_probe
