#include "thumbnails/kmo_filmstrip.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QSignalSpy>
#include <QSizeGrip>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <gtest/gtest.h>

#include <memory>

#include "thumbnails/kmo_selection_model.h"
#include "thumbnails/kmo_thumb_view.h"

namespace {

// The filmstrip in a real main window, with "ScrollBarsHeight" 15.
class FilmstripTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.resize(1200, 900);
    view = new KMO_ThumbView(nullptr, nullptr, &window);
    strip = new KMO_Filmstrip(QHash<QString, QString>(), 15, kmo_fontinfo_t(), view, &action, &window);
    window.setCentralWidget(new QWidget(&window));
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
  EXPECT_EQ(view->parentWidget(), strip->page);
  EXPECT_EQ(strip->sizeGrip->parentWidget(), strip->page);
  EXPECT_TRUE(strip->hasLeftBar());
  EXPECT_EQ(strip->titleLabel->minimumWidth(), 1);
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
