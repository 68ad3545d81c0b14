/*
 * Drives a benchmark run over a list of fake files with no window and no real time. One rig plays
 * the dialog, the window and the paging's ports. runBenchmark() asks the dialog, stores the
 * settings word and turns the first page; runToEnd() then stands in for the displays, moving the
 * fake clock and calling nextBenchmarkStep() until it returns false. Counts, log text, summaries
 * and window closes are read back from the rig's public fields, so a test must set count, choice
 * and accept before it starts the run.
 */
#include "browse/opening/base/kmo_benchmark.h"

#include <QStringList>

#include <algorithm>

#include <gtest/gtest.h>

#include "browse/opening/base/kmo_benchmark_port.h"
#include "browse/opening/base/kmo_paging.h"
#include "browse/opening/base/kmo_paging_ports.h"
#include "tests/support/opening/fake_clock.h"
#include "tests/support/opening/fake_log.h"
#include "tests/support/opening/row_opening_kit.h"
#include "tests/support/qt_gtest_printers.h"

namespace {

// A list of `rows` files with the active one; the dialog answers as the
// test says; every page-turn is the road's paging operation "next file",
// which opens the next row, and each display takes 40 ms and ends by
// releasing the lock as the road does.
class BenchmarkRig : public KMO_BenchmarkPort,
                     public KMO_BenchmarkBoxes,
                     public KMO_PagingViewPort,
                     public KMO_PagingReplayPort {
 public:
  BenchmarkRig(int rows, int active) : kit(rows, active) {}

  // Keeps the settings word the dialog was opened with, then answers with the count and choice the
  // test put in the rig. Returning false is the cancel case.
  bool askBenchmark(unsigned settings, int& c, int& ch) override {
    shownWith = settings;
    c = count;
    ch = choice;
    return accept;
  }
  int rowCount() override { return kit.rows; }
  int activeRow() override { return kit.activeRow(); }
  void showSummary(const QString& title, const QString& text) override { summaries << title + ": " + text; }
  void closeWindow() override { ++closes; }
  // The paging's view of the window: nothing shown, nothing replayed.
  QString pagingFile() override { return {}; }
  void setPositionText(const QString&) override {}
  void setPositionEnabled(bool) override {}
  void setActionEnabled(const QString&, bool) override {}
  void setPrevNextButtons(bool, bool) override {}
  QString currentFile() override { return {}; }
  bool largeJumps() override { return false; }
  void invokeQueued(PagingOps) override {}

  // The page-turns so far.
  int pageTurns() { return kit.fileCache.requests.size(); }
  // Displays until the run stops paging by itself; the files counted.
  int runToEnd() {
    // runBenchmark() has already asked for the first file, so the loop begins with a display
    // rather than a page-turn. The clock moves before the step so that the step sees the 40 ms of
    // the display it counts, and the lock is released before it so that a page-turn made by the
    // step starts with the lock free.
    int displays = 0;
    do {
      clock.advanceMs(40);
      ++displays;
      kit.lock.clearProcessingLocks_ex(false, true, true);
    } while (benchmark.nextBenchmarkStep());
    return displays;
  }

  // Members are initialised in declaration order: the kit, the settings word, the clock and the
  // log must stay above paging and benchmark, which are built from them.
  kmo::test::RowOpeningKit kit;
  int count = 10, choice = 0;
  bool accept = true;
  unsigned shownWith = 0;
  int closes = 0;
  QStringList summaries;
  quint32 settings = 0x2000A;
  kmo::test::FakeClock clock;
  // Separate from kit.log, which goes to the paging: the benchmark's own lines are looked up here.
  kmo::test::FakeLog log;
  KMO_Paging paging{kit.lock, kit.settings, *this, kit, kit.opener, *this, kit.log};
  KMO_Benchmark benchmark{settings, *this, *this, paging, clock, log};
};

TEST(Benchmark, RunCountsTheFilesAfterTheCurrentOne) {
  const struct {
    const char* name;
    int rows, active, count;
    // remaining is the smaller of the count asked for and the rows after the active one: 10 rows
    // with row 5 active leave 10 - 5 - 1 = 4, and no active row (-1) leaves 3 + 1 - 1 = 3. On the
    // last row it is 0, yet one display is still counted, because the first page-turn is made
    // before anything is checked off.
    int remaining, displays;
  } cases[] = {
      {"ten asked, four after the current file", 10, 5, 10, 4, 4},
      {"fewer asked than listed", 60, 0, 49, 49, 49},
      {"the current file is the last", 5, 4, 10, 0, 1},
      {"no active row: the whole list", 3, -1, 10, 3, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BenchmarkRig rig(c.rows, c.active);
    rig.count = c.count;
    rig.benchmark.runBenchmark();
    EXPECT_EQ(rig.benchmark.remaining(), c.remaining);
    EXPECT_TRUE(rig.benchmark.active());
    EXPECT_EQ(rig.pageTurns(), 1);
    EXPECT_EQ(rig.runToEnd(), c.displays);
    EXPECT_FALSE(rig.benchmark.active());
    // Matched literally, so wording and spacing must follow what the benchmark logs. Four displays
    // give 160 milliseconds and an average of 40.
    const QString end = QStringLiteral("Benchmark ended %1 files processed in %2 milleseconds %3  msec per file")
                            .arg(c.displays)
                            .arg(40 * c.displays)
                            .arg(40);
    EXPECT_TRUE(rig.log.contains(end)) << rig.log.lines.join('\n').toStdString();
    // After the run a display counts nothing and turns no page.
    EXPECT_FALSE(rig.benchmark.nextBenchmarkStep());
  }
}

TEST(Benchmark, DialogChoiceSetsTheSettingsWordAndTheEnd) {
  const struct {
    const char* name;
    int choice;
    // The low part of the word holds the count and one higher bit the choice, 0x10000 shifted left
    // by it: count 3 with choice 1 gives 0x20000 | 3. The rig's starting word 0x2000A reads the
    // same way, as choice 1 with a count of 10.
    quint32 word;
    int summaries, closes;
  } cases[] = {
      {"do nothing", 0, 0x10000 | 3, 0, 0},
      {"display summary", 1, 0x20000 | 3, 1, 0},
      {"exit", 2, 0x40000 | 3, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BenchmarkRig rig(10, 0);
    rig.count = 3;
    rig.choice = c.choice;
    rig.benchmark.runBenchmark();
    // The dialog sees the old word; the new one replaces it once the dialog is accepted, before
    // any file is displayed.
    EXPECT_EQ(rig.shownWith, 0x2000Au);
    EXPECT_EQ(rig.settings, c.word);
    rig.runToEnd();
    EXPECT_EQ(rig.summaries.size(), c.summaries);
    EXPECT_EQ(rig.closes, c.closes);
  }

  BenchmarkRig cancelled(10, 0);
  cancelled.accept = false;
  cancelled.benchmark.runBenchmark();
  EXPECT_FALSE(cancelled.benchmark.active());
  EXPECT_EQ(cancelled.pageTurns(), 0);
  // A cancelled dialog must leave the stored word as it was, although the rig had filled in a
  // count and a choice.
  EXPECT_EQ(cancelled.settings, 0x2000Au);
}

TEST(Benchmark, SummarySaysFileOrFiles) {
  // The rate is files divided by seconds: 1 / 0.25 and 4 / 1.00 both give 4.00, so the two texts
  // differ in the plural and the time but not in the rate.
  EXPECT_EQ(KMO_Benchmark::summaryText(1, 250),
            QStringLiteral("Benchmark completed:<p>1 file processed in 0.25 seconds, 4.00 FPS"));
  EXPECT_EQ(KMO_Benchmark::summaryText(4, 1000),
            QStringLiteral("Benchmark completed:<p>4 files processed in 1.00 seconds, 4.00 FPS"));

  BenchmarkRig rig(10, 0);
  rig.count = 1;
  rig.choice = 1;
  rig.benchmark.runBenchmark();
  rig.runToEnd();
  // One display of 40 ms gives 0.04 seconds and 1 / 0.04 = 25.00 FPS. The part before the first
  // colon is the box title, joined on by showSummary().
  EXPECT_EQ(rig.summaries,
            QStringList{"Benchmark finished: Benchmark completed:<p>1 file processed in 0.04 seconds, 25.00 FPS"});
  EXPECT_TRUE(rig.log.contains(QStringLiteral("Benchmark ended 1 files processed in 40 milleseconds 40  msec per file")));
}

}  // namespace
