// Paging in the built program, measured from its own debug log, on a mixed
// folder for every kind of file (bench/support/paging_files.h), under a
// private X server with the thumbnail grid off. Each user (ProgramRun) is
// started four times first, so that its settings are written and the GL
// driver's shader store holds what a start compiles, and then once on a file
// of each kind in a folder of its own, since each kind's first frame draws
// with shader variants of its own (a machine compiles them once: its first
// start on such a file; KMO_BENCH_COLD_SHADERS=1 leaves these starts out, to
// measure that first start); then, for every kind K, the program is started
// once on K's file in a folder of every kind:
//   01 another kind, 02 03 04 K, 05.. one file of each other kind, 99 K
// and timed from its own log's millisecond stamps (the key's way through
// the X server and the log's own writing add nothing), each time until the
// primary view's frame holding the new image has been shown:
//   first       `kelmora .../02_K`: the launch (this process's clock, the
//               same local time as the stamps) until its first picture;
//   prepared    Right to 04 once the program has prefetched it (and, for a
//               raw file, processed and drawn it ahead), after a first Right
//               from the start-up file;
//   cold        End, to 99, which no cache holds, once the decodes ahead
//               that followed the last page have ended (both caches') and
//               the raw cache has made its memory ready for the next. Small
//               JPEG files, quick to decode ahead, stand between the kinds
//               and 99: more rows than the deepest prefetch the program's
//               machine rules set (half the larger cache, 20 rows). A page
//               whose file a cache had begun to decode is reported as an
//               error.
// Whether the program prefetches a lone JPEG, PNG, TIFF or HEIF file depends
// on the open modes a first run chooses for the machine's memory; where it
// does not, their "prepared" page finds nothing ahead. Each benchmark reports one
// kind and page; its iterations are the users, and page_ms is their median.
// It starts its own X servers:
//   build/bench/browse/opening/kmo_bench_program_paging
// KMO_BENCH_USERS sets the number of users (default 3); KMO_BENCH_LOG=1
// prints the log of every run; KMO_BENCH_KINDS=cr2,rw2 runs those kinds only
// (the folders still hold every kind); KMO_BENCH_USE_RAWSPEED=N gives the
// users the preference "UseRawSpeed" N (0: the raw library's own loaders
// alone) in place of its default.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QColor>
#include <QImage>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "bench/support/paging_files.h"
#include "tests/support/program_run.h"
#include "vocab/pref_keys.h"

namespace {

using kmo::bench::PagingFile;
using kmo::test::ProgramRun;

constexpr int kWaitMs = 120000;
constexpr int kEarlierStarts = 4;
constexpr int kSettleMs = 30000;
// At most this long for the raw cache's memory made ready after the caches
// settle (a busy cache may not make it at all).
constexpr int kWarmMs = 3000;
// More rows than the deepest prefetch of the machine rules.
constexpr int kFillers = 24;

// ---- The folders ----

// K's folder: its path and the files the pages go to.
struct MixedFolder {
  QString start, prepared, last;
};

QString nameIn(const QString& dir, const QString& prefix, const PagingFile& f) {
  return dir + "/" + prefix + "_" + QString::fromStdString(f.kind + "." + f.extension);
}

// The folder of one file of each kind that the earlier starts open.
std::vector<QString> warmingFiles(const std::vector<PagingFile>& files) {
  std::vector<QString> out;
  if (files.empty()) return out;
  const QString dir = QFileInfo(QString::fromStdString(files[0].path)).absolutePath() + "/warming";
  QDir().mkpath(dir);
  for (const PagingFile& f : files) {
    out.push_back(dir + "/" + QString::fromStdString(f.kind + "." + f.extension));
    kmo::bench::placeFile(f.path, out.back().toStdString());
  }
  return out;
}

// A small JPEG to stand between the kinds and the cold page's file.
std::string fillerJpeg(const QString& dir) {
  const QString path = dir + "/filler.jpg";
  if (!QFileInfo::exists(path)) {
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(90, 110, 130));
    image.save(path, "JPEG", 90);
  }
  return path.toStdString();
}

