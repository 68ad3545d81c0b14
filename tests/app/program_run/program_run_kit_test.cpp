// The program-run kit itself: its window manager's stand-in, its polite
// close and the evidence it keeps of a crash. A bare X client stands in for
// the program where the test needs its timing under control.
#include <gtest/gtest.h>

#include <signal.h>

#include "app/base/crash_report.h"
#include "shortcuts/base/menu_action_defaults.h"
#include "tests/support/program_run.h"

namespace program_run_kit_test {

using kmo::test::ProgramRun;

namespace {

void useStandIn(ProgramRun& run, const QStringList& words) {
  run.setLauncher(QStringList{QStringLiteral(KMO_PROGRAM_RUN_STAND_IN)} + words);
}

TEST(ProgramRunKit, AWindowMappedRightBehindThePingReplyIsMapped) {
  ProgramRun run;
  useStandIn(run, {QStringLiteral("box-after-ping")});
  ASSERT_TRUE(run.start());
  ASSERT_TRUE(ProgramRun::pollUntil([&] { return run.mainWindowId() != 0; }, 60000));
  ASSERT_TRUE(run.ping(60000));
  // The box's map request reached the stand-in just behind the reply: it is
  // carried out, not lost with the stand-in's connection.
  EXPECT_NE(run.waitForWindow(QStringLiteral("box"), 5000), 0u) << qPrintable(run.windowTitles().join(", "));
  EXPECT_TRUE(run.closePolitely());
  EXPECT_EQ(run.exitCode(), 0);
}

TEST(ProgramRunKit, APoliteCloseWaitsForAProgramWithoutAWindow) {
  ProgramRun run;
  useStandIn(run, {QStringLiteral("no-window-then-exit"), QStringLiteral("2")});
  ASSERT_TRUE(run.start());
  EXPECT_TRUE(run.closePolitely(60000));
  EXPECT_EQ(run.exitCode(), 0);
  EXPECT_TRUE(run.crashReport().isEmpty());
}

TEST(ProgramRunKit, ACrashOfTheProgramLeavesItsStack) {
  ProgramRun run;
  ASSERT_TRUE(run.start());
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), 180000));
  ::kill(pid_t(run.pid()), SIGSEGV);
  ASSERT_TRUE(run.waitForExit(120000));
  const QString report = run.crashReport();
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer names the fault and prints the stack itself.
  EXPECT_TRUE(report.contains(QLatin1String("AddressSanitizer"))) << qPrintable(report);
#else
  EXPECT_TRUE(report.contains(QLatin1String("ended by a signal"))) << qPrintable(report);
  EXPECT_TRUE(report.contains(QLatin1String(kCrashReportMark) + QString::number(SIGSEGV))) << qPrintable(report);
  // The frames of the program are resolved to its functions: they name the
  // program's image, not the launcher the program was started by.
  EXPECT_TRUE(report.contains(QLatin1String("onFatalSignal"))) << qPrintable(report);
  EXPECT_TRUE(report.contains(QLatin1String("/kelmora-program(+0x"))) << qPrintable(report);
  // The debug log keeps the report too.
  EXPECT_FALSE(run.logFileLines().filter(QLatin1String(kCrashReportMark)).isEmpty());
#endif
}

// A user may turn the debug log off (restoring the default preferences does):
// the program is still heard, its start and whether it has settled, so a
// run that did so is not taken for a stuck program.
TEST(ProgramRunKit, TheProgramIsHeardWithTheDebugLogOff) {
  ProgramRun run;
  run.setPref(QStringLiteral("DebugLog"), 0);
  run.setPref(QStringLiteral("DebugLogUseFile"), 0);
  ASSERT_TRUE(run.start());
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), 180000)) << qPrintable(run.output());
  ASSERT_TRUE(run.waitUntilIdle(120000)) << qPrintable(run.output());
  EXPECT_TRUE(run.logFileLines().isEmpty());
  EXPECT_TRUE(run.closePolitely());
  EXPECT_EQ(run.exitCode(), 0);
}

// The program's answers to the kit's queries: where a command's entry is,
// from the menu bar down, and that it has settled only once the dialog the
// command opens is on the screen.
TEST(ProgramRunKit, AMenuCommandIsFoundAndItsDialogIsShownOnceSettled) {
  ProgramRun run;
  ASSERT_TRUE(run.start());
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), 180000));
  ASSERT_TRUE(run.waitUntilIdle(120000));
  int row = 0;
  while (row < actionTableSize && qstrcmp(menuActionDefaults[row].actionId, "About") != 0) ++row;
  QStringList places;
  for (int click = 0; click < 4; ++click) {
    QPoint centre;
    places << run.menuPlace(row, &centre);
    ASSERT_NE(places.last(), QLatin1String("none")) << qPrintable(places.join(' '));
    run.clickAtPoint(centre);
    ASSERT_TRUE(run.waitUntilIdle(120000));
    if (places.last() == QLatin1String("item")) break;
  }
  // The menu bar's Help, then the entry itself.
  EXPECT_EQ(places, QStringList({"submenu", "item"}));
  EXPECT_EQ(run.dialogIds().size(), 1) << qPrintable(run.windowTitles().join(", "));
  run.sendKeys(QStringLiteral("Escape"), run.topDialogId());
  EXPECT_TRUE(run.closePolitely());
  EXPECT_EQ(run.exitCode(), 0);
}

}  // namespace
}  // namespace program_run_kit_test
