// The display road of every kind of file the program shows, on the road
// the program takes: its opening road as kmo_probe open builds it (both
// image caches, the file-name cache, the thumbnail model, the main raw
// processor, the view grid's primary window at 1920 x 1080, the opening
// and display stages over their adapters, the idle step that processes the
// next file ahead), with the window's panels quiet. The settings are the
// program's defaults for this machine, with the first-run GPU choices for
// this renderer, the processor and caches made as the window makes them,
// and the process started as the program starts (huge pages where the
// system gives them on request).
//
// Per kind (bench/support/paging_files.h), the files of one folder are
// paged through forward, as the Right key does, from the request to the new
// frame shown:
//   cold        a file no cache holds;
//   prefetched  a file its cache decoded beforehand, as the neighbour
//               prefetch does, not yet processed ahead;
//   prepared    a file its cache decoded and the idle step processed and
//               drew into the scene's spare texture slot.
// Lone JPEG, PNG and TIFF files open as a first run on this machine's
// memory opens them: where memory is plenty the image cache decodes them
// ahead, and their pages are timed as the raw kinds' are; otherwise, and
// for HEIF files (decoded on open under their default open mode), they are
// paged to cold only. Per stage, in milliseconds:
//   read_ms     the request's way to the decoder: file-name lookup, dispatch,
//               opening the file and reading its metadata (and, for a JPEG,
//               its bytes) until its pixel data are decoded;
//   decode_ms   the raw data unpacked, or the image decoded (by the cache's
//               reader, for a JPEG while the processor slices its rows, or
//               by the processor where the settings leave it the decode);
//   convert_ms  the raw data or the image into slices and half floats;
//   stats_ms    automatic white balance, levels, exposure marks and the
//               first rendering of raw data;
//   upload_ms   the scene's texture upload;
//   frame_ms    the repaint of the window until the frame has reached the
//               screen;
//   other_ms    the rest: the road's own steps, XMP, the interface;
//   total_ms    the request until the frame is shown;
//   cpu_ms      the processor time the process used meanwhile, on all its
//               threads: on a busy machine the work a change saves shows
//               here when the wall-clock stages hardly move.
//
//   tests/support/xvfb_run.sh build/bench/browse/opening/kmo_bench_paging
//     --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// KMO_BENCH_LOG=1 prints every log line with its milliseconds since start.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

#include "app/base/raw_processor_settings.h"
#include "app/base/startup_decisions.h"
#include "app/launch/huge_page_start.h"
#include "bench/support/gl_bench.h"
#include "bench/support/paging_files.h"
#include "browse/opening/base/kmo_open_by_path.h"
#include "browse/opening/base/kmo_processing_lock.h"
#include "browse/opening/kmo_neighbour_preparation.h"
#include "browse/opening/kmo_opening_road.h"
#include "browse/opening/main_display_adapter.h"
#include "decode/kmo_corvid_multicache.h"
#include "decode/kmo_h265_engine.h"
#include "decode/kmo_jpeg_cache.h"
#include "metadata/metadata_metatypes.h"
#include "processing/raw_processor.h"
#include "render/kmo_scene.h"
#include "shortcuts/base/kmo_shortcuts.h"
#include "tests/support/render/widget_frame.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "tools/kmo_probe/image_cache_run.h"
#include "tools/kmo_probe/metadata_outcome.h"
#include "tools/kmo_probe/open_road.h"
#include "views/kmo_view_grid.h"
#include "vocab/dual_file_info.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"
#include "vocab/prefetch_item.h"

