// The composition root: the feature controllers it makes, registered under
// their ids, owned by the window, and reached by the window's bottom bar,
// timelines, views and caches.
#include <gtest/gtest.h>
#include <QFile>
#include <QMetaObject>
#include <QTemporaryDir>
#include <QTimeLine>

#include "app/kmo_mainwindow.h"
#include "browse/filelist/browse_modes_controller.h"
#include "browse/opening/kmo_opening_road.h"
#include "browse/opening/opening_controller.h"
#include "decode/kmo_corvid_multicache.h"
#include "folders/folders_controller.h"
#include "metadata/kmo_metadata_decoder.h"
#include "panels/kmo_bb_svg_icon_button.h"
#include "services/kmo_file_list_service.h"
#include "services/kmo_image_service.h"
#include "tests/support/window_lists.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"
#include "thumbnails/thumbnails_controller.h"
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

// The services the composition root hands over reach the controllers that
// own the work: the list shown through the thumbnails controller, the
// emptied list through the opening controller, and the browse modes' and
// thumbnails' requests through the folders controller.
TEST(Controllers, TheServicesReachTheControllersThatOwnTheWork) {
  QTemporaryDir root;
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  window.initialised = 1;
  window.thumbnailData->decoder->fetchPaused = 1;
  QStringList paths;
  for (const char* name : {"a.dng", "b.dng", "c.dng"}) {
    paths << root.filePath(QLatin1String(name));
    QFile file(paths.last());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  deliverNewList(window, root.path(), paths);
  const kmo_file_list_service& list = *window.thumbnailsController();
  EXPECT_EQ(list.listedPaths(), paths);
  EXPECT_EQ(list.rowOfPath(paths[1]), 1);
  EXPECT_EQ(list.rowOfPath(root.filePath(QStringLiteral("missing.dng"))), -1);

  kmo_image_service& images = *window.openingController();
  images.clearFileList();
  EXPECT_TRUE(list.listedPaths().isEmpty());
  EXPECT_EQ(list.rowOfPath(paths[0]), -1);

  // A folder browsed with its subfolders heads the recent folders.
  emit window.browseModesController()->wantRememberFolder(root.path());
  ASSERT_FALSE(window.recentFolders.isEmpty());
  EXPECT_EQ(window.recentFolders.first(), root.path());
  EXPECT_TRUE(QObject::disconnect(window.thumbnailsController(), &KMO_ThumbnailsController::thumbsDBOutgrown,
                                  window.foldersController(), &KMO_FoldersController::clearThumbsDBSizeChanged));
}

}  // namespace
