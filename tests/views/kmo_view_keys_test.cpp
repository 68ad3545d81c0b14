/*
 * Sends synthetic key presses and context-menu events to a KMO_View and checks who deals with each
 * one: the view itself, an action holding the shortcut, the main window through a signal, or the
 * base class's scrolling. Key tests go through pressKey, whose result tells whether the event came
 * back accepted. Scroll tests start from ScrollingFixture and compare scroll bar values before and
 * after a press. Signal spies count what the view reports, and are created before the press they
 * watch.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QScrollBar>
#include <QSignalSpy>

#include "tests/views/view_fixture.h"

namespace {

using kmo::test::ViewFixture;

// A key press sent to the view; whether it came back accepted. A key that
// reaches the base class and is not one it uses comes back ignored.
bool pressKey(KMO_View& view, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool repeat = false) {
  // An event starts out accepted, so false here means that a handler explicitly ignored it.
  QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(), repeat);
  QApplication::sendEvent(&view, &press);
  return press.isAccepted();
}

// A picture larger than the view at actual pixels, with scroll bars shown.
struct ScrollingFixture : ViewFixture {
  ScrollingFixture() : ViewFixture(3000, 2000) {
    // The scale comes first so that the picture overflows the viewport; as-needed bars show only
    // when there is something to scroll.
    view.zoom(1.0);
    view.scrollBarPolicy = Qt::ScrollBarAsNeeded;
    view.applyScrollBarPolicy();
  }
};

TEST(KMO_View_Keys, EscapeAndKeypadEnterNeverReachTheBaseClass) {
  ViewFixture f(200, 100);
  struct key_case_t {
    int key;
    Qt::KeyboardModifiers modifiers;
    bool stopsInTheView;
  };
  // Return and A are the counterexamples: they pass through to the base class and come back
  // ignored.
  const key_case_t cases[] = {{Qt::Key_Escape, Qt::NoModifier, true},
                              {Qt::Key_Enter, Qt::KeypadModifier, true},
                              {Qt::Key_Return, Qt::NoModifier, false},
                              {Qt::Key_A, Qt::NoModifier, false}};
  for (const key_case_t& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(pressKey(f.view, c.key, c.modifiers), c.stopsInTheView);
  }
}

TEST(KMO_View_Keys, NavigationKeysPressedAloneGoToTheMainWindow) {
  ViewFixture f(200, 100);
  struct nav_case_t {
    int key;
    Qt::KeyboardModifiers modifiers;
    bool caught;
  };
  const nav_case_t cases[] = {{Qt::Key_Home, Qt::NoModifier, true},    {Qt::Key_Home, Qt::ShiftModifier, false},
                              {Qt::Key_PageDown, Qt::NoModifier, true}, {Qt::Key_End, Qt::ControlModifier, false},
                              {Qt::Key_Right, Qt::NoModifier, true},    {Qt::Key_Insert, Qt::NoModifier, false}};
  for (const nav_case_t& c : cases) {
    SCOPED_TRACE(c.key);
    // A fresh spy for each case keeps the expected count at 0 or 1. The fatal count check below
    // also protects the at(0) access.
    QSignalSpy caught(&f.view, &KMO_View::ev_KeyCaught);
    pressKey(f.view, c.key, c.modifiers);
    ASSERT_EQ(caught.count(), c.caught ? 1 : 0);
    if (c.caught) EXPECT_EQ(caught.at(0).at(0).toInt(), c.key);
  }
}

TEST(KMO_View_Keys, AnActionShortcutOnRightIsLeftToTheAction) {
  ScrollingFixture f;
  QScrollBar* bar = f.view.horizontalScrollBar();
  const int start = bar->value();
  QAction next;
  next.setShortcuts({QKeySequence(Qt::Key_Right), QKeySequence(Qt::CTRL + Qt::Key_N)});
  // The null action must be tolerated and add no key; the set then holds just the two shortcuts of
  // the real action, as text.
  f.view.setSpecialKeys({{QStringLiteral("NextFile"), &next}, {QStringLiteral("Missing"), nullptr}});
  EXPECT_EQ(f.view.specialKeys, (QSet<QString>{QStringLiteral("Right"), QStringLiteral("Ctrl+N")}));
  QSignalSpy caught(&f.view, &KMO_View::ev_KeyCaught);
  // Accepted, yet with no scrolling and no signal: the view keeps the key from both the base class
  // and the main window.
  EXPECT_TRUE(pressKey(f.view, Qt::Key_Right));
  EXPECT_EQ(bar->value(), start);
  EXPECT_EQ(caught.count(), 0);
  // Left is no shortcut here: it reaches the base class, which scrolls.
  pressKey(f.view, Qt::Key_Left);
  EXPECT_LT(bar->value(), start);
  EXPECT_EQ(caught.count(), 1);
  // Once the action's keys change, Right is the view's own again.
  next.setShortcuts({QKeySequence(Qt::CTRL + Qt::Key_N)});
  // The new set replaces the old one instead of merging with it, otherwise Right would still be
  // held back.
  f.view.setSpecialKeys({{QStringLiteral("NextFile"), &next}});
  EXPECT_EQ(f.view.specialKeys, QSet<QString>{QStringLiteral("Ctrl+N")});
  const int before = bar->value();
  pressKey(f.view, Qt::Key_Right);
  EXPECT_GT(bar->value(), before);
}

TEST(KMO_View_Keys, OnlyARepeatedArrowScrollsInTheViewsOwnStep) {
  ScrollingFixture f;
  QScrollBar* bar = f.view.verticalScrollBar();
  ASSERT_TRUE(bar->isVisible());
  const int step = bar->singleStep();
  const int start = bar->value();
  pressKey(f.view, Qt::Key_Down);  // the base class's step alone
  EXPECT_EQ(bar->value(), start + step);
  pressKey(f.view, Qt::Key_Down, Qt::NoModifier, true);  // the view's step, then the base class's
  // The first press moved one step and this one adds two: with a step of 20, the bar goes from
  // start to start + 20, then to start + 60.
  EXPECT_EQ(bar->value(), start + 3 * step);
}

// A repeated arrow takes two steps its own way, sideways as the layout
// reads; with the bars off only the base class's step is taken.
TEST(KMO_View_Keys, ARepeatedArrowStepsItsOwnWayAsTheLayoutReads) {
  const struct {
    int key;
    Qt::LayoutDirection direction;
    bool horizontal;
    int steps;
  } cases[] = {{Qt::Key_Right, Qt::LeftToRight, true, 2},  {Qt::Key_Left, Qt::LeftToRight, true, -2},
               {Qt::Key_Right, Qt::RightToLeft, true, -2}, {Qt::Key_Left, Qt::RightToLeft, true, 2},
               {Qt::Key_Down, Qt::RightToLeft, false, 2},  {Qt::Key_Up, Qt::LeftToRight, false, -2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.key << " " << c.direction);
    ScrollingFixture f;
    f.view.setLayoutDirection(c.direction);
    QScrollBar* bar = c.horizontal ? f.view.horizontalScrollBar() : f.view.verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    // Starting midway leaves room both ways, so a two-step move is not cut short at an end of the
    // range.
    bar->setValue((bar->minimum() + bar->maximum()) / 2);
    const int start = bar->value();
    pressKey(f.view, c.key, Qt::NoModifier, true);
    // The sign carries the direction: Right in a right-to-left layout has -2, so the value must
    // drop by two single steps.
    EXPECT_EQ(bar->value(), start + c.steps * bar->singleStep());
  }
  ScrollingFixture hidden;
  hidden.view.scrollBarPolicy = Qt::ScrollBarAlwaysOff;
  hidden.view.applyScrollBarPolicy();
  QScrollBar* bar = hidden.view.verticalScrollBar();
  ASSERT_FALSE(bar->isVisible());
  // A hidden bar still has a range, so the single step measured below comes from the key handling
  // and not from a lack of room.
  ASSERT_GT(bar->maximum(), bar->minimum());
  const int start = bar->value();
  pressKey(hidden.view, Qt::Key_Down, Qt::NoModifier, true);
  EXPECT_EQ(bar->value(), start + bar->singleStep());
}

TEST(KMO_View_Keys, ContextMenuEventAsksForTheMenuOnlyForAPlainBoundRightClick) {
  ViewFixture f(200, 100);
  f.view.windowNumber = 0;
  struct menu_case_t {
    bool flag;
    Qt::KeyboardModifiers modifiers;
    bool asks;
  };
  const menu_case_t cases[] = {{true, Qt::NoModifier, true}, {true, Qt::ShiftModifier, false},
                               {false, Qt::NoModifier, false}};
  for (const menu_case_t& c : cases) {
    SCOPED_TRACE(c.flag);
    f.view.rightClickContextMenu = c.flag;
    QSignalSpy menu(&f.view, &KMO_View::ev_fileContextMenu);
    // The local and global points differ on purpose, so the position check below proves that the
    // signal carries the global one.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), QPoint(110, 210), c.modifiers);
    QApplication::sendEvent(f.view.viewport(), &event);
    // Holds for the refused cases too: the event stays accepted even when no menu is asked for.
    EXPECT_TRUE(event.isAccepted());
    ASSERT_EQ(menu.count(), c.asks ? 1 : 0);
    if (c.asks) EXPECT_EQ(menu.at(0).at(1).toPoint(), QPoint(110, 210));
  }
}

}  // namespace
