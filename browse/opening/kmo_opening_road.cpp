#include "browse/opening/kmo_opening_road.h"

#include <QObject>

#include "browse/filelist/base/browsing_mode.h"
#include "browse/filelist/base/kmo_filenamecache.h"
#include "browse/opening/base/kmo_benchmark.h"
#include "browse/opening/base/kmo_busy_cursor.h"
#include "browse/opening/base/kmo_cache_exchange.h"
#include "browse/opening/base/kmo_clock_port.h"
#include "browse/opening/base/kmo_event_pass_port.h"
#include "browse/opening/base/kmo_file_list_receiver.h"
#include "browse/opening/base/kmo_file_list_state.h"
#include "browse/opening/base/kmo_folder_opening.h"
#include "browse/opening/base/kmo_log_port.h"
#include "browse/opening/base/kmo_open_and_display.h"
#include "browse/opening/base/kmo_open_by_path.h"
#include "browse/opening/base/kmo_opening_dispatch.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/base/kmo_paging.h"
#include "browse/opening/base/kmo_paging_window_port.h"
#include "browse/opening/base/kmo_prefetch_planner.h"
#include "browse/opening/base/kmo_processing_lock.h"
#include "browse/opening/base/kmo_reload.h"
#include "browse/opening/base/kmo_road_end_port.h"
#include "browse/opening/base/kmo_viewport_cursor_port.h"
#include "browse/opening/image_caches_adapter.h"
#include "browse/opening/kmo_neighbour_preparation.h"
#include "browse/opening/main_display_adapter.h"
#include "browse/opening/processor_params_adapter.h"
#include "browse/opening/thumb_list_adapter.h"
#include "browse/opening/xmp_file_reader.h"
#include "browse/opening/xmp_raw_file.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "widgets/kmo_application_beep.h"

namespace {

// The busy cursor of a file open is shown on the primary view.
class PrimaryViewCursor : public KMO_ViewportCursorPort {
 public:
  explicit PrimaryViewCursor(KMO_ViewGrid& grid) : grid_(grid) {}
  Qt::CursorShape viewportCursor() override { return grid_.view(-1)->viewport()->cursor().shape(); }
  void setViewportCursor(Qt::CursorShape shape) override { grid_.view(-1)->viewport()->setCursor(shape); }

 private:
  KMO_ViewGrid& grid_;
};

}  // namespace

// The road's parts and their shared state. The record answers the end of
// a display with its paging parts, and the replay of a queued paging
// operation, which it posts to the event loop.
struct KMO_OpeningRoad::Parts : private KMO_RoadEndPort, private KMO_PagingReplayPort {
  Parts(const KMO_OpeningRoadObjects& o, const KMO_OpeningRoadHost& h)
      : objects(o),
        listState(h.listState ? *h.listState : ownListState),
        thumbList(o.thumbs, &h.ui),
        model(h.model ? *h.model : thumbList),
        caches(o.rawCache, o.jpegCache),
        fileCache(o.fileNameCache),
        viewCursor(o.grid),
        cursor(viewCursor),
        lock(clock, log, beep, events, h.lockHost),
        paging(lock, h.settings, h.paging, h.paging, openByPath, *this, log),
        processorParams(o.processor),
        display(state, h.settings, log, o.processor, o.grid,
                {processorParams, xmpReader, xmpRaw, processorParams, h.afterDisplay, o.zoom, clock}),
        openAndDisplay(state,
                       {caches, lock, thumbList, h.ui, h.prompt, display, *this, h.settings, clock, log}),
        exchange(state, {caches, openAndDisplay, h.ui, lock, h.settings, log}),
        dispatch(state, {caches, exchange, thumbList, model, h.ui, lock, h.prompt, beep, events, cursor,
                         h.settings, log}),
        openByPath({state, lock, clock, log, h.settings, h.prompt, h.extensions, model, fileCache, h.browse,
                    h.window, h.grid, h.cacheControl, paging, dispatch}),
        folderOpening(state, listState, lock,
                      {h.window, h.grid, h.folders, h.browse, h.cacheControl, model, fileCache, h.prompt,
                       h.settings, clock, log}),
        receiver(state, browsingState, listState, lock,
                 {model, thumbList, h.metadata, h.window, h.panels, fileCache, dispatch, h.listRoad,
                  h.settings, log}),
        neighbour({state, lock, thumbList, o.rawCache, o.jpegCache, display, h.ui, log, paging}),
        prefetch(state, h.settings, h.paging, log),
        reload(lock, h.settings, h.paging, openByPath, log),
        benchmark(h.benchmarkSettings, h.paging, h.paging, paging, clock, log) {
    QObject::connect(&display, &KMO_MainDisplayAdapter::displayed, &context,
                     [this](int direction) { neighbour.afterDisplay(direction); });
    caches.beforeLookup = [this] { display.settlePrepared(); };
  }

