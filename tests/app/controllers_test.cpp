// The composition root: the feature controllers it makes, registered under
// their ids, owned by the window, and reached by the window's bottom bar,
// timelines, views and caches.
#include <QSet>
#include <gtest/gtest.h>

#include "mainwindow/command_bindings.h"
#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMetaObject>
#include <QTemporaryDir>
#include <QTimeLine>
#include <QTimer>
#include <QStackedWidget>
#include <QStatusBar>

#include <functional>
#include <iterator>
#include <utility>

#include "browse/filelist/control/browse_modes_controller.h"
#include "browse/filelist/control/window_hotfolder_host.h"
#include "browse/opening/base/kmo_grid_switch_port.h"
#include "browse/opening/base/kmo_processing_lock.h"
#include "browse/opening/base/kmo_road_interface_port.h"
#include "browse/opening/control/benchmark_commands.h"
#include "browse/opening/control/open_commands.h"
#include "browse/opening/control/opened_file_interface.h"
#include "browse/opening/control/opening_controller.h"
#include "browse/opening/control/opening_window_side.h"
#include "browse/opening/control/paging_commands.h"
#include "browse/opening/control/reload_commands.h"
#include "browse/opening/control/secondary_openings.h"
#include "browse/opening/control/thumb_open_queue.h"
#include "browse/opening/kmo_opening_road.h"
#include "context/kmo_context.h"
#include "culling/control/culling_controller.h"
#include "decode/kmo_corvid_multicache.h"
#include "fileops/control/fileops_controller.h"
#include "folders/control/folders_controller.h"
#include "folders/folders_data.h"
#include "lifecycle/lifecycle_controller.h"
#include "mainwindow/command_bindings.h"
#include "mainwindow/kmo_mainwindow.h"
#include "mainwindow/layout_controller.h"
#include "metadata/kmo_metadata_decoder.h"
#include "panels/kmo_bb_svg_icon_button.h"
#include "panels/kmo_histogram_window.h"
#include "prefs/control/prefs_controller.h"
#include "prefs/control/prefs_parts.h"
#include "processing/raw_processor.h"
#include "render/kmo_scene.h"
#include "services/kmo_file_list_service.h"
#include "services/kmo_image_service.h"
#include "tests/support/log_capture.h"
#include "tests/support/wait_events.h"
#include "tests/support/window_lists.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/control/grid_commands.h"
#include "thumbnails/control/sort_filter_requests.h"
#include "thumbnails/control/thumbnail_sizes.h"
#include "thumbnails/control/thumbnails_controller.h"
#include "thumbnails/control/thumbnails_grid_switch.h"
#include "thumbnails/kmo_filmstrip.h"
#include "thumbnails/kmo_sort_filter_panel.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumb_params.h"
#include "thumbnails/thumbnail_data.h"
#include "views/control/colour_profiles.h"
#include "views/control/display_controller.h"
#include "views/control/display_sidecars.h"
#include "views/control/windows_controller.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "vocab/pref_keys.h"
#include "widgets/kmo_gui.h"
#include "window/command_targets.h"
#include "window/status_texts.h"
#include "window/window_actions.h"
#include "window/window_caches.h"

namespace {

TEST(Controllers, TheOpeningControllerIsRegisteredAndHoldsTheRoad) {
  KMO_MainWindow window;
  KMO_OpeningController* opening = window.openingController();
  ASSERT_NE(opening, nullptr);
  EXPECT_EQ(window.root().commandTargets.target(kmo_controller_t::Opening), opening);
  EXPECT_EQ(opening->parent(), &window);
  ASSERT_TRUE(window.openingRoad());
  EXPECT_EQ(opening->road(), window.openingRoad());
  // The paging, reload and benchmark commands are the controller's own.
  EXPECT_EQ(opening->paging().parent(), opening);
  EXPECT_EQ(opening->reload().parent(), opening);
  EXPECT_EQ(opening->benchmark().parent(), opening);
}

// Every command target is the controller of its id, each a different one;
// the window answers for itself; an id past the last names no target, and
// registering under it or under the window's id changes no target.
TEST(Controllers, EachIdNamesItsOwnControllerAndNoneLiesPastTheLast) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  EXPECT_EQ(window.root().commandTargets.target(kmo_controller_t::Window), &window);
  QSet<QObject*> targets;
  for (std::size_t i = 1; i < kControllerCount; ++i) {
    const auto id = kmo_controller_t(i);
    SCOPED_TRACE(controllerName(id));
    QObject* target = window.root().commandTargets.target(id);
    ASSERT_NE(target, nullptr);
    EXPECT_NE(target, &window);
    targets.insert(target);
  }
  EXPECT_EQ(targets.size(), int(kControllerCount) - 1);
  const auto pastTheLast = kmo_controller_t(kControllerCount);
  EXPECT_EQ(window.root().commandTargets.target(pastTheLast), nullptr);

