// The window's reload of the shown folder: the cached metadata goes and the
// file-name cache is asked to list the folder again with the reload's
// flags; a refresh with flags of its own passes them on.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "browse/opening/kmo_opening_road.h"
#include "decode/kmo_corvid_multicache.h"
#include "decode/kmo_jpeg_cache.h"
#include "folders/control/folders_controller.h"
#include "folders/folders_data.h"
#include "folders/kmo_filesystemmodel.h"
#include "folders/kmo_filesystemtree.h"
#include "mainwindow/kmo_mainwindow.h"
#include "metadata/kmo_metadata_cache.h"
#include "metadata/kmo_metadata_decoder.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/file_type_detector.h"
#include "window/window_caches.h"
#include "browse/filelist/base/browsing_mode.h"
#include "browse/opening/base/kmo_opening_state.h"

// Names files in the decoded caches and reads back what they hold.
struct KMO_JpegCacheTestPeer {
  static bool name(KMO_JpegCache& c, const QString& file) {
    QMutexLocker l(&c.lock);
    if (c.cacheSlots.empty()) return false;
    c.cacheSlots[0].state = 0;  // idle, holding a finished file
    c.cacheSlots[0].fileName = file;
    c.buildCacheIndex();
    return true;
  }
};

struct KMO_CorvidMultiCacheTestPeer {
  static void wait(KMO_CorvidMultiCache& c, const QString& file) {
    QMutexLocker l(&c.lock);
    c.pending.insert(file, raw_cache_request_t());
  }
  static QStringList waiting(KMO_CorvidMultiCache& c) {
    QMutexLocker l(&c.lock);
    return c.pending.keys();
  }
};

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
  window.root().caches.reloadCurrentFolder_ex(false);
  EXPECT_TRUE(cache.entries.empty());
  EXPECT_EQ(cache.thumbCount, 0);
  EXPECT_EQ(dropped.count(), 1);
  ASSERT_EQ(listed.count(), 1);
  EXPECT_TRUE(listed.first().at(0).toString().isEmpty());
  EXPECT_EQ(listed.first().at(1).toUInt(), 0x2002u);

  fill();
  window.root().caches.refreshThumbnailCaches(0x10);
  EXPECT_TRUE(cache.entries.empty());
  ASSERT_EQ(listed.count(), 2);
  EXPECT_EQ(listed.last().at(1).toUInt(), 0x10u);

  // The window's own refresh request takes the same way.
  fill();
  window.thumbCacheRefresh_ex(0x40);
  EXPECT_TRUE(cache.entries.empty());
  ASSERT_EQ(listed.count(), 3);
  EXPECT_EQ(listed.last().at(1).toUInt(), 0x40u);
}

// A reload forgets the remembered file types; a flushing one also empties
// the decoded JPEGs and the raw requests of the shown folder (only those).
TEST(WindowCachesRefresh, AFlushingReloadEmptiesTheDecodedCachesOfTheFolder) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  KMO_JpegCache* jpegs = window.root().caches.jpegCache();
  KMO_CorvidMultiCache* raws = window.root().caches.rawCache();
  ASSERT_TRUE(jpegs && raws && window.openingRoad());
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  window.openingRoad()->state().currentFolder = dir.path();
  const QString image = dir.filePath(QStringLiteral("a.jpg"));
  const auto write = [&](const char* head) {
    QFile f(image);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(head, 8);
    f.write(QByteArray(24, '\0'));
  };
  const QString inside = dir.filePath(QStringLiteral("b.cr2"));
  const QString outside = QStringLiteral("/elsewhere/c.cr2");
  for (const bool flush : {false, true}) {
    SCOPED_TRACE(flush ? "flush" : "keep");
    write("\x89PNG\r\n\x1a\n");
    file_type_detector::clearFileTypeCache();
    ASSERT_EQ(file_type_detector::getOrSetCached(QFileInfo(image)), int(file_type_detector::PngSignature));
    write("\xff\xd8\xff\xe0\0\x10JF");
    ASSERT_EQ(file_type_detector::getOrSetCached(QFileInfo(image)), int(file_type_detector::PngSignature));
    ASSERT_TRUE(KMO_JpegCacheTestPeer::name(*jpegs, image));
    KMO_CorvidMultiCacheTestPeer::wait(*raws, inside);
    KMO_CorvidMultiCacheTestPeer::wait(*raws, outside);

    window.root().caches.reloadCurrentFolder_ex(flush);
    EXPECT_EQ(file_type_detector::getOrSetCached(QFileInfo(image)), int(file_type_detector::JpegSignature));
    EXPECT_EQ(jpegs->cacheContents(nullptr).isEmpty(), flush);
    const QStringList waiting = KMO_CorvidMultiCacheTestPeer::waiting(*raws);
    EXPECT_EQ(waiting.contains(inside), !flush);
    EXPECT_TRUE(waiting.contains(outside));
  }
  file_type_detector::clearFileTypeCache();
}

