/*
 * Defines the shared watcher list and a maker that appends to whichever list it is given.
 */
#include "folders/base/file_watcher_pool.h"

#include "folders/base/kmo_filewatcher.h"

std::vector<KMO_FileWatcher*> fileWatcherPool;

KMO_FileWatcher* new_file_watcher(std::vector<KMO_FileWatcher*>& pool, QObject* parent) {
  auto* watcher = new KMO_FileWatcher(parent);
  pool.push_back(watcher);
  return watcher;
}
