// The main road in the built program: a folder given on the command line
// opens at its first file, drawn by the GPU scene with the filmstrip below;
// the Right key pages to the next file, which the prefetch had already
// decoded, and Left pages back; G shows the thumbnail grid and G again the
// same image. The screens are kept in the test's build folder as
// main-road-first.png, main-road-second.png, main-road-grid.png and
// main-road-grid-back.png. In three themes the active filmstrip cell stands
// out from the others; those screens, in single-image mode before and
// after paging, are kept as theme-<tone>-single.png and theme-<tone>-next.png.
// A DNG of JPEG XL tiles shows its image, the decoder library loaded only
// for it. End jumps to a file not decoded ahead, which is processed once.
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>

#include "tests/support/program_run.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "tests/support/samples.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace program_run_main_road_run_test {

using kmo::test::ProgramRun;
using kmo::test::barsOnRow;

namespace {

constexpr int kStartMs = 120000;
constexpr int kDisplayMs = 60000;

// The bar hues from left to right along the middle row of the window's
// upper half (the image view, above the filmstrip): runs of at least a
// twentieth of the width.
QString barsShown(const QImage& screen, const QRect& window) {
  return barsOnRow(screen, window.top() + window.height() * 2 / 5, window.left(), window.right(),
                   window.width() / 20);
}

// Whether the image view comes to show `bars` (as barsShown reads them);
// the failure names what it showed last.
::testing::AssertionResult showsBars(const ProgramRun& run, const QRect& window, const QString& bars) {
  QImage screen;
  if (run.waitForScreen([&](const QImage& s) { return barsShown(s, window) == bars; }, kDisplayMs, &screen))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the view shows \"" << qPrintable(barsShown(screen, window))
                                       << "\" instead of \"" << qPrintable(bars) << "\"";
}

// Starts `run` on `folder`, which opens at its first image with the grid
// off, and waits for its first picture; `window` is then the main window's
// place on the screen.
void startOnFolder(ProgramRun& run, const QString& folder, QRect& window) {
  run.setPref(pref_key::GridFolderBrowse, 0);
  ASSERT_TRUE(run.start({folder}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
  ASSERT_TRUE(run.waitForDisplays(1)) << qPrintable(run.logLines().join('\n'));
  window = run.mainWindowRect();
  ASSERT_FALSE(window.isNull());
}

// The widest run of near-black pixels on any row of the filmstrip band, the
// strip of the window above the bottom bar: a dark thumbnail's width, which
// must stay within its cell's thumbnail box.
int widestDarkRunInFilmstrip(const QImage& screen, const QRect& window) {
  int widest = 0;
  for (int y = window.bottom() - 140; y <= window.bottom() - 40; ++y) {
    int run = 0;
    for (int x = window.left(); x <= window.right(); ++x) {
      run = qGray(screen.pixel(x, y)) < 50 ? run + 1 : 0;
      widest = std::max(widest, run);
    }
  }
  return widest;
}

// The columns of the filmstrip band where two screenshots differ clearly
// (by at least `step` in a channel), and how many pixels do: moving the
// active cell from one thumbnail to the next changes only those two cells.
// {-1, -1} when nothing differs.
struct band_difference_t {
  int first = -1, last = -1, pixels = 0;
};

band_difference_t filmstripDifference(const QImage& a, const QImage& b, const QRect& window, int step) {
  band_difference_t d;
  for (int y = window.bottom() - 170; y <= window.bottom() - 45; ++y) {
    for (int x = window.left(); x <= window.right(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      if (std::abs(qRed(p) - qRed(q)) < step && std::abs(qGreen(p) - qGreen(q)) < step &&
          std::abs(qBlue(p) - qBlue(q)) < step)
        continue;
      d.first = d.first < 0 ? x : std::min(d.first, x);
      d.last = std::max(d.last, x);
      ++d.pixels;
    }
  }
  return d;
}

TEST(MainRoadRun, FolderOpensAtItsFirstFileAndKeysPageThroughIt) {
  KMO_NEED_SAMPLES();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(kmo::test::writeColourBarPair(dir.path().toStdString(), {"red", "green", "blue"},
                                            {"blue", "yellow", "red"}, 300, 200));
  const QString sample = QString::fromStdString(kmo::test::samplePath("dng/canon_eos_6d.dng"));
  ASSERT_TRUE(QFile::copy(sample, QDir(dir.path()).filePath("canon_eos_6d.dng")));

  ProgramRun run;
  // The folder opens at its first image rather than in the thumbnail grid.
  QRect window;
  ASSERT_NO_FATAL_FAILURE(startOnFolder(run, dir.path(), window));
  EXPECT_TRUE(showsBars(run, window, QStringLiteral("rgb")));
  run.saveScreen(QDir::current().filePath("main-road-first.png"));
  // With the first picture on screen, the spare slot's textures are made
  // for the next page (to the end, or until the neighbour drawn ahead takes
  // over); that page then shows its own image in them.
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("Reserving spare textures like the shown ones"), kStartMs));
  EXPECT_TRUE(ProgramRun::pollUntil(
      [&] {
        return run.logContains(QStringLiteral("Upload textures reserved:")) ||
               run.logContains(QStringLiteral("Upload texture reservation stopped after"));
      },
      kStartMs));

  ASSERT_TRUE(run.sendKeys(QStringLiteral("Right")));
  ASSERT_TRUE(run.waitForDisplays(2)) << qPrintable(run.logLines().join('\n'));
  EXPECT_TRUE(showsBars(run, window, QStringLiteral("byr"))) << qPrintable(run.logLines().join('\n'));
  run.saveScreen(QDir::current().filePath("main-road-second.png"));
  // The camera file's dark embedded preview sits in its own 150-pixel box
  // instead of spilling over its neighbour. The filmstrip fills as the
  // thumbnails arrive.
  int darkRun = 0;
  run.waitForScreen([&](const QImage& s) { return (darkRun = widestDarkRunInFilmstrip(s, window)) > 60; });
  EXPECT_GT(darkRun, 60);
  EXPECT_LE(darkRun, 152);
  const QString second02 = QDir(dir.path()).filePath("02.dng");
  bool prefetched = false;
  for (const QString& line : run.logLines())
    prefetched |= line.contains(QLatin1String("Corvid cache: fast lookup succeeded for")) && line.contains(second02);
  EXPECT_TRUE(prefetched) << "02.dng was not taken from the prefetched decodes";

  ASSERT_TRUE(run.sendKeys(QStringLiteral("Right")));
  ASSERT_TRUE(run.waitForDisplays(3));
  EXPECT_TRUE(run.logContains(QStringLiteral("canon_eos_6d.dng")));
  EXPECT_TRUE(run.waitForScreen([&](const QImage& s) { return barsShown(s, window) != QStringLiteral("byr"); }));

  ASSERT_TRUE(run.sendKeys(QStringLiteral("Left")));
  ASSERT_TRUE(run.waitForDisplays(4));
  EXPECT_TRUE(showsBars(run, window, QStringLiteral("byr")));

  EXPECT_TRUE(run.closePolitely());
}

// Paging forward and back through generated DNGs and lone images (a JPEG
// and a PNG between them) while the program processes each next file
// ahead: every key shows the file it pages to, and the files processed
// ahead are shown from that work, whichever kind is shown before.
TEST(MainRoadRun, PagingForwardAndBackShowsEachFileWhenNeighboursAreProcessedAhead) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const char* const bars[][3] = {{"red", "green", "blue"},
                                 {"blue", "yellow", "red"},
                                 {"cyan", "magenta", "yellow"},
                                 {"green", "red", "cyan"}};
  const QStringList shown = {QStringLiteral("rgb"), QStringLiteral("byr"), QStringLiteral("cmy"),
                             QStringLiteral("grc")};
  const char* const kinds[] = {"dng", "jpg", "png", "dng"};
  QStringList files;
  for (int i = 0; i < 4; ++i) {
    files << QDir(dir.path()).filePath(QStringLiteral("0%1.%2").arg(i + 1).arg(QLatin1String(kinds[i])));
    if (files.last().endsWith(QLatin1String(".dng"))) {
      kmo::test::ColourBarLayout layout;
      layout.bars = {bars[i][0], bars[i][1], bars[i][2]};
      layout.width = 300;
      layout.height = 200;
      ASSERT_TRUE(kmo::test::writeColourBarDng(files.last().toStdString(), layout));
      continue;
    }
    QImage image(300, 200, QImage::Format_RGB32);
    QPainter painter(&image);
    for (int bar = 0; bar < 3; ++bar) painter.fillRect(bar * 100, 0, 100, 200, QColor(bars[i][bar]));
    painter.end();
    ASSERT_TRUE(image.save(files.last(), nullptr, 95));
  }

  ProgramRun run;
  // Lone JPEG and PNG files are decoded ahead whatever the machine's memory.
  run.setPref(pref_key::AloneJpegOpenMode, 1);
  run.setPref(pref_key::AlonePNGOpenMode, 1);
  QRect window;
  ASSERT_NO_FATAL_FAILURE(startOnFolder(run, dir.path(), window));
  EXPECT_TRUE(showsBars(run, window, shown[0]));

  // Right to the last file, then Left back to the first: each page waits
  // until the file it goes to was processed ahead, except the first step
  // back, since nothing lies beyond the last file.
  const int order[] = {1, 2, 3, 2, 1, 0};
  const char* const keys[] = {"Right", "Right", "Right", "Left", "Left", "Left"};
  const QString prepared = QStringLiteral("Neighbour prepared: ");
  const QString takenOver = QStringLiteral("Prepared neighbour shown: ");
  const QString processing = QStringLiteral("Primary window processing for file ");
  int displays = 1;
  int preparedBefore = 0;  // lines preparing the next step's file before the last key
  for (int step = 0; step < 6; ++step) {
    const QString& file = files[order[step]];
    SCOPED_TRACE(qPrintable(file));
    const bool ahead = step != 3;
    if (ahead)
      ASSERT_TRUE(ProgramRun::pollUntil([&] { return run.logCount(prepared + file) > preparedBefore; }, kDisplayMs))
          << qPrintable(run.logLines().join('\n'));
    // The neighbour's frame was drawn ahead into the scene's spare slot.
    if (ahead) EXPECT_GE(run.logCount(prepared + file + QStringLiteral(" drawn ahead 1")), 1);
    if (step + 1 < 6) preparedBefore = run.logCount(prepared + files[order[step + 1]]);
    const int takenBefore = run.logCount(takenOver + file);
    const int processingBefore = run.logCount(processing + file);
    ASSERT_TRUE(run.sendKeys(QString::fromLatin1(keys[step])));
    ASSERT_TRUE(run.waitForDisplays(++displays, kDisplayMs)) << qPrintable(run.logLines().join('\n'));
    EXPECT_EQ(run.logCount(processing + file), processingBefore + 1);
    EXPECT_EQ(run.logCount(takenOver + file), takenBefore + (ahead ? 1 : 0));
    EXPECT_TRUE(showsBars(run, window, shown[order[step]]));
  }
  EXPECT_TRUE(run.closePolitely());
}

// End jumps to a file no prefetch has decoded. Its decode starts with the
// key; a decode that ends while the mark and the dimmed panels are painted
// has its processing started then, on a worker, and the open takes that
// result over; one that ends later is processed by the open. Either way the
// file is processed once and shows its own bars.
TEST(MainRoadRun, AFileNotDecodedAheadIsProcessedOnceAndShown) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const char* const bars[][3] = {{"red", "green", "blue"}, {"cyan", "magenta", "yellow"}};
  constexpr int kFiles = 12;
  QStringList files;
  for (int i = 0; i < kFiles; ++i) {
    kmo::test::ColourBarLayout layout;
    const auto& hues = bars[i + 1 < kFiles ? 0 : 1];
    layout.bars = {hues[0], hues[1], hues[2]};
    layout.width = 300;
    layout.height = 200;
    files << QDir(dir.path()).filePath(QStringLiteral("%1.dng").arg(i + 10));
    ASSERT_TRUE(kmo::test::writeColourBarDng(files.last().toStdString(), layout));
  }
  const QString last = files.last();

