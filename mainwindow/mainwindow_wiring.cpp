// The main window's connections to its panels, views, models, folder
// controller and bottom bar, made once while it is constructed.
#include <QAbstractButton>
#include <QAction>
#include <QDebug>
#include <QKeySequence>
#include <QMenu>

#include "browse/opening/control/opening_controller.h"
#include "context/kmo_context.h"
#include "culling/control/culling_controller.h"
#include "fileops/control/fileops_controller.h"
#include "folders/control/folders_controller.h"
#include "folders/folders_data.h"
#include "folders/kmo_dirview.h"
#include "folders/kmo_favorite_folders_view.h"
#include "folders/kmo_favorite_panel.h"
#include "folders/kmo_filesystemtree.h"
#include "folders/kmo_folders.h"
#include "mainwindow/command_bindings.h"
#include "mainwindow/file_context_menus.h"
#include "mainwindow/kmo_mainwindow.h"
#include "mainwindow/layout_controller.h"
#include "mainwindow/view_input.h"
#include "mainwindow/window_build.h"
#include "metadata/kmo_metadata_decoder.h"
#include "panels/kmo_bb_button.h"
#include "panels/kmo_bb_fixed_text_button.h"
#include "panels/kmo_bb_svg_icon_button.h"
#include "panels/kmo_bb_variable_text_button.h"
#include "panels/kmo_dnd_label.h"
#include "panels/kmo_exif_window.h"
#include "panels/kmo_gi_xmp_window.h"
#include "panels/kmo_histogram_window.h"
#include "panels/kmo_set_manual_wb.h"
#include "panels/kmo_stats_window.h"
#include "prefs/control/prefs_controller.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/control/grid_commands.h"
#include "thumbnails/control/grid_fitting.h"
#include "thumbnails/control/thumbnails_controller.h"
#include "thumbnails/control/thumbnails_grid_switch.h"
#include "thumbnails/kmo_filmstrip.h"
#include "thumbnails/kmo_sort_filter_panel.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"
#include "views/control/display_controller.h"
#include "views/control/exposure_commands.h"
#include "views/control/white_balance_commands.h"
#include "views/control/windows_controller.h"
#include "views/kmo_view_grid.h"
#include "window/command_targets.h"

namespace {

// Both thumbnail views, the filmstrip's first.
QList<KMO_ThumbView*> thumbViews(const thumbnail_data_t* t) {
  return {t->filmstripView, t->gridView};
}

// The folders panel's switches to the folder tree, and the panel to the
// file operations, the layout and the folders controller.
void connectFolderPanelSignals(const kmo_window_build_t& b) {
  // Reads the panel from s.gui, so it can run only once createSubWindows has made the folders
  // panel.
  KMO_MainWindow* q = &b.window;
  const kmo_window_state_t& s = b.state;
  KMO_Folders* panel = s.gui.foldersWindow;
  folders_data_t* folders = q->root().foldersData;
  // These two connections end at the folder data itself, so they hold with or without a folder
  // tree.
  q->connect(panel, &KMO_Folders::refreshFolders, folders, &folders_data_t::refreshFolders);
  q->connect(panel, &KMO_Folders::cutFolderNamesChanged, folders, &folders_data_t::setCutFolderNames);
  // The panel's switches reach a folder tree only; the plain folder model has none.
  if (KMO_FileSystemTree* tree = folders->tree) {
    q->connect(panel, &KMO_Folders::showAllChanged, tree, &KMO_FileSystemTree::setAllFiles);
    q->connect(panel, &KMO_Folders::useNaturalSortChanged, tree, &KMO_FileSystemTree::setNaturalSort);
    q->connect(panel, &KMO_Folders::useReverseSortChanged, tree, &KMO_FileSystemTree::setReverseSort);
    q->connect(panel, &KMO_Folders::showIconsChanged, tree, &KMO_FileSystemTree::setShowIcons);
    q->connect(panel, &KMO_Folders::folderMonitoringChanged, tree, &KMO_FileSystemTree::setMonitoring);
    q->connect(panel, &KMO_Folders::enableFolderEditChanged, tree, &KMO_FileSystemTree::setEditEnabled);
    q->connect(panel, &KMO_Folders::enableDropChanged, tree, &KMO_FileSystemTree::setDropEnabled);
    // Expanding belongs to the view, so this switch goes there and not to the tree, yet it is
    // connected only when a tree exists.
    q->connect(panel, &KMO_Folders::enableExpandChanged, folders->view, &KMO_DirView::setExpandEnabled);
  }
  KMO_FavoritePanel* favorites = panel->favoritePanel;
  // Drops onto folders, and the tree's folder removal, renaming, reveal and
  // refresh, go to the file operations.
  q->fileOpsController()->folderTree().connectFolderPanel(*folders, favorites->view);

  // The controller stays silent until the deferred start-up lets it speak.
  folders->blockSignals(true);
  // Connecting works as usual while the sender is blocked. Signals it emits in the meantime are
  // lost, not kept for later, while its own slots still run when called.
  q->connect(folders, &folders_data_t::foldersFilteringChanged, q->layoutController(),
             &KMO_LayoutController::foldersFilteringChanged);
  q->foldersController()->connectFolderPanel(panel, folders);
}

}  // namespace

