/*
 * Checks how a metadata cache stores, looks up, ages, trims, purges and rekeys its entries, and
 * what it reports through its signals. A typical test fills a fresh cache with small hand-made
 * items, looks some of them up to set their age, runs one operation, then compares the remaining
 * keys, the thumbnail counts and the arguments of the invalidateList signal. Keys are held in
 * lower case, so paths in mixed case reach the same entry through put and getNoLock, while the
 * NoLower calls are given lowered paths. Age comes from counters that start at 0, and a use of 0
 * keeps an entry out of a trim, which is why the first file stored survives in several tests.
 */
#include <gtest/gtest.h>

#include <vector>

#include <atomic>
#include <thread>

#include <QSignalSpy>

#include "metadata/kmo_metadata_cache.h"
#include "metadata/metadata_queue_item.h"
#include "tests/support/log_capture.h"

namespace {

// Sizes of the thumbnail controller: 89400 bytes counted per thumbnail.
const QSize kThumb(150, 133);
// At 4 bytes per pixel this adds 60 * 40 * 4 = 9600 bytes to the 150 * 133 * 4 = 79800 of kThumb,
// which gives the 89400.
const QSize kSecond(60, 40);

// An item with metadata flags and an exif object but no pictures, so a test can show that the
// metadata outlives the thumbnails.
SharedMetadataCacheItem metadataItem() {
  SharedMetadataCacheItem item(new MetadataCacheItem);
  item->flags = MDI_EXIF | MDI_METADATA | MDI_NO_XMP;
  item->exif.reset(new KMO_EXIFXMPItem);
  return item;
}

// The pixmaps are tiny on purpose: the trim budget is reckoned from the sizes given to the cache,
// not from these pixels. QPixmap needs a running QGuiApplication.
SharedMetadataCacheItem thumbItem() {
  SharedMetadataCacheItem item = metadataItem();
  item->flags |= MDI_THUMB;
  item->thumbnail.reset(new QPixmap(4, 4));
  item->secondThumbnail.reset(new QPixmap(2, 2));
  return item;
}

// Pads to four digits, so 7 gives /Pics/IMG_0007.JPG. The capitals make put and getNoLock lower
// the path; a caller of a NoLower method or a comparison with a stored key must add toLower().
QString fileName(int i) { return QString("/Pics/IMG_%1.JPG").arg(i, 4, 10, QLatin1Char('0')); }

// Reads the map directly, so looking at an entry does not advance the use counters as getNoLock
// would. The key must already be in lower case, and the result is a copy that later cache calls do
// not change.
MetadataCacheEntry entryOf(KMO_MetadataCache& cache, const QString& key) {
  KMO_MetadataCache::EntryMap::const_accessor entry;
  EXPECT_TRUE(cache.entries.find(entry, key)) << key.toStdString();
  return entry->second;
}

// Counts from the items themselves, independently of cache.thumbCount, so the two can be compared.
// Each key must have an item, because the result of the lookup is dereferenced unchecked.
int holdingThumbnails(KMO_MetadataCache& cache) {
  int n = 0;
  for (const QString& key : cache.cacheKeys()) n += cache.getNoLockNoLower(key, 0)->hasThumbnail() ? 1 : 0;
  return n;
}

}  // namespace

// thumbCount follows keys, not calls to put: storing a second thumbnail under the same key leaves
// it at 1, while the entry takes the next use number.
TEST(MetadataCache, PutCountsEachThumbnailOnce) {
  KMO_MetadataCache cache(kThumb, kSecond, 102400);
  cache.put("/Pics/A.jpg", thumbItem());
  EXPECT_EQ(cache.thumbCount, 1);
  EXPECT_EQ(entryOf(cache, "/pics/a.jpg").thumbUse, 0);  // the first thumbnail stored
  cache.put("/pics/a.JPG", thumbItem());
  EXPECT_EQ(cache.thumbCount, 1);
  EXPECT_EQ(entryOf(cache, "/pics/a.jpg").thumbUse, 1);
  cache.put("/pics/a.jpg", metadataItem());  // not lowered; a recount corrects it
  EXPECT_EQ(cache.thumbCount, 1);
  EXPECT_EQ(entryOf(cache, "/pics/a.jpg").thumbUse, 0);
  // An entry may hold a null item: it is listed among the keys, yet a lookup gives nothing back.
  cache.put("/pics/b.jpg", SharedMetadataCacheItem());
  EXPECT_FALSE(cache.getNoLock("/Pics/B.jpg", MDQ_THUMB));
  EXPECT_EQ(cache.cacheKeys().size(), 2);
  EXPECT_EQ(cache.bytesPerThumbnail(), 89400);
}

