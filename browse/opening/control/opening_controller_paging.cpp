// The opening controller's paging through the displayed list: the nine
// paging operations and their queue, opening a file by its row, the
// position display, the neighbour prefetch, the reload of the shown file
// and the benchmark runs. Each hands its arguments to the paging parts.
#include "browse/opening/base/kmo_prefetch_planner.h"
#include "browse/opening/control/opening_controller.h"
#include "browse/opening/control/window_paging.h"
#include "browse/opening/kmo_neighbour_preparation.h"
#include "browse/opening/kmo_opening_road.h"
#include "decode/kmo_corvid_multicache.h"
#include "decode/kmo_jpeg_cache.h"
#include "folders/folders_data.h"
#include "folders/kmo_filesystemtree.h"
#include "window/window_caches.h"

// Passes paging, prefetch, reload and benchmark calls to the parts that pagingParts() returns,
// which can be null; a call then does nothing or returns a neutral value. The single-step commands
// all meet in pageBy, which informs the neighbour preparation before the step runs, as opening by
// row does here. Reloads instead drop the prepared neighbour first, and the idle prefetch drops it
// only when stale. The image caches are reached separately, through parts_.caches, and are cleared
// by queued calls.
void KMO_OpeningController::goToFileByIndex(int row, int dir) {
  if (road_) road_->neighbour().pageRequested();
  if (KMO_WindowPaging* parts = pagingParts()) parts->openByRow().goToFileByIndex(row, dir);
}

// Without paging parts the answer is false, the same as for not busy, and nothing has been queued.
bool KMO_OpeningController::checkAndQueueIfBusy(qint32 op, const char* name) {
  KMO_WindowPaging* parts = pagingParts();
  return parts && parts->paging().checkAndQueueIfBusy(op, name);
}

void KMO_OpeningController::nextPrevFile(int step) {
  if (KMO_WindowPaging* parts = pagingParts()) parts->paging().nextPrevFile(step);
}

void KMO_OpeningController::firstLastFile(int end, const char* name) {
  if (KMO_WindowPaging* parts = pagingParts()) parts->paging().firstLastFile(end, name);
}

// None stands for no operation when there are no paging parts to ask.
int KMO_OpeningController::computeNextOp() {
  KMO_WindowPaging* parts = pagingParts();
  return parts ? parts->paging().computeNextOp() : paging_ops::None;
}

void KMO_OpeningController::invokeNextOp(int op) {
  qint32 code = op;
  if (KMO_WindowPaging* parts = pagingParts()) parts->paging().invokeNextOp(code);
}

void KMO_OpeningController::computeNextFile() {
  if (KMO_WindowPaging* parts = pagingParts()) parts->paging().computeNextFile();
}

// ComputeNextFile is not a step in a given direction, so it bypasses pageBy and the neighbour
// preparation is not told of a page request. Any other code is paged like a fresh command:
// NextFile goes through pageBy to pageRequested() and then page().
void KMO_OpeningController::replayPaging(int op) {
  if (op == paging_ops::ComputeNextFile)
    computeNextFile();
  else
    pageBy(op);
}

// The op is cast to PagingOps without a range check, so callers must pass one of its values.
// ComputeNextFile has its own path in replayPaging.
void KMO_OpeningController::pageBy(int op) {
  // Comes before the step, so the neighbour preparation knows of the request by the time page()
  // runs.
  if (road_) road_->neighbour().pageRequested();
  if (KMO_WindowPaging* parts = pagingParts()) parts->paging().page(PagingOps(op));
}

void KMO_OpeningController::nextFile() { pageBy(paging_ops::NextFile); }
void KMO_OpeningController::prevFile() { pageBy(paging_ops::PrevFile); }
void KMO_OpeningController::firstFile() { pageBy(paging_ops::FirstFile); }
void KMO_OpeningController::lastFile() { pageBy(paging_ops::LastFile); }
void KMO_OpeningController::next2File() { pageBy(paging_ops::Next2File); }
void KMO_OpeningController::next3File() { pageBy(paging_ops::Next3File); }
void KMO_OpeningController::prev2File() { pageBy(paging_ops::Prev2File); }
void KMO_OpeningController::prev3File() { pageBy(paging_ops::Prev3File); }

void KMO_OpeningController::positionChanged(int row, int count) {
  if (KMO_WindowPaging* parts = pagingParts()) parts->paging().positionChanged(row, count);
}