  QObject stranger;
  window.root().commandTargets.add(pastTheLast, &stranger);
  window.root().commandTargets.add(kmo_controller_t::Window, &stranger);
  EXPECT_EQ(window.root().commandTargets.target(pastTheLast), nullptr);
  EXPECT_EQ(window.root().commandTargets.target(kmo_controller_t::Window), &window);
  for (std::size_t i = 1; i < kControllerCount; ++i)
    EXPECT_NE(window.root().commandTargets.target(kmo_controller_t(i)), &stranger)
        << controllerName(kmo_controller_t(i));
  // The window's other pieces, beside the targets, are still whole.
  window.root().statusTexts.updateTitleBarImageCounts(3, 7, 2);
  EXPECT_FALSE(window.gui().gridHeaderLabel2->text().isEmpty());
}

// The buttons and the timeline reach the controller's open and paging
// commands, a slot the window no longer has.
TEST(Controllers, TheBottomBarAndTimelinesReachTheOpeningController) {
  KMO_MainWindow window;
  KMO_OpeningController* opening = window.openingController();
  ASSERT_NE(opening, nullptr);
  QObject* open = &opening->openCommands();
  QObject* paging = &window.openingController()->paging();
  const kmo_bottom_bar_t& bb = window.gui().bottomBar;
  const struct {
    QObject* sender;
    const char* signal;
    const char* slot;
    QObject* receiver;
  } byName[] = {
      {bb.openFile, SIGNAL(clicked(bool)), SLOT(openFile()), open},
      {bb.prevFile, SIGNAL(clicked(bool)), SLOT(prevFile()), paging},
      {bb.nextFile, SIGNAL(clicked(bool)), SLOT(nextFile()), paging},
      {window.root().periodicTimeline, SIGNAL(frameChanged(int)), SLOT(runFilePrefetch(int)), paging},
  };
  for (const auto& c : byName) {
    SCOPED_TRACE(c.slot + 1);
    ASSERT_NE(c.sender, nullptr);
    EXPECT_LT(window.metaObject()->indexOfSlot(c.slot + 1), 0);
    EXPECT_TRUE(QObject::disconnect(c.sender, c.signal, c.receiver, nullptr));
    EXPECT_FALSE(QObject::disconnect(c.sender, c.signal, c.receiver, nullptr));
  }
}

// Every bottom-bar button reaches the controller its row names, or one of
// its command objects; the exposure-minus button on press, the others on
// click.
TEST(Controllers, EveryBottomBarButtonReachesItsController) {
  KMO_MainWindow window;
  const kmo_bottom_bar_t& bb = window.gui().bottomBar;
  const QVector<bottom_bar_command_t> rows = bottomBarCommands(bb);
  EXPECT_EQ(rows.size(), 27 + (bb.gridButton ? 1 : 0) + 4 + 7 + 6);
  for (const bottom_bar_command_t& row : rows) {
    SCOPED_TRACE(qPrintable(row.button->objectName() + " " + controllerName(row.controller)));
    ASSERT_NE(row.button, nullptr);
    const bool onPress = row.button == static_cast<QAbstractButton*>(bb.exposureMinus);
    const char* signal = onPress ? SIGNAL(pressed()) : SIGNAL(clicked(bool));
    // The row's slot is the controller's own or one of the command objects
    // it holds as its children.
    QObject* target = window.root().commandTargets.target(row.controller);
    bool connected = QObject::disconnect(row.button, signal, target, nullptr);
    for (QObject* part : target->findChildren<QObject*>(QString(), Qt::FindDirectChildrenOnly))
      connected = QObject::disconnect(row.button, signal, part, nullptr) || connected;
    EXPECT_TRUE(connected);
  }
}

