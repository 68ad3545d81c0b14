// The display controls in the built program: an over-exposed colour-bar
// file shows its over-exposure marks after "O", black and white after
// Ctrl+6, and an overlay grid's lines where the grid table puts them; the
// sharpening key sharpens the frame on screen and its state is stored.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "tests/support/program_run.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace program_run_display_controls_run_test {

using kmo::test::ProgramRun;
using kmo::test::barHue;

namespace {

constexpr int kStartMs = 120000;
constexpr int kDisplayMs = 60000;
constexpr int kScreenMs = 60000;

bool dark(QRgb p) { return std::max({qRed(p), qGreen(p), qBlue(p)}) < 40; }

bool grey(QRgb p) {
  const int hi = std::max({qRed(p), qGreen(p), qBlue(p)}), lo = std::min({qRed(p), qGreen(p), qBlue(p)});
  return hi - lo < 12;
}

// Where the image lies on the screen: from the first red pixel to the last
// yellow one along the middle row of the view, and the red bar's run
// vertically.
QRect imageRect(const QImage& screen, const QRect& window) {
  const int y = window.top() + window.height() * 2 / 5;
  int left = -1, right = -1;
  for (int x = window.left(); x <= window.right(); ++x) {
    const char h = barHue(screen.pixel(x, y));
    if (h == 'r' && left < 0) left = x;
    if (h == 'y') right = x;
  }
  if (left < 0 || right < left) return {};
  const int x = left + (right - left) / 8;
  int top = y, bottom = y;
  while (top > window.top() && barHue(screen.pixel(x, top - 1)) == 'r') --top;
  while (bottom < window.bottom() && barHue(screen.pixel(x, bottom + 1)) == 'r') ++bottom;
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

// The middle of bar i of four, a little above the image's centre line.
QPoint probe(const QRect& image, int bar) {
  return {image.left() + image.width() * (2 * bar + 1) / 8, image.top() + image.height() * 2 / 5};
}

bool waitForScreen(const ProgramRun& run, const std::function<bool(const QImage&)>& ready) {
  return ProgramRun::pollUntil([&] { return ready(run.grabScreen()); }, kScreenMs);
}

// Starts the program on `file` and waits until its image is displayed and
// found on screen, in `image`.
::testing::AssertionResult startShowing(ProgramRun& run, const QString& file, QRect& image) {
  if (!run.start({file}) || !run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs))
    return ::testing::AssertionFailure() << qPrintable(run.output());
  if (!run.waitForDisplays(1, kDisplayMs)) return ::testing::AssertionFailure() << qPrintable(run.logLines().join('\n'));
  const QRect window = run.mainWindowRect();
  if (window.isNull()) return ::testing::AssertionFailure() << "no main window";
  if (!waitForScreen(run, [&](const QImage& s) { return !(image = imageRect(s, window)).isNull(); }))
    return ::testing::AssertionFailure() << "the image is not on screen";
  return ::testing::AssertionSuccess();
}

// Whether the column x (give or take a pixel) carries a grid line at row y:
// a black or white dash pixel between two pixels of the bar's own hue.
bool lineAt(const QImage& screen, int x, int y) {
  const char bar = barHue(screen.pixel(x - 6, y));
  if (!bar || barHue(screen.pixel(x + 6, y)) != bar) return false;
  for (int dx = -1; dx <= 1; ++dx)
    if (barHue(screen.pixel(x + dx, y)) != bar) return true;
  return false;
}

// Four colour bars, red, green, blue and yellow, in a DNG of 400x200 in
// `dir`; empty when it could not be written.
QString writeBars(const QTemporaryDir& dir) {
  kmo::test::ColourBarLayout layout;
  layout.bars = {"red", "green", "blue", "yellow"};
  layout.width = 400;
  layout.height = 200;
  const QString file = QDir(dir.path()).filePath("bars.dng");
  return kmo::test::writeColourBarDng(file.toStdString(), layout) ? file : QString();
}

// Starts the program on a file of four colour bars written in `dir` and
// waits until it shows, as startShowing does.
::testing::AssertionResult startOnBars(ProgramRun& run, const QTemporaryDir& dir, QRect& image) {
  if (!dir.isValid()) return ::testing::AssertionFailure() << "no temporary folder";
  const QString file = writeBars(dir);
  if (file.isEmpty()) return ::testing::AssertionFailure() << "no DNG written";
  return startShowing(run, file, image);
}

TEST(DisplayControlsRun, ExposureMarksChannelsAndOverlayGridFollowTheKeys) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  kmo::test::ColourBarLayout layout;
  layout.bars = {"red", "green", "blue", "yellow"};
  layout.exposureEv = 1.0;  // every bar's own channels are clipped
  layout.width = 400;
  layout.height = 200;
  const QString file = QDir(dir.path()).filePath("bars.dng");
  ASSERT_TRUE(kmo::test::writeColourBarDng(file.toStdString(), layout));