TEST(MetadataCache, HeldThumbnailBytesCountPixmapsAndImagesOfEveryItem) {
  KMO_MetadataCache cache(kThumb, kSecond, 102400);
  // Starts at -1 so that the 0 expected below must have been written by the call.
  int items = -1;
  EXPECT_EQ(cache.thumbnailBytesHeld(&items), 0);
  EXPECT_EQ(items, 0);
  const SharedMetadataCacheItem pixmaps = thumbItem();
  // The depth of a pixmap depends on the platform, so the expected size is computed from the
  // pixmaps. At 32 bits it would be 4 * 4 * 4 + 2 * 2 * 4 = 80 bytes.
  const qint64 pixmapBytes = qint64(pixmaps->thumbnail->width()) * pixmaps->thumbnail->height() *
                                 pixmaps->thumbnail->depth() / 8 +
                             qint64(pixmaps->secondThumbnail->width()) * pixmaps->secondThumbnail->height() *
                                 pixmaps->secondThumbnail->depth() / 8;
  ASSERT_GT(pixmapBytes, 0);
  cache.put("/pics/a.jpg", pixmaps);
  SharedMetadataCacheItem images = metadataItem();
  // ARGB32 takes 4 bytes per pixel, so these two images add 3 * 5 * 4 = 60 and 2 * 1 * 4 = 8
  // bytes.
  images->thumbnailImage = QImage(3, 5, QImage::Format_ARGB32);
  images->secondThumbnailImage = QImage(2, 1, QImage::Format_ARGB32);
  cache.put("/pics/b.jpg", images);
  SharedMetadataCacheItem second = metadataItem();
  second->secondThumbnail.reset(new QPixmap(2, 2));
  cache.put("/pics/c.jpg", second);
  cache.put("/pics/d.jpg", metadataItem());
  cache.put("/pics/e.jpg", SharedMetadataCacheItem());
  const qint64 secondBytes = qint64(4) * second->secondThumbnail->depth() / 8;
  EXPECT_EQ(cache.thumbnailBytesHeld(&items), pixmapBytes + 3 * 5 * 4 + 2 * 4 + secondBytes);
  // Items a, b and c count, c with only a second thumbnail; d has no pictures and e has no item.
  EXPECT_EQ(items, 3);
  // The item count is optional: null is accepted and the byte total is the same.
  EXPECT_EQ(cache.thumbnailBytesHeld(nullptr), pixmapBytes + 3 * 5 * 4 + 2 * 4 + secondBytes);
}

TEST(MetadataCache, LookupsAdvanceTheUseCounters) {
  KMO_MetadataCache cache(kThumb, kSecond, 102400);
  cache.put("/pics/a.jpg", thumbItem());
  cache.put("/pics/b.jpg", metadataItem());
  ASSERT_TRUE(cache.getNoLock("/PICS/A.JPG", MDQ_THUMB));
  ASSERT_TRUE(cache.getNoLock("/pics/b.jpg", MDQ_THUMB));
  EXPECT_EQ(entryOf(cache, "/pics/a.jpg").thumbUse, 1);
  EXPECT_EQ(entryOf(cache, "/pics/a.jpg").lastUse, 0);
  EXPECT_EQ(entryOf(cache, "/pics/b.jpg").thumbUse, 0);  // no thumbnail: stays 0
  EXPECT_EQ(entryOf(cache, "/pics/b.jpg").lastUse, 1);
  // Storing a took 0, looking it up took 1, and the lookup of b moved the counter to 3 although b
  // has no thumbnail to mark. Storing b did not advance it.
  EXPECT_EQ(cache.thumbUseCounter, 3);
  // Only the two lookups advance this counter, handing out 0 and 1; put leaves it alone.
  EXPECT_EQ(cache.useCounter, 2);
  EXPECT_FALSE(cache.getNoLock("/pics/none.jpg", 0));
}