// The views', drop targets' and the side-by-side windows' cache answers
// reach the controller and its command objects.
TEST(Controllers, TheViewsAndCachesReachTheOpeningController) {
  KMO_MainWindow window;
  KMO_OpeningController* opening = window.openingController();
  ASSERT_NE(opening, nullptr);
  using C = KMO_OpeningController;
  using S = KMO_SecondaryOpenings;
  KMO_SecondaryOpenings* secondary = &opening->secondaryOpenings();
  thumbnail_data_t* thumbs = window.thumbnailData();
  ASSERT_TRUE(thumbs && thumbs->gridView && window.gui().viewGrid && window.root().caches.rawCache());
  EXPECT_TRUE(QObject::disconnect(thumbs, &thumbnail_data_t::openFileFast, &opening->thumbOpenQueue(),
                                  &KMO_ThumbOpenQueue::openFileQueuedWithKnownName));
  EXPECT_TRUE(QObject::disconnect(thumbs->gridView, &KMO_ThumbView::nextFileFast, &opening->paging(),
                                  &KMO_PagingCommands::nextFile));
  EXPECT_TRUE(QObject::disconnect(thumbs->gridView, &KMO_ThumbView::panelResized, opening,
                                  &C::filmGridResizeHandler));
  EXPECT_TRUE(QObject::disconnect(window.gui().viewGrid, &KMO_ViewGrid::ev_fileDroppedtoSecondary, secondary,
                                  &S::openDroppedFile2));
  // The main view's answers go straight to the road, not through the
  // controller or the secondary openings.
  for (QObject* receiver : {static_cast<QObject*>(opening), static_cast<QObject*>(secondary)})
    EXPECT_FALSE(QObject::disconnect(window.root().caches.rawCache(), &KMO_CorvidMultiCache::processedFile,
                                     receiver, nullptr));
  EXPECT_TRUE(QObject::disconnect(window.root().caches.rawCache(), &KMO_CorvidMultiCache::corvidBusy2,
                                  secondary, &S::retryCorvid2));
}

// The bottom bar's panel buttons and its editor entry, the filmstrip's
// visibility and the folder tree's limit reach the layout controller; the
// window keeps of these commands only the editor, which the preferences'
// interface page asks the window for by name.
TEST(Controllers, TheBarsAndPanelsReachTheLayoutController) {
  KMO_MainWindow window;
  KMO_LayoutController* layout = window.layoutController();
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(window.root().commandTargets.target(kmo_controller_t::Layout), layout);
  EXPECT_EQ(layout->parent(), &window);
  const kmo_bottom_bar_t& bb = window.gui().bottomBar;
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
      {editor, SIGNAL(triggered()), SLOT(runStatusBarEdit()), false},
  };
  for (const auto& c : byName) {
    SCOPED_TRACE(c.slot + 1);
    ASSERT_NE(c.sender, nullptr);
    EXPECT_EQ(window.metaObject()->indexOfSlot(c.slot + 1) >= 0, c.windowKeepsSlot);
    EXPECT_TRUE(QObject::disconnect(c.sender, c.signal, layout, nullptr));
    EXPECT_FALSE(QObject::disconnect(c.sender, c.signal, &window, nullptr));
  }
  EXPECT_TRUE(QObject::disconnect(window.gui().filmstripWindow, &KMO_Filmstrip::filmstripMadeVisible, layout,
                                  &KMO_LayoutController::filmstripVisibilityChanged));
  EXPECT_TRUE(QObject::disconnect(window.root().foldersData, &folders_data_t::foldersFilteringChanged, layout,
                                  &KMO_LayoutController::foldersFilteringChanged));
}

