// The composition root: the feature controllers it makes, registered under
// their ids, owned by the window, and reached by the window's bottom bar,
// timelines, views and caches.
#include <gtest/gtest.h>
#include <QAction>
#include <QMenu>
#include <QMetaObject>
#include <QTimeLine>

#include "mainwindow/kmo_mainwindow.h"
#include "browse/opening/kmo_opening_road.h"
#include "browse/opening/opening_controller.h"
#include "decode/kmo_corvid_multicache.h"
#include "folders/folders_data.h"
#include "mainwindow/layout_controller.h"
#include "panels/kmo_bb_svg_icon_button.h"
#include "thumbnails/kmo_filmstrip.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"
#include "views/kmo_view_grid.h"

namespace {

TEST(Controllers, TheOpeningControllerIsRegisteredAndHoldsTheRoad) {
  KMO_MainWindow window;
  KMO_OpeningController* opening = window.openingController();
  ASSERT_NE(opening, nullptr);
  EXPECT_EQ(window.commandTarget(kmo_controller_t::Opening), opening);
  EXPECT_EQ(opening->parent(), &window);
  ASSERT_TRUE(window.openingRoad);
  EXPECT_EQ(opening->road(), window.openingRoad.get());
  EXPECT_NE(opening->pagingParts(), nullptr);
}

// The buttons and timelines connect by name; each reaches the controller's
// slot once, a slot the window no longer has.
TEST(Controllers, TheBottomBarAndTimelinesReachTheOpeningController) {
  KMO_MainWindow window;
  QObject* opening = window.openingController();
  ASSERT_NE(opening, nullptr);
  EXPECT_EQ(window.failedConnections, 0);
  const kmo_bottom_bar_t& bb = window.gui.bottomBar;
  const struct {
    QObject* sender;
    const char* signal;
    const char* slot;
  } byName[] = {
      {bb.openFile, SIGNAL(clicked(bool)), SLOT(openFile())},
      {bb.prevFile, SIGNAL(clicked(bool)), SLOT(prevFile())},
      {bb.nextFile, SIGNAL(clicked(bool)), SLOT(nextFile())},
      {window.periodicTimeline.get(), SIGNAL(frameChanged(int)), SLOT(runFilePrefetch(int))},
      {window.filmstripOpenTimeline.get(), SIGNAL(frameChanged(int)), SLOT(openFileQueuedByThumbView())},
  };
  for (const auto& c : byName) {
    SCOPED_TRACE(c.slot + 1);
    ASSERT_NE(c.sender, nullptr);
    EXPECT_LT(window.metaObject()->indexOfSlot(c.slot + 1), 0);
    EXPECT_TRUE(QObject::disconnect(c.sender, c.signal, opening, c.slot));
    EXPECT_FALSE(QObject::disconnect(c.sender, c.signal, opening, nullptr));
  }
}

// The views', drop targets' and caches' requests reach the controller.
TEST(Controllers, TheViewsAndCachesReachTheOpeningController) {
  KMO_MainWindow window;
  KMO_OpeningController* opening = window.openingController();
  ASSERT_NE(opening, nullptr);
  using C = KMO_OpeningController;
  thumbnail_data_t* thumbs = window.thumbnailData;
  ASSERT_TRUE(thumbs && thumbs->gridView && window.gui.viewGrid && window.rawCache);
  EXPECT_TRUE(
      QObject::disconnect(thumbs, &thumbnail_data_t::openFileFast, opening, &C::openFileQueuedWithKnownName));
  EXPECT_TRUE(QObject::disconnect(thumbs->gridView, &KMO_ThumbView::nextFileFast, opening, &C::nextFile));
  EXPECT_TRUE(QObject::disconnect(thumbs->gridView, &KMO_ThumbView::panelResized, opening,
                                  &C::filmGridResizeHandler));
  EXPECT_TRUE(QObject::disconnect(window.gui.viewGrid, &KMO_ViewGrid::ev_fileDroppedtoSecondary, opening,
                                  &C::openDroppedFile2));
  EXPECT_TRUE(QObject::disconnect(window.rawCache.get(), &KMO_CorvidMultiCache::processedFile, opening,
                                  &C::openFileCorvidOnly));
  EXPECT_TRUE(QObject::disconnect(window.rawCache.get(), &KMO_CorvidMultiCache::corvidBusy2, opening,
                                  &C::retryCorvid2));
}

// The bottom bar's panel buttons and its editor entry, the filmstrip's
// visibility and the folder tree's limit reach the layout controller; the
// window keeps of these commands only the editor, which the preferences'
// interface page asks the window for by name.
TEST(Controllers, TheBarsAndPanelsReachTheLayoutController) {
  KMO_MainWindow window;
  KMO_LayoutController* layout = window.layoutController();
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(window.commandTarget(kmo_controller_t::Layout), layout);
  EXPECT_EQ(layout->parent(), &window);
  EXPECT_EQ(window.failedConnections, 0);
  const kmo_bottom_bar_t& bb = window.gui.bottomBar;
  QAction* editor = nullptr;
  for (QAction* entry : bb.settingsMenu->actions())
    if (entry->text() == QStringLiteral("Customize bottom bar")) editor = entry;
  ASSERT_NE(editor, nullptr);
  const struct {
    QObject* sender;
    const char* signal;
    const char* slot;
    bool windowKeepsSlot;
  } byName[] = {
      {bb.fullScreen, SIGNAL(clicked(bool)), SLOT(fullScreen()), false},
      {bb.hidePanels, SIGNAL(clicked(bool)), SLOT(hideAllWindows()), false},
      {bb.filmstrip, SIGNAL(clicked(bool)), SLOT(filmstripOnOff()), false},
      {editor, SIGNAL(triggered()), SLOT(runStatusBarEdit()), true},
  };
  for (const auto& c : byName) {
    SCOPED_TRACE(c.slot + 1);
    ASSERT_NE(c.sender, nullptr);
    EXPECT_EQ(window.metaObject()->indexOfSlot(c.slot + 1) >= 0, c.windowKeepsSlot);
    EXPECT_TRUE(QObject::disconnect(c.sender, c.signal, layout, c.slot));
    EXPECT_FALSE(QObject::disconnect(c.sender, c.signal, &window, nullptr));
  }
  EXPECT_TRUE(QObject::disconnect(window.gui.filmstripWindow, &KMO_Filmstrip::filmstripMadeVisible, layout,
                                  &KMO_LayoutController::filmsripVisibilityChanged));
  EXPECT_TRUE(QObject::disconnect(window.foldersData, &folders_data_t::foldersFilteringChanged, layout,
                                  &KMO_LayoutController::foldersFilteringChanged));
}

}  // namespace
