// The main window's connections to its panels, views, models, folder
// controller and bottom bar, made once while it is constructed.
#include <QAbstractButton>
#include <QAction>
#include <QDebug>
#include <QKeySequence>
#include <QMenu>

#include "app/kmo_mainwindow.h"
#include "folders/folders_data.h"
#include "folders/kmo_dirview.h"
#include "folders/kmo_favorite_folders_view.h"
#include "folders/kmo_favorite_panel.h"
#include "folders/kmo_filesystemtree.h"
#include "folders/kmo_folders.h"
#include "metadata/kmo_metadata_decoder.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/kmo_filmstrip.h"
#include "thumbnails/kmo_sort_filter_panel.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"
#include "panels/kmo_exif_window.h"
#include "panels/kmo_bb_button.h"
#include "panels/kmo_bb_fixed_text_button.h"
#include "panels/kmo_bb_svg_icon_button.h"
#include "panels/kmo_bb_variable_text_button.h"
#include "panels/kmo_bottom_bar_wiring.h"
#include "panels/kmo_gi_xmp_window.h"
#include "panels/kmo_histogram_window.h"
#include "panels/kmo_set_manual_wb.h"
#include "panels/kmo_stats_window.h"
#include "panels/kmo_dnd_label.h"
#include "views/kmo_view_grid.h"
#include "browse/opening/opening_controller.h"

// Connects by signature strings, which Qt can match only at run time, so a null end or a failed
// match is counted in failedConnections and logged while construction goes on. Both strings must
// come from SIGNAL() or SLOT(): these put a one-character code in front, which Qt needs to tell
// signals from slots.
bool KMO_MainWindow::connectByName(const QObject* sender, const char* signal, const QObject* receiver,
                                   const char* slot) {
  if (sender && receiver && QObject::connect(sender, signal, receiver, slot)) return true;
  ++failedConnections;
  // The + 1 skips that code character, so "2triggered()" is logged as "triggered()". Only the
  // sender is named, so a null receiver is logged just like a signature that does not match.
  qWarning() << "Connection failed:" << (sender ? sender->objectName() : QStringLiteral("(none)")) << signal + 1
             << "to" << slot + 1;
  return false;
}

namespace {

// Both thumbnail views, the filmstrip's first.
QList<KMO_ThumbView*> thumbViews(const thumbnail_data_t* t) { return {t->filmstripView, t->gridView}; }

}  // namespace

