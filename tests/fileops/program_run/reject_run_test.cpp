// Rejecting in the built program: the reject key moves the shown file with
// its sidecar into the "_Rejected" folder it makes beside it, the next file
// is shown, and the undo key moves both back; the file that came back is
// the current file again and its thumbnail is read anew.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

#include "tests/support/program_run.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace program_run_reject_run_test {

using kmo::test::ProgramRun;

namespace {

constexpr int kStartMs = 120000;
constexpr int kWaitMs = 30000;

bool waitFor(const std::function<bool()>& done) {
  return ProgramRun::pollUntil([&] { return done(); }, kWaitMs);
}

// How many thumbnails of `path` were read, decoded or taken from the
// thumbnail database.
int thumbnailReads(const ProgramRun& run, const QString& path) {
  int reads = 0;
  for (const QString& line : run.logLines())
    if ((line.contains(QLatin1String("Decoding the thumbnail of")) ||
         line.contains(QLatin1String("Thumbnail read from the database for"))) &&
        line.contains(path))
      ++reads;
  return reads;
}

TEST(RejectRun, RejectKeyMovesTheShownFileAndUndoBringsItBack) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  kmo::test::ColourBarLayout layout;
  layout.bars = {"red", "green", "blue"};
  layout.width = 300;
  layout.height = 200;
  for (const char* name : {"01.dng", "02.dng"})
    ASSERT_TRUE(kmo::test::writeColourBarDng(QDir(dir.path()).filePath(name).toStdString(), layout));
  QFile sidecar(dir.filePath("01.xmp"));
  ASSERT_TRUE(sidecar.open(QIODevice::WriteOnly));
  sidecar.write("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"></x:xmpmeta>\n");
  sidecar.close();

  ProgramRun run;
  run.setPref(pref_key::WarnOnDelete, 0);
  // The folder opens at its first image rather than in the thumbnail grid.
  run.setPref(pref_key::GridFolderBrowse, 0);
  ASSERT_TRUE(run.start({dir.path()}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
  ASSERT_TRUE(waitFor([&] { return run.displaysEnded() >= 1; })) << qPrintable(run.logLines().join('\n'));

  ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+shift+BackSpace")));
  const QString rejected = dir.filePath("_Rejected");
  ASSERT_TRUE(waitFor([&] { return QFile::exists(rejected + "/01.dng"); })) << qPrintable(run.logLines().join('\n'));
  EXPECT_TRUE(run.logContains(QStringLiteral("deleteCurrentFile make trashdir")));
  EXPECT_TRUE(QFile::exists(rejected + "/01.xmp"));
  EXPECT_FALSE(QFile::exists(dir.filePath("01.dng")));
  EXPECT_TRUE(waitFor([&] { return run.displaysEnded() >= 2 && run.logContains(dir.filePath("02.dng")); }));

  const QString first = dir.filePath("01.dng");
  const int readsBefore = thumbnailReads(run, first);
  const QString shownFirst = QStringLiteral("Opened ") + first;
  const int shownBefore = run.logCount(shownFirst);
  ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+z")));
  EXPECT_TRUE(waitFor([&] { return QFile::exists(dir.filePath("01.dng")) && QFile::exists(dir.filePath("01.xmp")); }))
      << qPrintable(run.logLines().join('\n'));
  EXPECT_FALSE(QFile::exists(rejected + "/01.dng"));
  // The file that came back is shown again, with a thumbnail of its own
  // rather than the loading placeholder.
  EXPECT_TRUE(waitFor([&] {
    const QStringList opened = run.openedFiles();
    return !opened.isEmpty() && opened.last() == first && run.logCount(shownFirst) > shownBefore;
  })) << qPrintable(run.logLines().join('\n'));
  EXPECT_TRUE(waitFor([&] { return thumbnailReads(run, first) > readsBefore; }))
      << qPrintable(run.logLines().join('\n'));

  EXPECT_TRUE(run.closePolitely());
}

}  // namespace
}  // namespace program_run_reject_run_test
