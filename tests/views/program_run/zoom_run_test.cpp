// The zoom keys in the built program: a colour-bar file of eight 300-pixel
// bars, wider and higher than the screen, opens fitted to the window;
// Ctrl+1 shows it at actual pixels, a bar then spans 300 screen pixels and
// the bottom bar reads 100%; Ctrl+0 fits it to the window again, at the
// scale and percentage it had. The screens are kept in the test's build
// folder as zoom_*.png.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

#include "tests/support/program_run.h"
#include "tests/support/rawlib/colour_bar_dng.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace program_run_zoom_run_test {

using kmo::test::ProgramRun;
using kmo::test::barHue;

namespace {

constexpr int kStartMs = 120000;
constexpr int kWaitMs = 60000;
constexpr int kBarWidth = 300;
// Bar edges blend over a pixel or two on screen.
constexpr int kEdgePixels = 5;
const char kBars[] = "rgbycmrg";

int rowThrough(const QRect& window) { return window.top() + window.height() * 2 / 5; }

// The longest run of one bar hue along the row through the upper half of
// the window: a whole bar's width on screen while one is wholly shown.
int longestBar(const QImage& screen, const QRect& window) {
  const int y = rowThrough(window);
  int longest = 0, length = 0;
  char run = 0;
  for (int x = window.left(); x <= window.right(); ++x) {
    const char h = barHue(screen.pixel(x, y));
    length = h && h == run ? length + 1 : 1;
    run = h;
    if (h) longest = std::max(longest, length);
  }
  return longest;
}

bool wholeImageShown(const QImage& screen, const QRect& window) {
  return kmo::test::barsOnRow(screen, rowThrough(window), window.left(), window.right(), 10) ==
         QLatin1String(kBars);
}

// The percentage of the last "Zoom ratio:" line, -1 when none came yet.
// Eight colour bars of `barWidth` pixels each, 1600 rows high.
kmo::test::ColourBarLayout eightBars(int barWidth) {
  kmo::test::ColourBarLayout layout;
  layout.bars = {"red", "green", "blue", "yellow", "cyan", "magenta", "red", "green"};
  layout.width = 8 * barWidth;
  layout.height = 1600;
  return layout;
}

double lastZoomPercent(const ProgramRun& run) {
  static const QRegularExpression form(QStringLiteral("Zoom ratio: ([0-9.]+)%"));
  double percent = -1;
  for (const QString& line : run.logLines()) {
    const QRegularExpressionMatch m = form.match(line);
    if (m.hasMatch()) percent = m.captured(1).toDouble();
  }
  return percent;
}

TEST(ZoomRun, ActualPixelsThenFitToWindowChangeTheShownScaleAndTheBottomBarPercentage) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const kmo::test::ColourBarLayout layout = eightBars(kBarWidth);
  const QString file = QDir(dir.path()).filePath("bars.dng");
  ASSERT_TRUE(kmo::test::writeColourBarDng(file.toStdString(), layout));

  ProgramRun run;
  ASSERT_TRUE(run.start({file})) << qPrintable(run.output());
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
  ASSERT_TRUE(run.waitForDisplays(1, kWaitMs)) << qPrintable(run.logLines().join('\n'));
  const QRect window = run.mainWindowRect();
  ASSERT_FALSE(window.isNull());
  const QString shots = QDir(QStringLiteral(KMO_TEST_OUTPUT_DIR)).absolutePath();

  // Fitted: the whole image, each bar narrower than its pixels.
  int fitted = 0;
  ASSERT_TRUE(ProgramRun::pollUntil(
      [&] {
        const QImage s = run.grabScreen();
        fitted = longestBar(s, window);
        return wholeImageShown(s, window);
      },
      kWaitMs));
  run.saveScreen(shots + QStringLiteral("/zoom_fitted.png"));
  ASSERT_LT(fitted, kBarWidth - 20);
  ASSERT_TRUE(ProgramRun::pollUntil([&] { return lastZoomPercent(run) > 0; }, kWaitMs));
  const double fittedPercent = lastZoomPercent(run);
  EXPECT_NEAR(fittedPercent, 100.0 * fitted / kBarWidth, 100.0 * kEdgePixels / kBarWidth);

