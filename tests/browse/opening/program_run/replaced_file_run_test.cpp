// A shown file replaced on disk by another program, in the built program:
// copied over with its old file removed first (as `cp --remove-destination`
// does) and renamed over (as `mv` does), each time by a DNG of another size
// and time. The list is delivered again, the file's metadata and thumbnail
// are read again, and the view shows the new picture, not a decode kept in
// the caches. The screens are kept in the test's build folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/browse/opening/program_run/bar_files.h"
#include "tests/support/program_run.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace program_run_replaced_file_run_test {

using kmo::test::ProgramRun;
using kmo::test::barsInView;
using kmo::test::writeBarsFile;

namespace {

constexpr int kStartMs = 120000;
constexpr int kWaitMs = 60000;

::testing::AssertionResult showsBars(const ProgramRun& run, const QRect& window, const QString& bars,
                                     const QString& keep) {
  QImage screen;
  const bool shown =
      run.waitForScreen([&](const QImage& s) { return barsInView(s, window) == bars; }, kWaitMs, &screen);
  screen.save(QDir::current().filePath(keep));
  if (shown) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the view shows \"" << qPrintable(barsInView(screen, window))
                                       << "\" instead of \"" << qPrintable(bars) << "\"\n"
                                       << qPrintable(run.logLines().join('\n'));
}

}  // namespace

TEST(ReplacedFileRun, AShownFileReplacedByAnotherProgramIsShownAnew) {
  QTemporaryDir dir, source;
  ASSERT_TRUE(dir.isValid() && source.isValid());
  const QString shown = QDir(dir.path()).filePath("G002.DNG");
  ASSERT_TRUE(writeBarsFile(shown, {"red", "green", "blue"}, 300, 200));
  ASSERT_TRUE(writeBarsFile(QDir(dir.path()).filePath("G003.DNG"), {"blue", "yellow", "red"}, 300, 200));
  const QString copied = QDir(source.path()).filePath("copied.dng");
  const QString moved = QDir(source.path()).filePath("moved.dng");
  ASSERT_TRUE(writeBarsFile(copied, {"cyan", "magenta", "yellow"}, 420, 260));
  ASSERT_TRUE(writeBarsFile(moved, {"green", "red", "cyan"}, 360, 240));

  ProgramRun run;
  // The folder opens at its first image rather than in the thumbnail grid.
  run.setPref(pref_key::GridFolderBrowse, 0);
  ASSERT_TRUE(run.start({dir.path()}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
  ASSERT_TRUE(run.waitForLastOpened(shown, 1, kWaitMs)) << qPrintable(run.logLines().join('\n'));
  const QRect window = run.mainWindowRect();
  ASSERT_FALSE(window.isNull());
  ASSERT_TRUE(showsBars(run, window, QStringLiteral("rgb"), QStringLiteral("replaced-before.png")));

  struct Step {
    const char* how;
    QStringList command;
    QString bars;
    QString keep;
  };
  const Step steps[] = {
      {"copied over, the old file removed first",
       {QStringLiteral("cp"), QStringLiteral("--remove-destination"), copied, shown},
       QStringLiteral("cmy"),
       QStringLiteral("replaced-copied.png")},
      {"renamed over", {QStringLiteral("mv"), moved, shown}, QStringLiteral("grc"), QStringLiteral("replaced-moved.png")},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.how);
    run.clearLog();
    ASSERT_EQ(QProcess::execute(step.command.first(), step.command.mid(1)), 0);
    EXPECT_TRUE(showsBars(run, window, step.bars, step.keep));
    EXPECT_TRUE(run.waitForLogLine(QStringLiteral("Files changed on disk:"), kWaitMs));
    EXPECT_TRUE(run.waitForLogLine(QStringLiteral("The shown file changed on disk, reading it again:"), kWaitMs));
    // The list is delivered with it, and the file's metadata, thumbnail and
    // EXIF panel follow.
    EXPECT_TRUE(run.waitForLogLine(QStringLiteral("fillDirectoryCache sending filelist for"), kWaitMs));
    EXPECT_TRUE(run.waitForLastOpened(shown, 1, kWaitMs));
    EXPECT_TRUE(run.waitForLogLine(QStringLiteral("Decoding the thumbnail of \"%1\"").arg(shown), kWaitMs));
    EXPECT_TRUE(run.waitForLogLine(QStringLiteral("EXIF panel shows"), kWaitMs));
  }
  EXPECT_TRUE(run.closePolitely());
}

}  // namespace program_run_replaced_file_run_test
