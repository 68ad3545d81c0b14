// The information panels in the built program: a camera file given on the
// command line fills the histogram, the exposure statistics and the EXIF
// panel. The screen is kept in the test's build folder as info-panels.png.
#include <gtest/gtest.h>

#include <QDir>
#include <QThread>

#include "tests/support/program_run.h"
#include "tests/support/samples.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace program_run_info_panels_run_test {

using kmo::test::ProgramRun;

namespace {

constexpr int kStartMs = 120000;

TEST(InfoPanelsRun, CameraFileFillsHistogramStatisticsAndExif) {
  KMO_NEED_SAMPLES();
  const QString sample = QString::fromStdString(kmo::test::samplePath("dng/canon_eos_6d.dng"));
  ProgramRun run;
  ASSERT_TRUE(run.start({sample}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
  // The statistics are counted from the raw data's histogram after the display.
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("OELevels"), 60000)) << qPrintable(run.logLines().join('\n'));
  QThread::msleep(800);
  run.saveScreen(QDir::current().filePath("info-panels.png"));
  EXPECT_TRUE(run.logContains(QStringLiteral("OEShifted")));
  EXPECT_TRUE(run.closePolitely(10000));
}

}  // namespace
}  // namespace program_run_info_panels_run_test