  // Actual pixels: a bar as wide on screen as in the file.
  ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+1")));
  EXPECT_TRUE(ProgramRun::pollUntil([&] { return lastZoomPercent(run) == 100.0; }, kWaitMs))
      << lastZoomPercent(run);
  int actual = 0;
  const bool onePerPixel = ProgramRun::pollUntil(
      [&] { return std::abs((actual = longestBar(run.grabScreen(), window)) - kBarWidth) <= kEdgePixels; }, kWaitMs);
  run.saveScreen(shots + QStringLiteral("/zoom_actual_pixels.png"));
  EXPECT_TRUE(onePerPixel) << actual;

  // Fitted again, as at the start.
  ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+0")));
  EXPECT_TRUE(ProgramRun::pollUntil([&] { return lastZoomPercent(run) == fittedPercent; }, kWaitMs))
      << lastZoomPercent(run);
  const bool refitted = ProgramRun::pollUntil(
      [&] {
        const QImage s = run.grabScreen();
        return std::abs((actual = longestBar(s, window)) - fitted) <= kEdgePixels && wholeImageShown(s, window);
      },
      kWaitMs);
  run.saveScreen(shots + QStringLiteral("/zoom_fitted_again.png"));
  EXPECT_TRUE(refitted) << actual << " against " << fitted;

  EXPECT_TRUE(run.closePolitely());
}

// With the default "ImageZoomNextFile" (keep the zoom ratio), the next file
// of the folder, of another size, comes at the 100 % the previous one was
// shown at, and after Fit to window the file after it comes fitted, whole
// on screen.
TEST(ZoomRun, TheZoomIsKeptWhenPagingToTheNextFile) {
  constexpr int kNarrowBar = 150;
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const kmo::test::ColourBarLayout layout = eightBars(kNarrowBar);
  QStringList files;
  for (const char* name : {"a.dng", "b.dng", "c.dng"}) {
    files << QDir(dir.path()).filePath(QString::fromLatin1(name));
    kmo::test::ColourBarLayout own = layout;
    if (files.size() == 2) {
      own.bars.resize(6);
      own.width = 6 * kNarrowBar;
      own.height = 600;
    }
    ASSERT_TRUE(kmo::test::writeColourBarDng(files.back().toStdString(), own));
  }

  ProgramRun run;
  ASSERT_TRUE(run.startShowing(files[0])) << qPrintable(run.logLines().join('\n'));
  const QRect window = run.mainWindowRect();
  ASSERT_FALSE(window.isNull());
  ASSERT_TRUE(ProgramRun::pollUntil([&] { return wholeImageShown(run.grabScreen(), window); }, kWaitMs));
  const QString shots = QDir(QStringLiteral(KMO_TEST_OUTPUT_DIR)).absolutePath();

  ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+1")));
  ASSERT_TRUE(ProgramRun::pollUntil([&] { return lastZoomPercent(run) == 100.0; }, kWaitMs))
      << lastZoomPercent(run);
  run.clearLog();
  ASSERT_TRUE(run.sendKeys(QStringLiteral("Right")));
  ASSERT_TRUE(run.waitForLastOpened(files[1], 1, kWaitMs)) << qPrintable(run.openedFiles().join(", "));
  int actual = 0;
  const bool onePerPixel = ProgramRun::pollUntil(
      [&] { return std::abs((actual = longestBar(run.grabScreen(), window)) - kNarrowBar) <= kEdgePixels; },
      kWaitMs);
  run.saveScreen(shots + QStringLiteral("/zoom_kept_paged.png"));
  EXPECT_TRUE(onePerPixel) << actual;

  // Fitted, the next file comes fitted too: all its bars on screen.
  ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+0")));
  ASSERT_TRUE(ProgramRun::pollUntil(
      [&] {
        return kmo::test::barsOnRow(run.grabScreen(), rowThrough(window), window.left(), window.right(), 10) ==
               QLatin1String("rgbycm");
      },
      kWaitMs));
  run.clearLog();
  ASSERT_TRUE(run.sendKeys(QStringLiteral("Right")));
  ASSERT_TRUE(run.waitForLastOpened(files[2], 1, kWaitMs)) << qPrintable(run.openedFiles().join(", "));
  EXPECT_TRUE(ProgramRun::pollUntil([&] { return wholeImageShown(run.grabScreen(), window); }, kWaitMs))
      << longestBar(run.grabScreen(), window);
  run.saveScreen(shots + QStringLiteral("/zoom_kept_fitted.png"));

  EXPECT_TRUE(run.closePolitely());
}

}  // namespace
}  // namespace program_run_zoom_run_test