MixedFolder mixedFolder(const std::vector<PagingFile>& files, size_t k) {
  const PagingFile& own = files[k];
  const QString dir = QFileInfo(QString::fromStdString(own.path)).absolutePath() + "/mixed_" +
                      QString::fromStdString(own.kind);
  QDir().mkpath(dir);
  const size_t other = k == 0 ? 1 : 0;
  std::vector<std::pair<QString, const PagingFile*>> names = {
      {nameIn(dir, "01", files[other]), &files[other]},
      {nameIn(dir, "02", own), &own},
      {nameIn(dir, "03", own), &own},
      {nameIn(dir, "04", own), &own},
      {nameIn(dir, "99", own), &own}};
  int n = 5;
  for (size_t i = 0; i < files.size(); ++i)
    if (i != k && i != other)
      names.push_back({nameIn(dir, QStringLiteral("%1").arg(n++, 2, 10, QChar('0')), files[i]), &files[i]});
  for (const auto& name : names) kmo::bench::placeFile(name.second->path, name.first.toStdString());
  const std::string filler = fillerJpeg(QFileInfo(QString::fromStdString(own.path)).absolutePath());
  for (int i = 0; i < kFillers; ++i)
    kmo::bench::placeFile(filler, QStringLiteral("%1/%2_filler.jpg").arg(dir).arg(n + i, 2, 10, QChar('0')).toStdString());
  return {names[1].first, names[3].first, names[4].first};
}

// ---- The log ----

struct stamped_line_t {
  QDateTime when;
  QString text;
};

// The debug log's lines with their stamps ("[dd-MM hh:mm:ss.zzz]").
std::vector<stamped_line_t> stampedLog(const ProgramRun& run) {
  static const QRegularExpression stamp(QStringLiteral(
      "^(?:WARN: |CRIT: |FATAL: )?\\[(\\d\\d)-(\\d\\d) (\\d\\d):(\\d\\d):(\\d\\d)\\.(\\d\\d\\d)\\] ?"));
  std::vector<stamped_line_t> lines;
  QFile file(run.logFile());
  if (!file.open(QIODevice::ReadOnly)) return lines;
  const int year = QDate::currentDate().year();
  for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
    const QRegularExpressionMatch m = stamp.match(line);
    if (!m.hasMatch()) continue;
    const QDate day(year, m.captured(2).toInt(), m.captured(1).toInt());
    const QTime time(m.captured(3).toInt(), m.captured(4).toInt(), m.captured(5).toInt(),
                     m.captured(6).toInt());
    lines.push_back({QDateTime(day, time), line.mid(m.capturedLength())});
  }
  return lines;
}

// The index of the first line from `first` on holding `text`; the line
// count when there is none.
size_t indexOf(const std::vector<stamped_line_t>& lines, size_t first, const QString& text) {
  for (size_t i = first; i < lines.size(); ++i)
    if (lines[i].text.contains(text)) return i;
  return lines.size();
}

// The stamp of the first frame shown with the image the first display from
// line `first` on handed to the scene; invalid when the log holds none.
QDateTime imageShown(const std::vector<stamped_line_t>& lines, size_t first) {
  const size_t shown = indexOf(lines, first, QStringLiteral("setPhoto colorname"));
  const size_t frame = indexOf(lines, shown, QStringLiteral("primary frame shown"));
  return frame < lines.size() ? lines[frame].when : QDateTime();
}

double msBetween(const QDateTime& from, const QDateTime& to) {
  return from.isValid() && to.isValid() ? double(from.msecsTo(to)) : -1.0;
}

// KMO_BENCH_LOG=1 prints the log of each run: its lines from `first` on.
void dump(const ProgramRun& run, size_t first) {
  if (qEnvironmentVariableIntValue("KMO_BENCH_LOG") <= 0) return;
  const std::vector<stamped_line_t> lines = stampedLog(run);
  for (size_t i = first; i < lines.size(); ++i) {
    const stamped_line_t& l = lines[i];
    fprintf(stderr, "%s %s\n", qPrintable(l.when.toString(QStringLiteral("hh:mm:ss.zzz"))),
            qPrintable(l.text));
  }
}

