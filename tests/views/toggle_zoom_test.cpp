// The toggle between the preset zoom and the zoom a window had before.
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "tests/views/zoom_fixture.h"
#include "vocab/pref_keys.h"

namespace {

using kmo::test::CommandsFixture;
using kmo::test::ViewFixture;

// Drives commands.toggleZoom() on a fixture view and checks what it leaves behind: the view's
// scale and fit mode, the zoom remembered for the window, and the marks and percentage text sent
// to the port. Remembered zooms sit in views.toggleZooms, slot 0 for the primary window and slot n
// + 1 for secondary window n. A positive slot is a ratio to return to, while -1 records that the
// window was fitted. Going up to the preset writes the slot; going back from it only reads it.
const QString toggleZoom = QStringLiteral("ToggleZoom");

// The mode is set along with the scale because the toggle tells a fitted window from one that
// merely has a small zoom: the first is remembered as -1, the second as its ratio.
void fitToWindow(KMO_View_Base& view) {
  view.fitMode = KMO_FIT_SCREEN;
  view.fitImageToScreenSize(view.viewport()->size(), false);
}

TEST(ToggleZoom, FittedWindowGoesToActualPixelsAndBack) {
  CommandsFixture f;
  fitToWindow(f.view);
  const double fitted = f.view.currentZoom();
  // The fit has to lie well below the 100 % preset, or the first toggle would go back instead of
  // up.
  ASSERT_LT(fitted, 0.5);

  f.commands.toggleZoom();
  EXPECT_DOUBLE_EQ(f.view.currentZoom(), 1.0);
  EXPECT_EQ(f.view.fitMode, KMO_FIT_NONE);
  // The fit is remembered as a mode, not as its scale, so the way back fits the picture anew.
  EXPECT_FLOAT_EQ(f.views.toggleZooms[0], -1.0f);
  EXPECT_TRUE(f.port.checks.value(toggleZoom));
  EXPECT_TRUE(f.port.checks.value(QStringLiteral("ActualPixels")));
  // The default of true makes this fail when the mark was never set at all, not only when it was
  // set wrongly.
  EXPECT_FALSE(f.port.checks.value(QStringLiteral("FitToScreen"), true));
  EXPECT_FALSE(f.port.checks.value(QStringLiteral("FitToWidth"), true));
  EXPECT_EQ(f.port.ratioText, QStringLiteral("100%")) << "the bar shows the new zoom";

  f.commands.toggleZoom();
  EXPECT_EQ(f.view.fitMode, KMO_FIT_SCREEN);
  EXPECT_NEAR(f.view.currentZoom(), fitted, 1e-9);
  EXPECT_FALSE(f.port.checks.value(toggleZoom, true));
}

// Each case starts from one zoom and one remembered value and toggles once. The two preset
// settings work together: value 5 takes the custom percentage, while value 3 means 200 % whatever
// the custom one says.
TEST(ToggleZoom, PresetAndRememberedZooms) {
  struct Case {
    const char* what;
    int presetValue, presetCustom;
    double from;
    float remembered;
    double expected;  // view scale; 0 for a fit to the window
    // Differs from the value before only where the toggle goes up to the preset; on the way back
    // the slot keeps what it had.
    float rememberedAfter;
  };
  // The rows around 100 % pin the tolerance: from 0.995 or 1.005 the window goes back to the
  // remembered 0.25, but from 0.989 it goes up to 1.0 and remembers 0.989. The last two rows pin
  // the smallest usable memory: 0.011 is restored, 0.009 gives a fit.
  const Case cases[] = {
      {"below the preset: to 100 %, the old zoom remembered", 1, 100, 0.5, 0.0f, 1.0, 0.5f},
      {"at 100.5 % the window counts as at the preset", 1, 100, 1.005, 0.25f, 0.25, 0.25f},
      {"above the preset: back to the remembered zoom", 1, 100, 2.0, 0.5f, 0.5, 0.5f},
      {"never toggled: a fit to the window", 1, 100, 1.0, 0.0f, 0.0, 0.0f},
      {"custom preset of 400 %", 5, 400, 1.0, 0.0f, 4.0, 1.0f},
      {"preset 200 % of the zoom list", 3, 100, 1.0, 0.0f, 2.0, 1.0f},
      {"at 99.5 % the window counts as at the preset", 1, 100, 0.995, 0.25f, 0.25, 0.25f},
      {"at 98.9 % it is below the preset", 1, 100, 0.989, 0.25f, 1.0, 0.989f},
      {"a remembered zoom of 1.1 % is kept", 1, 100, 1.0, 0.011f, 0.011, 0.011f},
      {"a remembered zoom of 0.9 % fits the window", 1, 100, 1.0, 0.009f, 0.0, 0.009f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new fixture for each case, so that no zoom, mark or remembered value carries over from the
    // one before.
    CommandsFixture f;
    f.prefs.ints[pref_key::ToggleZoomValue] = c.presetValue;
    f.prefs.ints[pref_key::ToggleZoomCustom] = c.presetCustom;
    f.views.toggleZooms[0] = c.remembered;
    f.view.zoom(c.from);
    f.commands.toggleZoom();
    if (c.expected > 0) {
      // The remembered zoom passes through a float, so the scale cannot be compared exactly:
      // 0.011f is not quite 0.011.
      EXPECT_NEAR(f.view.currentZoom(), c.expected, 1e-6);
    } else {
      EXPECT_EQ(f.view.fitMode, KMO_FIT_SCREEN);
      // Both fit cases start at scale 1.0, so a scale below 0.5 shows that the picture was really
      // fitted and not only the mode changed.
      EXPECT_LT(f.view.currentZoom(), 0.5);
    }
    EXPECT_FLOAT_EQ(f.views.toggleZooms[0], c.rememberedAfter);
  }
}

// The percentage here is scale x ratio / scale factor: 2.0 x 0.5 / 2 = 50 %, so 100 % is reached
// at scale 4.0. If either the ratio or the factor were left out, the start would count as 100 %
// and the toggle would fit the window instead.
TEST(ToggleZoom, ZoomIsInImagePixelsOfTheView) {
  CommandsFixture f;
  f.view.imageScaleFactor = 2;
  f.port.ratio = 0.5f;
  f.view.zoom(2.0);  // 50 % of image pixels
  f.commands.toggleZoom();
  EXPECT_NEAR(f.view.currentZoom(), 4.0, 1e-6);
  EXPECT_FLOAT_EQ(f.views.toggleZooms[0], 0.5f);
}

TEST(ToggleZoom, EachWindowTogglesOnItsOwn) {
  // The first secondary window, numbered 0, as well as a later one.
  for (const int window : {0, 1}) {
    SCOPED_TRACE(window);
    CommandsFixture f;
    ViewFixture secondary(3000, 2000);
    secondary.view.windowNumber = window;
    fitToWindow(secondary.view);
    const double fitted = secondary.view.currentZoom();
    f.views.nearest = &secondary.view;
    f.views.nearestWindow = window;
    // A value of its own in the primary slot, so that a write to the wrong slot shows.
    f.views.toggleZooms[0] = 0.25f;
    f.view.zoom(0.5);

    f.commands.toggleZoom();
    EXPECT_DOUBLE_EQ(secondary.view.currentZoom(), 1.0);
    EXPECT_FLOAT_EQ(f.views.toggleZooms[window + 1], -1.0f);
    EXPECT_FLOAT_EQ(f.views.toggleZooms[0], 0.25f);
    EXPECT_DOUBLE_EQ(f.view.currentZoom(), 0.5);
    // A secondary window leaves the primary window's marks and zoom text alone.
    EXPECT_EQ(f.port.checks.keys(), QList<QString>{toggleZoom});
    EXPECT_TRUE(f.port.ratioText.isEmpty());

    // Created after the first toggle, so the count covers the way back alone.
    QSignalSpy interacted(&secondary.view, &KMO_View_Base::ev_UserInteracted);
    f.commands.toggleZoom();
    EXPECT_EQ(secondary.view.fitMode, KMO_FIT_SCREEN);
    EXPECT_NEAR(secondary.view.currentZoom(), fitted, 1e-9);
    EXPECT_EQ(interacted.count(), 1) << "the fit back is the user's doing";
    EXPECT_DOUBLE_EQ(f.view.currentZoom(), 0.5);
    EXPECT_TRUE(f.port.ratioText.isEmpty());
  }
}

// A nearest-window search that finds no view toggles the primary window:
// its zoom is the one remembered and its marks are set, whatever window
// number the search left behind.
TEST(ToggleZoom, ANearestSearchThatFindsNoViewTogglesThePrimaryWindow) {
  CommandsFixture f;
  f.prefs.ints[pref_key::MultiWindowZoomNearestWindow] = 1;
  f.views.noViewFound = true;
  f.views.nearestWindow = 2;
  f.view.zoom(0.5);
  f.commands.toggleZoom();
  EXPECT_DOUBLE_EQ(f.view.currentZoom(), 1.0);
  EXPECT_FLOAT_EQ(f.views.toggleZooms[0], 0.5f);
  // Slot 3 is where window number 2 would be remembered.
  EXPECT_FLOAT_EQ(f.views.toggleZooms[3], 0.0f);
  EXPECT_TRUE(f.port.checks.value(QStringLiteral("ActualPixels")));
  EXPECT_FALSE(f.port.checks.value(QStringLiteral("FitToScreen"), true));
}

// With the nearest-window setting off the primary window toggles, even
// with another window nearer the pointer, and remembers its own zoom.
TEST(ToggleZoom, WithoutTheNearestWindowSettingThePrimaryToggles) {
  CommandsFixture f;
  ViewFixture secondary(3000, 2000);
  secondary.view.windowNumber = 0;
  // Both views start at the same 50 %, so whichever one toggles shows it by moving to 100 %.
  secondary.view.zoom(0.5);
  f.prefs.ints[pref_key::MultiWindowZoomNearestWindow] = 0;
  f.views.nearest = &secondary.view;
  f.views.nearestWindow = 0;
  f.view.zoom(0.5);
  f.commands.toggleZoom();
  EXPECT_DOUBLE_EQ(f.view.currentZoom(), 1.0);
  EXPECT_DOUBLE_EQ(secondary.view.currentZoom(), 0.5);
  EXPECT_FLOAT_EQ(f.views.toggleZooms[0], 0.5f);
  EXPECT_FLOAT_EQ(f.views.toggleZooms[1], 0.0f);
  EXPECT_TRUE(f.port.checks.value(QStringLiteral("ActualPixels")));
  EXPECT_EQ(f.port.ratioText, QStringLiteral("100%"));
}

TEST(ToggleZoom, AnchorsAtThePointerOnlyOverTheImage) {
  {
    SCOPED_TRACE("pointer over the image: its point stays under the pointer");
    CommandsFixture f(600, 400);
    // At 50 % the picture fits inside the viewport; at 100 % its 600 x 400 pixels exceed the 400 x
    // 300 viewport, which leaves room to scroll the point back under the pointer.
    f.view.zoom(0.5);
    const QPoint viewportPoint = f.onViewport(QPointF(150, 100));
    f.port.cursor = f.view.viewport()->mapToGlobal(viewportPoint);
    f.commands.toggleZoom();
    EXPECT_DOUBLE_EQ(f.view.currentZoom(), 1.0);
    const QPointF under = f.view.mapToScene(viewportPoint);
    // Viewport points and scroll positions are whole pixels, hence a tolerance of a pixel and a
    // half.
    EXPECT_NEAR(under.x(), 150, 1.5);
    EXPECT_NEAR(under.y(), 100, 1.5);
  }
  {
    SCOPED_TRACE("pointer beside the image: the visible centre stays");
    CommandsFixture f(600, 400);
    f.view.zoom(0.5);  // 300 x 200 in the 400 x 300 viewport
    const QPointF centre = f.viewportCentreOnScene();
    // The picture leaves 100 pixels free each way, so a point two pixels from the corner is off
    // it.
    f.port.cursor = f.view.viewport()->mapToGlobal(QPoint(2, 2));
    f.commands.toggleZoom();
    EXPECT_DOUBLE_EQ(f.view.currentZoom(), 1.0);
    EXPECT_NEAR(f.viewportCentreOnScene().x(), centre.x(), 1.5);
    EXPECT_NEAR(f.viewportCentreOnScene().y(), centre.y(), 1.5);
  }
}

TEST(ToggleZoom, NothingWithoutAnImage) {
  CommandsFixture f;
  f.port.shown = false;
  // A zoom below the preset, from which a toggle would be seen to go to 100 %.
  f.view.zoom(0.5);
  f.commands.toggleZoom();
  EXPECT_DOUBLE_EQ(f.view.currentZoom(), 0.5);
  EXPECT_TRUE(f.port.checks.isEmpty());
}

}  // namespace