  ProgramRun run;
  QRect window;
  ASSERT_NO_FATAL_FAILURE(startOnFolder(run, dir.path(), window));
  EXPECT_TRUE(showsBars(run, window, QStringLiteral("rgb")));

  const QString processed = QStringLiteral("ColorProfile for \"%1\"").arg(last);
  const QString unpacked = QStringLiteral("raw data unpacked in");
  const int before = run.logLines().size();
  ASSERT_EQ(run.logCount(processed), 0) << "the last file was processed before the key";
  ASSERT_TRUE(run.sendKeys(QStringLiteral("End")));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("Opened ") + last, kDisplayMs))
      << qPrintable(run.logLines().join('\n'));
  EXPECT_TRUE(showsBars(run, window, QStringLiteral("cmy")));

  const QStringList lines = run.logLines().mid(before);
  const auto lineWith = [&lines](const QString& text) {
    for (int i = 0; i < lines.size(); ++i)
      if (lines[i].contains(text)) return i;
    return -1;
  };
  // How many of `in` hold every one of `texts`.
  const auto linesWith = [](const QStringList& in, const QStringList& texts) {
    return int(std::count_if(in.begin(), in.end(), [&](const QString& l) {
      return std::all_of(texts.begin(), texts.end(), [&](const QString& t) { return l.contains(t); });
    }));
  };
  const int opened = lineWith(QStringLiteral("Opened ") + last);
  ASSERT_GE(opened, 0);
  const QStringList upToOpen = lines.mid(0, opened);
  EXPECT_EQ(linesWith(upToOpen, {processed}), 1);
  EXPECT_EQ(linesWith(upToOpen, {unpacked, last}), 1);
  const int ahead = lineWith(QStringLiteral("Opening file processed ahead: ") + last);
  const int taken = lineWith(QStringLiteral("Prepared opening file shown: ") + last);
  if (ahead >= 0) {
    EXPECT_LT(lineWith(QStringLiteral("startOpeningFile dimmed gui")), ahead);
    EXPECT_LT(ahead, lineWith(QStringLiteral("fast lookup succeeded for ") + last));
    EXPECT_GT(taken, ahead);
    EXPECT_LT(taken, opened);
  } else {
    EXPECT_LT(taken, 0);
  }
  EXPECT_EQ(linesWith(lines, {QStringLiteral("Prepared opening file shown: ")}), taken >= 0 ? 1 : 0);
  EXPECT_TRUE(run.closePolitely());
}

