#include "panels/kmo_dock_widget.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QSizeGrip>
#include <QSignalSpy>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

class DockWidgetTest : public ::testing::Test {
 protected:
  std::unique_ptr<KMO_DockWidget> makeDock(QFlags<Qt::DockWidgetArea> areas, bool grip = true) {
    auto dock = std::make_unique<KMO_DockWidget>("Panel", QHash<QString, QString>(), kmo_fontinfo_t(), areas, grip,
                                                 &action, &window, Qt::WindowFlags());
    window.addDockWidget(Qt::LeftDockWidgetArea, dock.get());
    return dock;
  }

  QAction action{"Show panel", nullptr};
  QMainWindow window;
};

TEST_F(DockWidgetTest, BuildsItsTitleBarMenuGripAndAction) {
  auto dock = makeDock(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
  ASSERT_NE(dock->titleBar, nullptr);
  EXPECT_EQ(dock->titleBar->objectName(), "dockTopBar");
  EXPECT_EQ(dock->titleBarWidget(), dock->titleBar);
  EXPECT_EQ(dock->titleLabel->text(), "Panel");
  EXPECT_EQ(dock->optionsMenu->title(), "Panel options");
  EXPECT_EQ(dock->opacityMenu->title(), "Opacity");
  EXPECT_TRUE(dock->optionsMenu->actions().contains(dock->opacityMenu->menuAction()));
  EXPECT_NE(dock->sizeGrip, nullptr);
  EXPECT_TRUE(dock->hasTopBar());
  EXPECT_NE(dock->titleBarHLayout, nullptr);
  EXPECT_TRUE(dock->manualVisible);
  EXPECT_EQ(dock->hideCauses, 0u);
  EXPECT_TRUE(action.isCheckable());
  EXPECT_TRUE(action.isChecked());

  auto bare = makeDock(Qt::LeftDockWidgetArea, false);
  EXPECT_EQ(bare->sizeGrip, nullptr);
}

// The panel is on screen only while the user wants it and no program
// cause hides it; the user showing it clears every cause.
TEST_F(DockWidgetTest, VisibilityCombinesTheUsersWishWithProgramCauses) {
  auto dock = makeDock(Qt::LeftDockWidgetArea);
  window.show();
  ASSERT_TRUE(dock->isVisible());

  dock->setProgramVisible(false, KMO_DW_GridMode);
  dock->setProgramVisible(false, KMO_DW_HideAll);
  EXPECT_FALSE(dock->isVisible());
  EXPECT_FALSE(action.isChecked());
  EXPECT_TRUE(dock->manualVisible);
  dock->setProgramVisible(true, KMO_DW_GridMode);
  EXPECT_FALSE(dock->isVisible()) << "the hide-all cause remains";
  dock->setProgramVisible(true, KMO_DW_HideAll);
  EXPECT_TRUE(dock->isVisible());

  dock->setManualVisible(false);
  dock->setProgramVisible(true, KMO_DW_GridMode);
  EXPECT_FALSE(dock->isVisible()) << "lifting a cause does not override the user";

  dock->setProgramVisible(false, KMO_DW_GridMode);
  dock->setManualVisible(true);
  EXPECT_EQ(dock->hideCauses, 0u);
  EXPECT_TRUE(dock->isVisible());
  EXPECT_TRUE(dock->shownByUser());

  action.trigger();  // the menu entry hides it as the user's choice
  EXPECT_FALSE(dock->manualVisible);
  EXPECT_FALSE(dock->isVisible());
}

// A panel that may dock at the top or bottom gets the left title bar
// there and the top bar at the sides; moves within one side keep it.
TEST_F(DockWidgetTest, TitleBarFollowsTheDockArea) {
  struct step_t {
    Qt::DockWidgetArea area;
    bool force;
    bool leftBar;
  };
  const struct {
    const char* name;
    QFlags<Qt::DockWidgetArea> allowed;
    std::vector<step_t> steps;
  } cases[] = {
      {"all areas",
       Qt::AllDockWidgetAreas,
       {{Qt::BottomDockWidgetArea, false, true},
        {Qt::TopDockWidgetArea, false, true},
        {Qt::LeftDockWidgetArea, false, false},
        {Qt::NoDockWidgetArea, false, false},
        {Qt::RightDockWidgetArea, false, false},
        {Qt::BottomDockWidgetArea, false, true}}},
      {"sides only never switch", Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea,
       {{Qt::LeftDockWidgetArea, true, false}, {Qt::BottomDockWidgetArea, true, false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto dock = makeDock(c.allowed);
    for (const step_t& step : c.steps) {
      SCOPED_TRACE(step.area);
      dock->dockAreaChanged(step.area);
      EXPECT_EQ(dock->hasLeftBar(), step.leftBar);
      EXPECT_EQ(dock->titleBarVLayout != nullptr, step.leftBar);
      EXPECT_EQ(dock->titleBarHLayout != nullptr, !step.leftBar);
      EXPECT_EQ(bool(dock->features() & QDockWidget::DockWidgetVerticalTitleBar), step.leftBar);
      EXPECT_EQ(dock->titleLabel->isHidden(), step.leftBar);
    }
  }
}

TEST_F(DockWidgetTest, SwitchOrientationWithinOneSideNeedsForce) {
  auto dock = makeDock(Qt::AllDockWidgetAreas);
  dock->switchOrientation(Qt::LeftDockWidgetArea, false);
  dock->setLeftBar();  // a subclass rebuilt the bar on its own
  dock->switchOrientation(Qt::RightDockWidgetArea, false);
  EXPECT_TRUE(dock->hasLeftBar());
  dock->switchOrientation(Qt::RightDockWidgetArea, true);
  EXPECT_TRUE(dock->hasTopBar());
}

TEST_F(DockWidgetTest, StylesButtonsAndOpacityFollowTheState) {
  auto dock = makeDock(Qt::AllDockWidgetAreas);
  QHash<QString, QString> styles{{"buttonStyleHz", "QToolButton { margin: 1px; }"},
                                 {"buttonStyle", "QToolButton { margin: 2px; }"}};
  dock->applyStyle(styles, QString(), kmo_fontinfo_t(), 64);
  EXPECT_EQ(dock->closeButton->styleSheet(), styles["buttonStyleHz"]);
  EXPECT_EQ(dock->floatButton->toolTip(), "Float this window");
  dock->setLeftBar();
  dock->dockMayChanged();
  EXPECT_EQ(dock->closeButton->styleSheet(), styles["buttonStyle"]);

  dock->setOpacity(0.7f);
  int ticked = 0;
  for (QAction* entry : dock->opacityMenu->actions())
    if (entry->isChecked()) {
      ++ticked;
      EXPECT_EQ(entry->data().toInt(), 70);
    }
  EXPECT_EQ(ticked, 1);
  EXPECT_DOUBLE_EQ(dock->windowOpacity(), 1.0) << "a docked panel stays opaque";
}

// The options button shows on a docked panel only when asked; every show
// and hide is reported.
TEST_F(DockWidgetTest, OptionsButtonAndVisibilityReports) {
  auto dock = makeDock(Qt::LeftDockWidgetArea);
  window.show();
  dock->dockMayChanged();
  EXPECT_TRUE(dock->optionsButton->isHidden());
  dock->alwaysShowOptions = true;
  dock->dockMayChanged();
  EXPECT_FALSE(dock->optionsButton->isHidden());

  QSignalSpy reports(dock.get(), &KMO_DockWidget::visibilityChanged);
  dock->setManualVisible(false);
  dock->setManualVisible(true);
  EXPECT_EQ(reports.count(), 2);
  EXPECT_TRUE(action.isChecked());
}

}  // namespace
