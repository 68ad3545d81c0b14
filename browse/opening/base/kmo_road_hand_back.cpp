/*
 * Each hand-back clears its own pointer or flag before it calls the cache or the lock, so a
 * repeated call does nothing and the destructor can run them all, acting only on what is left.
 */
#include "browse/opening/base/kmo_road_hand_back.h"

KMO_RoadHandBack::KMO_RoadHandBack(KMO_ImageCachesPort& caches, KMO_ProcessingLock& lock,
                                   CorvidData_wrapper* wrapper, JpegItem* item)
    : caches_(caches), lock_(lock), wrapper_(wrapper), item_(item) {}

KMO_RoadHandBack::~KMO_RoadHandBack() {
  handBackAll(QStringLiteral("openFilePart2: file not processed"));
  // Does nothing after leaveLock(), so a newer opening keeps its lock.
  releaseLock(true, true);
}

void KMO_RoadHandBack::handBackItem() {
  if (!item_) return;
  JpegItem* item = item_;
  item_ = nullptr;
  caches_.unlockJpeg(item);
}

void KMO_RoadHandBack::handBackWrapper(const QString& reason) {
  if (!wrapper_) return;
  CorvidData_wrapper* wrapper = wrapper_;
  wrapper_ = nullptr;
  caches_.unlockRaw(wrapper, reason);
}

// The reason reaches only the raw entry.
void KMO_RoadHandBack::handBackAll(const QString& reason) {
  handBackWrapper(reason);
  handBackItem();
}

void KMO_RoadHandBack::releaseLock(bool clearPager, bool restartFilmstripTimer) {
  if (!lockHeld_) return;
  lockHeld_ = false;
  lock_.clearProcessingLocks_ex(clearPager, restartFilmstripTimer, false);
}
