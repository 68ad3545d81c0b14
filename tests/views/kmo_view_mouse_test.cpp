#include <gtest/gtest.h>

#include <QLineF>
#include <QApplication>
#include <QContextMenuEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWheelEvent>

#include "tests/views/view_fixture.h"
#include "vocab/pref_keys.h"

namespace {

using kmo::test::ViewFixture;

constexpr Qt::KeyboardModifiers Shift = Qt::ShiftModifier;

// A picture larger than the 400 x 300 viewport at the fixture's scale 1/10.
struct quick_case_t {
  const char* valueKey;
  const char* customKey;
  int value, custom;
  Qt::MouseButton button;
  double expected;  // view scale at image scale 2, pixel ratio 1
};

struct QuickZoomFixture : ViewFixture {
  QuickZoomFixture() : ViewFixture(3000, 2000) { view.zoom(0.1); }
  // A view at image scale 2 whose quick zoom of the case's button goes to
  // the case's preset.
  explicit QuickZoomFixture(const quick_case_t& c) : QuickZoomFixture() {
    view.imageScaleFactor = 2;
    prefs.ints[pref_key_t(QLatin1String(c.valueKey))] = c.value;
    prefs.ints[pref_key_t(QLatin1String(c.customKey))] = c.custom;
  }
  QPoint imageCentre() const { return onViewport(QPointF(0, 0)); }
};

// Shift+LClick is "QuickZoomDrag", Shift+RClick "QuickZoomPan" by default.
const quick_case_t quickCases[] = {
    {"ZoomAndDragValue", "ZoomAndDragCustom", 2, 100, Qt::LeftButton, 3.0},
    {"ZoomAndDragValue", "ZoomAndDragCustom", 4, 100, Qt::LeftButton, 6.0},
    {"ZoomAndDragValue", "ZoomAndDragCustom", 5, 70, Qt::LeftButton, 1.4},
    {"ZoomAndDragValue", "ZoomAndDragCustom", 8, 70, Qt::LeftButton, 6.0},
    {"ZoomAndPanValue", "ZoomAndPanCustom", 2, 100, Qt::RightButton, 3.0},
    {"ZoomAndPanValue", "ZoomAndPanCustom", 5, 250, Qt::RightButton, 5.0},
};

TEST(KMO_View_Mouse, QuickZoomGoesToThePresetWhileHeldAndBackOnRelease) {
  for (const quick_case_t& c : quickCases) {
    SCOPED_TRACE(std::string(c.valueKey) + " " + std::to_string(c.value));
    QuickZoomFixture f(c);
    QSignalSpy resized(&f.view, &KMO_View_Base::ev_Resized);
    QTest::mousePress(f.view.viewport(), c.button, Shift, f.imageCentre());
    EXPECT_NEAR(f.view.currentZoom(), c.expected, 1e-6);
    EXPECT_TRUE(f.view.quickZoomRunning());
    QTest::mouseRelease(f.view.viewport(), c.button, Shift, f.imageCentre());
    EXPECT_NEAR(f.view.currentZoom(), 0.1, 1e-9);
    EXPECT_FALSE(f.view.quickZoomRunning());
    EXPECT_EQ(resized.count(), 2);
    EXPECT_FALSE(f.view.panning);
  }
}

TEST(KMO_View_Mouse, QuickZoomAtOrAboveThePresetNeitherZoomsNorRestores) {
  QuickZoomFixture f;
  f.view.zoom(2.0);
  QTest::mousePress(f.view.viewport(), Qt::LeftButton, Shift, f.imageCentre());
  EXPECT_DOUBLE_EQ(f.view.currentZoom(), 2.0);
  EXPECT_FALSE(f.view.quickZoomRunning());
  f.view.setTransform(QTransform::fromScale(1.25, 1.25));
  QTest::mouseRelease(f.view.viewport(), Qt::LeftButton, Shift, f.imageCentre());
  EXPECT_DOUBLE_EQ(f.view.currentZoom(), 1.25);
}

// Exactly at a preset, as above it, a quick zoom neither starts nor moves
// the view to the pressed point: both quick zooms, both presets.
TEST(KMO_View_Mouse, AViewExactlyAtTheQuickZoomPresetStaysWhereItIs) {
  for (const quick_case_t& c : quickCases) {
    SCOPED_TRACE(std::string(c.valueKey) + " " + std::to_string(c.value));
    QuickZoomFixture f(c);
    f.view.zoom(c.expected);
    const QPointF centre = f.viewportCentreOnScene();
    const QPoint pressed = f.onViewport(centre + QPointF(40, 25) / c.expected);
    QTest::mousePress(f.view.viewport(), c.button, Shift, pressed);
    EXPECT_NEAR(f.view.currentZoom(), c.expected, 1e-9);
    EXPECT_FALSE(f.view.quickZoomRunning());
    if (c.button == Qt::LeftButton) {
      EXPECT_NEAR(f.viewportCentreOnScene().x(), centre.x(), 1.0) << "not centred on the press";
      EXPECT_NEAR(f.viewportCentreOnScene().y(), centre.y(), 1.0);
    }
    QTest::mouseRelease(f.view.viewport(), c.button, Shift, pressed);
    EXPECT_NEAR(f.view.currentZoom(), c.expected, 1e-9);
  }
}

// The quick-zoom button stays set after its release, so a later release of
// the same button, whatever its press was bound to, runs the restore branch
// again: it reports a resize and restores nothing.
TEST(KMO_View_Mouse, LaterReleasesOfTheQuickZoomButtonRunTheRestoreBranch) {
  QuickZoomFixture f;
  QTest::mousePress(f.view.viewport(), Qt::LeftButton, Shift, f.imageCentre());
  QTest::mouseRelease(f.view.viewport(), Qt::LeftButton, Shift, f.imageCentre());
  EXPECT_EQ(f.view.quickZoomButton, int(Qt::LeftButton));
  f.view.zoom(0.2);
  QSignalSpy resized(&f.view, &KMO_View_Base::ev_Resized);
  QTest::mousePress(f.view.viewport(), Qt::LeftButton, Qt::NoModifier, f.imageCentre());
  QTest::mouseRelease(f.view.viewport(), Qt::LeftButton, Qt::NoModifier, f.imageCentre());
  EXPECT_EQ(resized.count(), 1);
  EXPECT_DOUBLE_EQ(f.view.currentZoom(), 0.2);
  // Another button does not.
  QTest::mousePress(f.view.viewport(), Qt::MiddleButton, Qt::NoModifier, f.imageCentre());
  QTest::mouseRelease(f.view.viewport(), Qt::MiddleButton, Qt::NoModifier, f.imageCentre());
  EXPECT_EQ(resized.count(), 1);
}

// A quick zoom at the pointer brings the pressed point to the middle, one
// that is not keeps the middle; either reports the new size once and is
// undone by the release of its button.
TEST(KMO_View_Mouse, AQuickZoomAtOrAwayFromThePointer) {
  for (const bool atMouse : {true, false}) {
    SCOPED_TRACE(atMouse);
    QuickZoomFixture f;
    f.view.centerOn(QPointF(0, 0));
    const QPointF pressed(-600, 300);
    const QPointF before = f.viewportCentreOnScene();
    QSignalSpy resized(&f.view, &KMO_View_Base::ev_Resized);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(f.onViewport(pressed)), Qt::MiddleButton, Qt::MiddleButton,
                      Qt::NoModifier);
    f.view.mousezoom_internal(&press, 0.5f, atMouse);
    EXPECT_DOUBLE_EQ(f.view.currentZoom(), 0.5);
    EXPECT_EQ(resized.count(), 1);
    EXPECT_TRUE(f.view.quickZoomRunning());
    const QPointF middle = atMouse ? pressed : before;
    EXPECT_NEAR(f.viewportCentreOnScene().x(), middle.x(), 2.0);
    EXPECT_NEAR(f.viewportCentreOnScene().y(), middle.y(), 2.0);
    QTest::mouseRelease(f.view.viewport(), Qt::MiddleButton, Qt::NoModifier, f.onViewport(pressed));
    EXPECT_NEAR(f.view.currentZoom(), 0.1, 1e-9);
    EXPECT_FALSE(f.view.quickZoomRunning());
  }
}

