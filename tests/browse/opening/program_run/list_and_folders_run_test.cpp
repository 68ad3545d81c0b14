// The displayed list and the folders in the built program: a reverse name
// sort holds for the folder's first file and for a list refreshed after a
// file was added from outside (first and last file: Ctrl+Shift+Left and
// Ctrl+Shift+Right); Open Folder (Ctrl+Shift+O) opens the folder
// typed into its dialog at its first file, and an empty folder gives the
// "Cannot find RAW/JPEG files" box and leaves no file name behind, and the
// empty-folder message in the grid and, after G, in the filmstrip; V
// disables and enables a file filter in force.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "tests/support/program_run.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace program_run_list_and_folders_run_test {

using kmo::test::ProgramRun;

namespace {

constexpr int kStartMs = 120000;
constexpr int kWaitMs = 60000;

bool writeJpeg(const QString& path, const QColor& colour) {
  QImage image(480, 320, QImage::Format_RGB32);
  image.fill(colour);
  QPainter painter(&image);
  painter.fillRect(0, 0, 240, 160, Qt::white);
  painter.end();
  return image.save(path, "JPG", 90);
}

bool writeRatingSidecar(const QString& path, int rating) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(QStringLiteral("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                            " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                            "  <rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" "
                            "xmp:Rating=\"%1\"/>\n"
                            " </rdf:RDF>\n"
                            "</x:xmpmeta>\n")
                 .arg(rating)
                 .toUtf8());
  return true;
}

// Waits until the file named `name` is the last one opened and its display
// has ended.
bool waitForShown(const ProgramRun& run, const QString& name, int displays) {
  return ProgramRun::pollUntil(
      [&] {
        const QStringList files = run.openedFiles();
        return !files.isEmpty() && QFileInfo(files.last()).fileName() == name && run.displaysEnded() >= displays;
      },
      kWaitMs);
}

// Types `folder` into the Open Folder dialog and accepts it.
bool chooseFolderInDialog(const ProgramRun& run, const QString& folder) {
  if (!run.sendKeys(QStringLiteral("ctrl+shift+o"))) return false;
  const unsigned long dialog = run.waitForWindow(QStringLiteral("Open Folder with raw files"), kWaitMs);
  if (!dialog) return false;
  return run.sendKeys(QStringLiteral("ctrl+a ") + ProgramRun::keysTyping(folder) + QStringLiteral(" Return"), dialog);
}

bool startOn(ProgramRun& run, const QString& folder) {
  // Folders open at their first image rather than in the thumbnail grid.
  run.setPref(pref_key::GridFolderBrowse, 0);
  return run.start({folder}) && run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs);
}

QString logText(const ProgramRun& run) { return run.logLines().join(QLatin1Char('\n')); }

}  // namespace

TEST(ListAndFoldersRun, AReverseNameSortHoldsForTheFirstFileAndAfterAFileIsAddedFromOutside) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) ASSERT_TRUE(writeJpeg(dir.filePath(name), Qt::darkCyan));

  ProgramRun run;
  // Natural file-name order, reversed.
  run.setSetting(QStringLiteral("LastUsed"), QStringLiteral("FileSortOrder"), 0x10001u);
  ASSERT_TRUE(startOn(run, dir.path())) << qPrintable(run.output());
  ASSERT_TRUE(waitForShown(run, QStringLiteral("c.jpg"), 1)) << qPrintable(logText(run));

  ASSERT_TRUE(writeJpeg(dir.filePath(QStringLiteral("d.jpg")), Qt::darkYellow));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("getFileList: Received thumbnails filelist 4"), kWaitMs))
      << qPrintable(logText(run));
  ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+shift+Left")));
  EXPECT_TRUE(waitForShown(run, QStringLiteral("d.jpg"), 2)) << qPrintable(logText(run));
  ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+shift+Right")));
  EXPECT_TRUE(waitForShown(run, QStringLiteral("a.jpg"), 3)) << qPrintable(logText(run));
  ASSERT_TRUE(run.closePolitely());
}

