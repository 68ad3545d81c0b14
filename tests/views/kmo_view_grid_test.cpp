#include "views/kmo_view_grid.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "app/base/kmo_fontinfo.h"
#include "panels/kmo_dnd_label.h"
#include "render/kmo_scene.h"
#include "render/overlay_grid_item.h"
#include "shortcuts/base/kmo_shortcuts.h"
#include "tests/support/event_counter.h"
#include "views/base/grid_zoom.h"
#include "views/kmo_view.h"
#include "views/kmo_view_group_container.h"
#include "views/kmo_view_title.h"
#include "views/view_window_port.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"
#include "vocab/rename_result.h"

namespace {

// A view grid shown offscreen: its scenes have no GL, their image items
// stand for the images.
struct GridFixture {
  KMO_Prefs prefs;
  KMO_Shortcuts shortcuts;
  std::unique_ptr<KMO_ViewGrid> grid;

  explicit GridFixture(unsigned order = 0) {
    shortcuts.reindexActions();
    grid = std::make_unique<KMO_ViewGrid>(order, KMO_GraphicsOpenGL, &shortcuts, &prefs, nullptr);
    grid->resize(1200, 800);
    grid->show();
    (void)QTest::qWaitForWindowExposed(grid.get());
  }

  // Window w shows a picture of width x height scene units.
  void setPicture(int w, double width, double height) {
    KMO_Scene* scene = grid->scene(w);
    scene->slices.width = width;
    scene->slices.height = height;
    grid->view(w)->setImageItem(scene->addItemIfNeeded());
    scene->setFrame();
    scene->imageShown = true;
  }

  bool secondaryShown(int i) const { return grid->container(i)->isVisible(); }
};

}  // namespace

// Counts the key presses an object receives.
struct KeyCounter : QObject {
  int presses = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) ++presses;
    return false;
  }
};

// The primary window stacks its view over the message page, under its
// title; keys typed on the message page reach the view. The secondary
// windows hold the view right under their titles.
TEST(ViewGrid, EachWindowHoldsItsTitleThenItsViewAndThePrimaryItsMessagePage) {
  GridFixture f;
  KMO_ViewGroupContainer* primary = f.grid->container(-1);
  ASSERT_NE(primary->pages, nullptr);
  ASSERT_NE(primary->label, nullptr);
  EXPECT_EQ(primary->vlayout->itemAt(0)->widget(), f.grid->title(-1));
  EXPECT_EQ(primary->vlayout->itemAt(1)->widget(), primary->pages);
  EXPECT_EQ(primary->pages->count(), 2);
  EXPECT_EQ(primary->pages->widget(0), f.grid->view(-1));
  EXPECT_EQ(primary->pages->widget(1), primary->label);
  EXPECT_EQ(primary->pages->currentWidget(), f.grid->view(-1));
  for (int w = 0; w < 3; ++w) {
    SCOPED_TRACE(w);
    KMO_ViewGroupContainer* box = f.grid->container(w);
    EXPECT_EQ(box->pages, nullptr);
    EXPECT_EQ(box->vlayout->count(), 2);
    EXPECT_EQ(box->vlayout->itemAt(0)->widget(), f.grid->title(w));
    EXPECT_EQ(box->vlayout->itemAt(1)->widget(), f.grid->view(w));
  }

  KeyCounter keys;
  f.grid->view(-1)->installEventFilter(&keys);
  QTest::keyClick(primary->label, Qt::Key_End);
  EXPECT_EQ(keys.presses, 1);
  QTest::keyClick(f.grid->title(-1), Qt::Key_End);
  EXPECT_EQ(keys.presses, 1) << "only the message page passes its keys on";
  f.grid->view(-1)->removeEventFilter(&keys);

  // Hiding the message empties the page and brings the view back over it;
  // hiding it again with the view in front keeps the view.
  f.grid->messageLabel->setText("Cannot show this file");
  primary->pages->setCurrentIndex(1);
  f.grid->hideMessage();
  EXPECT_TRUE(f.grid->messageLabel->text().isEmpty());
  EXPECT_EQ(primary->pages->currentWidget(), f.grid->view(-1));
  f.grid->hideMessage();
  EXPECT_EQ(primary->pages->currentWidget(), f.grid->view(-1));

  primary->setSizeHint(QSize(10, 500));
  EXPECT_EQ(primary->sizeHint(), primary->QWidget::sizeHint()) << "too narrow to be kept";
  primary->setSizeHint(QSize(11, 500));
  EXPECT_EQ(primary->sizeHint(), QSize(11, 500));
}

// The grid's own spacing and sizes, which the layout snapshots do not
// show: one pixel between the rows of windows, a message page at least 10
// pixels wide, and title bars 10 pixels in from either side.
// A user's touch of any window's picture makes that window the one the
// locked windows follow.
TEST(ViewGrid, TheWindowAUserTouchesLeads) {
  GridFixture f;
  f.grid->leadingWindow = -2;
  for (const int w : {1, -1, 0, 2, -1}) {
    SCOPED_TRACE(w);
    emit f.grid->view(w)->ev_UserInteracted(w);
    EXPECT_EQ(f.grid->leadingWindow, w);
  }
}

