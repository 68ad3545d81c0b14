// A rotated-sensor raw in the built program: the Fujifilm S5 Pro RAF rebuilt
// with known data (complete_raw.py, generated into the build folder) is
// shown de-rotated, its picture inside the 45-degree layout, which is black
// where the sensor does not reach. Shown first in a run and shown again after
// a large camera raw has been on screen, it looks the same: nothing of that
// picture shows around it. The screens are kept in the test's build folder
// as rotated_sensor_first.png and rotated_sensor_again.png.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>

#include "tests/support/program_run.h"
#include "tests/support/rawlib/generated_raw.h"
#include "tests/support/samples.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace program_run_rotated_sensor_run_test {

using kmo::test::ProgramRun;

namespace {

constexpr int kStartMs = 120000;
constexpr int kDisplayMs = 90000;
constexpr int kScreenMs = 60000;

// The part of the main window that the image view always covers with the
// default panels: between the side panels, above the filmstrip.
QRect viewBand(const QRect& window) {
  return QRect(window.left() + window.width() * 25 / 100, window.top() + window.height() * 5 / 100,
               window.width() * 45 / 100, window.height() * 65 / 100);
}

// The screen once two grabs a tenth of a second apart agree over the band:
// the display has settled.
QImage settledScreen(const ProgramRun& run, const QRect& band) {
  QImage last = run.grabScreen(), settled;
  ProgramRun::pollUntil(
      [&] {
        const QImage now = run.grabScreen();
        const bool same = !now.isNull() && now.copy(band) == last.copy(band);
        last = now;
        if (same) settled = now;
        return same;
      },
      kScreenMs);
  return settled;
}

// How many pixels of the band differ clearly between two screens.
int differingPixels(const QImage& a, const QImage& b, const QRect& band) {
  int count = 0;
  for (int y = band.top(); y <= band.bottom(); ++y)
    for (int x = band.left(); x <= band.right(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      if (std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))}) >
          40)
        ++count;
    }
  return count;
}

TEST(RotatedSensorRun, AreaAroundTheDerotatedPictureStaysBlackAfterOtherImages) {
  KMO_NEED_GENERATORS();
  const std::string raf = kmo::test::completeRaw("raf_s5pro", "raf");
  ASSERT_FALSE(raf.empty()) << "complete_raw.py raf_s5pro failed";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(QFile::link(QString::fromStdString(raf), QDir(dir.path()).filePath("01.raf")));
  // A large camera raw (the rebuilt EOS-1Ds Mark III CR2) over more image
  // tiles than the RAF's layout has: the memory it leaves behind is what the
  // RAF's layout gets next.
  const std::string cr2 = kmo::test::completeRaw("cr2_1ds3", "cr2");
  ASSERT_FALSE(cr2.empty()) << "complete_raw.py cr2_1ds3 failed";
  ASSERT_TRUE(QFile::link(QString::fromStdString(cr2), QDir(dir.path()).filePath("02.cr2")));

  ProgramRun run;
  // The folder opens at its first image rather than in the thumbnail grid.
  run.setPref(pref_key::GridFolderBrowse, 0);
  ASSERT_TRUE(run.start({dir.path()}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
  ASSERT_TRUE(run.waitForDisplays(1, kDisplayMs)) << qPrintable(run.logLines().join('\n'));
  const QRect window = run.mainWindowRect();
  ASSERT_FALSE(window.isNull());
  const QRect band = viewBand(window);
  const QImage first = settledScreen(run, band);
  ASSERT_FALSE(first.isNull());
  first.save(QDir::current().filePath("rotated_sensor_first.png"));

  ASSERT_TRUE(run.sendKeys(QStringLiteral("Right")));
  ASSERT_TRUE(run.waitForDisplays(2, kDisplayMs)) << qPrintable(run.logLines().join('\n'));
  ASSERT_TRUE(run.waitForWindow(QStringLiteral("02.cr2"), kDisplayMs));
  ASSERT_TRUE(run.sendKeys(QStringLiteral("Left")));
  ASSERT_TRUE(run.waitForDisplays(3, kDisplayMs)) << qPrintable(run.logLines().join('\n'));
  ASSERT_TRUE(run.waitForWindow(QStringLiteral("01.raf"), kDisplayMs));
  const QImage again = settledScreen(run, band);
  ASSERT_FALSE(again.isNull());
  again.save(QDir::current().filePath("rotated_sensor_again.png"));

  // The same picture in the same place, and the same black around it.
  EXPECT_LT(differingPixels(first, again, band), band.width() * band.height() / 500);
  EXPECT_TRUE(run.closePolitely());
}

}  // namespace
}  // namespace program_run_rotated_sensor_run_test
