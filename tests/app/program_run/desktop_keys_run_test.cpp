// Keys in the built program for commands whose former keys a Linux desktop
// keeps for itself: Shift+F4 reloads the shown file (Ctrl+F4 switches
// workspaces in Xfce and desktops in Plasma). A function key the program
// reads only once the keyboard has moved on gives its own command.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <signal.h>

#include "tests/support/program_run.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace program_run_desktop_keys_run_test {

using kmo::test::ProgramRun;

constexpr int kStartMs = 120000;
constexpr int kWaitMs = 60000;

// A small raw file in `dir`; its path, empty when it could not be written.
QString writeShownFile(const QTemporaryDir& dir) {
  const QString file = dir.filePath(QStringLiteral("01.dng"));
  kmo::test::ColourBarLayout layout;
  layout.width = 240;
  layout.height = 160;
  return dir.isValid() && kmo::test::writeColourBarDng(file.toStdString(), layout) ? file : QString();
}

// Starts the program on `dir` and waits until it has shown its file.
::testing::AssertionResult startShowing(ProgramRun& run, const QTemporaryDir& dir) {
  run.setPref(pref_key::GridFolderBrowse, 0);
  if (!run.start({dir.path()}) || !run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs))
    return ::testing::AssertionFailure() << "no start: " << qPrintable(run.output());
  if (!run.waitForDisplays(1, kWaitMs))
    return ::testing::AssertionFailure() << "nothing shown: " << qPrintable(run.logLines().join(QLatin1Char('\n')));
  return ::testing::AssertionSuccess();
}

TEST(DesktopKeysRun, ShiftF4ReloadsTheShownFile) {
  QTemporaryDir dir;
  const QString file = writeShownFile(dir);
  ASSERT_FALSE(file.isEmpty());
  ProgramRun run;
  ASSERT_TRUE(startShowing(run, dir));

  ASSERT_TRUE(run.sendKeys(QStringLiteral("shift+F4")));
  EXPECT_TRUE(run.waitForLogLine(QStringLiteral("reloadCurrenFile() called for ") + file, kWaitMs))
      << qPrintable(run.logLines().join(QLatin1Char('\n')));
  EXPECT_TRUE(run.waitForDisplays(2, kWaitMs));
  ASSERT_TRUE(run.closePolitely()) << qPrintable(run.output());
}

