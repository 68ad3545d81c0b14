/*
 * Measures how fast one writer stores thumbnails in the thumbnail database while four threads read
 * from it. The writer first puts a row for each file, so the readers start on a filled database.
 * Every reader thread then collects its own latencies and misses until the timed loop ends and the
 * stop flag is set. The figures are merged only after the joins, so they need no lock.
 */
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "metadata/kmo_md_thumb_cache_sql_reader.h"
#include "metadata/kmo_md_thumb_cache_sql_writer.h"
#include "tests/support/metadata/thumb_db_fixture.h"

namespace {

constexpr int kFiles = 200;
constexpr int kReaders = 4;
// About the size of a stored JPEG thumbnail of quality 30.
constexpr int kThumbWidth = 1250;

struct ReaderFigures {
  std::vector<qint64> latenciesNs;
  qint64 misses = 0;
};

// The reader is made, opened and closed on the thread that runs this, because a Qt SQL connection
// belongs to the thread that created it.
void readLoop(int number, const QString& path, const QStringList& files, const std::atomic<bool>& stop,
              ReaderFigures& figures) {
  KMO_MD_ThumbCacheSQLReader reader(number);
  reader.reopenDB(1, path);
  std::mt19937 random(number);
  QElapsedTimer timer;
  while (!stop.load()) {
    qint64 staleId = -1;
    timer.start();
    std::unique_ptr<MetadataDBCacheItem> row(
        reader.get(kmo::test::thumbDbJob(files[int(random() % files.size())]), staleId));
    // The time includes building the job, but not freeing the row, which lives to the end of the
    // pass.
    figures.latenciesNs.push_back(timer.nsecsElapsed());
    if (!row) ++figures.misses;
  }
  reader.close();
}

void BM_StoresWithFourReaders(benchmark::State& state) {
  kmo::test::ThumbDbFolder folder;
  const QStringList files = folder.addFiles(kFiles);
  KMO_MD_ThumbCacheSQLWriter writer(0);
  const QString path = writer.reopenDB(folder.dbFolder());
  if (path.isEmpty()) {
    state.SkipWithError("no database");
    return;
  }
  const SharedMetadataDBCacheItem thumb = kmo::test::rowsThumb(kThumbWidth, 'a');
  for (const QString& file : files) writer.put(kmo::test::thumbDbJob(file), thumb, 1, 0);

  std::atomic<bool> stop{false};
  // Sized in full before the threads start: they hold references to its elements, which a
  // reallocation would leave dangling.
  std::vector<ReaderFigures> figures(kReaders);
  std::vector<std::thread> readers;
  for (int n = 0; n < kReaders; ++n)
    readers.emplace_back(readLoop, n + 1, path, std::cref(files), std::cref(stop), std::ref(figures[size_t(n)]));
  qint64 stores = 0;
  for (auto _ : state) {
    writer.put(kmo::test::thumbDbJob(files[int(stores % kFiles)]), thumb, 1, stores);
    ++stores;
  }
  stop.store(true);
  for (std::thread& reader : readers) reader.join();
  writer.closeConnection();

  std::vector<qint64> all;
  qint64 misses = 0;
  for (const ReaderFigures& f : figures) {
    all.insert(all.end(), f.latenciesNs.begin(), f.latenciesNs.end());
    misses += f.misses;
  }
  state.counters["stores/s"] = benchmark::Counter(double(stores), benchmark::Counter::kIsRate);
  if (all.empty()) return;
  std::sort(all.begin(), all.end());
  state.counters["reads"] = double(all.size());
  // With 1000 reads this takes index 950 of the sorted latencies, and with one read index 0.
  state.counters["read_p95_us"] = double(all[all.size() * 95 / 100]) / 1000.0;
  state.counters["read_fallback_%"] = 100.0 * double(misses) / double(all.size());
}
BENCHMARK(BM_StoresWithFourReaders)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
  // The SQL driver is a plugin, found through the application object.
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
