// Closing the main window ends the program: the closing sequence stops the
// background work, saves the interface state, ends the debug log and
// records the run; the window's destructor then has what it owns released
// here, in dependency order.
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QMainWindow>
#include <QStatusBar>
#include <QThread>
#include <QTimeLine>

#include "browse/filelist/base/kmo_filenamecache.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "decode/kmo_corvid_multicache.h"
#include "decode/kmo_h265_engine.h"
#include "decode/kmo_jpeg_cache.h"
#include "folders/folders_data.h"
#include "folders/kmo_file_icons.h"
#include "lifecycle/lifecycle_controller.h"
#include "metadata/kmo_metadata_decoder.h"
#include "metadata/kmo_thread_controller.h"
#include "panels/kmo_date_range_edit.h"
#include "panels/kmo_dock_widget.h"
#include "panels/kmo_exif_window.h"
#include "panels/kmo_gi_xmp_window.h"
#include "panels/kmo_histogram_window.h"
#include "panels/kmo_set_manual_wb.h"
#include "panels/kmo_stats_window.h"
#include "processing/raw_processor.h"
#include "services/kmo_display_service.h"
#include "services/kmo_image_service.h"
#include "thumbnails/kmo_filmstrip.h"
#include "thumbnails/kmo_sort_filter_panel.h"
#include "thumbnails/thumbnail_data.h"
#include "views/kmo_view_grid.h"
#include "views/zoom_commands.h"
#include "vocab/kmo_prefs.h"
#include "vocab/kmo_settings.h"
#include "vocab/pref_keys.h"
#include "widgets/kmo_gui.h"
#include "widgets/kmo_slideshow_dialog.h"
#include "widgets/kmo_subfolder_dialog.h"
#include "window/kmo_logger.h"
#include "window/kmo_window_filmstrip.h"
#include "window/kmo_window_filter_host.h"
#include "window/kmo_window_road_host.h"
#include "window/kmo_window_services.h"
#include "window/kmo_window_stats_host.h"
#include "window/run_statistics.h"
#include "window/window_caches.h"

namespace {

// Every thread kind of the metadata pipeline.
constexpr unsigned kAllThreadKinds = 0xFFFFFFFFu;
// How long running H.265 decodes get to end before their threads are
// terminated.
constexpr int kH265EndMs = 2000;
// The image-processing lock: attempts and milliseconds per attempt.
constexpr int kLockTries = 150;
constexpr int kLockAttemptMs = 30;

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

void KMO_LifecycleController::closeEvent(QCloseEvent* event) {
  // The sequence runs once: a close request that arrives while it runs
  // (through its own event processing) or after it must not stop the log
  // twice or count the run twice.
  if (parts_.initialised < 0) {
    event->accept();
    return;
  }
  parts_.late.setStartupState(-1);
  // From here on the caches' answers are handed back unshown: a box the
  // answer of a broken file would open must not hold up the close.
  if (parts_.images.road()) parts_.images.road()->state().closing = true;
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
  parts_.caches.stopAllCaches();
  if (parts_.thumbnailData) {
    parts_.thumbnailData->closing = true;
    stopTimeline(parts_.thumbnailData->cleanupTimeline);
    if (parts_.thumbnailData->decoder) parts_.thumbnailData->decoder->stopDbCleanupTimer();
  }
  if (parts_.foldersData) parts_.foldersData->stop();
  if (parts_.caches.threadController()) parts_.caches.threadController()->exitThreads(kAllThreadKinds);
  stopTimeline(parts_.late.animatedWBTimeline());
  if (parts_.caches.fileNameCache()) stopTimeline(parts_.caches.fileNameCache()->timeline());
  if (parts_.foldersData) parts_.foldersData->blockSignals(true);
  stopTimeline(parts_.late.periodicTimeline());
  emit wantUpdateCheckStopped();
  if (parts_.gui.manualWBDialog) parts_.gui.manualWBDialog->hide();
  if (parts_.gui.dateRangeEdit) parts_.gui.dateRangeEdit->reject();
  if (parts_.late.slideshowDialog()) parts_.late.slideshowDialog()->reject();
  if (parts_.late.subfolderDialog()) parts_.late.subfolderDialog()->reject();
  emit wantBrowseModesEnded();
  if (parts_.caches.jpegCache()) parts_.caches.jpegCache()->stopProcessing();
  if (parts_.caches.h265Engine()) parts_.caches.h265Engine()->breakAll();
  if (parts_.caches.jpegCache()) parts_.caches.jpegCache()->stopReceiver();
  // The close goes on either way; the answer only tells the destructor
  // whether an opening may still be using the caches.
  processingLockAtClose_ = parts_.caches.waitForProcessing(
      kLockTries, kLockAttemptMs, QStringLiteral("closeEvent: waiting for processing mutex"), false, false);
  parts_.caches.clearPager();
  // The grading maps built this run go to their files whole, and their
  // writes are logged before the log ends.
  parts_.display.finishDisplayProfileSaves();
  saveProgramState();
  parts_.window.statusBar()->show();
  emit wantStatusBarCleared();
  closeDockWindows();

  const qint32 useFile = parts_.prefs.ints.value(pref_key::DebugLogUseFile);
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
  if (parts_.caches.h265Engine()) parts_.caches.h265Engine()->terminateAll(kH265EndMs);
  event->accept();
  QCoreApplication::exit(0);
}

void KMO_LifecycleController::closeDockWindows() {
  closePanel(parts_.window, parts_.gui.xmpWindow);
  closePanel(parts_.window, parts_.gui.sortFilterWindow);
  closePanel(parts_.window, parts_.gui.exifWindow);
  closePanel(parts_.window, parts_.gui.statsWindow);
  closePanel(parts_.window, parts_.gui.histogramWindow);
  closePanel(parts_.window, parts_.gui.filmstripWindow);
}
