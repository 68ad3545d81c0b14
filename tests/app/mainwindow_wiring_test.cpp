// Every connection the main window makes while it is built, from its
// panels, views, models, sort panel, folder panel and bottom bar to the
// window and its controllers: each is there once the window stands.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <functional>

#include "browse/filelist/control/browse_modes_controller.h"
#include "browse/opening/control/opening_controller.h"
#include "context/kmo_context.h"
#include "fileops/control/fileops_controller.h"
#include "folders/folders_data.h"
#include "folders/kmo_dirview.h"
#include "folders/kmo_filesystemtree.h"
#include "folders/kmo_folders.h"
#include "lifecycle/lifecycle_controller.h"
#include "mainwindow/file_context_menus.h"
#include "mainwindow/kmo_mainwindow.h"
#include "mainwindow/view_input.h"
#include "metadata/kmo_metadata_decoder.h"
#include "panels/kmo_bb_fixed_text_button.h"
#include "panels/kmo_bottom_bar.h"
#include "panels/kmo_dock_widget.h"
#include "panels/kmo_exif_window.h"
#include "panels/kmo_gi_xmp_window.h"
#include "panels/kmo_histogram_window.h"
#include "panels/kmo_set_manual_wb.h"
#include "panels/kmo_stats_window.h"
#include "thumbnails/base/kmo_folder_stats_model.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/control/grid_fitting.h"
#include "thumbnails/control/thumbnails_controller.h"
#include "thumbnails/kmo_sort_filter_panel.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"
#include "views/control/display_controller.h"
#include "views/control/exposure_commands.h"
#include "views/control/white_balance_commands.h"
#include "views/control/windows_controller.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"

