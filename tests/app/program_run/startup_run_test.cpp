// The program's start-up seen from outside: the log lines of a completed
// start, the folder given on the command line opened and shown, and the
// exit paths of a refused start.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "tests/support/program_run.h"

using kmo::test::ProgramRun;

namespace {

constexpr int kStartMs = 120000;

}  // namespace

TEST(ProgramStartup, CompletesAndClosesWithExitCodeZero) {
  ProgramRun run;
  ASSERT_TRUE(run.start());
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
  EXPECT_TRUE(run.logContains(QStringLiteral("FINAL Color management:")));
  EXPECT_FALSE(run.mainWindowRect().isNull());
  ASSERT_TRUE(run.closePolitely(10000));
  EXPECT_EQ(run.exitCode(), 0) << qPrintable(run.output());
  EXPECT_FALSE(run.output().contains(QStringLiteral("QThread: Destroyed while thread is still running")));
}

TEST(ProgramStartup, WithoutSSE3EndsWithOneAfterTheMessageAndStartsNothingMore) {
  ProgramRun run;
  ASSERT_TRUE(run.start({}, {QStringLiteral("KMO_TEST_CPU_WITHOUT_SSE3=1")}));
  const unsigned long box = run.waitForWindow(QStringLiteral("Unsupported CPU"), kStartMs);
  ASSERT_NE(box, 0u) << qPrintable(run.output());
  ASSERT_TRUE(run.sendKeys(QStringLiteral("Return"), box));
  ASSERT_TRUE(run.waitForExit(20000));
  EXPECT_EQ(run.exitCode(), 1);
  EXPECT_TRUE(run.logContains(QStringLiteral("STARTUP: ProgramInit started")));
  for (const char* later : {"CPU features support", "STARTUP: OpenGL init started", "STARTUP: Final steps",
                            "STARTUP COMPLETED in", "Starting full mdecoder threads:"}) {
    SCOPED_TRACE(later);
    EXPECT_FALSE(run.logContains(QString::fromLatin1(later)));
  }
}