TEST(KMO_View_Mouse, QuickZoomDragBringsTheClickedPointToTheCentre) {
  QuickZoomFixture f;
  const QPointF clicked(-600, 300);
  QTest::mousePress(f.view.viewport(), Qt::LeftButton, Shift, f.onViewport(clicked));
  EXPECT_NEAR(f.viewportCentreOnScene().x(), clicked.x(), 1.0);
  EXPECT_NEAR(f.viewportCentreOnScene().y(), clicked.y(), 1.0);
  EXPECT_EQ(f.view.dragButton, int(Qt::LeftButton));
}

TEST(KMO_View_Mouse, PressesOffTheImageGoToTheBaseClass) {
  QuickZoomFixture f;
  f.view.zoom(0.05);  // 150 x 100 in the middle of the viewport
  QSignalSpy menu(&f.view, &KMO_View::ev_fileContextMenu);
  QTest::mousePress(f.view.viewport(), Qt::LeftButton, Shift, QPoint(5, 5));
  QTest::mousePress(f.view.viewport(), Qt::RightButton, Shift, QPoint(5, 5));
  EXPECT_DOUBLE_EQ(f.view.currentZoom(), 0.05);
  EXPECT_FALSE(f.view.panning);
  EXPECT_EQ(menu.count(), 0);
}