// Dereferences thumbnailData with its views and model, the panels and openingController_ without
// testing them, so all must exist before it runs. It must run once only: no connection is made
// unique, and a second run would call the slots twice per signal. Member-pointer connections are
// checked by the compiler, so they need no count of failures as in connectByName.
void KMO_MainWindow::connectInterfaceSignals() {
  // The filmstrip's window is not in this list; it reports through filmstripMadeVisible below, to
  // a slot of its own.
  const QList<KMO_DockWidget*> panels = {gui.xmpWindow,       gui.sortFilterWindow, gui.exifWindow,
                                         gui.histogramWindow, gui.statsWindow,      gui.foldersWindow};
  for (KMO_DockWidget* panel : panels)
    connect(panel, &KMO_DockWidget::visibilityChanged, this, &KMO_MainWindow::panelVisibilityChanged);
  connect(gui.xmpWindow, &KMO_GI_XMPWindow::ratingChanged, this, &KMO_MainWindow::ratingChanged);
  connect(gui.xmpWindow, &KMO_GI_XMPWindow::labelChanged, this, &KMO_MainWindow::labelChanged);
  connect(gui.xmpWindow, &KMO_GI_XMPWindow::iptcEditRequestTitle, this, &KMO_MainWindow::editIPTCTitle);
  connect(gui.xmpWindow, &KMO_GI_XMPWindow::iptcEditRequestDesc, this, &KMO_MainWindow::editIPTCDesc);
  connect(gui.histogramWindow, &KMO_HistogramWindow::statsReadSwitch, this, &KMO_MainWindow::switchGridRawRead);
  connect(gui.filmstripWindow, &KMO_Filmstrip::filmstripMadeVisible, this,
          &KMO_MainWindow::filmsripVisibilityChanged);

  thumbnail_data_t* t = thumbnailData;
  connect(t, &thumbnail_data_t::fileActivated, this, &KMO_MainWindow::thumbActivated);
  connect(t, &thumbnail_data_t::currentFileUpdated, this, &KMO_MainWindow::refreshCurrentGridFile);
  connect(t, &thumbnail_data_t::ev_mouseclick, this, &KMO_MainWindow::mouseEventFromView);
  connect(t->filmstripView, &KMO_ThumbView::panelResized, this, &KMO_MainWindow::filmStripResizeForwarder);
  // Both views share the context menu slot, while panelResized is taken from the filmstrip's view
  // alone and ev_needResize from the grid's alone.
  for (KMO_ThumbView* view : thumbViews(t))
    connect(view, &KMO_ThumbView::fileContextMenuRequest, this, &KMO_MainWindow::fileContextMenu);
  connect(t->gridView, &KMO_ThumbView::ev_needResize, this, &KMO_MainWindow::gridWantResize);

  KMO_ViewGrid* grid = gui.viewGrid;
  connect(grid, &KMO_ViewGrid::copyButtonClicked, this, &KMO_MainWindow::copyToWindow);
  connect(grid, &KMO_ViewGrid::copyBackButtonClicked, this, &KMO_MainWindow::copyFromWindow);
  connect(grid, &KMO_ViewGrid::swapButtonClicked, this, &KMO_MainWindow::swapWithWindow);
  connect(grid, &KMO_ViewGrid::someFileCleared, this, &KMO_MainWindow::setupMultiwindowMenus);
  connect(grid, &KMO_ViewGrid::copySettingsClicked, this, &KMO_MainWindow::copySettingsFromWindow);

  KMO_ThumbModel* model = t->model;
  // Qt calls the slots of one signal in the order they were connected, so selectionCountChanged
  // runs before selectionUpdateStats, and statsNeedsUpdate before metadataChanged. Reordering
  // these lines reorders the calls.
  connect(model, &KMO_ThumbModel::selectionChanged, this, &KMO_MainWindow::selectionCountChanged);
  connect(model, &KMO_ThumbModel::selectionChanged, this, &KMO_MainWindow::selectionUpdateStats);
  connect(model, &KMO_ThumbModel::datalistChanged, this, &KMO_MainWindow::statsNeedsUpdate);
  connect(model, &KMO_ThumbModel::datalistChanged, this, &KMO_MainWindow::metadataChanged);
  connect(model, &KMO_ThumbModel::mayNeedScroll, this, &KMO_MainWindow::scrollGridIfNeeded);
  connect(&t->folderStats, &KMO_FolderStatsModel::checkboxChanged, this, &KMO_MainWindow::filterChanged);
  for (thumb_params_t* params : {&t->gridParams, &t->filmstripParams})
    connect(params, &thumb_params_t::sizeChanged, this, &KMO_MainWindow::thumbnailSizeChangedManual);
  // The filmstrip's parameters have two ways to the window: sizeChanged, shared with the grid's in
  // the loop above, and paramsChanged, which is connected for the filmstrip alone.
  connect(&t->filmstripParams, &thumb_params_t::paramsChanged, this, &KMO_MainWindow::filmstripSizeChanged);
  // The window signals itself through the event queue, so contextMenuActivated starts only after
  // the code that emitted the signal has returned to the event loop. A direct connection would run
  // it inside the emitting call.
  connect(this, &KMO_MainWindow::fileContextMenuActivated, this, &KMO_MainWindow::contextMenuActivated,
          Qt::QueuedConnection);

  KMO_SortFilterPanel* sort = gui.sortFilterWindow;
  // The panel gets the very object whose checkboxChanged is connected to filterChanged above, so
  // panel and window work on one set of folder statistics.
  sort->setDataModel(&t->folderStats);
  connect(sort, &KMO_SortFilterPanel::refreshFolderPressed, this, &KMO_MainWindow::thumbCacheRefresh_ex);
  connect(sort, &KMO_SortFilterPanel::cancelMetadataReadpressed, this, &KMO_MainWindow::cancelMetadataRead);
  connect(sort, &KMO_SortFilterPanel::sortOrderChanged, this, &KMO_MainWindow::sortOrderChanged);
  connect(sort, &KMO_SortFilterPanel::filterOptionsChanged, this, &KMO_MainWindow::filterOptionsChanged);
  connect(sort, &KMO_SortFilterPanel::editRequested, this, &KMO_MainWindow::editDateRange);
  connect(sort, &KMO_SortFilterPanel::textFilterSet, this, &KMO_MainWindow::filterByNameSet);
  connect(sort, &KMO_SortFilterPanel::textFilterCleared, this, &KMO_MainWindow::filterByNameCleared);
  // Queued, so the refresh runs in the window's thread on a later pass of the event loop, never
  // inside the decoder's emitting call.
  connect(t->decoder, &KMO_MetadataDecoder::cacheCleanupFinished, this,
          &KMO_MainWindow::filmstripViewRefreshAfterCacheCleanup, Qt::QueuedConnection);

  // On return foldersData has its signals blocked, so nothing it emits from here on arrives until
  // they are unblocked.
  connectFolderPanelSignals();
  // The opening controller's requests from the views, the drop targets and
  // the folder panel.
  openingController_->connectViewSignals();
}

