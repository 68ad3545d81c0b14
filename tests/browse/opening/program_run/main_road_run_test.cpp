// The main road in the built program: a folder given on the command line
// opens at its first file, drawn by the GPU scene with the filmstrip below;
// the Right key pages to the next file, which the prefetch had already
// decoded, and Left pages back; G shows the thumbnail grid and G again the
// same image. The screens are kept in the test's build folder as
// main-road-first.png, main-road-second.png, main-road-grid.png and
// main-road-grid-back.png.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>

#include "tests/support/program_run.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "tests/support/samples.h"

using kmo::test::ProgramRun;
using kmo::test::barHue;

namespace {

constexpr int kStartMs = 120000;
constexpr int kDisplayMs = 60000;

// The bar hues from left to right along the middle row of the window's
// upper half (the image view, above the filmstrip): runs of at least a
// twentieth of the width.
QString barsShown(const QImage& screen, const QRect& window) {
  QString bars;
  const int y = window.top() + window.height() * 2 / 5;
  const int minRun = window.width() / 20;
  char run = 0;
  int length = 0;
  auto close = [&] {
    if (run && length >= minRun && (bars.isEmpty() || bars.back() != QLatin1Char(run))) bars += QLatin1Char(run);
  };
  for (int x = window.left(); x <= window.right(); ++x) {
    const char h = barHue(screen.pixel(x, y));
    if (h == run) {
      ++length;
      continue;
    }
    close();
    run = h;
    length = 1;
  }
  close();
  return bars;
}

// The widest run of near-black pixels on any row of the filmstrip band, the
// strip of the window above the bottom bar: a dark thumbnail's width, which
// must stay within its cell's thumbnail box.
int widestDarkRunInFilmstrip(const QImage& screen, const QRect& window) {
  int widest = 0;
  for (int y = window.bottom() - 140; y <= window.bottom() - 40; ++y) {
    int run = 0;
    for (int x = window.left(); x <= window.right(); ++x) {
      run = qGray(screen.pixel(x, y)) < 50 ? run + 1 : 0;
      widest = std::max(widest, run);
    }
  }
  return widest;
}

// How many displays have completed so far.
int displays(const ProgramRun& run) {
  int n = 0;
  for (const QString& line : run.logLines())
    n += line.contains(QLatin1String("OpenFileAndDisplay: finally unlocking processing")) ? 1 : 0;
  return n;
}

bool waitForDisplays(const ProgramRun& run, int count) {
  for (int waited = 0; waited < kDisplayMs; waited += 100) {
    if (displays(run) >= count) return true;
    QThread::msleep(100);
  }
  return false;
}

TEST(MainRoadRun, FolderOpensAtItsFirstFileAndKeysPageThroughIt) {
  KMO_NEED_SAMPLES();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  kmo::test::ColourBarLayout first, second;
  first.bars = {"red", "green", "blue"};
  second.bars = {"blue", "yellow", "red"};
  first.width = second.width = 300;
  first.height = second.height = 200;
  ASSERT_TRUE(kmo::test::writeColourBarDng(QDir(dir.path()).filePath("01.dng").toStdString(), first));
  ASSERT_TRUE(kmo::test::writeColourBarDng(QDir(dir.path()).filePath("02.dng").toStdString(), second));
  const QString sample = QString::fromStdString(kmo::test::samplePath("dng/canon_eos_6d.dng"));
  ASSERT_TRUE(QFile::copy(sample, QDir(dir.path()).filePath("canon_eos_6d.dng")));

  ProgramRun run;
  // The folder opens at its first image rather than in the thumbnail grid.
  run.setPref(QStringLiteral("GridFolderBrowse"), 0);
  ASSERT_TRUE(run.start({dir.path()}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
  ASSERT_TRUE(waitForDisplays(run, 1)) << qPrintable(run.logLines().join('\n'));
  QThread::msleep(500);
  const QRect window = run.mainWindowRect();
  ASSERT_FALSE(window.isNull());
  EXPECT_EQ(barsShown(run.grabScreen(), window), QStringLiteral("rgb"));
  run.saveScreen(QDir::current().filePath("main-road-first.png"));

  ASSERT_TRUE(run.sendKeys(QStringLiteral("Right")));
  ASSERT_TRUE(waitForDisplays(run, 2)) << qPrintable(run.logLines().join('\n'));
  QThread::msleep(500);
  EXPECT_EQ(barsShown(run.grabScreen(), window), QStringLiteral("byr")) << qPrintable(run.logLines().join('\n'));
  run.saveScreen(QDir::current().filePath("main-road-second.png"));
  // The camera file's dark embedded preview sits in its own 150-pixel box
  // instead of spilling over its neighbour.
  const int darkRun = widestDarkRunInFilmstrip(run.grabScreen(), window);
  EXPECT_GT(darkRun, 60);
  EXPECT_LE(darkRun, 152);
  const QString second02 = QDir(dir.path()).filePath("02.dng");
  bool prefetched = false;
  for (const QString& line : run.logLines())
    prefetched |= line.contains(QLatin1String("Corvid cache: fast lookup succeeded for")) && line.contains(second02);
  EXPECT_TRUE(prefetched) << "02.dng was not taken from the prefetched decodes";

  ASSERT_TRUE(run.sendKeys(QStringLiteral("Right")));
  ASSERT_TRUE(waitForDisplays(run, 3));
  EXPECT_TRUE(run.logContains(QStringLiteral("canon_eos_6d.dng")));
  QThread::msleep(500);
  EXPECT_NE(barsShown(run.grabScreen(), window), QStringLiteral("byr"));

  ASSERT_TRUE(run.sendKeys(QStringLiteral("Left")));
  ASSERT_TRUE(waitForDisplays(run, 4));
  QThread::msleep(500);
  EXPECT_EQ(barsShown(run.grabScreen(), window), QStringLiteral("byr"));

  EXPECT_TRUE(run.closePolitely(10000));
}

// How many times the log shows the central area switched to `grid`.
int gridSwitches(const ProgramRun& run, bool grid) {
  const QString line = grid ? QStringLiteral("switchGrid: true false") : QStringLiteral("switchGrid: false false");
  int n = 0;
  for (const QString& logged : run.logLines()) n += logged.contains(line) ? 1 : 0;
  return n;
}

bool waitForGridSwitches(const ProgramRun& run, bool grid, int count) {
  for (int waited = 0; waited < kDisplayMs; waited += 100) {
    if (gridSwitches(run, grid) >= count) return true;
    QThread::msleep(100);
  }
  return false;
}

TEST(MainRoadRun, GShowsTheThumbnailGridAndGAgainTheSameImage) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  kmo::test::ColourBarLayout first, second;
  first.bars = {"red", "green", "blue"};
  second.bars = {"blue", "yellow", "red"};
  first.width = second.width = 300;
  first.height = second.height = 200;
  ASSERT_TRUE(kmo::test::writeColourBarDng(QDir(dir.path()).filePath("01.dng").toStdString(), first));
  ASSERT_TRUE(kmo::test::writeColourBarDng(QDir(dir.path()).filePath("02.dng").toStdString(), second));

  ProgramRun run;
  // The folder opens at its first image rather than in the grid.
  run.setPref(QStringLiteral("GridFolderBrowse"), 0);
  ASSERT_TRUE(run.start({dir.path()}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
  ASSERT_TRUE(waitForDisplays(run, 1)) << qPrintable(run.logLines().join('\n'));
  QThread::msleep(500);
  const QRect window = run.mainWindowRect();
  ASSERT_FALSE(window.isNull());
  ASSERT_EQ(barsShown(run.grabScreen(), window), QStringLiteral("rgb"));

  ASSERT_TRUE(run.sendKeys(QStringLiteral("g")));
  ASSERT_TRUE(waitForGridSwitches(run, true, 1)) << qPrintable(run.logLines().join('\n'));
  QThread::msleep(1500);
  const QImage grid = run.grabScreen();
  run.saveScreen(QDir::current().filePath("main-road-grid.png"));
  // The grid's small cells replace the image's wide bars.
  EXPECT_NE(barsShown(grid, window), QStringLiteral("rgb"));

  ASSERT_TRUE(run.sendKeys(QStringLiteral("g")));
  ASSERT_TRUE(waitForGridSwitches(run, false, 1)) << qPrintable(run.logLines().join('\n'));
  QThread::msleep(1500);
  run.saveScreen(QDir::current().filePath("main-road-grid-back.png"));
  EXPECT_EQ(barsShown(run.grabScreen(), window), QStringLiteral("rgb")) << qPrintable(run.logLines().join('\n'));

  EXPECT_TRUE(run.closePolitely(10000));
}

}  // namespace