// A browse over subfolders or a fixed list that has its source and a depth
// of at least -1 is collected again by the browse modes; any other browse
// lists the shown folder again.
TEST(WindowCachesRefresh, AListedBrowseIsCollectedAgainAndAnyOtherFolderListed) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  ASSERT_TRUE(window.openingRoad());
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  kmo_browsing_t& browsing = window.openingRoad()->browsing();
  const kmo_browsing_t before = browsing;
  // An empty list: collected again, it lists nothing and asks nothing.
  const QString list = dir.filePath(QStringLiteral("list.txt"));
  {
    QFile empty(list);
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
  }
  const struct {
    browsingMode_t mode;
    int depth;
    bool source;
    bool listed;
  } cases[] = {
      {BrowseFixedList, -1, true, false}, {BrowseFixedList, 0, true, false}, {BrowseFixedList, -2, true, true},
      {BrowseFixedList, 3, false, true},  {BrowseSubfolders, -2, true, true}, {BrowseSubfolders, 1, false, true},
      {BrowseFolder, 1, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.mode) << " depth " << c.depth << " source " << c.source);
    browsing.browsingMode = c.mode;
    browsing.browseDepth = c.depth;
    browsing.browseSource = c.source ? list : QString();
    QSignalSpy listedAgain(&window, &KMO_Window::filecache_refreshCurrentDir);
    window.root().caches.refreshThumbnailCaches(0x10);
    EXPECT_EQ(listedAgain.count(), c.listed ? 1 : 0);
  }
  browsing = before;
}

// With the folders' automatic refresh on, a reload, flushing or not, reads
// the working folder's subfolders in the folder tree again (the shown
// folder, else the opened one): a folder gone from the disk leaves the
// tree. Without a working folder, or with the refresh off, the tree keeps
// what it read.
TEST(WindowCachesRefresh, AReloadReadsTheWorkingFoldersSubfoldersInTheTreeAgain) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  ASSERT_TRUE(window.root().foldersData && window.root().foldersData->tree && window.openingRoad());
  KMO_FileSystemTree* tree = window.root().foldersData->tree;
  window.foldersController()->foldersOpened();
  ASSERT_TRUE(tree->started && tree->fileSystemModel());
  KMO_FileSystemModel* model = tree->fileSystemModel();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString root = QDir(dir.path()).canonicalPath();
  KMO_OpeningState& state = window.openingRoad()->state();
  const struct {
    const char* name;
    bool autoRefresh, flush, current, opened, readAgain;
  } cases[] = {
      {"shown folder", true, false, true, false, true},   {"shown folder, flushing", true, true, true, false, true},
      {"opened folder", true, false, false, true, true},  {"shown and opened", true, true, true, true, true},
      {"no working folder", true, false, false, false, false}, {"refresh off", false, true, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* sub : {"a", "b"}) ASSERT_TRUE(QDir(root).mkpath(QLatin1String(sub)));
    model->refresh(model->index(root));
    ASSERT_EQ(model->rowCount(model->index(root)), 2);
    ASSERT_TRUE(QDir(root).rmdir(QStringLiteral("b")));
    tree->setNoAutoRefresh(!c.autoRefresh);
    state.currentFolder = c.current ? root : QString();
    state.openedFolder = c.opened ? root : QString();
    window.root().caches.reloadCurrentFolder_ex(c.flush);
    EXPECT_EQ(model->rowCount(model->index(root)), c.readAgain ? 1 : 2);
  }
  state.currentFolder.clear();
  state.openedFolder.clear();
}

}  // namespace

}  // namespace app_window_caches_refresh_test