TEST(KMO_View_Mouse, OtherIdsGoToTheMainWindowWhereverTheyArePressed) {
  QuickZoomFixture f;
  f.shortcuts.mouseActions[QStringLiteral("MClick")] = QStringLiteral("NextFile");
  f.view.zoom(0.05);
  QSignalSpy clicks(&f.view, &KMO_View::ev_mouseclick);
  QTest::mousePress(f.view.viewport(), Qt::MiddleButton, Qt::NoModifier, QPoint(5, 7));
  QTest::mousePress(f.view.viewport(), Qt::MiddleButton, Qt::NoModifier, f.imageCentre());
  ASSERT_EQ(clicks.count(), 2);
  EXPECT_EQ(clicks.at(0).at(0).toString(), QStringLiteral("NextFile"));
  EXPECT_EQ(clicks.at(0).at(1).toPoint(), QPoint(5, 7));
}

// The actions the view runs itself end there: the main window is asked only
// for the others, once per press.
TEST(KMO_View_Mouse, TheViewsOwnActionsAreNotPassedOnAsClicks) {
  const struct {
    const char* id;
    bool passedOn;
  } cases[] = {{"FileContextMenu", false}, {"MouseDrag", false},    {"QuickZoomDrag", false},
               {"MousePanning", false},    {"QuickZoomPan", false}, {"CustomWhiteBalance", false},
               {"NextFile", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    QuickZoomFixture f;
    f.shortcuts.mouseActions[QStringLiteral("MClick")] = QString::fromLatin1(c.id);
    QSignalSpy clicks(&f.view, &KMO_View::ev_mouseclick);
    QTest::mousePress(f.view.viewport(), Qt::MiddleButton, Qt::NoModifier, f.imageCentre());
    QTest::mouseRelease(f.view.viewport(), Qt::MiddleButton, Qt::NoModifier, f.imageCentre());
    ASSERT_EQ(clicks.count(), c.passedOn ? 1 : 0);
    if (c.passedOn) EXPECT_EQ(clicks.at(0).at(0).toString(), QString::fromLatin1(c.id));
  }
}

TEST(KMO_View_Mouse, PlainRightClickLeavesTheMenuToTheContextMenuEvent) {
  QuickZoomFixture f;
  f.view.windowNumber = 1;
  f.shortcuts.mouseActions[QStringLiteral("Ctrl+RClick")] = QStringLiteral("FileContextMenu");
  QSignalSpy menu(&f.view, &KMO_View::ev_fileContextMenu);
  QSignalSpy interacted(&f.view, &KMO_View_Base::ev_UserInteracted);
  QTest::mousePress(f.view.viewport(), Qt::RightButton, Qt::NoModifier, f.imageCentre());
  EXPECT_EQ(menu.count(), 0);
  EXPECT_EQ(interacted.count(), 0);
  QTest::mousePress(f.view.viewport(), Qt::RightButton, Qt::ControlModifier, f.imageCentre());
  ASSERT_EQ(menu.count(), 1);
  EXPECT_EQ(menu.at(0).at(0).toInt(), 1);
  EXPECT_EQ(menu.at(0).at(1).toPoint(), f.view.viewport()->mapToGlobal(f.imageCentre()));
}

TEST(KMO_View_Mouse, WhiteBalancePickOnlyInThePrimaryWindow) {
  for (int window : {-1, 0, 2}) {
    SCOPED_TRACE(window);
    QuickZoomFixture f;
    f.view.windowNumber = window;
    QSignalSpy picks(&f.view, &KMO_View::ev_CustomWB);
    QTest::mousePress(f.view.viewport(), Qt::LeftButton, Qt::AltModifier, f.onViewport(QPointF(-1000, 500)));
    if (window >= 0) {
      EXPECT_EQ(picks.count(), 0);
      continue;
    }
    ASSERT_EQ(picks.count(), 1);
    // Image coordinates from the top-left corner, within a pixel of the click.
    const QPointF q = picks.at(0).at(0).toPointF();
    EXPECT_NEAR(q.x(), 500, 10);
    EXPECT_NEAR(q.y(), 1500, 10);
  }
}

TEST(KMO_View_Mouse, PanningFollowsTheSettingForAFittedImage) {
  for (int noPanWithoutZoom : {0, 1}) {
    SCOPED_TRACE(noPanWithoutZoom);
    ViewFixture f(200, 100);
    f.view.zoom(1.0);
    f.prefs.ints[pref_key::NoDragPanCursorWOZoom] = noPanWithoutZoom;
    f.shortcuts.mouseActions[QStringLiteral("MClick")] = QStringLiteral("MousePanning");
    QTest::mousePress(f.view.viewport(), Qt::MiddleButton, Qt::NoModifier, f.onViewport(QPointF(0, 0)));
    EXPECT_EQ(f.view.panning, noPanWithoutZoom == 0);
  }
}

// A drag bound to a button takes that button as a left press of the base
// class where the image can be panned: when it overflows the view, or by the
// setting for a fitted one; otherwise no button is taken, and an earlier
// drag's button is forgotten.
TEST(KMO_View_Mouse, ADragTakesItsButtonOnlyWhereTheImageCanBePanned) {
  const struct {
    int width, height, noPanWithoutZoom;
    bool takes;
  } cases[] = {{200, 100, 0, true},   {200, 100, 1, false},  {3000, 2000, 1, true},
               {3000, 2000, 0, true}, {3000, 100, 1, true},  {100, 3000, 1, true}};  // either side overflowing
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " " << c.noPanWithoutZoom);
    ViewFixture f(c.width, c.height);
    f.view.zoom(1.0);
    f.prefs.ints[pref_key::NoDragPanCursorWOZoom] = c.noPanWithoutZoom;
    f.shortcuts.mouseActions[QStringLiteral("MClick")] = QStringLiteral("MouseDrag");
    f.view.dragButton = Qt::RightButton;
    QTest::mousePress(f.view.viewport(), Qt::MiddleButton, Qt::NoModifier, f.onViewport(QPointF(0, 0)));
    EXPECT_EQ(f.view.dragButton, c.takes ? int(Qt::MiddleButton) : 0);
    EXPECT_FALSE(f.view.panning);
    QTest::mouseRelease(f.view.viewport(), Qt::MiddleButton, Qt::NoModifier, f.onViewport(QPointF(0, 0)));
  }
}

