// The main window's own show and resize events set the window commands'
// states once the window is up, and a forced refresh lays the window out
// one pixel narrower and back.
#include <QAction>
#include <QCoreApplication>
#include <QHash>
#include <QStackedWidget>
#include <QScreen>
#include <gtest/gtest.h>

#include <QPushButton>
#include <QStatusBar>
#include "mainwindow/kmo_mainwindow.h"
#include "mainwindow/layout_controller.h"
#include "panels/kmo_bottom_bar.h"
#include "panels/kmo_dock_widget.h"
#include "panels/kmo_gi_xmp_window.h"
#include "panels/kmo_set_manual_wb.h"
#include "processing/raw_processor.h"
#include "tests/support/wait_events.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"
#include "views/control/display_controller.h"
#include "views/control/white_balance_commands.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "vocab/pref_keys.h"
#include "widgets/kmo_gui.h"
#include "window/window_screens.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace app_mainwindow_window_events_test {

namespace {

class WindowEvents : public testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(window.constructionFailed()); }
  void TearDown() override { window.hide(); }
  QAction* action(const char* id) {
    QAction* a = window.keyact().action_map.value(QString::fromLatin1(id));
    EXPECT_TRUE(a) << id;
    return a;
  }
  KMO_MainWindow window;
};

TEST_F(WindowEvents, ShowingAndResizingSetTheWindowCommandsOnceTheWindowIsUp) {
  QAction* minimize = action("Minimize");
  QAction* fullscreen = action("Fullscreen");
  QAction* back = action("ReturnFromSingleFullscreen");
  ASSERT_TRUE(minimize && fullscreen && back);

  // Still starting: the events leave the commands alone.
  window.root().startupState = 0;
  minimize->setChecked(true);
  back->setEnabled(false);
  window.resize(900, 700);
  window.show();
  QCoreApplication::processEvents();
  EXPECT_TRUE(minimize->isChecked());
  EXPECT_FALSE(back->isEnabled());
  window.hide();

  window.root().startupState = 1;
  window.show();
  QCoreApplication::processEvents();
  EXPECT_FALSE(minimize->isChecked());

  fullscreen->setChecked(true);
  window.resize(800, 600);
  EXPECT_TRUE(kmo::test::waitFor([&] { return window.size() == QSize(800, 600); }, 10000));
  EXPECT_FALSE(fullscreen->isChecked()) << "the window does not cover its screen";
  EXPECT_TRUE(back->isEnabled());
}

TEST_F(WindowEvents, AForcedRefreshLaysTheWindowOutNarrowerAndBack) {
  window.root().startupState = 1;
  window.resize(900, 700);
  window.show();
  ASSERT_TRUE(kmo::test::waitFor([&] { return window.size() == QSize(900, 700); }, 10000));
  const QRect before = window.geometry();

  // Without the preference and unforced: nothing moves.
  window.stateForTest().prefs.ints[pref_key::WindowRefreshMode] = 1;
  window.forceImageRefresh_ex(false);
  EXPECT_EQ(window.geometry(), before);

  window.forceImageRefresh_ex(true);
  EXPECT_EQ(window.geometry().width(), before.width() - 1);
  EXPECT_EQ(window.geometry().left(), before.left());
  EXPECT_TRUE(kmo::test::waitFor([&] { return window.geometry() == before; }, 10000));

  window.stateForTest().prefs.ints[pref_key::WindowRefreshMode] = 2;
  window.forceImageRefresh_ex(false);
  EXPECT_EQ(window.geometry().width(), before.width() - 1);
  EXPECT_TRUE(kmo::test::waitFor([&] { return window.geometry() == before; }, 10000));
}


// Every image view, the secondary ones too, takes the window's pixel ratio,
// or 1 with logical pixels chosen.
TEST_F(WindowEvents, EveryImageViewTakesTheWindowsPixelRatio) {
  window.root().startupState = 1;
  window.root().screens.setWindowPixelRatioForTest([] { return 2.0; });
  for (const int logical : {0, 1}) {
    window.stateForTest().prefs.ints[pref_key::ZoomLogicalPixels] = logical;
    window.root().screens.changeMainScreenRetina();
    for (int view = -1; view < 3; ++view)
      EXPECT_FLOAT_EQ(window.gui().viewGrid->view(view)->pixelRatio, logical ? 1.0f : 2.0f) << logical << view;
  }
}