// Needs the bottom bar built and controllers_ filled beforehand: receivers are chosen here once,
// and a controller added later would get none of these buttons.
void KMO_MainWindow::connectBottomBarSignals() {
  const kmo_bottom_bar_t& bb = gui.bottomBar;
  // Each button reaches the controller that has its slot, the window where
  // none has.
  for (const kmo_bb_connection_t& c : bottomBarConnections(bb)) {
    // The window is the fallback. The search does not stop at a match, so if two controllers have
    // the slot, the later one in controllers_ gets the button. Null entries are skipped.
    QObject* receiver = this;
    // indexOfSlot compares text exactly and expects the normalized form without the code
    // character: "1pick(const QString &)" has to become "pick(QString)". It also finds inherited
    // slots, so a name that QObject itself has, such as deleteLater(), would match any controller.
    const QByteArray slot = QMetaObject::normalizedSignature(c.slot + 1);
    for (QObject* controller : controllers_)
      if (controller && controller->metaObject()->indexOfSlot(slot.constData()) >= 0) receiver = controller;
    // The slot goes on with its code character, which the connection needs. If neither a
    // controller nor the window has it, the window is tried, the connection fails and is counted.
    connectByName(c.sender, c.signal, receiver, c.slot);
  }

  // The slots are kept as strings so that one loop can serve all entries; a misspelt one shows
  // only at run time, through connectByName.
  const struct {
    const char* text;
    const char* slot;
  } entries[] = {{"Edit Preferences", SLOT(showPreferences())},
                 {"Edit Keyboard shortcuts", SLOT(showKeyboardEditor())},
                 {"Customize bottom bar", SLOT(runStatusBarEdit())}};
  for (const auto& entry : entries) {
    QAction* item = bb.settingsMenu->addAction(QLatin1String(entry.text));
    item->setShortcut(QKeySequence());
    // The form of triggered() without its checked argument is used, which matches these slots, as
    // they take none.
    connectByName(item, SIGNAL(triggered()), this, entry.slot);
  }
  // clicked comes from a press of the button, not from setChecked(), so code that sets the
  // button's state to match the settings does not set off these slots.
  connect(bb.shadowBoost, &QAbstractButton::clicked, this, &KMO_MainWindow::boostShadowsButton);
  connect(bb.highlightBoost, &QAbstractButton::clicked, this, &KMO_MainWindow::boostHighlightsButton);
  connect(bb.linearMode, &QAbstractButton::clicked, this, &KMO_MainWindow::linearModeButton);

  connect(gui.manualWBDialog, &KMO_SetManualWB::changed, this, &KMO_MainWindow::rememberWBByCCTandTint);
  connect(gui.manualWBDialog, &KMO_SetManualWB::OKPressed, this, &KMO_MainWindow::manualWBOK);
  connect(gui.manualWBDialog, &KMO_SetManualWB::CancelPressed, this, &KMO_MainWindow::manualWBCancel);
}