// Whether the running program has a library of `name` mapped.
bool hasLibraryMapped(qint64 pid, const QString& name) {
  QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
  if (!maps.open(QIODevice::ReadOnly)) return false;
  return QString::fromLatin1(maps.readAll()).contains(name);
}

// The JPEG XL decoder library is no part of a start: a folder of plain DNGs
// opens without it, and a DNG whose samples lie in a JPEG XL tile shows its
// bars, decoded by the library the raw library opens when it meets the tile.
TEST(MainRoadRun, AJpegXlDngShowsItsBarsAndOnlyItBringsInTheJpegXlLibrary) {
  QTemporaryDir plain, jpegXl;
  ASSERT_TRUE(plain.isValid() && jpegXl.isValid());
  kmo::test::ColourBarLayout layout;
  layout.width = 320;
  layout.height = 208;
  layout.bars = {"red", "green", "blue"};
  ASSERT_TRUE(kmo::test::writeColourBarDng(QDir(plain.path()).filePath("01.dng").toStdString(), layout));
  layout.bars = {"blue", "yellow", "red"};
  layout.jpegXl = true;
  ASSERT_TRUE(kmo::test::writeColourBarDng(QDir(jpegXl.path()).filePath("01.dng").toStdString(), layout));

  ProgramRun run;
  // Starts on `folder`, sees its one file show `bars`, and tells whether the
  // library was mapped then; the program is closed again.
  const auto startShowing = [&run](const QString& folder, const QString& bars, bool& mapped) {
    run.clearLog();
    QRect window;
    ASSERT_NO_FATAL_FAILURE(startOnFolder(run, folder, window));
    EXPECT_TRUE(showsBars(run, window, bars)) << qPrintable(run.logLines().join('\n'));
    mapped = hasLibraryMapped(run.pid(), QStringLiteral("libjxl"));
    ASSERT_TRUE(run.closePolitely());
  };
  bool mapped = true;
  ASSERT_NO_FATAL_FAILURE(startShowing(plain.path(), QStringLiteral("rgb"), mapped));
  EXPECT_FALSE(mapped);
  ASSERT_NO_FATAL_FAILURE(startShowing(jpegXl.path(), QStringLiteral("byr"), mapped));
  EXPECT_TRUE(mapped);
}

