// The display controls follow the files in the built program: focus
// peaking switched on with "P" stays on while Right pages through three
// more colour-bar files and "W" changes the white balance, is stored when
// the program closes and is on again at the next start; the exposure
// readout of the bottom bar changes with the file. The screens are kept in
// the test's build folder as display_follow_*.png.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace program_run_display_follow_run_test {

using kmo::test::ProgramRun;
using kmo::test::barHue;

namespace {

constexpr int kStartMs = 120000;
constexpr int kWaitMs = 60000;
const std::vector<std::string> kColours = {"red", "green", "blue", "yellow"};

// Files 01.dng to 04.dng: file i starts with bar colour i, at full scale.
bool writeFiles(const QDir& dir) {
  for (int i = 0; i < 4; ++i) {
    kmo::test::ColourBarLayout layout;
    layout.bars = {kColours[i], kColours[(i + 1) % 4], kColours[(i + 2) % 4], kColours[(i + 3) % 4]};
    layout.exposureEv = 0.0;
    layout.width = 400;
    layout.height = 200;
    if (!kmo::test::writeColourBarDng(dir.filePath(QStringLiteral("0%1.dng").arg(i + 1)).toStdString(), layout))
      return false;
  }
  return true;
}

// The middle of the first bar of the image shown in the window: the first
// bar-coloured pixel along the row through the upper half, a few pixels on.
QPoint firstBarProbe(const QImage& screen, const QRect& window) {
  const int y = window.top() + window.height() * 2 / 5;
  for (int x = window.left(); x <= window.right(); ++x)
    if (barHue(screen.pixel(x, y))) return {x + 12, y};
  return {};
}

int brightness(QRgb p) { return std::max({qRed(p), qGreen(p), qBlue(p)}); }

// What the first bar shows: its hue and whether focus peaking faded it
// (the flat inside of a bar keeps a third of its brightness under the
// marks' dimming).
struct bar_look_t {
  char hue = 0;
  int brightness = 0;
  bool faded() const { return hue && brightness < 150; }
  bool plain() const { return hue && brightness > 200; }
};

bar_look_t firstBar(const ProgramRun& run, const QRect& window) {
  const QImage screen = run.grabScreen();
  const QPoint probe = firstBarProbe(screen, window);
  if (probe.isNull()) return {};
  return {barHue(screen.pixel(probe)), brightness(screen.pixel(probe))};
}

// Starts the program on 01.dng and waits until it is shown. The debug log
// goes on from run to run: the start and the display are counted from
// what the earlier runs left there.
::testing::AssertionResult startOnFirstFile(ProgramRun& run, const QDir& dir, QRect& window) {
  const QString completed = QStringLiteral("STARTUP COMPLETED in");
  const int startsBefore = run.logCount(completed);
  const int displaysBefore = run.displaysEnded();
  if (!run.start({dir.filePath(QStringLiteral("01.dng"))}) ||
      !ProgramRun::pollUntil([&] { return run.logCount(completed) > startsBefore; }, kStartMs))
    return ::testing::AssertionFailure() << qPrintable(run.output());
  if (!run.waitForDisplays(displaysBefore + 1, kWaitMs))
    return ::testing::AssertionFailure() << qPrintable(run.logLines().join('\n'));
  window = run.mainWindowRect();
  if (window.isNull()) return ::testing::AssertionFailure() << "no main window";
  return ::testing::AssertionSuccess();
}

// Waits until the file list of the folder, `files` long, has arrived: only
// then do the paging keys know the next file.
bool waitForList(ProgramRun& run, int files) {
  return run.waitForLogLine(QStringLiteral("getFileList: Received thumbnails filelist %1 ").arg(files), kWaitMs);
}

// Whether a line containing `later` follows the last line containing
// `first` that comes after line `from`.
bool lineAfter(const ProgramRun& run, int from, const QString& first, const QString& later) {
  const QStringList lines = run.logLines();
  int i = -1;
  for (int k = from; k < lines.size(); ++k)
    if (lines.at(k).contains(first)) i = k;
  if (i < 0) return false;
  for (int k = i + 1; k < lines.size(); ++k)
    if (lines.at(k).contains(later)) return true;
  return false;
}

TEST(DisplayFollowRun, FocusPeakingStaysOnAcrossPagingAndAWhiteBalanceChangeAndIsRestored) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QDir dir(folder.path());
  ASSERT_TRUE(writeFiles(dir));
  const QString shots = QDir(QStringLiteral(KMO_TEST_OUTPUT_DIR)).absolutePath();

  ProgramRun run;
  // The display state of the last run comes back at the next start.
  run.setPref(pref_key::RestoreViewSettings, 1);
  QRect window;
  ASSERT_TRUE(startOnFirstFile(run, dir, window));
  ASSERT_TRUE(waitForList(run, 4));
  bar_look_t look;
  ASSERT_TRUE(ProgramRun::pollUntil([&] { return (look = firstBar(run, window)).plain(); }, kWaitMs))
      << look.hue << " " << look.brightness;
  ASSERT_EQ(look.hue, 'r');

