// The main window's reactions to the thumbnail views: opening the file
// chosen in a view, the filmstrip's scrolling and the folders opened from
// the panels.
#include <QDebug>

#include "app/kmo_mainwindow.h"
#include "app/kmo_window_filmstrip.h"
#include "app/kmo_window_road_host.h"
#include "browse/opening/base/kmo_folder_opening.h"
#include "browse/opening/base/kmo_open_by_path.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/base/thumb_open_direction.h"
#include "browse/opening/base/thumb_request_window.h"
#include "browse/opening/kmo_opening_road.h"
#include "browse/opening/thumb_area_adapter.h"
#include "mainwindow/base/kmo_processing_lock.h"
#include "thumbnails/thumbnail_data.h"

void KMO_MainWindow::openFile() {
  if (openingRoad) openingRoad->opening().openFile();
}

// A file chosen in a thumbnail view: opened with the image-processing lock
// held, prefetching on in the direction of the step from the shown file.
void KMO_MainWindow::openFileQueuedWithKnownName(const QString& path, bool clearQueue) {
  if (!openingRoad || !filmstripParts) return;
  // Done before the lock is requested, so the file list is cleared even when the file itself is
  // then skipped.
  if (clearQueue) {
    thumbnailData->clearFiles();
    thumbnailData->blockThumbSignals(false);
  }
  KMO_ProcessingLock& lock = openingRoad->lock();
  // On failure this call does not own the lock, so it leaves without clearing it.
  if (!lock.waitForProcessing(120, 30, QStringLiteral("openFileQueuedByThumbView: waiting for processing mutex"), false,
                              false)) {
    qWarning() << "openFileQueuedByThumbView: cannot lock mutex, skipping file";
    return;
  }
  const KMO_OpeningState& state = openingRoad->state();
  // The comparison ignores case, so A.JPG and a.jpg count as the same file. It is already shown
  // and no open follows, which is why the lock taken above is released here.
  if (path.compare(state.currentFile, Qt::CaseInsensitive) == 0) {
    lock.clearProcessingLocks_ex(false, false, true);
    return;
  }
  // 0 means no paging direction, and it stays so when no file is shown yet and there is no row to
  // step from.
  int direction = 0;
  if (!state.currentFile.isEmpty()) {
    const KMO_ThumbAreaAdapter& area = filmstripParts->area();
    // The direction comes from the rows of the shown and the chosen file, with a reach that
    // depends on the current prefetch streak.
    direction = thumbOpenDirection(area.rowOfPath(state.currentFile), area.rowOfPath(path),
                                   thumbPrefetchReach(*roadHost, state.prefetchStreak));
  }
  qDebug() << "Opening file from thumb viewer" << path;
  // The lock is still held when the open starts; only the early return above clears it in this
  // method.
  openingRoad->opening().openDroppedFile(path, direction, 0x10);
}

void KMO_MainWindow::filmstripViewChanged(bool doPrefetch) {
  // Before the filmstrip parts exist, view changes are ignored, as are the resize calls below.
  if (filmstripParts) filmstripParts->requests().filmstripViewChanged(doPrefetch);
}

void KMO_MainWindow::filmGridResizeHandler(int currentIndexRow) {
  if (filmstripParts) filmstripParts->requests().filmGridResizeHandler(currentIndexRow);
}

void KMO_MainWindow::openThumbnailFolder(const QString& path) {
  if (openingRoad) openingRoad->folders().openThumbnailFolder(path);
}

void KMO_MainWindow::openThumbnailFolderAndFile(const QString& path) {
  if (openingRoad) openingRoad->folders().openThumbnailFolderAndFile(path);
}

void KMO_MainWindow::sameFavoriteClicked(const QString& path) {
  if (openingRoad) openingRoad->folders().sameFavoriteClicked(path);
}
