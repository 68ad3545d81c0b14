// Closing the main window ends the program: the closing sequence stops the
// background work, saves the interface state, ends the debug log and
// records the run; the destructor then releases what the window owns.
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QStatusBar>
#include <QThread>
#include <QTimeLine>

#include "vocab/kmo_settings.h"
#include "app/kmo_mainwindow.h"
#include "help/help_controller.h"
#include "browse/filelist/browse_modes_controller.h"
#include "browse/opening/opening_controller.h"
#include "app/kmo_window_filmstrip.h"
#include "app/kmo_window_filter_host.h"
#include "app/kmo_window_road_host.h"
#include "app/kmo_window_stats_host.h"
#include "mainwindow/kmo_window_services.h"
#include "app/run_statistics.h"
#include "browse/filelist/base/kmo_filenamecache.h"
#include "browse/opening/kmo_opening_road.h"
#include "decode/kmo_corvid_multicache.h"
#include "decode/kmo_h265_engine.h"
#include "decode/kmo_jpeg_cache.h"
#include "folders/folders_data.h"
#include "folders/kmo_file_icons.h"
#include "mainwindow/kmo_slideshow_dialog.h"
#include "mainwindow/kmo_subfolder_dialog.h"
#include "metadata/kmo_metadata_decoder.h"
#include "metadata/kmo_thread_controller.h"
#include "panels/kmo_date_range_edit.h"
#include "panels/kmo_exif_window.h"
#include "panels/kmo_dock_widget.h"
#include "panels/kmo_gi_xmp_window.h"
#include "panels/kmo_histogram_window.h"
#include "panels/kmo_stats_window.h"
#include "thumbnails/kmo_filmstrip.h"
#include "thumbnails/kmo_sort_filter_panel.h"
#include "panels/kmo_set_manual_wb.h"
#include "processing/raw_processor.h"
#include "thumbnails/thumbnail_data.h"
#include "views/kmo_view_grid.h"
#include "views/zoom_commands.h"
#include "vocab/pref_keys.h"

namespace {

// Every thread kind of the metadata pipeline.
constexpr unsigned kAllThreadKinds = 0xFFFFFFFFu;
// How long the destructor waits for the metadata threads in all.
constexpr int kThreadJoinMs = 5000;
// How long the destructor waits for the file-name cache's thread.
constexpr int kFileNameJoinMs = 5000;
// How long running H.265 decodes get to end before their threads are
// terminated.
constexpr int kH265EndMs = 2000;
// The image-processing lock: attempts and milliseconds per attempt.
constexpr int kLockTries = 150;
constexpr int kLockAttemptMs = 30;

// What an unfinished opening may still use when the window goes. Kept past
// the window's own teardown and released with the application object, once
// nothing of the window is left and before the process's static data goes
// (the caches' threads wait on process-wide queues).
struct left_at_close_t {
  QList<KMO_CorvidMultiCache*> rawCaches;
  QList<KMO_JpegCache*> jpegCaches;
  QList<QWidget*> viewGrids;
};

left_at_close_t& leftAtClose() {
  static left_at_close_t left;
  return left;
}

void releaseLeftAtClose() {
  left_at_close_t& left = leftAtClose();
  qDeleteAll(left.viewGrids);
  qDeleteAll(left.rawCaches);
  qDeleteAll(left.jpegCaches);
  left = left_at_close_t();
}

void leaveUntilTheEnd(std::unique_ptr<KMO_CorvidMultiCache>& rawCache, std::unique_ptr<KMO_JpegCache>& jpegCache,
                      KMO_ViewGrid*& viewGrid) {
  left_at_close_t& left = leftAtClose();
  if (left.rawCaches.isEmpty() && left.jpegCaches.isEmpty() && left.viewGrids.isEmpty())
    qAddPostRoutine(&releaseLeftAtClose);
  if (rawCache) left.rawCaches.append(rawCache.release());
  if (jpegCache) left.jpegCaches.append(jpegCache.release());
  if (viewGrid) {
    viewGrid->setParent(nullptr);
    left.viewGrids.append(viewGrid);
    viewGrid = nullptr;
  }
}

void stopTimeline(QTimeLine* timeline) {
  if (timeline && timeline->state() == QTimeLine::Running) timeline->stop();
}

// Takes a side panel out of the window and deletes it. A panel the user has
// shown is first hidden for the hide-all cause, which leaves the user's own
// choice as it was.
template <class Panel>
void closePanel(QMainWindow& window, Panel*& panel) {
  if (!panel) return;
  window.removeDockWidget(panel);
  if (panel->shownByUser() && panel->isVisible()) panel->setProgramVisible(false, KMO_DW_HideAll);
  delete panel;
  panel = nullptr;
}

}  // namespace