TEST(MetadataCache, GetOrCreateSharesOneItemPerFile) {
  KMO_MetadataCache cache(kThumb, kSecond, 102400);
  // A missing file gets an empty item, with no flags, exif or thumbnail but a valid creation time.
  const SharedMetadataCacheItem made = cache.getOrCreateNoLockNoLower("/pics/c.cr2", MDQ_THUMB);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->flags, 0u);
  EXPECT_FALSE(made->exif);
  EXPECT_FALSE(made->hasThumbnail());
  EXPECT_TRUE(made->created.isValid());
  // The same pointer comes back, so whoever fills in the item fills it for all holders.
  EXPECT_EQ(cache.getOrCreateNoLockNoLower("/pics/c.cr2", 0).data(), made.data());
  // An entry stored without an item gets one.
  cache.put("/pics/d.cr2", SharedMetadataCacheItem());
  EXPECT_TRUE(cache.getOrCreateNoLockNoLower("/pics/d.cr2", 0));
}

TEST(MetadataCache, RemoveEntryReportsThePathAsPassed) {
  KMO_MetadataCache cache(kThumb, kSecond, 102400);
  QSignalSpy invalidated(&cache, &KMO_MetadataCache::invalidateList);
  cache.put("/pics/a.jpg", metadataItem());
  // Removing an unknown path emits nothing; the single signal expected below belongs to the second
  // call.
  cache.removeEntry("/Pics/Gone.jpg");
  cache.removeEntry("/Pics/A.jpg");
  ASSERT_EQ(invalidated.size(), 1);
  EXPECT_EQ(invalidated[0][0].toStringList(), QStringList{"/Pics/A.jpg"});
  EXPECT_EQ(invalidated[0][1].toUInt(), 0x3CFEu);
  EXPECT_TRUE(cache.cacheKeys().isEmpty());
}

// 60 thumbnails: the first has thumbUse 0, so 59 candidates; the trim needs
// 60 and returns after its first log line, however far over budget.
TEST(MetadataCache, FiftyNineCandidatesTrimNothing) {
  KMO_MetadataCache cache(kThumb, kSecond, 1);
  for (int i = 0; i < 60; ++i) cache.put(fileName(i), thumbItem());
  QSignalSpy finished(&cache, &KMO_MetadataCache::cleanupFinished);
  QSignalSpy invalidated(&cache, &KMO_MetadataCache::invalidateList);
  LogCapture log;
  // At 1 KB the budget is far exceeded, so the number of candidates is the only thing that holds
  // this trim back.
  cache.cleanupCache(90, true);
  EXPECT_TRUE(LogCapture::contains("Thumbs cache cleanup:"));
  EXPECT_FALSE(LogCapture::contains("cleanup finished"));
  EXPECT_TRUE(finished.isEmpty());
  EXPECT_TRUE(invalidated.isEmpty());
  EXPECT_EQ(cache.thumbCount, 60);
  EXPECT_EQ(holdingThumbnails(cache), 60);
}

// 101 thumbnails, 100 candidates; a budget of 1111 KB at 90 % keeps 11, so
// 90 are to go, but 30 candidates always stay: 70 are dropped, the oldest
// first, and the one just looked at survives.
TEST(MetadataCache, TrimDropsOldestThumbnailsAndKeepsThirty) {
  KMO_MetadataCache cache(kThumb, kSecond, 1111);
  for (int i = 0; i <= 100; ++i) cache.put(fileName(i), thumbItem());
  // Moves file 1 from the oldest candidate to the newest. File 0 has use 0 and is no candidate, so
  // the 70 oldest are files 2 to 71.
  ASSERT_TRUE(cache.getNoLock(fileName(1), MDQ_THUMB));
  QSignalSpy finished(&cache, &KMO_MetadataCache::cleanupFinished);
  QSignalSpy invalidated(&cache, &KMO_MetadataCache::invalidateList);
  cache.cleanupCache(90, false);

  ASSERT_EQ(invalidated.size(), 1);
  const QStringList dropped = invalidated[0][0].toStringList();
  // A thumbnail trim reports a different mask from the 0x3CFE sent when whole entries go.
  EXPECT_EQ(invalidated[0][1].toUInt(), 0x3C80u);
  ASSERT_EQ(dropped.size(), 70);
  EXPECT_EQ(finished.size(), 1);
  for (int i = 2; i <= 71; ++i) EXPECT_TRUE(dropped.contains(fileName(i).toLower())) << i;
  const SharedMetadataCacheItem kept = cache.getNoLock(fileName(1), 0);
  EXPECT_TRUE(kept->hasThumbnail());
  const SharedMetadataCacheItem gone = cache.getNoLock(fileName(2), 0);
  EXPECT_FALSE(gone->hasThumbnail());
  EXPECT_FALSE(gone->secondThumbnail);
  EXPECT_EQ(gone->flags & 0x3E80u, 0u);
  EXPECT_TRUE(gone->flags & MDI_EXIF);  // the metadata stays
  EXPECT_EQ(cache.cacheKeys().size(), 101);
  // 101 - 70 = 31: the 30 candidates that always stay, plus file 0.
  EXPECT_EQ(holdingThumbnails(cache), 31);
  EXPECT_LE(cache.thumbCount, 31);
}