// Paint events reaching the widgets it watches, by widget.
class PaintCounter : public QObject {
 public:
  void watch(QWidget* w) { w->installEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++counts[watched];
    return false;
  }
  QHash<QObject*, int> counts;
};

// A maximised window is not laid out again: the refresh paints it in place
// at once, with the thumbnail grid painted itself first while it is shown,
// or else the image view's drawing area while it holds an image.
TEST_F(WindowEvents, AForcedRefreshPaintsAMaximisedWindowInPlace) {
  window.root().startupState = 1;
  window.showMaximized();
  ASSERT_TRUE(kmo::test::waitFor([&] { return window.isMaximized() && window.isVisible(); }, 10000));
  ASSERT_TRUE(window.thumbnailData() && window.thumbnailData()->gridView);
  QWidget* grid = window.thumbnailData()->gridView;
  ASSERT_NE(window.gui().centralStack, nullptr);
  KMO_View* view = window.gui().viewGrid->view(-1);
  ASSERT_NE(view, nullptr);
  const struct {
    bool gridShown;
    bool imageHeld;
  } cases[] = {{true, false}, {false, false}, {false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gridShown ? "grid shown" : c.imageHeld ? "image shown" : "image area without an image");
    window.gui().centralStack->setCurrentIndex(c.gridShown ? 1 : 0);
    window.root().rawProcessor->images[0].flags = c.imageHeld ? 1 : 0;
    ASSERT_TRUE(kmo::test::waitFor([&] { return grid->isVisible() == c.gridShown; }, 10000));
    // Paints already asked for are done before the count starts.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    const QRect before = window.geometry();
    PaintCounter painted;
    painted.watch(&window);
    painted.watch(grid);
    painted.watch(view->viewport());
    window.forceImageRefresh_ex(true);
    EXPECT_EQ(window.geometry(), before);
    EXPECT_GE(painted.counts.value(&window), 1);
    EXPECT_EQ(painted.counts.value(grid), c.gridShown ? 2 : 0) << "the grid's own paint, then the window's";
    // The image view's drawing area is painted again only with an image in it.
    EXPECT_EQ(painted.counts.value(view->viewport()), c.imageHeld ? 1 : 0);
  }
  window.root().rawProcessor->images[0].flags = 0;
}


// A move or a resize of the shown window reads its pixel ratio again (the
// window may have gone to another screen): every image view takes it.
TEST_F(WindowEvents, MovingOrResizingTheWindowRereadsItsPixelRatio) {
  double ratio = 1.0;
  window.root().screens.setWindowPixelRatioForTest([&] { return ratio; });
  window.stateForTest().prefs.ints[pref_key::ZoomLogicalPixels] = 0;
  window.root().startupState = 1;
  window.resize(900, 700);
  window.show();
  ASSERT_TRUE(kmo::test::waitFor([&] { return window.size() == QSize(900, 700); }, 10000));
  const auto viewsAt = [&](float expected) {
    for (int view = -1; view < 3; ++view)
      if (window.gui().viewGrid->view(view)->pixelRatio != expected) return false;
    return true;
  };
  ASSERT_TRUE(viewsAt(1.0f));
  ratio = 2.0;
  window.move(window.pos() + QPoint(7, 5));
  EXPECT_TRUE(kmo::test::waitFor([&] { return viewsAt(2.0f); }, 10000)) << "after a move";
  ratio = 3.0;
  window.resize(880, 690);
  EXPECT_TRUE(kmo::test::waitFor([&] { return viewsAt(3.0f); }, 10000)) << "after a resize";
}

