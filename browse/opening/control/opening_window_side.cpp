// The window around the opening road: its current folder, the full-screen
// mark, the folder panel and the process's current folder; the
// caches started, sized for the listed folder's drive, and the thumbnail
// fetcher paused while a file opens; and the processing lock's calls back.
#include "browse/opening/control/opening_window_side.h"

#include <QAction>
#include <QDir>
#include <QStatusBar>
#include <QTimer>

#include "browse/filelist/base/browsing_mode.h"
#include "browse/opening/base/kmo_busy_cursor.h"
#include "browse/opening/kmo_opening_road.h"
#include "context/kmo_context.h"
#include "folders/folders_data.h"
#include "folders/kmo_dirview.h"
#include "folders/kmo_folders.h"
#include "metadata/kmo_metadata_decoder.h"
#include "panels/kmo_histogram_window.h"
#include "processing/raw_processor.h"
#include "services/kmo_image_service.h"
#include "services/layout_ports.h"
#include "shortcuts/base/kmo_keyact.h"
#include "thumbnails/thumbnail_data.h"
#include "widgets/kmo_gui.h"
#include "window/image_controls.h"
#include "window/kmo_window_filmstrip.h"
#include "window/selection_states.h"
#include "window/shown_file.h"
#include "window/status_texts.h"
#include "window/window_caches.h"

namespace {

void enableAction(const kmo_keyact_t& keyact, const QString& name, bool on) {
  QAction* action = keyact.action_map.value(name);
  if (action && action->isEnabled() != on) action->setEnabled(on);
}

// The filmstrip refresh that follows a resumed thumbnail queue.
constexpr int kFilmstripRestartMs = 100;

}  // namespace

KMO_OpeningWindowSide::KMO_OpeningWindowSide(const kmo_opening_parts_t& parts, kmo_image_service& images)
    : parts_(parts), images_(images) {}

void KMO_OpeningWindowSide::setCurrentFolder(const QString& folder) {
  parts_.shownFile.setCurrentFolder(folder);
}

bool KMO_OpeningWindowSide::fullscreenChecked() {
  QAction* action = parts_.keyact.action_map.value(QStringLiteral("Fullscreen"));
  return action && action->isChecked();
}

void KMO_OpeningWindowSide::raiseWindow() {
  parts_.window.activateWindow();
  parts_.window.raise();
}

void KMO_OpeningWindowSide::showFolderPanel() {
  if (parts_.gui.foldersWindow) parts_.gui.foldersWindow->setManualVisible(true);
}

// Of the menu entries that follow the folder and the current file, only the
// two special browse modes' are kept here: hot-folder mode needs a known
// folder and no list that spans folders, the slideshow a current folder.
// The folder menu hides unmounting and folder editing while more than one
// folder is browsed; hot-folder mode leaves it as it was.
void KMO_OpeningWindowSide::currentFolderChanged(const QString& folder) {
  KMO_OpeningRoad* road = images_.road();
  const browsingMode_t mode = road ? road->browsing().browsingMode : BrowseFolder;
  enableAction(parts_.keyact, QStringLiteral("HotfolderMode"),
               !folder.isEmpty() && mode != BrowseSubfolders && mode != BrowseFixedList);
  if (parts_.foldersData && mode != BrowseHotfolder)
    parts_.foldersData->view->nonFolderBrowsing = mode == BrowseSubfolders || mode == BrowseFixedList;
  parts_.context.announceOpenedFolder(folder);
}

void KMO_OpeningWindowSide::setProcessCurrentDir(const QString& folder) {
  QDir::setCurrent(folder);
}

void KMO_OpeningWindowSide::startAllCaches() {
  parts_.caches.startAllCaches();
}

void KMO_OpeningWindowSide::setMDFetcherThreads(const QString& path) {
  parts_.caches.setMDFetcherThreads(path);
}

// The processing lock's release resumes it (startThumbQueue).
void KMO_OpeningWindowSide::pauseThumbnailFetcher() {
  if (parts_.thumbnailData && parts_.thumbnailData->decoder) parts_.thumbnailData->decoder->fetchPaused = 1;
}

// ---- the processing lock's calls back ----

bool KMO_OpeningWindowSide::thumbQueueHasPaths() {
  return parts_.thumbnailData && !parts_.thumbnailData->thumbq.isEmpty();
}

void KMO_OpeningWindowSide::restoreCursor() {
  if (KMO_OpeningRoad* road = images_.road()) road->busyCursor().restoreCursor(false, Qt::ArrowCursor);
}

int KMO_OpeningWindowSide::startThumbQueue() {
  return parts_.thumbnailData && parts_.thumbnailData->startThumbQueue() ? 1 : 0;
}

// The refresh is bound to the opening controller, so one still pending when
// the window closes is dropped.
void KMO_OpeningWindowSide::restartFilmstripLater() {
  images_.refreshFilmstripViewLater(kFilmstripRestartMs, true);
}