TEST(ViewGrid, RowsAreOnePixelApartAndTitlesTenPixelsIn) {
  GridFixture f;
  EXPECT_EQ(f.grid->gridLayout->verticalSpacing(), 1);
  EXPECT_EQ(f.grid->gridLayout->contentsMargins(), QMargins());
  EXPECT_EQ(f.grid->contentsMargins(), QMargins());
  EXPECT_EQ(f.grid->messageLabel->minimumWidth(), 10);
  std::set<const void*> processors;
  for (int w = -1; w < 3; ++w) {
    SCOPED_TRACE(w);
    EXPECT_EQ(f.grid->title(w)->contentsMargins(), QMargins(10, 0, 10, 0));
    // Each window takes drops on its picture and has a GPU processor of its own.
    EXPECT_TRUE(f.grid->view(w)->viewport()->acceptDrops());
    EXPECT_NE(f.grid->scene(w)->rawGPUProcessor, nullptr);
    processors.insert(f.grid->scene(w)->rawGPUProcessor);
    EXPECT_EQ(f.grid->scene(w)->views().value(0), f.grid->view(w));
  }
  EXPECT_EQ(processors.size(), 4u);
}

TEST(ViewGrid, SecondaryWindowsStartHidden) {
  GridFixture f;
  EXPECT_EQ(f.grid->shownCount, 0u);
  EXPECT_EQ(f.grid->leadingWindow, -1);
  EXPECT_TRUE(f.grid->container(-1)->isVisible());
  for (int w = -1; w < 3; ++w) EXPECT_FALSE(f.grid->title(w)->isVisible()) << w;
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(f.secondaryShown(i)) << i;
  EXPECT_EQ(f.grid->view(1)->windowNumber, 1);
  EXPECT_EQ(f.grid->view(-1)->windowNumber, -1);
  EXPECT_EQ(f.grid->view(0)->viewport(), f.grid->glWidget(0));
  for (int w = -1; w < 3; ++w) {
    SCOPED_TRACE(w);
    const KMO_View* v = f.grid->view(w);
    EXPECT_EQ(v->dragButton, 0);
    EXPECT_EQ(v->quickZoomButton, 0);
    EXPECT_EQ(v->panButton, 0);
    EXPECT_FALSE(v->panning || v->panWithinVisibleArea);
    EXPECT_EQ(v->windowPort, nullptr);
    EXPECT_EQ(f.grid->rememberedToggleZoom(w), 0.0f) << "no toggle zoom remembered";
  }
  // Window numbers past the grid share the last window's memory.
  f.grid->rememberedToggleZoom(2) = 1.5f;
  EXPECT_EQ(f.grid->rememberedToggleZoom(7), 1.5f);
  EXPECT_EQ(f.grid->rememberedToggleZoom(-4), 0.0f);
}

TEST(ViewGrid, ShowsTheAskedWindowsAndKeepsTheFilesOfHiddenOnes) {
  GridFixture f;
  f.grid->setMultiWindowState(3, false, false, false);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(f.secondaryShown(i)) << i;
  EXPECT_TRUE(f.grid->title(-1)->isVisible());
  EXPECT_TRUE(f.grid->title(-1)->copyButtons[2]->isVisible());

  f.grid->title(2)->setFilename1("/a/b.cr3");
  QSignalSpy cleared(f.grid.get(), &KMO_ViewGrid::someFileCleared);
  f.grid->setMultiWindowState(1, false, false, false);
  EXPECT_TRUE(f.secondaryShown(0));
  EXPECT_FALSE(f.secondaryShown(1));
  EXPECT_FALSE(f.secondaryShown(2));
  EXPECT_EQ(f.grid->filePresentMask(), 4u);
  EXPECT_EQ(cleared.size(), 0);

  f.grid->setMultiWindowState(0, false, false, true);
  EXPECT_FALSE(f.grid->title(-1)->isVisible());
  EXPECT_EQ(f.grid->filePresentMask(), 0u);
  EXPECT_EQ(cleared.size(), 3);
}

// Each window's box asks for its share of the grid: the whole of it alone,
// half its width beside one or two others, a quarter with all four shown.
// A resize by more than a pixel asks again; a pixel's change keeps the ask.
TEST(ViewGrid, EachWindowAsksForItsShareOfTheGrid) {
  GridFixture f;
  const auto hints = [&f] {
    QString out;
    for (int w = -1; w < 3; ++w) {
      const QSize hint = f.grid->container(w)->sizeHint();
      out += QStringLiteral("%1x%2 ").arg(hint.width()).arg(hint.height());
    }
    return out.trimmed();
  };
  const struct {
    unsigned count;
    const char* wanted;
  } steps[] = {
      {3, "596x398 596x398 596x398 596x398"},
      {2, "596x798 596x798 596x798 596x798"},
      {1, "596x798 596x798 596x798 596x798"},
      {0, "1198x798 1198x798 1198x798 1198x798"},
      {3, "596x398 596x398 596x398 596x398"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.count);
    f.grid->setMultiWindowState(step.count, false, false, false);
    EXPECT_EQ(hints(), QString::fromLatin1(step.wanted));
  }
  f.grid->resize(1001, 601);
  EXPECT_EQ(hints(), QStringLiteral("496x298 496x298 496x298 496x298"));
  f.grid->resize(1002, 602);
  EXPECT_EQ(hints(), QStringLiteral("496x298 496x298 496x298 496x298")) << "a pixel's change keeps the ask";
}

