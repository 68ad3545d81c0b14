// The preferences commands in the running program: the keyboard shortcut
// editor opens with its key and closes with Escape, and the cleaning of the
// "recently used" lists, given a key of its own in the settings, empties
// the chosen list so that the program closes with it still empty.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "tests/support/program_run.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace program_run_prefs_commands_run_test {

using kmo::test::ProgramRun;

namespace {

constexpr int kStartMs = 120000;
constexpr int kWindowMs = 30000;

// No start-up questions: the program checks are done.
void quietStart(ProgramRun& run) {
  run.setPref(pref_key::ExtProgCheckStart, 0);
  run.setPref(pref_key::ProgramsSearchDate, 2460000);
  run.setPref(pref_key::GlobalFoldersCheckStart, 0);
}

bool windowGone(const ProgramRun& run, const QString& title) {
  return ProgramRun::pollUntil(
      [&] {
        for (const QString& shown : run.windowTitles())
          if (shown.contains(title)) return false;
        return true;
      },
      kWindowMs);
}

TEST(PrefsCommandsRun, TheKeyboardEditorOpensWithItsKey) {
  ProgramRun run;
  quietStart(run);
  ASSERT_TRUE(run.start());
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs))
      << qPrintable(run.windowTitles().join(QLatin1Char('\n'))) << qPrintable(run.logLines().join(QLatin1Char('\n')))
      << qPrintable(run.output());

  ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+k"), run.mainWindowId()));
  const QString title = QStringLiteral("Keyboard Shortcuts editor");
  const unsigned long editor = run.waitForWindow(title, kWindowMs);
  ASSERT_NE(editor, 0u) << qPrintable(run.windowTitles().join(QLatin1Char('\n')));
  ASSERT_TRUE(run.sendKeys(QStringLiteral("Escape"), editor));
  EXPECT_TRUE(windowGone(run, title)) << qPrintable(run.windowTitles().join(QLatin1Char('\n')));
  ASSERT_TRUE(run.closePolitely()) << qPrintable(run.output());
}

TEST(PrefsCommandsRun, CleaningTheRecentFilesEmptiesTheListTheProgramKeeps) {
  ProgramRun run;
  quietStart(run);
  const QString photo = QDir(run.root()).filePath(QStringLiteral("recent.jpg"));
  QFile file(photo);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("not a picture");
  file.close();
  run.setSetting(QString(), QStringLiteral("recentFileList"), QStringList{photo});
  // The program starts on nothing: the recent file is only listed.
  run.setPref(pref_key::StartupOptionsV2, 0);
  run.setSetting(QStringLiteral("Shortcuts"), QStringLiteral("ClearRecentLists"),
                 QStringList{QStringLiteral("Ctrl+Alt+Shift+J")});
  ASSERT_TRUE(run.start());
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs))
      << qPrintable(run.windowTitles().join(QLatin1Char('\n'))) << qPrintable(run.logLines().join(QLatin1Char('\n')))
      << qPrintable(run.output());

  ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+alt+shift+j"), run.mainWindowId()));
  const QString title = QStringLiteral("Clean recently used files/folders lists");
  const unsigned long dialog = run.waitForWindow(title, kWindowMs);
  ASSERT_NE(dialog, 0u) << qPrintable(run.windowTitles().join(QLatin1Char('\n')));
  // The first box, "Recently opened files", has the focus: checked, then OK.
  ASSERT_TRUE(run.sendKeys(QStringLiteral("space Return"), dialog));
  ASSERT_TRUE(windowGone(run, title)) << qPrintable(run.windowTitles().join(QLatin1Char('\n')));
  ASSERT_TRUE(run.closePolitely()) << qPrintable(run.output());

  EXPECT_TRUE(run.setting(QString(), QStringLiteral("recentFileList")).toStringList().isEmpty())
      << qPrintable(run.settingsText());
}

}  // namespace
}  // namespace program_run_prefs_commands_run_test
