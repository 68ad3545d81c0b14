// The "same destination" keys in the built program: the move and copy
// keys of the first and second recent target folders put the shown file
// there without a folder dialog (a move once confirmed), byte for byte (a
// copy leaves it in place); with
// files checked in the grid the move key takes them all, and the undo key
// brings that batch back.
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
namespace program_run_same_destination_run_test {

using kmo::test::ProgramRun;
using kmo::test::readBytes;

namespace {

constexpr int kStartMs = 120000;
constexpr int kWaitMs = 60000;

TEST(SameDestinationRun, TheKeysOfTheRecentTargetsMoveAndCopyWithoutADialogAndABatchMoveIsUndone) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString photos = dir.filePath("photos");
  const QString moveA = dir.filePath("move-a"), moveB = dir.filePath("move-b");
  const QString copyA = dir.filePath("copy-a"), copyB = dir.filePath("copy-b");
  for (const QString& folder : {photos, moveA, moveB, copyA, copyB}) ASSERT_TRUE(QDir().mkpath(folder));
  const QMap<QString, QByteArray> bytes = kmo::test::writeDistinctBarFiles(photos, 6);
  ASSERT_EQ(bytes.size(), 6);

  ProgramRun run;
  run.setPref(pref_key::GridFolderBrowse, 0);
  run.setSetting(QString(), QStringLiteral("recentMoveFolders"), QStringList({moveA, moveB}));
  run.setSetting(QString(), QStringLiteral("recentCopyFolders"), QStringList({copyA, copyB}));
  const auto log = [&] { return run.logLines().join(QLatin1Char('\n')); };
  const auto holds = [&](const QString& folder, const QStringList& names) {
    if (kmo::test::rawFilesIn(folder) != names) return false;
    for (const QString& name : names)
      if (readBytes(folder + "/" + name) != bytes[name]) return false;
    return true;
  };
  ASSERT_TRUE(run.start({photos + "/01.dng"}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
  ASSERT_TRUE(run.waitForLastOpened(photos + "/01.dng", 1, kWaitMs)) << qPrintable(log());
  ASSERT_TRUE(run.waitUntilIdle(kWaitMs));

  const struct {
    const char* keys;
    QString folder;
    QStringList there;
    QStringList left;
  } steps[] = {
      {"shift+m", moveA, {"01.dng"}, {"02.dng", "03.dng", "04.dng", "05.dng", "06.dng"}},
      {"shift+alt+m", moveB, {"02.dng"}, {"03.dng", "04.dng", "05.dng", "06.dng"}},
      {"shift+c", copyA, {"03.dng"}, {"03.dng", "04.dng", "05.dng", "06.dng"}},
      {"shift+alt+c", copyB, {"03.dng"}, {"03.dng", "04.dng", "05.dng", "06.dng"}},
  };
  // A move asks first; Return confirms it.
  const auto confirmMove = [&] {
    const unsigned long box = run.waitForWindow(QStringLiteral("Moving to another folder"), kWaitMs);
    return box != 0 && run.sendKeys(QStringLiteral("Return"), box);
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.keys);
    ASSERT_TRUE(run.sendKeys(QString::fromLatin1(step.keys)));
    if (step.folder == moveA || step.folder == moveB) ASSERT_TRUE(confirmMove()) << qPrintable(run.windowTitles().join(", "));
    ASSERT_TRUE(ProgramRun::pollUntil([&] { return holds(step.folder, step.there) && holds(photos, step.left); },
                                      kWaitMs))
        << qPrintable(kmo::test::rawFilesIn(step.folder).join(' ')) << " | " << qPrintable(kmo::test::rawFilesIn(photos).join(' ')) << "\n"
        << qPrintable(run.windowTitles().join(", ")) << "\n"
        << qPrintable(log());
    ASSERT_TRUE(run.waitUntilIdle(kWaitMs));
  }
  EXPECT_TRUE(holds(moveA, {"01.dng"}));
  EXPECT_TRUE(holds(moveB, {"02.dng"}));

  // Every file left checked in the grid: the move key takes them all.
  ASSERT_TRUE(run.sendKeys(QStringLiteral("g")));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("switchGrid: true"), kWaitMs)) << qPrintable(log());
  ASSERT_TRUE(run.waitUntilIdle(kWaitMs));
  ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+a")));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("Bottom bar batch mode on"), kWaitMs)) << qPrintable(log());
  ASSERT_TRUE(run.waitUntilIdle(kWaitMs));
  ASSERT_TRUE(run.sendKeys(QStringLiteral("shift+m")));
  ASSERT_TRUE(confirmMove()) << qPrintable(run.windowTitles().join(", "));
  const QStringList batch = {"03.dng", "04.dng", "05.dng", "06.dng"};
  ASSERT_TRUE(ProgramRun::pollUntil(
      [&] { return holds(moveA, QStringList({"01.dng"}) + batch) && kmo::test::rawFilesIn(photos).isEmpty(); }, kWaitMs))
      << qPrintable(kmo::test::rawFilesIn(moveA).join(' ')) << " | " << qPrintable(kmo::test::rawFilesIn(photos).join(' ')) << "\n"
      << qPrintable(run.windowTitles().join(", ")) << "\n"
      << qPrintable(log());
  ASSERT_TRUE(run.waitUntilIdle(kWaitMs));

  ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+z")));
  EXPECT_TRUE(ProgramRun::pollUntil([&] { return holds(photos, batch) && holds(moveA, {"01.dng"}); }, kWaitMs))
      << qPrintable(kmo::test::rawFilesIn(moveA).join(' ')) << " | " << qPrintable(kmo::test::rawFilesIn(photos).join(' ')) << "\n"
      << qPrintable(log());
  EXPECT_TRUE(holds(copyA, {"03.dng"}));
  EXPECT_TRUE(holds(copyB, {"03.dng"}));
  EXPECT_TRUE(run.closePolitely(kWaitMs)) << qPrintable(run.windowTitles().join(", "));
}

}  // namespace
}  // namespace program_run_same_destination_run_test
