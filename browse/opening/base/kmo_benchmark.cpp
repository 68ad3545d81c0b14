/*
 * Times paging through the thumbnail list: a start stores the count, the clock and the end choice,
 * then pages to the next file. Each later step counts one file and either pages again or ends the
 * run with a log line, a summary box or closing the window.
 */
#include "browse/opening/base/kmo_benchmark.h"

#include <algorithm>

#include "browse/opening/base/kmo_benchmark_port.h"
#include "browse/opening/base/kmo_clock_port.h"
#include "browse/opening/base/kmo_log_port.h"
#include "browse/opening/base/kmo_paging.h"

namespace {

// Indexed by the choice from the box, so the order here must match its answers 0, 1 and 2.
const quint32 kEndChoices[] = {KMO_Benchmark::kEndLog, KMO_Benchmark::kEndSummary, KMO_Benchmark::kEndClose};

}  // namespace

void KMO_Benchmark::runBenchmark() {
  int count = 0;
  int choice = 0;
  if (!boxes_.askBenchmark(settings_, count, choice)) return;
  count = std::clamp(count, 1, int(kCountMask));
  settings_ = quint32(count) | (choice >= 0 && choice < 3 ? kEndChoices[choice] : 0);
  // Files after the active one; with no active row, the whole list.
  remaining_ = std::min(count, port_.rowCount() - 1 - port_.activeRow());
  // Set before paging, since a step that finds this clear returns without counting. With 10 rows
  // and row 7 active, at most 2 files remain.
  active_ = true;
  processed_ = 0;
  startMs_ = clock_.nowMs();
  log_.debug(QStringLiteral("Benchmark started: %1 files").arg(remaining_));
  paging_.page(paging_ops::NextFile);
}

bool KMO_Benchmark::nextBenchmarkStep() {
  if (!active_) return false;
  ++processed_;
  const int r = remaining_;
  remaining_ = r - 1;
  if (r > 1) {
    paging_.page(paging_ops::NextFile);
    return true;
  }
  // Cleared before the end action, so a step arriving meanwhile is ignored; the processed count is
  // reset only after the reports have read it.
  active_ = false;
  if (settings_ & kEndLog) {
    const qint64 elapsed = clock_.nowMs() - startMs_;
    logEnd(elapsed, QString::number(elapsed / std::max(processed_, 1)));
  } else if (settings_ & kEndSummary) {
    benchmarkResults();
  } else {
    port_.closeWindow();
  }
  processed_ = 0;
  return false;
}

QString KMO_Benchmark::summaryText(int processed, qint64 elapsedMs) {
  const float perFile = float(elapsedMs) / float(std::max(processed, 1));
  // 4 files in 2000 ms give 500 ms each and 2.00 FPS; zero elapsed time gives 0 instead of a
  // division by zero.
  const double fps = perFile > 0.0f ? 1000.0 / perFile : 0.0;
  return QStringLiteral("Benchmark completed:<p>%1 file%2 processed in %3 seconds, %4 FPS")
      .arg(processed)
      .arg(processed > 1 ? QStringLiteral("s") : QString())
      .arg(double(elapsedMs) / 1000.0, 0, 'f', 2)
      .arg(fps, 0, 'f', 2);
}

void KMO_Benchmark::benchmarkResults() {
  // Read before the box opens, so the time it stays open is not counted.
  const qint64 elapsed = clock_.nowMs() - startMs_;
  const float perFile = float(elapsed) / float(std::max(processed_, 1));
  boxes_.showSummary(QStringLiteral("Benchmark finished"), summaryText(processed_, elapsed));
  logEnd(elapsed, QString::number(double(perFile)));
}

void KMO_Benchmark::logEnd(qint64 elapsedMs, const QString& perFile) {
  log_.debug(QStringLiteral("Benchmark ended %1 files processed in %2 milleseconds %3  msec per file")
                 .arg(processed_)
                 .arg(elapsedMs)
                 .arg(perFile));
}