TEST(MainRoadRun, ActiveFilmstripCellStandsOutInEveryTheme) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The same bars in every file, so that only the active cell tells the
  // thumbnails apart.
  for (const char* name : {"01.dng", "02.dng", "03.dng", "04.dng"}) {
    kmo::test::ColourBarLayout layout;
    layout.bars = {"green", "blue", "cyan"};
    layout.width = 300;
    layout.height = 200;
    ASSERT_TRUE(kmo::test::writeColourBarDng(QDir(dir.path()).filePath(name).toStdString(), layout));
  }
  struct theme_t {
    int tone, interfaceColor;
  };
  for (const theme_t& theme : {theme_t{32, 1}, theme_t{64, 2}, theme_t{210, 5}}) {
    SCOPED_TRACE(theme.tone);
    ProgramRun run;
    run.setPref(pref_key::BackgroundTone, theme.tone);
    run.setPref(pref_key::InterfaceColor, theme.interfaceColor);
    QRect window;
    ASSERT_NO_FATAL_FAILURE(startOnFolder(run, dir.path(), window));
    // The view shows the image; the screen is read once it has stopped
    // changing (the filmstrip's thumbnails in place).
    ASSERT_TRUE(run.waitForScreen([&](const QImage& s) { return barsShown(s, window) == QStringLiteral("gbc"); },
                                  kDisplayMs));
    QImage first = run.steadyScreen();
    ASSERT_FALSE(first.isNull());
    run.saveScreen(QDir::current().filePath(QStringLiteral("theme-%1-single.png").arg(theme.tone)));
    // The image view around the picture takes the background grey of the theme.
    const QRgb around = first.pixel(window.left() + window.width() * 3 / 10, window.top() + window.height() * 12 / 100);
    EXPECT_NEAR(qGray(around), theme.tone, 12);
    // The active cell moves from the first thumbnail to the second: the
    // two screenshots differ in those two cells only, and clearly (a frame
    // and a fill that stand out from the theme's other cells).
    ASSERT_TRUE(run.sendKeys(QStringLiteral("Right")));
    ASSERT_TRUE(run.waitForDisplays(2));
    // The active cell has moved once the band changes; the screen is read
    // when it has stopped changing.
    run.waitForScreen([&](const QImage& s) { return filmstripDifference(first, s, window, 16).first >= 0; }, kDisplayMs);
    QImage next = run.steadyScreen();
    if (next.isNull()) next = run.grabScreen();
    const band_difference_t moved = filmstripDifference(first, next, window, 16);
    ASSERT_GE(moved.first, 0) << "the active cell does not stand out in the filmstrip";
    EXPECT_LT(moved.first, window.left() + window.width() / 8);
    EXPECT_GT(moved.last - moved.first, window.width() / 8);
    EXPECT_LT(moved.last - moved.first, window.width() / 3);
    EXPECT_GT(moved.pixels, 1000);
    run.saveScreen(QDir::current().filePath(QStringLiteral("theme-%1-next.png").arg(theme.tone)));
    EXPECT_TRUE(run.closePolitely());
  }
}

