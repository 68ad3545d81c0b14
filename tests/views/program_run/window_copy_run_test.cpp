// Copying between image windows in the built program: a folder of two
// colour-bar files opens at 01.dng; Alt+B shows the two-window layout and
// Y copies the primary image into the secondary window, which then shows
// the same bars; Right pages the primary window to 02.dng while the
// secondary window keeps 01.dng, and Ctrl+Y swaps the two. The screens are
// kept in the test's build folder as window_copy_*.png. Copies asked for
// while the thumbnail grid covers the windows change nothing; the windows
// take copies once they are on screen.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>

#include <functional>

#include "tests/support/program_run.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "vocab/pref_keys.h"

using kmo::test::ProgramRun;
using kmo::test::barHue;

namespace {

constexpr int kStartMs = 120000;
constexpr int kDisplayMs = 60000;
constexpr int kScreenMs = 60000;

// The images along a row through the upper half of the window, left to
// right: for each, its bar hues. Bars of one image touch; images are parted
// by at least a few pixels of something else (the windows' separator and
// background, the side panels). Runs shorter than a fortieth of the window
// (antialiased edges, icons) do not count as bars.
QStringList imagesAlong(const QImage& screen, const QRect& window) {
  const int y = window.top() + window.height() * 2 / 5;
  const int minRun = window.width() / 40;
  QStringList images;
  QString bars;
  char run = 0;
  int length = 0, gap = 0;
  auto close = [&] {
    if (run && length >= minRun && (bars.isEmpty() || bars.back() != QLatin1Char(run))) bars += QLatin1Char(run);
  };
  for (int x = window.left(); x <= window.right() + 1; ++x) {
    const char h = x <= window.right() ? barHue(screen.pixel(x, y)) : 0;
    if (h && h == run) {
      ++length;
      continue;
    }
    close();
    run = h;
    length = 1;
    gap = h ? 0 : gap + 1;
    if (gap == 3 && !bars.isEmpty()) {
      images << bars;
      bars.clear();
    }
  }
  if (!bars.isEmpty()) images << bars;
  return images;
}

bool waitForImages(const ProgramRun& run, const QRect& window, const QStringList& expected, QStringList* seen) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < kScreenMs) {
    *seen = imagesAlong(run.grabScreen(), window);
    if (*seen == expected) return true;
    QThread::msleep(100);
  }
  return false;
}

