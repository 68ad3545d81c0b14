/*
 * Runs KMO_ZoomCommands on a real view and checks both the zoom it sets and the state it reports.
 * CommandsFixture supplies the view, a fake port in place of the main window and a fake search for
 * the nearest view. A test sets the start scale with f.view.zoom(), runs a command, then reads the
 * result from the view and from the marks and texts recorded in f.port. Passing true as the first
 * argument lets a command use the pointer, both for the point to hold still and for the window to
 * act on.
 */
#include "views/zoom_commands.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QSignalSpy>

#include "tests/views/zoom_fixture.h"
#include "vocab/pref_keys.h"

namespace {

using kmo::test::CommandsFixture;
using kmo::test::FakePort;
using kmo::test::FakeViews;
using kmo::test::ViewFixture;

// Starting at 100 %, six steps climb to 1000 %. The last expected value is repeated because the
// seventh step must leave the zoom at the top instead of passing it.
TEST(ZoomCommands, LadderStepsStopAtTheMaximum) {
  CommandsFixture f;
  f.view.zoom(1.0);
  const double expected[] = {150, 200, 300, 500, 700, 1000, 1000};
  for (double percent : expected) {
    f.commands.zoomPlus_ex(false);
    EXPECT_NEAR(f.percent(), percent, 1e-3);
  }
}

// One zoom step: the stored setting, the caller, the start and the percentage to land on. A
// positive direction runs zoomPlus_ex, the others run zoomMinus_ex.
struct step_case_t {
  const char* what;
  int zoomStep;
  bool fromAction;
  int direction;
  double fromPercent, expectedPercent;
};

// "ZoomStep" counts only for the zoom actions; the other callers walk the
// ladder. Below "ManualZoomMin" (5 %) a zoom out is refused.
const step_case_t stepCases[] = {
    {"x1.2 from 98 %", 1, true, +1, 98, 117.6},
    {"x1.2 from 85 % snaps to 100 %", 1, true, +1, 85, 100},
    {"x1.05 from 200 %", 0, true, +1, 200, 210},
    {"a step setting above 2 acts as 1", 7, true, -1, 120, 100},
    {"a step setting of 3 acts as 1", 3, true, -1, 120, 100},
    {"a step setting of 2 walks the ladder", 2, true, +1, 98, 100},
    {"a negative step setting acts as 0", -4, true, -1, 210, 200},
    {"buttons walk the ladder", 1, false, +1, 98, 100},
    {"the minimum stops a step from above", 2, false, -1, 6, 5},
    {"below the minimum the zoom stays", 2, false, -1, 4, 4},
    {"x1.2 below the minimum stays", 1, true, -1, 4, 4},
};

TEST(ZoomCommands, StepModesAndLimits) {
  for (const step_case_t& c : stepCases) {
    SCOPED_TRACE(c.what);
    CommandsFixture f;
    f.prefs.ints[pref_key::ZoomStep] = c.zoomStep;
    f.view.zoom(c.fromPercent / 100);
    if (c.direction > 0)
      f.commands.zoomPlus_ex(false, c.fromAction);
    else
      f.commands.zoomMinus_ex(false, c.fromAction);
    EXPECT_NEAR(f.percent(), c.expectedPercent, 1e-3);
  }
}

// View zoom and image-pixel zoom differ by the image scale factor over the pixel ratio, here 2 /
// 0.5 = 4. One ladder step from 100 % to 150 % therefore takes the view from 4.0 to 6.0, and
// actual pixels brings it back to 4.0 rather than to 1.0.
TEST(ZoomCommands, ZoomIsInImagePixelsOfTheView) {
  CommandsFixture f;
  f.view.imageScaleFactor = 2;
  f.view.pixelRatio = 0.5;
  f.view.zoom(4.0);  // 100 % of image pixels
  f.commands.zoomPlus_ex(false);
  EXPECT_NEAR(f.view.currentZoom(), 6.0, 1e-5);
  f.commands.actualPixels_ex(false);
  EXPECT_NEAR(f.view.currentZoom(), 4.0, 1e-5);
}

// With the automatic minimum on, a zoom out stops at the fit scale. The fit is 398 / 3001 =
// 0.1326, and the start is 1.1 times that, 0.1459 in image pixels or 0.0729 in the view at pixel
// ratio 2. The step must end at 0.0663 in the view, so the limit has to be compared in image
// pixels and divided by the ratio when applied.
TEST(ZoomCommands, MinimumFromTheFitScaleIsUsedAsImagePixels) {
  CommandsFixture f;
  f.prefs.ints[pref_key::ManualZoomMinAuto] = 1;
  f.view.pixelRatio = 2;
  const float fit = f.view.fitToZoomRatio(f.view.size(), KMO_FIT_SCREEN);  // 398 / 3001
  f.view.zoom(double(fit) * 1.1 / 2);  // just above the fit in image pixels
  f.commands.zoomMinus_ex(false);
  EXPECT_NEAR(f.view.currentZoom() * 2, fit, 1e-6);
}

TEST(ZoomCommands, PointUnderThePointerStaysWhenZoomingAtIt) {
  const QPointF points[] = {{-500, 300}, {800, -700}, {0, 0}};
  for (const QPointF& p : points) {
    SCOPED_TRACE(p.x());
    CommandsFixture f;
    f.view.zoom(0.3);
    // The view is centred beside the point, not on it. Otherwise a zoom around the viewport's
    // centre would hold the point in place just as well as a zoom around the pointer.
    f.view.centerOn(p + QPointF(100, 50));
    // The position is taken after scrolling and before zooming, so it is where the point really
    // lies when the command runs.
    const QPoint viewportPoint = f.onViewport(p);
    f.port.cursor = f.view.viewport()->mapToGlobal(viewportPoint);
    f.commands.zoomPlus_ex(true);
    EXPECT_NEAR(f.percent(), 50, 1e-3);
    // The scene point is still under the pointer, within a pixel.
    const QPointF after = f.view.transform().map(p) - f.view.transform().map(f.view.mapToScene(viewportPoint));
    EXPECT_LE(std::abs(after.x()), 1.0);
    EXPECT_LE(std::abs(after.y()), 1.0);
  }
}

// At 50 % the image leaves a border of 50 pixels on every side of the viewport, so a pointer at
// (2, 2) is outside it. The command then has no image point to hold and keeps the centre instead.
// The tolerance is in scene units, where one screen pixel at 70 % is about 1.4.
TEST(ZoomCommands, PointerOffTheImageKeepsTheVisibleCentre) {
  CommandsFixture f(600, 400);
  f.view.zoom(0.5);  // 300 x 200 in the 400 x 300 viewport
  const QPointF centre = f.viewportCentreOnScene();
  f.port.cursor = f.view.viewport()->mapToGlobal(QPoint(2, 2));
  f.commands.zoomPlus_ex(true);
  EXPECT_NEAR(f.percent(), 70, 1e-3);
  EXPECT_NEAR(f.viewportCentreOnScene().x(), centre.x(), 1.5);
  EXPECT_NEAR(f.viewportCentreOnScene().y(), centre.y(), 1.5);
}

TEST(ZoomCommands, RatioTextAndActualPixelsMark) {
  CommandsFixture f;
  struct label_case_t {
    double scale;
    const char* text;
    bool actual;
  };
  const label_case_t cases[] = {{1.0 / 3, "33.3%", false}, {1.5, "150%", false}, {1.0, "100%", true}};
  for (const label_case_t& c : cases) {
    SCOPED_TRACE(c.text);
    f.view.zoom(c.scale);
    // Setting the zoom on the view directly does not refresh the bar, so the update is called by
    // hand before the port is read.
    f.commands.updateSBzoomAndCursor();
    EXPECT_EQ(f.port.ratioText, QLatin1String(c.text));
    EXPECT_EQ(f.port.checks.value(QStringLiteral("ActualPixels")), c.actual);
  }
  // The toggle mark follows the toggle preset: 200 % by value 3.
  f.prefs.ints[pref_key::ToggleZoomValue] = 3;
  // The toggle mark depends on the current scale matching the preset. The toggle command itself
  // was not run.
  f.view.zoom(2.0);
  f.commands.updateSBzoomAndCursor();
  EXPECT_TRUE(f.port.checks.value(QStringLiteral("ToggleZoom")));
}

// The 400 x 300 viewport holds the image at 0.1 but not at 0.2, so dragging is switched on between
// the two updates. Across both of them the cursor is restored exactly once.
TEST(ZoomCommands, DragModeFollowsWhetherTheImageOverflows) {
  CommandsFixture f;
  f.view.zoom(0.1);  // 300 x 200
  f.commands.updateSBzoomAndCursor();
  EXPECT_EQ(f.view.dragMode(), QGraphicsView::NoDrag);
  f.view.zoom(0.2);  // 600 x 400
  f.commands.updateSBzoomAndCursor();
  EXPECT_EQ(f.view.dragMode(), QGraphicsView::ScrollHandDrag);
  EXPECT_EQ(f.port.cursorRestores, 1);
  // No shown image: the display is left alone.
  f.port.shown = false;
  // The old text is emptied first, so any text found afterwards could only come from the update
  // that must be skipped.
  f.port.ratioText.clear();
  f.commands.updateSBzoomAndCursor();
  EXPECT_TRUE(f.port.ratioText.isEmpty());
}

// The fit leaves 2 pixels of the viewport free and counts the image one pixel larger. For this
// tall image the height decides the screen fit, 298 / 4001 = 0.0745, while the width fit is 398 /
// 3001 = 0.1326. A following zoom step must end the fit mode as well as clear the marks.
TEST(ZoomCommands, FitCommandsSetTheirMarks) {
  CommandsFixture f(3000, 4000);
  f.view.zoom(1.0);
  // Both fits are the user's doing, and the zoom buttons follow each.
  QSignalSpy interacted(&f.view, &KMO_View_Base::ev_UserInteracted);
  // The buttons may have been enabled before this point, so the later checks count from here.
  const int enabled = f.port.enabled;
  f.commands.fitScreenSize_ex(false);
  EXPECT_EQ(interacted.count(), 1);
  EXPECT_EQ(f.port.enabled, enabled + 1);
  EXPECT_EQ(f.view.fitMode, KMO_FIT_SCREEN);
  EXPECT_NEAR(f.view.currentZoom(), 298.0 / 4001, 1e-6);
  EXPECT_TRUE(f.port.checks.value(QStringLiteral("FitToScreen")));
  EXPECT_TRUE(f.port.ratioChecked);
  f.commands.fitScreenWidth();
  EXPECT_EQ(interacted.count(), 2);
  EXPECT_EQ(f.port.enabled, enabled + 2);
  EXPECT_EQ(f.view.fitMode, KMO_FIT_WIDTH);
  EXPECT_NEAR(f.view.currentZoom(), 398.0 / 3001, 1e-6);
  EXPECT_FALSE(f.port.checks.value(QStringLiteral("FitToScreen")));
  EXPECT_TRUE(f.port.checks.value(QStringLiteral("FitToWidth")));
  f.commands.zoomMinus_ex(false);
  EXPECT_EQ(f.view.fitMode, KMO_FIT_NONE);
  EXPECT_FALSE(f.port.checks.value(QStringLiteral("FitToWidth")));
  EXPECT_FALSE(f.port.ratioChecked);
  f.commands.actualPixels_ex(false);
  EXPECT_TRUE(f.port.checks.value(QStringLiteral("ActualPixels")));
  EXPECT_DOUBLE_EQ(f.view.currentZoom(), 1.0);
}

// Either fit, after actual pixels or the toggled zoom, takes both of their
// marks off and leaves only its own on, also while no shown image gives the
// bar a scale to judge the marks by.
TEST(ZoomCommands, EitherFitTakesTheActualPixelsAndToggledZoomMarksOff) {
  for (bool shown : {true, false})
    for (bool width : {false, true}) {
      SCOPED_TRACE(testing::Message() << (width ? "fit width" : "fit screen") << (shown ? "" : ", no scale"));
      CommandsFixture f(3000, 4000);
      f.commands.actualPixels_ex(false);
      ASSERT_TRUE(f.port.checks.value(QStringLiteral("ActualPixels")));
      // No toggle command runs in this test, so the mark is planted to give the fit command
      // something to clear.
      f.port.checks[QStringLiteral("ToggleZoom")] = true;
      f.port.shown = shown;
      if (width)
        f.commands.fitScreenWidth();
      else
        f.commands.fitScreenSize_ex(false);
      // The default of true makes a missing entry fail: the command has to switch the mark off
      // explicitly, not merely leave it unset.
      EXPECT_FALSE(f.port.checks.value(QStringLiteral("ActualPixels"), true));
      EXPECT_FALSE(f.port.checks.value(QStringLiteral("ToggleZoom"), true));
      EXPECT_EQ(f.port.checks.value(QStringLiteral("FitToScreen")), !width);
      EXPECT_EQ(f.port.checks.value(QStringLiteral("FitToWidth")), width);
      EXPECT_TRUE(f.port.ratioChecked);
      EXPECT_EQ(f.view.fitMode, width ? KMO_FIT_WIDTH : KMO_FIT_SCREEN);
    }
}

// A zoom step either way after either fit command takes every fit mark off.
TEST(ZoomCommands, AStepEitherWayTakesTheFitMarksOff) {
  for (bool width : {false, true})
    for (int direction : {-1, +1}) {
      SCOPED_TRACE(testing::Message() << (width ? "fit width, " : "fit screen, ") << direction);
      CommandsFixture f(3000, 4000);
      f.view.zoom(1.0);
      if (width)
        f.commands.fitScreenWidth();
      else
        f.commands.fitScreenSize_ex(false);
      // Asserted first, since clearing a mark that was not set would prove nothing about the step.
      ASSERT_TRUE(f.port.checks.value(width ? QStringLiteral("FitToWidth") : QStringLiteral("FitToScreen")));
      if (direction > 0)
        f.commands.zoomPlus_ex(false);
      else
        f.commands.zoomMinus_ex(false);
      EXPECT_FALSE(f.port.checks.value(QStringLiteral("FitToScreen"), true));
      EXPECT_FALSE(f.port.checks.value(QStringLiteral("FitToWidth"), true));
      EXPECT_FALSE(f.port.ratioChecked);
    }
}

// The secondary view goes from 100 % to 150 %, back to actual pixels and then to the screen fit,
// while the primary stays at 50 %. The bar describes the primary window, so no mark or text may
// reach the port. The nearest-window setting is not stored at first, which counts as on; storing 0
// sends the same call to the primary, from 50 % to 70 %.
TEST(ZoomCommands, NearestSecondaryWindowZoomsAloneAndLeavesTheBarAlone) {
  CommandsFixture f;
  ViewFixture secondary(3000, 2000);
  secondary.view.windowNumber = 1;
  secondary.view.zoom(1.0);
  f.views.nearest = &secondary.view;
  f.views.nearestWindow = 1;
  f.view.zoom(0.5);
  f.commands.zoomPlus_ex(true);
  f.commands.actualPixels_ex(true);
  f.commands.fitScreenSize_ex(true);
  EXPECT_DOUBLE_EQ(f.view.currentZoom(), 0.5);
  EXPECT_EQ(secondary.view.fitMode, KMO_FIT_SCREEN);
  EXPECT_TRUE(f.port.checks.isEmpty());
  EXPECT_TRUE(f.port.ratioText.isEmpty());
  // Without the nearest-window setting the primary window is meant.
  f.prefs.ints[pref_key::MultiWindowZoomNearestWindow] = 0;
  f.commands.zoomPlus_ex(true);
  EXPECT_NEAR(f.view.currentZoom(), 0.7, 1e-6);
}

// When the nearest-window search finds no view, the commands act on the
// primary window and mark the bar as for it, whatever window number the
// search left behind.
TEST(ZoomCommands, ANearestSearchThatFindsNoViewMeansThePrimaryWindow) {
  CommandsFixture f;
  f.prefs.ints[pref_key::MultiWindowZoomNearestWindow] = 1;
  f.views.noViewFound = true;
  // Neither number is the primary's, which is -1 in this fixture. A command that trusted the
  // number left by the search would skip the bar.
  for (int left : {0, 2}) {
    SCOPED_TRACE(left);
    f.views.nearestWindow = left;
    // The port is cleared in each round, or marks from the previous round would satisfy the
    // checks.
    f.port.checks.clear();
    f.port.ratioChecked = false;
    f.view.zoom(0.5);
    f.commands.fitScreenSize_ex(true);
    EXPECT_EQ(f.view.fitMode, KMO_FIT_SCREEN);
    EXPECT_TRUE(f.port.checks.value(QStringLiteral("FitToScreen")));
    EXPECT_TRUE(f.port.ratioChecked);
    f.port.ratioText.clear();
    f.commands.zoomPlus_ex(true);
    EXPECT_FALSE(f.port.checks.value(QStringLiteral("FitToScreen"), true));
    EXPECT_FALSE(f.port.ratioText.isEmpty());
  }
}

// The fake search also returns null here, so each command has to cope with having no view at all.
// The reported zoom falls back to 1.0.
TEST(ZoomCommands, CommandsWithoutAPrimaryViewDoNothing) {
  KMO_Prefs prefs;
  FakePort port;
  FakeViews views;
  KMO_ZoomCommands commands(&prefs, &views, &port);
  commands.zoomPlus_ex(true);
  commands.zoomMinus_ex(true);
  commands.actualPixels_ex(true);
  commands.fitScreenSize_ex(true);
  commands.fitScreenWidth();
  commands.updateSBzoomAndCursor();
  EXPECT_FLOAT_EQ(commands.currentViewZoom(), 1.0f);
  EXPECT_TRUE(port.checks.isEmpty());
}

}  // namespace

