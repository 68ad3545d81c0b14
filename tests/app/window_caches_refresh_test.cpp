// The window's reload of the shown folder: the cached metadata goes and the
// file-name cache is asked to list the folder again with the reload's
// flags; a refresh with flags of its own passes them on.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "mainwindow/kmo_mainwindow.h"
#include "metadata/kmo_metadata_cache.h"
#include "metadata/kmo_metadata_decoder.h"
#include "thumbnails/thumbnail_data.h"
#include "window/window_caches.h"

namespace app_window_caches_refresh_test {

namespace {

TEST(WindowCachesRefresh, AReloadDropsTheMetadataAndListsTheFolderAgain) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  ASSERT_TRUE(window.thumbnailData() && window.thumbnailData()->decoder);
  KMO_MetadataCache& cache = window.thumbnailData()->decoder->metadataCache();
  const auto fill = [&] {
    cache.put(QStringLiteral("/p/a.cr2"), SharedMetadataCacheItem(new MetadataCacheItem));
    QMutexLocker lock(&cache.lock);
    cache.thumbCount = 3;
  };
  QSignalSpy listed(&window, &KMO_Window::filecache_refreshCurrentDir);
  QSignalSpy dropped(&cache, &KMO_MetadataCache::invalidateAll);

  fill();
  ASSERT_FALSE(cache.entries.empty());
  window.caches().reloadCurrentFolder_ex(false);
  EXPECT_TRUE(cache.entries.empty());
  EXPECT_EQ(cache.thumbCount, 0);
  EXPECT_EQ(dropped.count(), 1);
  ASSERT_EQ(listed.count(), 1);
  EXPECT_TRUE(listed.first().at(0).toString().isEmpty());
  EXPECT_EQ(listed.first().at(1).toUInt(), 0x2002u);

  fill();
  window.caches().refreshThumbnailCaches(0x10);
  EXPECT_TRUE(cache.entries.empty());
  ASSERT_EQ(listed.count(), 2);
  EXPECT_EQ(listed.last().at(1).toUInt(), 0x10u);
}

}  // namespace

}  // namespace app_window_caches_refresh_test
