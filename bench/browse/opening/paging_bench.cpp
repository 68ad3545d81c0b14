// The display road of a folder of 24-megapixel (6000 x 4000) raw files on
// the real parts: the raw image cache with its worker threads, the raw
// processor, and a display scene with its GPU raw processor in a 1920 x 1080
// window, wired as the opening road wires them (the decoders' default option
// word; Bayer data rendered on the GPU from half floats, as the program does
// by default on a renderer it trusts with GPU processing, X-Trans data on the
// CPU). Four page-turns are timed, from the request to the new frame drawn:
//   first       the first file after start: a new cache and processor;
//   prefetched  paging to a neighbour the cache decoded beforehand;
//   cold        paging to a file no slot holds;
//   prepared    paging to a neighbour the cache decoded beforehand and a
//               spare processor processed and drew into the scene's spare
//               texture slot (untimed), as the opening road prepares the
//               next file while the shown one is looked at: the key only
//               exchanges processor state and texture slots.
// Each is run on 1, 2 and all the processor's threads (oneTBB limit and the
// processor's job count; argument 0 means all; the decoders' tile threads
// and a software GL renderer's own threads are not limited by it; pin the
// whole program with taskset for that). Per stage, in milliseconds:
//   decode_ms   request until the cache hands the decoder over;
//   convert_ms  raw data into the float, code and half-float planes,
//               with the code histogram;
//   stats_ms    automatic white balance, levels, exposure marks and the
//               first rendering;
//   other_ms    the rest of processFile (records, metadata, preview);
//   upload_ms   setPhoto: texture upload and GPU rendering set-up;
//   frame_ms    the repaint of the window until the GPU has finished it.
// The files are lossless-JPEG DNGs made at start by the test encoders: a
// Bayer mosaic and an X-Trans mosaic (6 x 6 colour pattern).
//
//   tests/support/xvfb_run.sh kmo_bench_paging --benchmark_repetitions=5
//     --benchmark_report_aggregates_only=true
#include <tbb/global_control.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsView>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/base/corvid_flags.h"
#include "bench/support/gl_bench.h"
#include "bench/support/paging_files.h"
#include "decode/corvid_data_wrapper.h"
#include "decode/kmo_corvid_multicache.h"
#include "processing/prepared_raw.h"
#include "processing/raw_processor.h"
#include "render/base/surface_format.h"
#include "render/kmo_raw_gpu_processor.h"
#include "render/kmo_scene.h"
#include "render/kmo_scene_shared_block.h"
#include "render/opengl_load_save_funcs.h"
#include "render/opengl_caps.h"
#include "tests/support/render/widget_frame.h"
#include "vocab/kmo_prefs.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFiles = 6;

int framesStarted = 0;

// KMO_BENCH_LOG=1 prints every log line with the milliseconds since start.
const bool logAll = qEnvironmentVariableIntValue("KMO_BENCH_LOG") > 0;

void quietLog(QtMsgType type, const QMessageLogContext&, const QString& text) {
  static const auto start = std::chrono::steady_clock::now();
  if (text.contains(QLatin1String("frame started"))) ++framesStarted;
  if (logAll)
    fprintf(stderr, "%9.2f %s\n",
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
            qPrintable(text));
  else if (type != QtDebugMsg && type != QtInfoMsg)
    fprintf(stderr, "%s\n", qPrintable(text));
}

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// ---- The files ----

// One folder per format: kFiles files, the same data under other names
// (the cache and the processor never compare contents).
struct Folder {
  QStringList files;
};

const char* const kFormatNames[] = {"bayer_ljpeg_dng", "xtrans_ljpeg_dng"};

QTemporaryDir& tempRoot() {
  static QTemporaryDir dir;
  return dir;
}

const Folder& folder(int format) {
  static Folder folders[2];
  Folder& f = folders[format];
  if (f.files.isEmpty()) {
    const std::vector<uint8_t> bytes = kmo::bench::pagingDng(format == 1, 11u + unsigned(format));
    const QString path = tempRoot().path() + "/" + kFormatNames[format];
    QDir().mkpath(path);
    for (int i = 0; i < kFiles; ++i) {
      const QString name = QString("%1/IMG_%2.dng").arg(path).arg(i + 1, 4, 10, QChar('0'));
      QFile out(name);
      if (out.open(QIODevice::WriteOnly)) out.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
      f.files << name;
    }
  }
  return f;
}

// ---- The display ----

// One window with its scene and GPU raw processor, made on first use and
// kept: shaders are compiled once at start in the program too.
struct Display {
  opengl_caps_t caps;
  opengl_load_save_funcs_t funcs;
  KMO_Scene_SharedBlock block;
  KMO_RawGPUProcessor gpu;
  QGraphicsView view;
  QOpenGLWidget* widget = new QOpenGLWidget;
  KMO_Scene scene{&caps, &block, widget, nullptr};