// The marks and the drag mode at the edges of their ranges: 100 % is
// marked from just above 99 % to just below 101 %, the toggle preset
// within one percent of it; the image may be dragged once it passes the
// viewport less 15 pixels, in either direction.
TEST(ZoomCommands, MarksAndDragModeAtTheEdgesOfTheirRanges) {
  {
    CommandsFixture f;
    f.prefs.ints[pref_key::ToggleZoomValue] = 3;  // 200 %
    struct Case {
      double scale;
      bool actual, toggle;
    };
    // The values sit 0.05 percentage points either side of the 99 % and 101 % limits, and 0.1
    // either side of the limits around the 200 % preset, 198 % and 202 %.
    const Case edges[] = {{0.9895, false, false}, {0.9905, true, false}, {1.0095, true, false},
                          {1.0105, false, false}, {1.979, false, false},  {1.981, false, true},
                          {2.019, false, true},   {2.021, false, false}};
    for (const Case& c : edges) {
      SCOPED_TRACE(c.scale);
      f.view.zoom(c.scale);
      f.commands.updateSBzoomAndCursor();
      EXPECT_EQ(f.port.checks.value(QStringLiteral("ActualPixels")), c.actual);
      EXPECT_EQ(f.port.checks.value(QStringLiteral("ToggleZoom")), c.toggle);
    }
  }
  for (const bool tall : {false, true}) {
    SCOPED_TRACE(tall ? "tall" : "wide");
    CommandsFixture f(tall ? 2000 : 3000, tall ? 3000 : 2000);
    const QSize viewport = f.view.viewport()->size();
    // In a 400 x 300 viewport this gives 385 pixels for the wide image and 285 for the tall one.
    const double room = (tall ? viewport.height() : viewport.width()) - 15;
    for (const auto& [pixels, drags] : {std::pair<double, bool>{room - 0.25, false}, {room + 0.25, true}}) {
      SCOPED_TRACE(pixels);
      // The long side is 3000 in both shapes, so this zoom makes it exactly the wanted number of
      // pixels. The short side stays well inside its own limit, which leaves the long axis alone
      // to decide the drag mode.
      f.view.zoom(pixels / 3000);
      f.commands.updateSBzoomAndCursor();
      EXPECT_EQ(f.view.dragMode(), drags ? QGraphicsView::ScrollHandDrag : QGraphicsView::NoDrag);
    }
  }
}
