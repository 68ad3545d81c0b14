// The window-wide objects in the composition root: the metadata thread
// controller, the image caches, the main raw processor, the H.265 engine,
// the file-name cache with its thread and the two timelines, each made at
// its construction step with the parameters the preferences decide, and
// handed to the window, which connects, starts and ends them.
#include <QDebug>
#include <QEasingCurve>
#include <QThread>
#include <QTimeLine>

#include "app/base/custom_cameras.h"
#include "app/base/raw_processor_settings.h"
#include "app/composition_root.h"
#include "browse/filelist/base/file_cache_settings.h"
#include "browse/filelist/base/file_ext_tables.h"
#include "browse/filelist/base/kmo_filenamecache.h"
#include "decode/kmo_corvid_multicache.h"
#include "decode/kmo_h265_engine.h"
#include "decode/kmo_jpeg_cache.h"
#include "mainwindow/kmo_mainwindow.h"
#include "metadata/kmo_thread_controller.h"
#include "metadata/thread_control.h"
#include "processing/raw_processor.h"
#include "vocab/cache_sizes.h"
#include "vocab/kmo_joinable_thread.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"
#include "window/creation_check.h"

namespace {

// Fills one shared kmo_window_engines_t, one construction step per function, from the preferences
// in the window state. Steps that check their objects with kmo_made return false on a failed
// check, while the timeline step returns true unconditionally. No step here reads an engine field
// that another step filled. The caches, processor, H.265 engine and timelines are held by
// unique_ptr, while the thread controller, file-name cache and its thread are plain pointers, so
// their deletion has to be arranged elsewhere once a step succeeds.
std::unique_ptr<QTimeLine> loopingTimeline(int durationMs, int lastFrame) {
  auto timeline = std::make_unique<QTimeLine>(durationMs);
  timeline->setFrameRange(0, lastFrame);
  // QTimeLine eases in and out by default; the linear curve spaces the frames evenly in time.
  timeline->setEasingCurve(QEasingCurve::Linear);
  // A loop count of 0 makes QTimeLine repeat until it is stopped.
  timeline->setLoopCount(0);
  return timeline;
}

}  // namespace

bool composition::makeThreadController(KMO_MainWindow& w, const kmo_window_state_t&,
                                       kmo_window_engines_t& made) {
  made.threadController = new KMO_ThreadController(QThread::idealThreadCount(), &w);
  // The order matters: && stops at the first failure, so firstThread is not called on a controller
  // that failed its check.
  return kmo_made(made.threadController, "metadata thread controller") &&
         kmo_made(made.threadController->firstThread(THR_DB_WRITER), "thumbnail-database writer") &&
         kmo_made(made.threadController->firstThread(THR_RECEIVER), "metadata result receiver");
}

bool composition::makeRawCache(KMO_MainWindow& w, const kmo_window_state_t& state,
                               kmo_window_engines_t& made) {
  const KMO_Prefs& prefs = state.prefs;
  const int slotCount = rawCacheSlots(prefs, KMO_Prefs::systemMemory());
  // The prefetch thread count is derived from the slot count, so the slots must be settled first.
  const int threads = parallel_prefetch_generic_count(slotCount, prefs);
  qDebug() << "RAW cache size:" << slotCount << "Max Prefetch threads:" << threads;
  // Threads come before slots; both are ints, so swapping them would still compile.
  made.rawCache =
      std::make_unique<KMO_CorvidMultiCache>(threads, slotCount, prefClamped(prefs, pref_key::MaxRAWMpix),
                                             w.corvidFlags(), customCameraList(), coolscanGamma(prefs));
  if (!kmo_made(made.rawCache.get(), "raw-image cache")) return false;
  made.rawCache->setInternalJpegOpenMode(prefInt(prefs, pref_key::InternalJpegOpenMode) > 0);
  const QString vendorOptions = prefText(prefs, pref_key::DNGVendorOptions);
  // An empty preference leaves the cache's own vendor options as constructed.
  if (!vendorOptions.isEmpty()) made.rawCache->setVendorDNGOptions(vendorOptions);
  return true;
}

