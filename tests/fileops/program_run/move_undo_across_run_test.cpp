// Moving onto another file system in the built program, then the undo key:
// the picture is back where it was, byte for byte, and nothing of it stays
// on the other file system (the destination lies under /dev/shm; skipped
// where that is the photo folder's file system).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "tests/support/decode/file_bytes.h"
#include "tests/support/program_run.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace program_run_move_undo_across_run_test {

using kmo::test::ProgramRun;
using kmo::test::readBytes;

namespace {

constexpr int kStartMs = 120000;
constexpr int kWaitMs = 60000;

bool onOneFileSystem(const QString& a, const QString& b) {
  struct stat x, y;
  return ::stat(QFile::encodeName(a).constData(), &x) == 0 && ::stat(QFile::encodeName(b).constData(), &y) == 0 &&
         x.st_dev == y.st_dev;
}

TEST(MoveUndoAcrossRun, UndoingAMoveOntoAnotherFileSystemBringsThePictureBack) {
  QTemporaryDir dir;
  QTemporaryDir other(QStringLiteral("/dev/shm/kmo-XXXXXX"));
  const QString photos = dir.filePath(QStringLiteral("photos"));
  ASSERT_TRUE(QDir().mkpath(photos));
  if (!other.isValid() || onOneFileSystem(photos, other.path()))
    GTEST_SKIP() << "/dev/shm is missing or on the photo folder's file system";
  kmo::test::ColourBarLayout layout;
  layout.width = 240;
  layout.height = 160;
  ASSERT_TRUE(kmo::test::writeColourBarDng((photos + "/01.dng").toStdString(), layout));
  const QByteArray picture = readBytes(photos + "/01.dng");

  ProgramRun run;
  run.setPref(pref_key::GridFolderBrowse, 0);
  ASSERT_TRUE(run.start({photos}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
  ASSERT_TRUE(ProgramRun::pollUntil([&] { return !run.openedFiles().isEmpty() && run.displaysEnded() >= 1; }, kWaitMs));

  ASSERT_TRUE(run.sendKeys(QStringLiteral("m")));
  const unsigned long ask = run.waitForWindow(QStringLiteral("Select folder to move"), kWaitMs);
  ASSERT_NE(ask, 0u) << qPrintable(run.windowTitles().join(", "));
  ASSERT_TRUE(
      run.sendKeys(QStringLiteral("ctrl+a ") + ProgramRun::keysTyping(other.path()) + QStringLiteral(" Return"), ask));
  ASSERT_TRUE(ProgramRun::pollUntil(
      [&] { return readBytes(other.filePath("01.dng")) == picture && !QFile::exists(photos + "/01.dng"); }, kWaitMs))
      << qPrintable(run.logLines().join('\n'));

  ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+z")));
  EXPECT_TRUE(ProgramRun::pollUntil([&] { return readBytes(photos + "/01.dng") == picture; }, kWaitMs))
      << qPrintable(run.windowTitles().join(", "));
  EXPECT_TRUE(ProgramRun::pollUntil(
      [&] { return QDir(other.path()).entryList(QDir::Files | QDir::Hidden).isEmpty(); }, kWaitMs))
      << qPrintable(QDir(other.path()).entryList(QDir::Files | QDir::Hidden).join(", "));
  EXPECT_EQ(run.waitForWindow(QStringLiteral("Unable to move files back"), 1000), 0u);
  EXPECT_TRUE(run.closePolitely(kWaitMs)) << qPrintable(run.windowTitles().join(", "));
}

}  // namespace
}  // namespace program_run_move_undo_across_run_test
