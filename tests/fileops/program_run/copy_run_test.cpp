// Copying in the built program. A name conflict: the shown file copied into
// its own folder asks what to do, and Return answers the question (it
// skips the file) as the keyboard user expects; the program then quits
// cleanly. A new subfolder: with "Remember subfolders in visited folder
// list" on, the subfolder a file is copied into joins the recent folders
// the program keeps; with it off, it does not.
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
namespace program_run_copy_run_test {

using kmo::test::ProgramRun;

namespace {

constexpr int kStartMs = 120000;
constexpr int kWaitMs = 60000;

// The folder "photos" of `dir` with one bar file, 01.dng.
QString photosFolder(const QTemporaryDir& dir) {
  const QString folder = dir.filePath(QStringLiteral("photos"));
  kmo::test::ColourBarLayout layout;
  layout.width = 240;
  layout.height = 160;
  if (!QDir().mkpath(folder) || !kmo::test::writeColourBarDng((folder + "/01.dng").toStdString(), layout))
    return QString();
  return folder;
}

// Starts the program on `folder` and waits until it shows its file.
void startOn(ProgramRun& run, const QString& folder) {
  // The log of an earlier run would answer the waits below.
  run.clearLog();
  run.setPref(pref_key::GridFolderBrowse, 0);
  ASSERT_TRUE(run.start({folder}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
  ASSERT_TRUE(ProgramRun::pollUntil(
      [&] { return !run.openedFiles().isEmpty() && run.displaysEnded() >= 1; }, kWaitMs));
}

TEST(CopyRun, ReturnSkipsTheFileOfAConflictInItsOwnFolder) {
  QTemporaryDir dir;
  const QString folder = photosFolder(dir);
  ASSERT_FALSE(folder.isEmpty());
  ProgramRun run;
  startOn(run, folder);
  if (HasFatalFailure()) return;

  // "Copy to folder", asking for the destination: the file's own folder.
  ASSERT_TRUE(run.sendKeys(QStringLiteral("c")));
  const unsigned long ask = run.waitForWindow(QStringLiteral("Select folder to copy"), kWaitMs);
  ASSERT_NE(ask, 0u) << qPrintable(run.windowTitles().join(", "));
  ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+a ") + ProgramRun::keysTyping(folder) + QStringLiteral(" Return"), ask));

  const unsigned long conflict = run.waitForWindow(QStringLiteral("File name conflict"), kWaitMs);
  ASSERT_NE(conflict, 0u) << qPrintable(run.windowTitles().join(", "));
  ASSERT_TRUE(run.sendKeys(QStringLiteral("Return"), conflict));
  EXPECT_TRUE(ProgramRun::pollUntil(
      [&] { return run.waitForWindow(QStringLiteral("File name conflict"), 0) == 0; }, kWaitMs))
      << "Return left the question open";
  EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"01.dng"});

  EXPECT_TRUE(run.closePolitely(kWaitMs)) << qPrintable(run.windowTitles().join(", "));
  EXPECT_EQ(run.exitCode(), 0) << qPrintable(run.output());
}

// Copies the shown file of `folder` into its new subfolder `name` (Alt+C,
// the name, Return) and closes the program.
void copyIntoSubfolder(ProgramRun& run, const QString& folder, const QString& name) {
  startOn(run, folder);
  if (::testing::Test::HasFatalFailure()) return;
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

TEST(CopyRun, ANewSubfolderJoinsTheRecentFoldersOnlyWhenAsked) {
  QTemporaryDir dir;
  const QString folder = photosFolder(dir);
  ASSERT_FALSE(folder.isEmpty());
  ProgramRun run;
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
}  // namespace program_run_copy_run_test