TEST(ListAndFoldersRun, OpenFolderShowsTheChosenFolderAtItsFirstFileAndAnEmptyOneGivesTheBox) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString first = dir.filePath(QStringLiteral("first"));
  const QString second = dir.filePath(QStringLiteral("second"));
  const QString empty = dir.filePath(QStringLiteral("empty"));
  for (const QString& folder : {first, second, empty}) ASSERT_TRUE(QDir().mkpath(folder));
  ASSERT_TRUE(writeJpeg(first + QStringLiteral("/x.jpg"), Qt::darkRed));
  ASSERT_TRUE(writeJpeg(second + QStringLiteral("/m.jpg"), Qt::darkGreen));
  ASSERT_TRUE(writeJpeg(second + QStringLiteral("/n.jpg"), Qt::darkBlue));

  ProgramRun run;
  ASSERT_TRUE(startOn(run, first)) << qPrintable(run.output());
  ASSERT_TRUE(waitForShown(run, QStringLiteral("x.jpg"), 1)) << qPrintable(logText(run));

  ASSERT_TRUE(chooseFolderInDialog(run, second)) << qPrintable(logText(run));
  EXPECT_TRUE(waitForShown(run, QStringLiteral("m.jpg"), 2)) << qPrintable(logText(run));
  EXPECT_TRUE(ProgramRun::pollUntil([&] { return run.waitForWindow(QStringLiteral("m.jpg"), 0) != 0; }, kWaitMs));

  ASSERT_TRUE(chooseFolderInDialog(run, empty)) << qPrintable(logText(run));
  const unsigned long box = run.waitForWindow(QStringLiteral("Folder open error"), kWaitMs);
  ASSERT_NE(box, 0u) << qPrintable(logText(run));
  // The shown file is gone, its name with it.
  EXPECT_TRUE(ProgramRun::pollUntil([&] { return run.waitForWindow(QStringLiteral("m.jpg"), 0) == 0; }, kWaitMs));
  EXPECT_TRUE(run.logContains(QStringLiteral("noRawFilesFound")));
  ASSERT_TRUE(run.sendKeys(QStringLiteral("Return"), box));
  ASSERT_TRUE(ProgramRun::pollUntil([&] { return run.waitForWindow(QStringLiteral("Folder open error"), 0) == 0; },
                                    kWaitMs));
  ASSERT_TRUE(run.closePolitely());
}

// The pixels of `screen` inside the part of `window` given in fractions of
// its size that are as light as the message texts over the thumbnail areas.
int lightPixels(const QImage& screen, const QRect& window, double left, double top, double right, double bottom) {
  int light = 0;
  for (int y = window.top() + int(window.height() * top); y < window.top() + int(window.height() * bottom); ++y)
    for (int x = window.left() + int(window.width() * left); x < window.left() + int(window.width() * right); ++x)
      light += qGray(screen.pixel(x, y)) >= 170 ? 1 : 0;
  return light;
}

