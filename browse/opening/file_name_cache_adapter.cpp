/*
 * Passes the opening code's folder requests to the file-name cache. Requests are posted to the
 * cache's event loop and return before any work is done, while the lookup is a direct call with an
 * answer. Requests posted from one thread run in the order they were made, but a lookup can
 * overtake those still waiting.
 */
#include "browse/opening/file_name_cache_adapter.h"

#include <QMetaObject>

#include "browse/filelist/base/kmo_filenamecache.h"

KMO_FC_REFRESHFLAGS KMO_FileNameCacheAdapter::fastLookup(const QString& file, int dir, unsigned flags) {
  return cache_.fastLookup(file, dir, flags);
}

void KMO_FileNameCacheAdapter::filecache_openKnownFile(const QString& file, int dir, unsigned extraflags) {
  KMO_FileNameCache* cache = &cache_;
  // The arguments are captured by value because the caller's strings may be gone when the call
  // runs. The cache is the context object: it decides the thread, and Qt discards waiting calls if
  // it is destroyed.
  QMetaObject::invokeMethod(
      cache, [cache, file, dir, extraflags] { cache->fc_openKnownFile(file, dir, extraflags); }, Qt::QueuedConnection);
}

void KMO_FileNameCacheAdapter::filecache_openFolder(const QString& dir, int opts) {
  KMO_FileNameCache* cache = &cache_;
  QMetaObject::invokeMethod(cache, [cache, dir, opts] { cache->fc_openFolder(dir, opts); }, Qt::QueuedConnection);
}

void KMO_FileNameCacheAdapter::filecache_queryFolder(const QString& dir) {
  KMO_FileNameCache* cache = &cache_;
  QMetaObject::invokeMethod(cache, [cache, dir] { cache->fc_queryFolder(dir); }, Qt::QueuedConnection);
}

void KMO_FileNameCacheAdapter::filecache_queryFolderForUndo(const QString& dir) {
  KMO_FileNameCache* cache = &cache_;
  QMetaObject::invokeMethod(cache, [cache, dir] { cache->fc_queryFolderForUndo(dir); }, Qt::QueuedConnection);
}

void KMO_FileNameCacheAdapter::filecache_refreshCurrentDir(const QString& folder, unsigned flags) {
  KMO_FileNameCache* cache = &cache_;
  QMetaObject::invokeMethod(
      cache, [cache, folder, flags] { cache->fc_refreshCurrentDir(folder, flags); }, Qt::QueuedConnection);
}
