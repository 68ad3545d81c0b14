// The "new subfolder" move and copy keys in the built program: the name
// typed makes a subfolder of the current folder and the shown file moves
// there byte for byte, joining the recent targets when asked; with every
// file checked in the grid the copy key copies them all.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "tests/fileops/program_run/distinct_bar_files.h"
#include "tests/support/decode/file_bytes.h"
#include "tests/support/program_run.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace program_run_subfolder_target_run_test {

using kmo::test::ProgramRun;
using kmo::test::readBytes;

namespace {

constexpr int kStartMs = 120000;
constexpr int kWaitMs = 60000;

TEST(SubfolderTargetRun, TheTypedSubfolderTakesTheShownFileOrCopiesOfEveryCheckedFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString photos = dir.filePath("photos");
  ASSERT_TRUE(QDir().mkpath(photos));
  const QMap<QString, QByteArray> bytes = kmo::test::writeDistinctBarFiles(photos, 3);
  ASSERT_EQ(bytes.size(), 3);

  ProgramRun run;
  run.setPref(pref_key::GridFolderBrowse, 0);
  run.setPref(pref_key::RememberSubfoldersAsTargets, 1);
  const auto log = [&] { return run.logLines().join(QLatin1Char('\n')); };
  ASSERT_TRUE(run.start({photos + "/01.dng"}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
  ASSERT_TRUE(run.waitForLastOpened(photos + "/01.dng", 1, kWaitMs)) << qPrintable(log());
  ASSERT_TRUE(run.waitUntilIdle(kWaitMs));
  const unsigned long mainWindow = run.mainWindowId();
  const auto typeName = [&](const char* keys, const QString& name) {
    if (!run.sendKeys(QString::fromLatin1(keys))) return false;
    if (run.waitForFocusAwayFrom(mainWindow, kWaitMs) == 0) return false;
    return run.sendKeysToFocus(ProgramRun::keysTyping(name) + QStringLiteral(" Return"));
  };

  ASSERT_TRUE(typeName("alt+m", QStringLiteral("Picks"))) << qPrintable(run.windowTitles().join(", "));
  ASSERT_TRUE(ProgramRun::pollUntil(
      [&] { return readBytes(photos + "/Picks/01.dng") == bytes["01.dng"] && !QFile::exists(photos + "/01.dng"); },
      kWaitMs))
      << qPrintable(run.windowTitles().join(", ")) << "\n" << qPrintable(log());
  ASSERT_TRUE(run.waitUntilIdle(kWaitMs));

  // Every file checked in the grid: the copy key copies them all into the
  // subfolder typed, and leaves them where they were.
  ASSERT_TRUE(run.sendKeys(QStringLiteral("g")));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("switchGrid: true"), kWaitMs)) << qPrintable(log());
  ASSERT_TRUE(run.waitUntilIdle(kWaitMs));
  ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+a")));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("Bottom bar batch mode on"), kWaitMs)) << qPrintable(log());
  ASSERT_TRUE(run.waitUntilIdle(kWaitMs));
  ASSERT_TRUE(typeName("alt+c", QStringLiteral("Copies"))) << qPrintable(run.windowTitles().join(", "));
  ASSERT_TRUE(ProgramRun::pollUntil([&] { return kmo::test::rawFilesIn(photos + "/Copies").size() == 2; }, kWaitMs))
      << qPrintable(run.windowTitles().join(", ")) << "\n" << qPrintable(log());
  for (const char* name : {"02.dng", "03.dng"}) {
    EXPECT_EQ(readBytes(photos + "/Copies/" + name), bytes[name]) << name;
    EXPECT_EQ(readBytes(photos + "/" + name), bytes[name]) << name;
  }
  ASSERT_TRUE(run.closePolitely(kWaitMs)) << qPrintable(run.windowTitles().join(", "));
  EXPECT_EQ(run.setting(QString(), QStringLiteral("recentMoveFolders")).toStringList().value(0), photos + "/Picks");
  EXPECT_EQ(run.setting(QString(), QStringLiteral("recentCopyFolders")).toStringList().value(0), photos + "/Copies");
}

}  // namespace
}  // namespace program_run_subfolder_target_run_test
