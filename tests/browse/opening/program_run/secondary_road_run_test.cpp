// A file sent to a secondary window in the built program: a folder of two
// colour-bar DNGs opens at 01.dng, the four-window layout is chosen, and
// 02.dng is sent to the first secondary window from its thumbnail's context
// menu ("Open in window", "Secondary window #1"). The window decodes and
// shows 02.dng's bars while the primary window keeps 01.dng's, and the
// commands on that window's file (copy from, swap, clear) turn usable. The screens
// are kept in the test's build folder as secondary-before.png and
// secondary-02.png.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>

#include "tests/support/program_run.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "vocab/pref_keys.h"

using kmo::test::ProgramRun;
using kmo::test::barsOnRow;

namespace {

constexpr int kStartMs = 120000;
constexpr int kDisplayMs = 60000;
// The filmstrip band and the bottom bar at the foot of the window.
constexpr int kFilmstripTop = 170;

// The bar hues along row `y` between `left` and `right`: runs of at least a
// twentieth of that width.
QString barsBetween(const QImage& screen, int y, int left, int right) {
  return barsOnRow(screen, y, left, right, (right - left) / 20);
}

// Every bar sequence a half of the window shows above the filmstrip.
QSet<QString> barsInHalves(const QImage& screen, const QRect& window) {
  QSet<QString> found;
  const int middle = window.left() + window.width() / 2;
  for (int y = window.top() + 40; y < window.bottom() - kFilmstripTop - 30; y += 8) {
    for (const QString& bars :
         {barsBetween(screen, y, window.left(), middle), barsBetween(screen, y, middle, window.right())})
      if (!bars.isEmpty()) found.insert(bars);
  }
  return found;
}

// The middle of the second filmstrip cell (02.dng's): the cells are 166
// pixels wide from the strip's left edge beside its close and settings
// buttons, their thumbnails above the name.
QPoint secondThumbnail(const QRect& window) {
  return QPoint(window.left() + 286, window.bottom() - 158);
}

// The bar sequences on screen once `wanted` shows among them, or after the
// display time when it does not: repaints trail the program's log lines.
QSet<QString> waitForBars(const ProgramRun& run, const QRect& window, const QString& wanted) {
  QSet<QString> shown;
  run.waitForScreen([&](const QImage& s) { return (shown = barsInHalves(s, window)).contains(wanted); }, kDisplayMs);
  return shown;
}

bool waitForLog(const ProgramRun& run, const QString& text, int count) {
  return ProgramRun::pollUntil([&] { return run.logCount(text) >= count; }, kDisplayMs);
}

TEST(SecondaryRoadRun, AFileSentToASecondaryWindowIsShownThereWhileThePrimaryKeepsItsOwn) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(kmo::test::writeColourBarPair(dir.path().toStdString(), {"red", "green", "blue"},
                                            {"blue", "yellow", "red"}, 300, 200));

  ProgramRun run;
  run.setPref(pref_key::GridFolderBrowse, 0);
  ASSERT_TRUE(run.start({dir.path()}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
  ASSERT_TRUE(run.waitForDisplays(1, kDisplayMs))
      << qPrintable(run.logLines().join('\n'));
  ASSERT_NE(run.waitForWindow(QStringLiteral("01.dng"), kDisplayMs), 0ul);

  // The four-window layout ("Window_Layout4"): the primary window's bars
  // then fit in the window's left half.
  ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+b")));
  const QRect window = run.mainWindowRect();
  ASSERT_FALSE(window.isNull());
  const QSet<QString> shownBefore = waitForBars(run, window, QStringLiteral("rgb"));
  run.saveScreen(QDir::current().filePath("secondary-before.png"));
  EXPECT_TRUE(shownBefore.contains(QStringLiteral("rgb"))) << qPrintable(QStringList(shownBefore.values()).join(' '));
  EXPECT_FALSE(shownBefore.contains(QStringLiteral("byr")));

  // With four windows and no file in the secondary ones, the commands
  // that take a secondary window's file are greyed.
  const auto windowCommands = [&run](int window) {
    QString out;
    for (const char* prefix : {"Window_CopyFrom", "Window_Swap", "Window_ClearWindow"})
      out += run.actionState(QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(window).toLatin1().constData())
                 .left(9) +
             QLatin1Char(' ');
    return out.trimmed();
  };
  const QString greyed = QStringLiteral("enabled=0 enabled=0 enabled=0");
  EXPECT_EQ(windowCommands(0), greyed);
  EXPECT_TRUE(run.actionState("Window_Copy1").startsWith(QLatin1String("enabled=1")))
      << qPrintable(run.actionState("Window_Copy1"));

  const QPoint thumbnail = secondThumbnail(window);
  // The context menu's first entry is "Open in window"; its first child
  // "Secondary window #1".
  ASSERT_TRUE(run.clickAt(thumbnail, 3, QStringLiteral("Down Right Return")));
  const QString second02 = QDir(dir.path()).filePath("02.dng");
  ASSERT_TRUE(waitForLog(run, QStringLiteral("OpenFile2AndDisplay: finally unlocking processing"), 1))
      << qPrintable(run.logLines().join('\n'));
  bool processedForWindow = false;
  for (const QString& line : run.logLines())
    processedForWindow |= line.contains(QLatin1String("Secondary window processing for file")) &&
                          line.contains(second02) && line.contains(QLatin1String("to window 0"));
  EXPECT_TRUE(processedForWindow) << qPrintable(run.logLines().join('\n'));
  const QSet<QString> shownAfter = waitForBars(run, window, QStringLiteral("byr"));
  run.saveScreen(QDir::current().filePath("secondary-02.png"));
  EXPECT_TRUE(shownAfter.contains(QStringLiteral("byr"))) << qPrintable(QStringList(shownAfter.values()).join(' '));
  EXPECT_TRUE(shownAfter.contains(QStringLiteral("rgb"))) << "the primary window no longer shows 01.dng";
  // The first secondary window's file can now be copied, swapped and
  // cleared; the second's commands stay greyed.
  const QString usable = QStringLiteral("enabled=1 enabled=1 enabled=1");
  EXPECT_TRUE(ProgramRun::pollUntil([&] { return windowCommands(0) == usable; }, kDisplayMs))
      << qPrintable(windowCommands(0));
  EXPECT_EQ(windowCommands(1), greyed);
  // The primary window still names 01.dng.
  EXPECT_NE(run.waitForWindow(QStringLiteral("01.dng"), kDisplayMs), 0ul);
  EXPECT_TRUE(run.closePolitely());
}

}  // namespace