TEST(ViewGrid, InitialLockPreferenceLocksUnlocksOrKeepsTheNewWindows) {
  const struct {
    int preference;
    unsigned from, to;
    unsigned before, after;
  } cases[] = {
      {0, 0, 3, 0, 7},  // one to four windows: the three new ones locked
      {0, 1, 3, 0, 6},  // two to four: only windows 1 and 2
      {1, 0, 3, 7, 0},  // unlocked
      {2, 0, 3, 5, 5},  // left as they are
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.preference << " " << c.from << "->" << c.to);
    GridFixture f;
    f.prefs.ints[pref_key::MultiWindowZoomLockStateInitial] = c.preference;
    f.grid->setMultiWindowState(c.from, false, false, false);
    f.grid->setLockedMask(c.before);
    f.grid->setMultiWindowState(c.to, true, false, false);
    EXPECT_EQ(f.grid->lockedMask(), c.after);
  }
}

TEST(ViewGrid, WindowCellsFollowTheWindowOrder) {
  const struct {
    unsigned order;
    int window, column, row;
  } cases[] = {{0, -1, 0, 0}, {0, 0, 1, 0}, {0, 1, 0, 1}, {0, 2, 1, 1},
               {1, -1, 1, 0}, {1, 0, 0, 0}, {1, 1, 1, 1}, {1, 2, 0, 1}};
  GridFixture plain(0), mirrored(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.order << " " << c.window);
    const KMO_ViewGrid& grid = c.order ? *mirrored.grid : *plain.grid;
    EXPECT_EQ(grid.windowIndexes(c.window), qMakePair(c.column, c.row));
    int row, column, rowSpan, columnSpan;
    grid.gridLayout->getItemPosition(grid.gridLayout->indexOf(grid.container(c.window)), &row, &column, &rowSpan,
                                     &columnSpan);
    EXPECT_EQ(column, c.column);
    EXPECT_EQ(row, c.row);
  }
}

