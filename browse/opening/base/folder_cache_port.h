#pragma once
// The folder requests to the file-name cache, queued to its thread; the
// answers come as deliveries to the file-list receiver.
#include <QString>

class KMO_FolderCachePort {
 public:
  virtual ~KMO_FolderCachePort() = default;
  virtual void openFolder(const QString& dir, int opts) = 0;
  // No delivery comes for the folder the cache already lists.
  virtual void queryFolder(const QString& dir) = 0;
  virtual void queryFolderForUndo(const QString& dir) = 0;
};
