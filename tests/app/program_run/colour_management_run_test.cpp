// Display colour management in the running program: on a display without a
// profile the start-up grades for sRGB, builds the maps of the processing
// profiles once and loads them from their files at the next start; the
// graphics driver check passes on the test's renderer.
#include <gtest/gtest.h>

#include <QFile>

#include "tests/support/program_run.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace program_run_colour_management_run_test {

using kmo::test::ProgramRun;

namespace {

constexpr int kStartMs = 120000;
constexpr int kCloseMs = 60000;

int countLines(const ProgramRun& run, const QString& text) {
  int n = 0;
  for (const QString& line : run.logLines()) n += line.contains(text) ? 1 : 0;
  return n;
}

}  // namespace

TEST(ColourManagementRun, MapsAreBuiltOnceThenLoadedAndTheDriverCheckPasses) {
  ProgramRun run;
  ASSERT_TRUE(run.start());
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("ANISO compare passed OK"), 30000))
      << qPrintable(run.logLines().join(QLatin1Char('\n')));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("Saved profile data for 2 profiles"), 30000));
  EXPECT_EQ(countLines(run, QStringLiteral("End of profiles build errcnt= 0 created CNT 2")), 1)
      << qPrintable(run.logLines().join(QLatin1Char('\n')));
  ASSERT_TRUE(run.closePolitely(kCloseMs)) << qPrintable(run.output());

  run.clearLog();
  ASSERT_TRUE(run.start());
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
  EXPECT_EQ(countLines(run, QStringLiteral("Stored color profile loaded for idx=")), 2)
      << qPrintable(run.logLines().join(QLatin1Char('\n')));
  EXPECT_EQ(countLines(run, QStringLiteral("End of profiles build errcnt= 0 created CNT 0")), 1);
  ASSERT_TRUE(run.closePolitely(kCloseMs)) << qPrintable(run.output());
}
}  // namespace program_run_colour_management_run_test