// The program is busy (here: stopped) while the user presses
// Ctrl+Alt+Shift and a function key, lets go of the key and Shift and
// already holds Ctrl+Alt of the next chord; when the program reads the key,
// the keyboard holds Ctrl+Alt, which puts function keys on their
// console-switch level. The key still gives the command that holds it,
// neither the one of Ctrl+Shift and the key nor none at all (Ctrl+Shift+F7
// and Alt+Shift+F7 both have commands, which the key then met together:
// "Ambiguous shortcut overload").
TEST(DesktopKeysRun, AFunctionKeyReadLateGivesItsOwnCommand) {
  QTemporaryDir dir;
  const QString file = writeShownFile(dir);
  ASSERT_FALSE(file.isEmpty());
  ProgramRun run;
  const QString keys = QStringLiteral("Shortcuts");
  run.setSetting(keys, QStringLiteral("Window_Histogram"), QStringList{QStringLiteral("Ctrl+Alt+Shift+F5")});
  run.setSetting(keys, QStringLiteral("Window_Stats"), QStringList{QStringLiteral("Ctrl+Alt+Shift+F7")});
  // The reload shows in the log when Ctrl+Shift+F5 is given instead.
  run.setSetting(keys, QStringLiteral("RefreshFile"), QStringList{QStringLiteral("Ctrl+Shift+F5")});
  run.setSetting(keys, QStringLiteral("RefreshFullFolderTree"), QStringList{QStringLiteral("Ctrl+Alt+Shift+F9")});
  ASSERT_TRUE(startShowing(run, dir));
  ASSERT_TRUE(run.sendKeys(QStringLiteral("shift")));  // the main window holds the focus
  ASSERT_TRUE(run.waitUntilIdle(kWaitMs));

  const struct {
    const char* key;
    const char* command;
  } cases[] = {{"F5", "Window_Histogram"}, {"F7", "Window_Stats"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const QString before = run.actionState(c.command);
    ASSERT_TRUE(before.contains(QStringLiteral("enabled=1"))) << qPrintable(before);
    run.clearLog();
    ASSERT_EQ(::kill(pid_t(run.pid()), SIGSTOP), 0);
    const bool typed = run.keysDown(QStringLiteral("ctrl+alt+shift+") + QLatin1String(c.key)) &&
                       run.keysUp(QLatin1String(c.key) + QStringLiteral(" shift"));
    ::kill(pid_t(run.pid()), SIGCONT);
    ASSERT_TRUE(typed);
    EXPECT_TRUE(run.waitUntilIdle(kWaitMs));
    ASSERT_TRUE(run.keysUp(QStringLiteral("alt ctrl")));
    ASSERT_TRUE(run.waitUntilIdle(kWaitMs));
    const QString after = run.actionState(c.command);
    EXPECT_NE(after.contains(QStringLiteral("checked=1")), before.contains(QStringLiteral("checked=1")))
        << qPrintable(before) << " / " << qPrintable(after);
    EXPECT_FALSE(run.logContains(QStringLiteral("reloadCurrenFile() called")));
    EXPECT_FALSE(run.logContains(QStringLiteral("Ambiguous shortcut")))
        << qPrintable(run.logLines().join(QLatin1Char('\n')));
  }
  ASSERT_TRUE(run.closePolitely()) << qPrintable(run.output());
}

// The slideshow key typed right behind the Return that closes the slideshow
// dialog, both read at once (the program busy, here stopped): the key comes
// before the dialog's run has returned. It leaves no dialog behind, and the
// slideshow that the Return started runs.
TEST(DesktopKeysRun, TheSlideshowKeyRightBehindTheDialogsReturnLeavesNoDialog) {
  QTemporaryDir dir;
  ASSERT_FALSE(writeShownFile(dir).isEmpty());
  ProgramRun run;
  run.setSetting(QStringLiteral("LastUsed"), QStringLiteral("SlideShowDelay"), 20000);
  ASSERT_TRUE(startShowing(run, dir));
  ASSERT_TRUE(run.waitUntilIdle(kWaitMs));
  const unsigned long main = run.mainWindowId();
  ASSERT_TRUE(run.sendKeys(QStringLiteral("alt+shift+s")));
  ASSERT_NE(run.waitForFocusAwayFrom(main, kWaitMs), 0ul) << "no slideshow dialog";
  ASSERT_TRUE(run.waitUntilIdle(kWaitMs));

  ASSERT_EQ(::kill(pid_t(run.pid()), SIGSTOP), 0);
  const bool typed = run.sendKeysToFocus(QStringLiteral("Return alt+shift+s"));
  ::kill(pid_t(run.pid()), SIGCONT);
  ASSERT_TRUE(typed);
  EXPECT_TRUE(run.waitForLogLine(QStringLiteral("Feedback: Slideshow mode"), kWaitMs));
  EXPECT_TRUE(run.waitUntilIdle(kWaitMs));
  // The slideshow's note over the window goes after half a second; a
  // dialog left behind stays.
  EXPECT_TRUE(ProgramRun::pollUntil([&] { return run.dialogIds().isEmpty(); }, kWaitMs / 3))
      << qPrintable(run.windowTitles().join(QLatin1Char('\n')));
  EXPECT_FALSE(run.logContains(QStringLiteral("Recursive call")))
      << qPrintable(run.logLines().join(QLatin1Char('\n')));
  ASSERT_TRUE(run.closePolitely()) << qPrintable(run.output());
}

}  // namespace program_run_desktop_keys_run_test
