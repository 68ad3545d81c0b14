// The RAW/JPEG switch in the built program: a RAW+JPEG pair whose raw data
// are red, green and blue bars and whose JPEG shows yellow, cyan and magenta
// ones opens at the raw data; J shows the JPEG, decoded only now, and J
// again the raw data. The screens are kept in the test's build folder as
// raw_jpeg_switch_*.png.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "tests/support/program_run.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace program_run_raw_jpeg_switch_run_test {

using kmo::test::ProgramRun;

namespace {

constexpr int kStartMs = 120000;
constexpr int kDisplayMs = 60000;
constexpr int kScreenMs = 60000;

// Three vertical bars of the given colours, 400 x 240.
bool writeBarsJpeg(const QString& path, const QList<QColor>& colours) {
  QImage image(400, 240, QImage::Format_RGB32);
  QPainter painter(&image);
  const int width = image.width() / colours.size();
  for (int i = 0; i < colours.size(); ++i)
    painter.fillRect(i * width, 0, i + 1 == colours.size() ? image.width() - i * width : width, image.height(),
                     colours[i]);
  painter.end();
  return image.save(path, "JPG", 95);
}

// The bar hues along the middle row of the window's upper half (the image
// view, above the filmstrip).
QString barsShown(const QImage& screen, const QRect& window) {
  return kmo::test::barsOnRow(screen, window.top() + window.height() * 2 / 5, window.left(), window.right(),
                              window.width() / 20);
}

bool waitForBars(const ProgramRun& run, const QRect& window, const QString& bars) {
  return ProgramRun::pollUntil([&] { return barsShown(run.grabScreen(), window) == bars; }, kScreenMs);
}

TEST(RawJpegSwitchRun, JShowsThePairedJpegAndJAgainTheRawData) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  kmo::test::ColourBarLayout layout;
  layout.bars = {"red", "green", "blue"};
  layout.width = 400;
  layout.height = 240;
  ASSERT_TRUE(kmo::test::writeColourBarDng(QDir(dir.path()).filePath("01.dng").toStdString(), layout));
  ASSERT_TRUE(writeBarsJpeg(QDir(dir.path()).filePath("01.jpg"), {Qt::yellow, Qt::cyan, Qt::magenta}));

  ProgramRun run;
  // The folder opens at its first image rather than in the thumbnail grid.
  run.setPref(pref_key::GridFolderBrowse, 0);
  ASSERT_TRUE(run.start({dir.path()}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
  ASSERT_TRUE(run.waitForDisplays(1, kDisplayMs)) << qPrintable(run.logLines().join('\n'));
  const QRect window = run.mainWindowRect();
  ASSERT_FALSE(window.isNull());
  const QString shots = QDir::current().absolutePath();
  EXPECT_TRUE(waitForBars(run, window, QStringLiteral("rgb"))) << qPrintable(barsShown(run.grabScreen(), window));
  run.saveScreen(shots + QStringLiteral("/raw_jpeg_switch_raw.png"));

  ASSERT_TRUE(run.sendKeys(QStringLiteral("j")));
  EXPECT_TRUE(waitForBars(run, window, QStringLiteral("ycm"))) << qPrintable(barsShown(run.grabScreen(), window));
  run.saveScreen(shots + QStringLiteral("/raw_jpeg_switch_jpeg.png"));
  // The JPEG was unpacked when it was asked for, not handed to the display
  // undecoded.
  EXPECT_FALSE(run.logContains(QStringLiteral("Empty data passed to setPhoto")));
  EXPECT_TRUE(run.logContains(QStringLiteral("On-demand JPEG sliced")));

  ASSERT_TRUE(run.sendKeys(QStringLiteral("j")));
  EXPECT_TRUE(waitForBars(run, window, QStringLiteral("rgb"))) << qPrintable(barsShown(run.grabScreen(), window));
  run.saveScreen(shots + QStringLiteral("/raw_jpeg_switch_back.png"));
  EXPECT_TRUE(run.closePolitely());
}

}  // namespace
}  // namespace program_run_raw_jpeg_switch_run_test
