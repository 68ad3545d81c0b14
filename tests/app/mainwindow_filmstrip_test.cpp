// The main window's filmstrip and grid: scrolling or resizing asks the
// metadata decoder for the files the views show, and the place in the list
// kept across a list update comes back.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <QPushButton>
#include "browse/opening/control/opening_controller.h"
#include "browse/opening/control/paging_commands.h"
#include "mainwindow/base/window_events.h"
#include "mainwindow/kmo_mainwindow.h"
#include "mainwindow/layout_controller.h"
#include "mainwindow/view_input.h"
#include "metadata/kmo_metadata_decoder.h"
#include "metadata/kmo_runtime_config.h"
#include "tests/app/shown_main_window.h"
#include "tests/support/wait_events.h"
#include "thumbnails/base/date_range_filter.h"
#include "thumbnails/control/thumbnails_controller.h"
#include "thumbnails/control/thumbnails_list_receiver.h"
#include "thumbnails/kmo_filmstrip.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"
#include "views/control/windows_controller.h"
#include "views/kmo_view_grid.h"
#include "vocab/pref_keys.h"
#include "widgets/kmo_gui.h"
#include "window/kmo_controllers.h"
#include "window/kmo_window_filmstrip.h"
#include "window/kmo_window_road_host.h"
#include "window/window_screens.h"

namespace {

constexpr int kFiles = 6;

// A started window showing the thumbnail grid of a folder of kFiles raw
// files, the decoder holding every request in its queues.
class FilmstripWindow : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(window.constructionFailed());
    window.root().startupState = 1;
    thumbs = window.thumbnailData();
    kmo::test::listEmptyRawFiles(window, QDir(folder.path()), kFiles);
    window.gui().centralStack->setCurrentIndex(1);
    window.resize(1400, 900);
    window.show();
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    thumbs->decoder->clearQueues();
  }

  QString pathOfRow(int row) const {
    return thumbs->model->data(thumbs->model->index(row, 0), TMR_PATH).toString();
  }

  QTemporaryDir folder;
  KMO_MainWindow window;
  thumbnail_data_t* thumbs = nullptr;
};

TEST_F(FilmstripWindow, ViewChangeAndGridResizeAskForTheShownFiles) {
  ASSERT_EQ(thumbs->model->rowCount(), kFiles);
  window.openingController()->paging().filmstripViewChanged(false);
  EXPECT_EQ(thumbs->decoder->pendingThumbnailJobs(), kFiles);
  EXPECT_GE(thumbs->decoder->visibleThumbnails, kFiles);

  thumbs->decoder->clearQueues();
  window.openingController()->filmGridResizeHandler(2);
  EXPECT_EQ(thumbs->decoder->pendingThumbnailJobs(), kFiles);
}

TEST_F(FilmstripWindow, PlaceRememberedBeforeAListUpdateIsRestored) {
  thumbs->setFileActivationState(pathOfRow(3), 3, true);
  KMO_FileListWindowPort& host = window.thumbnailsController()->listReceiver();
  host.rememberFilmstripPosition();
  thumbs->setFileActivationState(QString(), 0, false);
  thumbs->thumbq.clear();
  host.restoreFilmstripPosition();
  EXPECT_EQ(thumbs->thumbq.take(0), pathOfRow(3));

  // A forgotten place restores nothing.
  thumbs->setFileActivationState(pathOfRow(1), 3, true);
  host.rememberFilmstripPosition();
  host.forgetFilmstripPosition();
  thumbs->thumbq.clear();
  host.restoreFilmstripPosition();
  EXPECT_TRUE(thumbs->thumbq.isEmpty());
}

}  // namespace

