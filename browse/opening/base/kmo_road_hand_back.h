#pragma once
// Holds what a display received until it is given back: the raw cache's
// entry, the non-RAW cache's entry and the image-processing lock. Each entry
// goes back to its cache exactly once and the lock is released exactly once,
// whichever way the display ends; what is still held when the guard goes
// out of scope is handed back then, with the lock released and the paging
// queue emptied as after a failed open.
#include <QString>

#include "browse/opening/base/kmo_image_caches_port.h"
#include "browse/opening/base/kmo_processing_lock.h"

class KMO_RoadHandBack {
 public:
  KMO_RoadHandBack(KMO_ImageCachesPort& caches, KMO_ProcessingLock& lock, CorvidData_wrapper* wrapper,
                   JpegItem* item);
  ~KMO_RoadHandBack();
  KMO_RoadHandBack(const KMO_RoadHandBack&) = delete;
  KMO_RoadHandBack& operator=(const KMO_RoadHandBack&) = delete;

  void handBackItem();
  void handBackWrapper(const QString& reason);
  void handBackAll(const QString& reason);
  // Releases the lock unless it was released already.
  void releaseLock(bool clearPager, bool restartFilmstripTimer);
  // Gives up the lock without releasing it: a newer opening holds it now
  // and releases it at its own end.
  void leaveLock() { lockHeld_ = false; }

  bool lockHeld() const { return lockHeld_; }

 private:
  KMO_ImageCachesPort& caches_;
  KMO_ProcessingLock& lock_;
  CorvidData_wrapper* wrapper_;
  JpegItem* item_;
  bool lockHeld_ = true;
};