namespace app_mainwindow_wiring_test {

// Proves each connection by breaking it: QObject::disconnect returns true only when it found a
// matching connection to remove. The first test keeps signal and slot pairs in named groups of
// deferred calls, runs them against a freshly built window and reports the groups that return
// false. This takes the window's wiring apart, so nothing that relies on these signals can follow
// in the same test. A connection made twice passes too, since one disconnect removes both. The
// second test builds its own window and compares the controllers' object names.
TEST(MainWindowWiring, EveryConnectionMadeWhileBuildingIsThere) {
  KMO_MainWindow window;
  // The window is not shown and no events are processed here, so a connection made only on the
  // first show would count as missing.
  ASSERT_FALSE(window.constructionFailed());
  const kmo_gui_t& gui = window.gui();
  thumbnail_data_t* t = window.thumbnailData();
  KMO_DisplayController* display = window.displayController();
  KMO_ThumbnailsController* thumbs = window.thumbnailsController();
  KMO_WindowsController* windows = window.windowsController();
  KMO_ViewGrid* grid = gui.viewGrid;
  folders_data_t* folders = window.root().foldersData;
  // Checked left to right, so folders is known to be set before its tree is read. Further down
  // these pointers are dereferenced or used as senders and receivers, where a null would crash or
  // look like a missing connection.
  ASSERT_TRUE(t && display && thumbs && windows && grid && folders && folders->tree && gui.foldersWindow &&
              gui.sortFilterWindow && gui.manualWBDialog);
  KMO_MainWindow* w = &window;
  // findChild searches the window's object tree by type, so both objects must stay descendants of
  // the window. Under another parent they come back null and the check below ends the test.
  KMO_FileContextMenus* menus = window.findChild<KMO_FileContextMenus*>();
  KMO_ViewInput* input = window.findChild<KMO_ViewInput*>();
  ASSERT_TRUE(menus && input);
  KMO_Folders* panel = gui.foldersWindow;
  KMO_FileSystemTree* tree = folders->tree;
  // std::function lets lambdas of different types share one array. They capture the locals above
  // by reference and run only in the loop at the end. Where a group joins its calls with &&, the
  // first missing connection stops it: the later pairs are not tried, and the failure gives the
  // group's name, not the pair.
  const struct {
    const char* name;
    std::function<bool()> disconnect;
  } connections[] = {
      {"panel visibility",
       [&] {
         bool all = true;
         // The disconnect stands before && all, so the other panels are still tried after one has
         // failed. If the third returns false, all turns false and stays so, while the remaining
         // three are disconnected too. The casts give the list one element type.
         for (KMO_DockWidget* p : {static_cast<KMO_DockWidget*>(gui.xmpWindow), static_cast<KMO_DockWidget*>(gui.sortFilterWindow),
                                   static_cast<KMO_DockWidget*>(gui.exifWindow),
                                   static_cast<KMO_DockWidget*>(gui.histogramWindow),
                                   static_cast<KMO_DockWidget*>(gui.statsWindow),
                                   static_cast<KMO_DockWidget*>(gui.foldersWindow)})
           all = QObject::disconnect(p, &KMO_DockWidget::visibilityChanged, display,
                                     &KMO_DisplayController::panelVisibilityChanged) &&
                 all;
         return all;
       }},
      {"current grid file",
       [&] {
         // This matches only a slot connected as a member function. A connection to a lambda that
         // calls the same slot would not be found, and the group would fail.
         return QObject::disconnect(t, &thumbnail_data_t::currentFileUpdated, w,
                                    &KMO_MainWindow::refreshCurrentGridFile);
       }},
      {"thumbnail click",
       [&] {
         return QObject::disconnect(t, &thumbnail_data_t::ev_mouseclick, input, &KMO_ViewInput::mouseCommand);
       }},
      {"filmstrip resize",
       [&] {
         return QObject::disconnect(t->filmstripView, &KMO_ThumbView::panelResized, input,
                                    &KMO_ViewInput::filmstripResized);
       }},
      {"context menus of both views",
       [&] {
         return QObject::disconnect(t->filmstripView, &KMO_ThumbView::fileContextMenuRequest, menus,
                                    &KMO_FileContextMenus::showForThumbnail) &&
                QObject::disconnect(t->gridView, &KMO_ThumbView::fileContextMenuRequest, menus,
                                    &KMO_FileContextMenus::showForThumbnail);
       }},
      {"grid resize",
       [&] {
         // The receiver is the fitting object behind the controller, not the controller itself.
         // Receivers are matched by address, so gridFitting() has to return the very object that
         // was connected.
         return QObject::disconnect(t->gridView, &KMO_ThumbView::ev_needResize, &thumbs->gridFitting(),
                                    &KMO_GridFitting::gridWantResize);
       }},
      {"window copy buttons",
       [&] {
         // Each signal is paired with its own slot, so copy and copy back wired crosswise would
         // fail here although both had a receiver.
         return QObject::disconnect(grid, &KMO_ViewGrid::copyButtonClicked, windows, &KMO_WindowsController::copyToWindow) &&
                QObject::disconnect(grid, &KMO_ViewGrid::copyBackButtonClicked, windows,
                                    &KMO_WindowsController::copyFromWindow) &&
                QObject::disconnect(grid, &KMO_ViewGrid::swapButtonClicked, windows, &KMO_WindowsController::swapWithWindow) &&
                QObject::disconnect(grid, &KMO_ViewGrid::someFileCleared, windows,
                                    &KMO_WindowsController::setupMultiwindowMenus) &&
                QObject::disconnect(grid, &KMO_ViewGrid::copySettingsClicked, windows,
                                    &KMO_WindowsController::copySettingsFromWindow);
       }},
      {"list changes",
       [&] {
         // The context is both sender and receiver: emitting its own listChanged is enough to mark
         // the metadata work.
         return QObject::disconnect(&window.context(), &KMO_Context::listChanged, &window.context(),
                                    &KMO_Context::markMetadataWork);
       }},
      {"grid scroll",
       [&] {
         return QObject::disconnect(t->model, &KMO_ThumbModel::mayNeedScroll, input,
                                    &KMO_ViewInput::scrollGridToCurrent);
       }},
      {"filter boxes",
       [&] {
         return QObject::disconnect(&t->folderStats, &KMO_FolderStatsModel::checkboxChanged,
                                    &window.context(), &KMO_Context::markFilterWork);
       }},
      {"context menu entries",
       [&] {
         // The second half of the context menu path: the views' requests go to the show slots of
         // this object, and the window's activation signal comes back to its run slot.
         return QObject::disconnect(w, &KMO_MainWindow::fileContextMenuActivated, menus,
                                    &KMO_FileContextMenus::run);
       }},
      {"sort panel",
       [&] {
         KMO_SortFilterPanel* sort = gui.sortFilterWindow;
         // The cancel signal has two receivers, each checked by itself because a disconnect names
         // one receiver. With only the decoder's connection in place, the context would not learn
         // of the cancel.
         return QObject::disconnect(sort, &KMO_SortFilterPanel::refreshFolderPressed, w,
                                    &KMO_MainWindow::thumbCacheRefresh_ex) &&
                QObject::disconnect(sort, &KMO_SortFilterPanel::cancelMetadataReadpressed, &window.context(),
                                    &KMO_Context::markReadCancelled) &&
                QObject::disconnect(sort, &KMO_SortFilterPanel::cancelMetadataReadpressed, t->decoder,
                                    &KMO_MetadataDecoder::clearMDQ) &&
                QObject::disconnect(sort, &KMO_SortFilterPanel::sortOrderChanged, &window.context(),
                                    &KMO_Context::markSortWork);
       }},
      {"cache clean-up",
       [&] {
         return QObject::disconnect(t->decoder, &KMO_MetadataDecoder::cacheCleanupFinished, input,
                                    &KMO_ViewInput::thumbnailsCleanedUp);
       }},
      {"boost and linear buttons",
       [&] {
         const kmo_bottom_bar_t& bb = gui.bottomBar;
         // QAbstractButton emits clicked for a user's click but not for setChecked, so code that
         // only sets a button's state does not run these slots.
         return QObject::disconnect(bb.shadowBoost, &QAbstractButton::clicked, &display->exposure(),
                                    &KMO_ExposureCommands::boostShadowsButton) &&
                QObject::disconnect(bb.highlightBoost, &QAbstractButton::clicked, &display->exposure(),
                                    &KMO_ExposureCommands::boostHighlightsButton) &&
                QObject::disconnect(bb.linearMode, &QAbstractButton::clicked, &display->exposure(),
                                    &KMO_ExposureCommands::linearModeButton);
       }},
      {"manual white balance",
       [&] {
         return QObject::disconnect(gui.manualWBDialog, &KMO_SetManualWB::changed, &display->whiteBalance(),
                                    &KMO_WhiteBalanceCommands::rememberWBByCCTandTint) &&
                QObject::disconnect(gui.manualWBDialog, &KMO_SetManualWB::OKPressed, &display->whiteBalance(),
                                    &KMO_WhiteBalanceCommands::manualWBOK) &&
                QObject::disconnect(gui.manualWBDialog, &KMO_SetManualWB::CancelPressed,
                                    &display->whiteBalance(), &KMO_WhiteBalanceCommands::manualWBCancel);
       }},
      {"folder panel",
       [&] {
         // One panel feeds three receivers: the first two signals go to the folder data, the next
         // seven to its tree and the last to its view. A setting moved to another receiver needs
         // its line here changed as well.
         return QObject::disconnect(panel, &KMO_Folders::refreshFolders, folders, &folders_data_t::refreshFolders) &&
                QObject::disconnect(panel, &KMO_Folders::cutFolderNamesChanged, folders,
                                    &folders_data_t::setCutFolderNames) &&
                QObject::disconnect(panel, &KMO_Folders::showAllChanged, tree, &KMO_FileSystemTree::setAllFiles) &&
                QObject::disconnect(panel, &KMO_Folders::useNaturalSortChanged, tree,
                                    &KMO_FileSystemTree::setNaturalSort) &&
                QObject::disconnect(panel, &KMO_Folders::useReverseSortChanged, tree,
                                    &KMO_FileSystemTree::setReverseSort) &&
                QObject::disconnect(panel, &KMO_Folders::showIconsChanged, tree, &KMO_FileSystemTree::setShowIcons) &&
                QObject::disconnect(panel, &KMO_Folders::folderMonitoringChanged, tree,
                                    &KMO_FileSystemTree::setMonitoring) &&
                QObject::disconnect(panel, &KMO_Folders::enableFolderEditChanged, tree,
                                    &KMO_FileSystemTree::setEditEnabled) &&
                QObject::disconnect(panel, &KMO_Folders::enableDropChanged, tree, &KMO_FileSystemTree::setDropEnabled) &&
                QObject::disconnect(panel, &KMO_Folders::enableExpandChanged, folders->view,
                                    &KMO_DirView::setExpandEnabled);
       }},
      {"browse modes",
       [&] {
         KMO_BrowseModesController* modes = w->browseModesController();
         // The second pair runs from the hotfolder object inside the controller back to the
         // controller that hands it out.
         return QObject::disconnect(folders, &folders_data_t::wantOpenWithSubfolders, modes,
                                    &KMO_BrowseModesController::openFolderWithSubfolders_ex) &&
                QObject::disconnect(&modes->hotfolder(), &KMO_Hotfolder_controller::hotfolder_openHotfolderFile, modes,
                                    &KMO_BrowseModesController::openHotfolderFile);
       }},
      {"main view",
       [&] {
         // Index -1 is the primary view, which is connected directly besides the grid. Clicks from
         // both end in mouseCommand and menu requests from both in showForImageWindow, so losing
         // one connection would silence only that source.
         KMO_View* primary = grid->view(-1);
         return QObject::disconnect(primary, &KMO_View::ev_KeyCaught, input, &KMO_ViewInput::navigationKey) &&
                QObject::disconnect(grid, &KMO_ViewGrid::ev_mouseclick, input,
                                    &KMO_ViewInput::mouseCommand) &&
                QObject::disconnect(grid, &KMO_ViewGrid::ev_secondaryContextMenu, menus,
                                    &KMO_FileContextMenus::showForImageWindow) &&
                QObject::disconnect(primary, &KMO_View::ev_mouseclick, input, &KMO_ViewInput::mouseCommand) &&
                QObject::disconnect(primary, &KMO_View::ev_CustomWB, &display->whiteBalance(),
                                    &KMO_WhiteBalanceCommands::setCustomWB) &&
                QObject::disconnect(primary, &KMO_View::ev_fileContextMenu, menus,
                                    &KMO_FileContextMenus::showForImageWindow);
       }},
  };
  // EXPECT rather than ASSERT, so one failing group does not hide the others. A pair listed in two
  // groups would fail the second time, because the first had already removed it.
  for (const auto& c : connections) EXPECT_TRUE(c.disconnect()) << c.name;
}

// Each controller the window owns carries its own name, by which it is
// found among the window's objects and named in the log.
TEST(MainWindowWiring, EachControllerCarriesItsOwnName) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  const struct {
    const QObject* controller;
    const char* name;
  } cases[] = {{window.displayController(), "DisplayController"},
               {window.windowsController(), "WindowsController"},
               {window.fileOpsController(), "FileOpsController"},
               {window.openingController(), "openingController"},
               {window.browseModesController(), "BrowseModesController"},
               {window.thumbnailsController(), "ThumbnailsController"},
               {window.lifecycleController(), "lifecycleController"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.controller, nullptr);
    // The comparison is case-sensitive and the names are not uniform: openingController and
    // lifecycleController begin with a small letter. A lookup by name has to use that exact
    // spelling.
    EXPECT_EQ(c.controller->objectName(), QLatin1String(c.name));
  }
}

}  // namespace app_mainwindow_wiring_test