// The grid's button, the statistics switch and a double click on the image
// reach the thumbnails controller, an activated thumbnail its grid switch; the scene's
// texture-filtering warning reaches the display controller. The window
// keeps none of these slots.
TEST(Controllers, TheGridAndTheScenesWarningReachTheirControllers) {
  KMO_MainWindow window;
  ASSERT_TRUE(window.thumbnailsController());
  KMO_GridCommands* thumbs = &window.thumbnailsController()->gridCommands();
  KMO_DisplayController* display = window.displayController();
  ASSERT_TRUE(display && window.gui().bottomBar.gridButton && window.gui().histogramWindow);
  for (const char* slot : {"turnGrid()", "switchGridRawRead()", "turnFilenameFilter()", "doubleClickOnView()",
                           "thumbActivated(QString)", "warnAnisoFiltering()"}) {
    SCOPED_TRACE(slot);
    EXPECT_LT(window.metaObject()->indexOfSlot(slot), 0);
  }
  using T = KMO_GridCommands;
  EXPECT_TRUE(QObject::disconnect(window.gui().bottomBar.gridButton, &QAbstractButton::clicked, thumbs,
                                  &T::turnGrid));
  EXPECT_TRUE(QObject::disconnect(window.gui().histogramWindow, &KMO_HistogramWindow::statsReadSwitch, thumbs,
                                  &T::switchGridRawRead));
  EXPECT_TRUE(QObject::disconnect(window.thumbnailData(), &thumbnail_data_t::fileActivated,
                                  &window.thumbnailsController()->gridSwitch(),
                                  &KMO_ThumbnailsGridSwitch::thumbActivated));
  EXPECT_TRUE(QObject::disconnect(window.gui().viewGrid->view(-1), &KMO_View::ev_doubleclick, thumbs,
                                  &T::doubleClickOnView));
  EXPECT_TRUE(QObject::disconnect(window.gui().viewGrid->scene(-1), &KMO_Scene::ev_warn_aniso,
                                  &display->colourProfiles(), &KMO_ColourProfiles::warnAnisoFiltering));
}

// The thumbnails controller follows, once each, both views' size changes,
// the filmstrip's other parameters, the sort and filter panel's requests
// and the model's own check-mark changes.
TEST(Controllers, TheThumbnailParametersThePanelAndTheModelReachTheThumbnailsControllerOnce) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  ASSERT_TRUE(window.thumbnailsController());
  using S = KMO_ThumbnailSizes;
  using R = KMO_SortFilterRequests;
  S* sizes = &window.thumbnailsController()->sizes();
  R* requests = &window.thumbnailsController()->sortFilter();
  thumbnail_data_t* t = window.thumbnailData();
  KMO_SortFilterPanel* sort = window.gui().sortFilterWindow;
  KMO_ThumbModel* model = window.context().listModel();
  ASSERT_TRUE(t && sort && model);
  const struct {
    const char* name;
    std::function<bool()> disconnectIt;
  } cases[] = {
      {"grid size",
       [&] {
         return QObject::disconnect(&t->gridParams, &thumb_params_t::sizeChanged, sizes,
                                    &S::thumbnailSizeChangedManual);
       }},
      {"filmstrip size",
       [&] {
         return QObject::disconnect(&t->filmstripParams, &thumb_params_t::sizeChanged, sizes,
                                    &S::thumbnailSizeChangedManual);
       }},
      {"filmstrip parameters",
       [&] {
         return QObject::disconnect(&t->filmstripParams, &thumb_params_t::paramsChanged, sizes,
                                    &S::filmstripSizeChanged);
       }},
      {"filter options",
       [&] {
         return QObject::disconnect(sort, &KMO_SortFilterPanel::filterOptionsChanged, requests,
                                    &R::filterOptionsChanged);
       }},
      {"date range edit",
       [&] {
         return QObject::disconnect(sort, &KMO_SortFilterPanel::editRequested, requests, &R::editDateRange);
       }},
      {"name filter set",
       [&] {
         return QObject::disconnect(sort, &KMO_SortFilterPanel::textFilterSet, requests, &R::filterByNameSet);
       }},
      {"name filter cleared",
       [&] {
         return QObject::disconnect(sort, &KMO_SortFilterPanel::textFilterCleared, requests,
                                    &R::filterByNameCleared);
       }},
      {"check marks",
       [&] {
         return QObject::disconnect(model, &KMO_ThumbModel::selectionChanged, requests,
                                    &R::selectionUpdateStats);
       }},
  };
  for (const auto& cs : cases) {
    SCOPED_TRACE(cs.name);
    EXPECT_TRUE(cs.disconnectIt());
    EXPECT_FALSE(cs.disconnectIt());
  }
}