// A request for a file the cache holds already makes it the most recent
// one: its thumbnail outlives a thumbnail trim, and its entry an entry trim,
// while the file stored after it goes.
// An entry trim counts the thumbnails again among the entries it keeps: one
// whose thumbnail went elsewhere no longer counts.
TEST(MetadataCache, AnEntryTrimCountsTheThumbnailsOfTheKeptEntriesAgain) {
  KMO_MetadataCache cache(kThumb, kSecond, 102400);
  // An entry trim goes down to half of this limit, so 30 entries become 10.
  cache.maxEntries = 20;
  cache.put(fileName(0), metadataItem());
  std::vector<SharedMetadataCacheItem> items;
  for (int i = 1; i < 30; ++i) {
    // The test keeps its own pointers so that it can later drop thumbnails behind the cache's
    // back.
    items.push_back(thumbItem());
    cache.put(fileName(i), items.back());
  }
  ASSERT_EQ(cache.thumbCount, 29);
  // Each file looked at once, in order: the first is the oldest.
  for (int i = 0; i < 30; ++i) cache.getOrCreateNoLockNoLower(fileName(i).toLower(), 0);
  // Files 25 to 29 lose their pictures without the cache being told, so thumbCount stays too high
  // until the trim counts again.
  for (int i = 25; i < 30; ++i) items[size_t(i - 1)]->dropThumbnails();
  QSignalSpy invalidated(&cache, &KMO_MetadataCache::invalidateList);
  // Called directly, so no kept folder is needed. File 0 has use 0 and is passed over; files 1 to
  // 20 go, leaving file 0 and files 21 to 29.
  EXPECT_EQ(cache.mdCleanup(), 20);
  EXPECT_EQ(int(cache.entries.size()), 10);
  ASSERT_EQ(invalidated.size(), 1);
  EXPECT_EQ(invalidated[0][0].toStringList().size(), 20);
  EXPECT_TRUE(cache.getNoLock(fileName(21), 0));
  EXPECT_FALSE(cache.getNoLock(fileName(20), 0));
  // Of the kept entries, only files 21 to 24 still have a thumbnail: file 0 never had one and 25
  // to 29 lost theirs.
  EXPECT_EQ(holdingThumbnails(cache), 4);
  EXPECT_EQ(cache.thumbCount, 4);
}

TEST(MetadataCache, ARequestForAHeldFileMakesItRecentForBothTrims) {
  KMO_MetadataCache cache(kThumb, kSecond, 1111);
  for (int i = 0; i <= 100; ++i) cache.put(fileName(i), thumbItem());
  // Without this request file 1 would be the oldest candidate and the first to lose its thumbnail.
  ASSERT_TRUE(cache.getOrCreateNoLockNoLower(fileName(1).toLower(), MDQ_THUMB)->hasThumbnail());
  cache.cleanupCache(90, false);
  EXPECT_TRUE(cache.getNoLock(fileName(1), 0)->hasThumbnail());
  EXPECT_FALSE(cache.getNoLock(fileName(2), 0)->hasThumbnail());

  KMO_MetadataCache entries(kThumb, kSecond, 102400);
  for (int i = 0; i < 10010; ++i) entries.getOrCreateNoLockNoLower(QString("/other/o%1.jpg").arg(i), 0);
  // The first entry made has use 0, which no trim counts: the second is
  // the oldest one a trim can take.
  entries.getOrCreateNoLockNoLower("/other/o1.jpg", 0);
  // No entry lies in this folder; setting it is what makes cleanupCache choose the entry trim over
  // the thumbnail trim.
  entries.setKeptFolder("/Kept");
  entries.cleanupCache(90, false);
  EXPECT_EQ(int(entries.entries.size()), 5000);
  EXPECT_TRUE(entries.getNoLock("/other/o1.jpg", 0));
  EXPECT_FALSE(entries.getNoLock("/other/o2.jpg", 0));
  // Exactly the 5010 oldest go, whatever the map's order: o2 to o5011.
  int wrong = 0;
  // What remains is o0, o1 and o5012 to o10009, that is 1 + 1 + 4998 = 5000. Misses are summed so
  // that a wrong order gives one failure and not thousands.
  for (int i = 2; i < 10010; ++i)
    if (bool(entries.getNoLock(QString("/other/o%1.jpg").arg(i), 0)) != (i >= 5012)) ++wrong;
  EXPECT_EQ(wrong, 0);
}