// Sends `key` and returns the milliseconds from the page request (the log
// line holding `request`) to its image shown; -1 when the page did not
// happen.
double pageTime(ProgramRun& run, const QString& key, const QString& request) {
  const size_t before = stampedLog(run).size();
  const int shown = run.displaysEnded();
  if (!run.sendKeys(key) || !run.waitForDisplays(shown + 1, kWaitMs)) return -1;
  QDateTime frame;
  ProgramRun::pollUntil([&] { return (frame = imageShown(stampedLog(run), before)).isValid(); }, kWaitMs);
  const std::vector<stamped_line_t> lines = stampedLog(run);
  const size_t asked = indexOf(lines, before, request);
  return asked < lines.size() ? msBetween(lines[asked].when, frame) : -1;
}

// Waits until every decode the raw cache and the non-RAW cache started
// since line `first` has been handed back (at most kSettleMs): the next
// page then has the processor to itself.
void waitForIdleCaches(const ProgramRun& run, size_t first) {
  ProgramRun::pollUntil(
      [&] {
        const std::vector<stamped_line_t> lines = stampedLog(run);
        int started = 0, ended = 0;
        for (size_t i = first; i < lines.size(); ++i) {
          const QString& text = lines[i].text;
          started += text.contains(QLatin1String("not in cache, start processing with slot")) ||
                     text.contains(QLatin1String("JPEG/PNG prefetch started in slot"));
          ended += text.contains(QLatin1String("Corvid Cache: file processed signal received")) ||
                   (text.startsWith(QLatin1String("JPEG \"")) && text.contains(QLatin1String("decoded by thread")));
        }
        return started <= ended;
      },
      kSettleMs);
  // Then the raw cache's memory for the next decode, which it makes ready a
  // moment after its last decode ends, as a user's pause on a page lets it.
  ProgramRun::pollUntil(
      [&] {
        const std::vector<stamped_line_t> lines = stampedLog(run);
        size_t last = lines.size();
        for (size_t i = first; i < lines.size(); ++i)
          if (lines[i].text.contains(QLatin1String("Corvid Cache: file processed signal received"))) last = i;
        if (last == lines.size()) return true;
        for (size_t i = last; i < lines.size(); ++i)
          if (lines[i].text.startsWith(QLatin1String("Raw cache: memory for the next decode made ready")))
            return true;
        return false;
      },
      kWarmMs);
}

// The kinds KMO_BENCH_KINDS names (comma-separated); every kind when unset.
bool kindWanted(const std::string& kind) {
  const QString wanted = qEnvironmentVariable("KMO_BENCH_KINDS");
  return wanted.isEmpty() || wanted.split(',').contains(QString::fromStdString(kind));
}

int userCount() {
  return std::max(
      1, qEnvironmentVariableIsSet("KMO_BENCH_USERS") ? qEnvironmentVariableIntValue("KMO_BENCH_USERS") : 3);
}

// Whether a cache was asked to decode `path` in the log from line `first`
// on: the raw cache's and the non-RAW cache's requests name it.
bool decodeAsked(const std::vector<stamped_line_t>& lines, size_t first, const QString& path) {
  const QString quoted = QLatin1Char('"') + path + QLatin1Char('"');
  for (size_t i = first; i < lines.size(); ++i) {
    const QString& text = lines[i].text;
    if (text.contains(quoted) &&
        (text.contains(QLatin1String("Corvid openFile for")) || text.contains(QLatin1String("prefetch started"))))
      return true;
  }
  return false;
}

// ---- The users ----

struct KindTimes {
  double first = -1, prepared = -1, cold = -1;
};
// A cold page that found its file decoded ahead.
constexpr double kPrefetched = -2;

