// The worker pool of the raw image cache: threads start on demand and live
// until the cache goes. Indexes 0 to 3 serve display requests only.
#include <QDebug>
#include <QMutexLocker>
#include <QThread>

#include "decode/kmo_corvid_multicache.h"
#include "decode/kmo_corvid_worker_thread.h"
#include "vocab/kmo_joinable_thread.h"

namespace {

constexpr int kFirstPrefetchWorker = 4;

}  // namespace

bool KMO_CorvidMultiCache::makeThread(int index) {
  if (index < 0 || index >= workers.size() || workers[index] || threads[index]) return false;
  auto* worker = new KMO_CorvidWorkerThread(index);
  auto* thread = new KMO_JoinableThread();
  workers[index] = worker;
  threads[index] = thread;
  worker->moveToThread(thread);
  // The worker is deleted in its thread at the thread's end; the thread
  // object goes with the cache.
  connect(thread, &QThread::finished, worker, &QObject::deleteLater);
  thread->start(QThread::InheritPriority);
  return true;
}

int KMO_CorvidMultiCache::chooseWorker(bool prefetch) {
  int firstEmpty = -1;
  for (int i = prefetch ? kFirstPrefetchWorker : 0; i < threadCount && i < workers.size(); ++i) {
    if (!workers[i]) {
      if (firstEmpty == -1) firstEmpty = i;
      continue;
    }
    if (workers[i]->busy.loadAcquire() == 0) return i;
  }
  if (firstEmpty != -1 && makeThread(firstEmpty)) {
    qDebug() << "Corvid: starting additional thread at slot" << firstEmpty;
    return firstEmpty;
  }
  return -1;
}

void KMO_CorvidMultiCache::setThreading(int prefetchThreads) {
  QMutexLocker locker(&lock);
  int usable = 0;
  for (const raw_cache_slot_t& slot : cacheSlots)
    if (slot.state != RAW_SLOT_OFF) ++usable;
  const int t = qMin(prefetchThreads, usable / 2);
  const int count = t > 1 ? t + kFirstPrefetchWorker : kFirstPrefetchWorker + 1;
  qDebug() << "Changing Corvid cache size from " << threadCount << "to" << count;
  // The arrays never shrink: threads above a lowered count stay alive unused.
  if (workers.size() < count) {
    workers.resize(count);
    threads.resize(count);
  }
  threadCount = count;
}
