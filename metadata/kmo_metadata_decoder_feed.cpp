// The feeder: which queued job goes to the metadata workers next, and how
// many go per tick.
#include <QDateTime>
#include <QMutexLocker>

#include "metadata/kmo_metadata_decoder.h"
#include "metadata/kmo_metadata_fetcher_worker.h"
#include "metadata/kmo_thread_controller.h"
#include "metadata/thumb_fetcher_data.h"

namespace {

// Estimated work, in milliseconds, that each requested worker is given.
constexpr int kBudgetPerWorkerMs = 400;
constexpr int kMaxJobsPerTick = 500;

}  // namespace

void KMO_MetadataDecoder::queue2queue() {
  if (fetchPaused) return;
  const int metadataMs = int(avgMetadataMs.estimate());
  const int thumbMs = int(avgThumbMs.estimate());
  const int workers = threads ? threads->requestedThreads(THR_WORKER) : 0;

  int inFlightCost = inFlightMetadata * metadataMs + inFlightThumb * thumbMs;
  // Idle workers are fed at once: what is in flight does not count while
  // the worker queue holds fewer jobs than there are workers.
  if (kmo_thread_queue* workerQueue = KMO_ThreadController::threadInputQueue(THR_WORKER))
    if (workerQueue->size() < workers) inFlightCost = 0;

  int budget = workers * kBudgetPerWorkerMs - inFlightCost;
  if (budget < 0) return;

  QMutexLocker lock(&mutex);
  for (int i = 0; i < kMaxJobsPerTick; ++i) {
    bool found = false;
    MetadataQueueItem job = fetchQueued(found);
    if (!found) break;
    const bool thumb = job.flags & MDQ_THUMB;
    ++inFlightTotal;
    ++(thumb ? inFlightThumb : inFlightMetadata);
    ThumbFetcherInputData input;
    input.command = MDC_JOB;
    input.item = job;
    KMO_MetadataFetcherWorker::pushToQueue(input, false, 1);
    budget -= thumb ? thumbMs : metadataMs;
    if (budget < 0) break;
  }
}

MetadataQueueItem KMO_MetadataDecoder::fetchQueued(bool& found) {
  found = false;
  if (fetchPaused || (metadataQueue.isEmpty() && urgentQueue.isEmpty() && prefetchQueue.isEmpty() &&
                      retryQueue.isEmpty() && deferredQueue.isEmpty()))
    return MetadataQueueItem();

  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  for (;;) {
    found = false;
    const qint64 delay = 2 * qint64(avgJobMs.estimate());
    // How long the head of the deferred queue still has to wait: -1 when
    // there is none, 0 when it is due.
    qint64 wait = -1;
    if (!deferredQueue.isEmpty()) {
      const qint64 head = deferredQueue.first().queuedMs;
      wait = head < now - delay ? 0 : head + delay - now;
    }

    MetadataQueueItem job;
    if (wait == 0) job = fetchOneQueueNoLock(deferredQueue);
    if (job.isEmpty()) job = fetchOneQueueNoLock(urgentQueue);
    if (job.isEmpty()) job = fetchOneQueueNoLock(prefetchQueue);
    if (job.isEmpty()) job = fetchOneQueueNoLock(metadataQueue);
    if (job.isEmpty()) return job;

    const QString key = job.file.filePath().toLower();
    if (wait != 0 && inFlight.contains(key)) {
      deferredQueue.append(job);
      continue;
    }
    SharedMetadataCacheItem item = cache.getNoLock(key, job.flags);
    if (item && neededBits(job.flags, item->flags) == 0) continue;

    inFlight.insert(key);
    found = true;
    return job;
  }
}

MetadataQueueItem KMO_MetadataDecoder::fetchOneQueueNoLock(MetadataQueueList& queue) {
  while (!queue.isEmpty()) {
    MetadataQueueItem job = queue.takeFirst();
    SharedMetadataCacheItem item = cache.getNoLock(job.file.filePath().toLower(), job.flags);
    if (!item || (job.flags & ~item->flags)) {
      job.generation = renameGeneration;
      return job;
    }
  }
  return MetadataQueueItem();
}
