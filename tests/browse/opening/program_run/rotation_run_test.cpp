// The rotation keys in the built program: each turns the shown picture on
// screen and writes the new orientation into the shown file's sidecar
// alone; the next file shows as taken, and the turned one comes back
// turned.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "tests/support/program_run.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace program_run_rotation_run_test {

using kmo::test::ProgramRun;

namespace {

constexpr int kStartMs = 120000;
constexpr int kWaitMs = 60000;

// The bar hues from top to bottom along column `x` between `top` and
// `bottom`: runs of at least `minRun` pixels, each hue once per run.
QString barsOnColumn(const QImage& screen, int x, int top, int bottom, int minRun) {
  QString hues;
  char current = 0;
  int run = 0;
  for (int y = top; y <= bottom; ++y) {
    const char hue = kmo::test::barHue(screen.pixel(x, y));
    run = hue == current ? run + 1 : 1;
    current = hue;
    if (hue && run == minRun && !hues.endsWith(QLatin1Char(hue))) hues += QLatin1Char(hue);
  }
  return hues;
}

// Whether the main view shows the bars in `order` along some row (`across`)
// or some column of the window's upper middle.
bool showsBars(const QImage& screen, const QRect& window, const QString& order, bool across) {
  const QRect area(window.left() + window.width() / 5, window.top() + window.height() / 10, window.width() * 3 / 5,
                   window.height() * 6 / 10);
  if (across) {
    for (int y = area.top(); y < area.bottom(); y += 8)
      if (kmo::test::barsOnRow(screen, y, area.left(), area.right(), 20) == order) return true;
    return false;
  }
  for (int x = area.left(); x < area.right(); x += 8)
    if (barsOnColumn(screen, x, area.top(), area.bottom(), 20) == order) return true;
  return false;
}

// The orientation a sidecar holds; 0 without one.
int orientationIn(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return 0;
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("tiff:Orientation(?:=\"|>)(\\d)")).match(QString::fromUtf8(file.readAll()));
  return m.hasMatch() ? m.captured(1).toInt() : 0;
}

TEST(RotationRun, EachRotationKeyTurnsThePictureAndWritesItsSidecarAlone) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  kmo::test::ColourBarLayout bars;
  bars.bars = {"red", "green", "blue"};
  bars.width = 300;
  bars.height = 200;
  for (const char* name : {"01.dng", "02.dng"})
    ASSERT_TRUE(kmo::test::writeColourBarDng(QDir(dir.path()).filePath(name).toStdString(), bars));
  const QString sidecar = dir.filePath("01.xmp");

  ProgramRun run;
  run.setPref(pref_key::GridFolderBrowse, 0);
  const auto log = [&] { return run.logLines().join(QLatin1Char('\n')); };
  ASSERT_TRUE(run.start({dir.filePath("01.dng")}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
  ASSERT_TRUE(run.waitForLastOpened(dir.filePath("01.dng"), 1, kWaitMs)) << qPrintable(log());
  const QRect window = run.mainWindowRect();
  ASSERT_FALSE(window.isNull());
  ASSERT_TRUE(run.waitForScreen([&](const QImage& s) { return showsBars(s, window, "rgb", true); }, kWaitMs));
  ASSERT_TRUE(run.waitUntilIdle(kWaitMs));

  // Clockwise, then half a turn, then counter-clockwise: the left edge goes
  // to the top, then to the bottom, then to the right.
  const struct {
    const char* keys;
    int orientation;
    const char* order;
    bool across;
  } steps[] = {{"ctrl+9", 6, "rgb", false}, {"ctrl+8", 8, "bgr", false}, {"ctrl+7", 3, "bgr", true}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.keys);
    ASSERT_TRUE(run.sendKeys(QString::fromLatin1(step.keys)));
    ASSERT_TRUE(ProgramRun::pollUntil([&] { return orientationIn(sidecar) == step.orientation; }, kWaitMs))
        << orientationIn(sidecar) << "\n" << qPrintable(log());
    ASSERT_TRUE(run.waitForScreen(
        [&](const QImage& s) { return showsBars(s, window, QString::fromLatin1(step.order), step.across); }, kWaitMs));
    ASSERT_TRUE(run.waitUntilIdle(kWaitMs));
  }

  // The next file shows as it was taken; back on the first, its turned
  // orientation is read back.
  ASSERT_TRUE(run.sendKeys(QStringLiteral("Right")));
  ASSERT_TRUE(run.waitForLastOpened(dir.filePath("02.dng"), 2, kWaitMs)) << qPrintable(log());
  EXPECT_TRUE(run.waitForScreen([&](const QImage& s) { return showsBars(s, window, "rgb", true); }, kWaitMs));
  ASSERT_TRUE(run.waitUntilIdle(kWaitMs));
  ASSERT_TRUE(run.sendKeys(QStringLiteral("Left")));
  ASSERT_TRUE(run.waitForLastOpened(dir.filePath("01.dng"), 3, kWaitMs)) << qPrintable(log());
  EXPECT_TRUE(run.waitForScreen([&](const QImage& s) { return showsBars(s, window, "bgr", true); }, kWaitMs));
  EXPECT_FALSE(QFile::exists(dir.filePath("02.xmp")));
  EXPECT_EQ(orientationIn(sidecar), 3);
  EXPECT_TRUE(run.closePolitely(kWaitMs));
}

}  // namespace
}  // namespace program_run_rotation_run_test
