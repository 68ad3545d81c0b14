#pragma once
// The file-name cache behind the opening entries' port: the lookup runs on
// the calling thread, the requests are queued to the cache's own thread.
#include "browse/opening/base/kmo_file_name_cache_port.h"

class KMO_FileNameCache;

class KMO_FileNameCacheAdapter : public KMO_FileNameCachePort {
 public:
  explicit KMO_FileNameCacheAdapter(KMO_FileNameCache& cache) : cache_(cache) {}

  KMO_FC_REFRESHFLAGS fastLookup(const QString& file, int dir, unsigned flags) override;
  void filecache_openKnownFile(const QString& file, int dir, unsigned extraflags) override;
  void filecache_openFolder(const QString& dir, int opts) override;
  void filecache_queryFolder(const QString& dir) override;
  void filecache_queryFolderForUndo(const QString& dir) override;
  void filecache_refreshCurrentDir(const QString& folder, unsigned flags) override;

 private:
  KMO_FileNameCache& cache_;
};
