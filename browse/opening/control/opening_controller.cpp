// The opening controller's making, its connections and its parts: the
// paging parts and the secondary road, both made on first use over the
// opening road.
#include "browse/opening/control/opening_controller.h"

#include <QTimer>
#include <QVariant>

#include "browse/filelist/base/kmo_filenamecache.h"
#include "browse/opening/base/kmo_busy_cursor.h"
#include "browse/opening/base/kmo_open_by_path.h"
#include "browse/opening/base/kmo_opening_dispatch.h"
#include "browse/opening/base/kmo_secondary_road.h"
#include "browse/opening/base/kmo_secondary_window_port.h"
#include "browse/opening/control/opened_file_interface.h"
#include "browse/opening/control/opening_window_side.h"
#include "browse/opening/control/window_paging.h"
#include "browse/opening/kmo_neighbour_preparation.h"
#include "browse/opening/kmo_opening_road.h"
#include "browse/opening/kmo_secondary_opening_road.h"
#include "browse/opening/secondary_display_adapter.h"
#include "decode/kmo_corvid_multicache.h"
#include "decode/kmo_jpeg_cache.h"
#include "folders/folders_data.h"
#include "folders/kmo_favorite_folders_view.h"
#include "folders/kmo_favorite_panel.h"
#include "folders/kmo_folders.h"
#include "panels/kmo_dnd_label.h"
#include "services/kmo_windows_service.h"
#include "thumbnails/kmo_filmstrip.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"
#include "views/kmo_view_grid.h"
#include "views/kmo_view_title.h"
#include "widgets/kmo_gui.h"
#include "window/kmo_window_road_host.h"
#include "window/kmo_window_services.h"
#include "window/window_caches.h"

namespace {

constexpr Qt::ConnectionType queued = Qt::QueuedConnection;

// The window's secondary image windows as the secondary road sees them.
class WindowSecondaryPort : public KMO_SecondaryWindowPort {
 public:
  WindowSecondaryPort(kmo_gui_t& gui, kmo_windows_service& windows) : gui_(gui), windows_(windows) {}
  // The road whose listed files go on to their windows.
  void handOnTo(KMO_SecondaryRoad& road) { road_ = &road; }

  int secondaryWindowCount() override { return int(gui_.viewGrid->shownCount); }
  QString windowFile(int window) override {
    const KMO_ViewTitle* title = gui_.viewGrid->title(window);
    return title && title->fileNameLabel ? title->fileNameLabel->property("_fullpath").toString() : QString();
  }
  void copyToWindow(int window) override { windows_.copyToWindow(window, false); }
  // Queued, as a queued connection would take it: the caller's delivery
  // ends first, and a hand-on still pending when the road goes is dropped.
  void internalFetchedFile2(const QString& file, const QString& pairedFile, int window,
                            unsigned flags) override {
    QMetaObject::invokeMethod(
        &context_,
        [this, file, pairedFile, window, flags] {
          if (road_) road_->openFetchedFileSubWindow(file, pairedFile, window, flags);
        },
        queued);
  }

 private:
  kmo_gui_t& gui_;
  kmo_windows_service& windows_;
  KMO_SecondaryRoad* road_ = nullptr;
  QObject context_;
};

}  // namespace

struct KMO_OpeningController::SecondaryRoad {
  SecondaryRoad(const kmo_opening_parts_t& parts, KMO_OpeningController& opening,
                kmo_windows_service& windows, KMO_OpeningRoad& primary)
      : port(parts.gui, windows),
        road({primary, *parts.caches.rawCache(), *parts.caches.jpegCache(), *parts.gui.viewGrid,
              *parts.rawProcessor, parts.late.windowServices().settings, parts.late.windowServices().prompts,
              opening.openedFile(), port}) {
    road.display().multiwindowMenus = [&opening] { emit opening.multiwindowMenusFollow(); };
    port.handOnTo(road.requests());
  }
  WindowSecondaryPort port;
  KMO_SecondaryOpeningRoad road;
};

KMO_OpeningController::KMO_OpeningController(const kmo_opening_parts_t& parts)
    : QObject(&parts.window),
      parts_(parts),
      queuedOpenTimer_(new QTimer(this)),
      openedFile_(new KMO_OpenedFileInterface(parts, *this, this)),
      windowSide_(std::make_unique<KMO_OpeningWindowSide>(parts, *this)) {
  setObjectName(QStringLiteral("openingController"));
  queuedOpenTimer_->setSingleShot(true);
  queuedOpenTimer_->setTimerType(Qt::PreciseTimer);
  connect(queuedOpenTimer_, &QTimer::timeout, this, &KMO_OpeningController::openFileQueuedByThumbView);
}

KMO_OpeningController::~KMO_OpeningController() {
  releaseRoad();
}

void KMO_OpeningController::connectServices(kmo_file_ops_service& fileOps, kmo_windows_service& windows,
                                            kmo_file_list_service& fileList) {
  fileOps_ = &fileOps;
  windows_ = &windows;
  fileList_ = &fileList;
  openedFile_->setFileList(fileList);
}

void KMO_OpeningController::setRoad(KMO_OpeningRoad* road) {
  if (road_ == road) return;
  releaseRoad();
  road_ = road;
}

void KMO_OpeningController::releaseRoad() {
  releaseSecondaryRoad();
  paging_.reset();
  road_ = nullptr;
}