TEST(MetadataCache, TrimWaitsForBudgetSizeAndLock) {
  KMO_MetadataCache cache(kThumb, kSecond, 102400);
  for (int i = 0; i < 100; ++i) cache.put(fileName(i), thumbItem());
  QSignalSpy finished(&cache, &KMO_MetadataCache::cleanupFinished);
  cache.cleanupCache(90, true);  // 8730 KB of 102400
  // From here on the cache is over budget, so the next two calls are stopped by the lock and by
  // the thumbnail size alone.
  cache.budgetKB = 1;
  // The same thread holds the lock during the call, so a cleanup that waited for it would never
  // return.
  cache.lock.lock();
  cache.cleanupCache(90, false);  // busy: returns at once
  cache.lock.unlock();
  cache.thumbSize = QSize(9, 100);
  cache.cleanupCache(90, true);
  EXPECT_TRUE(finished.isEmpty());
  EXPECT_EQ(holdingThumbnails(cache), 100);
}

// The preferences change the limits on the GUI thread while a cleanup,
// started from any thread, reads them.
TEST(MetadataCache, LimitsChangeWhileACleanupReadsThem) {
  KMO_MetadataCache cache(kThumb, kSecond, 102400);
  for (int i = 0; i < 50; ++i) cache.put(fileName(i), thumbItem());
  std::atomic<bool> done{false};
  // 50 thumbnails come to about 4365 KB, below every budget set here, so the loop reads the limits
  // again and again without trimming.
  std::thread cleaner([&] {
    while (!done.load()) cache.cleanupCache(90, true);
  });
  for (int i = 0; i < 2000; ++i) {
    cache.budgetKB = 102400 + i;
    cache.maxEntries = 10000 + i;
  }
  // Must come before join, or the cleaner loops forever and join never returns.
  done = true;
  cleaner.join();
  EXPECT_EQ(cache.budgetKB.load(), 102400 + 1999);
  EXPECT_EQ(cache.maxEntries.load(), 10000 + 1999);
  EXPECT_EQ(holdingThumbnails(cache), 50);
}

// Above 10000 entries with a kept folder, whole entries go instead, down to
// 5000, the least recently used first, never those of the kept folder; the
// kept folders are used up, so the next call trims thumbnails again.
TEST(MetadataCache, EntryTrimAboveTenThousandSparesKeptFolder) {
  KMO_MetadataCache cache(kThumb, kSecond, 102400);
  // Made first, the kept files are the oldest entries and would be the first to go if their folder
  // did not protect them.
  for (int i = 0; i < 10; ++i) cache.getOrCreateNoLockNoLower(QString("/kept/k%1.jpg").arg(i), 0);
  for (int i = 0; i < 10000; ++i) cache.getOrCreateNoLockNoLower(QString("/other/o%1.jpg").arg(i), 0);
  // The capital K still matches the lowered keys under /kept.
  cache.setKeptFolder("/Kept");
  QSignalSpy finished(&cache, &KMO_MetadataCache::cleanupFinished);
  QSignalSpy invalidated(&cache, &KMO_MetadataCache::invalidateList);
  cache.cleanupCache(90, false);

  EXPECT_EQ(int(cache.entries.size()), 5000);
  ASSERT_EQ(invalidated.size(), 1);
  // 10010 entries less 5000 makes 5010, all taken from /other: o0 to o5009.
  EXPECT_EQ(invalidated[0][0].toStringList().size(), 5010);
  EXPECT_EQ(invalidated[0][1].toUInt(), 0x3CFEu);
  EXPECT_EQ(finished.size(), 1);
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(cache.getNoLock(QString("/kept/k%1.jpg").arg(i), 0)) << i;
  EXPECT_FALSE(cache.getNoLock("/other/o0.jpg", 0));
  EXPECT_TRUE(cache.getNoLock("/other/o9999.jpg", 0));
  EXPECT_TRUE(cache.keptFolders.isEmpty());

  // Raises the total to 11000, above the limit again, but with no kept folder set the entry trim
  // does not run.
  for (int i = 0; i < 6000; ++i) cache.getOrCreateNoLockNoLower(QString("/more/m%1.jpg").arg(i), 0);
  cache.cleanupCache(90, false);
  EXPECT_EQ(int(cache.entries.size()), 11000);
}