// The bottom bar and the title follow the shown file, and closing the file
// leaves the empty view with the application's name. The screens are kept
// as file-shown.png and file-closed.png.
TEST(MainRoadRun, ClosingTheFileLeavesTheEmptyViewAndTheApplicationTitle) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(kmo::test::writeColourBarPair(dir.path().toStdString(), {"red", "green", "blue"},
                                            {"red", "green", "blue"}, 300, 200));

  ProgramRun run;
  // The name, folder and size always shown; room made for them on the bar.
  run.setPref(QStringLiteral("StatusBarItems"),
              QStringLiteral("FSB;sb_folderName:2;sb_fileName:2;sb_imageSize:2;sb_exposureControl:0;"
                             "sb_WBPresets:0;sb_WBTune:0;sb_contrastCurve:0;sb_USMButtons:0;"
                             "sb_InspectionButtons:0;sb_rotationControl:0;sb_ratingControl:0;sb_labelControl:0"));
  QRect window;
  ASSERT_NO_FATAL_FAILURE(startOnFolder(run, dir.path(), window));
  EXPECT_NE(run.waitForWindow(QStringLiteral("01.dng"), kDisplayMs), 0ul);
  EXPECT_TRUE(showsBars(run, window, QStringLiteral("rgb")));
  run.saveScreen(QDir::current().filePath("file-shown.png"));

  ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+u")));
  EXPECT_NE(run.waitForWindow(QStringLiteral("Kelmora"), kDisplayMs), 0ul);
  EXPECT_TRUE(showsBars(run, window, QString()));
  EXPECT_EQ(run.waitForWindow(QStringLiteral("01.dng"), 0), 0ul);
  run.saveScreen(QDir::current().filePath("file-closed.png"));
  EXPECT_TRUE(run.closePolitely());
}