// Joins panels, thumbnail views, image grid and models to the controllers that act on them. It
// needs the panels of createSubWindows and the controllers to exist. A second call would double
// the connections, as none is made unique, and a click would then run its slot twice.
void window_build::connectInterfaceSignals(const kmo_window_build_t& b) {
  KMO_MainWindow* q = &b.window;
  const kmo_window_state_t& s = b.state;
  // The filmstrip is left out of this list: it reports through filmstripMadeVisible to the layout
  // controller below.
  const QList<KMO_DockWidget*> panels = {s.gui.xmpWindow,       s.gui.sortFilterWindow, s.gui.exifWindow,
                                         s.gui.histogramWindow, s.gui.statsWindow,      s.gui.foldersWindow};
  for (KMO_DockWidget* panel : panels)
    q->connect(panel, &KMO_DockWidget::visibilityChanged, q->displayController(),
               &KMO_DisplayController::panelVisibilityChanged);
  // The culling, thumbnails and opening controllers make their own connections; this function only
  // decides when, so they must find the panels and views ready.
  q->cullingController()->connectSignals();
  KMO_GridCommands* gridCommands = &q->thumbnailsController()->gridCommands();
  q->connect(s.gui.histogramWindow, &KMO_HistogramWindow::statsReadSwitch, gridCommands,
             &KMO_GridCommands::switchGridRawRead);
  q->connect(s.gui.filmstripWindow, &KMO_Filmstrip::filmstripMadeVisible, q->layoutController(),
             &KMO_LayoutController::filmstripVisibilityChanged);

  thumbnail_data_t* t = q->thumbnailData();
  q->connect(t, &thumbnail_data_t::fileActivated, &q->thumbnailsController()->gridSwitch(),
             &KMO_ThumbnailsGridSwitch::thumbActivated);
  q->connect(t, &thumbnail_data_t::currentFileUpdated, q, &KMO_MainWindow::refreshCurrentGridFile);
  q->connect(t, &thumbnail_data_t::ev_mouseclick, &b.viewInput, &KMO_ViewInput::mouseCommand);
  // Only the filmstrip's resizing is passed on here. The grid asks for a new fit through its own
  // ev_needResize signal below.
  q->connect(t->filmstripView, &KMO_ThumbView::panelResized, &b.viewInput, &KMO_ViewInput::filmstripResized);
  // Both views share one menu handler, so a file gets the same menu whether it is clicked in the
  // grid or in the filmstrip.
  for (KMO_ThumbView* view : thumbViews(t))
    q->connect(view, &KMO_ThumbView::fileContextMenuRequest, &b.fileMenus,
               &KMO_FileContextMenus::showForThumbnail);
  q->connect(t->gridView, &KMO_ThumbView::ev_needResize, &q->thumbnailsController()->gridFitting(),
             &KMO_GridFitting::gridWantResize);

  KMO_ViewGrid* grid = s.gui.viewGrid;
  KMO_WindowsController* windows = q->windowsController();
  // The grid only reports which button was clicked; copying and swapping between windows is left
  // to the windows controller.
  q->connect(grid, &KMO_ViewGrid::copyButtonClicked, windows, &KMO_WindowsController::copyToWindow);
  q->connect(grid, &KMO_ViewGrid::copyBackButtonClicked, windows, &KMO_WindowsController::copyFromWindow);
  q->connect(grid, &KMO_ViewGrid::swapButtonClicked, windows, &KMO_WindowsController::swapWithWindow);
  // Clearing a file changes what the windows hold, so the multi-window menus are set up again each
  // time.
  q->connect(grid, &KMO_ViewGrid::someFileCleared, windows, &KMO_WindowsController::setupMultiwindowMenus);
  q->connect(grid, &KMO_ViewGrid::copySettingsClicked, windows,
             &KMO_WindowsController::copySettingsFromWindow);

  KMO_ThumbModel* model = t->model;
  // The list's, the filter boxes' and the sort panel's changes mark their
  // work for the periodic filtering and sorting pass.
  q->connect(&q->context(), &KMO_Context::listChanged, &q->context(), &KMO_Context::markMetadataWork);
  // The model only says that a scroll may be needed; the decision and the scrolling lie with the
  // view input object.
  q->connect(model, &KMO_ThumbModel::mayNeedScroll, &b.viewInput, &KMO_ViewInput::scrollGridToCurrent);
  q->connect(&t->folderStats, &KMO_FolderStatsModel::checkboxChanged, &q->context(),
             &KMO_Context::markFilterWork);
  // Queued, so that the code emitting the signal returns before the chosen command runs; a command
  // that changes the list would otherwise do so in the middle of the menu's handling. Queued
  // arguments are copied, so their types must be known to Qt's meta-type system.
  q->connect(q, &KMO_MainWindow::fileContextMenuActivated, &b.fileMenus, &KMO_FileContextMenus::run,
             Qt::QueuedConnection);

  KMO_SortFilterPanel* sort = s.gui.sortFilterWindow;
  // The panel is given the address of a member of the thumbnail data, so that data must outlive
  // the panel's use of it.
  sort->setDataModel(&t->folderStats);
  q->connect(sort, &KMO_SortFilterPanel::refreshFolderPressed, q, &KMO_MainWindow::thumbCacheRefresh_ex);
  // A cancelled read also drops the metadata jobs still waiting.
  q->connect(sort, &KMO_SortFilterPanel::cancelMetadataReadpressed, &q->context(),
             &KMO_Context::markReadCancelled);
  // Slots of one signal run in the order they were connected when the objects share the emitter's
  // thread, so the read is marked as cancelled before the queue is cleared.
  q->connect(sort, &KMO_SortFilterPanel::cancelMetadataReadpressed, t->decoder,
             &KMO_MetadataDecoder::clearMDQ);
  q->connect(sort, &KMO_SortFilterPanel::sortOrderChanged, &q->context(), &KMO_Context::markSortWork);
  // Queued, so the views are refreshed from the event loop after the decoder has left its cleanup,
  // not from within it.
  q->connect(t->decoder, &KMO_MetadataDecoder::cacheCleanupFinished, &b.viewInput,
             &KMO_ViewInput::thumbnailsCleanedUp, Qt::QueuedConnection);
  // The thumbnail list's check marks, sizes and sort and filter panel.
  if (q->thumbnailsController()) q->thumbnailsController()->connectSignals();

  // Comes late because the function reaches into the file operations, layout and folders
  // controllers, which all have to exist.
  connectFolderPanelSignals(b);
  // The opening controller's requests from the views, the drop targets and
  // the folder panel.
  q->openingController()->connectViewSignals();
}

