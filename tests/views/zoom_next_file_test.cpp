/*
 * Checks how zoom and scroll position are carried from one image to the next.
 * fillPictureZoomInfo() records the state of the current image in a pictureZoomInfo, setPicture()
 * swaps the image, and setZoomAndPosition() applies the record to the new one. The
 * ImageZoomNextFile preference decides whether the shown width or the zoom passed in sets the
 * scale. Some tests fill the record by hand to reach states a capture would not give.
 */
#include <gtest/gtest.h>

#include <QScrollBar>

#include "tests/views/view_fixture.h"
#include "views/zoom_commands.h"
#include "vocab/pref_keys.h"

namespace {

using kmo::test::ViewFixture;

// A main window that always holds an image of scale 1 at pixel ratio 1.
struct HeldImagePort : KMO_ZoomStatusPort {
  // Both image queries follow this flag, so a test clears it to act as a window without an image.
  bool held = true;
  float imageScale = 1.0f;
  bool shownImageScale(float* scale) const override {
    *scale = imageScale;
    return held;
  }
  bool anyImageHeld() const override { return held; }
  float pixelRatio() const override { return 1.0f; }
  QPoint cursorPosition() const override { return {}; }
  void setActionChecked(const QString&, bool) override {}
  void setZoomRatioChecked(bool) override {}
  void setZoomRatioText(const QString&) override {}
  void enableZoomButtons() override {}
  void restoreCursor(bool, Qt::CursorShape) override {}
};

// Answers every search with the one view, under window number -1 as for the primary. The view is
// borrowed, not owned.
struct PrimaryOnly : KMO_ZoomViews {
  KMO_View_Base* view;
  explicit PrimaryOnly(KMO_View_Base* v) : view(v) {}
  KMO_View_Base* primaryView() const override { return view; }
  KMO_View_Base* findNearestView(QPoint, int* window) const override {
    *window = -1;
    return view;
  }
  float remembered = 0;
  float& rememberedToggleZoom(int) override { return remembered; }
};

// The view belongs to the base class, so it already exists when views takes its address. The
// commands keep to the primary window because its number is set to -1.
struct NextFileFixture : ViewFixture {
  HeldImagePort port;
  PrimaryOnly views{&view};
  KMO_ZoomCommands commands{&prefs, &views, &port};
  NextFileFixture(double width, double height) : ViewFixture(width, height) { view.windowNumber = -1; }
  QScrollBar* hBar() const { return view.horizontalScrollBar(); }
  QScrollBar* vBar() const { return view.verticalScrollBar(); }
};

// The first image is shown 6000 x 0.5 = 3000 wide, so the 4000 wide successor needs 3000 / 4000 =
// 0.75. The heights would give 2000 / 3000, and the zoom of 2.0 passed in is ignored. With
// preference value 2 that zoom counts, multiplied by the image scale: 2.0 x 0.5 = 1.0.
TEST(ZoomNextFile, SameWidthOnScreenGivesTheScaleOfTheWidths) {
  NextFileFixture f(6000, 4000);
  f.prefs.ints[pref_key::ImageZoomNextFile] = 1;
  f.view.zoom(0.5);
  pictureZoomInfo info;
  f.commands.fillPictureZoomInfo(info);
  EXPECT_DOUBLE_EQ(info.shownWidth, 3000);
  EXPECT_DOUBLE_EQ(info.shownHeight, 2000);
  f.setPicture(4000, 3000);
  f.commands.setZoomAndPosition(info, 2.0f);
  EXPECT_DOUBLE_EQ(f.view.currentZoom(), 0.75);
  EXPECT_EQ(f.view.fitMode, KMO_FIT_NONE);
  // Any other value applies the zoom given.
  f.prefs.ints[pref_key::ImageZoomNextFile] = 2;
  f.port.imageScale = 0.5f;
  f.commands.setZoomAndPosition(info, 2.0f);
  EXPECT_DOUBLE_EQ(f.view.currentZoom(), 1.0);
}

// Positions are stored as fractions of the bar's range, not as pixels, so a quarter of the way
// across stays a quarter when the image doubles in size.
TEST(ZoomNextFile, ScrollPositionsCarryOverToTheNextImage) {
  NextFileFixture f(4000, 3000);
  f.view.zoom(1.0);
  f.hBar()->setValue(f.hBar()->minimum() + (f.hBar()->maximum() - f.hBar()->minimum()) / 4);
  f.vBar()->setValue(f.vBar()->maximum());
  pictureZoomInfo info;
  f.commands.fillPictureZoomInfo(info);
  EXPECT_NEAR(info.hPosition, 0.25f, 0.001f);
  EXPECT_FLOAT_EQ(info.vPosition, 1.0f);
  f.setPicture(8000, 6000);
  f.commands.setZoomAndPosition(info, 1.0f);
  const QScrollBar* h = f.hBar();
  EXPECT_NEAR(double(h->value() - h->minimum()) / (h->maximum() - h->minimum()), 0.25, 0.001);
  EXPECT_EQ(f.vBar()->value(), f.vBar()->maximum());
}

// A fresh record holds -1 for both positions, which would centre an axis if it were applied. Since
// no image width was captured, the bars have to stay where they are.
TEST(ZoomNextFile, AFreshRecordOnlyZooms) {
  NextFileFixture f(4000, 3000);
  f.view.zoom(1.0);
  f.hBar()->setValue(f.hBar()->minimum() + 10);
  f.vBar()->setValue(f.vBar()->minimum() + 20);
  const int h = f.hBar()->value(), v = f.vBar()->value();
  f.commands.setZoomAndPosition(pictureZoomInfo(), 1.0f);
  EXPECT_EQ(f.hBar()->value(), h);
  EXPECT_EQ(f.vBar()->value(), v);
}

TEST(ZoomNextFile, AnAxisThatFitsKeepsItsBarAndAnUnsetPositionCentres) {
  NextFileFixture f(4000, 250);  // only the width overflows the 400 x 300 viewport
  f.view.zoom(1.0);
  pictureZoomInfo info;
  info.imageWidth = 4000;
  info.hPosition = -1;  // centred
  info.vPosition = 0;
  // A vertical position of 0 is stored above, yet an axis without overflow has nothing to scroll,
  // so the bar must keep this value.
  const int v = f.vBar()->value();
  f.commands.setZoomAndPosition(info, 1.0f);
  EXPECT_EQ(f.vBar()->value(), v);
  EXPECT_NEAR(f.hBar()->value(), (f.hBar()->minimum() + f.hBar()->maximum()) / 2.0, 1.0);
}

// A bar without a range gives no fraction to record, so the 0.3 set beforehand and the initial -1
// both survive the filling.
TEST(ZoomNextFile, FillingKeepsWhatItCannotMeasure) {
  NextFileFixture f(300, 200);
  f.view.zoom(1.0);  // neither bar has a range
  pictureZoomInfo info;
  info.hPosition = 0.3f;
  f.commands.fillPictureZoomInfo(info);
  EXPECT_DOUBLE_EQ(info.imageWidth, 300);
  EXPECT_DOUBLE_EQ(info.imageHeight, 200);
  EXPECT_FLOAT_EQ(info.hPosition, 0.3f);
  EXPECT_FLOAT_EQ(info.vPosition, -1.0f);
  // No image held: the record is left as it is.
  f.port.held = false;
  // Changing the zoom to 3.0 makes an unwanted capture visible, as the record must still say 1.0.
  f.view.zoom(3.0);
  f.commands.fillPictureZoomInfo(info);
  EXPECT_FLOAT_EQ(info.zoom, 1.0f);
  // A fresh record filled without an image says nothing was captured: no
  // width, no zoom, no shown size, centred axes.
  pictureZoomInfo fresh;
  f.commands.fillPictureZoomInfo(fresh);
  EXPECT_DOUBLE_EQ(fresh.imageWidth, -1);
  EXPECT_DOUBLE_EQ(fresh.imageHeight, -1);
  EXPECT_FLOAT_EQ(fresh.zoom, 0.0f);
  EXPECT_DOUBLE_EQ(fresh.shownWidth, -1);
  EXPECT_DOUBLE_EQ(fresh.shownHeight, -1);
  EXPECT_FLOAT_EQ(fresh.vPosition, -1.0f);
  EXPECT_FLOAT_EQ(fresh.hPosition, -1.0f);
}

// Keeping the shown width would mean dividing 1500 by a width of 0, so the zoom passed in is used
// although the preference asks for equal widths.
TEST(ZoomNextFile, ANewImageWithoutWidthFallsBackToTheZoom) {
  NextFileFixture f(3000, 2000);
  f.prefs.ints[pref_key::ImageZoomNextFile] = 1;
  pictureZoomInfo info;
  info.shownWidth = 1500;
  f.scene.imageItem->setRect(0, 0, 0, 0);
  f.commands.setZoomAndPosition(info, 0.5f);
  EXPECT_DOUBLE_EQ(f.view.currentZoom(), 0.5);
}

}  // namespace