  ProgramRun run;
  // Only the 3x3 grid is offered, so the first "Next Overlay Grid" shows it.
  run.setPref(pref_key::OverlayGridBitMask, 2);
  QRect image;
  ASSERT_TRUE(startShowing(run, file, image));
  const QString shots = QDir(QStringLiteral(KMO_TEST_OUTPUT_DIR)).absolutePath();
  run.saveScreen(shots + QStringLiteral("/display_controls_start.png"));
  const QImage start = run.grabScreen();
  for (int bar = 0; bar < 4; ++bar) EXPECT_EQ(barHue(start.pixel(probe(image, bar))), "rgby"[bar]) << bar;

  // Over-exposure marks: the clipped channels are taken out, the bars go black.
  ASSERT_TRUE(run.sendKeys(QStringLiteral("o")));
  const bool marked = waitForScreen(run, [&](const QImage& s) {
    for (int bar = 0; bar < 4; ++bar)
      if (!dark(s.pixel(probe(image, bar)))) return false;
    return true;
  });
  run.saveScreen(shots + QStringLiteral("/display_controls_oe.png"));
  EXPECT_TRUE(marked);

  // Marks off, then black and white: every probe point grey, the bright
  // bars not black.
  ASSERT_TRUE(run.sendKeys(QStringLiteral("o")));
  ASSERT_TRUE(waitForScreen(run, [&](const QImage& s) { return barHue(s.pixel(probe(image, 0))) == 'r'; }));
  ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+6")));
  const bool mono = waitForScreen(run, [&](const QImage& s) {
    for (int bar = 0; bar < 4; ++bar)
      if (!grey(s.pixel(probe(image, bar)))) return false;
    return !dark(s.pixel(probe(image, 1))) && !dark(s.pixel(probe(image, 3)));
  });
  run.saveScreen(shots + QStringLiteral("/display_controls_bw.png"));
  EXPECT_TRUE(mono);

  // Back to colour, then the 3x3 grid: lines at a third and two thirds.
  ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+2")));
  ASSERT_TRUE(run.sendKeys(QStringLiteral("alt+g")));
  const int x1 = image.left() + image.width() / 3, x2 = image.left() + image.width() * 2 / 3;
  const int y = image.top() + image.height() / 6;
  const bool grid = waitForScreen(run, [&](const QImage& s) { return lineAt(s, x1, y) && lineAt(s, x2, y); });
  const QImage gridShot = run.grabScreen();
  run.saveScreen(shots + QStringLiteral("/display_controls_grid.png"));
  EXPECT_TRUE(grid);
  // No line between them, in the middle of the blue bar's left half.
  EXPECT_FALSE(lineAt(gridShot, image.left() + image.width() * 9 / 16, y));

  EXPECT_TRUE(run.closePolitely());
}

// The largest difference of one channel between two screens over the
// pixels of `area`.
int largestDifference(const QImage& a, const QImage& b, const QRect& area) {
  int largest = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q))});
    }
  return largest;
}

TEST(DisplayControlsRun, SharpeningKeySharpensTheFrameAndItsStateIsStored) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = writeBars(dir);
  ASSERT_FALSE(file.isEmpty());

  ProgramRun run;
  // Sharpening starts off and has both settings.
  run.setPref(pref_key::OnScreenUSMMode, 0);
  run.setPref(pref_key::OnScreenUSM2Enable, 1);
  QRect image;
  ASSERT_TRUE(startShowing(run, file, image));
  // The frame as it stays, without sharpening.
  QImage plain = run.steadyScreen();
  if (plain.isNull()) plain = run.grabScreen();
  // The red-green edge, a few pixels to either side, and the inside of the
  // green bar.
  const QPoint edge(image.left() + image.width() / 4, image.top() + image.height() * 2 / 5);
  const QRect band(edge - QPoint(6, 0), edge + QPoint(6, 0));
  const QPoint inside = probe(image, 1);

  // Off, first setting, second setting.
  ASSERT_TRUE(run.sendKeys(QStringLiteral("s")));
  ASSERT_TRUE(run.sendKeys(QStringLiteral("s")));
  const bool sharpened =
      waitForScreen(run, [&](const QImage& s) { return largestDifference(plain, s, band) > 20; });
  // The frame of the second setting, once it has stopped changing.
  QImage sharp = run.steadyScreen();
  if (sharp.isNull()) sharp = run.grabScreen();
  const QString shots = QDir(QStringLiteral(KMO_TEST_OUTPUT_DIR)).absolutePath();
  run.saveScreen(shots + QStringLiteral("/display_controls_sharpened.png"));
  EXPECT_TRUE(sharpened);
  // A flat area stays as it was.
  EXPECT_LE(largestDifference(plain, sharp, QRect(inside - QPoint(2, 2), inside + QPoint(2, 2))), 3);

  EXPECT_TRUE(run.closePolitely());
  EXPECT_EQ(run.setting(QStringLiteral("LastUsed"), QStringLiteral("ScreenSharpening2")).toInt(), 1);
}

