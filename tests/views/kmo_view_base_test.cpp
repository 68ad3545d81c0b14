#include "views/kmo_view_base.h"

#include <gtest/gtest.h>

#include <QLineF>
#include <QScrollBar>
#include <QSignalSpy>

#include "tests/views/view_fixture.h"
#include "vocab/pref_keys.h"

namespace {

using kmo::test::ViewFixture;

struct fit_case_t {
  const char* what;
  double width, height;
  QSize size;
  unsigned mode;
  int fitAbove100;
  float imageScale, pixelRatio;
  Qt::ScrollBarPolicy policy;
  float expected;
};

const fit_case_t fitCases[] = {
    {"3 pixels wide fits at 1", 3, 500, {1002, 1002}, 2, 1, 1, 1, Qt::ScrollBarAlwaysOff, 1.0f},
    {"2 pixels high fits at 1", 500, 2, {1002, 1002}, 2, 1, 1, 1, Qt::ScrollBarAlwaysOff, 1.0f},
    {"small image stops at actual pixels", 200, 100, {1002, 1002}, 2, 0, 1, 1, Qt::ScrollBarAlwaysOff, 1.0f},
    {"small image fills the window when allowed", 200, 100, {1002, 1002}, 2, 1, 1, 1, Qt::ScrollBarAlwaysOff,
     1000.0f / 201},
    {"actual pixels follow scale and ratio", 200, 100, {1002, 1002}, 2, 0, 1.5f, 0.5f, Qt::ScrollBarAlwaysOff,
     3.0f},
    {"large image: the tighter axis", 2000, 1000, {1002, 402}, 2, 0, 1, 1, Qt::ScrollBarAlwaysOff, 400.0f / 1001},
    {"fit to width ignores the height", 2000, 1000, {1002, 202}, 1, 0, 1, 1, Qt::ScrollBarAlwaysOff,
     1000.0f / 2001},
    {"fit to width keeps room for the scroll bar", 1000, 3000, {1002, 502}, 1, 0, 1, 1, Qt::ScrollBarAsNeeded,
     990.0f / 1001},
    {"no room kept when the height fits", 1000, 300, {1002, 502}, 1, 0, 1, 1, Qt::ScrollBarAsNeeded,
     1000.0f / 1001},
    // The room is kept only in a window more than ten bars wide.
    {"no room kept in a window ten bars wide", 1000, 10000, {102, 502}, 1, 0, 1, 1, Qt::ScrollBarAsNeeded,
     100.0f / 1001},
    {"room kept in a window just over ten bars wide", 1000, 10000, {112, 502}, 1, 0, 1, 1, Qt::ScrollBarAsNeeded,
     100.0f / 1001},
};

TEST(KMO_View_Base, FitRatioTable) {
  for (const fit_case_t& c : fitCases) {
    SCOPED_TRACE(c.what);
    ViewFixture f(c.width, c.height);
    f.prefs.ints[pref_key::ZoomFitAbove100Pct] = c.fitAbove100;
    f.view.imageScaleFactor = c.imageScale;
    f.view.pixelRatio = c.pixelRatio;
    f.view.scrollBarPolicy = c.policy;
    EXPECT_NEAR(f.view.fitToZoomRatio(c.size, c.mode), c.expected, 1e-5);
  }
}

TEST(KMO_View_Base, FitWithoutSceneIsOne) {
  KMO_Prefs prefs;
  KMO_View_Base view(&prefs);
  EXPECT_FLOAT_EQ(view.fitToZoomRatio(QSize(100, 100), 2), 1.0f);
}

TEST(KMO_View_Base, FitToWidthSkipsAWideningUnderTwentyPixels) {
  ViewFixture f(1000, 100);
  f.prefs.ints[pref_key::ZoomFitAbove100Pct] = 1;
  f.view.fitMode = KMO_FIT_WIDTH;
  const QSize size(1002, 300);
  const double fit = f.view.fitToZoomRatio(size, KMO_FIT_WIDTH);  // 1000 / 1001
  struct width_case_t {
    double from;
    bool applied;
  };
  // 19 and 21 pixels narrower than the fit; and wider, which always refits.
  const width_case_t cases[] = {{fit - 19.0 / 1002, false}, {fit - 21.0 / 1002, true}, {fit + 0.5, true}};
  for (const width_case_t& c : cases) {
    SCOPED_TRACE(c.from);
    f.view.setTransform(QTransform::fromScale(c.from, c.from));
    QSignalSpy resized(&f.view, &KMO_View_Base::ev_Resized);
    f.view.fitImageToScreenSize(size, false);
    EXPECT_NEAR(f.view.currentZoom(), c.applied ? fit : c.from, 1e-6);
    EXPECT_EQ(resized.count(), c.applied ? 1 : 0);
  }

  // A widening of exactly twenty pixels is applied: a fit of 1 in a window
  // 1280 wide, from a zoom of 1 - 1/64.
  ViewFixture exact(1277, 100);
  exact.prefs.ints[pref_key::ZoomFitAbove100Pct] = 1;
  exact.view.fitMode = KMO_FIT_WIDTH;
  const QSize wide(1280, 300);
  ASSERT_FLOAT_EQ(exact.view.fitToZoomRatio(wide, KMO_FIT_WIDTH), 1.0f);
  exact.view.setTransform(QTransform::fromScale(0.984375, 0.984375));
  exact.view.fitImageToScreenSize(wide, false);
  EXPECT_NEAR(exact.view.currentZoom(), 1.0, 1e-9);
}

TEST(KMO_View_Base, FitReportsAUserActionOnlyWhenAsked) {
  ViewFixture f(800, 600);
  f.view.fitMode = KMO_FIT_SCREEN;
  QSignalSpy interacted(&f.view, &KMO_View_Base::ev_UserInteracted);
  f.view.fitImageToScreenSize(QSize(402, 302), false);
  EXPECT_EQ(interacted.count(), 0);
  f.view.windowNumber = 2;
  f.view.fitImageToScreenSize(QSize(402, 302), true);
  ASSERT_EQ(interacted.count(), 1);
  EXPECT_EQ(interacted.at(0).at(0).toInt(), 2);
  EXPECT_NEAR(f.view.currentZoom(), 300.0 / 601, 1e-6);
  // Fit mode 0 fits nothing.
  f.view.fitMode = KMO_FIT_NONE;
  f.view.fitImageToScreenSize(QSize(1602, 1202), true);
  EXPECT_NEAR(f.view.currentZoom(), 300.0 / 601, 1e-6);
}

TEST(KMO_View_Base, RepositionIsNotReportedBackOnTheNextPaint) {
  ViewFixture f(4000, 3000);
  f.view.windowNumber = 1;
  QSignalSpy resized(&f.view, &KMO_View_Base::ev_Resized);
  QSignalSpy repainted(&f.view, &KMO_View_Base::ev_Repainted);
  QSignalSpy interacted(&f.view, &KMO_View_Base::ev_UserInteracted);
  f.view.reposition(KMO_FIT_NONE, 0.5, QPointF(100, -50));
  EXPECT_EQ(resized.count(), 1);
  f.view.viewport()->repaint();
  EXPECT_EQ(repainted.count(), 0);
  EXPECT_EQ(interacted.count(), 0);
  EXPECT_NEAR(f.viewportCentreOnScene().x(), 100, 2);
  // A zoom of its own is reported, with fit mode 0.
  f.view.zoom(0.25);
  f.view.viewport()->repaint();
  ASSERT_GE(repainted.count(), 1);
  const QList<QVariant> report = repainted.last();
  EXPECT_EQ(report.at(0).toInt(), 1);
  EXPECT_EQ(report.at(1).value<KMO_View_Fitmode>(), KMO_FIT_NONE);
  EXPECT_DOUBLE_EQ(report.at(3).toDouble(), 0.25);
}

TEST(KMO_View_Base, RepositionWithAFitModeFitsTheViewport) {
  ViewFixture f(802, 602);
  QSignalSpy resized(&f.view, &KMO_View_Base::ev_Resized);
  f.view.reposition(KMO_FIT_SCREEN, 3.0, QPointF());
  EXPECT_EQ(f.view.fitMode, KMO_FIT_SCREEN);
  EXPECT_NEAR(f.view.currentZoom(), 298.0 / 603, 1e-6);
  EXPECT_EQ(resized.count(), 2);  // the fit's and the handover's
}

TEST(KMO_View_Base, ResizeRefitsOnlyInAFitModeAndNotDuringAQuickZoom) {
  ViewFixture f(800, 600);
  f.view.fitMode = KMO_FIT_SCREEN;
  f.view.resize(402, 302);
  EXPECT_NEAR(f.view.currentZoom(), 300.0 / 601, 1e-6);
  f.view.savedMatrix = f.view.transform();  // a quick zoom is held
  f.view.setTransform(QTransform::fromScale(2, 2));
  f.view.resize(202, 152);
  EXPECT_DOUBLE_EQ(f.view.currentZoom(), 2.0);
  f.view.fitMode = KMO_FIT_NONE;
  f.view.savedMatrix = QTransform(-1, -1, -1, -1, -1, -1);
  f.view.resize(602, 452);
  EXPECT_DOUBLE_EQ(f.view.currentZoom(), 2.0);
  // Outside a fit the zoom stays, and the scroll bars take the new size of
  // the viewport: a page of either bar is the window's new width or height.
  // The scroll range covers the same content at either size.
  int content = -1;
  for (const QSize size : {QSize(302, 202), QSize(500, 400)}) {
    SCOPED_TRACE(size.width());
    f.view.resize(size);
    EXPECT_DOUBLE_EQ(f.view.currentZoom(), 2.0);
    EXPECT_EQ(f.view.horizontalScrollBar()->pageStep(), f.view.viewport()->width());
    EXPECT_EQ(f.view.verticalScrollBar()->pageStep(), f.view.viewport()->height());
    const int covered = f.view.horizontalScrollBar()->maximum() + f.view.viewport()->width();
    if (content < 0) content = covered;
    EXPECT_EQ(covered, content);
  }
}

// A zoom after a resize keeps the centre the resized viewport shows, not the
// one it showed before the resize.
TEST(KMO_View_Base, AZoomAfterAResizeKeepsTheResizedViewsCentre) {
  ViewFixture f(4000, 3000);
  f.view.zoom(1.0);
  f.view.centerOn(QPointF(-500, -300));
  f.view.resize(600, 450);
  const QPointF centre = f.viewportCentreOnScene();
  ASSERT_GT(QLineF(centre, QPointF(-500, -300)).length(), 50) << "the resize keeps the top left corner";
  f.view.zoom(2.0);
  EXPECT_LT(QLineF(f.viewportCentreOnScene(), centre).length(), 2.0);
}

TEST(KMO_View_Base, ScrollBarPressReportsTheWindow) {
  ViewFixture f(800, 600);
  f.view.windowNumber = -1;
  QSignalSpy interacted(&f.view, &KMO_View_Base::ev_UserInteracted);
  emit f.view.horizontalScrollBar()->sliderPressed();
  emit f.view.verticalScrollBar()->sliderPressed();
  ASSERT_EQ(interacted.count(), 2);
  EXPECT_EQ(interacted.at(1).at(0).toInt(), -1);
}

TEST(KMO_View_Base, PointOnImageAndImageSize) {
  ViewFixture f(200, 100);
  EXPECT_EQ(f.view.getimgsz(), QSizeF(200, 100));
  EXPECT_TRUE(f.view.pointOnImage(f.onViewport(QPointF(90, 40))));
  EXPECT_FALSE(f.view.pointOnImage(f.onViewport(QPointF(110, 0))));
  f.view.setImageItem(nullptr);
  EXPECT_EQ(f.view.getimgsz(), QSizeF(1, 1));
  EXPECT_FALSE(f.view.pointOnImage(f.onViewport(QPointF(0, 0))));
}

// A pan of the user's is reported by the paint that shows it, once: the
// paints after it, with nothing moved, report nothing until the next pan.
TEST(KMO_View_Base, APanIsReportedOnceByThePaintThatShowsIt) {
  ViewFixture f(4000, 3000);
  QSignalSpy repainted(&f.view, &KMO_View_Base::ev_Repainted);
  f.view.reposition(KMO_FIT_NONE, 1.0, QPointF(0, 0));
  f.view.viewport()->repaint();
  repainted.clear();
  QScrollBar* bar = f.view.horizontalScrollBar();
  for (int pan = 1; pan <= 2; ++pan) {
    SCOPED_TRACE(pan);
    bar->setValue(bar->value() + 40);
    f.view.viewport()->repaint();
    EXPECT_EQ(repainted.count(), pan);
    f.view.viewport()->repaint();
    f.view.viewport()->repaint();
    EXPECT_EQ(repainted.count(), pan) << "nothing moved since";
  }
}

}  // namespace