namespace {

using Clock = std::chrono::steady_clock;
using kmo::bench::PagingFile;

// Each case opens the first of these and pages through the others.
constexpr int kFiles = 7;
constexpr int kWaitMs = 60000;

double msBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// ---- The log: every line with the moment it was written ----

struct LogLine {
  Clock::time_point at;
  QString text;
};

const bool logAll = qEnvironmentVariableIntValue("KMO_BENCH_LOG") > 0;

std::mutex linesMutex;
std::vector<LogLine> lines;
// The main processor, whose stage times are taken when its image goes to
// the scene: the idle step may process the next file right after.
KMO_RawProcessor* mainProcessor = nullptr;
KMO_RawProcessor::road_times_t shownTimes;

void recordLog(QtMsgType type, const QMessageLogContext&, const QString& text) {
  static const Clock::time_point start = Clock::now();
  const Clock::time_point now = Clock::now();
  if (mainProcessor && text.startsWith(QLatin1String("setPhoto colorname")) &&
      QThread::currentThread() == qApp->thread())
    shownTimes = mainProcessor->roadTimes;
  {
    const std::lock_guard<std::mutex> hold(linesMutex);
    lines.push_back({now, text});
  }
  if (logAll)
    fprintf(stderr, "%9.2f %s\n", msBetween(start, now), qPrintable(text));
  else if (type != QtDebugMsg && type != QtInfoMsg)
    fprintf(stderr, "%s\n", qPrintable(text));
}

std::vector<LogLine> linesSoFar() {
  const std::lock_guard<std::mutex> hold(linesMutex);
  return lines;
}

void clearLines() {
  const std::lock_guard<std::mutex> hold(linesMutex);
  lines.clear();
}

// The first line from `from` on that holds one of `texts`; its index, or
// the line count when there is none.
size_t find(const std::vector<LogLine>& l, size_t from, std::initializer_list<const char*> texts) {
  for (size_t i = from; i < l.size(); ++i)
    for (const char* text : texts)
      if (l[i].text.contains(QLatin1String(text))) return i;
  return l.size();
}

// The milliseconds a line "<text> <ms> ms: <file>" reports for `file`; 0
// when there is none.
double reportedMs(const std::vector<LogLine>& l, const char* text, const QString& file) {
  for (const LogLine& line : l)
    if (line.text.startsWith(QLatin1String(text)) && line.text.contains(file))
      return line.text.mid(int(qstrlen(text))).section(QLatin1Char(' '), 1, 1).toDouble();
  return 0;
}

// ---- The program ----

bool waitFor(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > kWaitMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

// The window's side of the road made once, as the program makes it.
struct Program {
  KMO_Prefs prefs;
  KMO_Shortcuts shortcuts;
  std::unique_ptr<KMO_H265_Engine> h265 = kmo_probe::setUpStillImageReading();
  KMO_ViewGrid grid{0, KMO_GraphicsOpenGL, &shortcuts, &prefs, nullptr};
  KMO_RawProcessor processor{&prefs};
  std::unique_ptr<kmo_probe::OpenRoad> road;
  bool ready = false;

  Program() {
    shortcuts.reindexActions();
    grid.resize(1920, 1080);
    grid.show();
    if (!kmo::test::waitForContext(grid.glWidget(-1))) return;
    KMO_Scene* scene = grid.scene(-1);
    const QStringList errors =
        scene->initGL(true, 0, grid.funcs, true, false, 0, false, nullptr, nullptr, nullptr);
    if (!errors.isEmpty()) fprintf(stderr, "%s\n", qPrintable(errors.join('\n')));
    // The GPU choices of a first run on this renderer, then the shader the
    // start-up selects.
    const quint32 unset = KMO_Prefs::NoGPUProcessing | KMO_Prefs::NoResampleAdvancedLimit |
                          KMO_Prefs::NoDownsampleMode | KMO_Prefs::NoResampleMode;
    for (const pref_value_t& v :
         firstRunGpuDefaults(unset, prefInt(prefs, pref_key::ResampleAdvancedLimit), KMO_GraphicsOpenGL,
                             kmo_isFC16(), KMO_Scene::goodForDefaultGPUProcessing(grid.caps.versionString)))
      prefs.setInt(pref_key_t(QString::fromLatin1(v.key)), v.value);
    // The open modes of lone images a first run on this machine's memory
    // stores: with plenty of memory the image cache decodes them.
    for (const pref_key_t& key :
         {pref_key::AloneJpegOpenMode, pref_key::AlonePNGOpenMode, pref_key::AloneTIFFOpenMode})
      prefs.setInt(key, KMO_Prefs::loneImageOpenMode(KMO_Prefs::systemMemory()));
    grid.selectShader(prefClamped(prefs, pref_key::ResampleMode),
                      prefClamped(prefs, pref_key::DownsampleMode), 0, prefClamped(prefs, pref_key::FPMode));
    configureMainRawProcessor(processor, prefs);
    road = std::make_unique<kmo_probe::OpenRoad>(prefs, processor, grid, shortcuts);
    road->road().display().setGPURendering(gpuRenderingPossible(prefInt(prefs, pref_key::GPUProcessing2),
                                                                prefInt(prefs, pref_key::GpuMemoryUsage),
                                                                grid.caps.floatTextures));
    mainProcessor = &processor;
    ready = true;
  }
  ~Program() { mainProcessor = nullptr; }

  KMO_OpeningRoad& opening() { return road->road(); }

  // Opens `file` as a drop does: its folder is listed and it is shown.
  bool openFolderAt(const QString& file) {
    return road->open(file, QString(), kWaitMs).displayed &&
           waitFor([this] { return !opening().lock().isHeld(); });
  }

  void forgetDecodedFiles() {
    // A neighbour's decode the last page started ends first, as the
    // program's cold page comes once its prefetch has ended.
    waitFor([this] { return road->jpegCache().busyDecodes() == 0; });
    opening().neighbour().drop();
    road->rawCache().flushCache();
    road->jpegCache().clearAll();
  }

  // Decodes `file` into its cache as the neighbour prefetch does: a raw
  // file into the raw cache, a lone image (`imageLimit`, its megapixel
  // limit, at least 0) into the image cache.
  bool prefetch(const QString& file, int imageLimit) {
    PrefetchItemList list;
    list.append(PrefetchItem{file, imageLimit >= 0 ? imageLimit : -1, 1});
    if (imageLimit >= 0)
      road->jpegCache().prefetchJpegFiles(list, 1);
    else
      road->rawCache().prefetchFile3(list, 1);
    const QString key = file.toLower();
    return waitFor([this, &key, imageLimit] {
      int busy = 0;
      const QSet<QString> held = imageLimit >= 0 ? road->jpegCache().cacheContents(&busy)
                                                 : road->rawCache().cacheContents(&busy);
      return busy == 0 && held.contains(key);
    });
  }

  bool preparedAhead(const QString& file) {
    return waitFor([this, &file] { return opening().display().preparedFile() == file; });
  }
};

std::unique_ptr<Program> program;

Program& theProgram() {
  if (!program) program = std::make_unique<Program>();
  return *program;
}

// ---- The pages ----

struct StageTimes {
  double read = 0, decode = 0, convert = 0, stats = 0, upload = 0, frame = 0, other = 0, total = 0, cpu = 0;
};

// The processor time the whole process has used, in milliseconds.
double processCpuMs() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1000.0 + double(t.tv_usec) / 1000.0; };
  return ms(r.ru_utime) + ms(r.ru_stime);
}