// Connects the bar in three parts: buttons from a table, the entries of the settings menu, and the
// exposure buttons together with the white balance dialog. That dialog is made near the end of
// createSubWindows, so this function has to run after it.
void window_build::connectBottomBarSignals(const kmo_window_build_t& b) {
  KMO_MainWindow* q = &b.window;
  const kmo_window_state_t& s = b.state;
  const kmo_bottom_bar_t& bb = s.gui.bottomBar;
  KMO_CommandTargets& targets = q->root().commandTargets;
  // Each table entry carries its button, its controller and the function that joins them. A
  // further button of this kind needs an entry in bottomBarCommands and no code here, provided
  // that targets can resolve its controller.
  for (const bottom_bar_command_t& c : bottomBarCommands(bb))
    c.connect(c.button, targets.target(c.controller));

  // Makes one entry and clears its shortcut. Qt treats a key shared by two active actions as
  // ambiguous and triggers neither, so the entries carry none.
  const auto settingsEntry = [&bb](const char* text) {
    QAction* item = bb.settingsMenu->addAction(QLatin1String(text));
    item->setShortcut(QKeySequence());
    return item;
  };
  KMO_PrefsController* prefs = q->prefsController();
  // addAction appends, so the order of these three statements is the order of the entries in the
  // menu.
  q->connect(settingsEntry("Edit Preferences"), &QAction::triggered, prefs,
             &KMO_PrefsController::showPreferences);
  q->connect(settingsEntry("Edit Keyboard shortcuts"), &QAction::triggered, prefs,
             &KMO_PrefsController::showKeyboardEditor);
  q->connect(settingsEntry("Customize bottom bar"), &QAction::triggered, q->layoutController(),
             &KMO_LayoutController::runStatusBarEdit);
  KMO_DisplayController* display = q->displayController();
  // clicked() comes from the user's press or from click(), not from setChecked(), so code that
  // only updates a button's state does not run these commands.
  q->connect(bb.shadowBoost, &QAbstractButton::clicked, &display->exposure(),
             &KMO_ExposureCommands::boostShadowsButton);
  q->connect(bb.highlightBoost, &QAbstractButton::clicked, &display->exposure(),
             &KMO_ExposureCommands::boostHighlightsButton);
  q->connect(bb.linearMode, &QAbstractButton::clicked, &display->exposure(),
             &KMO_ExposureCommands::linearModeButton);

  // Values are passed on while the dialog is still being edited, so Cancel has a slot of its own
  // below instead of simply closing the dialog.
  q->connect(s.gui.manualWBDialog, &KMO_SetManualWB::changed, &display->whiteBalance(),
             &KMO_WhiteBalanceCommands::rememberWBByCCTandTint);
  q->connect(s.gui.manualWBDialog, &KMO_SetManualWB::OKPressed, &display->whiteBalance(),
             &KMO_WhiteBalanceCommands::manualWBOK);
  q->connect(s.gui.manualWBDialog, &KMO_SetManualWB::CancelPressed, &display->whiteBalance(),
             &KMO_WhiteBalanceCommands::manualWBCancel);
}
