#pragma once
// Benchmark runs: starting at the current file, page forward through up to
// a chosen number of files, each page-turn starting only once the previous
// display has completely finished, and report the elapsed time, the time
// per file and the files per second. The end of every display, also of a
// file that cannot be shown, counts one file and turns the next page. GUI
// thread only.
#include <QString>
#include <QtGlobal>

class KMO_BenchmarkBoxes;
class KMO_BenchmarkPort;
class KMO_ClockPort;
class KMO_LogPort;
class KMO_Paging;

class KMO_Benchmark {
 public:
  // The settings word: the file count in the low 16 bits, and the end
  // choice: only log the result, show the summary box, or close the window.
  static constexpr quint32 kCountMask = 0xFFFF;
  static constexpr quint32 kEndLog = 0x10000;
  static constexpr quint32 kEndSummary = 0x20000;
  static constexpr quint32 kEndClose = 0x40000;

  // Every page-turn is the paging operation "next file" of `paging`.
  KMO_Benchmark(quint32& settings, KMO_BenchmarkPort& port, KMO_BenchmarkBoxes& boxes, KMO_Paging& paging,
                const KMO_ClockPort& clock, KMO_LogPort& log)
      : settings_(settings), port_(port), boxes_(boxes), paging_(paging), clock_(clock), log_(log) {}

  void runBenchmark();
  // After every display, also one of a file that cannot be shown: true
  // when the next page-turn started.
  bool nextBenchmarkStep();
  void benchmarkResults();

  // The summary box's text.
  static QString summaryText(int processed, qint64 elapsedMs);

  bool active() const { return active_; }
  int remaining() const { return remaining_; }
  int processed() const { return processed_; }

 private:
  void logEnd(qint64 elapsedMs, const QString& perFile);

  quint32& settings_;
  KMO_BenchmarkPort& port_;
  KMO_BenchmarkBoxes& boxes_;
  KMO_Paging& paging_;
  const KMO_ClockPort& clock_;
  KMO_LogPort& log_;
  bool active_ = false;
  int remaining_ = 0;
  int processed_ = 0;
  qint64 startMs_ = 0;
};
