// The check marks of the thumbnail list in the built program, with fresh
// settings (the single-file keys act on the checked files): Ctrl+A checks
// every file, the Select menu then offers "Unselect all files" and "Save
// Selection to file", and Ctrl+D clears the marks again; reloading the
// folder, also with its thumbnails database cleared, keeps the marks.
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

#include "tests/support/program_run.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace program_run_selection_run_test {

using kmo::test::ProgramRun;

namespace {

constexpr int kStartMs = 120000;
constexpr int kWaitMs = 60000;
constexpr int kFiles = 7;

// One-colour pictures in name order, none of them white.
bool writePictures(const QDir& folder) {
  const QColor colours[kFiles] = {Qt::red, Qt::green, Qt::blue, Qt::cyan, Qt::magenta, Qt::yellow, Qt::darkRed};
  for (int i = 0; i < kFiles; ++i) {
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(colours[i]);
    if (!image.save(folder.filePath(QStringLiteral("%1.png").arg(i + 1, 2, 10, QLatin1Char('0'))))) return false;
  }
  return true;
}

// The check marks the filmstrip shows in the lower third of the main
// window: each is a white box (with a dark tick) in a corner of its
// thumbnail, a patch of at least 60 white pixels; the names below the
// thumbnails and the bottom bar's icons are thin strokes.
int checkMarks(const QImage& screen, const QRect& window) {
  const QRect area = QRect(window.left(), window.top() + window.height() * 2 / 3, window.width(),
                           window.height() / 3)
                         .intersected(screen.rect());
  const auto white = [&](int x, int y) {
    const QRgb p = screen.pixel(x, y);
    return qRed(p) >= 245 && qGreen(p) >= 245 && qBlue(p) >= 245;
  };
  std::vector<char> seen(size_t(area.width()) * size_t(area.height()), 0);
  const auto at = [&](int x, int y) -> char& {
    return seen[size_t(y - area.top()) * size_t(area.width()) + size_t(x - area.left())];
  };
  int marks = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      if (at(x, y) || !white(x, y)) continue;
      int pixels = 0;
      QRect box(x, y, 1, 1);
      std::vector<QPoint> todo{QPoint(x, y)};
      at(x, y) = 1;
      while (!todo.empty()) {
        const QPoint p = todo.back();
        todo.pop_back();
        ++pixels;
        box = box.united(QRect(p, QSize(1, 1)));
        for (const QPoint& n : {p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1), p - QPoint(0, 1)})
          if (area.contains(n) && !at(n.x(), n.y()) && white(n.x(), n.y())) {
            at(n.x(), n.y()) = 1;
            todo.push_back(n);
          }
      }
      if (pixels >= 60 && box.width() <= 30 && box.height() <= 30) ++marks;
    }
  return marks;
}

// The darkest grey of the text of the open menu's entry for the command,
// 255 when its entry is not found. A disabled entry is drawn in a lighter
// grey than an enabled one.
int entryDarkness(const ProgramRun& run, const QImage& screen, const char* id) {
  QPoint centre;
  if (run.menuPlace(ProgramRun::actionRow(id), &centre) != QLatin1String("item")) return 255;
  int darkest = 255;
  for (int y = centre.y() - 6; y <= centre.y() + 6; ++y)
    for (int x = centre.x() - 150; x <= centre.x() + 150; ++x)
      if (screen.rect().contains(x, y)) darkest = std::min(darkest, qGray(screen.pixel(x, y)));
  return darkest;
}

// Opens the Select menu from the menu bar and tells, for each command,
// whether its entry is drawn as enabled: as dark as "Select all files",
// which a listed folder always enables. Closes the menu again.
std::vector<bool> selectMenuEntriesEnabled(ProgramRun& run, const std::vector<const char*>& ids) {
  std::vector<bool> enabled;
  if (run.openMenuFor("SelectAll").isNull() || !run.waitUntilIdle(kWaitMs)) return enabled;
  const QImage screen = run.steadyScreen(kWaitMs);
  const int reference = entryDarkness(run, screen, "SelectAll");
  if (reference < 255)
    for (const char* id : ids) enabled.push_back(entryDarkness(run, screen, id) <= reference + 40);
  run.sendKeysToFocus(QStringLiteral("Escape"));
  run.waitUntilIdle(kWaitMs);
  return enabled;
}

class SelectionRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(writePictures(QDir(dir.path())));
  }

  // Starts at the folder (fresh settings open it in the grid) and goes to
  // the single-image view with its filmstrip.
  void startInFilmstrip() {
    ASSERT_TRUE(run.start({dir.path()}));
    ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
    ASSERT_TRUE(run.waitUntilIdle(kWaitMs));
    ASSERT_TRUE(run.sendKeys(QStringLiteral("g")));
    ASSERT_TRUE(run.waitUntilIdle(kWaitMs));
    window = run.mainWindowRect();
    ASSERT_FALSE(window.isNull());
  }

  // Waits until the filmstrip shows `count` check marks.
  bool waitForMarks(int count, int timeoutMs = kWaitMs) {
    return run.waitForScreen([&](const QImage& s) { return checkMarks(s, window) == count; }, timeoutMs);
  }

  int marksNow() { return checkMarks(run.steadyScreen(kWaitMs), window); }

  QTemporaryDir dir;
  ProgramRun run;
  QRect window;
};

TEST_F(SelectionRun, CtrlDUnchecksWhatCtrlAChecked) {
  ASSERT_NO_FATAL_FAILURE(startInFilmstrip());
  const std::vector<const char*> ids{"DeSelectAll", "SaveSelectionToFile"};
  EXPECT_EQ(marksNow(), 0);
  EXPECT_EQ(selectMenuEntriesEnabled(run, ids), std::vector<bool>({false, false}));

  ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+a")));
  ASSERT_TRUE(waitForMarks(kFiles)) << marksNow();
  EXPECT_EQ(selectMenuEntriesEnabled(run, ids), std::vector<bool>({true, true}));

  ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+d")));
  EXPECT_TRUE(waitForMarks(0)) << marksNow();
  EXPECT_EQ(selectMenuEntriesEnabled(run, ids), std::vector<bool>({false, false}));
  ASSERT_TRUE(run.closePolitely());
  EXPECT_EQ(run.exitCode(), 0) << qPrintable(run.crashReport());
}

// A culling selection survives reading the folder again: Reload current
// folder (Ctrl+Shift+F4) and File > Reload > Clear thumbnails database.
TEST_F(SelectionRun, ReloadingTheFolderKeepsTheCheckMarks) {
  ASSERT_NO_FATAL_FAILURE(startInFilmstrip());
  ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+a")));
  ASSERT_TRUE(waitForMarks(kFiles)) << marksNow();
  const QString delivered = QStringLiteral("getFileList: Received thumbnails filelist %1").arg(kFiles);

  run.clearLog();
  ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+shift+F4")));
  ASSERT_TRUE(run.waitForLogLine(delivered, kWaitMs)) << qPrintable(run.logLines().join('\n'));
  ASSERT_TRUE(run.waitUntilIdle(kWaitMs));
  EXPECT_EQ(marksNow(), kFiles);

  // Each way on its own: every file checked again.
  ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+a")));
  ASSERT_TRUE(waitForMarks(kFiles)) << marksNow();
  run.clearLog();
  ASSERT_TRUE(run.chooseMenuCommand("ClearThumbsDB"));
  const unsigned long box = run.waitForWindow(QStringLiteral("Disk thumbnail cache cleanup"), kWaitMs);
  ASSERT_NE(box, 0ul) << qPrintable(run.windowTitles().join(", "));
  ASSERT_TRUE(run.sendKeys(QStringLiteral("Return"), box));
  ASSERT_TRUE(run.waitForLogLine(delivered, kWaitMs)) << qPrintable(run.logLines().join('\n'));
  ASSERT_TRUE(run.waitUntilIdle(kWaitMs));
  EXPECT_EQ(marksNow(), kFiles);
  ASSERT_TRUE(run.closePolitely());
  EXPECT_EQ(run.exitCode(), 0) << qPrintable(run.crashReport());
}

}  // namespace
}  // namespace program_run_selection_run_test