// A drag bound to another button moves an overflowing image with the hand,
// as the left button does: the image follows the pointer while the button
// is held and stays where it is let go.
TEST(KMO_View_Mouse, ADragOfAnotherButtonMovesTheImageUntilItIsLetGo) {
  ViewFixture f(3000, 2000);
  f.view.zoom(1.0);
  f.view.setDragMode(QGraphicsView::ScrollHandDrag);
  f.shortcuts.mouseActions[QStringLiteral("MClick")] = QStringLiteral("MouseDrag");
  const QPointF before = f.viewportCentreOnScene();
  QTest::mousePress(f.view.viewport(), Qt::MiddleButton, Qt::NoModifier, QPoint(200, 150));
  QMouseEvent move(QEvent::MouseMove, QPointF(150, 110), Qt::NoButton, Qt::MiddleButton, Qt::NoModifier);
  QApplication::sendEvent(f.view.viewport(), &move);
  QPointF dragged = f.viewportCentreOnScene();
  EXPECT_NEAR(dragged.x() - before.x(), 50, 2);
  EXPECT_NEAR(dragged.y() - before.y(), 40, 2);
  // Another button let go meanwhile leaves the drag to its own button.
  QMouseEvent other(QEvent::MouseButtonRelease, QPointF(150, 110), Qt::RightButton, Qt::MiddleButton, Qt::NoModifier);
  QApplication::sendEvent(f.view.viewport(), &other);
  EXPECT_EQ(f.view.dragButton, int(Qt::MiddleButton));
  QMouseEvent further(QEvent::MouseMove, QPointF(130, 110), Qt::NoButton, Qt::MiddleButton, Qt::NoModifier);
  QApplication::sendEvent(f.view.viewport(), &further);
  dragged = f.viewportCentreOnScene();
  EXPECT_NEAR(dragged.x() - before.x(), 70, 2);
  QTest::mouseRelease(f.view.viewport(), Qt::MiddleButton, Qt::NoModifier, QPoint(150, 110));
  EXPECT_EQ(f.view.dragButton, 0);
  QMouseEvent after(QEvent::MouseMove, QPointF(100, 60), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(f.view.viewport(), &after);
  EXPECT_EQ(f.viewportCentreOnScene(), dragged);
}

// A new view that saw no press: a move pans nothing, releases of any
// button restore and report nothing, and a plain context-menu request asks
// for no file menu until the preference binds one.
TEST(KMO_View_Mouse, ANewViewIgnoresReleasesMovesAndMenusWithoutAPress) {
  ViewFixture f(3000, 2000);
  f.view.zoom(1.0);
  const QPointF centre = f.view.mapToScene(f.view.viewport()->rect().center());
  QSignalSpy resized(&f.view, &KMO_View_Base::ev_Resized);
  QSignalSpy menu(&f.view, &KMO_View::ev_fileContextMenu);
  QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(f.view.viewport(), &move);
  for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(f.view.viewport(), &release);
  }
  EXPECT_EQ(resized.count(), 0);
  EXPECT_FALSE(f.view.panning);
  EXPECT_EQ(f.view.mapToScene(f.view.viewport()->rect().center()), centre);
  EXPECT_DOUBLE_EQ(f.view.currentZoom(), 1.0);
  QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5), f.view.viewport()->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(f.view.viewport(), &request);
  EXPECT_EQ(menu.count(), 0);
  f.view.rightClickContextMenu = true;
  QApplication::sendEvent(f.view.viewport(), &request);
  EXPECT_EQ(menu.count(), 1);
}

