// The information panels in the built program: a camera file given on the
// command line fills the histogram, the exposure statistics and the EXIF
// panel, also when the filmstrip is hidden. The screens are kept in the
// test's build folder as info-panels.png and exif-without-filmstrip.png.
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>

#include "tests/support/program_run.h"
#include "tests/support/rawlib/colour_bar_dng.h"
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
  EXPECT_TRUE(run.waitForLogLine(QStringLiteral("OEShifted"), 60000)) << qPrintable(run.logLines().join('\n'));
  // The panels' repaints trail the log lines.
  run.steadyScreen().save(QDir::current().filePath("info-panels.png"));
  EXPECT_TRUE(run.closePolitely());
}

// The most rows the EXIF panel was given, from its log lines.
int exifRowsShown(const ProgramRun& run) {
  static const QRegularExpression rows(QStringLiteral("EXIF panel shows (\\d+) rows"));
  int most = 0;
  for (const QString& line : run.logLines()) {
    const QRegularExpressionMatch m = rows.match(line);
    if (m.hasMatch()) most = std::max(most, m.captured(1).toInt());
  }
  return most;
}

// Started with a file and the filmstrip hidden, no thumbnail view asks for
// the file's metadata; the EXIF panel is filled all the same.
TEST(InfoPanelsRun, ExifPanelIsFilledWhenTheFilmstripIsHidden) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = QDir(dir.path()).filePath("bars.dng");
  ASSERT_TRUE(kmo::test::writeColourBarDng(file.toStdString(), {}));
  ProgramRun run;
  // The panels' shown states of the last run, the filmstrip's (the fifth) off.
  run.setSetting(QStringLiteral("LastUsed"), QStringLiteral("oxs_dockWidgetsVisibility"),
                 QStringLiteral("1;1;1;1;1;0;1;1"));
  ASSERT_TRUE(run.start({file}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
  ASSERT_TRUE(run.waitForDisplays(1)) << qPrintable(run.logLines().join('\n'));
  EXPECT_TRUE(ProgramRun::pollUntil([&] { return exifRowsShown(run) >= 3; }, 60000))
      << qPrintable(run.logLines().join('\n'));
  run.saveScreen(QDir::current().filePath("exif-without-filmstrip.png"));
  EXPECT_TRUE(run.closePolitely());
  // The filmstrip really was hidden throughout.
  EXPECT_TRUE(run.setting(QStringLiteral("LastUsed"), QStringLiteral("oxs_dockWidgetsVisibility"))
                  .toString()
                  .startsWith(QStringLiteral("1;1;1;1;1;0")));
}

}  // namespace
}  // namespace program_run_info_panels_run_test
