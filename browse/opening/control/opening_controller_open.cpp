// The opening controller's opening of files and folders: the open commands,
// the drops, the thumbnail views' chosen files and their delayed queue, the
// folder panel's choices, the answers of the caches and the file-name cache
// for the main view and the secondary windows, and the views' GPU
// processing. Each hands its arguments to the opening road.
#include <QDebug>
#include <QTimer>

#include "browse/opening/base/kmo_cache_results.h"
#include "browse/opening/base/kmo_file_list_receiver.h"
#include "browse/opening/base/kmo_folder_opening.h"
#include "browse/opening/base/kmo_open_by_path.h"
#include "browse/opening/base/kmo_opening_dispatch.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/base/kmo_processing_lock.h"
#include "browse/opening/base/kmo_secondary_road.h"
#include "browse/opening/base/thumb_open_direction.h"
#include "browse/opening/base/thumb_request_window.h"
#include "browse/opening/control/opening_controller.h"
#include "browse/opening/kmo_neighbour_preparation.h"
#include "browse/opening/kmo_opening_road.h"
#include "browse/opening/kmo_secondary_opening_road.h"
#include "browse/opening/main_display_adapter.h"
#include "browse/opening/thumb_area_adapter.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"
#include "window/kmo_window_filmstrip.h"
#include "window/kmo_window_road_host.h"
#include "window/kmo_window_services.h"

void KMO_OpeningController::openFile() {
  if (road_) road_->opening().openFile();
}

void KMO_OpeningController::openFolder() {
  dropPreparedNeighbour();
  if (road_) road_->folders().openFolder();
}

void KMO_OpeningController::dropPreparedNeighbour() {
  if (road_) road_->neighbour().drop();
}

void KMO_OpeningController::setGPURendering(bool on) {
  dropPreparedNeighbour();
  if (road_) road_->display().setGPURendering(on);
}

// ---- drops ----

KMO_FolderOpening* KMO_OpeningController::folderOpening() {
  markFolderOpened();
  dropPreparedNeighbour();
  return road_ ? &road_->folders() : nullptr;
}

void KMO_OpeningController::openDroppedFolder(const QString& path, int flags) {
  if (KMO_FolderOpening* folders = folderOpening()) folders->openDroppedFolder(path, flags);
}

void KMO_OpeningController::openStartupFolder(const QString& path) {
  if (KMO_FolderOpening* folders = folderOpening()) folders->openStartupFolder(path);
}

void KMO_OpeningController::openRecentFolder(const QString& path) {
  if (KMO_FolderOpening* folders = folderOpening()) folders->openRecentFolder(path);
}

void KMO_OpeningController::openRequestedFolder(const QString& path) {
  if (KMO_FolderOpening* folders = folderOpening()) folders->openRequestedFolder(path);
}

bool KMO_OpeningController::folderOpenedSinceStart() const {
  return folderOpenedSinceStart_ || (road_ && road_->state().requestedSinceStart);
}

void KMO_OpeningController::openDroppedFile2(const QString& path, int window) {
  if (KMO_SecondaryOpeningRoad* road = secondaryRoad()) road->requests().openDroppedFile2(path, window);
}

// ---- thumbnail views ----

// A file chosen in a thumbnail view: opened with the image-processing lock
// held, prefetching on in the direction of the step from the shown file.
void KMO_OpeningController::openFileQueuedWithKnownName(const QString& path, bool clearQueue) {
  if (!road_ || !parts_.late.filmstripParts()) return;
  if (clearQueue) {
    parts_.thumbnailData->clearFiles();
    parts_.thumbnailData->blockThumbSignals(false);
  }
  KMO_ProcessingLock& lock = road_->lock();
  if (!lock.waitForProcessing(
          120, 30, QStringLiteral("openFileQueuedByThumbView: waiting for processing mutex"), false, false)) {
    qWarning() << "openFileQueuedByThumbView: cannot lock mutex, skipping file";
    return;
  }
  const KMO_OpeningState& state = road_->state();
  if (path.compare(state.currentFile, Qt::CaseInsensitive) == 0) {
    lock.clearProcessingLocks_ex(false, false, true);
    return;
  }
  int direction = 0;
  if (!state.currentFile.isEmpty()) {
    const KMO_ThumbAreaAdapter& area = parts_.late.filmstripParts()->area();
    direction =
        thumbOpenDirection(area.rowOfPath(state.currentFile), area.rowOfPath(path),
                           thumbPrefetchReach(parts_.late.windowServices().settings, state.prefetchStreak));
  }
  qDebug() << "Opening file from thumb viewer" << path;
  road_->opening().openRowFile(path, direction);
}

