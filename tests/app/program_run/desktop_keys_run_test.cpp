// Keys in the built program for commands whose former keys a Linux desktop
// keeps for itself: Shift+F4 reloads the shown file (Ctrl+F4 switches
// workspaces in Xfce and desktops in Plasma).
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "tests/support/program_run.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace program_run_desktop_keys_run_test {

using kmo::test::ProgramRun;

constexpr int kStartMs = 120000;
constexpr int kWaitMs = 60000;

TEST(DesktopKeysRun, ShiftF4ReloadsTheShownFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.filePath(QStringLiteral("01.dng"));
  kmo::test::ColourBarLayout layout;
  layout.width = 240;
  layout.height = 160;
  ASSERT_TRUE(kmo::test::writeColourBarDng(file.toStdString(), layout));
  ProgramRun run;
  run.setPref(pref_key::GridFolderBrowse, 0);
  ASSERT_TRUE(run.start({dir.path()}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
  ASSERT_TRUE(run.waitForDisplays(1, kWaitMs)) << qPrintable(run.logLines().join(QLatin1Char('\n')));

  ASSERT_TRUE(run.sendKeys(QStringLiteral("shift+F4")));
  EXPECT_TRUE(run.waitForLogLine(QStringLiteral("reloadCurrenFile() called for ") + file, kWaitMs))
      << qPrintable(run.logLines().join(QLatin1Char('\n')));
  EXPECT_TRUE(run.waitForDisplays(2, kWaitMs));
  ASSERT_TRUE(run.closePolitely()) << qPrintable(run.output());
}

}  // namespace program_run_desktop_keys_run_test
