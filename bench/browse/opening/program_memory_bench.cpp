// Memory over a long paging run in the built program. A folder of 1,000
// full-size raw files of every raw kind, in turn, with a lone JPEG, HEIF,
// TIFF or PNG image after every tenth (hard links, made at run time in a
// temporary folder beside the program, to the paging files of
// bench/support/paging_files.h), is opened at its first file under a
// private X server with the thumbnail grid off and paged forward 300 times
// with the Right key, each page once its picture has been shown, as a user
// pages. At the start and after every 50 pages, once the program has
// settled and both caches' decodes have ended, the process's resident
// memory is read and the program is asked what its memory holds (the
// memory query, app/memory_report.h). Each benchmark reports one point of
// the run, in MB:
//   rss_MB        the process's resident memory;
//   raw_MB        the raw image cache's decoder objects (frames, previews
//                 and the buffers they keep for the next file), with
//                 raw_holding files in raw_slots slots (its budget);
//   kept_MB       the large blocks the raw library keeps for the next
//                 decodes (at most kept_limit_MB);
//   image_MB      the non-RAW image cache's pixel blocks, file buffers and
//                 block made ahead, with image_holding files in image_slots
//                 slots (its budget);
//   thumbs_MB     the metadata cache's thumbnails (budget thumb_budget_MB);
//   slices_MB     the raw processors' sliced image memory pools;
//   textures_MB   the display scenes' texture pools (in the process's
//                 memory with a software GL renderer);
//   heap_free_MB  room the C allocator holds freed in its heaps;
//   other_MB      the rest of rss_MB: libraries, the GL driver, Qt, the
//                 allocator's heaps in use beyond the above.
// Once the caches are full, rss_MB should follow what they hold and level
// off. A loaded machine changes the times, hardly the memory.
//   build/bench/browse/opening/kmo_bench_program_memory
// KMO_BENCH_RAW_ONLY=1 leaves the lone images out (a folder of raw files
// alone); KMO_BENCH_LOG=1 prints every point's whole answer.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <utility>
#include <vector>

#include "bench/support/paging_files.h"
#include "tests/support/program_run.h"
#include "tests/support/rawlib/generated_raw.h"
#include "vocab/pref_keys.h"