TEST(MetadataCache, PurgeDropsEveryThumbnailAndKeepsEntries) {
  KMO_MetadataCache cache(kThumb, kSecond, 102400);
  cache.put("/pics/a.jpg", thumbItem());
  cache.put("/pics/b.jpg", thumbItem());
  // Has the failure flag but no thumbnail: the purge clears the flag, yet leaves the file out of
  // the signal because no picture was lost.
  SharedMetadataCacheItem failed = metadataItem();
  failed->flags |= MDI_THUMB_FAILED;
  cache.put("/pics/c.jpg", failed);
  QSignalSpy invalidated(&cache, &KMO_MetadataCache::invalidateList);
  cache.purgeCacheThumbs();
  EXPECT_EQ(cache.thumbCount, 0);
  EXPECT_EQ(cache.cacheKeys().size(), 3);
  EXPECT_EQ(holdingThumbnails(cache), 0);
  EXPECT_EQ(failed->flags & 0x3E80u, 0u);
  EXPECT_TRUE(failed->exif);
  ASSERT_EQ(invalidated.size(), 1);
  // The order of keys in the map is not fixed, so lists are sorted before they are compared.
  QStringList keys = invalidated[0][0].toStringList();
  keys.sort();
  EXPECT_EQ(keys, (QStringList{"/pics/a.jpg", "/pics/b.jpg"}));
  EXPECT_EQ(invalidated[0][1].toUInt(), 0x3C80u);
}

TEST(MetadataCache, MissingFilesOfOneFolderGo) {
  KMO_MetadataCache cache(kThumb, kSecond, 102400);
  for (const char* path : {"/a/b/kept.jpg", "/a/b/gone.jpg", "/a/b/sub/deeper.jpg", "/a/bc/other.jpg"})
    cache.put(path, metadataItem());
  QSignalSpy invalidated(&cache, &KMO_MetadataCache::invalidateList);
  // The folder is matched whatever its case, and only files directly in it are checked against the
  // set: /a/b/sub and the similarly named /a/bc are left alone.
  cache.clearMissingFiles("/A/B/", QSet<QString>{"/a/b/kept.jpg"});
  QStringList keys = cache.cacheKeys();
  keys.sort();
  EXPECT_EQ(keys, (QStringList{"/a/b/kept.jpg", "/a/b/sub/deeper.jpg", "/a/bc/other.jpg"}));
  ASSERT_EQ(invalidated.size(), 1);
  EXPECT_EQ(invalidated[0][0].toStringList(), QStringList{"/a/b/gone.jpg"});
}

// Files straight under the root belong to the folder "/" and to no other.
TEST(MetadataCache, MissingFilesOfTheRootFolderGo) {
  KMO_MetadataCache cache(kThumb, kSecond, 102400);
  for (const char* path : {"/kept.jpg", "/gone.jpg", "/a/gone.jpg"}) cache.put(path, metadataItem());
  // For the root, the folder is the bare slash; /a/gone.jpg stays because it lies one level
  // deeper.
  cache.clearMissingFiles("/", QSet<QString>{"/kept.jpg"});
  QStringList keys = cache.cacheKeys();
  keys.sort();
  EXPECT_EQ(keys, (QStringList{"/a/gone.jpg", "/kept.jpg"}));
}