  KMO_OpeningRoadObjects objects;
  KMO_OpeningState state;
  KMO_FileListState ownListState;
  KMO_FileListState& listState;
  kmo_browsing_t browsingState;
  KMO_SystemClock clock;
  KMO_DebugLog log;
  KMO_EventLoopPass events;
  KMO_ApplicationBeep beep;
  KMO_ThumbListAdapter thumbList;
  KMO_OpeningModelPort& model;
  KMO_ImageCachesAdapter caches;
  KMO_FileNameCache& fileCache;  // answers the opening entries' port itself
  PrimaryViewCursor viewCursor;
  KMO_BusyCursor cursor;
  KMO_ProcessingLock lock;
  // Made before the opening by path it opens rows through, which pages to
  // the row of a listed file dragged from this program onto the views.
  KMO_Paging paging;
  KMO_ProcessorParamsAdapter processorParams;
  KMO_XmpFileReader xmpReader;
  KMO_XmpRawFile xmpRaw;
  KMO_MainDisplayAdapter display;
  KMO_OpenAndDisplay openAndDisplay;
  KMO_CacheExchange exchange;
  KMO_OpeningDispatch dispatch;
  KMO_OpenByPath openByPath;
  KMO_FolderOpening folderOpening;
  KMO_FileListReceiver receiver;
  KMO_NeighbourPreparation neighbour;
  KMO_PrefetchPlanner prefetch;
  KMO_Reload reload;
  KMO_Benchmark benchmark;
  QObject context;         // receiver of the road's own connections and replays
  bool listening = false;  // the raw cache tells this road of kept decodes

 private:
  // The end of a display: the neighbours' prefetch, the operation the
  // paging queue hands back, and the benchmark's next page-turn.
  void runPrefetch(int direction, int maxParallel, int mode) override {
    prefetch.runPrefetch(direction, maxParallel, mode);
  }
  int computeNextOp() override { return paging.computeNextOp(); }
  void invokeNextOp(int op) override { paging.invokeNextOp(op); }
  bool nextBenchmarkStep() override { return benchmark.nextBenchmarkStep(); }
  // Posted, as a queued connection would take it: the replay runs once the
  // caller has completely unwound, in the order posted, and one still
  // pending when the road goes is dropped.
  void invokeQueued(PagingOps op) override {
    QMetaObject::invokeMethod(
        &context, [this, op] { paging.replay(op); }, Qt::QueuedConnection);
  }
};

KMO_OpeningRoad::KMO_OpeningRoad(const KMO_OpeningRoadObjects& objects, const KMO_OpeningRoadHost& host)
    : parts_(std::make_unique<Parts>(objects, host)) {}

KMO_OpeningRoad::~KMO_OpeningRoad() {
  if (parts_->listening) parts_->objects.rawCache.setPrefetchListener({});
}

