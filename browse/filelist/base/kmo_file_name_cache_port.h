#pragma once
// The requests other threads make of the file-name cache: the non-blocking
// lookup, answered on the caller's thread, and the requests for a list,
// queued to the cache's own thread and answered there by its deliveries.
#include <QString>

#include "vocab/dual_file_info.h"

class KMO_FileNameCachePort {
 public:
  virtual ~KMO_FileNameCachePort() = default;
  // Answers at once when the held list knows the file: the delivery's flag
  // word with bit 0x200000; 0 otherwise.
  virtual KMO_FC_REFRESHFLAGS fastLookup(const QString& file, int dir, unsigned flags) = 0;
  // Asks the cache to deliver the file's list; the delivery arrives later.
  virtual void filecache_openKnownFile(const QString& file, int dir, unsigned extraflags) = 0;
  // Asks the cache to list and deliver a folder (option bits 0x1, 0x2).
  virtual void filecache_openFolder(const QString& dir, int opts) = 0;
  // Asks for a folder's list; no delivery comes for the folder the cache
  // already lists.
  virtual void filecache_queryFolder(const QString& dir) = 0;
  // Asks for a folder's list for an undo; always delivered, to the undo
  // receiver.
  virtual void filecache_queryFolderForUndo(const QString& dir) = 0;
  // Asks the cache to deliver the folder it lists again.
  virtual void filecache_refreshCurrentDir(const QString& folder, unsigned flags) = 0;
};