// The texture-filtering warning is shown once and switches off what the
// forced filtering breaks: colour management, on-screen sharpening and GPU
// raw processing.
TEST(Controllers, TheTextureFilteringWarningSwitchesOffWhatItBreaks) {
  KMO_MainWindow window;
  KMO_DisplayController* display = window.displayController();
  ASSERT_NE(display, nullptr);
  QStringList titles;
  display->colourProfiles().colourMessage = [&titles](int, const QString& title, const QString&) {
    titles << title;
  };
  const QString keys[] = {pref_key::ColorManagement, pref_key::OnScreenUSMEnable, pref_key::GPUProcessing2};
  for (const QString& key : keys) window.stateForTest().prefs.setInt(pref_key_t(key), 1);
  ASSERT_NE(window.root().rawProcessor, nullptr);
  window.root().rawProcessor->outputColorSpace = 3;
  emit window.gui().viewGrid->scene(-1)->ev_warn_aniso();
  EXPECT_EQ(titles, QStringList{QStringLiteral("Incompatible graphics driver settings")});
  for (const QString& key : keys) {
    SCOPED_TRACE(key.toStdString());
    EXPECT_EQ(window.prefs().ints.value(key), 0);
  }
  EXPECT_FALSE(window.gui().viewGrid->sharedBlock.gradingEnabled);
  // The shown image's processor leaves the display's colour space too.
  EXPECT_EQ(window.root().rawProcessor->outputColorSpace, 0);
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
  EXPECT_EQ(&culling->display(), &display->service());
  EXPECT_EQ(&display->sidecars().culling(), static_cast<kmo_culling_service*>(culling));
  EXPECT_EQ(display->copySettingsButtons(), &window.windowsController()->service());
}

// Applying the preferences reaches every feature it starts through the
// services the composition root hands the window.
TEST(Controllers, ThePreferencesGetEveryFeaturesServices) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  const kmo_feature_services_t& f = window.services();
  const std::pair<const void*, const void*> handed[] = {
      {f.image, static_cast<kmo_image_service*>(window.openingController())},
      {f.fileOps, static_cast<kmo_file_ops_service*>(window.fileOpsController())},
      {f.folders, static_cast<kmo_folders_service*>(window.foldersController())},
      {f.display, &window.displayController()->service()},
      {f.culling, static_cast<kmo_culling_service*>(window.cullingController())},
      {f.browseModes, static_cast<kmo_browse_modes_service*>(window.browseModesController())},
      {f.fileList, &window.thumbnailsController()->fileList()},
      {f.lifecycle, static_cast<kmo_lifecycle_service*>(window.lifecycleController())},
  };
  for (size_t i = 0; i < std::size(handed); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NE(handed[i].first, nullptr);
    EXPECT_EQ(handed[i].first, handed[i].second);
  }
}