TEST(ViewGrid, EqualisingFactorTable) {
  const struct {
    int mode;
    QSizeF source, target;
    float factor;
  } cases[] = {{1, {5999, 4000}, {2999, 2000}, 2.0f},
               {0, {5999, 4000}, {2999, 2000}, 1.0f},
               {7, {5999, 4000}, {2999, 2000}, 1.0f},
               {2, {3, 4}, {6, 8}, 6.0f / 11.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    EXPECT_FLOAT_EQ(zoomEqualizeFactor(c.mode, c.source, c.target), c.factor);
  }
}

// The zoom button: whole percents from 100 up, one decimal below.
TEST(ViewGrid, ZoomButtonText) {
  const struct {
    float percent;
    const char* text;
  } cases[] = {{100.0f, "100%"}, {250.4f, "250%"}, {99.96f, "100.0%"}, {99.94f, "99.9%"}, {12.5f, "12.5%"},
               {0.0f, "0.0%"}};
  for (const auto& c : cases) EXPECT_EQ(zoomButtonText(c.percent), QString::fromLatin1(c.text)) << c.percent;
}

TEST(ViewGrid, LockedSecondaryFollowsThePrimaryEqualisedByWidth) {
  const struct {
    int equalize;
    double zoom;
    double centreDivisor;
  } cases[] = {{1, 1.0, 2.0}, {0, 0.5, 1.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.equalize);
    GridFixture f;
    f.prefs.ints[pref_key::ZoomMultiwindowEqualize] = c.equalize;
    f.grid->setMultiWindowState(1, false, false, false);
    f.setPicture(-1, 5999, 4000);
    f.setPicture(0, 2999, 2000);
    f.grid->setLockedMask(1);
    f.grid->viewActivated(-1);
    // The primary view's report of its repaint reaches the grid.
    emit f.grid->view(-1)->ev_Repainted(-1, KMO_FIT_NONE, QPointF(400, -200), 0.5);
    KMO_View* follower = f.grid->view(0);
    EXPECT_NEAR(follower->currentZoom(), c.zoom, 1e-6);
    EXPECT_EQ(follower->fitMode, KMO_FIT_NONE);
    EXPECT_NEAR(follower->lastCenter.x(), 400 / c.centreDivisor, 1e-3);
    EXPECT_NEAR(follower->lastCenter.y(), -200 / c.centreDivisor, 1e-3);
  }
}

// A window locked by its button takes the primary window's zoom; after a
// lock changes, the first locked window to move leads and the others
// follow it. A locked window without an image neither takes the zoom nor
// leads.
TEST(ViewGrid, AWindowLockedTakesThePrimarysZoomAndTheFirstToMoveThenLeads) {
  GridFixture f;
  f.prefs.ints[pref_key::ZoomMultiwindowEqualize] = 0;
  f.grid->setMultiWindowState(2, false, false, false);
  for (int w : {-1, 0, 1}) f.setPicture(w, 3000, 2000);
  f.grid->view(-1)->reposition(KMO_FIT_NONE, 0.25, QPointF(100, 50));
  f.grid->view(0)->reposition(KMO_FIT_NONE, 0.5, QPointF());
  f.grid->view(1)->reposition(KMO_FIT_NONE, 0.7, QPointF());
  f.grid->viewActivated(-1);
  const auto zoom = [&](int w) { return f.grid->view(w)->currentZoom(); };

  f.grid->title(0)->lockButton->click();
  ASSERT_EQ(f.grid->lockedMask(), 1u);
  EXPECT_NEAR(zoom(0), 0.25, 1e-9);
  f.grid->viewChangeHandler(0, KMO_FIT_NONE, QPointF(20, 10), 0.6);
  EXPECT_NEAR(zoom(-1), 0.6, 1e-9) << "window 0 moved first and leads";
  f.grid->viewChangeHandler(-1, KMO_FIT_NONE, QPointF(), 0.9);
  EXPECT_NEAR(zoom(0), 0.25, 1e-9) << "the primary follows now and leads nothing";

  f.grid->scene(1)->imageShown = false;
  f.grid->title(1)->lockButton->click();
  ASSERT_EQ(f.grid->lockedMask(), 3u);
  EXPECT_NEAR(zoom(1), 0.7, 1e-9) << "an empty window keeps its zoom";
  f.grid->viewChangeHandler(1, KMO_FIT_NONE, QPointF(), 2.0);
  EXPECT_NEAR(zoom(-1), 0.6, 1e-9) << "an empty window leads nothing";
  EXPECT_NEAR(zoom(0), 0.25, 1e-9);
}

// A window's refresh draws it again and leaves its zoom as it was.
TEST(ViewGrid, ARefreshedWindowIsDrawnAgainAtItsZoom) {
  GridFixture f;
  f.grid->setMultiWindowState(3, false, false, false);
  for (int w = 0; w < 3; ++w) {
    SCOPED_TRACE(w);
    f.setPicture(w, 3000, 2000);
    f.grid->view(w)->reposition(KMO_FIT_NONE, 0.3 + 0.1 * w, QPointF());
    QTest::qWait(50);
    kmo::test::EventCounter paints(f.grid->view(w)->viewport(), QEvent::Paint);
    f.grid->refreshSubview(w);
    QTest::qWait(50);
    EXPECT_GT(paints.count, 0);
    EXPECT_NEAR(f.grid->view(w)->currentZoom(), 0.3 + 0.1 * w, 1e-9);
  }
  f.grid->refreshSubview(3);
  f.grid->refreshSubview(-1);
  QTest::qWait(20);
  EXPECT_NEAR(f.grid->view(-1)->transform().m11(), 1.0, 1e-9) << "no such window: nothing changes";
}

TEST(ViewGrid, UnlockedSecondaryNeitherLeadsNorFollows) {
  GridFixture f;
  f.grid->setMultiWindowState(1, false, false, false);
  f.setPicture(-1, 3000, 2000);
  f.setPicture(0, 3000, 2000);
  f.grid->view(-1)->reposition(KMO_FIT_NONE, 0.25, QPointF());
  f.grid->view(0)->reposition(KMO_FIT_NONE, 0.3, QPointF());
  f.grid->viewActivated(0);
  f.grid->viewChangeHandler(0, KMO_FIT_NONE, QPointF(), 0.8);
  EXPECT_NEAR(f.grid->view(-1)->currentZoom(), 0.25, 1e-9);
  f.grid->viewActivated(-1);
  f.grid->viewChangeHandler(-1, KMO_FIT_NONE, QPointF(), 0.8);
  EXPECT_NEAR(f.grid->view(0)->currentZoom(), 0.3, 1e-9);
}

TEST(ViewGrid, ZoomButtonShowsTheWindowsZoom) {
  const struct {
    double scale;
    const char* text;
  } cases[] = {{1.0, "100%"}, {0.5, "50.0%"}, {2.5, "250%"}, {0.333333, "33.3%"}};
  GridFixture f;
  f.grid->setMultiWindowState(1, false, false, false);
  f.setPicture(0, 3000, 2000);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    f.grid->view(0)->zoom(c.scale);
    EXPECT_EQ(f.grid->title(0)->zoomButton->text(), c.text);
    EXPECT_FALSE(f.grid->title(0)->zoomButton->isChecked());
  }
  EXPECT_EQ(f.grid->view(0)->dragMode(), QGraphicsView::ScrollHandDrag);
}