// A new view updates its whole viewport on every change, caches nothing,
// drags nothing, follows the pointer without a button and shows an arrow;
// no quick zoom runs.
TEST(KMO_View_Base, ANewViewsDrawingAndPointerSettings) {
  KMO_Prefs prefs;
  KMO_View_Base view(&prefs);
  EXPECT_EQ(view.viewportUpdateMode(), QGraphicsView::FullViewportUpdate);
  EXPECT_EQ(view.cacheMode(), QGraphicsView::CacheMode(QGraphicsView::CacheNone));
  EXPECT_EQ(view.dragMode(), QGraphicsView::NoDrag);
  EXPECT_TRUE(view.hasMouseTracking());
  EXPECT_EQ(view.viewport()->cursor().shape(), Qt::ArrowCursor);
  EXPECT_FALSE(view.quickZoomRunning());
  EXPECT_EQ(view.horizontalScrollBarPolicy(), view.scrollBarPolicy);
  EXPECT_EQ(view.verticalScrollBarPolicy(), view.scrollBarPolicy);
  EXPECT_EQ(view.scrollBarPolicy, Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(view.scrollBarWidth, 10);
  EXPECT_EQ(view.fitMode, KMO_FIT_SCREEN);
  EXPECT_EQ(view.pixelRatio, 1.0f);
  EXPECT_EQ(view.imageScaleFactor, 1.0f);
  EXPECT_EQ(view.imageItem, nullptr);
  EXPECT_EQ(view.windowNumber, 0);
  EXPECT_EQ(view.lastZoom, 1.0);
  EXPECT_EQ(view.currentZoom(), 1.0);
}

// A paint reports the view's place once its zoom moved by more than a
// thousandth of the last handed-over zoom or by more than 0.01, or its
// centre by more than half a scene unit since the last paint.
TEST(KMO_View_Base, APaintReportsOnlyChangesPastTheThresholds) {
  ViewFixture f(40000, 30000);
  QSignalSpy repainted(&f.view, &KMO_View_Base::ev_Repainted);
  struct Case {
    const char* what;
    double handed, zoom;
    int scrolled;  // viewport pixels to the right
    bool reported;
  };
  const Case cases[] = {
      {"a ten-thousandth of the zoom less than the thousandth", 4, 4.0036, 0, false},
      {"past the thousandth", 4, 4.0044, 0, true},
      {"under 0.01 of a large zoom", 20, 20.009, 0, false},
      {"past 0.01 of a large zoom", 20, 20.011, 0, true},
      {"a quarter unit sideways", 4, 4, 1, false},
      {"three quarters of a unit sideways", 4, 4, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    f.view.reposition(KMO_FIT_NONE, c.handed, QPointF(100, 100));
    f.view.viewport()->repaint();  // the paint takes the centre as it stands
    repainted.clear();
    if (c.zoom != c.handed) f.view.setTransform(QTransform::fromScale(c.zoom, c.zoom));
    QScrollBar* bar = f.view.horizontalScrollBar();
    bar->setValue(bar->value() + c.scrolled);
    f.view.viewport()->repaint();
    EXPECT_EQ(repainted.count() > 0, c.reported);
  }
}
