// A box that comes up while a file is being shown, in the built program:
// with sidecars written on every open, the next file's sidecar cannot be
// written (a folder of its name stands there), and the box about it holds
// the display until it is answered. Meanwhile the window title already
// names the file that is opened, the one every command acts on.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "tests/browse/opening/program_run/bar_files.h"
#include "tests/support/program_run.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace program_run_box_during_display_run_test {

using kmo::test::ProgramRun;
using kmo::test::writeBarsFile;

namespace {

constexpr int kStartMs = 120000;
constexpr int kWaitMs = 60000;
const QString kBoxTitle = QStringLiteral("Cannot write to XMP file");

QString logText(const ProgramRun& run) { return run.logLines().join('\n'); }

}  // namespace

TEST(BoxDuringDisplayRun, TheTitleNamesTheOpenedFileWhileItsSidecarBoxIsUp) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QDir folder(dir.path());
  ASSERT_TRUE(writeBarsFile(folder.filePath("01.dng"), {"red", "green", "blue"}));
  ASSERT_TRUE(writeBarsFile(folder.filePath("02.dng"), {"cyan", "magenta", "yellow"}));
  ASSERT_TRUE(folder.mkdir(QStringLiteral("02.xmp")));

  ProgramRun run;
  run.setPref(pref_key::GridFolderBrowse, 0);
  run.setPref(pref_key::ForceXMPCreate, 1);
  ASSERT_TRUE(run.start({folder.filePath("01.dng")}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
  ASSERT_TRUE(run.waitForLastOpened(folder.filePath("01.dng"), 1, kWaitMs)) << qPrintable(logText(run));
  ASSERT_TRUE(run.waitUntilIdle(kWaitMs));
  ASSERT_NE(run.waitForWindow(QStringLiteral("01.dng"), kWaitMs), 0ul) << qPrintable(run.windowTitles().join('\n'));

  ASSERT_TRUE(run.sendKeys(QStringLiteral("Right")));
  const unsigned long box = run.waitForWindow(kBoxTitle, kWaitMs);
  ASSERT_NE(box, 0ul) << qPrintable(logText(run));
  ASSERT_TRUE(run.waitUntilIdle(kWaitMs));
  const QStringList opened = run.openedFiles();
  ASSERT_FALSE(opened.isEmpty());
  EXPECT_EQ(opened.last(), folder.filePath("02.dng"));
  EXPECT_EQ(run.shownTexts().value(QStringLiteral("title")), QStringLiteral("02.dng"))
      << qPrintable(run.windowTitles().join('\n'));

  ASSERT_TRUE(run.sendKeys(QStringLiteral("Return"), box));
  ASSERT_TRUE(ProgramRun::pollUntil([&] { return run.waitForWindow(kBoxTitle, 0) == 0; }, kWaitMs));
  ASSERT_TRUE(run.waitUntilIdle(kWaitMs));
  EXPECT_EQ(run.shownTexts().value(QStringLiteral("title")), QStringLiteral("02.dng"));
  EXPECT_TRUE(run.closePolitely());
}

}  // namespace program_run_box_during_display_run_test
