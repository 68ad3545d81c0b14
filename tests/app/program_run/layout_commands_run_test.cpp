// The window's layout commands in the built program: F turns full screen
// on, which the close stores; the next start comes back in full screen,
// where Esc leaves it again and the close stores that.
#include <gtest/gtest.h>

#include <QFile>

#include "tests/support/program_run.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace program_run_layout_commands_run_test {

using kmo::test::ProgramRun;

namespace {

constexpr int kStartMs = 120000;
constexpr int kWaitMs = 60000;
const QString kCompleted = QStringLiteral("STARTUP COMPLETED in");

bool storedFullScreen(const ProgramRun& run) {
  return run.setting(QStringLiteral("LastUsed"), QStringLiteral("MainWindowFullscreen")).toBool();
}

// Starts with this run's log only, waits for the completed start-up, types
// `keys`, waits until the program has handled them and closes it.
void typeAndClose(ProgramRun& run, const QString& keys) {
  run.clearLog();
  ASSERT_TRUE(run.start());
  ASSERT_TRUE(run.waitForLogLine(kCompleted, kStartMs)) << qPrintable(run.output());
  ASSERT_TRUE(run.ping(kWaitMs));
  ASSERT_TRUE(run.sendKeys(keys));
  ASSERT_TRUE(run.ping(kWaitMs)) << qPrintable(run.output());
  ASSERT_TRUE(run.closePolitely(kWaitMs)) << qPrintable(run.output());
  EXPECT_EQ(run.exitCode(), 0);
}

}  // namespace

TEST(LayoutCommandsRun, FullScreenKeyIsKeptAcrossAStartAndEscLeavesIt) {
  ProgramRun run;
  typeAndClose(run, QStringLiteral("f"));
  EXPECT_TRUE(storedFullScreen(run)) << qPrintable(run.logLines().join('\n'));

  typeAndClose(run, QStringLiteral("Escape"));
  EXPECT_FALSE(storedFullScreen(run)) << qPrintable(run.logLines().join('\n'));
}

}  // namespace program_run_layout_commands_run_test