// One user: the earlier starts, then every kind's start and pages.
std::vector<KindTimes> runUser(const std::vector<PagingFile>& files, const std::vector<MixedFolder>& folders,
                               const std::vector<QString>& warming) {
  std::vector<KindTimes> out(files.size());
  ProgramRun run;
  run.setPref(pref_key::GridFolderBrowse, 0);
  if (qEnvironmentVariableIsSet("KMO_BENCH_USE_RAWSPEED"))
    run.setPref(pref_key::UseRawSpeed, qEnvironmentVariableIntValue("KMO_BENCH_USE_RAWSPEED"));
  std::vector<QString> earlier(kEarlierStarts, folders[0].start);
  if (qEnvironmentVariableIntValue("KMO_BENCH_COLD_SHADERS") <= 0)
    for (size_t k = 0; k < files.size(); ++k)
      if (kindWanted(files[k].kind)) earlier.push_back(warming[k]);
  for (const QString& file : earlier) {
    const size_t before = stampedLog(run).size();
    if (!run.start({file}) ||
        !ProgramRun::pollUntil([&] { return imageShown(stampedLog(run), before).isValid(); }, kWaitMs) ||
        !run.closePolitely())
      return out;
  }
  for (size_t k = 0; k < files.size(); ++k) {
    if (!kindWanted(files[k].kind)) continue;
    const MixedFolder& f = folders[k];
    KindTimes& t = out[k];
    const size_t before = stampedLog(run).size();
    const int shown = run.displaysEnded();
    const QDateTime launched = QDateTime::currentDateTime();
    if (!run.start({f.start}) || !run.waitForDisplays(shown + 1, kWaitMs)) return out;
    ProgramRun::pollUntil([&] { return imageShown(stampedLog(run), before).isValid(); }, kWaitMs);
    t.first = msBetween(launched, imageShown(stampedLog(run), before));
    // The start-up file prefetches nothing: the first page does.
    if (pageTime(run, QStringLiteral("Right"), QStringLiteral("nextFile called")) >= 0) {
      if (files[k].raw)
        ProgramRun::pollUntil(
            [&] { return run.logContains(QStringLiteral("Neighbour prepared: ") + f.prepared); }, kSettleMs);
      waitForIdleCaches(run, before);
      t.prepared = pageTime(run, QStringLiteral("Right"), QStringLiteral("nextFile called"));
      waitForIdleCaches(run, before);
      // A cold page's file is one no cache began to decode before it.
      if (!decodeAsked(stampedLog(run), before, f.last))
        t.cold = pageTime(run, QStringLiteral("End"), QStringLiteral("lastFile called"));
      else
        t.cold = kPrefetched;
    }
    dump(run, before);
    run.closePolitely();
  }
  return out;
}

// Every user's times, made once: users[u][kind].
const std::vector<std::vector<KindTimes>>& users() {
  static const std::vector<std::vector<KindTimes>> all = [] {
    const std::vector<PagingFile>& files = kmo::bench::pagingFiles();
    std::vector<MixedFolder> folders;
    for (size_t k = 0; k < files.size(); ++k) folders.push_back(mixedFolder(files, k));
    const std::vector<QString> warming = warmingFiles(files);
    std::vector<std::vector<KindTimes>> out;
    for (int u = 0; u < userCount(); ++u) out.push_back(runUser(files, folders, warming));
    return out;
  }();
  return all;
}

enum ProgramPage { kFirst = 0, kPrepared = 1, kCold = 2 };
const char* const kPageNames[] = {"first", "prepared", "cold"};

void BM_ProgramPage(benchmark::State& state, size_t kind, ProgramPage page) {
  const std::vector<std::vector<KindTimes>>& all = users();
  std::vector<double> times;
  for (const std::vector<KindTimes>& user : all) {
    const KindTimes& t = user[kind];
    times.push_back(page == kFirst ? t.first : page == kPrepared ? t.prepared : t.cold);
  }
  if (std::any_of(times.begin(), times.end(), [](double t) { return t == kPrefetched; })) {
    state.SkipWithError("the cold page's file had been decoded ahead");
    return;
  }
  if (std::any_of(times.begin(), times.end(), [](double t) { return t < 0; })) {
    state.SkipWithError("the program did not page as asked");
    return;
  }
  size_t user = 0;
  for (auto _ : state) state.SetIterationTime(times[user++ % times.size()] / 1000.0);
  std::sort(times.begin(), times.end());
  const size_t n = times.size();
  state.counters["page_ms"] = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
  state.SetLabel(kmo::bench::pagingFiles()[kind].kind + "/" + kPageNames[page]);
}

void registerPages() {
  const std::vector<PagingFile>& files = kmo::bench::pagingFiles();
  for (size_t k = 0; k < files.size(); ++k) {
    if (!kindWanted(files[k].kind)) continue;
    for (ProgramPage page : {kFirst, kPrepared, kCold})
      benchmark::RegisterBenchmark(("BM_ProgramPage/" + files[k].kind + "/" + kPageNames[page]).c_str(),
                                   [k, page](benchmark::State& s) { BM_ProgramPage(s, k, page); })
          ->Iterations(userCount())
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  registerPages();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
