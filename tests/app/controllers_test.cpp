// The composition root: the feature controllers it makes, registered under
// their ids, owned by the window, and reached by the window's bottom bar,
// timelines, views and caches.
#include <gtest/gtest.h>
#include <QMetaObject>
#include <QTimeLine>

#include "app/kmo_mainwindow.h"
#include "browse/opening/kmo_opening_road.h"
#include "browse/opening/opening_controller.h"
#include "decode/kmo_corvid_multicache.h"
#include "fileops/fileops_controller.h"
#include "panels/culling_controller.h"
#include "panels/kmo_bb_svg_icon_button.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"
#include "views/display_controller.h"
#include "views/kmo_view_grid.h"
#include "views/windows_controller.h"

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

// The controllers that reach each other get one another's services from
// the composition root: the culling controller and the display controller
// are handed each other, the file operations and the side-by-side windows.
TEST(Controllers, TheCullingAndDisplayControllersGetEachOthersServices) {
  KMO_MainWindow window;
  KMO_CullingController* culling = window.cullingController();
  KMO_DisplayController* display = window.displayController();
  ASSERT_TRUE(culling && display && window.fileOpsController() && window.windowsController());
  EXPECT_EQ(&culling->fileOps(), static_cast<kmo_file_ops_service*>(window.fileOpsController()));
  EXPECT_EQ(&culling->display(), static_cast<kmo_display_service*>(display));
  EXPECT_EQ(&display->culling(), static_cast<kmo_culling_service*>(culling));
  EXPECT_EQ(display->copySettingsButtons(), static_cast<kmo_windows_service*>(window.windowsController()));
}

}  // namespace
