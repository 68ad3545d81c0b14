// A benchmark run in the built program: enabled in the settings, started
// with Ctrl+Alt+B, it pages through the files after the current one by
// itself, also past a broken raw file once its box is closed.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "tests/support/program_run.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace program_run_benchmark_run_test {

using kmo::test::ProgramRun;

namespace {

constexpr int kStartMs = 120000;
constexpr int kWaitMs = 60000;

bool writeJpeg(const QString& path, const QColor& colour) {
  QImage image(480, 320, QImage::Format_RGB32);
  image.fill(colour);
  return image.save(path, "JPEG", 90);
}

}  // namespace

TEST(BenchmarkRun, GoesOnByItselfAfterTheBoxOfABrokenRawFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QDir folder(dir.path());
  ASSERT_TRUE(writeJpeg(folder.filePath("a.jpg"), Qt::red));
  QFile broken(folder.filePath("b.nef"));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write(QByteArray(4096, 'x'));
  broken.close();
  ASSERT_TRUE(writeJpeg(folder.filePath("c.jpg"), Qt::green));
  ASSERT_TRUE(writeJpeg(folder.filePath("d.jpg"), Qt::blue));

  ProgramRun run;
  run.setPref(pref_key::GridFolderBrowse, 0);
  run.setPref(pref_key::BenchmarkModeEnabled, 1);
  // Three files, and at the end only the log line.
  run.setSetting(QStringLiteral("LastUsed"), QStringLiteral("BenchmarkSettings"), 0x10003u);
  const QString first = folder.filePath("a.jpg");
  ASSERT_TRUE(run.start({first}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs))
      << qPrintable(run.output());
  ASSERT_TRUE(run.waitForLastOpened(first, 1, kWaitMs));
  ASSERT_TRUE(run.waitUntilIdle(kWaitMs));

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