// A screen of a higher pixel ratio rebuilds the thumbnails, and the views
// ask the decoder again for every file they show; a ratio that changes
// nothing asks for nothing.
TEST_F(FilmstripWindow, AChangedScreenRatioAsksAgainForTheShownFiles) {
  double ratio = 1.0;
  window.root().screens.setScreenRatiosForTest([&ratio] {
    return QList<kmo_screen_ratio_t>{{QRect(0, 0, 800, 600), ratio}};
  });
  for (const double next : {1.0, 2.0}) {
    SCOPED_TRACE(next);
    KMO_RuntimeConfig::instance().set(GP_PIXEL_RATIO, KMO_GlobalParamsItem(1.0));
    ratio = next;
    thumbs->decoder->clearQueues();
    QSignalSpy changed(thumbs->model, &QAbstractItemModel::dataChanged);
    window.root().screens.evaluateScreenRetina();
    EXPECT_EQ(thumbs->decoder->pendingThumbnailJobs(), next > 1.0 ? kFiles : 0);
    // Every row is announced changed, so the views draw it again.
    bool allRows = false;
    for (const QList<QVariant>& rows : changed)
      allRows =
          allRows || (rows.at(0).toModelIndex().row() == 0 && rows.at(1).toModelIndex().row() == kFiles - 1);
    EXPECT_EQ(allRows, next > 1.0);
  }
  KMO_RuntimeConfig::instance().set(GP_PIXEL_RATIO, KMO_GlobalParamsItem(1.0));
  window.root().screens.setScreenRatiosForTest(nullptr);
}

// A thumbnail cache cleaned out asks again for the files the views show.
TEST_F(FilmstripWindow, ACacheCleanupAsksAgainForTheShownFiles) {
  thumbs->decoder->clearQueues();
  window.findChild<KMO_ViewInput*>()->thumbnailsCleanedUp();
  EXPECT_EQ(thumbs->decoder->pendingThumbnailJobs(), kFiles);
}

// The keyboard given to the grid or the filmstrip opens the view's current
// file, or its first one when it has none.
TEST_F(FilmstripWindow, FocusOnAThumbnailViewOpensItsCurrentFileOrTheFirst) {
  KMO_LayoutController& layout = *window.layoutController();
  const struct {
    const char* name;
    KMO_ThumbView* view;
    void (KMO_LayoutController::*focus)();
  } views[] = {{"grid", thumbs->gridView, &KMO_LayoutController::setFocusToGrid},
               {"filmstrip", thumbs->filmstripView, &KMO_LayoutController::setFocusToFilmstrip}};
  for (const auto& v : views) {
    SCOPED_TRACE(v.name);
    for (const int current : {-1, 3}) {
      SCOPED_TRACE(current);
      thumbs->setFileActivationState(QString(), 0, false);
      thumbs->thumbq.clear();
      v.view->setCurrentIndex(current < 0 ? QModelIndex() : thumbs->model->index(current, 0));
      (layout.*v.focus)();
      EXPECT_EQ(thumbs->thumbq.take(0), pathOfRow(current < 0 ? 0 : current));
    }
  }
}

// The grid switch's delayed refresh asks for the shown files once its time
// has passed.
TEST_F(FilmstripWindow, TheDelayedRefreshAsksForTheShownFilesLater) {
  thumbs->decoder->clearQueues();
  window.root().roadHost->scheduleFilmstripViewTimer(20);
  EXPECT_EQ(thumbs->decoder->pendingThumbnailJobs(), 0);
  EXPECT_TRUE(kmo::test::waitFor([&] { return thumbs->decoder->pendingThumbnailJobs() == kFiles; }, 10000));
}

// What the filmstrip code asks of the window: the start-up, the grid or the
// filmstrip shown, the filmstrip's dock area (none while it floats) and
// its width.
TEST_F(FilmstripWindow, ThePanelAnswersComeFromTheWindow) {
  KMO_WindowFilmstrip& panels = *window.filmstripParts();
  KMO_Filmstrip* strip = window.gui().filmstripWindow;
  ASSERT_NE(strip, nullptr);
  EXPECT_TRUE(panels.startupComplete());
  window.root().startupState = 0;
  EXPECT_FALSE(panels.startupComplete());
  window.root().startupState = 1;

  EXPECT_TRUE(panels.gridShown());
  window.gui().centralStack->setCurrentIndex(0);
  EXPECT_FALSE(panels.gridShown());
  strip->setManualVisible(true);
  ASSERT_TRUE(kmo::test::waitFor([&] { return strip->isVisible(); }, 10000));
  EXPECT_TRUE(panels.filmstripShown());
  strip->setManualVisible(false);
  ASSERT_TRUE(kmo::test::waitFor([&] { return !strip->isVisible(); }, 10000));
  EXPECT_FALSE(panels.filmstripShown());
  strip->setManualVisible(true);

  for (const Qt::DockWidgetArea area : {Qt::LeftDockWidgetArea, Qt::BottomDockWidgetArea}) {
    window.addDockWidget(area, strip);
    EXPECT_EQ(panels.filmstripDockArea(), area);
  }
  strip->setFloating(true);
  EXPECT_EQ(panels.filmstripDockArea(), Qt::NoDockWidgetArea);
  strip->setFloating(false);
  strip->resize(333, strip->height());
  EXPECT_EQ(panels.filmstripPanelWidth(), strip->width());
  EXPECT_GT(panels.filmstripPanelWidth(), 0);

  // A window without the panel answers none shown, no area and no width.
  kmo_gui_t& gui = window.stateForTest().gui;
  gui.filmstripWindow = nullptr;
  const bool shown = panels.filmstripShown();
  const Qt::DockWidgetArea area = panels.filmstripDockArea();
  const int width = panels.filmstripPanelWidth();
  gui.filmstripWindow = strip;
  EXPECT_FALSE(shown);
  EXPECT_EQ(area, Qt::NoDockWidgetArea);
  EXPECT_EQ(width, 0);
}