TEST(ViewGrid, ZoomButtonsOfALockedWindowDoNothing) {
  GridFixture f;
  f.prefs.ints[pref_key::ZoomStep] = 2;
  f.prefs.ints[pref_key::ManualZoomMin] = 1;
  f.prefs.ints[pref_key::ManualZoomMax] = 1000;
  f.grid->setMultiWindowState(1, false, false, false);
  f.setPicture(0, 3000, 2000);
  f.grid->view(0)->zoom(1.0);
  f.grid->zoomPlus(0);
  EXPECT_NEAR(f.grid->view(0)->currentZoom(), 1.5, 1e-6);
  f.grid->title(0)->setLocked(true);
  f.grid->zoomPlus(0);
  f.grid->zoomMinus(0);
  f.grid->setFitWindow(0);
  EXPECT_NEAR(f.grid->view(0)->currentZoom(), 1.5, 1e-6);
  EXPECT_EQ(f.grid->view(0)->fitMode, KMO_FIT_NONE);
}

TEST(ViewGrid, FindNearestViewIsThePrimaryAloneElseTheWindowNearestThePoint) {
  GridFixture f;
  int window = 7;
  const QPoint farRight = f.grid->mapToGlobal(QPoint(1199, 799));
  EXPECT_EQ(f.grid->findNearestView(farRight, &window), f.grid->view(-1));
  EXPECT_EQ(window, -1);
  f.grid->setMultiWindowState(3, false, false, false);
  f.setPicture(2, 300, 200);
  QApplication::processEvents();
  EXPECT_EQ(f.grid->findNearestView(farRight, &window), f.grid->view(2));
  EXPECT_EQ(window, 2);

  // With every window showing a picture, the middle of each is nearest to
  // that window, though others lie nearer than the primary one too.
  f.setPicture(0, 300, 200);
  f.setPicture(1, 300, 200);
  QApplication::processEvents();
  for (int w = -1; w < 3; ++w) {
    SCOPED_TRACE(w);
    const KMO_View* v = f.grid->view(w);
    const QPoint middle = v->mapToGlobal(QPoint(v->width() / 2, v->height() / 2));
    EXPECT_EQ(f.grid->findNearestView(middle, &window), f.grid->view(w));
    EXPECT_EQ(window, w);
  }
}

// The interface style reaches every part of the grid: each window's view,
// its title bar and the message page, each with its own entry.
TEST(ViewGrid, TheInterfaceStyleReachesEveryViewTitleAndTheMessagePage) {
  GridFixture f;
  const QHash<QString, QString> styles{{"secondaryViewStyle", "QGraphicsView { background: #101010; }"},
                                       {"gridMessageStyle", "QLabel { color: #202020; }"},
                                       {"multiWindowTitleBarStyle", "QWidget { color: #303030; }"}};
  f.grid->applyInterface(styles, {}, kmo_fontinfo_t());
  for (int w = -1; w < 3; ++w) {
    SCOPED_TRACE(w);
    EXPECT_EQ(f.grid->view(w)->styleSheet(), styles.value("secondaryViewStyle"));
    EXPECT_EQ(f.grid->title(w)->styleSheet(), styles.value("multiWindowTitleBarStyle"));
  }
  EXPECT_EQ(f.grid->messageLabel->styleSheet(), styles.value("gridMessageStyle"));
}

TEST(ViewGrid, RenameFollowsSecondaryFilesIgnoringCase) {
  GridFixture f;
  f.grid->title(0)->setFilename1("/Photos/IMG_1.CR3");
  f.grid->title(1)->setFilename1("/Photos/IMG_2.CR3");
  rename_result_t result;
  result.renameMap.insert("/photos/img_1.cr3", "/Photos/Day_1.CR3");
  f.grid->renameFiles(result);
  EXPECT_EQ(f.grid->title(0)->fileNameLabel->property("_fullpath").toString(), "/Photos/Day_1.CR3");
  EXPECT_EQ(f.grid->title(0)->fileNameLabel->text(), "Day_1.CR3");
  EXPECT_EQ(f.grid->title(1)->fileNameLabel->property("_fullpath").toString(), "/Photos/IMG_2.CR3");
}

TEST(ViewGrid, ClearingAWindowEmptiesItsTitleAndScene) {
  GridFixture f;
  f.grid->setMultiWindowState(1, false, false, false);
  f.setPicture(0, 300, 200);
  f.grid->title(0)->setFilename2("/a/b.cr3", "R", 0);
  QSignalSpy cleared(f.grid.get(), &KMO_ViewGrid::someFileCleared);
  f.grid->clearSubwindow(-4);  // clamped to window 0
  EXPECT_EQ(cleared.size(), 1);
  EXPECT_FALSE(f.grid->scene(0)->imageShown);
  EXPECT_EQ(f.grid->filePresentMask(), 0u);
  EXPECT_EQ(f.grid->view(0)->imageItem, nullptr);
}