TEST(WindowCopyRun, CopyToTheSecondWindowShowsTheSameBarsAndSwapExchangesThem) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(kmo::test::writeColourBarPair(dir.path().toStdString(), {"red", "green", "blue", "yellow"},
                                            {"blue", "yellow", "red"}, 400, 200));

  ProgramRun run;
  run.setPref(pref_key::GridFolderBrowse, 0);
  ASSERT_TRUE(run.start({dir.path()}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
  ASSERT_TRUE(run.waitForDisplays(1)) << qPrintable(run.logLines().join('\n'));
  const QRect window = run.mainWindowRect();
  ASSERT_FALSE(window.isNull());
  const QString shots = QDir(QStringLiteral(KMO_TEST_OUTPUT_DIR)).absolutePath();
  QStringList seen;

  // Two windows, the secondary one still empty.
  ASSERT_TRUE(run.sendKeys(QStringLiteral("alt+b")));
  EXPECT_TRUE(waitForImages(run, window, {"rgby"}, &seen)) << qPrintable(seen.join(" | "));
  run.saveScreen(shots + QStringLiteral("/window_copy_layout.png"));

  // The copy: both windows show the same bars; nothing is decoded again.
  ASSERT_TRUE(run.sendKeys(QStringLiteral("y")));
  const bool copied = waitForImages(run, window, {"rgby", "rgby"}, &seen);
  run.saveScreen(shots + QStringLiteral("/window_copy_copied.png"));
  EXPECT_TRUE(copied) << qPrintable(seen.join(" | "));
  EXPECT_TRUE(run.logContains(QStringLiteral("rgb textures to scene 0")));
  EXPECT_EQ(run.displaysEnded(), 1);

  // The primary window pages on; the secondary one keeps its copy.
  ASSERT_TRUE(run.sendKeys(QStringLiteral("Right")));
  ASSERT_TRUE(run.waitForDisplays(2));
  EXPECT_TRUE(waitForImages(run, window, {"byr", "rgby"}, &seen)) << qPrintable(seen.join(" | "));
  run.saveScreen(shots + QStringLiteral("/window_copy_paged.png"));

  // The swap: 02.dng goes to the secondary window and 01.dng is opened in
  // the primary one.
  ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+y")));
  ASSERT_TRUE(run.waitForDisplays(3));
  const bool swapped = waitForImages(run, window, {"rgby", "byr"}, &seen);
  run.saveScreen(shots + QStringLiteral("/window_copy_swapped.png"));
  EXPECT_TRUE(swapped) << qPrintable(seen.join(" | "));

  EXPECT_TRUE(run.closePolitely());
}

// A long key sequence in the thumbnail grid, with the settings of an
// earlier run, each key followed by Escape: the two-window layout chosen
// in the grid (Alt+B) has a secondary window that was never on screen, and
// the copy into it (Alt+Y) and from it (Shift+Y) must do nothing. Back in
// the single-image view the window takes a copy.
TEST(WindowCopyRun, CopiesIntoAWindowTheGridCoversDoNothingUntilItIsShown) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(kmo::test::writeColourBarPair(dir.path().toStdString(), {"red", "green", "blue", "yellow"},
                                            {"blue", "yellow", "red"}, 400, 200));
  ProgramRun run;
  ASSERT_TRUE(run.start({dir.path()}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
  ASSERT_TRUE(run.closePolitely(30000));
  ASSERT_EQ(run.exitCode(), 0);

  // The debug log goes on from the first run.
  ASSERT_TRUE(run.start({dir.path()}));
  ASSERT_TRUE(ProgramRun::pollUntil([&] { return run.logCount(QStringLiteral("STARTUP COMPLETED in")) >= 2; },
                                    kStartMs))
      << qPrintable(run.output());
  ASSERT_TRUE(run.ping(kDisplayMs));
  const char* const keys[] = {"ctrl+shift+F5", "ctrl+shift+f", "alt+o",       "alt+shift+o", "alt+shift+h",
                              "alt+shift+h",   "alt+shift+s",  "alt+shift+s", "shift+g",     "alt+shift+F10",
                              "ctrl+g",        "ctrl+shift+F6", "alt+shift+F7", "ctrl+shift+F7", "ctrl+period",
                              "shift+Left",  "ctrl+slash",   "ctrl+i",      "ctrl+d",      "alt+b",
                              "alt+y",       "shift+y"};
  for (const char* key : keys) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(run.sendKeys(QLatin1String(key)));
    // The answer comes once the key's command has run (and put up its box).
    ASSERT_TRUE(run.ping(kDisplayMs)) << qPrintable(run.output());
    ASSERT_TRUE(run.sendKeysToFocus(QStringLiteral("Escape")));
    for (int i = 0; i < 3 && run.mappedWindowCount() > 1; ++i) {
      ASSERT_TRUE(run.ping(kDisplayMs));
      run.sendKeysToFocus(QStringLiteral("Escape"));
    }
    ASSERT_TRUE(run.ping(kDisplayMs)) << qPrintable(run.output());
  }
  EXPECT_FALSE(run.logContains(QStringLiteral("rgb textures to scene 0")));

  // The single-image view puts the windows on screen: now Y copies.
  ASSERT_TRUE(run.sendKeys(QStringLiteral("g")));
  ASSERT_TRUE(run.waitForDisplays(1)) << qPrintable(run.logLines().join('\n'));
  ASSERT_TRUE(run.sendKeys(QStringLiteral("y")));
  EXPECT_TRUE(run.waitForLogLine(QStringLiteral("rgb textures to scene 0"), kDisplayMs))
      << qPrintable(run.logLines().join('\n'));
  ASSERT_TRUE(run.ping(kDisplayMs));
  EXPECT_TRUE(run.closePolitely(30000));
  EXPECT_EQ(run.exitCode(), 0);
}

}  // namespace
