// Copying into a new subfolder in the built program: with "Remember
// subfolders in visited folder list" on, the subfolder joins the recent
// folders the program keeps; with it off, it does not.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "tests/support/program_run.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace program_run_subfolder_copy_run_test {

using kmo::test::ProgramRun;

namespace {

constexpr int kStartMs = 120000;
constexpr int kWaitMs = 60000;

// Starts the program on `folder`, copies its shown file into the new
// subfolder `name` (Alt+C, the name, Return) and closes the program.
void copyIntoSubfolder(ProgramRun& run, const QString& folder, const QString& name) {
  // The log of an earlier run would answer the waits below.
  QFile::remove(run.logFile());
  ASSERT_TRUE(run.start({folder}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
  ASSERT_TRUE(run.waitForDisplays(1)) << qPrintable(run.logLines().join('\n'));
  const unsigned long mainWindow = run.mainWindowId();
  ASSERT_TRUE(run.sendKeys(QStringLiteral("alt+c")));
  ASSERT_NE(run.waitForFocusAwayFrom(mainWindow, kWaitMs), 0ul) << qPrintable(run.windowTitles().join(", "));
  ASSERT_TRUE(run.sendKeysToFocus(ProgramRun::keysTyping(name) + QStringLiteral(" Return")));
  const QString copy = QDir(folder).filePath(name + QStringLiteral("/01.dng"));
  ASSERT_TRUE(ProgramRun::pollUntil([&] { return QFileInfo::exists(copy); }, kWaitMs))
      << qPrintable(run.logLines().join('\n'));
  ASSERT_TRUE(run.closePolitely(kWaitMs)) << qPrintable(run.windowTitles().join(", "));
}

QStringList recentFolders(const ProgramRun& run) {
  return run.setting(QString(), QStringLiteral("recentFolderList")).toStringList();
}

TEST(SubfolderCopyRun, TheNewSubfolderJoinsTheRecentFoldersOnlyWhenAsked) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString folder = dir.filePath(QStringLiteral("photos"));
  ASSERT_TRUE(QDir().mkpath(folder));
  kmo::test::ColourBarLayout layout;
  layout.width = 240;
  layout.height = 160;
  ASSERT_TRUE(kmo::test::writeColourBarDng((folder + "/01.dng").toStdString(), layout));

  ProgramRun run;
  run.setPref(pref_key::GridFolderBrowse, 0);
  run.setPref(pref_key::RememberSubfoldersAsVisited, 1);
  copyIntoSubfolder(run, folder, QStringLiteral("Picks"));
  if (HasFatalFailure()) return;
  EXPECT_TRUE(recentFolders(run).contains(folder + QStringLiteral("/Picks"))) << qPrintable(recentFolders(run).join(", "));

  run.setPref(pref_key::RememberSubfoldersAsVisited, 0);
  copyIntoSubfolder(run, folder, QStringLiteral("Others"));
  if (HasFatalFailure()) return;
  EXPECT_TRUE(recentFolders(run).contains(folder + QStringLiteral("/Picks")));
  EXPECT_FALSE(recentFolders(run).contains(folder + QStringLiteral("/Others")))
      << qPrintable(recentFolders(run).join(", "));
}

}  // namespace
}  // namespace program_run_subfolder_copy_run_test
