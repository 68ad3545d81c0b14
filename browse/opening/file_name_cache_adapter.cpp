#include "browse/opening/file_name_cache_adapter.h"

#include <QMetaObject>

#include "browse/filelist/base/kmo_filenamecache.h"

KMO_FC_REFRESHFLAGS KMO_FileNameCacheAdapter::fastLookup(const QString& file, int dir, unsigned flags) {
  return cache_.fastLookup(file, dir, flags);
}

void KMO_FileNameCacheAdapter::filecache_openKnownFile(const QString& file, int dir, unsigned extraflags) {
  QMetaObject::invokeMethod(&cache_, "fc_openKnownFile", Qt::QueuedConnection, Q_ARG(QString, file), Q_ARG(int, dir),
                            Q_ARG(uint, extraflags));
}

void KMO_FileNameCacheAdapter::filecache_openFolder(const QString& dir, int opts) {
  QMetaObject::invokeMethod(&cache_, "fc_openFolder", Qt::QueuedConnection, Q_ARG(QString, dir), Q_ARG(int, opts));
}

void KMO_FileNameCacheAdapter::filecache_queryFolder(const QString& dir) {
  QMetaObject::invokeMethod(&cache_, "fc_queryFolder", Qt::QueuedConnection, Q_ARG(QString, dir));
}

void KMO_FileNameCacheAdapter::filecache_queryFolderForUndo(const QString& dir) {
  QMetaObject::invokeMethod(&cache_, "fc_queryFolderForUndo", Qt::QueuedConnection, Q_ARG(QString, dir));
}

void KMO_FileNameCacheAdapter::filecache_refreshCurrentDir(const QString& folder, unsigned flags) {
  QMetaObject::invokeMethod(&cache_, "fc_refreshCurrentDir", Qt::QueuedConnection, Q_ARG(QString, folder),
                            Q_ARG(uint, flags));
}