// Wires three parties: the panel's requests go to the folder controller or the window, its
// switches to the tree and its view, and the controller's news to the window. The panel,
// foldersData and the favorites panel with its view must exist; only the tree may be null.
void KMO_MainWindow::connectFolderPanelSignals() {
  KMO_Folders* panel = gui.foldersWindow;
  folders_data_t* folders = foldersData;
  connect(panel, &KMO_Folders::madeVisible, this, &KMO_MainWindow::foldersOpened);
  connect(panel, &KMO_Folders::refreshFolders, folders, &folders_data_t::refreshFolders);
  connect(panel, &KMO_Folders::folderFilterClear, this, &KMO_MainWindow::foldersFilteringReset);
  connect(panel, &KMO_Folders::folderFilterUp, this, &KMO_MainWindow::foldersFilteringLevelUp);
  connect(panel, &KMO_Folders::cutFolderNamesChanged, folders, &folders_data_t::setCutFolderNames);
  // The panel's switches reach a folder tree only; the plain folder model has none.
  if (KMO_FileSystemTree* tree = folders->tree) {
    // From here to the end of the block folders->view is used untested, so wherever there is a
    // tree there must be a view too.
    connect(panel, &KMO_Folders::showAllChanged, tree, &KMO_FileSystemTree::setAllFiles);
    connect(panel, &KMO_Folders::useNaturalSortChanged, tree, &KMO_FileSystemTree::setNaturalSort);
    connect(panel, &KMO_Folders::useReverseSortChanged, tree, &KMO_FileSystemTree::setReverseSort);
    connect(panel, &KMO_Folders::showIconsChanged, tree, &KMO_FileSystemTree::setShowIcons);
    connect(panel, &KMO_Folders::folderMonitoringChanged, tree, &KMO_FileSystemTree::setMonitoring);
    connect(panel, &KMO_Folders::enableFolderEditChanged, tree, &KMO_FileSystemTree::setEditEnabled);
    connect(panel, &KMO_Folders::enableDropChanged, tree, &KMO_FileSystemTree::setDropEnabled);
    // Expanding is switched in the view, not in the tree model like the other switches.
    connect(panel, &KMO_Folders::enableExpandChanged, folders->view, &KMO_DirView::setExpandEnabled);
    connect(folders->view, &KMO_DirView::filesDropped, this, &KMO_MainWindow::filesDroppedToFolder);
    connect(folders->view, &KMO_DirView::wantRemoveFolder, this, &KMO_MainWindow::wantRemoveFolder);
    connect(tree, &KMO_FileSystemTree::folderRenamed, this, &KMO_MainWindow::folderRenamed);
    connect(tree, &KMO_FileSystemTree::wantRenameFolder, this, &KMO_MainWindow::wantRenameFolder);
    connect(folders->view, &KMO_DirView::wantRevealFolder, this, &KMO_MainWindow::wantRevealFolder);
    connect(folders->view, &KMO_DirView::wantRefreshFolder, this, &KMO_MainWindow::wantRefreshFolder);
  }
  KMO_FavoritePanel* favorites = panel->favoritePanel;
  connect(favorites, &KMO_FavoritePanel::addCurrentFolderToFavoritesList, this,
          &KMO_MainWindow::addCurrentFolderToFavorites);
  // Drops on a favorite end in the same slot as drops on the tree, and this connection is made
  // even when there is no tree.
  connect(favorites->view, &KMO_FavoriteFoldersView::filesDropped, this, &KMO_MainWindow::filesDroppedToFolder);

  // The controller stays silent until the deferred start-up lets it speak.
  folders->blockSignals(true);
  // Blocking stops emission, not connecting, so these connections stand and deliver once the
  // signals are unblocked. Whatever is emitted before that is lost, not saved up. The controller's
  // own slots, such as refreshFolders, still answer the panel meanwhile.
  connect(folders, &folders_data_t::drivesUnmounted, this, &KMO_MainWindow::drivesUnmounted);
  connect(folders, &folders_data_t::drivesMounted, this, &KMO_MainWindow::drivesMounted);
  connect(folders, &folders_data_t::unmountRequested, this, &KMO_MainWindow::doUnmount);
  connect(folders, &folders_data_t::addToFavoritesRequested, this, &KMO_MainWindow::addFolderToFavorites);
  connect(folders, &folders_data_t::unmountError, this, &KMO_MainWindow::unmountErrorHandler);
  connect(folders, &folders_data_t::foldersFilteringChanged, this, &KMO_MainWindow::foldersFilteringChanged);
  connect(folders, &folders_data_t::wantOpenWithSubfolders, this, &KMO_MainWindow::openFolderWithSubfolders_ex);
}