// A secondary window's clear button empties that window alone.
TEST(ViewGrid, ATitlesClearButtonEmptiesItsOwnWindowOnly) {
  GridFixture f;
  f.grid->setMultiWindowState(2, false, false, false);
  for (int w : {0, 1}) {
    f.setPicture(w, 300, 200);
    f.grid->title(w)->setFilename2(QStringLiteral("/a/%1.cr3").arg(w), "R", 0);
  }
  ASSERT_EQ(f.grid->filePresentMask(), 3u);
  QSignalSpy cleared(f.grid.get(), &KMO_ViewGrid::someFileCleared);
  KMO_ViewTitle* title = f.grid->title(1);
  title->clearButton->setEnabled(true);
  title->clearButton->click();
  EXPECT_EQ(cleared.size(), 1);
  EXPECT_EQ(f.grid->filePresentMask(), 1u);
  EXPECT_FALSE(f.grid->scene(1)->imageShown);
  EXPECT_TRUE(f.grid->scene(0)->imageShown);
}

TEST(ViewGrid, TitleBarSignalsReachTheGrid) {
  GridFixture f;
  f.grid->setMultiWindowState(3, false, false, false);
  QSignalSpy copy(f.grid.get(), &KMO_ViewGrid::copyButtonClicked);
  QSignalSpy settings(f.grid.get(), &KMO_ViewGrid::copySettingsClicked);
  QTest::mouseClick(f.grid->title(-1)->copyNextButtons[1], Qt::LeftButton);
  f.grid->title(2)->copySettingsButton->setEnabled(true);
  QTest::mouseClick(f.grid->title(2)->copySettingsButton, Qt::LeftButton, Qt::ShiftModifier);
  ASSERT_EQ(copy.size(), 1);
  EXPECT_EQ(copy[0], (QList<QVariant>{1, true}));
  ASSERT_EQ(settings.size(), 1);
  EXPECT_EQ(settings[0], (QList<QVariant>{2, 2u}));
}

// Each window the grid shows anew takes the primary window's channel and
// an arrow cursor; the same count asked again changes nothing unless
// forced, and then only for windows shown anew. A moment later every shown
// window without an image is drawn at half its scale, which makes its view
// draw again; windows with an image keep theirs.
TEST(ViewGrid, NewlyShownWindowsTakeThePrimarysChannelAndACursor) {
  GridFixture f;
  f.grid->scene(-1)->setChannelMask(CHANNEL_GREEN);
  for (int i = 0; i < 3; ++i) f.grid->view(i)->viewport()->setCursor(Qt::CrossCursor);
  f.grid->leadingWindow = 1;
  f.grid->setMultiWindowState(2, false, false, false);
  EXPECT_EQ(f.grid->leadingWindow, -1);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const bool shown = i < 2;
    EXPECT_EQ(f.grid->scene(i)->channel, shown ? CHANNEL_GREEN : CHANNEL_RGB);
    EXPECT_EQ(f.grid->view(i)->viewport()->cursor().shape(), shown ? Qt::ArrowCursor : Qt::CrossCursor);
  }

  // The same count again, and forced: the windows still shown keep their
  // channel.
  f.grid->scene(-1)->setChannelMask(CHANNEL_RED);
  f.grid->leadingWindow = 1;
  f.grid->setMultiWindowState(2, false, false, false);
  EXPECT_EQ(f.grid->leadingWindow, 1) << "nothing done";
  f.grid->setMultiWindowState(2, false, true, false);
  EXPECT_EQ(f.grid->leadingWindow, -1);
  EXPECT_EQ(f.grid->scene(0)->channel, CHANNEL_GREEN);
  QTest::qWait(300);  // the calls' own rescaling has run

  // The windows without an image go to half their scale a moment later.
  f.setPicture(1, 300, 200);
  f.grid->view(0)->setTransform(QTransform());
  f.grid->view(1)->setTransform(QTransform());
  f.grid->setMultiWindowState(3, false, false, false);
  EXPECT_EQ(f.grid->scene(2)->channel, CHANNEL_RED);
  f.grid->view(2)->setTransform(QTransform());
  EXPECT_TRUE(QTest::qWaitFor([&] { return f.grid->view(0)->transform().m11() < 0.75; }, 5000));
  EXPECT_EQ(f.grid->view(0)->transform().m11(), 0.5);
  EXPECT_EQ(f.grid->view(2)->transform().m11(), 0.5);
  EXPECT_EQ(f.grid->view(1)->transform().m11(), 1.0) << "a window with an image keeps its scale";
}

