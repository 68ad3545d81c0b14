/*
 * Sends decode and prefetch requests to the raw and JPEG caches and brings their answers back to
 * the cache exchange. Answers always arrive through queued signals, even when a cache already
 * holds the file, so connectAnswers has to run before the first request or its answer is lost.
 * Entries handed out are given back through the two unlock methods.
 */
#include "browse/opening/image_caches_adapter.h"

#include "browse/opening/base/kmo_cache_exchange.h"
#include "decode/corvid_data_wrapper.h"
#include "decode/corvid_wrapper_metatype.h"
#include "decode/jpeg_item.h"
#include "decode/kmo_corvid_multicache.h"
#include "decode/kmo_jpeg_cache.h"
#include "vocab/prefetch_item.h"

KMO_ImageCachesAdapter::KMO_ImageCachesAdapter(KMO_CorvidMultiCache& raw, KMO_JpegCache& jpeg)
    : raw_(raw), jpeg_(jpeg) {}

// Call this once: the connections are not unique, so a second call would deliver each answer
// twice. The exchange is captured as a bare pointer and has to stay alive while answers can
// arrive. The busy function is copied into its connection and must not be empty, as calling an
// empty one throws.
void KMO_ImageCachesAdapter::connectAnswers(
    KMO_CacheExchange& exchange, const std::function<void(const QString&, const QString&, int)>& busy) {
  using R = KMO_CorvidMultiCache;
  using J = KMO_JpegCache;
  // Queued, so an answer runs from the event loop of this object's thread and never inside the
  // request that caused it.
  const auto q = Qt::QueuedConnection;
  KMO_CacheExchange* r = &exchange;
  connect(&raw_, &R::processedFile, this,
          [r](QString file, CorvidData_wrapper* w, int dir, uint flags) { r->openFileCorvidOnly(file, w, dir, flags); },
          q);
  connect(&raw_, &R::processedFileJpegExists, this,
          [r](QString file, QString paired, CorvidData_wrapper* w, int dir, uint flags) {
            r->openFileJpegExists(file, paired, w, dir, flags);
          },
          q);
  // A cancelled file still carries its wrapper. Both caches' cancellations end in the same
  // exchange method.
  connect(&raw_, &R::cancelledFile, this,
          [r](QString file, CorvidData_wrapper* w) { r->cancelCorvidAndJpeg(file, w); }, q);
  connect(&raw_, &R::corvidBusy, this, [busy](QString file, QString paired, int dir) { busy(file, paired, dir); },
          q);
  connect(&jpeg_, &J::processedJpegFile, this,
          [r](QString file, CorvidData_wrapper* w, JpegItem* item, int dir, uint flags) {
            r->openFileCorvidAndJpeg(file, w, item, dir, flags);
          },
          q);
  connect(&jpeg_, &J::cancelledJpegFile, this,
          [r](QString file, CorvidData_wrapper* w) { r->cancelCorvidAndJpeg(file, w); }, q);
}

CorvidData_wrapper* KMO_ImageCachesAdapter::fastLookup(const QString& path, unsigned flags) {
  // The hook is optional and runs before each lookup, on the caller's thread.
  if (beforeLookup) beforeLookup();
  return raw_.fastLookup(path, flags);
}

// The raw cache takes its requests on its own thread.
void KMO_ImageCachesAdapter::openRawFile(const QString& file, const QString& pairedFile, int direction,
                                         int previewLimit, unsigned flags) {
  KMO_CorvidMultiCache* raw = &raw_;
  // Only the cache pointer and copies of the arguments travel with the call, so it does not depend
  // on this adapter still existing when it runs.
  QMetaObject::invokeMethod(
      raw, [raw, file, pairedFile, direction, previewLimit, flags] {
        raw->openFile2(file, pairedFile, direction, previewLimit, flags);
      },
      Qt::QueuedConnection);
}

// Called straight, on the thread the cache object lives on, so that its
// worker starts before the events queued meanwhile (a paint) are handled.
// The decode stands for the request that follows, so the neighbours' limit
// on parallel prefetches does not hold it back: only the cache's own rule,
// one slot kept free, does.
void KMO_ImageCachesAdapter::prefetchRawFile(const QString& file, int previewLimit) {
  // 1 << 20 is 1048576, far above the single item passed below, so this limit never takes effect.
  constexpr int kNoPrefetchLimit = 1 << 20;
  PrefetchItemList items;
  items.append(PrefetchItem{file, previewLimit, 0});
  raw_.prefetchFile3(items, kNoPrefetchLimit);
}

void KMO_ImageCachesAdapter::openJpegFile(const QString& file, const QString& imageFile, CorvidData_wrapper* wrapper,
                                          int direction, int limit, unsigned flags) {
  jpeg_.openJpegFile(file, imageFile, wrapper, direction, limit, flags);
}

void KMO_ImageCachesAdapter::prefetchImageFile(const QString& file, int limit) {
  jpeg_.prefetchJpegSingleFile(file, 0, limit, true);
}

void KMO_ImageCachesAdapter::unlockRaw(CorvidData_wrapper* wrapper, const QString& reason) {
  // A null wrapper is accepted, so callers may pass on whatever an answer gave them. The raw entry
  // is unlocked through its wrapper, a JPEG entry through its cache.
  if (wrapper) wrapper->unlockProcessing(reason);
}

void KMO_ImageCachesAdapter::unlockJpeg(JpegItem* item) {
  if (item) jpeg_.unlockCacheEntry(item);
}

void KMO_ImageCachesAdapter::forgetFiles(const QStringList& paths) {
  // Both caches are asked to drop the same paths, as a file may have an entry in either one or in
  // both.
  if (paths.isEmpty()) return;
  raw_.clearCacheList(paths);
  jpeg_.clearJpegCacheList(paths);
}
