// The interface theme in the built program: for three background and
// interface greys the panels and the image view take their
// greys from the theme, in single-image mode and in the thumbnail grid. The
// screens are kept in the test's build folder as
// interface-<tone>-single.png and interface-<tone>-grid.png; the histogram,
// statistics and rating panels, the filmstrip cells and the check marks of
// the checked files are to be looked at there.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <cstdlib>
#include <functional>

#include "tests/support/program_run.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace program_run_interface_theme_run_test {

using kmo::test::ProgramRun;

namespace {

constexpr int kStartMs = 120000;
constexpr int kDisplayMs = 60000;

bool waitFor(const std::function<bool()>& done) {
  return ProgramRun::pollUntil([&] { return done(); }, kDisplayMs);
}

// The share of the pixels of `area` that are a neutral grey within 4 of
// `tone`.
double toneShare(const QImage& screen, const QRect& area, int tone) {
  int hits = 0, all = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb p = screen.pixel(x, y);
      ++all;
      const bool neutral = std::abs(qRed(p) - qGreen(p)) <= 2 && std::abs(qGreen(p) - qBlue(p)) <= 2;
      if (neutral && std::abs(qGreen(p) - tone) <= 4) ++hits;
    }
  }
  return all ? double(hits) / all : 0.0;
}

// The side columns of the window, where the panels dock: a fifth of its
// width on either side, between the menu bar and the filmstrip.
QRect leftPanels(const QRect& w) {
  return QRect(w.left() + 4, w.top() + w.height() / 10, w.width() / 5, w.height() / 2);
}
QRect rightPanels(const QRect& w) {
  return QRect(w.right() - w.width() / 5, w.top() + w.height() / 10, w.width() / 5 - 4, w.height() / 2);
}

// The image's wide bars along the middle row of the view's upper half.
QString wideBars(const QImage& screen, const QRect& w) {
  return kmo::test::barsOnRow(screen, w.top() + w.height() * 2 / 5, w.left(), w.right(), w.width() / 20);
}

// Whether both panel columns take the interface grey.
bool panelsTakeTheGrey(const QImage& screen, const QRect& window, int grey) {
  return toneShare(screen, leftPanels(window), grey) > 0.35 && toneShare(screen, rightPanels(window), grey) > 0.35;
}

TEST(InterfaceThemeRun, PanelsAndViewFollowTheThemeInBothModes) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const char* name : {"01.dng", "02.dng", "03.dng", "04.dng"}) {
    kmo::test::ColourBarLayout layout;
    layout.bars = {"red", "green", "blue"};
    layout.width = 300;
    layout.height = 200;
    ASSERT_TRUE(kmo::test::writeColourBarDng(QDir(dir.path()).filePath(name).toStdString(), layout));
  }
  struct theme_t {
    int tone, interfaceColor, interfaceGrey;
  };
  for (const theme_t& theme : {theme_t{32, 1, 32}, theme_t{64, 2, 64}, theme_t{210, 5, 210}}) {
    SCOPED_TRACE(theme.tone);
    ProgramRun run;
    run.setPref(pref_key::BackgroundTone, theme.tone);
    run.setPref(pref_key::InterfaceColor, theme.interfaceColor);
    run.setPref(pref_key::GridFolderBrowse, 0);
    ASSERT_TRUE(run.start({dir.path()}));
    ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
    ASSERT_TRUE(waitFor([&] { return run.displaysEnded() >= 1; })) << qPrintable(run.logLines().join('\n'));
    // Every file checked, so that the thumbnails show their check marks.
    ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+a")));
    const QRect window = run.mainWindowRect();
    ASSERT_FALSE(window.isNull());
    // The image drawn, the panels in place.
    QImage single;
    run.waitForScreen(
        [&](const QImage& s) {
          return wideBars(s, window) == QStringLiteral("rgb") && panelsTakeTheGrey(s, window, theme.interfaceGrey);
        },
        kDisplayMs, &single);
    single.save(QDir::current().filePath(QStringLiteral("interface-%1-single.png").arg(theme.tone)));
    // The panels' backgrounds take the interface grey on both sides (about
    // half of those columns), and the view around the image the background.
    EXPECT_GT(toneShare(single, leftPanels(window), theme.interfaceGrey), 0.35);
    EXPECT_GT(toneShare(single, rightPanels(window), theme.interfaceGrey), 0.35);
    const QRgb around = single.pixel(window.left() + window.width() * 3 / 10, window.top() + window.height() * 12 / 100);
    EXPECT_NEAR(qGray(around), theme.tone, 6);

    ASSERT_TRUE(run.sendKeys(QStringLiteral("g")));
    ASSERT_TRUE(waitFor([&] { return run.logCount(QStringLiteral("switchGrid: true false")) >= 1; }))
        << qPrintable(run.logLines().join('\n'));
    // The grid drawn in place of the image's wide bars.
    QImage grid;
    run.waitForScreen(
        [&](const QImage& s) {
          return wideBars(s, window) != QStringLiteral("rgb") && panelsTakeTheGrey(s, window, theme.interfaceGrey);
        },
        kDisplayMs, &grid);
    grid.save(QDir::current().filePath(QStringLiteral("interface-%1-grid.png").arg(theme.tone)));
    EXPECT_GT(toneShare(grid, leftPanels(window), theme.interfaceGrey), 0.35);
    EXPECT_GT(toneShare(grid, rightPanels(window), theme.interfaceGrey), 0.35);
    EXPECT_TRUE(run.closePolitely());
  }
}

}  // namespace
}  // namespace program_run_interface_theme_run_test
