// The opening controller's answers to the other features: the drive type
// of a volume, the image caches' clearing and busy decodes, and the
// paging, prefetch, reload and benchmark settings, which its commands
// answer.
#include "browse/opening/base/kmo_prefetch_planner.h"
#include "browse/opening/control/benchmark_commands.h"
#include "browse/opening/control/opening_controller.h"
#include "browse/opening/control/paging_commands.h"
#include "browse/opening/control/reload_commands.h"
#include "decode/kmo_corvid_multicache.h"
#include "decode/kmo_jpeg_cache.h"
#include "folders/folders_data.h"
#include "folders/kmo_filesystemtree.h"
#include "window/window_caches.h"

// Answers directly for drive types and busy decodes, queues cache clearing to the thread each
// cache lives in, and forwards the rest to the paging, reload and benchmark command objects. A
// cache may be absent and is then skipped, whereas paging_, reload_ and benchmark_ are used
// unchecked and must exist before these calls.
int KMO_OpeningController::volumeType(const QString& path) {
  const int byScheme = driveTypeByScheme(path);
  // Zero or above is already the drive type, so the folder tree is asked only when the scheme
  // gives a negative answer.
  if (byScheme >= 0) return byScheme;
  if (!parts_.foldersData || !parts_.foldersData->tree) return KMO_DriveLocal;
  return parts_.foldersData->tree->getFolderVolume(path).driveType;
}

// ---- the image caches ----

void KMO_OpeningController::clearCachesForVolume(const QString& volume) {
  // Queued, so this returns before anything is cleared. The volume is captured by value because
  // the caller's string may be gone by then, and Qt drops the call if the cache is destroyed
  // first.
  if (KMO_JpegCache* jpeg = parts_.caches.jpegCache())
    QMetaObject::invokeMethod(
        jpeg, [jpeg, volume] { jpeg->clearForVolume(volume); }, Qt::QueuedConnection);
  if (KMO_CorvidMultiCache* raw = parts_.caches.rawCache())
    QMetaObject::invokeMethod(
        raw, [raw, volume] { raw->clearForVolume(volume); }, Qt::QueuedConnection);
}

void KMO_OpeningController::clearJpegCache() {
  if (KMO_JpegCache* jpeg = parts_.caches.jpegCache())
    QMetaObject::invokeMethod(jpeg, &KMO_JpegCache::clearAll, Qt::QueuedConnection);
}

int KMO_OpeningController::busyDecodes() {
  int busy = 0;
  // The raw count arrives through the pointer and the JPEG count is added to it: 2 raw and 3 JPEG
  // decodes give 5.
  if (parts_.caches.rawCache()) parts_.caches.rawCache()->cacheContents(&busy);
  if (parts_.caches.jpegCache()) busy += parts_.caches.jpegCache()->busyDecodes();
  return busy;
}

// ---- paging, prefetch, reload and the benchmark ----

void KMO_OpeningController::goToFileByIndex(int row, int dir) {
  paging_->goToFileByIndex(row, dir);
}
void KMO_OpeningController::nextFile() {
  paging_->nextFile();
}
void KMO_OpeningController::filmstripViewChanged(bool doPrefetch) {
  paging_->filmstripViewChanged(doPrefetch);
}
void KMO_OpeningController::refreshFilmstripViewLater(int ms, bool doPrefetch) {
  paging_->refreshFilmstripViewLater(ms, doPrefetch);
}
void KMO_OpeningController::positionChanged(int row, int count) {
  paging_->positionChanged(row, count);
}
void KMO_OpeningController::setPrefetchVolumeCap(int cap) {
  paging_->setPrefetchVolumeCap(cap);
}
quint32 KMO_OpeningController::benchmarkSettings() const {
  return benchmark_->settings();
}
void KMO_OpeningController::restoreBenchmarkSettings(quint32 settings) {
  // Replaces the whole settings word, so bits absent from the argument are lost; pass a value read
  // earlier from benchmarkSettings().
  benchmark_->settings() = settings;
}
void KMO_OpeningController::reloadCurrentFile() {
  reload_->reloadCurrentFile();
}
