#include "thumbnails/kmo_filmstrip.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QWheelEvent>
#include <QSignalSpy>
#include <QSizeGrip>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <gtest/gtest.h>

#include <memory>

#include "tests/support/thumbnails/thumb_model_fixture.h"
#include "thumbnails/kmo_selection_model.h"
#include "thumbnails/kmo_thumb_view.h"

namespace {

// Cells of a fixed size, so that the strip has something to scroll.
class FixedCellDelegate : public QStyledItemDelegate {
 public:
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return QSize(150, 100); }
};

// The filmstrip in a real main window, with "ScrollBarsHeight" 15.
class FilmstripTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.resize(1200, 900);
    view = new KMO_ThumbView(nullptr, nullptr, &window);
    strip = new KMO_Filmstrip(QHash<QString, QString>(), 15, kmo_fontinfo_t(), view, &action, &window);
    window.setCentralWidget(new QWidget(&window));
  }
  // Forty files in cells of 150 x 100 in the strip's view.
  void showFortyFiles(KMO_ThumbModel& model, QStyledItemDelegate& delegate) {
    QList<DualFileInfo> sortMissing, filterMissing;
    static const dateRangeFilter ranges;
    model.setDataList(kmo::test::dualFiles(kmo::test::numberedPaths(40)), true, nullptr, 1, sortMissing,
                      filterSettings(), filterMissing, ranges, false, false);
    view->setItemDelegate(&delegate);
    view->setModel(&model);
  }
  void dock(Qt::DockWidgetArea area) {
    window.addDockWidget(area, strip);
    window.show();
    QApplication::processEvents();
  }

  QAction action{"Filmstrip", nullptr};
  QMainWindow window;
  KMO_ThumbView* view = nullptr;
  KMO_Filmstrip* strip = nullptr;
};

TEST_F(FilmstripTest, BuildsItsPagesAroundTheView) {
  EXPECT_EQ(view->holder, strip);
  EXPECT_EQ(strip->widget(), strip->stack);
  EXPECT_EQ(strip->stack->indexOf(strip->page), 0);
  EXPECT_EQ(strip->stack->indexOf(strip->messageLabel), 1);
  EXPECT_EQ(view->viewMode(), QListView::IconMode);
  // The view has no frame of its own and lays its cells out again on
  // every resize.
  EXPECT_EQ(view->resizeMode(), QListView::Adjust);
  EXPECT_EQ(view->frameShape(), QFrame::NoFrame);
  EXPECT_EQ(view->parentWidget(), strip->page);
  EXPECT_EQ(strip->sizeGrip->parentWidget(), strip->page);
  EXPECT_TRUE(strip->hasLeftBar());
  EXPECT_EQ(strip->titleLabel->minimumWidth(), 1);
  // Docked, the view fills its page to the edges.
  dock(Qt::BottomDockWidgetArea);
  EXPECT_EQ(view->geometry().topLeft(), QPoint(0, 0));
  EXPECT_EQ(view->geometry().width(), strip->page->width());
  EXPECT_EQ(view->frameWidth(), 0);
}