// With the default settings a folder opens in the thumbnail grid. Open
// Folder onto an empty folder gives its box and, with "Warn on empty
// folders" on, the empty-folder message in the grid; the single image view
// (G) shows it in the filmstrip. Without the setting neither shows it.
TEST(ListAndFoldersRun, AnEmptyFolderIsReportedInTheGridAndTheFilmstripWhenWarningIsOn) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString first = dir.filePath(QStringLiteral("first"));
  const QString empty = dir.filePath(QStringLiteral("empty"));
  for (const QString& folder : {first, empty}) ASSERT_TRUE(QDir().mkpath(folder));
  ASSERT_TRUE(writeJpeg(first + QStringLiteral("/x.jpg"), Qt::darkRed));
  // The message sits in the middle of the grid, or of the filmstrip below
  // the image view, clear of the panels and the bottom bar.
  auto inGrid = [](const QImage& s, const QRect& w) { return lightPixels(s, w, 0.3, 0.45, 0.6, 0.6); };
  auto inFilmstrip = [](const QImage& s, const QRect& w) { return lightPixels(s, w, 0.3, 0.8, 0.7, 0.93); };
  for (const bool warn : {true, false}) {
    SCOPED_TRACE(warn ? "warning on" : "warning off");
    ProgramRun run;
    run.setPref(pref_key::EmptyFolders, warn ? 1 : 0);
    ASSERT_TRUE(run.start({first}) && run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs))
        << qPrintable(run.output());
    ASSERT_TRUE(run.waitForLogLine(QStringLiteral("getFileList: Received thumbnails filelist 1"), kWaitMs))
        << qPrintable(logText(run));
    ASSERT_TRUE(chooseFolderInDialog(run, empty)) << qPrintable(logText(run));
    const unsigned long box = run.waitForWindow(QStringLiteral("Folder open error"), kWaitMs);
    ASSERT_NE(box, 0u) << qPrintable(logText(run));
    ASSERT_TRUE(run.sendKeys(QStringLiteral("Return"), box));
    ASSERT_TRUE(ProgramRun::pollUntil(
        [&] { return run.waitForWindow(QStringLiteral("Folder open error"), 0) == 0; }, kWaitMs));
    const QRect window = run.mainWindowRect();
    if (warn) {
      EXPECT_TRUE(run.waitForScreen([&](const QImage& s) { return inGrid(s, window) > 100; }, kWaitMs));
    } else {
      const QImage screen = run.steadyScreen(kWaitMs);
      EXPECT_EQ(inGrid(screen, window), 0);
    }
    const int switches = run.logCount(QStringLiteral("switchGrid: false"));
    ASSERT_TRUE(run.sendKeys(QStringLiteral("g")));
    ASSERT_TRUE(ProgramRun::pollUntil(
        [&] { return run.logCount(QStringLiteral("switchGrid: false")) > switches; }, kWaitMs))
        << qPrintable(logText(run));
    if (warn) {
      EXPECT_TRUE(run.waitForScreen([&](const QImage& s) { return inFilmstrip(s, window) > 100; }, kWaitMs));
    } else {
      const QImage screen = run.steadyScreen(kWaitMs);
      EXPECT_EQ(inFilmstrip(screen, window), 0);
    }
    ASSERT_TRUE(run.closePolitely());
  }
}

TEST(ListAndFoldersRun, VDisablesAndEnablesTheFileFilter) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) ASSERT_TRUE(writeJpeg(dir.filePath(name), Qt::darkMagenta));
  ASSERT_TRUE(writeRatingSidecar(dir.filePath(QStringLiteral("b.xmp")), 1));

  ProgramRun run;
  // The remembered filter of the last run: files of one star (code 0x203).
  run.setSetting(QStringLiteral("LastUsed"), QStringLiteral("FilesFilter"), QStringLiteral("515"));
  ASSERT_TRUE(startOn(run, dir.path())) << qPrintable(run.output());
  ASSERT_TRUE(waitForShown(run, QStringLiteral("a.jpg"), 1)) << qPrintable(logText(run));

  // Recall the filter (Ctrl+V): only the rated file stays listed.
  auto passedOne = [&] { return run.logCount(QStringLiteral("1 passed through filter,")); };
  ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+v")));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("File filtering settings recalled"), kWaitMs)) << qPrintable(logText(run));
  ASSERT_TRUE(ProgramRun::pollUntil([&] { return passedOne() > 0; }, kWaitMs)) << qPrintable(logText(run));
  ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+shift+Right")));
  ASSERT_TRUE(waitForShown(run, QStringLiteral("b.jpg"), 2)) << qPrintable(logText(run));

  // V: every file is listed again.
  auto passedNone = [&] { return run.logCount(QStringLiteral("0 passed through filter,")); };
  const int unfiltered = passedNone();
  ASSERT_TRUE(run.sendKeys(QStringLiteral("v")));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("File filtering disabled"), kWaitMs)) << qPrintable(logText(run));
  ASSERT_TRUE(ProgramRun::pollUntil([&] { return passedNone() > unfiltered; }, kWaitMs)) << qPrintable(logText(run));
  ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+shift+Right")));
  EXPECT_TRUE(waitForShown(run, QStringLiteral("c.jpg"), 3)) << qPrintable(logText(run));

  // V again: the filter is back.
  const int before = passedOne();
  ASSERT_TRUE(run.sendKeys(QStringLiteral("v")));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("File filtering re-enabled"), kWaitMs)) << qPrintable(logText(run));
  ASSERT_TRUE(ProgramRun::pollUntil([&] { return passedOne() > before; }, kWaitMs)) << qPrintable(logText(run));
  ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+shift+Left")));
  EXPECT_TRUE(waitForShown(run, QStringLiteral("b.jpg"), 4)) << qPrintable(logText(run));
  ASSERT_TRUE(run.closePolitely());
}

}  // namespace program_run_list_and_folders_run_test