// The grid takes the display settings when it is made: the upload
// synchronisation for the primary scene, the compatibility mode (clamped
// to 0..3), the background tone, the focus-peaking colours and the
// exposure marks' opacity for every scene. Every view takes drops; the
// secondary ones start with an arrow.
TEST(ViewGrid, AMadeGridTakesTheDisplaySettings) {
  struct Case {
    int sync, compatibility, storedCompatibility;
  };
  for (const Case& c : {Case{1, 5, 3}, Case{0, -2, 0}, Case{2, 2, 2}}) {
    SCOPED_TRACE(c.compatibility);
    KMO_Prefs prefs;
    KMO_Shortcuts shortcuts;
    prefs.ints[pref_key::SyncUpload] = c.sync;
    prefs.ints[pref_key::GPUCompatibilityMode3] = c.compatibility;
    prefs.ints[pref_key::BackgroundTone] = 77;
    prefs.ints[pref_key::FP_EdgeColor] = 3;
    prefs.ints[pref_key::FP_DetailColor] = 5;
    prefs.floats[pref_key::OeUeOpacity] = 0.4f;
    KMO_ViewGrid grid(0, KMO_GraphicsOpenGL, &shortcuts, &prefs, nullptr);
    EXPECT_EQ(bool(grid.scene(-1)->textureFlags & TEXFLAG_SYNC_UPLOAD), c.sync >= 1);
    EXPECT_EQ(grid.caps.compatibilityMode, c.storedCompatibility);
    EXPECT_EQ(grid.sharedBlock.backgroundGrey, 77);
    EXPECT_EQ(grid.sharedBlock.edgeColorIndex, 3);
    EXPECT_EQ(grid.sharedBlock.detailColorIndex, 5);
    EXPECT_EQ(grid.sharedBlock.exposureMarkOpacity, 0.4f);
    for (int w = -1; w < 3; ++w) {
      SCOPED_TRACE(w);
      EXPECT_TRUE(grid.view(w)->viewport()->acceptDrops());
      EXPECT_EQ(grid.view(w)->scene(), grid.scene(w));
      if (w >= 0) EXPECT_EQ(grid.view(w)->viewport()->cursor().shape(), Qt::ArrowCursor);
    }
  }
}

// What a window's view reports goes on from the grid: drops, clicks bound
// to commands and the context menu of each secondary window, drops onto
// the primary one.
TEST(ViewGrid, EachViewsReportsGoOnFromTheGrid) {
  GridFixture f;
  KMO_ViewGrid* grid = f.grid.get();
  QSignalSpy files(grid, &KMO_ViewGrid::ev_fileDropped);
  QSignalSpy toSecondary(grid, &KMO_ViewGrid::ev_fileDroppedtoSecondary);
  QSignalSpy folders(grid, &KMO_ViewGrid::ev_folderDropped);
  QSignalSpy clicks(grid, &KMO_ViewGrid::ev_mouseclick);
  QSignalSpy menus(grid, &KMO_ViewGrid::ev_secondaryContextMenu);
  for (int w = -1; w < 3; ++w) {
    SCOPED_TRACE(w);
    KMO_View* v = grid->view(w);
    const QString name = QStringLiteral("/photos/%1.dng").arg(w + 1);
    emit v->ev_fileDropped(name, w >= 0);
    emit v->ev_folderDropped(name, 3);
    emit v->ev_fileDroppedtoSecondary(name, w);
    emit v->ev_mouseclick(name, QPoint(w + 1, 2));
    emit v->ev_fileContextMenu(w, QPoint(w + 5, 6));
    ASSERT_EQ(files.size(), w + 2);
    EXPECT_EQ(files.last(), (QList<QVariant>{name, w >= 0}));
    ASSERT_EQ(folders.size(), w + 2);
    EXPECT_EQ(folders.last(), (QList<QVariant>{name, 3}));
    const bool secondary = w >= 0;
    ASSERT_EQ(toSecondary.size(), secondary ? w + 1 : 0);
    ASSERT_EQ(clicks.size(), secondary ? w + 1 : 0);
    ASSERT_EQ(menus.size(), secondary ? w + 1 : 0);
    if (!secondary) continue;
    EXPECT_EQ(toSecondary.last(), (QList<QVariant>{name, w}));
    EXPECT_EQ(clicks.last(), (QList<QVariant>{name, QPoint(w + 1, 2)}));
    EXPECT_EQ(menus.last(), (QList<QVariant>{w, QPoint(w + 5, 6)}));
  }
}

// A click on an unlocked window's zoom text fits its image to the window
// and marks the button; the window may be dragged only while its image
// passes the viewport less 15 pixels, in either direction.
TEST(ViewGrid, TheZoomTextFitsTheWindowAndDraggingFollowsTheOverflow) {
  GridFixture f;
  f.grid->setMultiWindowState(1, false, false, false);
  f.setPicture(0, 3000, 2000);
  KMO_View* v = f.grid->view(0);
  v->zoom(1.0);
  QTest::mouseClick(f.grid->title(0)->zoomButton, Qt::LeftButton);
  EXPECT_EQ(v->fitMode, KMO_FIT_SCREEN);
  EXPECT_NEAR(v->currentZoom(), v->fitToZoomRatio(v->viewport()->size(), KMO_FIT_SCREEN), 1e-6);
  EXPECT_LT(v->currentZoom(), 0.5);
  EXPECT_TRUE(f.grid->title(0)->zoomButton->isChecked());

  for (const bool tall : {false, true}) {
    SCOPED_TRACE(tall ? "tall" : "wide");
    f.setPicture(0, tall ? 2000 : 3000, tall ? 3000 : 2000);
    const QSize viewport = v->viewport()->size();
    const double room = (tall ? viewport.height() : viewport.width()) - 15;
    for (const auto& [pixels, drags] : {std::pair<double, bool>{room - 1, false}, {room + 1, true}}) {
      SCOPED_TRACE(pixels);
      v->zoom(pixels / 3000);
      EXPECT_EQ(v->dragMode(), drags ? QGraphicsView::ScrollHandDrag : QGraphicsView::NoDrag);
      if (drags) {
        // The window keeps the arrow over its frame while its picture drags.
        EXPECT_TRUE(v->testAttribute(Qt::WA_SetCursor));
        EXPECT_EQ(v->cursor().shape(), Qt::ArrowCursor);
      }
    }
  }
}