// At the bottom the strip is one row high: the cell, the scroll bar, two
// pixels, and four more for cells taller than 120.
TEST_F(FilmstripTest, BottomDockHasTheHeightOfOneRow) {
  dock(Qt::BottomDockWidgetArea);
  const struct {
    QSize cell;
    int height;
  } cases[] = {{QSize(150, 100), 117}, {QSize(180, 121), 142}, {QSize(180, 120), 137}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cell.height());
    strip->setParams(c.cell);
    QApplication::processEvents();
    EXPECT_EQ(strip->minimumHeight(), c.height);
    EXPECT_EQ(strip->maximumHeight(), c.height);
    EXPECT_EQ(strip->height(), c.height);
  }
  EXPECT_FALSE(view->isWrapping());
  EXPECT_EQ(view->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(view->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
  EXPECT_TRUE(strip->hasLeftBar());
  EXPECT_EQ(strip->titleLabel->text(), "Filmstrip");
}

// Docked, the whole height goes to the view, so a bottom strip shows the
// full cell with its caption; the grip appears only while the strip floats.
TEST_F(FilmstripTest, DockedStripGivesTheViewTheWholeCellHeight) {
  dock(Qt::BottomDockWidgetArea);
  strip->setParams(QSize(150, 100));
  QApplication::processEvents();
  EXPECT_FALSE(strip->sizeGrip->isVisible());
  EXPECT_GE(view->height(), 100 + 15);
  strip->setFloating(true);
  QApplication::processEvents();
  EXPECT_TRUE(strip->sizeGrip->isVisible());
}

TEST_F(FilmstripTest, SideDockWrapsIntoColumns) {
  dock(Qt::LeftDockWidgetArea);
  EXPECT_EQ(strip->minimumWidth(), 170);
  EXPECT_EQ(strip->minimumHeight(), 200);
  EXPECT_EQ(strip->maximumHeight(), 20000);
  EXPECT_GE(strip->width(), 170);
  EXPECT_TRUE(view->isWrapping());
  EXPECT_EQ(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_TRUE(strip->hasTopBar());
}

// Back at the bottom after a side dock, the strip trades its top bar for the
// side bar again, so the one row keeps its whole width for thumbnails.
TEST_F(FilmstripTest, ReturningToTheBottomBringsTheSideBarBack) {
  dock(Qt::LeftDockWidgetArea);
  ASSERT_TRUE(strip->hasTopBar());
  dock(Qt::BottomDockWidgetArea);
  EXPECT_TRUE(strip->hasLeftBar());
  EXPECT_FALSE(strip->hasTopBar());
  EXPECT_FALSE(view->isWrapping());
}

// A strip that floated tall took a top bar; docked back where it was, it
// gets its side bar again although the area itself did not change.
TEST_F(FilmstripTest, RedockingAtTheSameEdgeAfterATallFloatRestoresTheSideBar) {
  dock(Qt::BottomDockWidgetArea);
  strip->setParams(QSize(150, 100));
  strip->setFloating(true);
  QApplication::processEvents();
  strip->resize(400, 2 * 150 + 50);
  QApplication::processEvents();
  ASSERT_TRUE(strip->hasTopBar());
  strip->setFloating(false);
  strip->dockAreaChanged(Qt::BottomDockWidgetArea);
  QApplication::processEvents();
  EXPECT_TRUE(strip->hasLeftBar());
  EXPECT_FALSE(strip->hasTopBar());
  EXPECT_EQ(strip->maximumHeight(), 117);
}

TEST_F(FilmstripTest, FloatingStripIsAFreeGrid) {
  dock(Qt::BottomDockWidgetArea);
  strip->setFloating(true);
  QApplication::processEvents();
  EXPECT_EQ(strip->titleLabel->text(), "Thumbnails");
  EXPECT_LT(strip->minimumHeight(), 117) << "the one-row height is no longer fixed";
  EXPECT_GT(strip->maximumHeight(), 100000) << "a window's limit is the platform's";
  EXPECT_GT(strip->maximumWidth(), 100000);
  strip->resize(400, 2 * 150 + 50);
  QApplication::processEvents();
  EXPECT_TRUE(strip->hasTopBar()) << "taller than two cell widths";
  strip->resize(400, 2 * 150 - 50);
  QApplication::processEvents();
  EXPECT_TRUE(strip->hasLeftBar()) << "lower than two cell widths";
  EXPECT_FALSE(strip->hasTopBar());
  strip->resize(400, 2 * 150 + 50);
  QApplication::processEvents();
  EXPECT_TRUE(strip->hasTopBar());
}

// Every area in turn sets the cell flow, the scroll bars and the limits of
// its own; none keeps those of the area before.
TEST_F(FilmstripTest, EachAreaSetsItsOwnFlowScrollBarsAndLimits) {
  const int none = 0;  // no limit (the platform's)
  const auto AsNeeded = Qt::ScrollBarAsNeeded, Off = Qt::ScrollBarAlwaysOff;
  const struct {
    const char* what;
    Qt::DockWidgetArea area;  // NoDockWidgetArea: floating
    const char* title;
    bool wrapping;
    Qt::ScrollBarPolicy horizontal, vertical;
    int minWidth, maxWidth, minHeight, maxHeight;  // -1: not checked, 0: no upper limit
  } cases[] = {
      {"left", Qt::LeftDockWidgetArea, "Filmstrip", true, Off, AsNeeded, 170, -1, 200, 20000},
      {"floating after the left", Qt::NoDockWidgetArea, "Thumbnails", true, AsNeeded, AsNeeded, -1, none, -1, none},
      {"bottom", Qt::BottomDockWidgetArea, "Filmstrip", false, AsNeeded, Off, -1, none, 117, 117},
      {"right", Qt::RightDockWidgetArea, "Filmstrip", true, Off, AsNeeded, 170, -1, 200, 20000},
      {"top", Qt::TopDockWidgetArea, "Filmstrip", false, AsNeeded, Off, -1, none, 117, 117},
      {"floating after the top", Qt::NoDockWidgetArea, "Thumbnails", true, AsNeeded, AsNeeded, -1, none, -1, none},
  };
  dock(Qt::BottomDockWidgetArea);
  strip->setParams(QSize(150, 100));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.area == Qt::NoDockWidgetArea) {
      strip->setFloating(true);
    } else {
      strip->setFloating(false);
      window.addDockWidget(c.area, strip);
    }
    QApplication::processEvents();
    strip->setParams(QSize(150, 100));
    EXPECT_EQ(strip->titleLabel->text(), c.title);
    EXPECT_EQ(view->flow(), QListView::LeftToRight);
    EXPECT_EQ(view->isWrapping(), c.wrapping);
    EXPECT_EQ(view->horizontalScrollBarPolicy(), c.horizontal);
    EXPECT_EQ(view->verticalScrollBarPolicy(), c.vertical);
    if (c.minWidth >= 0) EXPECT_EQ(strip->minimumWidth(), c.minWidth);
    const auto upper = [](int limit, int expected) { return expected == 0 ? limit > 100000 : limit == expected; };
    if (c.maxWidth >= 0) EXPECT_TRUE(upper(strip->maximumWidth(), c.maxWidth)) << strip->maximumWidth();
    if (c.minHeight >= 0) EXPECT_EQ(strip->minimumHeight(), c.minHeight);
    if (c.maxHeight >= 0) EXPECT_TRUE(upper(strip->maximumHeight(), c.maxHeight)) << strip->maximumHeight();
  }
}

