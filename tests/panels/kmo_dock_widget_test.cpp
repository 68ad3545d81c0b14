#include "panels/kmo_dock_widget.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QSizeGrip>
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/wait_events.h"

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

  // The opacity entries that are checked, by their value in percent.
  static QList<int> checkedOpacities(const KMO_DockWidget& dock) {
    QList<int> checked;
    for (const QAction* entry : dock.opacityActions)
      if (entry->isChecked())
        checked << qRound(entry->data().toFloat() * 100);
    return checked;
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
  EXPECT_EQ(dock->optionsButton->toolTip(), "Panel options");
  EXPECT_EQ(dock->optionsButton->menu(), dock->optionsMenu);
  EXPECT_EQ(dock->closeButton->toolTip(), "Close Panel panel");
  EXPECT_EQ(dock->opacityMenu->title(), "Opacity");
  QStringList entries;
  for (const QAction* entry : dock->opacityActions) {
    entries << entry->text();
    EXPECT_TRUE(entry->isCheckable());
  }
  EXPECT_EQ(entries, QStringList({"  30%", "  50%", "  75%", "  100%"}));
  EXPECT_FLOAT_EQ(dock->opacityActions[2]->data().toFloat(), 0.75f);
  EXPECT_NE(dock->sizeGrip, nullptr);
  EXPECT_TRUE(dock->sizeGrip->testAttribute(Qt::WA_MacOpaqueSizeGrip));
  EXPECT_TRUE(dock->hasTopBar());
  EXPECT_EQ(dock->currentArea, 256);
  EXPECT_FLOAT_EQ(dock->floatOpacity, 1.0f);
  EXPECT_TRUE(dock->opacityOutsideParent);
  EXPECT_TRUE(dock->manualVisible);
  EXPECT_EQ(dock->hideCauses, 0u);

  auto bare = makeDock(Qt::LeftDockWidgetArea, false);
  EXPECT_EQ(bare->sizeGrip, nullptr);
}

// The panel shows only while the user wants it and no program cause hides
// it; the user showing it clears every cause at once.
TEST_F(DockWidgetTest, VisibilityCombinesTheUsersWishWithProgramCauses) {
  auto dock = makeDock(Qt::LeftDockWidgetArea);
  window.show();
  ASSERT_TRUE(dock->isVisible());
  enum Kind { Program, User };
  const struct {
    Kind kind;
    bool show;
    KMO_DW_HideCause cause;
    bool visible;
    const char* why;
  } steps[] = {
      {Program, false, KMO_DW_HideAll, false, "hidden for cause 1"},
      {Program, false, KMO_DW_GridMode, false, "hidden for causes 1 and 2"},
      {Program, true, KMO_DW_HideAll, false, "cause 2 remains"},
      {Program, true, KMO_DW_GridMode, true, "no cause left"},
      {Program, false, KMO_DW_GridMode, false, "hidden for cause 2"},
      {Program, false, KMO_DW_HideAll, false, "hidden for causes 2 and 1"},
      {Program, true, KMO_DW_GridMode, false, "cause 1 remains"},
      {Program, true, KMO_DW_HideAll, true, "no cause left again"},
      {User, false, KMO_DW_HideAll, false, "the user hides it"},
      {Program, false, KMO_DW_GridMode, false, "a cause while hidden by the user"},
      {Program, true, KMO_DW_GridMode, false, "lifting a cause does not override the user"},
      {Program, false, KMO_DW_HideAll, false, "hidden for cause 1 again"},
      {User, true, KMO_DW_HideAll, true, "the user shows it: every cause goes"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.why);
    if (step.kind == User)
      dock->setManualVisible(step.show);
    else
      dock->setProgramVisible(step.show, step.cause);
    EXPECT_EQ(dock->isVisible(), step.visible);
    EXPECT_EQ(action.isChecked(), step.visible);
  }
  EXPECT_EQ(dock->hideCauses, 0u);

  dock->closeButton->click();
  EXPECT_FALSE(dock->isVisible());
  EXPECT_FALSE(dock->manualVisible) << "a closed panel stays closed when causes are lifted";
  dock->setProgramVisible(true, KMO_DW_HideAll);
  EXPECT_FALSE(dock->isVisible());

  action.trigger();  // the menu entry shows it as the user's choice
  EXPECT_TRUE(dock->manualVisible);
  EXPECT_TRUE(dock->isVisible());
}