int KMO_OpeningController::queuedOpenDelayMs() const {
  return thumbOpenDelayMs(parts_.prefs.ints.value(pref_key::FilmstripFileOpenDelay, 0));
}

// Each request the thumbnail views queue restarts the wait, so that fast key
// repeat starts one decode, not one per step; an urgent request is due at once.
void KMO_OpeningController::scheduleQueuedOpen() {
  if (!parts_.thumbnailData || parts_.initialised < 0) return;
  const int wait = parts_.thumbnailData->thumbq.dueIn(queuedOpenDelayMs());
  if (wait >= 0) queuedOpenTimer_->start(wait);
}

// Opens the newest file the thumbnail views queued once it has waited the
// open delay. A request made while the window is still starting waits for
// the start-up to end; one not yet due (a newer push came) waits on.
void KMO_OpeningController::openFileQueuedByThumbView() {
  if (!parts_.thumbnailData || parts_.initialised < 0) return;
  if (parts_.initialised == 0) {
    queuedOpenTimer_->start(queuedOpenDelayMs());
    return;
  }
  const QString path = parts_.thumbnailData->getFile(queuedOpenDelayMs());
  if (path.isEmpty())
    scheduleQueuedOpen();
  else
    openFileQueuedWithKnownName(path, false);
}

// The filmstrip parts are made right after the road and go with it.
void KMO_OpeningController::filmGridResizeHandler(int currentIndexRow) {
  if (road_ && parts_.late.filmstripParts())
    parts_.late.filmstripParts()->requests().filmGridResizeHandler(currentIndexRow);
}

// ---- folder panel ----

// These slots take only the folder panel's and the favourites' signals, so
// their requests may limit the folder tree.

void KMO_OpeningController::openThumbnailFolder(const QString& path) {
  dropPreparedNeighbour();
  if (road_) road_->folders().openThumbnailFolder(path, KMO_FolderOrigin::FolderPanel);
}

void KMO_OpeningController::openThumbnailFolderAndFile(const QString& path) {
  dropPreparedNeighbour();
  if (road_) road_->folders().openThumbnailFolderAndFile(path, KMO_FolderOrigin::FolderPanel);
}

void KMO_OpeningController::sameFavoriteClicked(const QString& path) {
  if (road_) road_->folders().sameFavoriteClicked(path);
}

// ---- answers of the caches and the file-name cache ----

void KMO_OpeningController::cancelCorvidAndJpeg(QString file, CorvidData_wrapper* decoder) {
  if (road_) road_->results().cancelCorvidAndJpeg(file, decoder);
}

void KMO_OpeningController::getFileList(DualFileInfoList list, QString folder, KMO_FC_REFRESHFLAGS flags,
                                        QString requested, rename_result_t rename, QStringList selected) {
  if (road_) road_->deliverFileList(list, folder, flags, requested, rename, selected);
}

void KMO_OpeningController::clearFileList() {
  getFileList(DualFileInfoList(), QString(), KMO_FC_REFRESHFLAGS(0), QString(), rename_result_t(), QStringList());
}

// The dispatch stage's no-files handling: the box a folder opened on
// request asks for, the lock released, the folders panel at start-up.
void KMO_OpeningController::noRawFilesFound(const QString& folder, int mode) {
  if (road_) road_->dispatch().noRawFilesFound(folder, mode);
}

// The secondary windows' requests and answers; answers that find no road
// hand their entries back.
void KMO_OpeningController::openFile2CorvidOnly(QString file, CorvidData_wrapper* decoder, int window,
                                                uint flags) {
  if (KMO_SecondaryOpeningRoad* road = secondaryRoad())
    road->results().openFileCorvidOnly(file, decoder, window, flags);
  else
    cancelCorvidAndJpeg(file, decoder);
}

void KMO_OpeningController::openFile2CorvidAndJpeg(QString file, CorvidData_wrapper* decoder, JpegItem* item,
                                                   int window, uint flags) {
  if (KMO_SecondaryOpeningRoad* road = secondaryRoad())
    road->results().openFileCorvidAndJpeg(file, decoder, item, window, flags);
  else
    cancelCorvidAndJpeg(file, decoder);
}

void KMO_OpeningController::openFile2JpegExists(QString file, QString jpeg, CorvidData_wrapper* decoder,
                                                int window, uint flags) {
  if (KMO_SecondaryOpeningRoad* road = secondaryRoad())
    road->results().openFileJpegExists(file, jpeg, decoder, window, flags);
  else
    cancelCorvidAndJpeg(file, decoder);
}

void KMO_OpeningController::retryCorvid2(QString file, QString jpeg, int window) {
  if (KMO_SecondaryOpeningRoad* road = secondaryRoad()) road->requests().retryCorvid2(file, jpeg, window);
}
