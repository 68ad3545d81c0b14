// Opening a file from the thumbnail grid in the built program: with fresh
// settings a folder opens in the grid; an arrow key moves to the next file
// and opens it once the open delay has passed, a double click on a
// thumbnail opens that file, and Return shows it in the single-image view.
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include "tests/support/program_run.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace program_run_grid_open_run_test {

using kmo::test::ProgramRun;

namespace {

constexpr int kStartMs = 120000;
constexpr int kWaitMs = 60000;

// Three one-colour pictures, in name order; colours no part of the
// interface shows.
struct Picture {
  const char* name;
  QColor colour;
};
const Picture kPictures[] = {{"a.jpg", QColor(255, 0, 255)}, {"b.jpg", QColor(0, 255, 255)},
                             {"c.jpg", QColor(255, 255, 0)}};

bool writePictures(const QDir& folder) {
  for (const Picture& p : kPictures) {
    QImage image(600, 400, QImage::Format_RGB32);
    image.fill(p.colour);
    if (!image.save(folder.filePath(QLatin1String(p.name)), "JPEG", 95)) return false;
  }
  return true;
}

bool near(QRgb pixel, const QColor& colour) {
  return std::abs(qRed(pixel) - colour.red()) < 24 && std::abs(qGreen(pixel) - colour.green()) < 24 &&
         std::abs(qBlue(pixel) - colour.blue()) < 24;
}

// The centre of the pixels of `colour` inside `area` of `screen`; a null
// point when fewer than a hundred show it.
QPoint centreOf(const QImage& screen, const QRect& area, const QColor& colour) {
  qint64 x = 0, y = 0, n = 0;
  const QRect r = area.intersected(screen.rect());
  for (int row = r.top(); row <= r.bottom(); ++row)
    for (int col = r.left(); col <= r.right(); ++col)
      if (near(screen.pixel(col, row), colour)) {
        x += col;
        y += row;
        ++n;
      }
  return n < 100 ? QPoint() : QPoint(int(x / n), int(y / n));
}

// How many times the opening road took `path` from the file-name cache: the
// grid's openings fetch the file without displaying it.
int fetches(const ProgramRun& run, const QString& path) {
  return run.logCount(QStringLiteral("openFetchedFile received file from fileNameCache: ") + path);
}

bool lastOpenedIs(const ProgramRun& run, const QString& path) {
  const QStringList files = run.openedFiles();
  return !files.isEmpty() && files.last() == path;
}

TEST(GridOpenRun, AnArrowKeyADoubleClickAndReturnOpenTheFileOfTheGrid) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QDir folder(dir.path());
  ASSERT_TRUE(writePictures(folder));
  const QString b = folder.filePath("b.jpg"), c = folder.filePath("c.jpg");

  ProgramRun run;
  ASSERT_TRUE(run.start({dir.path()}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
  ASSERT_TRUE(run.waitUntilIdle(kWaitMs));
  const QString queued = QStringLiteral("Opening file from thumb viewer \"%1\"");

  // The arrow key queues the second file; the queue's announcement opens it.
  ASSERT_TRUE(run.sendKeys(QStringLiteral("Right")));
  EXPECT_TRUE(ProgramRun::pollUntil([&] { return run.logCount(queued.arg(b)) == 1 && fetches(run, b) >= 1; },
                                    kWaitMs))
      << qPrintable(run.logLines().join('\n').right(8000));
  ASSERT_TRUE(run.waitUntilIdle(kWaitMs)) << qPrintable(run.crashReport());

  // A double click on the third thumbnail opens the third file.
  QPoint third;
  ASSERT_TRUE(run.waitForScreen(
      [&](const QImage& screen) {
        third = centreOf(screen, run.mainWindowRect(), kPictures[2].colour);
        return !third.isNull();
      },
      kWaitMs))
      << "the third thumbnail never showed";
  const int fetchesBefore = fetches(run, c);
  ASSERT_TRUE(run.clickAtPoint(third, 1, 2));
  EXPECT_TRUE(ProgramRun::pollUntil([&] { return fetches(run, c) > fetchesBefore || lastOpenedIs(run, c); }, kWaitMs))
      << qPrintable(run.logLines().join('\n').right(8000));
  ASSERT_TRUE(run.waitUntilIdle(kWaitMs)) << qPrintable(run.crashReport());

  // Return shows the current file in the single-image view.
  ASSERT_TRUE(run.sendKeys(QStringLiteral("Return")));
  EXPECT_TRUE(ProgramRun::pollUntil([&] { return lastOpenedIs(run, c); }, kWaitMs))
      << qPrintable(run.logLines().join('\n').right(8000));
  ASSERT_TRUE(run.waitUntilIdle(kWaitMs)) << qPrintable(run.crashReport());
  EXPECT_TRUE(run.closePolitely()) << qPrintable(run.crashReport());
  EXPECT_EQ(run.exitCode(), 0);
}

}  // namespace
}  // namespace program_run_grid_open_run_test
