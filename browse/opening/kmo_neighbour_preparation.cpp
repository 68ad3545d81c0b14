/*
 * Gets a neighbouring file ready by a cycle of waiting and looking, and processes a known file in
 * two one-shot calls. afterDisplay() sets the direction and arms a single-shot timer; when it
 * fires, waitEnded() either waits again or calls step(), which re-arms the timer while neither
 * cache delivers the file. prepareStartupFile() and decodeKept() use no timer: they ask the raw
 * cache once and hand a hit to the display.
 */
#include "browse/opening/kmo_neighbour_preparation.h"

#include "browse/opening/base/kmo_log_port.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/base/kmo_paging.h"
#include "browse/opening/base/kmo_processing_lock.h"
#include "browse/opening/base/kmo_road_interface_port.h"
#include "browse/opening/main_display_adapter.h"
#include "browse/opening/thumb_list_adapter.h"
#include "decode/kmo_corvid_multicache.h"
#include "decode/kmo_jpeg_cache.h"

KMO_NeighbourPreparation::KMO_NeighbourPreparation(const Ports& ports) : ports_(ports) {
  timer_.setSingleShot(true);
  QObject::connect(&timer_, &QTimer::timeout, [this] { waitEnded(); });
}

void KMO_NeighbourPreparation::afterDisplay(int direction) {
  // A direction below -1 leaves a wait that is already armed running.
  if (direction < -1) return;
  step_ = direction < 0 ? -1 : 1;
  tries_ = 0;
  arm(kSettleMs);
}

void KMO_NeighbourPreparation::arm(int ms) {
  // The count is noted at each arming, so a page requested during a retry wait also leads to a
  // fresh settle wait.
  pageRequests_ = ports_.paging.pageRequests();
  timer_.start(ms);
}

void KMO_NeighbourPreparation::waitEnded() {
  if (ports_.paging.pageRequests() != pageRequests_) {
    arm(kSettleMs);
    return;
  }
  step();
}

void KMO_NeighbourPreparation::drop() {
  timer_.stop();
  ports_.display.dropPrepared();
}

void KMO_NeighbourPreparation::dropIfStale() { ports_.display.dropPreparedIfStale(); }

// A file missing from both caches is looked up at most 50 times per display: 49 misses re-arm the
// timer, the 50th ends the cycle. The checks before the lookups end it at once, without using a
// try.
bool KMO_NeighbourPreparation::step() {
  // A page request holds the lock until its file is shown; that display
  // arms the step again.
  if (ports_.lock.isHeld() || !ports_.state.cachesRunning || ports_.state.openingInProgress) return false;
  if (ports_.ui.gridViewVisible() || !ports_.display.showsLoneImage()) return false;
  const KMO_ThumbListAdapter& rows = ports_.rows;
  const int current = rows.activeRow();
  const int row = current + step_;
  // Paging back from row 0 gives row -1 and stops here, as does paging forward from the last row.
  if (current < 0 || row < 0 || row >= rows.rowCount()) return false;
  const DualFileInfo entry = rows.itemAt(row);
  const QString file = entry.mainFile.filePath();
  if (entry.hasPair() || file.isEmpty()) return false;
  if (ports_.display.preparedFile() == file) return false;
  if (CorvidData_wrapper* wrapper = ports_.rawCache.fastLookup(file, 0u))
    return ports_.display.prepareNeighbour(file, wrapper);
  if (JpegItem* item = ports_.imageCache.lendDecoded(file)) {
    const bool prepared = ports_.display.prepareNeighbourImage(file, item);
    // The lent entry goes back whether or not the display could prepare it.
    ports_.imageCache.unlockCacheEntry(item);
    return prepared;
  }
  // Still being decoded, or a file neither cache holds.
  if (++tries_ < kLookupTries) arm(kLookupMs);
  return false;
}

bool KMO_NeighbourPreparation::prepareStartupFile(const QString& file) {
  if (file.isEmpty() || ports_.state.openingInProgress) return false;
  if (ports_.ui.isGridWithoutRawRead() || ports_.display.processorHoldsImage()) return false;
  // Still being decoded, or not a raw file the cache holds: the open
  // processes it as it comes.
  CorvidData_wrapper* wrapper = ports_.rawCache.fastLookup(file, 0u);
  if (!wrapper) return false;
  return ports_.display.prepareStartupFile(file, wrapper);
}

bool KMO_NeighbourPreparation::decodeKept(const QString& file) {
  const KMO_OpeningState& state = ports_.state;
  if (file.isEmpty() || file != state.decodingWhilePainted) return false;
  if (!state.cachesRunning || state.closing || state.openingInProgress) return false;
  if (ports_.display.preparedTarget() == file) return false;
  if (ports_.ui.gridViewVisible() || !ports_.display.mayProcessAheadOfOpen()) return false;
  CorvidData_wrapper* wrapper = ports_.rawCache.fastLookup(file, 0u);
  if (!wrapper) return false;
  return ports_.display.prepareOpeningFile(file, wrapper);
}
