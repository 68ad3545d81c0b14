// Rating on a card that is full to the last block and inode, in the built
// program: the rating key on the shown file and a rating of every file in
// the grid leave the other program's 4-KB sidecars byte for byte as they
// were, and the boxes that say so name the full disk. The card is a tmpfs
// the test mounts; the test skips where mounting is not allowed.
#include <gtest/gtest.h>

#include <QDir>

#include <functional>

#include "tests/support/decode/file_bytes.h"
#include "tests/support/full_volume.h"
#include "tests/support/program_run.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "tests/support/xmp/foreign_sidecar.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace program_run_full_disk_run_test {

using kmo::test::ProgramRun;

namespace {

constexpr int kStartMs = 120000;
constexpr int kWaitMs = 30000;
const QString kBoxTitle = QStringLiteral("Cannot write to XMP file");

const auto bytesOf = kmo::test::readBytes;

QString logText(const ProgramRun& run) { return run.logLines().join(QLatin1Char('\n')); }

// How many boxes about `name` named the full disk so far.
int fullDiskBoxes(const ProgramRun& run, const QString& name) {
  int count = 0;
  for (const QString& line : run.logLines())
    if (line.contains(kBoxTitle + QStringLiteral(": ")) && line.contains(name) &&
        line.contains(QStringLiteral("the disk is full")))
      ++count;
  return count;
}

// Answers each write-failure box as it opens until `done` holds and no box
// is left open.
bool answerBoxesUntil(ProgramRun& run, const std::function<bool()>& done) {
  return ProgramRun::pollUntil(
      [&] {
        const unsigned long box = run.waitForWindow(kBoxTitle, 0);
        if (box) run.sendKeys(QStringLiteral("Return"), box);
        return box == 0 && done();
      },
      kWaitMs);
}

TEST(FullDiskRun, RatingsOnAFullCardLeaveEverySidecarAsItWasAndNameTheFullDisk) {
  kmo::test::FullVolume card;
  if (!card.ok()) GTEST_SKIP() << qPrintable(card.why());
  kmo::test::ColourBarLayout bars;
  bars.bars = {"red", "green", "blue"};
  bars.width = 120;
  bars.height = 80;
  const QByteArray sidecar = kmo::test::foreignSidecarOfSize(4096);
  for (const char* name : {"01", "02"}) {
    ASSERT_TRUE(kmo::test::writeColourBarDng(card.filePath(QString(name) + ".dng").toStdString(), bars));
    ASSERT_FALSE(kmo::test::writeBytes(card.filePath(QString(name) + ".xmp"), sidecar).isEmpty());
  }
  card.fill();

  ProgramRun run;
  run.setPref(pref_key::GridFolderBrowse, 0);
  ASSERT_TRUE(run.start({card.path()}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
  ASSERT_TRUE(ProgramRun::pollUntil([&] { return run.displaysEnded() >= 1; }, kWaitMs)) << qPrintable(logText(run));

  // The shown file.
  ASSERT_TRUE(run.sendKeys(QStringLiteral("alt+4")));
  ASSERT_NE(run.waitForWindow(kBoxTitle, kWaitMs), 0ul) << qPrintable(logText(run));
  EXPECT_TRUE(answerBoxesUntil(run, [&] { return fullDiskBoxes(run, QStringLiteral("01.dng")) == 1; }))
      << qPrintable(logText(run));
  EXPECT_EQ(bytesOf(card.filePath("01.xmp")), sidecar);

  // Every file in the grid: one warning per file, each naming the full disk.
  ASSERT_TRUE(run.sendKeys(QStringLiteral("g")));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("switchGrid: true false"), kWaitMs)) << qPrintable(logText(run));
  ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+a")));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("XMP panel batch values:"), kWaitMs)) << qPrintable(logText(run));
  ASSERT_TRUE(run.sendKeys(QStringLiteral("alt+5")));
  ASSERT_NE(run.waitForWindow(kBoxTitle, kWaitMs), 0ul) << qPrintable(logText(run));
  EXPECT_TRUE(answerBoxesUntil(run, [&] {
    return fullDiskBoxes(run, QStringLiteral("01.dng")) == 2 && fullDiskBoxes(run, QStringLiteral("02.dng")) == 1;
  })) << qPrintable(logText(run));
  for (const char* name : {"01.xmp", "02.xmp"}) EXPECT_EQ(bytesOf(card.filePath(name)), sidecar) << name;
  EXPECT_TRUE(run.closePolitely());
}

}  // namespace

}  // namespace program_run_full_disk_run_test
