/*
 * Checks that new_file_watcher appends each watcher to the pool it is handed and makes it a child
 * of the given QObject.
 */
#include "folders/base/file_watcher_pool.h"

#include <QObject>
#include <gtest/gtest.h>

#include "folders/base/kmo_filewatcher.h"

namespace {

TEST(FileWatcherPool, EachNewWatcherJoinsThePoolAndBelongsToItsParent) {
  std::vector<KMO_FileWatcher*> pool;
  QObject owner;
  KMO_FileWatcher* first = new_file_watcher(pool, &owner);
  KMO_FileWatcher* second = new_file_watcher(pool, &owner);
  EXPECT_EQ(pool, (std::vector<KMO_FileWatcher*>{first, second}));
  EXPECT_EQ(first->parent(), &owner);

  // This pool is global and may already hold watchers, so only its growth is checked.
  const size_t before = fileWatcherPool.size();
  new_file_watcher(fileWatcherPool, &owner);
  EXPECT_EQ(fileWatcherPool.size(), before + 1);
}

}  // namespace
