// A name conflict in the built program: the shown file copied into its own
// folder asks what to do, and Return answers the question (it skips the
// file) as the keyboard user expects; the program then quits cleanly.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "tests/support/program_run.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace program_run_copy_conflict_run_test {

using kmo::test::ProgramRun;

namespace {

constexpr int kStartMs = 120000;
constexpr int kWaitMs = 60000;

TEST(CopyConflictRun, ReturnSkipsTheFileOfAConflictInItsOwnFolder) {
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
  ASSERT_TRUE(run.start({folder}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
  ASSERT_TRUE(ProgramRun::pollUntil(
      [&] { return !run.openedFiles().isEmpty() && run.displaysEnded() >= 1; }, kWaitMs));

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

}  // namespace
}  // namespace program_run_copy_conflict_run_test