TEST_F(FilmstripTest, ShowingAndHidingReportInOrder) {
  dock(Qt::BottomDockWidgetArea);
  strip->hide();
  QApplication::processEvents();
  QStringList order;
  QObject::connect(strip, &KMO_DockWidget::visibilityChanged, [&]() { order << "visibilityChanged"; });
  QObject::connect(strip, &KMO_Filmstrip::filmstripVisibilityChanged,
                   [&](bool v) { order << QString("filmstripVisibilityChanged %1").arg(v); });
  QObject::connect(strip, &KMO_Filmstrip::filmstripMadeVisible,
                   [&](bool v) { order << QString("filmstripMadeVisible %1").arg(v); });
  strip->show();
  EXPECT_EQ(order, QStringList({"visibilityChanged", "filmstripVisibilityChanged 0", "filmstripMadeVisible 1"}));
  EXPECT_TRUE(action.isChecked());
  order.clear();
  strip->hide();
  EXPECT_EQ(order, QStringList({"visibilityChanged", "filmstripMadeVisible 0"}));
  EXPECT_FALSE(action.isChecked());
}

// Closing the strip unticks its menu entry and reports it hidden.
TEST_F(FilmstripTest, ClosingUnticksTheEntryAndReportsTheStripHidden) {
  dock(Qt::BottomDockWidgetArea);
  ASSERT_TRUE(action.isChecked());
  QList<bool> madeVisible;
  QObject::connect(strip, &KMO_Filmstrip::filmstripMadeVisible, [&](bool v) { madeVisible << v; });
  strip->close();
  QApplication::processEvents();
  EXPECT_FALSE(strip->isVisible());
  EXPECT_FALSE(action.isChecked());
  ASSERT_FALSE(madeVisible.isEmpty());
  EXPECT_FALSE(madeVisible.last());
}

