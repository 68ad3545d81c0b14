// The thumbnail views' chosen files and their delayed queue, opened by the
// opening road with the image-processing lock held.
#include "browse/opening/control/thumb_open_queue.h"

#include <QDebug>
#include <QTimer>

#include "browse/opening/base/kmo_open_by_path.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/base/kmo_processing_lock.h"
#include "browse/opening/base/thumb_open_direction.h"
#include "browse/opening/base/thumb_request_window.h"
#include "browse/opening/kmo_opening_road.h"
#include "browse/opening/thumb_area_adapter.h"
#include "services/kmo_image_service.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"
#include "window/kmo_window_filmstrip.h"
#include "window/kmo_window_services.h"

KMO_ThumbOpenQueue::KMO_ThumbOpenQueue(const kmo_opening_parts_t& parts, const kmo_image_service& images,
                                       QObject* parent)
    : QObject(parent), parts_(parts), images_(images), timer_(new QTimer(this)) {
  // Each wait ends in one call of openFileQueuedByThumbView; a request still not due then needs
  // the timer armed again, which that slot sees to.
  timer_->setSingleShot(true);
  timer_->setTimerType(Qt::PreciseTimer);
  connect(timer_, &QTimer::timeout, this, &KMO_ThumbOpenQueue::openFileQueuedByThumbView);
}

// Both ways in end here: a name chosen directly, and a path that openFileQueuedByThumbView took
// from the queue. The second passes false, so requests still queued are left alone.
void KMO_ThumbOpenQueue::openFileQueuedWithKnownName(const QString& path, bool clearQueue) {
  KMO_OpeningRoad* road = images_.road();
  if (!road || !parts_.late.filmstripParts()) return;
  if (clearQueue) {
    parts_.thumbnailData->clearFiles();
    parts_.thumbnailData->blockThumbSignals(false);
  }
  KMO_ProcessingLock& lock = road->lock();
  // When the lock cannot be had the file is given up, not put back in the queue; only a new choice
  // opens it.
  if (!lock.waitForProcessing(
          120, 30, QStringLiteral("openFileQueuedByThumbView: waiting for processing mutex"), false, false)) {
    qWarning() << "openFileQueuedByThumbView: cannot lock mutex, skipping file";
    return;
  }
  const KMO_OpeningState& state = road->state();
  // The file is already shown, whatever the case of its path. No opening follows that could take
  // over the lock taken above, so it is given back here; otherwise later openings would wait for
  // it in vain.
  if (path.compare(state.currentFile, Qt::CaseInsensitive) == 0) {
    lock.clearProcessingLocks_ex(false, false, true);
    return;
  }
  // With no file shown there is no step to measure, and the direction stays 0.
  int direction = 0;
  if (!state.currentFile.isEmpty()) {
    const KMO_ThumbAreaAdapter& area = parts_.late.filmstripParts()->area();
    direction =
        thumbOpenDirection(area.rowOfPath(state.currentFile), area.rowOfPath(path),
                           thumbPrefetchReach(parts_.late.windowServices().settings, state.prefetchStreak));
  }
  qDebug() << "Opening file from thumb viewer" << path;
  road->opening().openRowFile(path, direction);
}

int KMO_ThumbOpenQueue::queuedOpenDelayMs() const {
  return thumbOpenDelayMs(parts_.prefs.ints.value(pref_key::FilmstripFileOpenDelay, 0));
}

// Each request the thumbnail views queue restarts the wait; an urgent
// request is due at once.
void KMO_ThumbOpenQueue::scheduleQueuedOpen() {
  if (!parts_.thumbnailData || parts_.initialised < 0) return;
  const int wait = parts_.thumbnailData->thumbq.dueIn(queuedOpenDelayMs());
  // Starting a running timer replaces its wait, so several requests in a row leave one timeout
  // pending. A negative wait arms nothing.
  if (wait >= 0) timer_->start(wait);
}

// A request made while the window is still starting waits for the start-up
// to end; one not yet due (a newer push came) waits on.
void KMO_ThumbOpenQueue::openFileQueuedByThumbView() {
  if (!parts_.thumbnailData || parts_.initialised < 0) return;
  // The path is not taken yet, so the request stays in the queue while the slot keeps asking again
  // at the open delay.
  if (parts_.initialised == 0) {
    timer_->start(queuedOpenDelayMs());
    return;
  }
  const QString path = parts_.thumbnailData->getFile(queuedOpenDelayMs());
  if (path.isEmpty())
    scheduleQueuedOpen();
  else
    openFileQueuedWithKnownName(path, false);
}
