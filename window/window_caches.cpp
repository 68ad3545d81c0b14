// The main window's background caches as a whole: starting, stopping,
// pausing and resuming the metadata workers and both image caches, the
// worker and parallel-read limits of a folder's volume, and reloading the
// shown folder.
#include <QDebug>
#include <QDir>
#include <QMutexLocker>
#include <QThread>

#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "decode/kmo_corvid_multicache.h"
#include "decode/kmo_jpeg_cache.h"
#include "folders/folders_data.h"
#include "folders/kmo_filesystemtree.h"
#include "metadata/kmo_metadata_cache.h"
#include "metadata/kmo_metadata_decoder.h"
#include "metadata/kmo_thread_controller.h"
#include "metadata/thread_control.h"
#include "services/kmo_browse_modes_service.h"
#include "services/kmo_image_service.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/file_type_detector.h"
#include "vocab/pref_key_t.h"
#include "window/base/fetcher_limits.h"
#include "window/base/kmo_cache_control.h"
#include "window/kmo_window_p.h"
#include "window/kmo_window_road_host.h"
#include "window/window_caches.h"

namespace {

// Steers the metadata workers and both image caches through a short-lived port: starting,
// stopping, pausing and resuming each build a WindowCachePort and hand it to a KMO_CacheControl
// together with the shared mutex. The port keeps no state of its own; the running flags live in
// the window's private state, so successive calls see the same ones. A reload goes from
// reloadCurrentFolder_ex through refreshThumbnailCaches, which empties the metadata cache between
// stopping and resuming the workers and then lists the files again. Worker count and parallel
// reads are set separately by setMDFetcherThreads.
constexpr unsigned kReloadRefreshFlags = 0x2002;

// A step whose controller, cache or decoder is absent does nothing, so the control can run its
// sequence on a partly built window.
class WindowCachePort : public KMO_CachesPort {
 public:
  WindowCachePort(KMO_WindowPrivate& d, KMO_WindowCaches& caches) : d_(d), caches_(caches) {}

  void resumeWorkers() override {
    if (caches_.threadController()) caches_.threadController()->resumeThreads(THR_WORKER);
  }
  void pauseWorkers() override {
    if (caches_.threadController()) caches_.threadController()->pauseThreads(THR_WORKER);
  }
  void stopWorkers() override {
    if (caches_.threadController()) caches_.threadController()->stopThreads(THR_WORKER);
  }
  int workerCount() override {
    return caches_.threadController() ? caches_.threadController()->requestedThreads(THR_WORKER) : 0;
  }
  void clearMetadataQueues() override {
    if (d_.thumbnailData && d_.thumbnailData->decoder) d_.thumbnailData->decoder->clearQueues();
  }
  void startJpegCache() override {
    if (caches_.jpegCache()) caches_.jpegCache()->startProcessing();
  }
  void stopJpegCache() override {
    if (caches_.jpegCache()) caches_.jpegCache()->stopProcessing();
  }
  void startRawCache() override {
    if (caches_.rawCache()) caches_.rawCache()->startProcessing();
  }
  void stopRawCache() override {
    if (caches_.rawCache()) caches_.rawCache()->stopProcessing();
  }
  // The running state is held in three places that must agree: the flag, its 1 or 0 form for the
  // file prefetch, and the opening road's copy when a road exists.
  void setRunning(bool running) override {
    caches_.cachesRunning() = running;
    caches_.filePrefetchActive() = running ? 1 : 0;
    if (d_.openingRoad) d_.openingRoad->state().cachesRunning = running;
  }

 private:
  KMO_WindowPrivate& d_;
  KMO_WindowCaches& caches_;
};

// The current folder wins; the opened folder stands in while the current one is empty, and without
// a road the answer is empty.
QString workingFolder(const KMO_WindowPrivate& d) {
  if (!d.openingRoad) return QString();
  const KMO_OpeningState& state = d.openingRoad->state();
  return state.currentFolder.isEmpty() ? state.openedFolder : state.currentFolder;
}

}  // namespace

void KMO_WindowCaches::startAllCaches() {
  WindowCachePort port(*d, *this);
  KMO_CacheControl(port, d->cachesRunningMutex).start();
}

void KMO_WindowCaches::stopAllCaches() {
  WindowCachePort port(*d, *this);
  KMO_CacheControl(port, d->cachesRunningMutex).stop();
}

void KMO_WindowCaches::pauseAllCaches() {
  WindowCachePort port(*d, *this);
  KMO_CacheControl(port, d->cachesRunningMutex).pause();
}