// Widgets that were asked to repaint, by widget: their update requests
// and the paints they got.
class RepaintCounter : public QObject {
 public:
  void watch(QWidget* w) { w->installEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint || event->type() == QEvent::UpdateRequest) ++counts[watched];
    return false;
  }
  QHash<QObject*, int> counts;
};

// Repainting every view asks the primary view and its drawing area for a
// paint.
TEST_F(WindowEvents, UpdateAllRepaintsThePrimaryViewAndItsDrawingArea) {
  window.root().startupState = 1;
  window.resize(900, 700);
  window.show();
  ASSERT_TRUE(kmo::test::waitFor([&] { return window.isVisible() && window.size() == QSize(900, 700); }, 10000));
  window.gui().centralStack->setCurrentIndex(0);
  KMO_View* view = window.gui().viewGrid->view(-1);
  ASSERT_TRUE(view && view->isVisible());
  kmo::test::settle(100);
  RepaintCounter painted;
  painted.watch(view);
  painted.watch(view->viewport());
  window.updateAll();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  EXPECT_GE(painted.counts.value(view), 1) << "the view's frame";
  EXPECT_GE(painted.counts.value(view->viewport()), 1) << "the view's drawing area";
}


// Which named bottom-bar items are shown.
QString barItemsShown(const KMO_MainWindow& window) {
  QString shown;
  for (const QWidget* item : window.gui().bottomBar.bar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (!item->objectName().isEmpty() && !item->isHidden()) shown += item->objectName() + QLatin1Char(' ');
  return shown;
}

// A move of the window brings the open white balance box along and lets
// every panel restyle its title bar for where it now is; a large resize
// fits the bottom bar's items to the new width and checks whether the
// on-screen sharpening still fits the view.
TEST_F(WindowEvents, AMoveOrResizeRefitsTheBarThePanelsAndTheWhiteBalanceBox) {
  window.root().startupState = 1;
  window.resize(1500, 800);
  window.show();
  ASSERT_TRUE(kmo::test::waitFor([&] { return window.isVisible() && window.size() == QSize(1500, 800); }, 10000));
  KMO_SetManualWB* wb = window.gui().manualWBDialog;
  ASSERT_TRUE(wb && window.gui().bottomBar.bar && window.gui().xmpWindow);
  wb->show();
  kmo::test::settle(100);
  window.displayController()->whiteBalance().setManualWBpos();
  const QPoint wbAt = wb->pos();
  KMO_DockWidget* panel = window.gui().xmpWindow;
  ASSERT_FALSE(panel->isFloating());
  panel->floatButton->setVisible(true);  // as if it had floated

  const QPoint target = window.pos() + QPoint(30, 20);
  window.move(target);
  ASSERT_TRUE(kmo::test::waitFor([&] { return window.pos() == target; }, 10000));
  EXPECT_TRUE(kmo::test::waitFor([&] { return wb->pos() == wbAt + QPoint(30, 20); }, 10000))
      << wb->pos().x() << "," << wb->pos().y();
  EXPECT_TRUE(panel->floatButton->isHidden()) << "a docked panel floats by its title bar, not a button";

  const QString wide = barItemsShown(window);
  QAction* sharpening = window.keyact().action_map.value(QStringLiteral("ScreenSharpening"));
  ASSERT_TRUE(sharpening);
  sharpening->setEnabled(true);  // no sharpening program here: it cannot stay on
  ASSERT_TRUE(wb->isVisible());
  window.resize(700, 800);
  ASSERT_TRUE(kmo::test::waitFor([&] { return window.size() == QSize(700, 800); }, 10000));
  const QString narrow = barItemsShown(window);
  EXPECT_NE(narrow, wide) << "fewer items fit";
  window.layoutController()->setStatusBarVisibility();
  EXPECT_EQ(barItemsShown(window), narrow) << "the resize already fitted the bar";
  EXPECT_FALSE(sharpening->isEnabled());
  EXPECT_LE(wb->x() + wb->width(), window.x() + window.width() + 1) << "the box stays over the narrower window";
  wb->hide();
}

}  // namespace

}  // namespace app_mainwindow_window_events_test
