// The opening controller's making, its connections and its parts: its
// command objects and the window's side of the road's paging parts; the
// views' GPU processing and the grid's visible rows.
#include "browse/opening/control/opening_controller.h"

#include <QTimer>

#include "browse/opening/base/thumb_request_window.h"
#include "browse/opening/control/benchmark_commands.h"
#include "browse/opening/control/open_commands.h"
#include "browse/opening/control/opened_file_interface.h"
#include "browse/opening/control/opening_window_side.h"
#include "browse/opening/control/paging_commands.h"
#include "browse/opening/control/paging_window.h"
#include "browse/opening/control/reload_commands.h"
#include "browse/opening/control/rename_follow_up.h"
#include "browse/opening/control/secondary_openings.h"
#include "browse/opening/control/startup_file.h"
#include "browse/opening/control/thumb_open_queue.h"
#include "browse/opening/kmo_neighbour_preparation.h"
#include "browse/opening/kmo_opening_road.h"
#include "browse/opening/main_display_adapter.h"
#include "folders/folders_data.h"
#include "folders/kmo_favorite_folders_view.h"
#include "folders/kmo_favorite_panel.h"
#include "folders/kmo_folders.h"
#include "panels/kmo_dnd_label.h"
#include "thumbnails/kmo_filmstrip.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"
#include "views/kmo_view_grid.h"
#include "widgets/kmo_gui.h"
#include "window/kmo_window_filmstrip.h"

// Members are made in the order the header declares them, and the initialisers rely on it:
// openedFile_ must exist before secondary_ and pagingWindow_ take it, and pagingWindow_ before
// paging_. The command objects receive *this while the controller is still being built; road_ is
// declared earlier, so road() already answers null.
KMO_OpeningController::KMO_OpeningController(const kmo_opening_parts_t& parts)
    : QObject(&parts.window),
      parts_(parts),
      openedFile_(new KMO_OpenedFileInterface(parts, *this, this)),
      windowSide_(std::make_unique<KMO_OpeningWindowSide>(parts, *this)),
      open_(new KMO_OpenCommands(*this, this)),
      thumbQueue_(new KMO_ThumbOpenQueue(parts, *this, this)),
      secondary_(new KMO_SecondaryOpenings(parts, *this, *openedFile_, this)),
      rename_(new KMO_RenameFollowUp(parts, *this, this)),
      startup_(new KMO_StartupFile(*this, this)),
      pagingWindow_(std::make_unique<KMO_PagingWindow>(parts_, *openedFile_)),
      paging_(new KMO_PagingCommands(parts_, *pagingWindow_, this)),
      reload_(new KMO_ReloadCommands(this)),
      benchmark_(new KMO_BenchmarkCommands(this)) {
  setObjectName(QStringLiteral("openingController"));
}

KMO_OpeningController::~KMO_OpeningController() {
  // Done in the destructor's body, while the command objects still exist. The unique_ptr members
  // go after it, and the child objects last, when the QObject base is destroyed.
  releaseRoad();
}

void KMO_OpeningController::connectServices(kmo_file_ops_service& fileOps, kmo_windows_service& windows,
                                            kmo_file_list_service& fileList) {
  // Only addresses are kept, so the services must outlive their use here. The secondary openings,
  // the opened file's interface and the paging window each get just the service they need.
  fileOps_ = &fileOps;
  fileList_ = &fileList;
  secondary_->setWindows(windows);
  openedFile_->setFileList(fileList);
  pagingWindow_->setFileOps(fileOps);
}

void KMO_OpeningController::setRoad(KMO_OpeningRoad* road) {
  // The same road given again changes nothing; without this return the call would end the
  // secondary road and detach the commands for no reason.
  if (road_ == road) return;
  // Replacing road A by road B first takes A away from every holder, then hands out B, so no
  // command is left with A. A null argument ends in the same state as releaseRoad().
  releaseRoad();
  road_ = road;
  // These three keep their own road pointer and must change together with road_. The open commands
  // ask road() at each call and need nothing here.
  paging_->setRoad(road);
  reload_->setRoad(road);
  benchmark_->setRoad(road);
}

void KMO_OpeningController::releaseRoad() {
  // The secondary road ends first, while road() still answers the main road; road_ is cleared
  // last. This runs even when no road was ever set, and again from the destructor after an earlier
  // release, so each step must bear being repeated.
  secondary_->release();
  paging_->setRoad(nullptr);
  reload_->setRoad(nullptr);
  benchmark_->setRoad(nullptr);
  road_ = nullptr;
}

// ---- the service's and the road's folder openings ----

void KMO_OpeningController::openStartupFolder(const QString& path) {
  open_->openStartupFolder(path);
}

void KMO_OpeningController::openRecentFolder(const QString& path) {
  open_->openRecentFolder(path);
}

bool KMO_OpeningController::folderOpenedSinceStart() const {
  return open_->folderOpenedSinceStart();
}

void KMO_OpeningController::clearFileList() {
  open_->clearFileList();
}

void KMO_OpeningController::noRawFilesFound(const QString& folder, int mode) {
  open_->noRawFilesFound(folder, mode);
}

// ---- the views' GPU processing and the filmstrip ----

void KMO_OpeningController::dropPreparedNeighbour() {
  // The controller's own copy of this step; the open commands have theirs for folder openings.
  if (road_) road_->neighbour().drop();
}