TEST(KMO_View_Mouse, PanningMapsTheViewEdgesOntoTheImageEdges) {
  ViewFixture f(3000, 2000);
  f.view.zoom(1.0);
  f.shortcuts.mouseActions[QStringLiteral("MClick")] = QStringLiteral("MousePanning");
  QTest::mousePress(f.view.viewport(), Qt::MiddleButton, Qt::NoModifier, QPoint(200, 150));
  EXPECT_TRUE(f.view.panning);
  EXPECT_EQ(f.view.panButton, int(Qt::MiddleButton));
  EXPECT_EQ(f.view.viewport()->cursor().shape(), Qt::SizeAllCursor) << "the panning cursor while held";
  QMouseEvent move(QEvent::MouseMove, QPointF(0, 0), Qt::NoButton, Qt::MiddleButton, Qt::NoModifier);
  QApplication::sendEvent(f.view.viewport(), &move);
  // The left and top edges of the image show at the left and top of the view.
  EXPECT_NEAR(f.view.mapToScene(QPoint(0, 0)).x(), -1500, 6);
  EXPECT_NEAR(f.view.mapToScene(QPoint(0, 0)).y(), -1000, 6);
  // The right and bottom edges at the right and bottom, the middle between.
  const QPoint corner(f.view.width(), f.view.height());
  QMouseEvent far(QEvent::MouseMove, QPointF(corner), Qt::NoButton, Qt::MiddleButton, Qt::NoModifier);
  QApplication::sendEvent(f.view.viewport(), &far);
  const QPointF bottomRight = f.view.mapToScene(f.view.viewport()->rect().bottomRight());
  EXPECT_NEAR(bottomRight.x(), 1500, 12);
  EXPECT_NEAR(bottomRight.y(), 1000, 12);
  QMouseEvent middle(QEvent::MouseMove, QPointF(corner) / 2, Qt::NoButton, Qt::MiddleButton, Qt::NoModifier);
  QApplication::sendEvent(f.view.viewport(), &middle);
  const QPointF centre = f.view.mapToScene(f.view.viewport()->rect().center());
  EXPECT_NEAR(centre.x(), 0, 6);
  EXPECT_NEAR(centre.y(), 0, 6);
  // Another button let go meanwhile does not end the panning.
  QMouseEvent other(QEvent::MouseButtonRelease, QPointF(corner) / 2, Qt::LeftButton, Qt::MiddleButton, Qt::NoModifier);
  QApplication::sendEvent(f.view.viewport(), &other);
  EXPECT_TRUE(f.view.panning);
  EXPECT_EQ(f.view.panButton, int(Qt::MiddleButton));
  QTest::mouseRelease(f.view.viewport(), Qt::MiddleButton, Qt::NoModifier, QPoint(0, 0));
  EXPECT_FALSE(f.view.panning);
  EXPECT_EQ(f.view.panButton, 0);
  EXPECT_EQ(f.view.viewport()->cursor().shape(), Qt::ArrowCursor);
}

