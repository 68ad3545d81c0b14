// File menu commands in the built program: "Reveal file in file manager"
// says so when no file manager answers, and inside the _Rejected folder
// the menu offers to move files out of it, not into it.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "tests/support/decode/file_bytes.h"
#include "tests/support/decode/image_writers.h"
#include "tests/support/program_run.h"
#include "tests/support/qt_gtest_printers.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace program_run_file_menu_run_test {

using kmo::test::ProgramRun;

namespace {

constexpr int kWaitMs = 60000;

bool writeJpeg(const QString& path) {
  return !kmo::test::writeBytes(path, kmo::test::makeJpeg({480, 320})).isEmpty();
}

}  // namespace

// No file manager on the session bus (there is no bus) and no program to
// open folders with (an empty search path): Ctrl+F says it cannot show the
// file.
TEST(FileMenuRun, RevealSaysSoWhenNoFileManagerAnswers) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString jpeg = dir.filePath(QStringLiteral("a.jpg"));
  ASSERT_TRUE(writeJpeg(jpeg));
  const QString empty = dir.filePath(QStringLiteral("no-programs"));
  ASSERT_TRUE(QDir().mkpath(empty));
  ProgramRun run;
  ASSERT_TRUE(run.startShowing(
      jpeg, {QStringLiteral("PATH=") + empty,
             QStringLiteral("DBUS_SESSION_BUS_ADDRESS=unix:path=") + dir.filePath(QStringLiteral("no-bus"))}))
      << qPrintable(run.output().right(8000));

  ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+f")));
  const unsigned long box = run.waitForWindow(QStringLiteral("Cannot show in file manager"), kWaitMs);
  ASSERT_NE(box, 0ul) << qPrintable(run.windowTitles().join('\n'));
  ASSERT_TRUE(run.sendKeys(QStringLiteral("Return"), box));
  ASSERT_TRUE(run.waitUntilIdle(kWaitMs));
  EXPECT_TRUE(run.closePolitely()) << qPrintable(run.crashReport());
}

TEST(FileMenuRun, InsideRejectedTheMenuOffersUndeleteNotMoveToRejected) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QDir shoot(dir.path());
  ASSERT_TRUE(shoot.mkdir(QStringLiteral("_Rejected")));
  const QString outside = shoot.filePath(QStringLiteral("a.jpg"));
  const QString inside = shoot.filePath(QStringLiteral("_Rejected/b.jpg"));
  ASSERT_TRUE(writeJpeg(outside));
  ASSERT_TRUE(writeJpeg(inside));
  const char* const reject = "DeleteFiles";
  const char* const undelete = "UnDeleteFiles";

  ProgramRun run;
  ASSERT_TRUE(run.startShowing(inside)) << qPrintable(run.output().right(8000));
  EXPECT_TRUE(run.actionState(reject).contains(QStringLiteral("enabled=0")))
      << qPrintable(run.actionState(reject));
  EXPECT_TRUE(run.actionState(undelete).contains(QStringLiteral("enabled=1 checked=0 visible=1")))
      << qPrintable(run.actionState(undelete));
  EXPECT_TRUE(run.closePolitely()) << qPrintable(run.crashReport());

  // Outside it, the file can be rejected.
  ASSERT_TRUE(run.startShowing(outside)) << qPrintable(run.output().right(8000));
  EXPECT_TRUE(run.actionState(reject).contains(QStringLiteral("enabled=1")))
      << qPrintable(run.actionState(reject));
  EXPECT_TRUE(run.actionState(undelete).contains(QStringLiteral("visible=0")))
      << qPrintable(run.actionState(undelete));
  EXPECT_TRUE(run.closePolitely()) << qPrintable(run.crashReport());
}

}  // namespace program_run_file_menu_run_test