bool composition::makeRawProcessor(KMO_MainWindow&, const kmo_window_state_t& state,
                                   kmo_window_engines_t& made) {
  made.rawProcessor = std::make_unique<KMO_RawProcessor>(&state.prefs);
  if (!kmo_made(made.rawProcessor.get(), "main raw processor")) return false;
  // This runs before labConversion is assigned, so the value from colourConversion is the one that
  // remains.
  configureMainRawProcessor(*made.rawProcessor, state.prefs);
  // It converts Lab and float images as the non-RAW image cache does.
  made.rawProcessor->labConversion = colourConversion(state.prefs);
  return true;
}

bool composition::makeTimelines(KMO_MainWindow&, const kmo_window_state_t&, kmo_window_engines_t& made) {
  // Frames 0 to 51 over 10000 ms advance about every 196 ms.
  made.animatedWBTimeline = loopingTimeline(10000, 51);
  // Frames 0 to 101 in the same time advance about every 99 ms.
  made.periodicTimeline = loopingTimeline(10000, 101);
  return true;
}

bool composition::makeH265Engine(KMO_MainWindow&, const kmo_window_state_t& state,
                                 kmo_window_engines_t& made) {
  const H265PoolSizes pools = h265PoolSizes(state.prefs, QThread::idealThreadCount());
  made.h265Engine = std::make_unique<KMO_H265_Engine>(pools.pool1Threads, pools.pool2Threads, pools.pool2Size,
                                                      pools.pool3Size, pools.startThreshold);
  return kmo_made(made.h265Engine.get(), "H.265 engine");
}

bool composition::makeJpegCache(KMO_MainWindow&, const kmo_window_state_t& state,
                                kmo_window_engines_t& made) {
  const KMO_Prefs& prefs = state.prefs;
  const int slotCount = jpegCacheSlots(prefs, KMO_Prefs::systemMemory());
  made.jpegCache =
      std::make_unique<KMO_JpegCache>(parallel_prefetch_generic_count(slotCount, prefs), slotCount);
  if (!kmo_made(made.jpegCache.get(), "non-RAW image cache")) return false;
  // Zero or a negative preference turns the CMYK-as-gray flag off; a positive one turns it on.
  made.jpegCache->setColorConversion(colourConversion(prefs), prefInt(prefs, pref_key::TIFFCMYKasGray) > 0);
  return true;
}

bool composition::makeFileNameCache(KMO_MainWindow&, const kmo_window_state_t& state,
                                    kmo_window_engines_t& made) {
  KMO_Prefs& prefs = state.prefs;
  made.fileNameCache = new KMO_FileNameCache(::buildFileExtData(prefs), directoryRefreshPeriod(prefs),
                                             fileArrivalDelay(prefs));
  if (!kmo_made(made.fileNameCache, "file-name cache")) return false;
  const unsigned joinMode = fileJoinFlags(prefs);
  // When the flags differ, the new value is stored before the clear, so nothing listed under the
  // old joining rule is kept. Equal flags skip both steps.
  if (joinMode != made.fileNameCache->joinFlags.load()) {
    made.fileNameCache->joinFlags = joinMode;
    made.fileNameCache->fc_forcedClearCache();
  }
  made.fileNameCacheThread = new KMO_JoinableThread;
  if (!kmo_made(made.fileNameCacheThread, "file-name cache thread")) {
    // The cache already exists here, so it is deleted and both pointers are nulled; the caller
    // then finds neither half of the pair.
    delete made.fileNameCache;
    made.fileNameCache = nullptr;
    delete made.fileNameCacheThread;
    made.fileNameCacheThread = nullptr;
    return false;
  }
  // Qt takes the system thread's name from the object name when the thread starts, so it is set
  // before then.
  made.fileNameCacheThread->setObjectName(QStringLiteral("FileNameCache"));
  // The move must come from the thread the cache currently lives in, after the direct calls above.
  // Queued calls to the cache wait until its new thread runs an event loop.
  made.fileNameCache->moveToThread(made.fileNameCacheThread);
  return true;
}