// Each shown window is its title bar over its view, edge to edge: the view
// reaches the window's left, right and bottom edges, the title its top.
TEST(ViewGrid, EachWindowsViewFillsItBelowItsTitle) {
  GridFixture f;
  f.grid->setMultiWindowState(3, false, true, false);
  QApplication::processEvents();
  for (int w = -1; w < 3; ++w) {
    SCOPED_TRACE(w);
    KMO_ViewGroupContainer* box = f.grid->container(w);
    ASSERT_TRUE(box->isVisible());
    box->layout()->activate();
    const QRect title(f.grid->title(w)->mapTo(box, QPoint()), f.grid->title(w)->size());
    const QRect view(f.grid->view(w)->mapTo(box, QPoint()), f.grid->view(w)->size());
    EXPECT_EQ(title.top(), 0);
    EXPECT_EQ(view.top(), title.bottom() + 1);
    EXPECT_EQ(view.left(), 0);
    EXPECT_EQ(view.right(), box->width() - 1);
    EXPECT_EQ(view.bottom(), box->height() - 1);
  }
}

// The scroll bar setting reaches every window's view, with the width kept
// free for a bar when a picture is fitted to the width.
TEST(ViewGrid, TheScrollBarSettingReachesEveryView) {
  GridFixture f;
  const struct {
    Qt::ScrollBarPolicy policy;
    int width;
  } cases[] = {{Qt::ScrollBarAlwaysOff, 12}, {Qt::ScrollBarAsNeeded, 17}, {Qt::ScrollBarAlwaysOn, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    f.grid->setScrollbarsPolicy(c.policy, c.width);
    for (int w = -1; w < 3; ++w) {
      SCOPED_TRACE(w);
      const KMO_View* v = f.grid->view(w);
      EXPECT_EQ(v->horizontalScrollBarPolicy(), c.policy);
      EXPECT_EQ(v->verticalScrollBarPolicy(), c.policy);
      EXPECT_EQ(v->scrollBarWidth, c.width);
    }
  }
}

// The main window's answers for dragging a file out reach every window's
// view, and can be taken away again.
TEST(ViewGrid, TheWindowPortReachesEveryView) {
  struct Port : KMO_ViewWindowPort {
    bool dragSourceReady() const override { return true; }
    QString dragFilename(int) override { return {}; }
    QPixmap dragFilenameIcon(int) override { return {}; }
    void patchUrl(QUrl&) override {}
  } port;
  GridFixture f;
  f.grid->setWindowPort(&port);
  for (int w = -1; w < 3; ++w) EXPECT_EQ(f.grid->view(w)->windowPort, &port) << w;
  f.grid->setWindowPort(nullptr);
  for (int w = -1; w < 3; ++w) EXPECT_EQ(f.grid->view(w)->windowPort, nullptr) << w;
}

// The zoom buttons step a window's zoom up and down the ladder and fit it;
// window numbers past either end of the grid stand for its first and last
// secondary window.
TEST(ViewGrid, ZoomButtonsStepUpAndDownAndFitTheNearestWindow) {
  GridFixture f;
  f.prefs.ints[pref_key::ZoomStep] = 2;
  f.prefs.ints[pref_key::ManualZoomMin] = 1;
  f.prefs.ints[pref_key::ManualZoomMax] = 1000;
  f.grid->setMultiWindowState(3, false, false, false);
  const struct {
    int asked, window;
  } cases[] = {{0, 0}, {-3, 0}, {2, 2}, {5, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    for (int w = 0; w < 3; ++w) {
      f.setPicture(w, 3000, 2000);
      f.grid->view(w)->fitMode = KMO_FIT_NONE;
      f.grid->view(w)->zoom(1.0);
    }
    KMO_View* v = f.grid->view(c.window);
    f.grid->zoomPlus(c.asked);
    EXPECT_NEAR(v->currentZoom(), 1.5, 1e-6);
    f.grid->zoomMinus(c.asked);
    f.grid->zoomMinus(c.asked);
    EXPECT_LT(v->currentZoom(), 0.99);
    f.grid->setFitWindow(c.asked);
    EXPECT_EQ(v->fitMode, KMO_FIT_SCREEN);
    EXPECT_LT(v->currentZoom(), 0.5) << "a 3000-wide picture fitted to its window";
    for (int w = 0; w < 3; ++w)
      if (w != c.window) {
        EXPECT_NEAR(f.grid->view(w)->currentZoom(), 1.0, 1e-6) << w;
        EXPECT_EQ(f.grid->view(w)->fitMode, KMO_FIT_NONE) << w;
      }
  }
}