void KMO_WindowCaches::resumeAllCaches() {
  WindowCachePort port(*d, *this);
  KMO_CacheControl(port, d->cachesRunningMutex).resume();
}

void KMO_WindowCaches::setMDFetcherThreads(const QString& folder) {
  // Filled in the order of the preferences, because the override index that comes back is used to
  // look up an entry here; a negative index means that no volume's own limits applied.
  QList<fetcher_volume_limit_t> volumes;
  for (const KMO_VolumeSettings& v : d->prefs.volumeSettings)
    volumes.append({v.volume, v.filePrefetch, v.thumbPrefetch});
  const fetcher_pref_t pref = [d = d](const pref_key_t& key) { return d->prefs.ints.value(key); };
  const fetcher_drive_t drive = [d = d, &folder] { return d->services.image->volumeType(folder); };
  const fetcher_limits_t limits = fetcherLimits(folder, volumes, pref, drive);
  if (limits.overrideIndex >= 0)
    qDebug() << "Applying custom limits for prefix"
             << QDir::toNativeSeparators(volumes[limits.overrideIndex].volumeName) << "Reads"
             << limits.parallelReads << "Metadata" << limits.workers;

  // Workers are started anew only when the count differs from the requested one: with 4 requested
  // and 4 computed they run on untouched.
  const int workers = workerCountToRun(limits.workers, QThread::idealThreadCount());
  if (d->threadController && workers != d->threadController->requestedThreads(THR_WORKER))
    d->threadController->startThreads(THR_WORKER, workers);
  d->parallelPrefetchLimit = limits.parallelReads;
  d->services.image->setPrefetchVolumeCap(d->parallelPrefetchLimit);
}

// The file type cache and the metadata are dropped on every reload; `flush` adds the image caches,
// the JPEG one whole and the raw one by the folder given.
void KMO_WindowCaches::reloadCurrentFolder_ex(bool flush) {
  qDebug() << "reloadCurrentFolder w/clearcache=" << (flush ? "true" : "false");
  const QString folder = workingFolder(*d);
  if (d->foldersData && d->foldersData->tree && !folder.isEmpty())
    d->foldersData->tree->refreshFolder(folder);
  file_type_detector::clearFileTypeCache();
  if (flush) {
    if (d->jpegCache) d->jpegCache->clearAll();
    if (d->rawCache) d->rawCache->clearForVolume(folder);
  }
  refreshThumbnailCaches(kReloadRefreshFlags);
}

void KMO_WindowCaches::refreshThumbnailCaches(unsigned flags) {
  if (d->thumbnailData && d->thumbnailData->decoder) {
    KMO_MetadataDecoder* decoder = d->thumbnailData->decoder;
    decoder->clearQueues();
    if (d->threadController) d->threadController->stopThreads(THR_WORKER);
    // The second clearing drops requests that were queued while the workers were still being
    // stopped.
    decoder->clearQueues();
    KMO_MetadataCache& cache = decoder->metadataCache();
    {
      // Entries and thumbnail count are reset under one lock so that they stay in step. The block
      // ends before the signal, since a directly connected slot that takes the lock again would
      // block on a plain mutex.
      QMutexLocker lock(&cache.lock);
      cache.entries.clear();
      cache.thumbCount = 0;
    }
    emit cache.invalidateAll();
    if (d->threadController) d->threadController->resumeThreads(THR_WORKER);
  }
  if (d->openingRoad && d->services.browseModes) {
    const kmo_browsing_t& browsing = d->openingRoad->browsing();
    // A depth of -1 still counts as a listed browse, while -2 or an empty source falls through to
    // the plain folder listing below.
    const bool listed = browsing.browseDepth >= -1 && !browsing.browseSource.isEmpty();
    if (browsing.browsingMode == BrowseSubfolders && listed) {
      d->services.browseModes->openFolderWithSubfolders_part2(browsing.browseSource, browsing.browseDepth,
                                                              false);
      // Reopening the browse replaces the folder listing, so `flags` has no effect here or for a
      // fixed list.
      return;
    }
    if (browsing.browsingMode == BrowseFixedList && listed) {
      d->services.browseModes->openStaticFilelist(browsing.browseSource, false);
      return;
    }
  }
  d->window->refreshShownFolderList(flags);
  // The refreshed list's visible thumbnails are asked for again.
  if (d->openingRoad && d->services.image) d->services.image->refreshFilmstripViewLater(100, true);
}

KMO_WindowCaches::KMO_WindowCaches(KMO_WindowPrivate& state) : d(&state) {}
