// Paging in the built program, measured from its own debug log: a folder
// of eight 24-megapixel lossless-JPEG DNGs (Bayer) opened from the command
// line under a private X server, the thumbnail grid off. Each case is one
// user whose program was started four times before: its settings are
// written, and the GL driver's shader store holds what a start compiles (it
// stops growing after three or four starts; the first starts of a user
// compile variants the later ones read from it). Page times are read from
// the log's millisecond stamps, so the key's way through the X server and
// the log's own writing add nothing:
//   first      the program's launch (this process's clock, the same local
//              time as the stamps) until the first file's frame is drawn;
//   file       the same, the program started on the folder's first file
//              instead of the folder;
//   prepared   Right, once the next file was processed ahead: the page
//              request until the new frame is drawn;
//   cold       End, to the last file, which no cache slot holds: the page
//              request until its frame is drawn.
// Needs no X server of its own:
//   kmo_bench_program_paging --benchmark_repetitions=3
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/support/paging_files.h"
#include "tests/support/program_run.h"
#include "vocab/pref_keys.h"

namespace {

using kmo::test::ProgramRun;

constexpr int kFiles = 8;
constexpr int kWaitMs = 120000;
constexpr int kEarlierStarts = 4;

QTemporaryDir& folder() {
  static QTemporaryDir dir;
  static bool written = false;
  if (!written) {
    written = true;
    const std::vector<uint8_t> bytes = kmo::bench::pagingDng(false, 11u);
    for (int i = 0; i < kFiles; ++i) {
      QFile out(dir.filePath(QStringLiteral("IMG_%1.dng").arg(i + 1, 4, 10, QChar('0'))));
      if (out.open(QIODevice::WriteOnly))
        out.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    }
  }
  return dir;
}

QString fileAt(int i) {
  return QDir(folder().path()).filePath(QStringLiteral("IMG_%1.dng").arg(i + 1, 4, 10, QChar('0')));
}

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

// The stamp of the first line from line `first` on holding `text`; its
// index goes to `index`.
QDateTime stampOf(const std::vector<stamped_line_t>& lines, size_t first, const QString& text,
                  size_t* index = nullptr) {
  for (size_t i = first; i < lines.size(); ++i)
    if (lines[i].text.contains(text)) {
      if (index) *index = i;
      return lines[i].when;
    }
  return QDateTime();
}

const QString kFrameDrawn = QStringLiteral("frame finished");
const QString kDisplayEnded = QStringLiteral("OpenFileAndDisplay: finally unlocking processing");

// The stamp of the frame of the first display that ends from line `first`
// on: the last frame drawn before it ended. `next` receives the line after
// its end. Invalid when the log holds no such display.
QDateTime displayFrame(const std::vector<stamped_line_t>& lines, size_t first, size_t* next) {
  size_t ended = 0;
  if (!stampOf(lines, first, kDisplayEnded, &ended).isValid()) return QDateTime();
  QDateTime drawn;
  for (size_t i = first; i < ended; ++i)
    if (lines[i].text.contains(kFrameDrawn)) drawn = lines[i].when;
  *next = ended + 1;
  return drawn;
}

// KMO_BENCH_LOG=1 prints the log of each run.
const bool dumpLog = qEnvironmentVariableIntValue("KMO_BENCH_LOG") > 0;

void dump(const ProgramRun& run) {
  if (!dumpLog) return;
  for (const stamped_line_t& l : stampedLog(run))
    fprintf(stderr, "%s %s\n", qPrintable(l.when.toString(QStringLiteral("hh:mm:ss.zzz"))),
            qPrintable(l.text));
}

double msBetween(const QDateTime& from, const QDateTime& to) {
  return from.isValid() && to.isValid() ? double(from.msecsTo(to)) : -1.0;
}

// The milliseconds from the first line holding `request` from line `first`
// on to the frame of the display that followed it; -1 when the log lacks
// either. `end` receives the line after that display's end.
double pageTime(const ProgramRun& run, size_t first, const QString& request, size_t* end) {
  const std::vector<stamped_line_t> lines = stampedLog(run);
  size_t at = 0;
  const QDateTime asked = stampOf(lines, first, request, &at);
  if (!asked.isValid()) return -1.0;
  return msBetween(asked, displayFrame(lines, at, end));
}

// One user's program on `target`; `first` receives the milliseconds from
// the moment it is launched to its first file's frame (the log's stamps and
// this clock are the same local time).
bool startOn(ProgramRun& run, const QString& target, double& first) {
  const size_t before = stampedLog(run).size();
  const int shown = run.displaysEnded();
  const QDateTime launched = QDateTime::currentDateTime();
  if (!run.start({target}) || !run.waitForDisplays(shown + 1, kWaitMs)) return false;
  size_t next = 0;
  first = msBetween(launched, displayFrame(stampedLog(run), before, &next));
  return first >= 0;
}

enum ProgramPage { kFirst = 0, kPrepared = 1, kCold = 2, kFileFirst = 3 };

// Arg: what is timed. Each iteration is one user: the starts that fill the
// settings and the shader store, then the start that is timed, Right once
// the next file was drawn ahead, and End.
void BM_ProgramPage(benchmark::State& state) {
  folder();
  const int kind = int(state.range(0));
  double sum = 0;
  for (auto _ : state) {
    ProgramRun run;
    run.setPref(pref_key::GridFolderBrowse, 0);
    double first = 0;
    const QString target = kind == kFileFirst ? fileAt(0) : folder().path();
    bool ok = true;
    for (int start = 0; ok && start < kEarlierStarts; ++start)
      ok = startOn(run, target, first) && run.closePolitely();
    ok = ok && startOn(run, target, first);
    double prepared = -1, cold = -1;
    size_t at = 0;
    if (ok) {
      ok = ProgramRun::pollUntil(
          [&] { return run.logContains(QStringLiteral("Neighbour prepared: ") + fileAt(1)); }, kWaitMs);
      at = stampedLog(run).size();
      const int shown = run.displaysEnded();
      ok = ok && run.sendKeys(QStringLiteral("Right")) && run.waitForDisplays(shown + 1, kWaitMs);
      if (ok) prepared = pageTime(run, at, QStringLiteral("nextFile called"), &at);
      ok = ok && run.sendKeys(QStringLiteral("End")) && run.waitForDisplays(shown + 2, kWaitMs);
      if (ok) cold = pageTime(run, at, QStringLiteral("lastFile called"), &at);
    }
    dump(run);
    run.closePolitely();
    const double t = kind == kFirst || kind == kFileFirst ? first : kind == kPrepared ? prepared : cold;
    if (!ok || t < 0) {
      state.SkipWithError("the program did not page as asked");
      return;
    }
    state.SetIterationTime(t / 1000.0);
    sum += t;
  }
  state.counters["page_ms"] = benchmark::Counter(sum, benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_ProgramPage)
    ->ArgNames({"page"})
    ->DenseRange(kFirst, kFileFirst)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