// Before the window is shown no show or hide reaches the panel, yet its menu
// entry follows each wish and cause: the user's, and the program's hiding
// and lifting of its causes.
TEST_F(DockWidgetTest, TheMenuEntryFollowsTheWishBeforeTheWindowShows) {
  auto dock = makeDock(Qt::LeftDockWidgetArea);
  ASSERT_FALSE(window.isVisible());
  ASSERT_TRUE(action.isChecked());
  const struct {
    bool user;
    bool show;
    KMO_DW_HideCause cause;
    bool checked;
    const char* why;
  } steps[] = {
      {true, false, KMO_DW_HideAll, false, "the user hides it"},
      {true, true, KMO_DW_HideAll, true, "the user shows it"},
      {false, false, KMO_DW_GridMode, false, "the program hides it"},
      {false, true, KMO_DW_GridMode, true, "the program lifts its cause"},
      {false, false, KMO_DW_HideAll, false, "hidden for cause 1"},
      {true, false, KMO_DW_HideAll, false, "the user hides it too"},
      {false, true, KMO_DW_HideAll, false, "lifting the cause leaves the user's wish"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.why);
    if (step.user)
      dock->setManualVisible(step.show);
    else
      dock->setProgramVisible(step.show, step.cause);
    EXPECT_EQ(action.isChecked(), step.checked);
    EXPECT_EQ(dock->isHidden(), !step.checked);
  }
}