// How many times the log shows the central area switched to `grid`.
int gridSwitches(const ProgramRun& run, bool grid) {
  const QString line = grid ? QStringLiteral("switchGrid: true false") : QStringLiteral("switchGrid: false false");
  return run.logCount(line);
}

bool waitForGridSwitches(const ProgramRun& run, bool grid, int count) {
  return ProgramRun::pollUntil([&] { return gridSwitches(run, grid) >= count; }, kDisplayMs);
}

TEST(MainRoadRun, GShowsTheThumbnailGridAndGAgainTheSameImage) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(kmo::test::writeColourBarPair(dir.path().toStdString(), {"red", "green", "blue"},
                                            {"blue", "yellow", "red"}, 300, 200));

  ProgramRun run;
  // The folder opens at its first image rather than in the grid.
  QRect window;
  ASSERT_NO_FATAL_FAILURE(startOnFolder(run, dir.path(), window));
  ASSERT_TRUE(showsBars(run, window, QStringLiteral("rgb")));

  ASSERT_TRUE(run.sendKeys(QStringLiteral("g")));
  ASSERT_TRUE(waitForGridSwitches(run, true, 1)) << qPrintable(run.logLines().join('\n'));
  // The grid's small cells replace the image's wide bars.
  EXPECT_TRUE(run.waitForScreen([&](const QImage& s) { return barsShown(s, window) != QStringLiteral("rgb"); },
                                kDisplayMs));
  run.saveScreen(QDir::current().filePath("main-road-grid.png"));

  ASSERT_TRUE(run.sendKeys(QStringLiteral("g")));
  ASSERT_TRUE(waitForGridSwitches(run, false, 1)) << qPrintable(run.logLines().join('\n'));
  EXPECT_TRUE(showsBars(run, window, QStringLiteral("rgb"))) << qPrintable(run.logLines().join('\n'));
  run.saveScreen(QDir::current().filePath("main-road-grid-back.png"));

  EXPECT_TRUE(run.closePolitely());
}

}  // namespace
}  // namespace program_run_main_road_run_test