// A quick-zoom pan maps the view onto the part of the image seen at the
// press when the setting keeps it there, else onto the whole image: the
// pointer at the view's top left shows that part's top left corner.
TEST(KMO_View_Mouse, AQuickZoomPanStaysWithinThePartSeenAtThePressBySetting) {
  for (const bool within : {false, true}) {
    SCOPED_TRACE(within);
    ViewFixture f(3000, 2000);
    f.view.zoom(0.5);
    f.view.centerOn(QPointF(0, 0));
    f.view.panWithinVisibleArea = within;
    QTest::mousePress(f.view.viewport(), Qt::RightButton, Shift, QPoint(0, 0));
    ASSERT_TRUE(f.view.panning);
    EXPECT_DOUBLE_EQ(f.view.currentZoom(), 1.0);
    QMouseEvent move(QEvent::MouseMove, QPointF(0, 0), Qt::NoButton, Qt::RightButton, Shift);
    QApplication::sendEvent(f.view.viewport(), &move);
    // Half the view (less its 10 pixel margin) in from the seen part's
    // corner, or the image's corner at the view's corner.
    const QPointF expected = within ? QPointF(-400 + 195, -300 + 145) : QPointF(-1500 + 200, -1000 + 150);
    const QPointF centre = f.viewportCentreOnScene();
    EXPECT_NEAR(centre.x(), expected.x(), 3);
    EXPECT_NEAR(centre.y(), expected.y(), 3);
    QTest::mouseRelease(f.view.viewport(), Qt::RightButton, Shift, QPoint(0, 0));
    EXPECT_DOUBLE_EQ(f.view.currentZoom(), 0.5);
  }
}

// An image taken away while the user pans (the file was closed under the
// held button) leaves the view where it is on the next move.
TEST(KMO_View_Mouse, PanningWithoutAnImageLeavesTheViewAlone) {
  ViewFixture f(3000, 2000);
  f.view.zoom(1.0);
  f.shortcuts.mouseActions[QStringLiteral("MClick")] = QStringLiteral("MousePanning");
  QTest::mousePress(f.view.viewport(), Qt::MiddleButton, Qt::NoModifier, QPoint(200, 150));
  ASSERT_TRUE(f.view.panning);
  f.view.setImageItem(nullptr);
  const QPointF centre = f.viewportCentreOnScene();
  QMouseEvent move(QEvent::MouseMove, QPointF(0, 0), Qt::NoButton, Qt::MiddleButton, Qt::NoModifier);
  QApplication::sendEvent(f.view.viewport(), &move);
  EXPECT_EQ(f.viewportCentreOnScene(), centre);
  QTest::mouseRelease(f.view.viewport(), Qt::MiddleButton, Qt::NoModifier, QPoint(0, 0));
  EXPECT_FALSE(f.view.panning);
}

