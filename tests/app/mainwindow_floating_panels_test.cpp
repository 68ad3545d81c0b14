// The main window's floating panels: their places are kept and given back
// by name, the grid hides the ones over it and shows them again, and the
// grid's message page shows a message that fits and clears on hiding.
#include <gtest/gtest.h>

#include <QLabel>
#include <QStackedWidget>

#include "mainwindow/kmo_mainwindow.h"
#include "panels/kmo_histogram_window.h"
#include "panels/kmo_dock_widget.h"
#include "panels/kmo_dnd_label.h"
#include "panels/kmo_exif_window.h"
#include "panels/kmo_stats_window.h"
#include "tests/support/wait_events.h"

namespace app_mainwindow_floating_panels_test {

class FloatingPanels : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(window.constructionFailed());
    window.resize(1200, 800);
    window.show();
    kmo::test::settle(100);
  }
  void TearDown() override { window.hide(); }

  // Floats the panel at `place` and waits until it stands there.
  ::testing::AssertionResult floatAt(KMO_DockWidget* panel, const QRect& place) {
    panel->setManualVisible(true);
    panel->setFloating(true);
    panel->setGeometry(place);
    if (!kmo::test::waitFor([&] { return panel->isVisible() && panel->geometry() == place; }, 10000))
      return ::testing::AssertionFailure() << "the panel did not float at its place";
    return ::testing::AssertionSuccess();
  }

  KMO_MainWindow window;
};

TEST_F(FloatingPanels, PlacesAreKeptByNameAndGivenBackToFloatingPanelsOnly) {
  kmo_gui_t& gui = window.stateForTest().gui;
  ASSERT_TRUE(gui.exifWindow && gui.statsWindow);
  ASSERT_TRUE(floatAt(gui.exifWindow, QRect(100, 100, 300, 200)));
  gui.statsWindow->setFloating(false);
  const QMap<QString, QRect> kept = gui.floatingGeometryMap();
  EXPECT_EQ(kept.value(gui.exifWindow->objectName()), QRect(100, 100, 300, 200));
  EXPECT_FALSE(kept.contains(gui.statsWindow->objectName())) << "a docked panel keeps no place";

  const QRect dockedBefore = gui.statsWindow->geometry();
  gui.restoreFloatingGeometryMap({{gui.exifWindow->objectName(), QRect(140, 120, 320, 220)},
                                  {gui.statsWindow->objectName(), QRect(10, 10, 50, 50)}});
  EXPECT_EQ(gui.exifWindow->geometry(), QRect(140, 120, 320, 220));
  EXPECT_EQ(gui.statsWindow->geometry(), dockedBefore);
}

// The histogram panel, held to a size while it was laid out, may grow again
// to any size once the places are given back; the other panels keep theirs.
TEST_F(FloatingPanels, GivingThePlacesBackFreesTheHistogramsSize) {
  kmo_gui_t& gui = window.stateForTest().gui;
  ASSERT_TRUE(gui.histogramWindow && gui.exifWindow);
  gui.histogramWindow->setMaximumSize(240, 180);
  gui.exifWindow->setMaximumSize(400, 300);
  gui.restoreFloatingGeometryMap({});
  EXPECT_EQ(gui.histogramWindow->maximumSize(), QSize(32767, 32767));
  EXPECT_EQ(gui.exifWindow->maximumSize(), QSize(400, 300));
}

TEST_F(FloatingPanels, TheGridHidesThePanelsOverItAndShowsThemAgain) {
  kmo_gui_t& gui = window.stateForTest().gui;
  ASSERT_TRUE(gui.exifWindow && gui.statsWindow);
  ASSERT_TRUE(floatAt(gui.exifWindow, QRect(50, 50, 300, 200)));
  gui.statsWindow->setManualVisible(true);
  gui.statsWindow->setFloating(true);
  gui.statsWindow->move(700, 500);
  ASSERT_TRUE(kmo::test::waitFor([&] { return gui.statsWindow->isVisible(); }, 10000));
  const QRect grid = gui.exifWindow->geometry();
  ASSERT_FALSE(gui.statsWindow->geometry().intersects(grid));
  gui.hideAllGrid(grid);
  EXPECT_FALSE(gui.exifWindow->isVisible());
  EXPECT_FALSE(gui.exifWindow->shownByUser());
  EXPECT_TRUE(gui.statsWindow->isVisible()) << "a panel beside the grid stays";
  gui.restoreGridVisibility(grid);
  EXPECT_TRUE(gui.exifWindow->shownByUser());
  EXPECT_TRUE(kmo::test::waitFor([&] { return gui.exifWindow->isVisible(); }, 10000));
}

TEST_F(FloatingPanels, TheGridsMessageShowsWhenItFitsAndClearsOnHiding) {
  kmo_gui_t& gui = window.stateForTest().gui;
  ASSERT_TRUE(gui.gridMessageLabel && gui.gridStack);
  constexpr int kGridArea = 1;
  gui.showMessage(QStringLiteral("No files"), kGridArea, 10, false);
  EXPECT_EQ(gui.gridMessageLabel->text(), "No files");
  EXPECT_EQ(gui.gridStack->currentIndex(), 1);
  gui.hideMessage(kGridArea);
  EXPECT_TRUE(gui.gridMessageLabel->text().isEmpty());
  EXPECT_EQ(gui.gridStack->currentIndex(), 0);

  // Too wide for the window: nothing shows, not the message before; forced,
  // it shows.
  const QString wide(400, QLatin1Char('W'));
  gui.showMessage(QStringLiteral("No files"), kGridArea, 10, false);
  gui.showMessage(wide, kGridArea, 10, false);
  EXPECT_TRUE(gui.gridMessageLabel->text().isEmpty());
  gui.showMessage(wide, kGridArea, 10, true);
  EXPECT_EQ(gui.gridMessageLabel->text(), wide);
}

}  // namespace app_mainwindow_floating_panels_test
