// A list file given on the command line: its relative lines name files in
// two folders beside it; the program asks before it browses a fixed list,
// then shows the first listed file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>

#include "tests/support/program_run.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "tests/support/samples.h"

using kmo::test::ProgramRun;

namespace {

constexpr int kStartMs = 120000;
constexpr int kDisplayMs = 60000;

// Whether the middle row of the window's upper half (the image view) shows
// a red, then a green, then a blue run, each at least a twentieth of the
// width.
bool redGreenBlueShown(const QImage& screen, const QRect& window) {
  const int y = window.top() + window.height() * 2 / 5;
  const int minRun = window.width() / 20;
  QString seen;
  char run = 0;
  int length = 0;
  // One channel well above the two others.
  auto hue = [](QRgb p) -> char {
    const int r = qRed(p), g = qGreen(p), b = qBlue(p);
    if (r - std::max(g, b) > 60) return 'r';
    if (g - std::max(r, b) > 60) return 'g';
    if (b - std::max(r, g) > 60) return 'b';
    return 0;
  };
  for (int x = window.left(); x <= window.right() + 1; ++x) {
    const char h = x <= window.right() ? hue(screen.pixel(x, y)) : 0;
    if (h == run) {
      ++length;
      continue;
    }
    if (run && length >= minRun && (seen.isEmpty() || seen.back() != QLatin1Char(run))) seen += QLatin1Char(run);
    run = h;
    length = 1;
  }
  return seen == QLatin1String("rgb");
}

TEST(FixedListRun, ListFileOnTheCommandLineShowsItsFirstFile) {
  KMO_NEED_SAMPLES();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QDir root(dir.path());
  ASSERT_TRUE(root.mkpath("a") && root.mkpath("b"));
  kmo::test::ColourBarLayout bars;
  bars.bars = {"red", "green", "blue"};
  bars.width = 300;
  bars.height = 200;
  ASSERT_TRUE(kmo::test::writeColourBarDng(root.filePath("a/01.dng").toStdString(), bars));
  const QString sample = QString::fromStdString(kmo::test::samplePath("dng/canon_eos_6d.dng"));
  ASSERT_TRUE(QFile::copy(sample, root.filePath("b/canon_eos_6d.dng")));
  QFile list(root.filePath("LIST.txt"));
  ASSERT_TRUE(list.open(QIODevice::WriteOnly));
  list.write("a/01.dng\r\nb/canon_eos_6d.dng\r\n");
  list.close();

  ProgramRun run;
  ASSERT_TRUE(run.start({list.fileName()}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
  const unsigned long box = run.waitForWindow(QStringLiteral("Subfolder/fixed file list mode information"));
  ASSERT_NE(box, 0u) << qPrintable(run.logLines().join('\n'));
  ASSERT_TRUE(run.sendKeys(QStringLiteral("Return"), box));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("fillDirectoryCache sending fixed filelist size= 2"), kDisplayMs))
      << qPrintable(run.logLines().join('\n'));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("OpenFileAndDisplay: finally unlocking processing"), kDisplayMs))
      << qPrintable(run.logLines().join('\n'));
  EXPECT_TRUE(run.logContains(root.filePath("a/01.dng")));
  const QRect window = run.mainWindowRect();
  ASSERT_FALSE(window.isNull());
  // The repaint trails the log line.
  QImage shown;
  EXPECT_TRUE(run.waitForScreen([&](const QImage& s) { return redGreenBlueShown(s, window); }, kDisplayMs, &shown));
  shown.save(QStringLiteral(KMO_LIST_RUN_SCREENSHOT));
  EXPECT_TRUE(run.closePolitely());
}

}  // namespace
