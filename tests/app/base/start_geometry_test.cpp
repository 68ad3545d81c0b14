// The main window's start geometry.
#include "app/base/start_geometry.h"

#include <gtest/gtest.h>

namespace {

// Builds an input whose available area is the size of the first screen. Without a screen it falls
// back to 1920x1080, so the "no screen" row still gets a usable default area.
StartGeometryInput onScreens(const QRect& saved, QList<QRect> screens, int maximized = 0) {
  StartGeometryInput in;
  in.saved = saved;
  in.screens = screens;
  in.maximizedMarker = maximized;
  in.availableWidth = screens.isEmpty() ? 1920 : screens[0].width();
  in.availableHeight = screens.isEmpty() ? 1080 : screens[0].height();
  return in;
}

// Nothing known (no saved rectangle, no screen, no area): every record
// starts empty, and the default is taken from a zero area.
TEST(StartGeometry, RecordsStartEmpty) {
  // Left as constructed on purpose: the checks below pin the start values that onScreens() would
  // overwrite.
  const StartGeometryInput in;
  EXPECT_TRUE(in.saved.isNull());
  EXPECT_TRUE(in.screens.isEmpty());
  EXPECT_EQ(in.maximizedMarker, 0);
  EXPECT_EQ(in.availableWidth, 0);
  EXPECT_EQ(in.availableHeight, 0);
  EXPECT_FALSE(in.startupLogging);

  const StartGeometry g = chooseStartGeometry(in);
  EXPECT_FALSE(g.good);
  EXPECT_FALSE(g.useSaved);
  // With a zero area the smallest margins apply: left and top 10, right and bottom 0 - 6 = -6. The
  // width is then -6 - 10 + 1 = -15, which is the -15x-15 in the log line.
  EXPECT_EQ(g.geometry, QRect(QPoint(10, 10), QPoint(-6, -6)));
  EXPECT_EQ(g.log, QStringList{QStringLiteral("Use default geometry QRect(10,10 -15x-15)")});

  const StartGeometry chosen;
  EXPECT_TRUE(chosen.geometry.isNull() && chosen.saved.isNull() && chosen.log.isEmpty());
  EXPECT_FALSE(chosen.good || chosen.useSaved);
  // The actual rectangle differs from the empty one, yet no correction is asked for, because no
  // saved rectangle was accepted.
  const StartGeometryFix fix = startGeometryFix(chosen, QRect(1, 2, 3, 4));
  EXPECT_FALSE(fix.move || fix.resize);
  EXPECT_TRUE(fix.topLeft.isNull());
  // A default QSize is -1x-1 and therefore invalid, while a default QPoint is (0,0) and counts as
  // null.
  EXPECT_FALSE(fix.size.isValid());
}

// The default is 1200x900 at (100,100), or 1800x1200 when the area is both wider than 1900 and
// higher than 1200. A side that does not fit is replaced by margins, separately for width and
// height. Widths from 1201 to 1299 run from 50 to W - 21, and smaller ones from 10 to W - 6.
// Heights from 951 to 999 run from 30 to H - 31, and smaller ones from 10 to H - 6. So 1280x800
// gives x 50 to 1259 and y 10 to 794. At 1901x1201 the large size fits in width only, so y runs
// from 30 to 1170.
TEST(StartGeometry, DefaultFromTheAvailableArea) {
  const struct {
    int W, H;
    QRect expected;
  } cases[] = {
      {2560, 1440, QRect(100, 100, 1800, 1200)},
      {1440, 900, QRect(QPoint(100, 10), QPoint(1299, 894))},
      {1280, 800, QRect(QPoint(50, 10), QPoint(1259, 794))},
      {1024, 768, QRect(QPoint(10, 10), QPoint(1018, 762))},
      {1920, 1080, QRect(100, 100, 1200, 900)},
      {1900, 1000, QRect(100, 100, 1200, 900)},
      {1280, 990, QRect(QPoint(50, 30), QPoint(1259, 959))},
      // Each size limit at its value and one short of it.
      {1901, 1201, QRect(QPoint(100, 30), QPoint(1899, 1170))},
      {1900, 1201, QRect(100, 100, 1200, 900)},
      {1901, 1200, QRect(100, 100, 1200, 900)},
      {1299, 1000, QRect(QPoint(50, 100), QPoint(1278, 999))},
      {1200, 999, QRect(QPoint(10, 30), QPoint(1194, 968))},
      {1201, 951, QRect(QPoint(50, 30), QPoint(1180, 920))},
      {1300, 950, QRect(QPoint(100, 10), QPoint(1299, 944))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.W << "x" << c.H);
    // The null saved rectangle forces the default path, so the expected value depends on the area
    // alone.
    const StartGeometry g = chooseStartGeometry(onScreens(QRect(), {QRect(0, 0, c.W, c.H)}));
    EXPECT_FALSE(g.good);
    EXPECT_FALSE(g.useSaved);
    EXPECT_EQ(g.geometry, c.expected);
    // Only the last line is checked, as lines about the rejected saved rectangle may come before
    // it.
    EXPECT_TRUE(g.log.last().startsWith(QStringLiteral("Use default geometry")));
  }
}

// A saved rectangle needs more than 30 pixels of overlap in both directions on a screen, and a
// width above 100. QRect(1890, 1050, 500, 500) reaches a 1920x1080 screen with x 1890 to 1919,
// which is 30 pixels and too few. QRect(-469, -469, 500, 500) covers 0 to 30 on both axes, which
// is 31 and enough.
TEST(StartGeometry, SavedRectangleUsedWhenItOverlapsAScreen) {
  const QRect first(0, 0, 1920, 1080), second(1920, 0, 2560, 1440);
  const struct {
    const char* what;
    QList<QRect> screens;
    QRect saved;
    bool useSaved;
  } cases[] = {
      {"on the second screen", {first, second}, QRect(2000, 100, 1600, 1000), true},
      {"overlap of 30 pixels", {first}, QRect(1890, 1050, 500, 500), false},
      {"30 pixels wide only", {first}, QRect(1890, 100, 500, 500), false},
      {"30 pixels high only", {first}, QRect(100, 1050, 500, 500), false},
      {"overlap of 31 pixels", {first}, QRect(-469, -469, 500, 500), true},
      {"too narrow", {first}, QRect(10, 10, 80, 600), false},
      {"100 pixels wide", {first}, QRect(10, 10, 100, 600), false},
      {"101 pixels wide", {first}, QRect(10, 10, 101, 600), true},
      {"no screen", {}, QRect(10, 10, 800, 600), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const StartGeometry g = chooseStartGeometry(onScreens(c.saved, c.screens));
    EXPECT_EQ(g.useSaved, c.useSaved);
    // For a rejected rectangle only the flag is compared here; the default that replaces it has
    // its own test.
    if (c.useSaved) {
      EXPECT_EQ(g.geometry, c.saved);
    }
  }
}

// The marker alone makes the difference: with 0 the same rectangle comes back unchanged. With 1
// the left edge moves in by 12 and the right edge by 26, so the width goes from 1920 to 1882 while
// top and height stay.
TEST(StartGeometry, MaximizedWindowIsNarrowed) {
  const QRect screen(0, 0, 1920, 1080), saved(0, 0, 1920, 1000);
  EXPECT_EQ(chooseStartGeometry(onScreens(saved, {screen}, 0)).geometry, saved);
  const StartGeometry g = chooseStartGeometry(onScreens(saved, {screen}, 1));
  EXPECT_EQ(g.geometry, QRect(QPoint(12, 0), QPoint(1919 - 26, 999)));
  EXPECT_TRUE(g.log.contains(QStringLiteral("Saved geometry corrected by width-2 because of maximized window")));
}

TEST(StartGeometry, LogLinesAndStartupReport) {
  StartGeometryInput in = onScreens(QRect(10, 20, 800, 600), {QRect(0, 0, 1920, 1080)});
  in.startupLogging = true;
  const StartGeometry g = chooseStartGeometry(in);
  // The whole list is compared, so an extra, missing or reordered line fails. The intersection
  // equals the saved rectangle because that lies fully inside the screen.
  EXPECT_EQ(g.log, (QStringList{
                       "sc geo: QRect(0,0 1920x1080) saved QRect(10,20 800x600) intr: QRect(10,20 800x600)",
                       "STARTUP: Got saved geometry QRect(10,20 800x600)",
                       "GoodToUse= true",
                   }));
}

TEST(StartGeometry, OnlyAnAcceptedSavedRectangleIsReapplied) {
  // Too narrow to use: the default stays, however the saved one overlaps.
  const QRect narrow(-40, 10, 80, 600);  // 40 pixels on the screen
  // The rectangle covers x -40 to 39, so 40 pixels are on the screen and the overlap test passes.
  // Its width of 80 fails the separate width test, which is why good is true and useSaved is
  // false.
  const StartGeometry g = chooseStartGeometry(onScreens(narrow, {QRect(0, 0, 1920, 1080)}));
  ASSERT_TRUE(g.good);
  ASSERT_FALSE(g.useSaved);
  const StartGeometryFix kept = startGeometryFix(g, g.geometry);
  EXPECT_FALSE(kept.move || kept.resize);
  // The one line left is the report of the actual geometry; the failure and adjustment lines
  // appear only when something is corrected.
  EXPECT_EQ(kept.log.size(), 1);

  // Accepted, but the window system placed the window elsewhere.
  const QRect saved(200, 150, 900, 700);
  const StartGeometry accepted = chooseStartGeometry(onScreens(saved, {QRect(0, 0, 1920, 1080)}));
  // Position and size are compared separately against the saved rectangle. Only the width differs
  // here, 880 against 900, but the fix still carries the full size of 900x700.
  const StartGeometryFix fix = startGeometryFix(accepted, QRect(210, 180, 880, 700));
  EXPECT_TRUE(fix.move);
  EXPECT_EQ(fix.topLeft, QPoint(200, 150));
  EXPECT_TRUE(fix.resize);
  EXPECT_EQ(fix.size, QSize(900, 700));
  EXPECT_EQ(fix.log, (QStringList{
                         "Our geometry after setGeometry(): QRect(210,180 880x700)",
                         "Failed to set stored geometry right way",
                         "Adjusting top/left to QPoint(200,150)",
                         "Adjusting size to QSize(900, 700)",
                     }));

  // The saved rectangle set as it is: nothing to correct.
  const StartGeometry used = chooseStartGeometry(onScreens(QRect(0, 0, 900, 700), {QRect(0, 0, 1920, 1080)}));
  const StartGeometryFix none = startGeometryFix(used, used.geometry);
  EXPECT_FALSE(none.move || none.resize);
  EXPECT_EQ(none.log, QStringList{QStringLiteral("Our geometry after setGeometry(): QRect(0,0 900x700)")});
}

}  // namespace