// Entering the grid asks at once for the files it shows, before its
// delayed refresh.
TEST_F(FilmstripWindow, EnteringTheGridAsksAtOnceForTheShownFiles) {
  // The filmstrip stays beside the grid: its own visibility change asks
  // nothing.
  window.stateForTest().prefs.ints[pref_key::GridHideFilmstripPanel] = 0;
  window.services().fileList->switchGrid(false, true);
  ASSERT_FALSE(window.services().fileList->gridShown());
  // The refreshes the switch to the image scheduled are over.
  kmo::test::settle(1500);
  thumbs->decoder->clearQueues();
  window.services().fileList->switchGrid(true, false);
  ASSERT_TRUE(window.services().fileList->gridShown());
  EXPECT_EQ(thumbs->decoder->pendingThumbnailJobs(), kFiles);
}

// The grid takes the side-by-side windows' controls away and gives them
// back when it is left; with "MultiWindowOnGridMode" entering it leaves the
// side-by-side windows.
TEST_F(FilmstripWindow, TheGridTakesTheSideBySideWindowsAway) {
  QMenu* sideBySide = window.keyact().submenus.value(522);
  ASSERT_NE(sideBySide, nullptr);
  window.services().fileList->switchGrid(false, true);
  EXPECT_TRUE(sideBySide->isEnabled());
  window.services().fileList->switchGrid(true, false);
  EXPECT_FALSE(sideBySide->isEnabled());
  window.services().fileList->switchGrid(false, true);
  EXPECT_TRUE(sideBySide->isEnabled());

  window.stateForTest().prefs.ints[pref_key::MultiWindowOnGridMode] = 1;
  window.windowsController()->service().setMultiwindowMode(1, false);
  ASSERT_NE(window.gui().viewGrid->shownCount, 0u);
  window.services().fileList->switchGrid(true, false);
  EXPECT_EQ(window.gui().viewGrid->shownCount, 0u);
}

// The filmstrip's options menu ends with the filmstrip's own display
// choices, and its options button stays on the docked panel's title too.
TEST_F(FilmstripWindow, TheFilmstripOptionsOfferItsDisplayChoices) {
  KMO_Filmstrip* strip = window.gui().filmstripWindow;
  ASSERT_TRUE(strip && strip->optionsMenu && strip->optionsButton);
  const thumb_params_t& params = thumbs->filmstripParams;
  ASSERT_TRUE(params.sizeMenu && params.filenamesMenu && params.ratingMenu && params.exifMenu &&
              params.tooltipsMenu && params.lockedAction);
  const QList<QAction*> entries = strip->optionsMenu->actions();
  const QList<QAction*> expected{params.sizeMenu->menuAction(),
                                 params.filenamesMenu->menuAction(),
                                 params.ratingMenu->menuAction(),
                                 params.exifMenu->menuAction(),
                                 params.lockedAction,
                                 params.tooltipsMenu->menuAction()};
  ASSERT_GT(entries.size(), expected.size());
  EXPECT_EQ(entries.mid(entries.size() - expected.size()), expected);
  EXPECT_TRUE(entries[entries.size() - expected.size() - 1]->isSeparator());
  strip->setFloating(false);
  strip->dockMayChanged();
  EXPECT_FALSE(strip->optionsButton->isHidden());
}