// A left dock keeps its width when the cells shrink unless the filmstrip
// caps it for a moment; a large shrink is not followed.
TEST_F(FilmstripTest, SmallerCellsNarrowAOneColumnLeftDock) {
  dock(Qt::LeftDockWidgetArea);
  const struct {
    int newCellWidth;
    int width;
  } cases[] = {{145, 189}, {140, 200}, {160, 200}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.newCellWidth);
    strip->setParams(QSize(150, 100));
    window.resizeDocks({strip}, {200}, Qt::Horizontal);
    QApplication::processEvents();
    ASSERT_EQ(strip->width(), 200);
    strip->setParams(QSize(c.newCellWidth, 100));
    QApplication::processEvents();
    EXPECT_EQ(strip->width(), c.width);
    EXPECT_GT(strip->maximumWidth(), 100000) << "the cap is lifted again";
  }
}

TEST_F(FilmstripTest, WheelScrollsABottomStripSideways) {
  KMO_ThumbModel model;
  FixedCellDelegate delegate;
  showFortyFiles(model, delegate);
  dock(Qt::BottomDockWidgetArea);
  QApplication::processEvents();
  ASSERT_GT(view->horizontalScrollBar()->maximum(), 0);
  const QPoint at = view->viewport()->rect().center();
  QWheelEvent wheel(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view->viewport(), &wheel);
  EXPECT_GT(view->horizontalScrollBar()->value(), 0);
  EXPECT_EQ(view->verticalScrollBar()->value(), 0);
  view->setModel(nullptr);
}

// A strip docked at the side scrolls down with the wheel; wide cells take
// smaller wheel steps: a third of the step above 301 pixels, two thirds
// from 202, the whole step below.
TEST_F(FilmstripTest, ASideStripScrollsDownWithTheWheelInStepsThatShrinkWithWideCells) {
  KMO_ThumbModel model;
  FixedCellDelegate delegate;
  showFortyFiles(model, delegate);
  dock(Qt::LeftDockWidgetArea);
  QApplication::processEvents();
  QScrollBar* bar = view->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  const auto notches = [&](int cellWidth, int count) {
    strip->cellSize = QSize(cellWidth, 100);
    bar->setValue(0);
    const QPoint at = view->viewport()->rect().center();
    for (int i = 0; i < count; ++i) {
      QWheelEvent wheel(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(view->viewport(), &wheel);
    }
    EXPECT_EQ(view->horizontalScrollBar()->value(), 0) << cellWidth;
    return bar->value();
  };
  const int whole = notches(150, 3);
  ASSERT_GT(whole, 0);
  EXPECT_EQ(notches(201, 3), whole);
  EXPECT_EQ(notches(202, 3), whole * 2 / 3);
  EXPECT_EQ(notches(301, 3), whole * 2 / 3);
  EXPECT_EQ(notches(302, 3), whole / 3);
  view->setModel(nullptr);
}

TEST_F(FilmstripTest, MovingToTheSideKeepsTheCurrentThumbnailInView) {
  KMO_ThumbModel model;
  FixedCellDelegate delegate;
  showFortyFiles(model, delegate);
  dock(Qt::BottomDockWidgetArea);
  view->setCurrentIndex(model.index(30, 0));
  view->scrollTo(model.index(30, 0));
  QApplication::processEvents();

  window.addDockWidget(Qt::LeftDockWidgetArea, strip);
  QApplication::processEvents();
  EXPECT_TRUE(view->viewport()->rect().intersects(view->visualRect(model.index(30, 0))));
  view->setModel(nullptr);
}

TEST_F(FilmstripTest, WithoutViewOnlyTheTitleFollowsTheArea) {
  auto* bare = new KMO_Filmstrip(QHash<QString, QString>(), 15, kmo_fontinfo_t(), nullptr, nullptr, &window);
  window.addDockWidget(Qt::RightDockWidgetArea, bare);
  bare->setMinimumWidth(33);
  bare->dockAreaChanged(Qt::BottomDockWidgetArea);
  EXPECT_EQ(bare->titleLabel->text(), "Filmstrip");
  EXPECT_TRUE(bare->hasLeftBar());
  EXPECT_EQ(bare->minimumWidth(), 33);
  bare->dockAreaChanged(Qt::NoDockWidgetArea);
  EXPECT_EQ(bare->titleLabel->text(), "Thumbnails");
}

TEST(SelectionModelTest, SelectsOnTheGivenModel) {
  QStandardItemModel model(3, 1);
  QObject owner;
  auto* selection = new KMO_SelectionModel(&model, &owner);
  EXPECT_EQ(selection->model(), &model);
  EXPECT_EQ(selection->parent(), &owner);
}

}  // namespace
