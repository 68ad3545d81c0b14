// Undo from another folder in the built program: a file rejected in one
// folder comes back with a single press of the undo key after another
// folder was opened; the rejecting folder is opened again on the way.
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
namespace program_run_undo_elsewhere_run_test {

using kmo::test::ProgramRun;

namespace {

constexpr int kStartMs = 120000;
constexpr int kWaitMs = 60000;

QString logText(const ProgramRun& run) {
  return run.logLines().join(QLatin1Char('\n'));
}

TEST(UndoElsewhereRun, UndoingARejectFromAnotherFolderTakesOnePress) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString first = dir.filePath(QStringLiteral("first"));
  const QString second = dir.filePath(QStringLiteral("second"));
  ASSERT_TRUE(QDir().mkpath(first) && QDir().mkpath(second));
  kmo::test::ColourBarLayout layout;
  layout.width = 240;
  layout.height = 160;
  for (const QString& path : {first + "/01.dng", first + "/02.dng", second + "/03.dng"})
    ASSERT_TRUE(kmo::test::writeColourBarDng(path.toStdString(), layout));

  ProgramRun run;
  run.setPref(pref_key::WarnOnDelete, 0);
  run.setPref(pref_key::GridFolderBrowse, 0);
  // The undo record outlives the change of folder.
  run.setPref(pref_key::UndoClearOnFolderChange, 0);
  ASSERT_TRUE(run.start({first}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs))
      << qPrintable(run.output());
  ASSERT_TRUE(run.waitForLastOpened(first + "/01.dng", 1, kWaitMs)) << qPrintable(logText(run));

  ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+shift+BackSpace")));
  const QString rejected = first + "/_Rejected/01.dng";
  ASSERT_TRUE(ProgramRun::pollUntil([&] { return QFile::exists(rejected); }, kWaitMs))
      << qPrintable(logText(run));
  ASSERT_TRUE(run.waitForLastOpened(first + "/02.dng", 2, kWaitMs)) << qPrintable(logText(run));

  ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+shift+o")));
  const unsigned long dialog = run.waitForWindow(QStringLiteral("Open Folder with raw files"), kWaitMs);
  ASSERT_NE(dialog, 0u) << qPrintable(logText(run));
  ASSERT_TRUE(
      run.sendKeys(QStringLiteral("ctrl+a ") + ProgramRun::keysTyping(second) + QStringLiteral(" Return"), dialog));
  ASSERT_TRUE(run.waitForLastOpened(second + "/03.dng", 3, kWaitMs)) << qPrintable(logText(run));
  ASSERT_TRUE(ProgramRun::pollUntil(
      [&] { return run.waitForWindow(QStringLiteral("Open Folder with raw files"), 0) == 0; }, kWaitMs));

  // One press: the first folder opens and the file comes back out of the
  // reject folder.
  ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+z")));
  EXPECT_TRUE(ProgramRun::pollUntil(
      [&] { return QFile::exists(first + "/01.dng") && !QFile::exists(rejected); }, kWaitMs))
      << qPrintable(logText(run));
  EXPECT_TRUE(ProgramRun::pollUntil(
      [&] {
        const QStringList files = run.openedFiles();
        return !files.isEmpty() && QFileInfo(files.last()).absolutePath() == first;
      },
      kWaitMs))
      << qPrintable(logText(run));
  EXPECT_TRUE(run.closePolitely(30000));
}

}  // namespace
}  // namespace program_run_undo_elsewhere_run_test