KMO_OpeningState& KMO_OpeningRoad::state() {
  return parts_->state;
}
KMO_FileListState& KMO_OpeningRoad::listState() {
  return parts_->listState;
}
kmo_browsing_t& KMO_OpeningRoad::browsing() {
  return parts_->browsingState;
}
KMO_ProcessingLock& KMO_OpeningRoad::lock() {
  return parts_->lock;
}
KMO_BusyCursor& KMO_OpeningRoad::busyCursor() {
  return parts_->cursor;
}
KMO_OpenByPath& KMO_OpeningRoad::opening() {
  return parts_->openByPath;
}
KMO_FolderOpening& KMO_OpeningRoad::folders() {
  return parts_->folderOpening;
}
KMO_FileListReceiver& KMO_OpeningRoad::fileLists() {
  return parts_->receiver;
}
KMO_OpeningDispatch& KMO_OpeningRoad::dispatch() {
  return parts_->dispatch;
}
KMO_CacheExchange& KMO_OpeningRoad::exchange() {
  return parts_->exchange;
}
KMO_OpenAndDisplay& KMO_OpeningRoad::openAndDisplay() {
  return parts_->openAndDisplay;
}
KMO_ThumbListAdapter& KMO_OpeningRoad::thumbList() {
  return parts_->thumbList;
}
KMO_MainDisplayAdapter& KMO_OpeningRoad::display() {
  return parts_->display;
}
KMO_NeighbourPreparation& KMO_OpeningRoad::neighbour() {
  return parts_->neighbour;
}
KMO_Paging& KMO_OpeningRoad::paging() {
  return parts_->paging;
}
KMO_PrefetchPlanner& KMO_OpeningRoad::prefetch() {
  return parts_->prefetch;
}
KMO_Reload& KMO_OpeningRoad::reload() {
  return parts_->reload;
}
KMO_Benchmark& KMO_OpeningRoad::benchmark() {
  return parts_->benchmark;
}

void KMO_OpeningRoad::connectCaches() {
  Parts& p = *parts_;
  // A decode kept while the file being opened is painted starts its
  // processing at once.
  p.objects.rawCache.setPrefetchListener([&p](const QString& file) { p.neighbour.decodeKept(file); });
  p.listening = true;
  p.caches.connectAnswers(p.exchange, [&p](const QString& file, const QString& paired, int direction) {
    p.dispatch.retryCorvid(file, paired, direction);
  });
}

void KMO_OpeningRoad::deliverFileList(const DualFileInfoList& list, const QString& folder, unsigned flags,
                                      const QString& requested, const rename_result_t& rename,
                                      const QStringList& selected) {
  // The start-up file processed ahead stays for the list that opens it.
  if (requested.isEmpty() || !parts_->display.preparedStartupFileIs(requested)) parts_->neighbour.drop();
  parts_->receiver.getFileList(list, folder, flags, requested, rename, selected);
}

void KMO_OpeningRoad::connectFileNameCache() {
  Parts& p = *parts_;
  KMO_FileNameCache* cache = &p.objects.fileNameCache;
  const auto queued = Qt::QueuedConnection;
  QObject::connect(
      cache, &KMO_FileNameCache::signalFileListChanged, &p.context,
      [this](DualFileInfoList list, QString folder, KMO_FC_REFRESHFLAGS flags, QString requested,
             rename_result_t rename,
             QStringList selected) { deliverFileList(list, folder, flags, requested, rename, selected); },
      queued);
  QObject::connect(
      cache, &KMO_FileNameCache::signalFileListChangedForUndo, &p.context,
      [&p](DualFileInfoList list, QString folder) {
        p.neighbour.drop();
        p.receiver.getFileListForUndo(list, folder);
      },
      queued);
  // Sent before the list that follows them: the caches forget the old
  // files before anything asks for them again.
  QObject::connect(
      cache, &KMO_FileNameCache::filesChanged, &p.context,
      [&p](QStringList paths) {
        p.caches.forgetFiles(paths);
        p.neighbour.drop();
        p.receiver.filesChangedOnDisk(paths);
      },
      queued);
  QObject::connect(
      cache, &KMO_FileNameCache::noRawFiles, &p.context,
      [&p](QString folder, int mode) { p.dispatch.noRawFilesFound(folder, mode); }, queued);
}