  Display() {
    caps.setCompatibilityMode(kmo::bench::coreContext() ? 0 : 1);
    kmo::test::showInGLView(view, widget, &scene, QSize(1920, 1080));
    kmo::test::waitForContext(widget);
    scene.rawGPUProcessor = &gpu;
    scene.initGL(true, 0, funcs, true, false, 0, false, nullptr, nullptr, nullptr);
    scene.reporter = [](const QString&, const QString& text) { fprintf(stderr, "%s\n", qPrintable(text)); };
    // A 24-megapixel image is over the advanced-resampling limit: bilinear
    // with low-resolution previews, as the display hand-off chooses.
    scene._selectShader(1, 1, 0, 6);
    // The whole image fitted into the window.
    view.setTransform(
        QTransform::fromScale(1080.0 / kmo::bench::kPagingHeight, 1080.0 / kmo::bench::kPagingHeight));
    view.centerOn(0, 0);
  }
  ~Display() { scene.deinitGL(); }

  // The capability word of the processors under the default settings.
  unsigned gpuWord() const {
    unsigned word = scene.GPURenderCaps() & ~0x79u;
    if (scene.supportsHalfFloat() && kmo_isFC16()) {
      word |= PROC_FLAG_HALF_FLOAT;
      if (!scene.supportsParallelUpload()) word |= PROC_FLAG_HALF_ON_CPU;
    }
    return word | PROC_FLAG_OEUE_ON_GPU;
  }
  unsigned uploadMode() const { return scene.supportsParallelUpload() ? 1u : 0u; }

  // Repaints and waits until the GPU has drawn the frame.
  void drawFrame() {
    const int before = framesStarted;
    kmo::test::paintOnce(widget, [before] { return framesStarted > before; });
    widget->makeCurrent();
    widget->context()->functions()->glFinish();
    widget->doneCurrent();
  }
};

std::unique_ptr<Display> display;

Display& theDisplay() {
  if (!display) display = std::make_unique<Display>();
  return *display;
}

// ---- The road ----

struct StageTimes {
  double decode = 0, convert = 0, stats = 0, other = 0, upload = 0, frame = 0;
  double total() const { return decode + convert + stats + other + upload + frame; }
};

// The cache and the processor of one program run.
struct Road {
  KMO_Prefs prefs;
  std::unique_ptr<KMO_CorvidMultiCache> cache;
  std::unique_ptr<KMO_RawProcessor> processor;
  std::unique_ptr<KMO_PreparedRaw> spare;
  QString handedFile;
  CorvidData_wrapper* handed = nullptr;

  Road() {
    // The decoder options of the default settings (DNG tiles on several
    // threads among them).
    cache = std::make_unique<KMO_CorvidMultiCache>(2, 8, 160, corvidFlags(prefs, true), nullptr, 2.2f);
    QObject::connect(cache.get(), &KMO_CorvidMultiCache::processedFile, cache.get(),
                     [this](QString file, CorvidData_wrapper* decoder, int, uint) {
                       handedFile = file;
                       handed = decoder;
                     });
    processor = std::make_unique<KMO_RawProcessor>(&prefs);
    spare = std::make_unique<KMO_PreparedRaw>(&prefs);
    Display& d = theDisplay();
    processor->procData.flags = d.gpuWord();
    processor->procData.scene = &d.scene;
  }