KMO_MainWindow::~KMO_MainWindow() {
  // Qt hides and deletes the panels only after this destructor: their
  // signals must not reach a window whose members are gone, nor its
  // controllers, which work through those members.
  for (KMO_DockWidget* panel : findChildren<KMO_DockWidget*>()) {
    panel->disconnect(this);
    for (QObject* controller : controllers_)
      if (controller) panel->disconnect(controller);
  }
  releaseComponents();
}

void KMO_MainWindow::closeEvent(QCloseEvent* event) {
  // The sequence runs once: a close request that arrives while it runs
  // (through its own event processing) or after it must not stop the log
  // twice or count the run twice.
  if (initialised < 0) {
    event->accept();
    return;
  }
  initialised = -1;
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
  stopAllCaches();
  if (thumbnailData) {
    thumbnailData->closing = true;
    stopTimeline(thumbnailData->cleanupTimeline);
    if (thumbnailData->decoder) thumbnailData->decoder->stopDbCleanupTimer();
  }
  if (foldersData) foldersData->stop();
  if (threadController) threadController->exitThreads(kAllThreadKinds);
  stopTimeline(animatedWBTimeline.get());
  if (fileNameCache) stopTimeline(fileNameCache->timeline());
  if (foldersData) foldersData->blockSignals(true);
  stopTimeline(filmstripOpenTimeline.get());
  stopTimeline(periodicTimeline.get());
  if (helpController_) helpController_->stopUpdateCheck();
  if (gui.manualWBDialog) gui.manualWBDialog->hide();
  if (gui.dateRangeEdit) gui.dateRangeEdit->reject();
  if (slideshowDialog) slideshowDialog->reject();
  if (subfolderDialog) subfolderDialog->reject();
  if (browseModesController_) browseModesController_->endBrowseModes();
  if (jpegCache) jpegCache->stopProcessing();
  if (h265Engine) h265Engine->breakAll();
  if (jpegCache) jpegCache->stopReceiver();
  // The close goes on either way; the answer only tells the destructor
  // whether an opening may still be using the caches.
  processingLockAtClose_ = waitForProcessing(kLockTries, kLockAttemptMs,
                                             QStringLiteral("closeEvent: waiting for processing mutex"), false, false);
  clearPager();
  saveProgramState();
  statusBar()->show();
  clearStatusBar();
  closeDockWindows();

  const qint32 useFile = prefs.ints.value(pref_key::DebugLogUseFile);
  if (useFile > 0) {
    qDebug() << "=== SESSION FINISHED ==";
    logger_close_file(useFile == 1);
  }
  logger_set_mode(0);
  logger_stop(useFile != 2);
  {
    KMO_Settings store;
    run_stats::recordClose(store, run_stats::today());
  }
  if (h265Engine) h265Engine->terminateAll(kH265EndMs);
  event->accept();
  QCoreApplication::exit(0);
}

void KMO_MainWindow::closeDockWindows() {
  closePanel(*this, gui.xmpWindow);
  closePanel(*this, gui.sortFilterWindow);
  closePanel(*this, gui.exifWindow);
  closePanel(*this, gui.statsWindow);
  closePanel(*this, gui.histogramWindow);
  closePanel(*this, gui.filmstripWindow);
}

void KMO_MainWindow::releaseComponents() {
  for (QTimeLine* timeline : {animatedWBTimeline.get(), periodicTimeline.get(), filmstripOpenTimeline.get()})
    if (timeline) timeline->stop();
  if (helpController_) helpController_->stopUpdateCheck();
  // The roads go first: they hold the caches, the processors and the grid.
  if (openingController_) openingController_->releaseRoad();
  openingRoad.reset();
  filterHost.reset();
  statsHost.reset();
  zoomCommands.reset();
  // No new work may reach the threads while they are being ended.
  if (jpegCache) jpegCache->stopProcessing();
  if (h265Engine) h265Engine->breakAll();
  if (threadController) {
    threadController->exitThreads(kAllThreadKinds);
    threadController->joinThreads(kAllThreadKinds, kThreadJoinMs);
  }
  if (fileNameCacheThread) {
    // The cache goes with its thread's end; the thread's own queued delete
    // would find no event loop any more, so it is deleted here.
    fileNameCacheThread->quit();
    if (fileNameCacheThread->wait(kFileNameJoinMs)) {
      QCoreApplication::removePostedEvents(fileNameCacheThread);
      delete fileNameCacheThread;
    } else {
      // Deleting a running thread would abort the process.
      qWarning() << "The file-name cache's thread did not end in" << kFileNameJoinMs << "ms; left running";
    }
    fileNameCacheThread = nullptr;
    fileNameCache = nullptr;
  }
  if (!processingLockAtClose_) {
    // An opening still held the processing lock: what it works with stays
    // until the rest of the window has gone.
    qWarning() << "Closing without the processing lock: the image caches and the view grid are left in place";
    leaveUntilTheEnd(rawCache, jpegCache, gui.viewGrid);
  }
  rawCache.reset();
  jpegCache.reset();
  h265Engine.reset();
  rawProcessor.reset();
}