TEST(MetadataCache, VolumePrefixNeverHitsASibling) {
  KMO_MetadataCache cache(kThumb, kSecond, 102400);
  // The last two paths are the traps: a sibling whose name merely begins with the volume's name,
  // and a key equal to the volume path with nothing after it. Both must stay.
  for (const char* path : {"/media/card/a.jpg", "/media/card/dcim/b.cr2", "/media/cardreader/c.jpg", "/media/card"})
    cache.put(path, metadataItem());
  QSignalSpy invalidated(&cache, &KMO_MetadataCache::invalidateList);
  LogCapture log;
  cache.clearForVolume("/Media/Card");
  QStringList keys = cache.cacheKeys();
  keys.sort();
  EXPECT_EQ(keys, (QStringList{"/media/card", "/media/cardreader/c.jpg"}));
  ASSERT_EQ(invalidated.size(), 1);
  EXPECT_EQ(invalidated[0][0].toStringList().size(), 2);
  EXPECT_TRUE(LogCapture::contains("/Media/Card"));
}

TEST(MetadataCache, FolderRenameRekeysOnlyTheLeadingPrefix) {
  KMO_MetadataCache cache(kThumb, kSecond, 102400);
  const SharedMetadataCacheItem nested = thumbItem();
  // The old prefix occurs twice in this key; replacing every occurrence would give /a/z/a/z/y.cr2.
  cache.put("/a/x/a/x/y.cr2", nested);
  cache.put("/a/x/z.jpg", metadataItem());
  cache.put("/a/xy/w.jpg", metadataItem());
  // Moves thumbUse from 0 to 1, so the comparison after the rename can tell a carried-over value
  // from a fresh entry.
  ASSERT_TRUE(cache.getNoLock("/a/x/a/x/y.cr2", MDQ_THUMB));
  const MetadataCacheEntry before = entryOf(cache, "/a/x/a/x/y.cr2");
  QSignalSpy invalidated(&cache, &KMO_MetadataCache::invalidateList);
  cache.rewriteFiles(qMakePair(QString("/a/x/"), QString("/A/Z/")));

  QStringList keys = cache.cacheKeys();
  keys.sort();
  EXPECT_EQ(keys, (QStringList{"/a/xy/w.jpg", "/a/z/a/x/y.cr2", "/a/z/z.jpg"}));
  const MetadataCacheEntry after = entryOf(cache, "/a/z/a/x/y.cr2");
  // The entry moves with its item and its age, so a renamed folder is neither read again nor
  // treated as newly used.
  EXPECT_EQ(after.item.data(), nested.data());
  EXPECT_EQ(after.thumbUse, before.thumbUse);
  EXPECT_EQ(after.lastUse, before.lastUse);
  EXPECT_TRUE(invalidated.isEmpty());
}

TEST(MetadataCache, FileRenamesRekeyAndNameSwapDropsBoth) {
  KMO_MetadataCache cache(kThumb, kSecond, 102400);
  const SharedMetadataCacheItem renamed = metadataItem();
  renamed->exif->display.values.insert("filename", "c.jpg");
  cache.put("/p/c.jpg", renamed);
  cache.put("/p/a.jpg", metadataItem());
  cache.put("/p/b.jpg", metadataItem());
  cache.put("/p/e.jpg", metadataItem());
  cache.put("/p/c.xmp", metadataItem());
  rename_result_t result;
  // The cases are a plain rename, a and b exchanging names, a change of case only, and an entry
  // with third value 2, which is not rekeyed. E.JPG lowers to the key it already has, so that
  // entry must survive its own rename.
  result.files = {{"/p/c.jpg", "/p/D.jpg", 0}, {"/p/a.jpg", "/p/b.jpg", 0}, {"/p/b.jpg", "/p/a.jpg", 0},
                  {"/p/e.jpg", "/p/E.JPG", 0}, {"/p/c.xmp", "/p/d.xmp", 2}};
  cache.rewriteRenameFiles(result);

  QStringList keys = cache.cacheKeys();
  keys.sort();
  EXPECT_EQ(keys, (QStringList{"/p/c.xmp", "/p/d.jpg", "/p/e.jpg"}));
  EXPECT_EQ(cache.getNoLock("/p/d.jpg", 0).data(), renamed.data());
  // The key is lowered but the name for display keeps the capitals of the new path.
  EXPECT_EQ(renamed->exif->display.values.value("filename"), "D.jpg");
}
