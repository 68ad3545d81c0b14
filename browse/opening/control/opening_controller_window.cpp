// The opening controller's answers about the window around the road: its
// current folder, the grid, the full-screen mark, the folder panel and the
// process's current folder; the caches started, sized for the listed
// folder's drive, and the thumbnail fetcher paused while a file opens; and
// the views, panels, status bar and actions that follow an opened file.
#include <QAction>
#include <QDir>
#include <QStatusBar>
#include <QTimer>

#include "browse/filelist/base/browsing_mode.h"
#include "browse/opening/control/opening_controller.h"
#include "browse/opening/kmo_opening_road.h"
#include "context/kmo_context.h"
#include "folders/folders_data.h"
#include "folders/kmo_dirview.h"
#include "folders/kmo_folders.h"
#include "metadata/kmo_metadata_decoder.h"
#include "panels/kmo_histogram_window.h"
#include "processing/raw_processor.h"
#include "services/kmo_file_list_service.h"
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

}  // namespace

void KMO_OpeningController::setCurrentFolder(const QString& folder) {
  parts_.shownFile.setCurrentFolder(folder);
}

bool KMO_OpeningController::gridShown() {
  return fileList_ && fileList_->gridShown();
}

void KMO_OpeningController::switchGrid(bool grid, bool keepFile) {
  if (fileList_) fileList_->switchGrid(grid, keepFile);
}

bool KMO_OpeningController::fullscreenChecked() {
  QAction* action = parts_.keyact.action_map.value(QStringLiteral("Fullscreen"));
  return action && action->isChecked();
}

void KMO_OpeningController::raiseWindow() {
  parts_.window.activateWindow();
  parts_.window.raise();
}

void KMO_OpeningController::showFolderPanel() {
  if (parts_.gui.foldersWindow) parts_.gui.foldersWindow->setManualVisible(true);
}

// Of the menu entries that follow the folder and the current file, only the
// two special browse modes' are kept here: hot-folder mode needs a known
// folder and no list that spans folders, the slideshow a current folder.
// The folder menu hides unmounting and folder editing while more than one
// folder is browsed; hot-folder mode leaves it as it was.
void KMO_OpeningController::currentFolderChanged(const QString& folder) {
  const browsingMode_t mode = road_ ? road_->browsing().browsingMode : BrowseFolder;
  enableAction(parts_.keyact, QStringLiteral("HotfolderMode"),
               !folder.isEmpty() && mode != BrowseSubfolders && mode != BrowseFixedList);
  if (parts_.foldersData && mode != BrowseHotfolder)
    parts_.foldersData->view->nonFolderBrowsing = mode == BrowseSubfolders || mode == BrowseFixedList;
  parts_.context.announceOpenedFolder(folder);
}

void KMO_OpeningController::setProcessCurrentDir(const QString& folder) { QDir::setCurrent(folder); }

void KMO_OpeningController::startAllCaches() {
  parts_.caches.startAllCaches();
}

void KMO_OpeningController::setMDFetcherThreads(const QString& path) {
  parts_.caches.setMDFetcherThreads(path);
}

// The processing lock's release resumes it (startThumbQueue).
void KMO_OpeningController::pauseThumbnailFetcher() {
  if (parts_.thumbnailData && parts_.thumbnailData->decoder) parts_.thumbnailData->decoder->fetchPaused = 1;
}

// ---- the interface that follows an opened file ----

bool KMO_OpeningController::gridViewVisible() {
  return fileList_ && fileList_->gridShown();
}

bool KMO_OpeningController::isGridWithoutRawRead() {
  return parts_.imageControls.isGridWithoutRawRead();
}

bool KMO_OpeningController::filmstripOnScreen() {
  return parts_.late.filmstripParts() && parts_.late.filmstripParts()->filmstripShown();
}

void KMO_OpeningController::showFoldersPanel() { showFolderPanel(); }

bool KMO_OpeningController::isRaw(const QString& path, int tiffMode) {
  return parts_.shownFile.isRaw(path, tiffMode);
}

bool KMO_OpeningController::fileSelected(const QString& path) const {
  return parts_.selectionStates.fileSelected(path);
}

void KMO_OpeningController::setCurrentFile(const QString& path, unsigned flags) {
  parts_.shownFile.setCurrentFile(path, flags);
}

void KMO_OpeningController::fileMenuSetupOps(int opts, const QString& path, bool noFiles, int count,
                                             unsigned flags) {
  emit fileMenuFollows(opts, path, noFiles, count, flags);
}

void KMO_OpeningController::setXMPFromGrid() {
  parts_.shownFile.setXMPFromGrid();
}

void KMO_OpeningController::noFile(int count, bool keepActivation) {
  parts_.shownFile.noFile(count, keepActivation);
}

void KMO_OpeningController::clearMainProcessorData() {
  if (parts_.rawProcessor) parts_.rawProcessor->clearData();
}

void KMO_OpeningController::unsupportedImage(const QString& text, const QString& name) {
  parts_.shownFile.unsupportedImage(text, name);
}

void KMO_OpeningController::clearExifDisplay() {
  parts_.shownFile.clearExifDisplay();
}

void KMO_OpeningController::updateExif(const QString& name, const QString&) {
  parts_.shownFile.updateExif(name, QString());
}

void KMO_OpeningController::dimInformationPanels() {
  parts_.late.infoPanels().dimInformationPanels();
}

bool KMO_OpeningController::histogramDisabled() {
  return parts_.gui.histogramWindow && parts_.gui.histogramWindow->disabled &&
         parts_.gui.histogramWindow->showHint;
}

void KMO_OpeningController::disableHistogram(bool hint) {
  if (parts_.gui.histogramWindow) parts_.gui.histogramWindow->disableHistogram(hint);
}

// The display controls follow the newly shown file.
void KMO_OpeningController::setWBSB(bool keep) {
  emit displayControlsFollow(keep);
}

void KMO_OpeningController::updateStatusBar(float ms, int orientation) {
  parts_.statusTexts.updateStatusBar(ms, orientation);
}

void KMO_OpeningController::updateStatusBarSelectionStatus(bool selected) {
  parts_.statusTexts.updateStatusBarSelectionStatus(selected);
}

void KMO_OpeningController::updateStatusBarFilename(bool clear, const QString& name) {
  parts_.statusTexts.updateStatusBarFilename(clear, name);
}

// Paging with "WindowRefreshMode" below 1 holds the bar's repaints back
// while the interface follows the new file.
void KMO_OpeningController::setStatusBarUpdatesEnabled(bool on) {
  if (QStatusBar* bar = parts_.late.statusBar()) bar->setUpdatesEnabled(on);
}

void KMO_OpeningController::setActionEnabled(const QString& name, bool on) {
  enableAction(parts_.keyact, name, on);
}

void KMO_OpeningController::scheduleFilmstripViewTimer(int ms) {
  refreshFilmstripViewLater(ms, true);
}

// Bound to this controller, so a refresh still pending when the window
// closes is dropped.
void KMO_OpeningController::refreshFilmstripViewLater(int ms, bool doPrefetch) {
  QTimer::singleShot(ms, this, [this, doPrefetch] { filmstripViewChanged(doPrefetch); });
}