void KMO_OpeningController::setGPURendering(bool on) {
  // The neighbour processed ahead was made under the previous setting, so it is freed before the
  // display switches and cannot be shown after it.
  dropPreparedNeighbour();
  if (road_) road_->display().setGPURendering(on);
}

// The filmstrip parts are made right after the road and go with it.
void KMO_OpeningController::filmGridResizeHandler(int currentIndexRow) {
  // Both the road and the filmstrip parts are checked, so a grid resized before they are made, or
  // after the road is released, is ignored.
  if (road_ && parts_.late.filmstripParts())
    parts_.late.filmstripParts()->requests().filmGridResizeHandler(currentIndexRow);
}

// ---- connections ----

// The thumbnail views, the drop targets, the filmstrip panel, the
// favourites and the folder tree's controller. A file dropped on the image
// views (`fromInside` when the drag started in this program), on a
// thumbnail view or on a message label goes to the road's opening.
void KMO_OpeningController::connectViewSignals() {
  using C = KMO_OpeningController;
  using O = KMO_OpenCommands;
  using Q = KMO_ThumbOpenQueue;
  using P = KMO_PagingCommands;
  // Meant to run once: a second call would connect everything again, and one drop would then open
  // its file twice. Views and panels that are null at this moment are skipped and are not
  // connected later.
  const kmo_gui_t& gui = parts_.gui;
  // The lambdas read road_ when the drop happens, not when they are connected, so they follow a
  // change of road and ignore drops while there is none. With the controller as context, Qt ends
  // the connections when it is destroyed.
  const auto droppedOnPanel = [this](const QString& path) {
    if (road_) road_->opening().openDroppedOnPanel(path);
  };
  const auto droppedOnView = [this](const QString& path, bool fromInside) {
    if (road_) road_->opening().openDroppedOnView(path, fromInside);
  };
  if (gui.filmstripWindow)
    connect(gui.filmstripWindow, &KMO_Filmstrip::filmstripVisibilityChanged, paging_,
            &P::filmstripViewChanged);
  if (thumbnail_data_t* t = parts_.thumbnailData) {
    connect(t, &thumbnail_data_t::openFileFast, thumbQueue_, &Q::openFileQueuedWithKnownName);
    connect(t, &thumbnail_data_t::fileQueued, thumbQueue_, &Q::scheduleQueuedOpen);
    connect(t, &thumbnail_data_t::filePositionChanged, paging_, &P::positionChanged);
    // The filmstrip and the grid get the same paging, scrolling and drop connections; either may
    // be missing.
    for (KMO_ThumbView* view : {t->filmstripView, t->gridView}) {
      if (!view) continue;
      connect(view, &KMO_ThumbView::nextFileFast, paging_, &P::nextFile);
      connect(view, &KMO_ThumbView::prevFileFast, paging_, &P::prevFile);
      connect(view, &KMO_ThumbView::panelScrolled, paging_, &P::filmstripViewChanged);
      connect(view, &KMO_ThumbView::ev_fileDropped, this, droppedOnPanel);
      // Folder drops go to the open commands, which also record that a folder was opened; file
      // drops go straight to the road and leave that flag alone.
      connect(view, &KMO_ThumbView::ev_folderDropped, open_, &O::openDroppedFolder);
    }
    // Only the grid's resize is followed here; the filmstrip's is not connected.
    if (t->gridView) connect(t->gridView, &KMO_ThumbView::panelResized, this, &C::filmGridResizeHandler);
  }
  if (KMO_ViewGrid* grid = gui.viewGrid) {
    connect(grid, &KMO_ViewGrid::ev_fileDropped, this, droppedOnView);
    // The image grid tells drops for the secondary view apart by a signal of their own, which
    // bypasses the main road's opening.
    connect(grid, &KMO_ViewGrid::ev_fileDroppedtoSecondary, secondary_,
            &KMO_SecondaryOpenings::openDroppedFile2);
    connect(grid, &KMO_ViewGrid::ev_folderDropped, open_, &O::openDroppedFolder);
    // Files dropped on a message label take the thumbnail views' path, without the fromInside flag
    // that the image grid passes.
    for (KMO_DND_Label* label : {grid->messageLabel, gui.gridMessageLabel}) {
      if (!label) continue;
      connect(label, &KMO_DND_Label::ev_fileDropped, this, droppedOnPanel);
      connect(label, &KMO_DND_Label::ev_folderDropped, open_, &O::openDroppedFolder);
    }
  }
  if (gui.foldersWindow && gui.foldersWindow->favoritePanel) {
    KMO_FavoriteFoldersView* favorites = gui.foldersWindow->favoritePanel->view;
    // A changed favourite opens its folder, an activated one its folder and a file, and a click on
    // the current one has its own handling.
    connect(favorites, &KMO_FavoriteFoldersView::favoriteChanged, open_, &O::openThumbnailFolder);
    connect(favorites, &KMO_FavoriteFoldersView::favoriteActivated, open_, &O::openThumbnailFolderAndFile);
    connect(favorites, &KMO_FavoriteFoldersView::sameClicked, open_, &O::sameFavoriteClicked);
  }
  if (folders_data_t* folders = parts_.foldersData) {
    // The folder tree shares the favourites' slots, so both reach the road with the same origin.
    connect(folders, &folders_data_t::currentFolderChanged, open_, &O::openThumbnailFolder);
    connect(folders, &folders_data_t::currentFolderActivated, open_, &O::openThumbnailFolderAndFile);
  }
}
