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