// With a stepped tone curve the contrast keys work on a shown raw: K steps
// the curve up from its middle step, Shift+K down past it; linear
// mode turns them off, and they come back with it off again.
TEST(DisplayControlsRun, ContrastKeysStepTheCurveAndLinearModeTurnsThemOffAndBack) {
  QTemporaryDir dir;
  ProgramRun run;
  run.setPref(pref_key::ToneCurveType, 5);
  QRect image;
  ASSERT_TRUE(startOnBars(run, dir, image));
  const auto contrastKeys = [&](const char* state) {
    return ProgramRun::pollUntil(
        [&] {
          return run.actionState("IncreaseContrast").startsWith(QLatin1String(state)) &&
                 run.actionState("DecreaseContrast").startsWith(QLatin1String(state));
        },
        kDisplayMs);
  };
  EXPECT_TRUE(contrastKeys("enabled=1")) << qPrintable(run.actionState("IncreaseContrast"));
  // The bar's contrast item names the curve's step.
  const auto shownCurve = [&] {
    EXPECT_TRUE(run.waitUntilIdle(kDisplayMs));
    QString text = run.shownTexts().value(QStringLiteral("sb_contrastCurve"));
    return text.remove(QLatin1Char(','));
  };
  const struct {
    const char* keys;
    const char* curve;
  } steps[] = {{"k", "+1"}, {"k", "+2"}, {"shift+k", "+1"}, {"shift+k", "0"}, {"shift+k", "-1"}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.keys);
    ASSERT_TRUE(run.sendKeys(QLatin1String(step.keys)));
    EXPECT_EQ(shownCurve(), QLatin1String(step.curve));
  }
  ASSERT_TRUE(run.sendKeys(QStringLiteral("shift+l")));
  EXPECT_TRUE(contrastKeys("enabled=0")) << qPrintable(run.actionState("IncreaseContrast"));
  EXPECT_TRUE(run.actionState("LinearModeDisplay").contains(QLatin1String("checked=1")));
  ASSERT_TRUE(run.sendKeys(QStringLiteral("shift+l")));
  EXPECT_TRUE(contrastKeys("enabled=1")) << qPrintable(run.actionState("IncreaseContrast"));
  EXPECT_TRUE(run.closePolitely());
}

// Each display mode's key turns its command on and a second press turns it
// off again, on a shown raw: the key reaches the mode, not only the menu.
TEST(DisplayControlsRun, EachModeKeyTurnsItsCommandOnAndOff) {
  QTemporaryDir dir;
  ProgramRun run;
  QRect image;
  ASSERT_TRUE(startOnBars(run, dir, image));
  const auto checked = [&](const char* id) {
    EXPECT_TRUE(run.waitUntilIdle(kDisplayMs));
    const QString state = run.actionState(id);
    EXPECT_TRUE(state.startsWith(QLatin1String("enabled=1"))) << id << " " << qPrintable(state);
    return state.contains(QLatin1String("checked=1"));
  };
  const struct {
    const char* key;
    const char* id;
  } modes[] = {{"shift+s", "BoostShadows"}, {"shift+h", "BoostHighlights"}, {"shift+l", "LinearModeDisplay"},
               {"o", "OverExposure"},      {"u", "UnderExposure"}};
  for (const auto& mode : modes) {
    SCOPED_TRACE(mode.id);
    const bool before = checked(mode.id);
    ASSERT_TRUE(run.sendKeys(QLatin1String(mode.key)));
    EXPECT_NE(checked(mode.id), before);
    ASSERT_TRUE(run.sendKeys(QLatin1String(mode.key)));
    EXPECT_EQ(checked(mode.id), before);
  }
  EXPECT_TRUE(run.closePolitely()) << qPrintable(run.crashReport());
}

}  // namespace
}  // namespace program_run_display_controls_run_test