// The Right key's road to `file`: the lock taken as paging takes it, the
// file opened by its row's path, until its frame is shown.
bool page(Program& p, const QString& file, StageTimes& t) {
  clearLines();
  const double cpuBefore = processCpuMs();
  const Clock::time_point start = Clock::now();
  KMO_OpeningRoad& road = p.opening();
  if (!road.lock().verbose_mutex_trylock(0, true)) return false;
  road.opening().pageToRowFile(file, 1);
  size_t drawn = 0;
  const bool done = waitFor([&] {
    const std::vector<LogLine> l = linesSoFar();
    const size_t shown = find(l, 0, {"setPhoto colorname"});
    drawn = find(l, shown, {"primary frame shown"});
    return drawn < l.size() && !road.lock().isHeld();
  });
  if (!done) return false;
  const std::vector<LogLine> l = linesSoFar();
  const Clock::time_point end = l[drawn].at;
  const double cpuAfter = processCpuMs();
  const size_t handed = find(l, 0, {"openFilePart2: received file"});
  const size_t shown = find(l, handed, {"setPhoto colorname"});
  const size_t uploaded = find(l, shown,
                               {"Prepared Texture upload finished", "GPU Generate finished",
                                "texture upload skipped", "Temp tex buffer is already OK"});
  const size_t frame = find(l, shown, {"primary frame started"});
  if (uploaded >= l.size() || frame >= l.size()) return false;
  const double decoded =
      reportedMs(l, "Corvid: raw data unpacked in", file) + reportedMs(l, "Image reader: decoded in", file);
  const KMO_RawProcessor::road_times_t& r = shownTimes;
  const bool prepared = find(l, 0, {"Prepared neighbour shown:"}) < l.size();
  // A JPEG the processor slices while the cache's reader decodes it: the
  // file is handed over before its decode ends, and the processor's wait for
  // the rows is that decode.
  const bool streamed = find(l, handed, {"Slicing the JPEG as the cache decodes it"}) < l.size();
  const size_t readerEnd = find(l, 0, {"Image reader: decoded in"});
  const auto ms = [](float v) { return double(std::max(v, 0.0f)); };
  t = StageTimes();
  if (streamed && readerEnd < l.size()) {
    t.read = msBetween(start, l[readerEnd].at) - decoded;
    t.decode = decoded;
  } else {
    t.read = msBetween(start, l[handed].at) - decoded;
    t.decode = decoded + (prepared ? 0 : ms(r.decoded));
  }
  t.convert = prepared ? 0 : ms(r.sliced) + ms(r.halfFloat);
  t.stats = prepared ? 0 : ms(r.autoWB) + ms(r.processed);
  t.upload = msBetween(l[shown].at, l[uploaded].at);
  t.frame = msBetween(l[frame].at, end);
  t.total = msBetween(start, end);
  t.other = t.total - t.read - t.decode - t.convert - t.stats - t.upload - t.frame;
  t.cpu = cpuAfter - cpuBefore;
  return true;
}

enum PageKind { kCold = 0, kPrefetched = 1, kPrepared = 2 };
const char* const kPageNames[] = {"cold", "prefetched", "prepared"};

