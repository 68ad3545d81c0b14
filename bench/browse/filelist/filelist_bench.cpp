// The file-name cache on a folder of 10 000 empty files (5 000 RAW+JPEG
// pairs).
#include <QCoreApplication>
#include <QDir>
#include <QThread>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

#include "browse/filelist/base/file_ext_tables.h"
#include "browse/filelist/base/kmo_filenamecache.h"
#include "browse/filelist/base/kmo_natural_sort_item_comparator.h"
#include "tests/support/filelist/temp_image_folder.h"
#include "vocab/kmo_prefs.h"

namespace {

const TempImageFolder& folder() {
  static TempImageFolder f;
  static const bool filled = [] {
    for (int i = 0; i < 5000; ++i) {
      const QString base = QStringLiteral("IMG_%1").arg(i);  // unpadded: the natural order has work to do
      f.add(base + ".CR2");
      f.add(base + ".JPG");
    }
    return true;
  }();
  (void)filled;
  return f;
}

const extFileListInfo_t& tables() {
  static const extFileListInfo_t t = buildFileExtData(KMO_Prefs());
  return t;
}

std::unique_ptr<KMO_FileNameCache> openedCache() {
  auto cache = std::make_unique<KMO_FileNameCache>(tables(), 0.0f, 2000);
  cache->joinFlags = 1;
  cache->fc_openFolder(folder().path(), 0);
  return cache;
}

// Listing with the name filters, then the name sort. A QDir keeps its
// listing, so each pass lists with a new one, as the cache does.
void BM_ListAndSortFolder(benchmark::State& state) {
  const QString path = folder().path();
  for (auto _ : state) {
    QDir dir(path);
    dir.setNameFilters(tables().allMasks);
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    dir.setSorting(QDir::Unsorted);
    QFileInfoList entries = dir.entryInfoList();
    KMO_FileNameCache::sortFileInfoListByName(entries);
    benchmark::DoNotOptimize(entries.size());
  }
}

void BM_PairFolder(benchmark::State& state) {
  QDir dir(folder().path());
  dir.setNameFilters(tables().allMasks);
  QFileInfoList entries = dir.entryInfoList(QDir::Files);
  KMO_FileNameCache::sortFileInfoListByName(entries);
  QMap<QString, QFileInfo> map;
  const QStringList names = KMO_FileNameCache::fillLocalCache(entries, map);
  for (auto _ : state) {
    DualFileInfoList list = KMO_FileNameCache::mergeRAWandJPEG(names, map, 1, tables(), false);
    benchmark::DoNotOptimize(list.size());
  }
}

void BM_NaturalSortPairs(benchmark::State& state) {
  DualFileInfoList shuffled = openedCache()->heldList();
  std::reverse(shuffled.begin(), shuffled.end());
  for (auto _ : state) {
    DualFileInfoList list = shuffled;
    std::stable_sort(list.begin(), list.end(), KMONaturalSortItemComparator());
    benchmark::DoNotOptimize(list.size());
  }
}

// The whole read of an opened folder: list, pair, sort, lock states, index.
void BM_OpenFolder(benchmark::State& state) {
  auto cache = openedCache();
  for (auto _ : state) cache->fc_openFolder(folder().path(), 0);
}

// A refresh tick over the unchanged folder: read and found unchanged.
void BM_UnchangedRefresh(benchmark::State& state) {
  auto cache = openedCache();
  for (auto _ : state) cache->fc_softRefresh();
}

// fastLookup on the owner's thread while the cache's thread keeps
// refreshing the folder under the write lock: a lookup never waits more
// than its 1 ms attempt. "missed" counts the lookups that met the write lock
// (the file is always listed).
void BM_FastLookupDuringRefresh(benchmark::State& state) {
  static int argc = 1;
  static char name[] = "bench";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  KMO_FileNameCache* cache = openedCache().release();
  QThread* thread = startFileNameCacheThread(cache);
  std::atomic<bool> stop{false};
  std::thread refresher([&] {
    while (!stop)
      QMetaObject::invokeMethod(cache, "fc_refreshCurrentDir", Qt::BlockingQueuedConnection,
                                Q_ARG(QString, QString()), Q_ARG(uint, 0u));
  });
  const QString target = folder().path() + "/IMG_2500.JPG";
  int64_t missed = 0;
  for (auto _ : state) missed += cache->fastLookup(target, 1, 0) == 0;
  stop = true;
  refresher.join();
  thread->quit();
  thread->wait();
  delete thread;
  state.counters["missed"] = benchmark::Counter(double(missed));
}

}  // namespace

BENCHMARK(BM_ListAndSortFolder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PairFolder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NaturalSortPairs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenFolder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnchangedRefresh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FastLookupDuringRefresh)->Unit(benchmark::kMicrosecond)->UseRealTime();

BENCHMARK_MAIN();
