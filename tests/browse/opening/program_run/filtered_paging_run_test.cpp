// Paging in the built program around a filter that hides every file: the
// one three-star file of eleven is rated out of a three-star filter (Alt+4
// with the filter recalled, Ctrl+V); with the filter turned off again (V)
// the keys page on. In the single-image view the rated file stays shown
// while it is hidden and paging goes on from it; in the grid, where no
// file is open, paging (the Go to menu, the Right key) starts at the first
// listed file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "tests/support/program_run.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace program_run_filtered_paging_run_test {

using kmo::test::ProgramRun;

namespace {

constexpr int kStartMs = 120000;
constexpr int kWaitMs = 60000;
constexpr int kFiles = 11;

QString name(int number) { return QStringLiteral("%1.dng").arg(number, 2, 10, QLatin1Char('0')); }

// Eleven bar files; the sixth rated three stars in its sidecar.
bool writeFolder(const QDir& folder) {
  kmo::test::ColourBarLayout bars;
  bars.bars = {"red", "green", "blue"};
  bars.width = 300;
  bars.height = 200;
  for (int i = 1; i <= kFiles; ++i)
    if (!kmo::test::writeColourBarDng(folder.filePath(name(i)).toStdString(), bars)) return false;
  QFile sidecar(folder.filePath(QStringLiteral("06.xmp")));
  return sidecar.open(QIODevice::WriteOnly) &&
         sidecar.write("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                       " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                       "  <rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"\n"
                       "   xmp:Rating=\"3\"/>\n"
                       " </rdf:RDF>\n"
                       "</x:xmpmeta>\n") > 0;
}

// Whether the main view shows the bars (red, green and blue side by side)
// on some row of the window's middle.
bool showsBars(const QImage& screen, const QRect& window) {
  for (int y = window.top() + window.height() / 5; y < window.top() + window.height() * 3 / 5; y += 8)
    if (kmo::test::barsOnRow(screen, y, window.left(), window.right(), 20).contains(QLatin1String("rgb")))
      return true;
  return false;
}

class FilteredPagingRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(writeFolder(QDir(dir.path())));
    // The three-star row of the rating group (0x205), recalled with Ctrl+V.
    run.setSetting(QStringLiteral("LastUsed"), QStringLiteral("FilesFilter"), QStringLiteral("517"));
  }

  QString log() const { return run.logLines().join(QLatin1Char('\n')); }

  // Ctrl+V; `passing` files pass the filter.
  void recallTheFilter(int passing) {
    run.clearLog();
    ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+v")));
    ASSERT_TRUE(run.waitForLogLine(QStringLiteral("File filtering settings recalled"), kWaitMs)) << qPrintable(log());
    ASSERT_TRUE(run.waitForLogLine(QStringLiteral("%1 passed through filter,").arg(passing), kWaitMs))
        << qPrintable(log());
    ASSERT_TRUE(run.waitUntilIdle(kWaitMs));
  }

  // Ctrl+V passes the three-star file alone; Alt+4 takes it out of the
  // filter, which then hides every file.
  void rateTheOnlyFileOut() {
    ASSERT_NO_FATAL_FAILURE(recallTheFilter(1));
    run.clearLog();
    ASSERT_TRUE(run.sendKeys(QStringLiteral("alt+4")));
    ASSERT_TRUE(run.waitForLogLine(QStringLiteral("0 passed through filter,"), kWaitMs)) << qPrintable(log());
    ASSERT_TRUE(run.waitUntilIdle(kWaitMs));
  }

  // V turns the filter off: all eleven files are listed again once the
  // deferred filtering pass has run.
  void liftTheFilter() {
    run.clearLog();
    ASSERT_TRUE(run.sendKeys(QStringLiteral("v")));
    ASSERT_TRUE(run.waitForLogLine(QStringLiteral("File filtering disabled"), kWaitMs)) << qPrintable(log());
    ASSERT_TRUE(run.waitForLogLine(QStringLiteral("passed through filter,"), kWaitMs)) << qPrintable(log());
    ASSERT_TRUE(run.waitUntilIdle(kWaitMs));
  }

  QTemporaryDir dir;
  ProgramRun run;
};

TEST_F(FilteredPagingRun, TheFileRatedOutOfTheFilterStaysShownAndPagingGoesOnFromIt) {
  run.setPref(pref_key::GridFolderBrowse, 0);
  ASSERT_TRUE(run.start({dir.path()}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
  ASSERT_TRUE(run.waitForDisplays(1, kWaitMs)) << qPrintable(log());
  ASSERT_NO_FATAL_FAILURE(rateTheOnlyFileOut());
  const QRect window = run.mainWindowRect();
  EXPECT_TRUE(showsBars(run.steadyScreen(kWaitMs), window)) << "the rated file is no longer shown";

  ASSERT_NO_FATAL_FAILURE(liftTheFilter());
  // Listed again, it is the current file.
  EXPECT_TRUE(run.logContains(QStringLiteral("File position: 6/%1").arg(kFiles))) << qPrintable(log());
  const int displays = run.displaysEnded();
  ASSERT_TRUE(run.sendKeys(QStringLiteral("Right")));
  EXPECT_TRUE(run.waitForLastOpened(QDir(dir.path()).filePath(name(7)), displays + 1, kWaitMs)) << qPrintable(log());
  ASSERT_TRUE(run.closePolitely());
  EXPECT_EQ(run.exitCode(), 0) << qPrintable(run.crashReport());
}

// File > Go to > Next File, and the Right key in the grid itself.
TEST_F(FilteredPagingRun, InTheGridWithNoFileOpenPagingStartsAtTheFirstListedFile) {
  ASSERT_TRUE(run.start({dir.path()}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
  const QString first = QStringLiteral("File position: 1/%1").arg(kFiles);
  ASSERT_TRUE(run.waitForLogLine(first, kWaitMs)) << qPrintable(log());
  ASSERT_TRUE(run.waitUntilIdle(kWaitMs));
  ASSERT_NO_FATAL_FAILURE(rateTheOnlyFileOut());
  ASSERT_NO_FATAL_FAILURE(liftTheFilter());
  EXPECT_TRUE(run.chooseMenuCommand("NextFile"));
  EXPECT_TRUE(run.waitForLogLine(first, kWaitMs)) << qPrintable(log());

  // The filter again hides every file (the rated one has four stars now).
  ASSERT_NO_FATAL_FAILURE(recallTheFilter(0));
  ASSERT_NO_FATAL_FAILURE(liftTheFilter());
  ASSERT_TRUE(run.sendKeys(QStringLiteral("Right")));
  EXPECT_TRUE(run.waitForLogLine(first, kWaitMs)) << qPrintable(log());
  ASSERT_TRUE(run.closePolitely());
  EXPECT_EQ(run.exitCode(), 0) << qPrintable(run.crashReport());
}

}  // namespace
}  // namespace program_run_filtered_paging_run_test