KMO_WindowPaging* KMO_OpeningController::pagingParts() {
  if (!paging_ && road_ && fileOps_ && parts_.thumbnailData)
    paging_ = std::make_unique<KMO_WindowPaging>(parts_, *road_, *this, *openedFile_, *fileOps_);
  return paging_.get();
}

void KMO_OpeningController::setPrefetchVolumeCap(int cap) {
  if (KMO_WindowPaging* parts = pagingParts()) parts->prefetch().setVolumeCap(cap);
}

void KMO_OpeningController::decodeStartupFile(const QString& path) {
  if (road_) road_->dispatch().decodeStartupFile(path);
}

void KMO_OpeningController::prepareStartupFile(const QString& path) {
  if (road_) road_->neighbour().prepareStartupFile(path);
}

KMO_SecondaryOpeningRoad* KMO_OpeningController::secondaryRoad() {
  if (!road_ || !windows_ || !parts_.gui.viewGrid || !parts_.gui.viewGrid->rawProcessor ||
      !parts_.rawProcessor)
    return nullptr;
  if (!secondary_) secondary_ = std::make_unique<SecondaryRoad>(parts_, *this, *windows_, *road_);
  return &secondary_->road;
}

void KMO_OpeningController::releaseSecondaryRoad() {
  secondary_.reset();
}

// ---- connections ----

void KMO_OpeningController::connectRawCache(KMO_CorvidMultiCache& cache) {
  using C = KMO_OpeningController;
  connect(&cache, &KMO_CorvidMultiCache::processedFile2, this, &C::openFile2CorvidOnly, queued);
  connect(&cache, &KMO_CorvidMultiCache::processedFile2JpegExists, this, &C::openFile2JpegExists, queued);
  connect(&cache, &KMO_CorvidMultiCache::corvidBusy2, this, &C::retryCorvid2, queued);
}

void KMO_OpeningController::connectJpegCache(KMO_JpegCache& cache) {
  using C = KMO_OpeningController;
  connect(&cache, &KMO_JpegCache::processedJpegFile2, this, &C::openFile2CorvidAndJpeg, queued);
}

// The thumbnail views, the drop targets, the filmstrip panel, the
// favourites and the folder tree's controller. A file dropped on the image
// views (`fromInside` when the drag started in this program), on a
// thumbnail view or on a message label goes to the road's opening.
void KMO_OpeningController::connectViewSignals() {
  using C = KMO_OpeningController;
  const kmo_gui_t& gui = parts_.gui;
  const auto droppedOnPanel = [this](const QString& path) {
    if (road_) road_->opening().openDroppedOnPanel(path);
  };
  const auto droppedOnView = [this](const QString& path, bool fromInside) {
    if (road_) road_->opening().openDroppedOnView(path, fromInside);
  };
  if (gui.filmstripWindow)
    connect(gui.filmstripWindow, &KMO_Filmstrip::filmstripVisibilityChanged, this, &C::filmstripViewChanged);
  if (thumbnail_data_t* t = parts_.thumbnailData) {
    connect(t, &thumbnail_data_t::openFileFast, this, &C::openFileQueuedWithKnownName);
    connect(t, &thumbnail_data_t::fileQueued, this, &C::scheduleQueuedOpen);
    connect(t, &thumbnail_data_t::filePositionChanged, this, &C::positionChanged);
    for (KMO_ThumbView* view : {t->filmstripView, t->gridView}) {
      if (!view) continue;
      connect(view, &KMO_ThumbView::nextFileFast, this, &C::nextFile);
      connect(view, &KMO_ThumbView::prevFileFast, this, &C::prevFile);
      connect(view, &KMO_ThumbView::panelScrolled, this, &C::filmstripViewChanged);
      connect(view, &KMO_ThumbView::ev_fileDropped, this, droppedOnPanel);
      connect(view, &KMO_ThumbView::ev_folderDropped, this, &C::openDroppedFolder);
    }
    if (t->gridView) connect(t->gridView, &KMO_ThumbView::panelResized, this, &C::filmGridResizeHandler);
  }
  if (KMO_ViewGrid* grid = gui.viewGrid) {
    connect(grid, &KMO_ViewGrid::ev_fileDropped, this, droppedOnView);
    connect(grid, &KMO_ViewGrid::ev_fileDroppedtoSecondary, this, &C::openDroppedFile2);
    connect(grid, &KMO_ViewGrid::ev_folderDropped, this, &C::openDroppedFolder);
    for (KMO_DND_Label* label : {grid->messageLabel, gui.gridMessageLabel}) {
      if (!label) continue;
      connect(label, &KMO_DND_Label::ev_fileDropped, this, droppedOnPanel);
      connect(label, &KMO_DND_Label::ev_folderDropped, this, &C::openDroppedFolder);
    }
  }
  if (gui.foldersWindow && gui.foldersWindow->favoritePanel) {
    KMO_FavoriteFoldersView* favorites = gui.foldersWindow->favoritePanel->view;
    connect(favorites, &KMO_FavoriteFoldersView::favoriteChanged, this, &C::openThumbnailFolder);
    connect(favorites, &KMO_FavoriteFoldersView::favoriteActivated, this, &C::openThumbnailFolderAndFile);
    connect(favorites, &KMO_FavoriteFoldersView::sameClicked, this, &C::sameFavoriteClicked);
  }
  if (folders_data_t* folders = parts_.foldersData) {
    connect(folders, &folders_data_t::currentFolderChanged, this, &C::openThumbnailFolder);
    connect(folders, &folders_data_t::currentFolderActivated, this, &C::openThumbnailFolderAndFile);
  }
}