// The services the composition root hands over reach the controllers that
// own the work: the list shown through the thumbnails controller, the
// emptied list through the opening controller, and the browse modes' and
// thumbnails' requests through the folders controller.
TEST(Controllers, TheServicesReachTheControllersThatOwnTheWork) {
  QTemporaryDir root;
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  window.root().startupState = 1;
  window.thumbnailData()->decoder->fetchPaused = 1;
  QStringList paths;
  for (const char* name : {"a.dng", "b.dng", "c.dng"}) {
    paths << root.filePath(QLatin1String(name));
    QFile file(paths.last());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  deliverNewList(window, root.path(), paths);
  const kmo_file_list_service& list = window.thumbnailsController()->fileList();
  EXPECT_EQ(list.listedPaths(), paths);
  EXPECT_EQ(list.rowOfPath(paths[1]), 1);
  EXPECT_EQ(list.rowOfPath(root.filePath(QStringLiteral("missing.dng"))), -1);

  kmo_image_service& images = *window.openingController();
  images.clearFileList();
  EXPECT_TRUE(list.listedPaths().isEmpty());
  EXPECT_EQ(list.rowOfPath(paths[0]), -1);

  // A folder browsed with its subfolders heads the recent folders.
  emit window.browseModesController()->wantRememberFolder(root.path());
  ASSERT_FALSE(window.root().actions.recentFolders().isEmpty());
  EXPECT_EQ(window.root().actions.recentFolders().first(), root.path());
  EXPECT_TRUE(QObject::disconnect(
      &window.thumbnailsController()->sizes(), &KMO_ThumbnailSizes::thumbsDBOutgrown,
      &window.foldersController()->thumbsDB(), &KMO_ThumbsDBCommands::clearThumbsDBSizeChanged));
}

// The grid switch the opening road holds, the caption over the grid and the
// emptied list reach the thumbnails and opening controllers through the
// services the composition root hands the opening road, the hot-folder host
// and the folders controller.
TEST(Controllers, TheGridTheCaptionAndTheEmptiedListGoThroughTheirServices) {
  QTemporaryDir root;
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  kmo_file_list_service* thumbs = &window.thumbnailsController()->fileList();
  KMO_OpeningController* opening = window.openingController();
  KMO_BrowseModesController* modes = window.browseModesController();
  ASSERT_TRUE(thumbs && opening && modes && window.foldersController() && window.gui().gridHeaderLabel1);
  EXPECT_EQ(modes->fileList(), static_cast<kmo_file_list_service*>(thumbs));
  // The grid switches only in a shown window.
  window.root().startupState = 1;
  window.thumbnailData()->decoder->fetchPaused = 1;
  window.resize(1200, 800);
  window.show();
  QCoreApplication::processEvents();

  KMO_GridSwitchPort& place = window.thumbnailsController()->gridSwitch();
  KMO_RoadInterfacePort& ui = opening->openedFile();
  for (const bool grid : {true, false, true}) {
    SCOPED_TRACE(grid);
    place.switchGrid(grid, false);
    EXPECT_EQ(thumbs->gridShown(), grid);
    EXPECT_EQ(place.gridShown(), grid);
    EXPECT_EQ(ui.gridViewVisible(), grid);
  }

  KMO_WindowHotfolderHost host(*modes);
  host.setFolderCaption(QStringLiteral("/photos/day"));
  EXPECT_EQ(window.gui().gridHeaderLabel1->text(), QStringLiteral("/photos/day"));
  host.setFolderCaption(QString());
  EXPECT_TRUE(window.gui().gridHeaderLabel1->text().isEmpty());

  const QString path = root.filePath(QStringLiteral("a.dng"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  deliverNewList(window, root.path(), {path});
  ASSERT_EQ(thumbs->listedPaths(), QStringList{path});
  window.foldersController()->road().emptyDisplayedList();
  EXPECT_TRUE(thumbs->listedPaths().isEmpty());
}

// A hot-folder batch waits for an opening that holds the processing lock,
// running events meanwhile, and takes the lock once it is let go.
TEST(Controllers, TheHotFolderHostWaitsForTheProcessingLockToBeLetGo) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  ASSERT_TRUE(window.openingRoad() && window.browseModesController());
  KMO_ProcessingLock& lock = window.openingRoad()->lock();
  ASSERT_TRUE(lock.waitForProcessing(1, 1, QString(), false, false));
  bool released = false;
  QTimer::singleShot(1500, &window, [&] {
    released = true;
    lock.clearProcessingLocks_ex(false, false, true);
  });
  KMO_WindowHotfolderHost host(*window.browseModesController());
  host.takeProcessingLock();
  EXPECT_TRUE(released) << "gave up before the holder let go";
  EXPECT_TRUE(lock.isHeld());
  EXPECT_NE(lock.lastProcessingLockMs(), 0);
  lock.clearProcessingLocks_ex(false, false, true);
}

// A holder that never lets go, and is too young to be passed, is waited for
// through a hundred further attempts of 30 ms each, every failed one said in
// the log, and the batch then goes on without the lock.
TEST(Controllers, TheHotFolderHostGivesUpAfterAHundredAndOneFailedAttempts) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  ASSERT_TRUE(window.openingRoad() && window.browseModesController());
  KMO_ProcessingLock& lock = window.openingRoad()->lock();
  ASSERT_TRUE(lock.waitForProcessing(1, 1, QString(), false, false));
  const qint64 heldSince = lock.lastProcessingLockMs();
  KMO_WindowHotfolderHost host(*window.browseModesController());
  {
    LogCapture log;
    host.takeProcessingLock();
    EXPECT_EQ(log.count(QStringLiteral("openHotfolderFile: waiting for processing mutex")), 101);
    EXPECT_EQ(log.count(QStringLiteral("Trylocking verbose mutex tm= 30 result= false")), 101);
    EXPECT_EQ(log.count(QStringLiteral("Trylocking verbose mutex")), 101);
    EXPECT_EQ(log.count(QStringLiteral("Forcing waitForProcessing")), 0);
  }
  EXPECT_TRUE(lock.isHeld());
  EXPECT_EQ(lock.lastProcessingLockMs(), heldSince);
  lock.clearProcessingLocks_ex(false, false, true);
}

}  // namespace

