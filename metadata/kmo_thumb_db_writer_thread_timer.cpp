/*
 * Turns a looping timeline into periodic cleanup requests on the writer's queue.
 */
#include "metadata/kmo_thumb_db_writer_thread_timer.h"

#include <QTimeLine>

#include "metadata/kmo_thumb_db_writer_thread.h"

namespace {

constexpr int kCycleMs = 300000;

}  // namespace

KMO_ThumbDBWriterThreadTimer::KMO_ThumbDBWriterThreadTimer(QObject* parent)
    : QObject(parent), timeline(new QTimeLine(kCycleMs, this)) {
  timeline->setFrameRange(0, 2);
  timeline->setEasingCurve(QEasingCurve::Linear);
  timeline->setLoopCount(0);
  connect(timeline, &QTimeLine::frameChanged, this, &KMO_ThumbDBWriterThreadTimer::runCleanupTimer);
}

void KMO_ThumbDBWriterThreadTimer::runCleanupTimer(int frame) {
  // Linear easing reaches frame 1 at 150 s and frame 2 only at the cycle's end, so each cycle
  // pushes one request.
  if (frame > 1) KMO_ThumbDBWriterThread::pushToQueue(ThumbsDBCache_params(TDB_CLEANUP), false, 1);
}
