// Moving files out of the thumbnail grid in the built program, with fresh
// settings (the folder opens in the grid, which shows without reading
// raws): the reject key moves the grid's active file alone and the next
// file becomes active, or the one before it when the last file went, as
// the single-file commands' target shows.
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <functional>

#include "tests/support/program_run.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace program_run_grid_move_run_test {

using kmo::test::ProgramRun;

namespace {

constexpr int kStartMs = 120000;
constexpr int kWaitMs = 60000;

bool writePictures(const QDir& folder, const QStringList& names) {
  int hue = 0;
  for (const QString& name : names) {
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(hue, 255, 255));
    hue += 60;
    if (!image.save(folder.filePath(name), "JPEG", 90)) return false;
  }
  return true;
}

// The file the single-file commands act on; empty when none or no answer.
QString target(const ProgramRun& run) {
  QString file, folder, acted;
  return run.shownFile(&file, &folder, &acted) ? acted : QString();
}

bool waitForTarget(const ProgramRun& run, const QString& path) {
  return ProgramRun::pollUntil([&] { return target(run) == path; }, kWaitMs);
}

TEST(GridMoveRun, TheRejectKeyMovesTheActiveFileAndTheNextBecomesActive) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QDir folder(dir.path());
  const QStringList names = {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"};
  ASSERT_TRUE(writePictures(folder, names));
  const auto at = [&](const char* name) { return folder.filePath(QLatin1String(name)); };
  const QString rejected = folder.filePath("_Rejected");

  ProgramRun run;
  run.setPref(pref_key::WarnOnDelete, 0);
  ASSERT_TRUE(run.start({dir.path()}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
  ASSERT_TRUE(run.waitUntilIdle(kWaitMs));
  ASSERT_TRUE(waitForTarget(run, at("a.jpg"))) << qPrintable(target(run));

  // `key` makes `from` the active file; the reject key then moves it alone
  // into the reject folder and `next` becomes active.
  const auto step = [&](const char* key, const char* from, const char* next, const QStringList& staying) {
    SCOPED_TRACE(from);
    ASSERT_TRUE(run.sendKeys(QLatin1String(key)));
    ASSERT_TRUE(waitForTarget(run, at(from))) << qPrintable(target(run));
    ASSERT_TRUE(run.waitUntilIdle(kWaitMs));
    ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+shift+BackSpace")));
    ASSERT_TRUE(ProgramRun::pollUntil([&] { return QFile::exists(rejected + "/" + from); }, kWaitMs))
        << qPrintable(run.logLines().join('\n').right(8000));
    ASSERT_TRUE(run.waitUntilIdle(kWaitMs));
    EXPECT_FALSE(QFile::exists(at(from)));
    for (const QString& name : staying) {
      EXPECT_TRUE(QFile::exists(folder.filePath(name))) << qPrintable(name);
      EXPECT_FALSE(QFile::exists(rejected + "/" + name)) << qPrintable(name);
    }
    EXPECT_TRUE(waitForTarget(run, at(next))) << qPrintable(target(run));
  };

  ASSERT_TRUE(run.sendKeys(QStringLiteral("Right")));
  ASSERT_TRUE(waitForTarget(run, at("b.jpg"))) << qPrintable(target(run));
  // The next file becomes active after the moved one...
  step("Right", "c.jpg", "d.jpg", {"a.jpg", "b.jpg", "d.jpg", "e.jpg"});
  // ...and the one before it when the last file went.
  step("End", "e.jpg", "d.jpg", {"a.jpg", "b.jpg", "d.jpg"});

  EXPECT_TRUE(run.closePolitely()) << qPrintable(run.crashReport());
  EXPECT_EQ(run.exitCode(), 0);
}

}  // namespace
}  // namespace program_run_grid_move_run_test