namespace {

// The window's side each controller is made over: found among the
// controller's children, as the composition root parents it.
template <typename Port>
Port* windowPortOf(QObject* controller) {
  if (!controller) return nullptr;
  for (QObject* child : controller->children())
    if (auto* port = dynamic_cast<Port*>(child)) return port;
  return nullptr;
}

// What the controllers ask of the window through the sides the composition
// root gives them reaches the window: its feature set, start state, status
// bar, commands, XMP controls, refresh and file-name cache requests.
TEST(Controllers, EachControllersWindowSideActsOnTheWindow) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  auto* display = windowPortOf<KMO_DisplayControllerWindowPort>(window.displayController());
  auto* windows = windowPortOf<KMO_WindowsWindowPort>(window.windowsController());
  auto* thumbnails = windowPortOf<KMO_ThumbnailsWindowPort>(window.thumbnailsController());
  auto* prefsView = windowPortOf<KMO_PrefsViewWindowPort>(window.prefsController());
  auto* prefsFiles = windowPortOf<KMO_PrefsFilesWindowPort>(window.prefsController());
  auto* prefsProcessing = windowPortOf<KMO_PrefsProcessingWindowPort>(window.prefsController());
  auto* culling = windowPortOf<KMO_CullingWindowPort>(window.cullingController());
  auto* lifecycle = windowPortOf<KMO_LifecycleWindowPort>(window.lifecycleController());
  auto* fileOps = windowPortOf<KMO_FileOpsWindowPort>(window.fileOpsController());
  auto* browse = windowPortOf<KMO_BrowseModesWindowPort>(window.browseModesController());
  ASSERT_TRUE(display && windows && thumbnails && prefsView && prefsFiles && prefsProcessing && culling &&
              lifecycle && fileOps && browse);
  EXPECT_EQ(display->zoomCommands(), window.root().zoomCommands);

  for (const quint32 features : {0x1Bu, 0x1Eu}) {
    prefsView->setFeatureSet(features);
    EXPECT_EQ(window.root().featureSet, features);
    for (const quint32 seen : {display->featureSet(), thumbnails->featureSet(), culling->featureSet(),
                               lifecycle->featureSet(), fileOps->featureSet()})
      EXPECT_EQ(seen, features);
  }
  for (const int state : {1, 0}) {
    lifecycle->setStartupState(state);
    EXPECT_EQ(window.initialised(), state);
  }
  for (const bool on : {false, true}) {
    display->setStatusBarUpdates(on);
    EXPECT_EQ(window.statusBar()->updatesEnabled(), on);
    culling->setActionEnabled(QStringLiteral("SelectAll"), on);
    EXPECT_EQ(window.keyact().action_map.value(QStringLiteral("SelectAll"))->isEnabled(), on);
  }

  // The XMP controls, with XMP in use and the grid on screen.
  window.stateForTest().prefs.ints[pref_key::UseXMP] = 1;
  window.root().startupState = 1;
  window.resize(900, 700);
  window.show();
  ASSERT_TRUE(kmo::test::waitFor([&] { return window.size() == QSize(900, 700); }, 10000));
  window.gui().centralStack->setCurrentIndex(1);
  QAction* rating = window.keyact().action_map.value(QStringLiteral("XmpRating3"));
  ASSERT_NE(rating, nullptr);
  const std::pair<std::function<void()>, bool> xmp[] = {
      {[&] { display->disableXMPControls(true); }, false}, {[&] { display->enableXMPControls(); }, true},
      {[&] { prefsFiles->disableXMPControls(); }, false},  {[&] { prefsFiles->enableXMPControls(); }, true},
  };
  for (size_t i = 0; i < std::size(xmp); ++i) {
    SCOPED_TRACE(i);
    xmp[i].first();
    EXPECT_EQ(rating->isEnabled(), xmp[i].second);
  }

  // A refresh lays the window out one pixel narrower and back; unforced, it
  // waits for the preference.
  window.stateForTest().prefs.ints[pref_key::WindowRefreshMode] = 1;
  const QRect before = window.geometry();
  const struct {
    const char* name;
    std::function<void()> ask;
    bool narrower;
  } refreshes[] = {
      {"display, unforced", [&] { display->forceImageRefresh(false); }, false},
      {"display, forced", [&] { display->forceImageRefresh(true); }, true},
      {"windows, unforced", [&] { windows->forceImageRefresh(false); }, false},
      {"windows, forced", [&] { windows->forceImageRefresh(true); }, true},
      {"thumbnails, unforced", [&] { thumbnails->forceImageRefresh(false); }, false},
      {"thumbnails, forced", [&] { thumbnails->forceImageRefresh(true); }, true},
      {"preferences' repaint", [&] { prefsProcessing->repaintImageNow(); }, true},
  };
  for (const auto& r : refreshes) {
    SCOPED_TRACE(r.name);
    r.ask();
    EXPECT_EQ(window.geometry().width(), before.width() - (r.narrower ? 1 : 0));
    EXPECT_TRUE(kmo::test::waitFor([&] { return window.geometry() == before; }, 10000));
  }
  window.hide();