// ---- prefetch ----

void KMO_OpeningController::runPrefetch(int direction, int maxParallel, int mode) {
  if (KMO_WindowPaging* parts = pagingParts()) parts->prefetch().runPrefetch(direction, maxParallel, mode);
}

void KMO_OpeningController::doPrefetch2(const QList<int>& rows, int currentRow, int parallelLimit) {
  if (KMO_WindowPaging* parts = pagingParts()) parts->prefetch().doPrefetch2(rows, currentRow, parallelLimit);
}

void KMO_OpeningController::runFilePrefetch(int frame) {
  // Start-up has not finished at 0, and negative values are refused too. The call is dropped here
  // rather than postponed, so prefetching waits for a later call.
  if (parts_.initialised <= 0) return;
  // Changed preferences or settings of the shown file free the neighbour
  // processed ahead with the old ones.
  if (road_) road_->neighbour().dropIfStale();
  // The grid state is read at this moment, after the stale neighbour is gone, so the idle prefetch
  // works from the present view.
  if (KMO_WindowPaging* parts = pagingParts()) parts->prefetch().idlePrefetch(frame, parts->gridShown());
}

int KMO_OpeningController::volumeType(const QString& path) {
  const int byScheme = driveTypeByScheme(path);
  if (byScheme >= 0) return byScheme;
  // With no folder tree to ask, the volume counts as local.
  if (!parts_.foldersData || !parts_.foldersData->tree) return KMO_DriveLocal;
  return parts_.foldersData->tree->getFolderVolume(path).driveType;
}

// ---- the image caches ----

void KMO_OpeningController::clearCachesForVolume(const QString& volume) {
  // The lambda runs later in the cache's thread, so it holds its own copy of the volume name.
  // Using the cache as the context object ties the pending call to the cache's lifetime.
  if (KMO_JpegCache* jpeg = parts_.caches.jpegCache())
    QMetaObject::invokeMethod(jpeg, [jpeg, volume] { jpeg->clearForVolume(volume); }, Qt::QueuedConnection);
  if (KMO_CorvidMultiCache* raw = parts_.caches.rawCache())
    QMetaObject::invokeMethod(raw, [raw, volume] { raw->clearForVolume(volume); }, Qt::QueuedConnection);
}

void KMO_OpeningController::clearJpegCache() {
  if (KMO_JpegCache* jpeg = parts_.caches.jpegCache())
    QMetaObject::invokeMethod(jpeg, &KMO_JpegCache::clearAll, Qt::QueuedConnection);
}

// A momentary sum over both caches; an absent cache adds nothing, so 0 also comes back when
// neither exists.
int KMO_OpeningController::busyDecodes() {
  int busy = 0;
  if (parts_.caches.rawCache()) parts_.caches.rawCache()->cacheContents(&busy);
  if (parts_.caches.jpegCache()) busy += parts_.caches.jpegCache()->busyDecodes();
  return busy;
}

// ---- reload ----

void KMO_OpeningController::reloadCurrentFile() {
  // Dropped before the reload and regardless of whether paging parts exist, so a neighbour
  // prepared earlier does not outlast the request.
  dropPreparedNeighbour();
  if (KMO_WindowPaging* parts = pagingParts()) parts->reload().reloadCurrentFile();
}

// Delegates with an empty selection and a null file name; the other overload drops the neighbour,
// so it need not be done here.
void KMO_OpeningController::reloadCurrentFilesBatch() { reloadCurrentFilesBatch(kmo_filelist_t(), QString()); }

void KMO_OpeningController::reloadCurrentFilesBatch(const kmo_filelist_t& selset, const QString& file) {
  dropPreparedNeighbour();
  if (KMO_WindowPaging* parts = pagingParts()) parts->reload().reloadCurrentFilesBatch(selset, file);
}

// ---- benchmark ----

void KMO_OpeningController::runBenchmark() {
  if (KMO_WindowPaging* parts = pagingParts()) parts->benchmark().runBenchmark();
}

// False also when there are no paging parts, so a caller cannot tell that case from a step that
// itself returned false.
bool KMO_OpeningController::nextBenchmarkStep() {
  KMO_WindowPaging* parts = pagingParts();
  return parts && parts->benchmark().nextBenchmarkStep();
}

void KMO_OpeningController::benchmarkResults() {
  if (KMO_WindowPaging* parts = pagingParts()) parts->benchmark().benchmarkResults();
}
