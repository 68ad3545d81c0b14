// The metadata pipeline as the thumbnail area drives it (thread controller,
// workers, receiver, decoder), on files generated into a temporary folder:
// thumbnails per second of camera-sized JPEG, PNG and TIFF files and of
// DNG files with an embedded JPEG preview at 1, 2 and 4 workers (every
// request a forced re-read, so the cache answers none), and the time until
// the first 50 thumbnails of a 500-file folder of DNG files have arrived.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>

#include "metadata/metadata_queue_item.h"
#include "tests/support/decode/file_bytes.h"
#include "tests/support/decode/image_writers.h"
#include "tests/support/metadata/metadata_files.h"
#include "tools/kmo_probe/metadata_run.h"

namespace {

const QSize kThumbSize(256, 256), kSecondSize(128, 128);
constexpr int kFilesPerRun = 24;
constexpr int kFolderFiles = 500;
constexpr int kFirstThumbnails = 50;
constexpr int kTimeoutMs = 600000;
constexpr unsigned int kForcedRead = MDQ_MASK_METADATA_THUMB | MDQ_FORCE;

const kmo::test::ExifValues kCamera = {1, "2024:06:01 12:34:56", "120", "Kelmora", "Bench One"};

enum Kind { kJpeg, kPng, kTiff, kDng };
const char* const kKindNames[] = {"jpeg", "png", "tiff", "dng"};

// One file of the kind, as large as a camera or an editor writes it (the
// DNG's preview as large as a camera embeds one).
std::vector<uint8_t> fileOf(Kind kind) {
  switch (kind) {
    case kJpeg:
      return kmo::test::jpegWithExif(4000, 3000, kCamera);
    case kPng: {
      kmo::test::PngRecipe png;
      png.width = 1600;
      png.height = 1200;
      return kmo::test::makePng(png);
    }
    case kTiff:
      return kmo::test::rgbTiff(2000, 1500, kCamera);
    case kDng:
      return kmo::test::dngWithJpegPreview(1620, 1080, kCamera);
  }
  return {};
}

const char* extensionOf(Kind kind) {
  static const char* const extensions[] = {".jpg", ".png", ".tif", ".dng"};
  return extensions[kind];
}

QTemporaryDir& folder() {
  static QTemporaryDir dir;
  return dir;
}

// `count` copies of one file of the kind, written once per process.
QStringList filesOf(Kind kind, int count, const QString& prefix) {
  static std::map<QString, QStringList> made;
  const QString key = prefix + QString::number(kind) + QLatin1Char('/') + QString::number(count);
  QStringList& files = made[key];
  if (!files.isEmpty()) return files;
  const std::vector<uint8_t> bytes = fileOf(kind);
  QDir().mkpath(folder().filePath(key));
  for (int i = 0; i < count; i++)
    files << kmo::test::writeBytes(
        QDir(folder().filePath(key)).filePath(QStringLiteral("IMG_%1%2").arg(i, 4, 10, QLatin1Char('0')).arg(
            QLatin1String(extensionOf(kind)))),
        bytes);
  return files;
}

// The pipeline with `workers` workers, kept while the benchmarks ask for
// that number. The pipeline's queues are process-wide: the previous one
// ends its threads before the next starts.
kmo_probe::MetadataPipeline& pipeline(int workers) {
  static std::unique_ptr<kmo_probe::MetadataPipeline> current;
  static int currentWorkers = 0;
  if (!current || currentWorkers != workers) {
    current.reset();
    current = std::make_unique<kmo_probe::MetadataPipeline>(workers, kThumbSize, kSecondSize);
    currentWorkers = workers;
  }
  return *current;
}

void BM_Thumbnails(benchmark::State& state) {
  const Kind kind = Kind(state.range(0));
  const int workers = int(state.range(1));
  state.SetLabel(kKindNames[kind]);
  const QStringList files = filesOf(kind, kFilesPerRun, QStringLiteral("run"));
  kmo_probe::MetadataPipeline& p = pipeline(workers);
  int64_t made = 0;
  for (auto _ : state)
    for (const kmo_probe::MetadataOutcome& o : p.run(files, kForcedRead, kTimeoutMs))
      made += (o.flags & MDI_THUMB) ? 1 : 0;
  state.counters["thumbnails/s"] = benchmark::Counter(double(made), benchmark::Counter::kIsRate);
  if (made != int64_t(state.iterations()) * files.size()) state.SkipWithError("a thumbnail was not made");
}

// A folder of 500 DNG files (a camera's folder: raw files with their
// embedded previews) requested at once; the clock stops at the 50th
// thumbnail. The rest are still read (outside the clock) so that the next
// iteration starts with idle workers.
void BM_FirstFiftyOfFiveHundred(benchmark::State& state) {
  const int workers = int(state.range(0));
  const QStringList files = filesOf(kDng, kFolderFiles, QStringLiteral("folder"));
  kmo_probe::MetadataPipeline& p = pipeline(workers);
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    double firstFifty = 0;
    int arrived = 0;
    p.run(files, kForcedRead, kTimeoutMs, [&](const kmo_probe::MetadataOutcome&) {
      if (++arrived == kFirstThumbnails)
        firstFifty = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    });
    state.SetIterationTime(firstFifty);
  }
}

// The pipeline's progress lines would bury the figures.
void quietLog(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type != QtDebugMsg && type != QtInfoMsg) fprintf(stderr, "%s\n", qPrintable(message));
}

}  // namespace

BENCHMARK(BM_Thumbnails)
    ->ArgsProduct({{kJpeg, kPng, kTiff, kDng}, {1, 2, 4}})
    ->ArgNames({"kind", "workers"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_FirstFiftyOfFiveHundred)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->ArgName("workers")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  qInstallMessageHandler(quietLog);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