  // The file-name cache's requests go out as the window's signals.
  QStringList asked;
  QObject::connect(&window, &KMO_MainWindow::filecache_refreshCurrentDir,
                   [&](const QString& folder, uint flags) { asked << QStringLiteral("dir %1 %2").arg(folder).arg(flags); });
  QObject::connect(&window, &KMO_MainWindow::filecache_softRefresh, [&] { asked << QStringLiteral("soft"); });
  fileOps->refreshCurrentDir(QStringLiteral("/photos"), 5);
  fileOps->softRefresh();
  browse->refreshCurrentFolder();
  EXPECT_EQ(asked, QStringList({"dir /photos 5", "soft", "dir  0"}));

  // So do the renamed folder, the hot folder's and a fixed list's files and
  // the prefetches: here to this test alone.
  auto* opening = windowPortOf<KMO_OpeningControllerWindowPort>(window.openingController());
  ASSERT_NE(opening, nullptr);
  asked.clear();
  QObject::disconnect(&window, &KMO_MainWindow::filecache_refreshRenamed, nullptr, nullptr);
  QObject::disconnect(&window, &KMO_MainWindow::filecache_openHotfolderFile, nullptr, nullptr);
  QObject::disconnect(&window, &KMO_MainWindow::filecache_openFixedList, nullptr, nullptr);
  QObject::disconnect(&window, &KMO_MainWindow::corvid_prefetchFile3, nullptr, nullptr);
  QObject::disconnect(&window, &KMO_MainWindow::jpeg_prefetchFile3, nullptr, nullptr);
  QObject::connect(&window, &KMO_MainWindow::filecache_refreshRenamed,
                   [&](uint flags, const QString& file, const rename_result_t&, const QStringList& selected) {
                     asked << QStringLiteral("renamed %1 %2 %3").arg(flags).arg(file, selected.join(','));
                   });
  QObject::connect(&window, &KMO_MainWindow::filecache_openHotfolderFile, [&](const DualFileInfoList& files, uint flags) {
    asked << QStringLiteral("hot %1 %2").arg(files.size()).arg(flags);
  });
  QObject::connect(&window, &KMO_MainWindow::filecache_openFixedList,
                   [&](const QFileInfoList& files, const QString& source, uint mode, uint sort) {
                     asked << QStringLiteral("fixed %1 %2 %3 %4").arg(files.size()).arg(source).arg(mode).arg(sort);
                   });
  QObject::connect(&window, &KMO_MainWindow::corvid_prefetchFile3,
                   [&](const PrefetchItemList& items, int most) { asked << QStringLiteral("raw %1 %2").arg(items.size()).arg(most); });
  QObject::connect(&window, &KMO_MainWindow::jpeg_prefetchFile3,
                   [&](const PrefetchItemList& items, int most) { asked << QStringLiteral("jpeg %1 %2").arg(items.size()).arg(most); });
  fileOps->refreshRenamed(3, QStringLiteral("/photos/b.dng"), rename_result_t(), {QStringLiteral("/photos/c.dng")});
  DualFileInfoList hot;
  hot << DualFileInfo(QFileInfo(QStringLiteral("/photos/h.dng")));
  browse->openHotfolderFiles(hot);
  browse->openFixedList({QFileInfo(QStringLiteral("/a.dng")), QFileInfo(QStringLiteral("/b.dng"))},
                        QStringLiteral("list.txt"), 2, 7);
  opening->prefetchRaw(PrefetchItemList(), 3);
  opening->prefetchJpeg(PrefetchItemList(), 4);
  EXPECT_EQ(asked, QStringList({"renamed 3 /photos/b.dng /photos/c.dng", "hot 1 0", "fixed 2 list.txt 2 7",
                                "raw 0 3", "jpeg 0 4"}));
}

}  // namespace
