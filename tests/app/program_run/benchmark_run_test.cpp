// A benchmark run in the built program: enabled in the settings, started
// with Ctrl+Alt+B, it pages through the files after the current one by
// itself, also past a broken raw file once its box is closed.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "tests/support/decode/file_bytes.h"
#include "tests/support/decode/image_writers.h"
#include "tests/support/program_run.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace program_run_benchmark_run_test {

using kmo::test::ProgramRun;

constexpr int kWaitMs = 60000;

TEST(BenchmarkRun, GoesOnByItselfAfterTheBoxOfABrokenRawFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QDir folder(dir.path());
  // JPEG files around a raw file that does not open.
  for (const char* name : {"a.jpg", "c.jpg", "d.jpg"})
    ASSERT_FALSE(kmo::test::writeBytes(folder.filePath(name), kmo::test::makeJpeg({480, 320})).isEmpty());
  ASSERT_FALSE(kmo::test::writeBytes(folder.filePath("b.nef"), QByteArray(4096, 'x')).isEmpty());

  ProgramRun run;
  run.setPref(pref_key::BenchmarkModeEnabled, 1);
  // Three files, and at the end only the log line.
  run.setSetting(QStringLiteral("LastUsed"), QStringLiteral("BenchmarkSettings"), 0x10003u);
  ASSERT_TRUE(run.startShowing(folder.filePath("a.jpg"))) << qPrintable(run.output().right(8000));

  ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+alt+b")));
  const unsigned long dialog = run.waitForWindow(QStringLiteral("KMO benchmarking"), kWaitMs);
  ASSERT_NE(dialog, 0ul) << qPrintable(run.windowTitles().join('\n'));
  ASSERT_TRUE(run.sendKeys(QStringLiteral("Return"), dialog));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("Benchmark started: 3 files"), kWaitMs));

  const unsigned long box = run.waitForWindow(QStringLiteral("Cannot decode file"), kWaitMs);
  ASSERT_NE(box, 0ul) << qPrintable(run.windowTitles().join('\n'));
  ASSERT_TRUE(run.sendKeys(QStringLiteral("Return"), box));
  EXPECT_TRUE(run.waitForLogLine(QStringLiteral("Benchmark ended 3 files processed"), kWaitMs))
      << qPrintable(run.logLines().join('\n').right(8000));
  EXPECT_EQ(run.openedFiles().value(3), folder.filePath("d.jpg"));
  EXPECT_TRUE(run.closePolitely()) << qPrintable(run.crashReport());
}

}  // namespace program_run_benchmark_run_test
