// The view position kept across a reopen in the built program: a large bar
// file shown at 100 % and dragged to its upper left corner stays on that
// corner when a changed preference opens the raw file again. The screens
// are kept in the test's build folder as view-position-*.png.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextStream>

#include "tests/support/program_run.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace program_run_view_position_run_test {

using kmo::test::ProgramRun;

namespace {

constexpr int kStartMs = 120000;
constexpr int kWaitMs = 60000;

QString logText(const ProgramRun& run) { return run.logLines().join(QLatin1Char('\n')); }

// A part of the view: between the side panels, above the filmstrip.
QRect viewArea(const QRect& window) {
  return QRect(window.left() + window.width() * 3 / 10, window.top() + window.height() * 3 / 20,
               window.width() / 5, window.height() * 2 / 5);
}

// The bar hues along the middle row of the view.
QString barsShown(const QImage& screen, const QRect& view) {
  return kmo::test::barsOnRow(screen, view.center().y(), view.left(), view.right(), view.width() / 20);
}

TEST(ViewPositionRun, ACornerShownAt100PercentIsShownAgainAfterAReopen) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  kmo::test::ColourBarLayout layout;
  // Six bars of 300 pixels: the image is wider than the view at 100 %, each
  // bar narrower than it.
  layout.bars = {"red", "green", "blue", "yellow", "cyan", "magenta"};
  layout.width = 1800;
  layout.height = 1200;
  const QString file = dir.filePath(QStringLiteral("large.dng"));
  ASSERT_TRUE(kmo::test::writeColourBarDng(file.toStdString(), layout));

  ProgramRun run;
  const QString edits = run.root() + QStringLiteral("/edits.txt");
  {
    QFile empty(edits);
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
  }
  ASSERT_TRUE(run.start({file}, {QStringLiteral("KMO_PREFS_EDITS=") + edits}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
  ASSERT_TRUE(run.waitForDisplays(1)) << qPrintable(logText(run));
  const QRect window = run.mainWindowRect();
  ASSERT_FALSE(window.isNull());
  const QRect view = viewArea(window);

  // 100 %: the middle of the image, its middle bars.
  const auto middleBars = [](const QString& bars) {
    return !bars.isEmpty() && !bars.contains(QLatin1Char('r')) && !bars.contains(QLatin1Char('m'));
  };
  ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+1")));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("Zoom ratio: 100%"), kWaitMs)) << qPrintable(logText(run));
  QImage middle;
  const bool centred = run.waitForScreen([&](const QImage& s) { return middleBars(barsShown(s, view)); }, kWaitMs,
                                         &middle);
  middle.save(QDir::current().filePath("view-position-middle.png"));
  ASSERT_TRUE(centred) << qPrintable(barsShown(middle, view));
  // Dragged towards the lower right, the view moves to the upper left
  // corner, where the first bar shows.
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(run.dragFrom(view.topLeft(), view.bottomRight()));
  QImage corner;
  run.waitForScreen([&](const QImage& s) { return barsShown(s, view).startsWith(QLatin1Char('r')); }, kWaitMs,
                    &corner);
  corner = run.steadyScreen();
  corner.save(QDir::current().filePath("view-position-corner.png"));
  const QString cornerBars = barsShown(corner, view);
  ASSERT_TRUE(cornerBars.startsWith(QLatin1Char('r'))) << qPrintable(cornerBars);

  // A preference that reopens the raw file.
  {
    QFile edit(edits);
    ASSERT_TRUE(edit.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
    QTextStream(&edit) << "i " << pref_key::UseCameraCrop << " 0\n";
  }
  const int displays = run.displaysEnded();
  ASSERT_TRUE(run.sendKeys(QStringLiteral("ctrl+comma")));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("Preferences applied and saved"), kWaitMs)) << qPrintable(logText(run));
  ASSERT_TRUE(run.waitForDisplays(displays + 1)) << qPrintable(logText(run));
  const QImage reopened = run.steadyScreen();
  reopened.save(QDir::current().filePath("view-position-reopened.png"));
  EXPECT_EQ(barsShown(reopened, view), cornerBars);
  EXPECT_EQ(reopened.copy(view), corner.copy(view)) << "the view shows another part of the image";
  EXPECT_TRUE(run.closePolitely());
}

}  // namespace
}  // namespace program_run_view_position_run_test
