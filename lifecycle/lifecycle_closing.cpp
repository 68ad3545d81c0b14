// Closing the main window ends the program: the closing sequence stops the
// background work, saves the interface state, ends the debug log and
// records the run; the window's destructor then has what it owns released
// here, in dependency order.
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDebug>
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
#include "thumbnails/kmo_filmstrip.h"
#include "thumbnails/kmo_sort_filter_panel.h"
#include "thumbnails/thumbnail_data.h"
#include "views/kmo_view_grid.h"
#include "views/zoom_commands.h"
#include "vocab/kmo_settings.h"
#include "vocab/pref_keys.h"
#include "widgets/kmo_slideshow_dialog.h"
#include "widgets/kmo_subfolder_dialog.h"
#include "window/kmo_logger.h"
#include "window/kmo_window.h"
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
  if (w.initialised() < 0) {
    event->accept();
    return;
  }
  w.setStartupState(-1);
  // From here on the caches' answers are handed back unshown: a box the
  // answer of a broken file would open must not hold up the close.
  if (w.openingRoad()) w.openingRoad()->state().closing = true;
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
  w.caches().stopAllCaches();
  if (w.thumbnailData()) {
    w.thumbnailData()->closing = true;
    stopTimeline(w.thumbnailData()->cleanupTimeline);
    if (w.thumbnailData()->decoder) w.thumbnailData()->decoder->stopDbCleanupTimer();
  }
  if (w.foldersData()) w.foldersData()->stop();
  if (w.caches().threadController()) w.caches().threadController()->exitThreads(kAllThreadKinds);
  stopTimeline(w.animatedWBTimeline());
  if (w.caches().fileNameCache()) stopTimeline(w.caches().fileNameCache()->timeline());
  if (w.foldersData()) w.foldersData()->blockSignals(true);
  stopTimeline(w.periodicTimeline());
  services_.stopUpdateCheck();
  if (w.gui().manualWBDialog) w.gui().manualWBDialog->hide();
  if (w.gui().dateRangeEdit) w.gui().dateRangeEdit->reject();
  if (w.slideshowDialog()) w.slideshowDialog()->reject();
  if (w.subfolderDialog()) w.subfolderDialog()->reject();
  services_.endBrowseModes();
  if (w.caches().jpegCache()) w.caches().jpegCache()->stopProcessing();
  if (w.caches().h265Engine()) w.caches().h265Engine()->breakAll();
  if (w.caches().jpegCache()) w.caches().jpegCache()->stopReceiver();
  // The close goes on either way; the answer only tells the destructor
  // whether an opening may still be using the caches.
  processingLockAtClose_ = w.caches().waitForProcessing(
      kLockTries, kLockAttemptMs, QStringLiteral("closeEvent: waiting for processing mutex"), false, false);
  w.caches().clearPager();
  saveProgramState();
  w.statusBar()->show();
  services_.clearStatusBar();
  closeDockWindows();

  const qint32 useFile = w.prefs().ints.value(pref_key::DebugLogUseFile);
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
  if (w.caches().h265Engine()) w.caches().h265Engine()->terminateAll(kH265EndMs);
  event->accept();
  QCoreApplication::exit(0);
}

void KMO_LifecycleController::closeDockWindows() {
  closePanel(w, w.gui().xmpWindow);
  closePanel(w, w.gui().sortFilterWindow);
  closePanel(w, w.gui().exifWindow);
  closePanel(w, w.gui().statsWindow);
  closePanel(w, w.gui().histogramWindow);
  closePanel(w, w.gui().filmstripWindow);
}