TEST(KMO_View_Mouse, OnlyTheLeftButtonDoubleClickIsReported) {
  ViewFixture f(200, 100);
  QSignalSpy doubles(&f.view, &KMO_View::ev_doubleclick);
  QTest::mouseDClick(f.view.viewport(), Qt::RightButton, Qt::NoModifier, QPoint(200, 150));
  EXPECT_EQ(doubles.count(), 0);
  QTest::mouseDClick(f.view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
  EXPECT_EQ(doubles.count(), 1);
}

void sendWheel(KMO_View& view, QPoint angle, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWheelEvent step(QPointF(20, 30), view.viewport()->mapToGlobal(QPoint(20, 30)), QPoint(), angle, Qt::NoButton,
                   modifiers, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view.viewport(), &step);
}

TEST(KMO_View_Mouse, WheelIntervalLetsOneActionThroughPerInterval) {
  ViewFixture f(3000, 2000);
  f.shortcuts.wheelActions[QStringLiteral("WUp")] = QStringLiteral("ZoomIn");
  f.view.wheel.interval = 200;
  qint64 now = 1000000;
  f.view.clock = [&now] { return now; };
  QSignalSpy clicks(&f.view, &KMO_View::ev_mouseclick);
  sendWheel(f.view, {0, 120});
  now += 100;
  sendWheel(f.view, {0, 120});
  ASSERT_EQ(clicks.count(), 1);
  EXPECT_EQ(clicks.at(0).at(0).toString(), QStringLiteral("ZoomIn"));
  EXPECT_EQ(clicks.at(0).at(1).toPoint(), QPoint(20, 30));
  now += 100;
  sendWheel(f.view, {0, 120});
  EXPECT_EQ(clicks.count(), 2);
  // An unbound direction scrolls as the base class does and asks nobody.
  const int before = f.view.verticalScrollBar()->value();
  f.view.zoom(1.0);
  sendWheel(f.view, {0, -120});
  EXPECT_EQ(clicks.count(), 2);
  EXPECT_NE(f.view.verticalScrollBar()->value(), before);
}

}  // namespace

// A press that starts panning shows at once the part of the image under
// the pointer's place in the view, for plain and quick-zoom panning alike:
// a move to the same place changes nothing more.
TEST(KMO_View_Mouse, APanningPressShowsThePartOfTheImageUnderThePointerAtOnce) {
  for (const char* action : {"MousePanning", "QuickZoomPan"}) {
    SCOPED_TRACE(action);
    ViewFixture f(3000, 2000);
    f.view.zoom(1.0);
    f.shortcuts.mouseActions[QStringLiteral("MClick")] = QLatin1String(action);
    const QPoint at(20, 15);
    const QPointF before = f.view.mapToScene(QPoint(0, 0));
    QTest::mousePress(f.view.viewport(), Qt::MiddleButton, Qt::NoModifier, at);
    EXPECT_TRUE(f.view.panning);
    EXPECT_EQ(f.view.panButton, int(Qt::MiddleButton));
    const QPointF pressed = f.view.mapToScene(QPoint(0, 0));
    EXPECT_GT(QLineF(before, pressed).length(), 100.0);
    QMouseEvent move(QEvent::MouseMove, QPointF(at), Qt::NoButton, Qt::MiddleButton, Qt::NoModifier);
    QApplication::sendEvent(f.view.viewport(), &move);
    EXPECT_LT(QLineF(pressed, f.view.mapToScene(QPoint(0, 0))).length(), 2.0);
    QTest::mouseRelease(f.view.viewport(), Qt::MiddleButton, Qt::NoModifier, at);
    EXPECT_FALSE(f.view.panning);
  }
}
