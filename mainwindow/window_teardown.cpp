// The window's teardown: its timelines, background threads and caches are
// ended and released in dependency order, also when the window was never
// fully built.
#include <QCoreApplication>
#include <QDebug>
#include <QThread>
#include <QTimeLine>

#include "browse/filelist/base/kmo_filenamecache.h"
#include "browse/opening/control/opening_controller.h"
#include "browse/opening/kmo_opening_road.h"
#include "context/kmo_context.h"
#include "decode/kmo_corvid_multicache.h"
#include "decode/kmo_h265_engine.h"
#include "decode/kmo_jpeg_cache.h"
#include "help/help_controller.h"
#include "mainwindow/kmo_mainwindow.h"
#include "metadata/kmo_thread_controller.h"
#include "processing/raw_processor.h"
#include "thumbnails/control/thumbnails_controller.h"
#include "views/kmo_view_grid.h"
#include "views/zoom_commands.h"
#include "vocab/kmo_joinable_thread.h"
#include "window/kmo_controllers.h"

namespace {

// Every thread kind of the metadata pipeline.
constexpr unsigned kAllThreadKinds = 0xFFFFFFFFu;
// How long the teardown waits for the metadata threads in all.
constexpr int kThreadJoinMs = 5000;
// How long the teardown waits for the file-name cache's thread.
constexpr int kFileNameJoinMs = 5000;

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

void leaveUntilTheEnd(std::unique_ptr<KMO_CorvidMultiCache>& rawCache,
                      std::unique_ptr<KMO_JpegCache>& jpegCache, KMO_ViewGrid*& viewGrid) {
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

}  // namespace

void KMO_MainWindow::releaseComponents(bool processingLockHeld) {
  const kmo_window_owned_t o = ownedParts();
  for (const auto& timeline : {o.animatedWBTimeline.get(), o.periodicTimeline.get()})
    if (timeline) timeline->stop();
  // The roads go first: they hold the caches, the processors and the grid.
  // Before them, the features let go of what they hold of the road.
  if (controllers_.helpController) controllers_.helpController->stopUpdateCheck();
  if (controllers_.openingController) controllers_.openingController->releaseRoad();
  context().setOpeningState(nullptr);
  o.openingRoad.reset();
  if (controllers_.thumbnailsController) controllers_.thumbnailsController->hosts().release();
  o.zoomCommands.reset();
  // No new work may reach the threads while they are being ended.
  if (o.jpegCache) o.jpegCache->stopProcessing();
  if (o.h265Engine) o.h265Engine->breakAll();
  if (o.threadController) {
    o.threadController->exitThreads(kAllThreadKinds);
    o.threadController->joinThreads(kAllThreadKinds, kThreadJoinMs);
  }
  if (o.fileNameCacheThread) {
    // The cache goes with its thread's end; the thread's own queued delete
    // would find no event loop any more, so it is deleted here.
    o.fileNameCacheThread->quit();
    if (o.fileNameCacheThread->join(QDeadlineTimer(kFileNameJoinMs))) {
      QCoreApplication::removePostedEvents(o.fileNameCacheThread);
      delete o.fileNameCacheThread;
    } else {
      // Deleting a running thread would abort the process.
      qWarning() << "The file-name cache's thread did not end in" << kFileNameJoinMs << "ms; left running";
    }
    o.fileNameCacheThread = nullptr;
    o.fileNameCache = nullptr;
  }
  if (!processingLockHeld) {
    // An opening still held the processing lock: what it works with stays
    // until the rest of the window has gone.
    qWarning() << "Closing without the processing lock: the image caches and the view grid are left in place";
    leaveUntilTheEnd(o.rawCache, o.jpegCache, o.viewGrid);
  }
  o.rawCache.reset();
  o.jpegCache.reset();
  o.h265Engine.reset();
  o.rawProcessor.reset();
}