// A panel that may dock at the top or bottom gets the left title bar there
// and the top bar elsewhere; moves within one group keep it.
TEST_F(DockWidgetTest, TitleBarFollowsTheDockArea) {
  struct step_t {
    Qt::DockWidgetArea area;
    bool leftBar;
  };
  const struct {
    const char* name;
    QFlags<Qt::DockWidgetArea> allowed;
    std::vector<step_t> steps;
  } cases[] = {
      {"all areas",
       Qt::AllDockWidgetAreas,
       {{Qt::BottomDockWidgetArea, true},
        {Qt::TopDockWidgetArea, true},
        {Qt::LeftDockWidgetArea, false},
        {Qt::NoDockWidgetArea, false},
        {Qt::RightDockWidgetArea, false},
        {Qt::BottomDockWidgetArea, true}}},
      {"sides only never switch", Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea,
       {{Qt::LeftDockWidgetArea, false}, {Qt::BottomDockWidgetArea, false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto dock = makeDock(c.allowed);
    EXPECT_EQ(dock->QDockWidget::allowedAreas(), c.allowed) << "the window docks it only there";
    for (const step_t& step : c.steps) {
      SCOPED_TRACE(step.area);
      dock->dockAreaChanged(step.area);
      EXPECT_EQ(dock->verticalBar != nullptr, step.leftBar);
      EXPECT_EQ(dock->horizontalBar != nullptr, !step.leftBar);
      EXPECT_EQ(bool(dock->features() & QDockWidget::DockWidgetVerticalTitleBar), step.leftBar);
      EXPECT_EQ(dock->titleLabel->isHidden(), step.leftBar);
    }
  }
  auto dock = makeDock(Qt::AllDockWidgetAreas);
  dock->switchOrientation(Qt::RightDockWidgetArea, false);
  EXPECT_TRUE(dock->hasTopBar()) << "the first area always orients the bar";
  dock->setLeftBar();  // a subclass rebuilt the bar on its own
  dock->switchOrientation(Qt::LeftDockWidgetArea, false);
  EXPECT_TRUE(dock->hasLeftBar()) << "same side group";
  dock->switchOrientation(Qt::LeftDockWidgetArea, true);
  EXPECT_TRUE(dock->hasTopBar());
}

// Keys stay with the image: neither the panel nor anything of its title
// bar takes the keyboard focus, and only the title text offers a drag.
TEST_F(DockWidgetTest, ThePanelAndItsTitleBarNeverTakeTheKeyboardFocus) {
  auto dock = makeDock(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
  for (const QWidget* w : {static_cast<QWidget*>(dock.get()), dock->titleBar, static_cast<QWidget*>(dock->titleLabel),
                           static_cast<QWidget*>(dock->optionsButton), static_cast<QWidget*>(dock->floatButton),
                           static_cast<QWidget*>(dock->closeButton)}) {
    SCOPED_TRACE(w->metaObject()->className());
    EXPECT_EQ(w->focusPolicy(), Qt::NoFocus);
  }
  EXPECT_EQ(dock->titleLabel->cursor().shape(), Qt::OpenHandCursor);
  for (const QWidget* button : {dock->optionsButton, dock->floatButton, dock->closeButton})
    EXPECT_EQ(button->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(DockWidgetTest, OpacityEntriesWithinATenthAreChecked) {
  auto dock = makeDock(Qt::LeftDockWidgetArea);
  const struct {
    float value;
    QList<int> checked;
  } cases[] = {{0.8f, {75}}, {0.62f, {}}, {0.3f, {30}}, {1.0f, {100}}, {0.45f, {50}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    dock->setOpacity(c.value);
    EXPECT_EQ(checkedOpacities(*dock), c.checked);
    EXPECT_FLOAT_EQ(dock->floatOpacity, c.value);
  }
  dock->opacityActions[1]->trigger();
  EXPECT_FLOAT_EQ(dock->floatOpacity, 0.5f);
}

// Docked: opaque, no opacity entry, no grip, options only when asked for.
// Floating: the opacity, unless the panel lies outside the main window and
// may not be translucent there.
TEST_F(DockWidgetTest, OpacityGripAndOptionsFollowDockedOrFloating) {
  auto dock = makeDock(Qt::LeftDockWidgetArea);
  window.setGeometry(100, 100, 800, 600);
  window.show();
  dock->setOpacity(0.5f);
  dock->dockMayChanged();
  EXPECT_DOUBLE_EQ(dock->windowOpacity(), 1.0);
  EXPECT_FALSE(dock->opacityMenu->menuAction()->isVisible());
  EXPECT_FALSE(dock->sizeGrip->isVisible());
  EXPECT_TRUE(dock->optionsButton->isHidden());
  EXPECT_TRUE(dock->floatButton->isHidden());
  EXPECT_EQ(dock->floatButton->toolTip(), "Float this window");
  dock->alwaysShowOptions = true;
  dock->dockMayChanged();
  EXPECT_FALSE(dock->optionsButton->isHidden());

  dock->switchFloat();
  QApplication::processEvents();
  ASSERT_TRUE(dock->isFloating());
  EXPECT_TRUE(dock->sizeGrip->isVisible());
  EXPECT_TRUE(dock->opacityMenu->menuAction()->isVisible());
  EXPECT_TRUE(dock->floatButton->isEnabled());
  EXPECT_EQ(dock->floatButton->toolTip(), "Move back to dock area");

  dock->opacityOutsideParent = false;
  dock->setGeometry(2000, 2000, 200, 200);
  EXPECT_FLOAT_EQ(dock->floatingOpacity(), 1.0f) << "outside the window";
  dock->setGeometry(500, 300, 200, 200);
  EXPECT_FLOAT_EQ(dock->floatingOpacity(), 0.5f) << "over the window";
  dock->opacityOutsideParent = true;
  dock->setGeometry(2000, 2000, 200, 200);
  EXPECT_FLOAT_EQ(dock->floatingOpacity(), 0.5f);
}

TEST_F(DockWidgetTest, StyleTakesTheToneSuffixAndGripSize) {
  EXPECT_EQ(KMO_DockWidget::iconSuffix(118), "-white");
  EXPECT_EQ(KMO_DockWidget::iconSuffix(119), "");
  const struct {
    int lineHeight;
    int icon;
  } grips[] = {{25, 8}, {26, 12}, {33, 12}, {34, 16}, {49, 16}, {50, 24}};
  for (const auto& g : grips) {
    SCOPED_TRACE(g.lineHeight);
    EXPECT_EQ(KMO_DockWidget::sizeGripStyle(g.lineHeight, ""),
              QString("QSizeGrip {image: url(:/icons/arrow71-resize-%1.png); width: %2px; height: %2px;\t}")
                  .arg(g.icon)
                  .arg(g.lineHeight / 2 + 1));
  }
  EXPECT_TRUE(KMO_DockWidget::sizeGripStyle(30, "").contains("width: 16px; height: 16px;"));

  auto dock = makeDock(Qt::AllDockWidgetAreas);
  QMenu extra;
  dock->styledMenus << &extra;
  kmo_fontinfo_t fonts;
  fonts.sideBarLineHeight = 40;
  const QHash<QString, QString> theme{{"buttonStyleHz", "QPushButton { margin: 1px; }"},
                                      {"buttonStyle", "QPushButton { margin: 2px; }"},
                                      {"DockSuffix", "-white"}};
  dock->applyStyle(theme, "QMenu { color: red; }", fonts, 118);
  EXPECT_EQ(dock->sizeGrip->styleSheet(),
            "QSizeGrip {image: url(:/icons/arrow71-resize-16-white.png); width: 21px; height: 21px;\t}");
  EXPECT_EQ(extra.styleSheet(), "QMenu { color: red; }");
  EXPECT_EQ(dock->optionsMenu->styleSheet(), "QMenu { color: red; }");
  EXPECT_EQ(dock->titleIconFile(":/svg/dock-close"), ":/svg/dock-close-white.svg");
  EXPECT_EQ(dock->closeButton->styleSheet(), theme["buttonStyleHz"]) << "docked at the left: the top bar";
  // A repeated pass keeps the icon it made; a new tone makes another.
  const qint64 whiteIcon = dock->closeButton->icon().cacheKey();
  dock->dockMayChanged();
  EXPECT_EQ(dock->closeButton->icon().cacheKey(), whiteIcon);
  dock->applyStyle({}, QString(), fonts, 119);
  EXPECT_TRUE(dock->sizeGrip->styleSheet().contains("resize-16.png"));
  EXPECT_EQ(dock->titleIconFile(":/svg/dock-close"), ":/svg/dock-close.svg");
  EXPECT_NE(dock->closeButton->icon().cacheKey(), whiteIcon);
  EXPECT_EQ(dock->closeButton->styleSheet(), QString()) << "the new theme's empty button style";
}

// Qt floats and docks a panel on a double click of its title bar; the
// panel lets that through only with Shift.
TEST_F(DockWidgetTest, DoubleClickNeedsShift) {
  auto dock = makeDock(Qt::LeftDockWidgetArea);
  window.show();
  QApplication::processEvents();
  const QPoint at = dock->titleBar->rect().center();
  const struct {
    Qt::KeyboardModifiers modifiers;
    bool floats;
  } cases[] = {{Qt::NoModifier, false}, {Qt::ControlModifier, false}, {Qt::ShiftModifier, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.modifiers));
    QMouseEvent click(QEvent::MouseButtonDblClick, at, dock->titleBar->mapTo(dock.get(), at), Qt::LeftButton,
                      Qt::LeftButton, c.modifiers);
    EXPECT_EQ(dock->eventFilter(dock.get(), &click), !c.floats);
    QMouseEvent sent(QEvent::MouseButtonDblClick, at, dock->titleBar->mapTo(dock.get(), at), Qt::LeftButton,
                     Qt::LeftButton, c.modifiers);
    QApplication::sendEvent(dock->titleBar, &sent);
    QApplication::processEvents();
    EXPECT_EQ(dock->isFloating(), c.floats);
  }
}

// A panel made without a menu entry is shown, hidden and closed all the
// same, and each change is reported.
TEST_F(DockWidgetTest, APanelWithoutAMenuEntryShowsHidesAndCloses) {
  KMO_DockWidget dock("Panel", QHash<QString, QString>(), kmo_fontinfo_t(), Qt::LeftDockWidgetArea, true, nullptr,
                      &window, Qt::WindowFlags());
  window.addDockWidget(Qt::LeftDockWidgetArea, &dock);
  window.show();
  QSignalSpy reports(&dock, &KMO_DockWidget::visibilityChanged);
  dock.hide();
  EXPECT_FALSE(dock.isVisible());
  dock.show();
  EXPECT_TRUE(dock.isVisible());
  dock.close();
  EXPECT_FALSE(dock.isVisible());
  EXPECT_GE(reports.count(), 3);
}

TEST_F(DockWidgetTest, EveryShowHideAndCloseIsReported) {
  auto dock = makeDock(Qt::LeftDockWidgetArea);
  window.show();
  QSignalSpy reports(dock.get(), &KMO_DockWidget::visibilityChanged);
  dock->setManualVisible(false);
  EXPECT_FALSE(action.isChecked());
  dock->setManualVisible(true);
  EXPECT_TRUE(action.isChecked());
  dock->close();
  EXPECT_FALSE(action.isChecked());
  EXPECT_GE(reports.count(), 3);

  // Shown and hidden by other hands than the panel's own setters (the main
  // window's layout, a parent shown again): the menu entry follows, and
  // each change is reported.
  const struct {
    bool show;
    bool checked;
  } steps[] = {{true, true}, {false, false}, {true, true}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.show);
    action.setChecked(!step.checked);
    const int before = reports.count();
    if (step.show)
      dock->show();
    else
      dock->hide();
    EXPECT_EQ(dock->isVisible(), step.show);
    EXPECT_EQ(action.isChecked(), step.checked);
    EXPECT_GT(reports.count(), before);
  }
}


// Each part of the panel wears its own entry of the theme, docked at the
// top (its bar at its side) and at the left (its bar on top).
TEST_F(DockWidgetTest, EveryPartWearsItsOwnThemeEntry) {
  auto dock = makeDock(Qt::AllDockWidgetAreas);
  window.show();
  QApplication::processEvents();
  QHash<QString, QString> theme;
  for (const char* entry : {"DockWidgetBg", "topBarVertical", "topBarHz", "buttonStyle", "buttonStyleHz",
                            "DockWidgetTitle"})
    theme[entry] = QStringLiteral("QWidget { margin: 0px; } /* %1 */").arg(entry);
  dock->applyStyle(theme, QString(), kmo_fontinfo_t(), 200);
  for (const Qt::DockWidgetArea area : {Qt::TopDockWidgetArea, Qt::LeftDockWidgetArea}) {
    SCOPED_TRACE(int(area));
    window.addDockWidget(area, dock.get());
    QApplication::processEvents();
    dock->switchOrientation(area, true);
    dock->dockMayChanged();
    const bool vertical = dock->verticalBar != nullptr;
    EXPECT_EQ(vertical, area == Qt::TopDockWidgetArea) << "a panel docked at the top has its bar at its side";
    EXPECT_EQ(dock->styleSheet(), theme["DockWidgetBg"]);
    EXPECT_EQ(dock->titleBar->styleSheet(), theme[vertical ? "topBarVertical" : "topBarHz"]);
    for (const QPushButton* button : {dock->optionsButton, dock->closeButton, dock->floatButton})
      EXPECT_EQ(button->styleSheet(), theme[vertical ? "buttonStyle" : "buttonStyleHz"]);
    EXPECT_EQ(dock->titleLabel->styleSheet(), theme["DockWidgetTitle"]);
    EXPECT_FALSE(dock->closeButton->isHidden());
  }
}

// A floating panel that may not be translucent outside the window turns
// opaque when moved away from it and translucent again over it; docked it
// is opaque.
TEST_F(DockWidgetTest, AFloatingPanelsOpacityFollowsItsMoves) {
  auto dock = makeDock(Qt::LeftDockWidgetArea);
  window.setGeometry(100, 100, 800, 600);
  window.show();
  dock->setOpacity(0.5f);
  dock->opacityOutsideParent = false;
  dock->switchFloat();
  ASSERT_TRUE(kmo::test::waitFor([&] { return dock->isFloating(); }));
  const auto opacityAfterMove = [&](QPoint to, double wanted) {
    dock->move(to);
    return kmo::test::waitFor([&] { return std::abs(dock->windowOpacity() - wanted) < 0.01; }, 10000);
  };
  EXPECT_TRUE(opacityAfterMove(QPoint(300, 300), 0.5));
  EXPECT_TRUE(opacityAfterMove(QPoint(2500, 2500), 1.0));
  EXPECT_TRUE(opacityAfterMove(QPoint(320, 320), 0.5));
  dock->switchFloat();
  ASSERT_TRUE(kmo::test::waitFor([&] { return !dock->isFloating(); }));
  EXPECT_NEAR(dock->windowOpacity(), 1.0, 0.01);
}

// A floating panel takes an opacity chosen from its menu at once; a docked
// one keeps the choice for when it floats.
TEST_F(DockWidgetTest, AFloatingPanelTakesAChosenOpacityAtOnce) {
  auto dock = makeDock(Qt::LeftDockWidgetArea);
  window.setGeometry(100, 100, 800, 600);
  window.show();
  dock->setOpacity(0.7f);
  EXPECT_NEAR(dock->windowOpacity(), 1.0, 0.01);
  dock->switchFloat();
  ASSERT_TRUE(kmo::test::waitFor([&] { return dock->isFloating() && dock->isVisible() && dock->windowHandle(); }));
  dock->move(300, 300);
  ASSERT_TRUE(kmo::test::waitFor([&] { return std::abs(dock->windowOpacity() - 0.7) < 0.01; }, 10000));
  for (float value : {0.3f, 0.9f}) {
    SCOPED_TRACE(value);
    dock->setOpacity(value);
    EXPECT_NEAR(dock->windowOpacity(), value, 0.01);
  }
}

// The title bar's close button: the panel is closed by the user, so that
// the program lifting its own reasons for hiding it does not bring it back.
TEST_F(DockWidgetTest, TheCloseButtonClosesThePanelForTheUser) {
  auto dock = makeDock(Qt::LeftDockWidgetArea);
  window.show();
  dock->setManualVisible(true);
  QApplication::processEvents();
  ASSERT_TRUE(dock->manualVisible);
  dock->closeButton->click();
  QApplication::processEvents();
  EXPECT_FALSE(dock->manualVisible);
  EXPECT_FALSE(dock->isVisible());
  EXPECT_FALSE(action.isChecked());
}

}  // namespace
