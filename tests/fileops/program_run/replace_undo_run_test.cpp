// Replacing in the built program. The shown file copied over another picture
// of its name with the answer Replace, then the undo key: the other picture
// is back byte for byte and nothing hidden stays. A Replace kept for an undo
// that the program then ends with its close is final, and leaves nothing
// hidden either. Without an undo kept, the question says the replace cannot
// be undone.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "tests/support/decode/file_bytes.h"
#include "tests/support/program_run.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace program_run_replace_undo_run_test {

using kmo::test::ProgramRun;
using kmo::test::readBytes;

namespace {

constexpr int kStartMs = 120000;
constexpr int kWaitMs = 60000;

QString logText(const ProgramRun& run) { return run.logLines().join(QLatin1Char('\n')); }

// "photos" with 01.dng of red, green and blue bars, and "picks" with
// another 01.dng, of other colours.
struct Folders {
  QTemporaryDir dir;
  QString photos = dir.filePath(QStringLiteral("photos"));
  QString picks = dir.filePath(QStringLiteral("picks"));
  bool make() {
    kmo::test::ColourBarLayout layout;
    layout.width = 240;
    layout.height = 160;
    kmo::test::ColourBarLayout other = layout;
    other.bars = {"blue", "blue", "red"};
    return QDir().mkpath(photos) && QDir().mkpath(picks) &&
           kmo::test::writeColourBarDng((photos + "/01.dng").toStdString(), layout) &&
           kmo::test::writeColourBarDng((picks + "/01.dng").toStdString(), other);
  }
};

void startOn(ProgramRun& run, const QString& folder) {
  run.clearLog();
  run.setPref(pref_key::GridFolderBrowse, 0);
  ASSERT_TRUE(run.start({folder}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
  ASSERT_TRUE(ProgramRun::pollUntil([&] { return !run.openedFiles().isEmpty() && run.displaysEnded() >= 1; }, kWaitMs));
}

// "Copy to folder" of the shown file into `destination`, answering the name
// conflict with Replace.
void copyReplacing(ProgramRun& run, const QString& destination) {
  ASSERT_TRUE(run.sendKeys(QStringLiteral("c")));
  const unsigned long ask = run.waitForWindow(QStringLiteral("Select folder to copy"), kWaitMs);
  ASSERT_NE(ask, 0u) << qPrintable(run.windowTitles().join(", "));
  ASSERT_TRUE(
      run.sendKeys(QStringLiteral("ctrl+a ") + ProgramRun::keysTyping(destination) + QStringLiteral(" Return"), ask));
  const unsigned long conflict = run.waitForWindow(QStringLiteral("File name conflict"), kWaitMs);
  ASSERT_NE(conflict, 0u) << qPrintable(run.windowTitles().join(", "));
  // The question takes the keys at "Skip", its default: the button after
  // it is Replace.
  ASSERT_TRUE(run.sendKeys(QStringLiteral("Tab space"), conflict));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("File name conflict answered with 4"), kWaitMs)) << qPrintable(logText(run));
}

QStringList hiddenFiles(const QString& folder) {
  QStringList hidden;
  for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
    if (name.startsWith(QLatin1Char('.'))) hidden << name;
  return hidden;
}

TEST(ReplaceUndoRun, UndoingACopyThatReplacedAPictureBringsThePictureBack) {
  Folders f;
  ASSERT_TRUE(f.make());
  const QByteArray shown = readBytes(f.photos + "/01.dng"), replaced = readBytes(f.picks + "/01.dng");
  ASSERT_NE(shown, replaced);
  ProgramRun run;
  startOn(run, f.photos);
  if (HasFatalFailure()) return;

  copyReplacing(run, f.picks);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(ProgramRun::pollUntil([&] { return readBytes(f.picks + "/01.dng") == shown; }, kWaitMs))
      << qPrintable(logText(run));
  EXPECT_TRUE(run.logContains(QStringLiteral("File name conflict asked: A file <b>01.dng</b>")));
  EXPECT_FALSE(run.logContains(QStringLiteral("can not be undone")));

  ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+z")));
  EXPECT_TRUE(ProgramRun::pollUntil([&] { return readBytes(f.picks + "/01.dng") == replaced; }, kWaitMs))
      << qPrintable(logText(run));
  EXPECT_EQ(QDir(f.picks).entryList(QDir::Files | QDir::Hidden), QStringList{"01.dng"});
  EXPECT_EQ(readBytes(f.photos + "/01.dng"), shown);

  // Replaced again and the program closed: the replace is final, and the
  // picture it replaced does not stay behind hidden.
  copyReplacing(run, f.picks);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(ProgramRun::pollUntil([&] { return readBytes(f.picks + "/01.dng") == shown; }, kWaitMs));
  EXPECT_FALSE(hiddenFiles(f.picks).isEmpty()) << "the replaced picture is kept while the undo can run";
  ASSERT_TRUE(run.closePolitely(kWaitMs)) << qPrintable(run.windowTitles().join(", "));
  EXPECT_TRUE(hiddenFiles(f.picks).isEmpty()) << qPrintable(hiddenFiles(f.picks).join(", "));
  EXPECT_EQ(readBytes(f.picks + "/01.dng"), shown);
}

TEST(ReplaceUndoRun, WithoutAnUndoTheQuestionSaysTheReplaceCannotBeUndone) {
  Folders f;
  ASSERT_TRUE(f.make());
  ProgramRun run;
  run.setPref(pref_key::UndoDepth, 0);
  startOn(run, f.photos);
  if (HasFatalFailure()) return;
  copyReplacing(run, f.picks);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(run.logContains(QStringLiteral("Replace can not be undone: the replaced files are deleted for good")))
      << qPrintable(logText(run));
  ASSERT_TRUE(ProgramRun::pollUntil([&] { return readBytes(f.picks + "/01.dng") == readBytes(f.photos + "/01.dng"); },
                                    kWaitMs));
  // The picture set aside goes once the copy's record is pushed and dropped,
  // a moment after the copy took its name.
  EXPECT_TRUE(ProgramRun::pollUntil([&] { return hiddenFiles(f.picks).isEmpty(); }, kWaitMs))
      << qPrintable(hiddenFiles(f.picks).join(", "));
  EXPECT_TRUE(run.closePolitely(kWaitMs));
}

}  // namespace
}  // namespace program_run_replace_undo_run_test
