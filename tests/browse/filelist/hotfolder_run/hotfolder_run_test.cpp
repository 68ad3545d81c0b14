// Hot-folder mode in the built program: the program watches its empty
// folder, and a file copied into it is shown within the forced refresh
// period and a little more; the mode stays on for the next one.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "tests/support/program_run.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "vocab/pref_keys.h"

using kmo::test::ProgramRun;

namespace {

constexpr int kStartMs = 120000;
constexpr int kDisplayMs = 60000;
// The forced refresh period the program runs with by default, and the time allowed
// beyond it for the file to settle, be reported and open.
constexpr int kRefreshPeriodMs = 1500;
constexpr int kAllowanceMs = 2000;

// The share of the window's image area, above the filmstrip, whose pixels
// are strongly blue, yellow and red (the bars of the copied file).
bool showsBlueYellowRed(const QImage& screen, const QRect& window) {
  const int y = window.top() + window.height() * 2 / 5;
  int blue = 0, yellow = 0, red = 0;
  for (int x = window.left(); x <= window.right(); ++x) {
    const QRgb p = screen.pixel(x, y);
    const int r = qRed(p), g = qGreen(p), b = qBlue(p);
    blue += b > 120 && r < 80 && g < 80;
    yellow += r > 120 && g > 120 && b < 80;
    red += r > 120 && g < 80 && b < 80;
  }
  const int least = window.width() / 20;
  return blue >= least && yellow >= least && red >= least;
}

TEST(HotfolderRun, AFileCopiedIntoTheWatchedFolderIsShown) {
  QTemporaryDir dir, source;
  ASSERT_TRUE(dir.isValid() && source.isValid());
  kmo::test::ColourBarLayout bars;
  bars.bars = {"blue", "yellow", "red"};
  bars.width = 300;
  bars.height = 200;
  const QString made = QDir(source.path()).filePath("02.dng");
  ASSERT_TRUE(kmo::test::writeColourBarDng(made.toStdString(), bars));

  ProgramRun run;
  run.setSetting(QStringLiteral("LastUsed"), QStringLiteral("DisableHotfolderWarning"), true);
  // The folder opens at its first image rather than in the thumbnail grid.
  run.setPref(pref_key::GridFolderBrowse, 0);
  ASSERT_TRUE(run.start({dir.path()}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
  ASSERT_TRUE(run.sendKeys(QStringLiteral("alt+shift+h")));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("Feedback: Hotfolder mode"), kDisplayMs))
      << qPrintable(run.logLines().join('\n'));
  // The worker's first listing is done: a file copied from now on is new.
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("Hotfolder watching"), kDisplayMs))
      << qPrintable(run.logLines().join('\n'));

  QElapsedTimer sinceCopy;
  sinceCopy.start();
  ASSERT_TRUE(QFile::copy(made, QDir(dir.path()).filePath("02.dng")));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("Invoking open"), kDisplayMs))
      << qPrintable(run.logLines().join('\n'));
  EXPECT_LE(sinceCopy.elapsed(), kRefreshPeriodMs + kAllowanceMs);
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("OpenFileAndDisplay: finally unlocking processing"), kDisplayMs))
      << qPrintable(run.logLines().join('\n'));
  const QRect window = run.mainWindowRect();
  ASSERT_FALSE(window.isNull());
  // The repaint trails the log line.
  QImage screen;
  EXPECT_TRUE(run.waitForScreen([&](const QImage& s) { return showsBlueYellowRed(s, window); }, kDisplayMs, &screen))
      << qPrintable(run.logLines().join('\n'));
  screen.save(QDir::current().filePath(QStringLiteral("hotfolder_02.png")));
  EXPECT_TRUE(run.logContains(QStringLiteral("02.dng")));

  // The mode stays on: the next file is opened as well.
  ASSERT_TRUE(QFile::copy(made, QDir(dir.path()).filePath("03.dng")));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("Hofolder file found \"%1\"").arg(QDir(dir.path()).filePath("03.dng")),
                                 kDisplayMs))
      << qPrintable(run.logLines().join('\n'));
  EXPECT_TRUE(run.closePolitely());
}

}  // namespace