  // "P" marks the contrast edges and fades the rest.
  ASSERT_TRUE(run.sendKeys(QStringLiteral("p")));
  ASSERT_TRUE(ProgramRun::pollUntil([&] { return (look = firstBar(run, window)).faded(); }, kWaitMs))
      << look.hue << " " << look.brightness;
  run.saveScreen(shots + QStringLiteral("/display_follow_peaking.png"));

  // Each next file is shown with the marks from its first frame on.
  for (int page = 1; page <= 3; ++page) {
    SCOPED_TRACE(page);
    ASSERT_TRUE(run.sendKeys(QStringLiteral("Right")));
    ASSERT_TRUE(run.waitForDisplays(page + 1, kWaitMs));
    const char hue = "rgby"[page];
    EXPECT_TRUE(ProgramRun::pollUntil([&] { return (look = firstBar(run, window)).hue == hue; }, kWaitMs));
    EXPECT_TRUE(look.faded()) << look.hue << " " << look.brightness;
  }
  run.saveScreen(shots + QStringLiteral("/display_follow_paged.png"));

  // A white-balance change redisplays the image, still with the marks.
  const int before = run.logLines().size();
  ASSERT_TRUE(run.sendKeys(QStringLiteral("w")));
  ASSERT_TRUE(ProgramRun::pollUntil(
      [&] {
        return lineAfter(run, before, QStringLiteral("reprocessFile WB coeffs:"), QStringLiteral("frame finished"));
      },
      kWaitMs));
  look = firstBar(run, window);
  run.saveScreen(shots + QStringLiteral("/display_follow_white_balance.png"));
  EXPECT_TRUE(look.faded()) << look.hue << " " << look.brightness;

  // Stored at the close, shown again at the next start.
  ASSERT_TRUE(run.closePolitely());
  EXPECT_EQ(run.setting(QStringLiteral("LastUsed"), QStringLiteral("FocusPeakMode")).toInt(), 2);
  ASSERT_TRUE(startOnFirstFile(run, dir, window));
  EXPECT_TRUE(ProgramRun::pollUntil([&] { return (look = firstBar(run, window)).faded(); }, kWaitMs))
      << look.hue << " " << look.brightness;
  EXPECT_TRUE(run.closePolitely());
}

// The readouts of the exposure value button, in order.
QStringList exposureReadouts(const ProgramRun& run) {
  static const QRegularExpression form(QStringLiteral("Exposure readout: (\\S+ EV)"));
  QStringList readouts;
  for (const QString& line : run.logLines()) {
    const QRegularExpressionMatch m = form.match(line);
    if (m.hasMatch()) readouts << m.captured(1);
  }
  return readouts;
}

TEST(DisplayFollowRun, ExposureReadoutFollowsTheShownFile) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QDir dir(folder.path());
  // The same bars, the second file three stops darker: their automatic
  // corrections differ.
  for (int i = 0; i < 2; ++i) {
    kmo::test::ColourBarLayout layout;
    layout.bars = {"red", "green", "blue", "white"};
    layout.exposureEv = i == 0 ? -1.0 : -4.0;
    layout.width = 400;
    layout.height = 200;
    ASSERT_TRUE(
        kmo::test::writeColourBarDng(dir.filePath(QStringLiteral("0%1.dng").arg(i + 1)).toStdString(), layout));
  }

  ProgramRun run;
  // Each file opens at its automatic exposure correction.
  run.setPref(pref_key::ExpCorrFileOpen, 1);
  QRect window;
  ASSERT_TRUE(startOnFirstFile(run, dir, window));
  ASSERT_TRUE(waitForList(run, 2));
  ASSERT_TRUE(ProgramRun::pollUntil([&] { return !exposureReadouts(run).isEmpty(); }, kWaitMs));
  const QString first = exposureReadouts(run).last();

  ASSERT_TRUE(run.sendKeys(QStringLiteral("Right")));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("Opened ") + dir.filePath(QStringLiteral("02.dng")), kWaitMs));
  EXPECT_TRUE(ProgramRun::pollUntil([&] { return exposureReadouts(run).last() != first; }, kWaitMs))
      << qPrintable(run.logLines().filter(QRegularExpression(QStringLiteral("xposure|GPU|Opened"))).join('\n'));
  const QString second = exposureReadouts(run).last();

  // Back to the first file: its own readout again.
  const int displays = run.displaysEnded();
  ASSERT_TRUE(run.sendKeys(QStringLiteral("Left")));
  ASSERT_TRUE(run.waitForDisplays(displays + 1, kWaitMs));
  EXPECT_TRUE(ProgramRun::pollUntil([&] { return exposureReadouts(run).last() == first; }, kWaitMs))
      << qPrintable(exposureReadouts(run).join(", ")) << " second " << qPrintable(second);
  EXPECT_TRUE(run.closePolitely());
}

}  // namespace
}  // namespace program_run_display_follow_run_test