namespace {

using kmo::bench::PagingFile;
using kmo::test::ProgramRun;

constexpr int kRawFiles = 1000;
constexpr int kLoneEvery = 10;
constexpr int kPages = 300;
constexpr int kStep = 50;
constexpr int kWaitMs = 120000;
// After the decodes have ended, the raw cache makes the next decode's
// memory ready a moment later.
constexpr int kWarmMs = 1500;

// One point of the run: the memory query's fields by name, and the seconds
// the pages before it took.
struct Point {
  int pages = 0;
  QMap<QString, double> fields;
  double seconds = 0;
};

QMap<QString, double> parseReport(const QString& report) {
  QMap<QString, double> fields;
  for (const QString& word : report.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    const int eq = word.indexOf(QLatin1Char('='));
    if (eq > 0) fields[word.left(eq)] = word.mid(eq + 1).toDouble();
  }
  return fields;
}

// The folder: raw files of every raw kind in turn, a lone image after
// every tenth unless only raw files are asked for. Its files in order.
QStringList makeFolder(const QString& dir, const std::vector<PagingFile>& files) {
  std::vector<const PagingFile*> raws, lone;
  for (const PagingFile& f : files) (f.raw ? raws : lone).push_back(&f);
  if (qEnvironmentVariableIntValue("KMO_BENCH_RAW_ONLY") > 0) lone.clear();
  QStringList names;
  if (raws.empty()) return names;
  QDir().mkpath(dir);
  const auto place = [&](const PagingFile& f) {
    const QString name = QStringLiteral("%1/%2_%3.%4")
                             .arg(dir)
                             .arg(names.size(), 4, 10, QLatin1Char('0'))
                             .arg(QString::fromStdString(f.kind), QString::fromStdString(f.extension));
    if (kmo::bench::placeFile(f.path, name.toStdString())) names << name;
  };
  for (int i = 0; i < kRawFiles; ++i) {
    place(*raws[size_t(i) % raws.size()]);
    if (i % kLoneEvery == kLoneEvery - 1 && !lone.empty()) place(*lone[size_t(i / kLoneEvery) % lone.size()]);
  }
  return names;
}

// The program settled, its caches' decodes ended and the next decode's
// memory made ready: what memory holds then.
QMap<QString, double> settledMemory(const ProgramRun& run) {
  run.waitUntilIdle(kWaitMs);
  QMap<QString, double> fields;
  ProgramRun::pollUntil(
      [&] {
        fields = parseReport(run.memoryReport());
        return !fields.isEmpty() && fields.value(QStringLiteral("raw_busy")) == 0 &&
               fields.value(QStringLiteral("image_busy")) == 0;
      },
      kWaitMs);
  QThread::msleep(kWarmMs);
  const QString report = run.memoryReport();
  if (qEnvironmentVariableIntValue("KMO_BENCH_LOG") > 0) fprintf(stderr, "%s\n", qPrintable(report));
  return parseReport(report);
}

// The whole run, made once; empty when the program could not page.
const std::vector<Point>& points() {
  static const std::vector<Point> all = [] {
    std::vector<Point> out;
    QTemporaryDir scratch(QString::fromStdString(kmo::test::generatedDir()) + QStringLiteral("/memory-XXXXXX"));
    const QStringList names = makeFolder(scratch.filePath(QStringLiteral("folder")), kmo::bench::pagingFiles());
    if (names.size() <= kPages) return out;
    ProgramRun run;
    run.setPref(pref_key::GridFolderBrowse, 0);
    if (!run.start({names.first()}) || !run.waitForDisplays(1, kWaitMs)) return out;
    out.push_back({0, settledMemory(run), 0});
    QElapsedTimer clock;
    clock.start();
    for (int page = 1; page <= kPages; ++page) {
      const int shown = run.displaysEnded();
      if (!run.sendKeys(QStringLiteral("Right")) || !run.waitForDisplays(shown + 1, kWaitMs)) {
        fprintf(stderr, "page %d was not shown\n", page);
        break;
      }
      if (page % kStep == 0) {
        const double seconds = clock.elapsed() / 1000.0;
        out.push_back({page, settledMemory(run), seconds});
        clock.restart();
      }
    }
    run.closePolitely();
    return out;
  }();
  return all;
}

void BM_ProgramMemory(benchmark::State& state, int pages) {
  const Point* point = nullptr;
  for (const Point& p : points())
    if (p.pages == pages) point = &p;
  if (!point) {
    state.SkipWithError("the program did not page so far");
    return;
  }
  for (auto _ : state) state.SetIterationTime(point->seconds > 0 ? point->seconds : 1e-3);
  const QMap<QString, double>& f = point->fields;
  const auto v = [&f](const char* key) { return f.value(QLatin1String(key)); };
  const double image = v("image_pixel_mb") + v("image_file_mb") + v("image_warm_mb");
  const double listed = v("raw_mb") + v("kept_mb") + image + v("thumb_mb") + v("slices_mb") + v("textures_mb") +
                        v("malloc_free_mb");
  // Counters straight from the answer's fields.
  static const std::pair<const char*, const char*> kCounters[] = {
      {"rss_MB", "rss_mb"},           {"raw_MB", "raw_mb"},           {"raw_holding", "raw_holding"},
      {"raw_slots", "raw_slots"},     {"kept_MB", "kept_mb"},         {"kept_limit_MB", "kept_limit_mb"},
      {"image_holding", "image_holding"}, {"image_slots", "image_slots"}, {"thumbs_MB", "thumb_mb"},
      {"thumb_budget_MB", "thumb_budget_mb"}, {"slices_MB", "slices_mb"}, {"textures_MB", "textures_mb"},
      {"heap_free_MB", "malloc_free_mb"}};
  for (const auto& [counter, field] : kCounters) state.counters[counter] = v(field);
  state.counters["image_MB"] = image;
  state.counters["other_MB"] = v("rss_mb") - listed;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  for (int pages = 0; pages <= kPages; pages += kStep)
    benchmark::RegisterBenchmark(QStringLiteral("BM_ProgramMemory/pages:%1").arg(pages).toUtf8().constData(),
                                 [pages](benchmark::State& s) { BM_ProgramMemory(s, pages); })
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kSecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