// Whether the image cache decodes a lone image of this kind ahead: a JPEG,
// PNG or TIFF file where this machine's first run has them decoded ahead.
bool imageDecodedAhead(const PagingFile& f) {
  const bool kind = f.extension == "jpg" || f.extension == "png" || f.extension == "tif";
  return !f.raw && kind && KMO_Prefs::loneImageOpenMode(KMO_Prefs::systemMemory()) > 0;
}

// The megapixel limit the prefetch sends with such an image; -1 for any
// other kind.
int aheadImageLimit(const PagingFile& f, const KMO_Prefs& prefs) {
  if (!imageDecodedAhead(f)) return -1;
  if (f.extension == "jpg") return prefClamped(prefs, pref_key::MaxJPEGMpix);
  if (f.extension == "png") return prefClamped(prefs, pref_key::MaxPNGMpix);
  return prefClamped(prefs, pref_key::MaxTIFFMpix);
}

// The kind's folder: kFiles names of its file.
QStringList folderOf(const PagingFile& f) {
  const std::string dir =
      QFileInfo(QString::fromStdString(f.path)).absolutePath().toStdString() + "/" + f.kind;
  QDir().mkpath(QString::fromStdString(dir));
  QStringList files;
  for (int i = 1; i <= kFiles; ++i) {
    const std::string name = dir + "/" + f.kind + "_" + std::to_string(i) + "." + f.extension;
    if (!kmo::bench::placeFile(f.path, name)) return {};
    files << QString::fromStdString(name);
  }
  return files;
}

void report(benchmark::State& state, const StageTimes& sum) {
  const auto avg = [](double v) { return benchmark::Counter(v, benchmark::Counter::kAvgIterations); };
  state.counters["read_ms"] = avg(sum.read);
  state.counters["decode_ms"] = avg(sum.decode);
  state.counters["convert_ms"] = avg(sum.convert);
  state.counters["stats_ms"] = avg(sum.stats);
  state.counters["upload_ms"] = avg(sum.upload);
  state.counters["frame_ms"] = avg(sum.frame);
  state.counters["other_ms"] = avg(sum.other);
  state.counters["total_ms"] = avg(sum.total);
  state.counters["cpu_ms"] = avg(sum.cpu);
}

void add(StageTimes& sum, const StageTimes& t) {
  sum.read += t.read, sum.decode += t.decode, sum.convert += t.convert, sum.stats += t.stats;
  sum.upload += t.upload, sum.frame += t.frame, sum.other += t.other, sum.total += t.total, sum.cpu += t.cpu;
}

void BM_Page(benchmark::State& state, const PagingFile& f, PageKind kind) {
  Program& p = theProgram();
  const QStringList files = folderOf(f);
  if (!p.ready || files.isEmpty()) {
    state.SkipWithError("no display or no files");
    return;
  }
  state.SetLabel(f.kind + "/" + kPageNames[kind]);
  p.forgetDecodedFiles();
  int current = 0;
  if (!p.openFolderAt(files[current])) {
    state.SkipWithError("the folder did not open");
    return;
  }
  // One page of the case, as it is timed.
  const auto pageOn = [&](StageTimes& t) {
    const QString file = files[++current];
    bool ok = true;
    if (kind == kCold) p.forgetDecodedFiles();
    if (kind != kCold) ok = p.prefetch(file, aheadImageLimit(f, p.prefs));
    if (ok && kind == kPrefetched) p.opening().neighbour().drop();
    if (ok && kind == kPrepared) ok = p.preparedAhead(file);
    return ok && page(p, file, t);
  };
  // The first page is not timed: the scene makes its textures of this
  // kind's tile size then, as it does once for a user.
  StageTimes first;
  if (!pageOn(first)) {
    state.SkipWithError("the page-turn failed");
    return;
  }
  StageTimes sum;
  for (auto _ : state) {
    StageTimes t;
    if (!pageOn(t)) {
      state.SkipWithError("the page-turn failed");
      return;
    }
    state.SetIterationTime(t.total / 1000.0);
    add(sum, t);
  }
  report(state, sum);
}

void registerPages() {
  for (const PagingFile& f : kmo::bench::pagingFiles())
    for (PageKind kind : {kCold, kPrefetched, kPrepared}) {
      if (!f.raw && !imageDecodedAhead(f) && kind != kCold) continue;
      benchmark::RegisterBenchmark(("BM_Page/" + f.kind + "/" + kPageNames[kind]).c_str(),
                                   [&f, kind](benchmark::State& s) { BM_Page(s, f, kind); })
          ->Iterations(kFiles - 2)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
    }
}

}  // namespace

int main(int argc, char** argv) {
  kmo_startWithHugePages(argv);
  registerPrefetchItemList();
  registerMetadataMetaTypes();
  registerThumbModelMetaTypes();
  registerFileListMetaTypes();
  kmo_probe::publishMetadataDefaults();
  return kmo::bench::runGlBenchmarks(
      argc, argv, recordLog, [] { program.reset(); }, registerPages);
}
