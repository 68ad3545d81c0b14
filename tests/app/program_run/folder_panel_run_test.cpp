// The folder panel in the built program: a folder given on the command line
// is opened, and the panel shows the tree opened down to it with its row
// marked, the favourite folders below. The screen is kept in the test's
// build folder as folder-panel.png. Refreshing the subfolder tree of a file
// opened again in a second run keeps the program alive, and keeps the
// current folder marked and in view in a tree taller than its panel. A
// Ctrl-click on a folder starts the tree at it. A click on the current
// file's folder leaves a fixed file list for that folder. A tree started
// at a folder far down shows that folder's subfolders and keeps them
// through a full refresh; a folder opened again after Close File is marked.
#include <gtest/gtest.h>

#include <cstdlib>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <memory>

#include "tests/support/program_run.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace program_run_folder_panel_run_test {

using kmo::test::ProgramRun;

namespace {

constexpr int kStartMs = 120000;
constexpr int kDisplayMs = 60000;

bool waitForDisplay(const ProgramRun& run) {
  return ProgramRun::pollUntil([&] { return run.logContains(QStringLiteral("OpenFileAndDisplay: finally unlocking processing")); }, kDisplayMs);
}

// Two images the program shows without a raw decoder.
void writeImages(const QString& folder) {
  QDir().mkpath(folder);
  for (const auto& [name, colour] : {std::pair{"a.png", Qt::darkCyan}, std::pair{"b.png", Qt::darkYellow}}) {
    QImage image(640, 426, QImage::Format_RGB32);
    image.fill(QColor(colour));
    QPainter(&image).fillRect(120, 80, 400, 260, Qt::white);
    image.save(QDir(folder).filePath(QString::fromLatin1(name)));
  }
}

// A point inside the marked row of the folder panel, at the window's left
// above `bottom` (by default the middle of the window); null when none
// shows. The marked row is the top edge of a band of one neutral grey,
// lighter than the panel's background above it and flat below the edge,
// over a long run. The band's grey follows the interface theme; the
// panel's title bars are gradients.
QPoint markedRowPoint(const QImage& screen, const QRect& window, int bottom = -1) {
  if (bottom < 0) bottom = window.top() + window.height() / 2;
  const int right = window.left() + window.width() / 4;
  auto grey = [&](int x, int y) {
    const QColor c = screen.pixelColor(x, y);
    return std::abs(c.red() - c.green()) < 4 && std::abs(c.green() - c.blue()) < 4 ? c.green() : -1;
  };
  // The darkest neutral grey of the three pixels above: a row scrolled to
  // the top of the tree has the tree's two-pixel frame right above it and
  // the title bar's gradient above that.
  auto darkestAbove = [&](int x, int y) {
    int darkest = -1;
    for (int dy = 1; dy <= 3; ++dy) {
      const int g = grey(x, y - dy);
      if (g >= 0 && (darkest < 0 || g < darkest)) darkest = g;
    }
    return darkest;
  };
  auto edgeAt = [&](int x, int y) {
    const int v = grey(x, y);
    const int above = darkestAbove(x, y);
    return v >= 80 && above >= 0 && above <= v - 20 && grey(x, y + 3) == v && grey(x, y + 5) == v;
  };
  for (int y = window.top() + 4; y < bottom; ++y) {
    int run = 0;
    for (int x = window.left(); x < right; ++x) {
      run = edgeAt(x, y) ? run + 1 : 0;
      if (run < window.width() / 30) continue;
      // Well inside the band, away from the branch marks at its left.
      int end = x;
      while (end + 1 < right && edgeAt(end + 1, y)) ++end;
      return QPoint(end - 8, y + 5);
    }
  }
  return QPoint();
}

bool markedRowInFolderPanel(const QImage& screen, const QRect& window, int bottom = -1) {
  return !markedRowPoint(screen, window, bottom).isNull();
}

// A folder of the test's own at a depth of its own: the tree indents each
// row by its depth from the file system's root, and the narrow panel shows
// rows only a few levels deep, so the photos must not lie as deep as the
// temporary folder (TMPDIR) may. Under /tmp where it can be written, else
// in the temporary folder.
std::unique_ptr<QTemporaryDir> shallowFolder() {
  auto dir = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/kmo-panel-XXXXXX"));
  if (!dir->isValid()) dir = std::make_unique<QTemporaryDir>();
  return dir;
}

// Starts the program at `folder`, opened at its first image, and waits
// until the folder tree shows the folder's row marked. The tree fills the
// top of the panel column: `bottom` receives where to stop looking, above
// the favourites and the EXIF panel (whose scroll bar and alternating rows
// are grey bands as well).
void startWithTreeRowMarked(ProgramRun& run, const QString& folder, QRect& window, int& bottom) {
  run.setPref(pref_key::GridFolderBrowse, 0);
  ASSERT_TRUE(run.start({folder}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
  ASSERT_TRUE(waitForDisplay(run)) << qPrintable(run.logLines().join(QLatin1Char('\n')));
  window = run.mainWindowRect();
  bottom = window.top() + window.height() * 3 / 10;
  ASSERT_TRUE(run.waitForScreen([&](const QImage& s) { return markedRowInFolderPanel(s, window, bottom); },
                                kDisplayMs));
}

// The folder tree's part of the panel column: from below the menu bar down
// to `bottom`, over the tree's width.
QRect treeArea(const QRect& window, int bottom) {
  return QRect(QPoint(window.left(), window.top() + 30), QPoint(window.left() + window.width() / 5, bottom - 10));
}

// How many pixels of the folder icons' blue the tree shows: none while
// it shows no row.
int folderIconPixels(const QImage& screen, const QRect& area) {
  int pixels = 0;
  const QRect r = area.intersected(screen.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      const QColor c = screen.pixelColor(x, y);
      if (c.blue() > 170 && c.blue() > c.red() + 60 && c.green() > c.red()) ++pixels;
    }
  return pixels;
}

// Eighty day folders, each with a subfolder "raw", in a shallow folder of
// `photos`' own, the images in "day 75" far down the tree; the program
// started there as startWithTreeRowMarked does, and settled.
void startOnALongTree(ProgramRun& run, std::unique_ptr<QTemporaryDir>& photos, QRect& window, int& bottom) {
  photos = shallowFolder();
  const QString pictures = QDir(photos->path()).filePath(QStringLiteral("Pictures"));
  for (int i = 0; i < 80; ++i) QDir().mkpath(pictures + QStringLiteral("/day %1/raw").arg(i, 2, 10, QLatin1Char('0')));
  const QString day = pictures + QStringLiteral("/day 75");
  writeImages(day);
  ASSERT_NO_FATAL_FAILURE(startWithTreeRowMarked(run, day, window, bottom));
  ASSERT_TRUE(run.waitUntilIdle(kDisplayMs));
}

}  // namespace

TEST(FolderPanelRun, TheTreeOpensDownToTheOpenFolderWithTheFavouritesBelow) {
  ProgramRun run;
  const std::unique_ptr<QTemporaryDir> photos = shallowFolder();
  const QString pictures = QDir(photos->path()).filePath(QStringLiteral("Pictures"));
  const QString day = pictures + QStringLiteral("/trip 2024/day 1");
  writeImages(day);
  QDir().mkpath(pictures + QStringLiteral("/trip 2024/day 2"));
  run.setSetting(QStringLiteral("LastUsed"), QStringLiteral("favoriteFoldersList"),
                 QStringList{pictures, pictures + QStringLiteral("/trip 2024")});

  // The folder opens at its first image rather than in the thumbnail grid.
  run.setPref(pref_key::GridFolderBrowse, 0);
  ASSERT_TRUE(run.start({day}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
  ASSERT_TRUE(waitForDisplay(run)) << qPrintable(run.logLines().join(QLatin1Char('\n')));
  EXPECT_TRUE(run.waitForLogLine(QStringLiteral("Created full-featured folders tree backend"), kDisplayMs));
  EXPECT_TRUE(run.waitForLogLine(QStringLiteral("Started: 1"), kDisplayMs));
  // The tree opens down to the folder as its levels are listed.
  const QRect window = run.mainWindowRect();
  QImage screen;
  EXPECT_TRUE(run.waitForScreen([&](const QImage& s) { return markedRowInFolderPanel(s, window); }, kDisplayMs, &screen));
  EXPECT_TRUE(screen.save(QDir::current().filePath(QStringLiteral("folder-panel.png"))));
  ASSERT_TRUE(run.closePolitely());
  EXPECT_EQ(run.exitCode(), 0) << qPrintable(run.output());
}

// How often the folder tree was built anew for volumes that came or went
// (another program's mounts, on a shared machine): its rows move then.
int treeRebuilds(const ProgramRun& run) {
  return run.logCount(QStringLiteral("New drive arrived")) + run.logCount(QStringLiteral("added to unmounted list"));
}

// A click on the open folder's row with Ctrl held starts the folder tree
// at that folder; the limit is kept for the next start.
TEST(FolderPanelRun, CtrlClickOnATreeFolderStartsTheTreeThere) {
  // Not deep, so that the row is wide enough to find beside its name.
  const std::unique_ptr<QTemporaryDir> photos = shallowFolder();
  const QString day = QDir(photos->path()).filePath(QStringLiteral("day 1"));
  writeImages(day);
  QDir().mkpath(day + QStringLiteral("/../day 2"));
  // A click that met a tree rebuilt between the look and the click landed
  // on whatever row moved there: the run is made again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    ProgramRun run;
    QRect window;
    int bottom = 0;
    ASSERT_NO_FATAL_FAILURE(startWithTreeRowMarked(run, day, window, bottom));
    ASSERT_TRUE(run.waitUntilIdle(kDisplayMs));
    const int rebuilds = treeRebuilds(run);
    const QPoint row = markedRowPoint(run.steadyScreen(kDisplayMs), window, bottom);
    ASSERT_FALSE(row.isNull());

    ASSERT_TRUE(run.clickAtPoint(row, 1, 1, QStringLiteral("ctrl")));
    ASSERT_TRUE(run.waitUntilIdle(kDisplayMs)) << qPrintable(run.output());
    const bool moved = treeRebuilds(run) != rebuilds;
    ASSERT_TRUE(run.closePolitely());
    EXPECT_EQ(run.exitCode(), 0) << qPrintable(run.output());
    if (moved && attempt < 2) continue;
    EXPECT_EQ(
        QDir(run.setting(QStringLiteral("LastUsed"), QStringLiteral("FoldersPathFilter")).toString()).absolutePath(),
        QDir(day).absolutePath());
    return;
  }
}

// With the limit kept at start (Reset folder tree filtering on start
// off), a tree started at the open folder (Ctrl+T) starts there again at
// the next start, as the filter bar says, and the limit is kept once more;
// once that folder is gone, the next start shows no limit and drops it.
TEST(FolderPanelRun, TheTreeStartsAgainAtTheFolderItWasLimitedToWhileThatFolderLasts) {
  ProgramRun run;
  const std::unique_ptr<QTemporaryDir> photos = shallowFolder();
  const QString day = QDir(photos->path()).filePath(QStringLiteral("day 1"));
  const QString other = QDir(photos->path()).filePath(QStringLiteral("day 2"));
  writeImages(day);
  writeImages(other);
  QDir().mkpath(day + QStringLiteral("/raw"));
  run.setPref(pref_key::ResetFoldersFiltering, 0);
  QRect window;
  int bottom = 0;
  ASSERT_NO_FATAL_FAILURE(startWithTreeRowMarked(run, day, window, bottom));
  ASSERT_TRUE(run.waitUntilIdle(kDisplayMs));
  ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+t")));
  ASSERT_TRUE(run.waitUntilIdle(kDisplayMs));
  const QImage limited = run.steadyScreen(kDisplayMs);
  ASSERT_FALSE(limited.isNull());
  ASSERT_TRUE(run.closePolitely());
  const QString limitKey = QStringLiteral("FoldersPathFilter");
  ASSERT_EQ(run.setting(QStringLiteral("LastUsed"), limitKey).toString(), day);

  const auto startAgain = [&](const QString& folder) {
    run.clearLog();
    ASSERT_TRUE(run.start({folder}));
    ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
    ASSERT_TRUE(waitForDisplay(run)) << qPrintable(run.logLines().join(QLatin1Char('\n')));
    ASSERT_TRUE(run.waitUntilIdle(kDisplayMs));
  };
  ASSERT_NO_FATAL_FAILURE(startAgain(day));
  const QImage again = run.steadyScreen(kDisplayMs);
  ASSERT_FALSE(again.isNull());
  EXPECT_EQ(again.copy(treeArea(window, bottom)), limited.copy(treeArea(window, bottom)))
      << "the tree does not start at the folder it was limited to";
  EXPECT_TRUE(run.actionState("FilterCancel").startsWith(QStringLiteral("enabled=1")));
  ASSERT_TRUE(run.closePolitely());
  EXPECT_EQ(run.setting(QStringLiteral("LastUsed"), limitKey).toString(), day);

  ASSERT_TRUE(QDir(day).removeRecursively());
  ASSERT_NO_FATAL_FAILURE(startAgain(other));
  EXPECT_TRUE(run.actionState("FilterCancel").startsWith(QStringLiteral("enabled=0")))
      << "the filter bar names a folder that is gone";
  ASSERT_TRUE(run.closePolitely());
  EXPECT_FALSE(run.hasSetting(QStringLiteral("LastUsed"), limitKey));
}

// The second run opens the tree down to the remembered folder, whose rows
// the tree reads after its parent: the refresh (Alt+Shift+F4) then carries
// the tree's indexes across the re-read folders.
TEST(FolderPanelRun, RefreshingTheSubfolderTreeOfAFileOpenedAgainKeepsTheProgramAlive) {
  ProgramRun run;
  const std::unique_ptr<QTemporaryDir> photos = shallowFolder();
  const QString day = QDir(photos->path()).filePath(QStringLiteral("Pictures/trip 2024/day 1"));
  writeImages(day);
  QDir().mkpath(day + QStringLiteral("/../day 2/inner"));
  const QString file = day + QStringLiteral("/a.png");
  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE(start);
    ASSERT_TRUE(run.start({file}));
    ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
    ASSERT_TRUE(ProgramRun::pollUntil([&] { return run.displaysEnded() >= start; }, kDisplayMs))
        << qPrintable(run.logLines().join(QLatin1Char('\n')));
    ASSERT_TRUE(run.ping(kDisplayMs));
    if (start == 1) {
      ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+q")));
      ASSERT_TRUE(run.waitForExit(30000));
      ASSERT_EQ(run.exitCode(), 0) << qPrintable(run.output());
    }
  }
  for (int press = 0; press < 3; ++press) {
    ASSERT_TRUE(run.sendKeys(QStringLiteral("alt+shift+F4")));
    ASSERT_TRUE(run.ping(kDisplayMs)) << qPrintable(run.output());
  }
  ASSERT_TRUE(run.closePolitely(30000));
  EXPECT_EQ(run.exitCode(), 0) << qPrintable(run.output());
}
// A folder far down a long list of siblings: the tree scrolls to show it.
// Refreshing the subfolder tree (Alt+Shift+F4) re-reads the tree from its
// root; the current folder stays marked and scrolled into view.
TEST(FolderPanelRun, RefreshingTheSubfolderTreeKeepsTheCurrentFolderMarkedInView) {
  ProgramRun run;
  QRect window;
  int bottom = 0;
  std::unique_ptr<QTemporaryDir> photos;
  ASSERT_NO_FATAL_FAILURE(startOnALongTree(run, photos, window, bottom));

  for (int press = 0; press < 2; ++press) {
    SCOPED_TRACE(press);
    ASSERT_TRUE(run.sendKeys(QStringLiteral("alt+shift+F4")));
    ASSERT_TRUE(run.ping(kDisplayMs)) << qPrintable(run.output());
    const QImage screen = run.steadyScreen(kDisplayMs);
    ASSERT_FALSE(screen.isNull());
    screen.save(QDir::current().filePath(QStringLiteral("folder-panel-refreshed.png")));
    EXPECT_TRUE(markedRowInFolderPanel(screen, window, bottom));
  }
  ASSERT_TRUE(run.closePolitely());
  EXPECT_EQ(run.exitCode(), 0) << qPrintable(run.output());
}

// Browsing a fixed file list that names one file of a folder of two, a
// click on that file's folder in the tree, answered OK to the question
// about leaving the list, shows the folder's own list.
TEST(FolderPanelRun, ClickingTheCurrentFilesFolderLeavesAFileListForTheFolder) {
  const std::unique_ptr<QTemporaryDir> photos = shallowFolder();
  const QString day = QDir(photos->path()).filePath(QStringLiteral("day 1"));
  writeImages(day);
  const QString list = QDir(photos->path()).filePath(QStringLiteral("picks.txt"));
  QFile picks(list);
  ASSERT_TRUE(picks.open(QIODevice::WriteOnly));
  picks.write((day + QStringLiteral("/a.png\n")).toUtf8());
  picks.close();
  // A click that met a tree rebuilt between the look and the click landed
  // on whatever row moved there: the run is made again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    ProgramRun run;
    run.setSetting(QStringLiteral("LastUsed"), QStringLiteral("DisableFixedFileListWarning"), true);
    run.setPref(pref_key::GridFolderBrowse, 0);
    ASSERT_TRUE(run.start({list}));
    ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
    ASSERT_TRUE(run.waitForLogLine(QStringLiteral("fillDirectoryCache sending fixed filelist size= 1"), kDisplayMs));
    ASSERT_TRUE(waitForDisplay(run)) << qPrintable(run.logLines().join(QLatin1Char('\n')));
    const QRect window = run.mainWindowRect();
    const int bottom = window.top() + window.height() * 3 / 10;
    ASSERT_TRUE(run.waitForScreen([&](const QImage& s) { return markedRowInFolderPanel(s, window, bottom); },
                                  kDisplayMs));
    ASSERT_TRUE(run.waitUntilIdle(kDisplayMs));
    const int rebuilds = treeRebuilds(run);
    const QPoint row = markedRowPoint(run.steadyScreen(kDisplayMs), window, bottom);
    ASSERT_FALSE(row.isNull());
    const bool movedBeforeClick = treeRebuilds(run) != rebuilds;

    run.clearLog();
    ASSERT_TRUE(run.clickAtPoint(row));
    const unsigned long box = run.waitForWindow(QStringLiteral("Subfolder browse mode cancellation"), kDisplayMs);
    bool confirmed = false, listed = false;
    if (box != 0) {
      // Cancel is the box's default button: the focus goes over to OK.
      EXPECT_TRUE(run.sendKeys(QStringLiteral("Tab space"), box));
      confirmed = run.waitForLogLine(QStringLiteral("Indirect transition to normal mode confirmed by user"), kDisplayMs);
      listed = run.waitForLogLine(QStringLiteral("getFileList: Received thumbnails filelist 2"), kDisplayMs);
    }
    const bool moved = movedBeforeClick || treeRebuilds(run) > 0;
    if (!(box != 0 && confirmed && listed) && moved && attempt < 2) {
      run.closePolitely();
      continue;
    }
    ASSERT_NE(box, 0ul) << qPrintable(run.windowTitles().join(QStringLiteral(", ")));
    EXPECT_TRUE(confirmed) << qPrintable(run.logLines().join(QLatin1Char('\n')));
    EXPECT_TRUE(listed) << qPrintable(run.logLines().join(QLatin1Char('\n')));
    ASSERT_TRUE(run.closePolitely());
    EXPECT_EQ(run.exitCode(), 0) << qPrintable(run.output());
    return;
  }
}

// Start Folder tree at current folder (Ctrl+T) on a tree scrolled far down
// shows the folder's subfolders from the top; Refresh full folder tree
// (Ctrl+Shift+F5) keeps the tree started there, as the bar still says.
TEST(FolderPanelRun, ATreeStartedAtAFolderFarDownShowsItsSubfoldersAndKeepsThemThroughARefresh) {
  ProgramRun run;
  QRect window;
  int bottom = 0;
  std::unique_ptr<QTemporaryDir> photos;
  ASSERT_NO_FATAL_FAILURE(startOnALongTree(run, photos, window, bottom));

  ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+t")));
  ASSERT_TRUE(run.waitUntilIdle(kDisplayMs));
  QImage limited = run.steadyScreen(kDisplayMs);
  ASSERT_FALSE(limited.isNull());
  EXPECT_GT(folderIconPixels(limited, treeArea(window, bottom)), 50) << "the limited tree shows no folder";

  ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+shift+F5")));
  ASSERT_TRUE(run.waitUntilIdle(kDisplayMs));
  const QImage refreshed = run.steadyScreen(kDisplayMs);
  ASSERT_FALSE(refreshed.isNull());
  EXPECT_EQ(refreshed.copy(treeArea(window, bottom)), limited.copy(treeArea(window, bottom)))
      << "the refreshed tree no longer starts at the folder";
  ASSERT_TRUE(run.closePolitely());
  EXPECT_EQ(run.exitCode(), 0) << qPrintable(run.output());
}

// Close File (Ctrl+U) folds the tree; the same folder opened again from
// File > Open Folder > Recent folders is marked in the tree and in view.
TEST(FolderPanelRun, TheFolderOpenedAgainAfterCloseFileIsMarkedInTheTree) {
  ProgramRun run;
  QRect window;
  int bottom = 0;
  std::unique_ptr<QTemporaryDir> photos;
  ASSERT_NO_FATAL_FAILURE(startOnALongTree(run, photos, window, bottom));
  ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+u")));
  ASSERT_TRUE(run.waitUntilIdle(kDisplayMs));
  ASSERT_TRUE(run.waitForScreen([&](const QImage& s) { return !markedRowInFolderPanel(s, window, bottom); },
                                kDisplayMs));

  // The recent folders follow their title in the submenu; the entries of
  // one submenu stand at equal steps. The pointer ends over the image view.
  const QPoint title = run.openMenuFor("RecentFoldersTitle");
  ASSERT_FALSE(title.isNull());
  QPoint hot, slides;
  ASSERT_EQ(run.menuPlace(ProgramRun::actionRow("HotfolderMode"), &hot), QLatin1String("item"));
  ASSERT_EQ(run.menuPlace(ProgramRun::actionRow("SlideShowMode"), &slides), QLatin1String("item"));
  const int displays = run.displaysEnded();
  ASSERT_TRUE(run.clickAtPoint(title + QPoint(0, slides.y() - hot.y())));
  ASSERT_TRUE(run.waitForDisplays(displays + 1, kDisplayMs)) << qPrintable(run.logLines().join(QLatin1Char('\n')));
  EXPECT_TRUE(run.waitForScreen([&](const QImage& s) { return markedRowInFolderPanel(s, window, bottom); },
                                kDisplayMs))
      << "the folder opened again is not marked in view";
  ASSERT_TRUE(run.closePolitely());
  EXPECT_EQ(run.exitCode(), 0) << qPrintable(run.output());
}

}  // namespace program_run_folder_panel_run_test