  // Waits until `done` holds, letting the queued results arrive.
  static bool waitFor(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
      if (clock.elapsed() > 60000) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      if (!done()) QThread::usleep(200);
    }
    return true;
  }

  // One page-turn to `file`, as the opening road makes it.
  bool show(const QString& file, int direction, StageTimes& t, KMO_PreparedRaw* prepared = nullptr) {
    Display& d = theDisplay();
    t = StageTimes();
    handed = nullptr;
    const Clock::time_point start = Clock::now();
    cache->openFile_ex(file, QString(), direction, false, 0, 0, 0u, 0);
    if (!waitFor([this] { return handed != nullptr; })) return false;
    t.decode = msSince(start);
    CorvidData_wrapper* wrapper = handed;

    const Clock::time_point processing = Clock::now();
    const xmp_whitebalance_t wb;
    if (prepared && prepared->takeInto(*processor, file, wb, 0, false)) {
      wrapper->unlockProcessing(QStringLiteral("bench: prepared"));
      t.other = msSince(processing);
    } else {
      if (prepared) return false;
      if (!process(wrapper, t, processing)) return false;
    }

    const Clock::time_point upload = Clock::now();
    d.scene.setPhoto(2, 0, &processor->images[0], QStringLiteral("srgb"), &processor->procData, d.uploadMode());
    d.scene.setOrientationAndFrame(1);
    t.upload = msSince(upload);

    const Clock::time_point frame = Clock::now();
    d.drawFrame();
    t.frame = msSince(frame);
    return true;
  }

  // processFile with its stage times.
  bool process(CorvidData_wrapper* wrapper, StageTimes& t, Clock::time_point processing) {
    const xmp_whitebalance_t wb;
    const int result = processor->processFile(wrapper, nullptr, 0, wb, false);
    const double processed = msSince(processing);
    wrapper->unlockProcessing(QStringLiteral("bench: displayed"));
    if (result != 0) return false;
    const KMO_RawProcessor::road_times_t& r = processor->roadTimes;
    t.convert = std::max(r.sliced, 0.0f) + std::max(r.halfFloat, 0.0f);
    t.stats = std::max(r.autoWB, 0.0f) + std::max(r.processed, 0.0f);
    t.other = std::max(0.0, processed - t.convert - t.stats);
    return true;
  }

  // Processes the prefetched `file` in the spare processor and draws it
  // into the scene's spare texture slot, as the road does before the key.
  bool prepare(const QString& file) {
    Display& d = theDisplay();
    CorvidData_wrapper* wrapper = cache->fastLookup(file, 0u);
    if (!wrapper) return false;
    if (!spare->prepare(file, wrapper, *processor, xmp_whitebalance_t(), 0, false)) return false;
    KMO_RawProcessor& p = spare->processor();
    return d.scene.prepareSpareSlot(2, &p.images[0], &p.procData, d.uploadMode());
  }

  // Prefetches `file` as the neighbour planner does and waits for its decode.
  bool prefetch(const QString& file) {
    PrefetchItemList list;
    list.append(PrefetchItem{file, 0, 1});
    cache->prefetchFile3(list, 0);
    const QString lname = file.toLower();
    return waitFor([this, &lname] {
      int busy = 0;
      const QSet<QString> held = cache->cacheContents(&busy);
      return busy == 0 && held.contains(lname);
    });
  }
};

void limitThreads(benchmark::State& state, std::unique_ptr<tbb::global_control>& limit) {
  const int threads = state.range(2) > 0 ? int(state.range(2)) : std::max(1, QThread::idealThreadCount());
  limit = std::make_unique<tbb::global_control>(tbb::global_control::max_allowed_parallelism, threads);
  KMO_RawProcessor::setMaxParallel(threads);
}

void report(benchmark::State& state, const StageTimes& sum) {
  const auto avg = [](double v) { return benchmark::Counter(v, benchmark::Counter::kAvgIterations); };
  state.counters["decode_ms"] = avg(sum.decode);
  state.counters["convert_ms"] = avg(sum.convert);
  state.counters["stats_ms"] = avg(sum.stats);
  state.counters["other_ms"] = avg(sum.other);
  state.counters["upload_ms"] = avg(sum.upload);
  state.counters["frame_ms"] = avg(sum.frame);
  state.counters["total_ms"] = avg(sum.total());
}

void add(StageTimes& sum, const StageTimes& t) {
  sum.decode += t.decode, sum.convert += t.convert, sum.stats += t.stats, sum.other += t.other;
  sum.upload += t.upload, sum.frame += t.frame;
}

enum PageKind { kFirst = 0, kPrefetched = 1, kCold = 2, kPrepared = 3 };

// Args: page kind, format (0 Bayer, 1 X-Trans), threads (0 all).
void BM_Page(benchmark::State& state) {
  const int kind = int(state.range(0));
  const Folder& f = folder(int(state.range(1)));
  std::unique_ptr<tbb::global_control> limit;
  limitThreads(state, limit);
  theDisplay();
  state.SetLabel(kFormatNames[state.range(1)]);

  StageTimes sum;
  std::unique_ptr<Road> road;
  int current = 0;
  for (auto _ : state) {
    StageTimes t;
    bool ok = true;
    if (kind == kFirst) {
      road.reset();
      road = std::make_unique<Road>();
      ok = road->show(f.files[0], 1, t);
    } else {
      if (!road) {
        road = std::make_unique<Road>();
        ok = road->show(f.files[current], 1, t);
      }
      const int next = (current + 1) % kFiles;
      if (ok && (kind == kPrefetched || kind == kPrepared)) ok = road->prefetch(f.files[next]);
      if (ok && kind == kPrepared) ok = road->prepare(f.files[next]);
      if (ok && kind == kCold) road->cache->flushCache();
      if (ok) ok = road->show(f.files[next], 1, t, kind == kPrepared ? road->spare.get() : nullptr);
      current = next;
    }
    if (!ok) {
      state.SkipWithError("the page-turn failed");
      return;
    }
    state.SetIterationTime(t.total() / 1000.0);
    add(sum, t);
  }
  report(state, sum);
}

BENCHMARK(BM_Page)
    ->ArgNames({"page", "format", "threads"})
    ->ArgsProduct({{kFirst, kPrefetched, kCold, kPrepared}, {0, 1}, {1, 2, 0}})
    ->Iterations(4)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  registerPrefetchItemList();
  return kmo::bench::runGlBenchmarks(argc, argv, quietLog, [] { display.reset(); });
}
