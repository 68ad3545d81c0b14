/*
 * Turns requests for files into queued jobs and answers from the cache what needs no reading.
 * decodeFiles checks each file against its cache item, and decodeFilesPhase2 puts the remaining
 * jobs on one queue under the mutex. Two endless timelines call queue2queue and runRetryQueue, and
 * the receiver thread's signals come back through queued connections. Each cache item's
 * queuedFlags records what has been asked for, so code that empties a queue through clearQueue
 * also takes those bits back. Path and profile changes are published in the runtime configuration
 * by raising a generation.
 */
#include "metadata/kmo_metadata_decoder.h"

#include <QDateTime>
#include <QDebug>
#include <QMutexLocker>
#include <QTimeLine>

#include "metadata/jpeg_size.h"
#include "metadata/kmo_global_params_item.h"
#include "metadata/kmo_metadata_fetcher_receiver.h"
#include "metadata/kmo_metadata_fetcher_worker.h"
#include "metadata/kmo_metadata_rw.h"
#include "metadata/kmo_runtime_config.h"
#include "metadata/kmo_thread_controller.h"
#include "metadata/kmo_thumb_db_writer_thread.h"
#include "metadata/kmo_thumb_db_writer_thread_timer.h"
#include "metadata/metadata_metatypes.h"
#include "metadata/thumb_fetcher_data.h"
#include "xmp/xmp_write.h"

namespace {

// Keys of the statistics that decodeFiles hands to its second phase.
enum : int {
  STAT_NEW = 1,         // file never seen: queued
  STAT_INCOMPLETE = 2,  // cached but incomplete: queued
  STAT_REFUSED = 3,     // MDQ_ONCE request already queued
  STAT_COMPLETE = 4,    // answered from the cache
  STAT_SAME_JOB = 5,    // the same request bits were queued already
};

MetadataQueueItem makeJob(const DualFileInfo& entry, unsigned mask, QSize thumbSize, QSize secondSize) {
  MetadataQueueItem job;
  job.flags = mask;
  job.file = entry.mainFile;
  job.pairedFile = entry.pairedFile;
  job.thumbSize = thumbSize;
  job.secondSize = secondSize;
  return job;
}

// A loop count of 0 repeats forever, so the timeline serves as a ticker through frameChanged.
// Frames 0 to 4 over 10000 ms change about every 2.5 s; 0 to 50 over 1000 ms would be 20 ms apart,
// but QTimeLine's default update interval of 40 ms sets the pace.
QTimeLine* makeTimeline(int durationMs, int lastFrame, QObject* parent) {
  QTimeLine* timeline = new QTimeLine(durationMs, parent);
  timeline->setFrameRange(0, lastFrame);
  timeline->setLoopCount(0);
  timeline->setEasingCurve(QEasingCurve::Linear);
  return timeline;
}

}  // namespace

KMO_MetadataDecoder::KMO_MetadataDecoder(QSize thumbSize, QSize previewSize, int budgetKB, unsigned mdOptions,
                                         QSize displaySize, KMO_ThreadController* controller, QObject* parent)
    : QObject(parent), cache(thumbSize, previewSize, budgetKB, this), threads(controller) {
  // Must come before any queued signal is delivered, since Qt can only queue arguments of
  // registered types.
  registerMetadataMetaTypes();
  KMO_RuntimeConfig& config = KMO_RuntimeConfig::instance();
  config.set(GP_METADATA_OPTIONS, KMO_GlobalParamsItem(qint64(mdOptions)));
  config.set(GP_PROFILE_KIND, KMO_GlobalParamsItem(-1));
  config.set(GP_DISPLAY_WIDTH, KMO_GlobalParamsItem(displaySize.width()));
  config.set(GP_DISPLAY_HEIGHT, KMO_GlobalParamsItem(displaySize.height()));
  config.set(GP_PIXEL_RATIO, KMO_GlobalParamsItem(1.0));

  // Owned by the decoder's parent; by the decoder itself when it has none.
  ownReader = new KMO_MetadataRW(-1, parent ? parent : static_cast<QObject*>(this));
  xmpWriter = writeXMPData;
  dbWriterTimer = new KMO_ThumbDBWriterThreadTimer(this);

  // Without a controller the decoder simply has no thread signals to listen to. Queued connections
  // make the slots run in the decoder's own thread, where the cache is used.
  if (threads) {
    if (thread_control_t* writer = threads->firstThread(THR_DB_WRITER); writer && writer->thread) {
      connect(static_cast<KMO_ThumbDBWriterThread*>(writer->thread), &KMO_ThumbDBWriterThread::dbReopened, this,
              &KMO_MetadataDecoder::setDBPath, Qt::QueuedConnection);
    }
    if (thread_control_t* receiverRecord = threads->firstThread(THR_RECEIVER);
        receiverRecord && receiverRecord->thread) {
      auto* receiver = static_cast<KMO_MetadataFetcherReceiver*>(receiverRecord->thread);
      connect(receiver, &KMO_MetadataFetcherReceiver::fastRetry, this, &KMO_MetadataDecoder::pushRedoQueue,
              Qt::QueuedConnection);
      connect(receiver, &KMO_MetadataFetcherReceiver::fileRetry, this, &KMO_MetadataDecoder::pushRetryQueue,
              Qt::QueuedConnection);
      connect(receiver, &KMO_MetadataFetcherReceiver::somethingWasRead, this, &KMO_MetadataDecoder::decoderFinished,
              Qt::QueuedConnection);
      connect(receiver, &KMO_MetadataFetcherReceiver::fileMissing, this, &KMO_MetadataDecoder::missingFileFound,
              Qt::QueuedConnection);
    }
  }
  // Direct connections pass the cache's signals on within the emitting call. For invalidateList
  // that can be while cleanupCache holds the cache lock, so receivers must not try to take it.
  connect(&cache, &KMO_MetadataCache::invalidateAll, this, &KMO_MetadataDecoder::invalidateAll, Qt::DirectConnection);
  connect(&cache, &KMO_MetadataCache::cleanupFinished, this, &KMO_MetadataDecoder::cacheCleanupFinished,
          Qt::DirectConnection);
  connect(&cache, &KMO_MetadataCache::invalidateList, this, &KMO_MetadataDecoder::invalidateList,
          Qt::DirectConnection);

  if (dbWriterTimer->timeLine()->state() != QTimeLine::Running) dbWriterTimer->timeLine()->start();

  retryTimeline = makeTimeline(10000, 4, this);
  connect(retryTimeline, &QTimeLine::frameChanged, this, [this](int) { runRetryQueue(); });
  retryTimeline->start();

  feedTimeline = makeTimeline(1000, 50, this);
  connect(feedTimeline, &QTimeLine::frameChanged, this, &KMO_MetadataDecoder::queue2queue);
  feedTimeline->start();
}

KMO_MetadataDecoder::~KMO_MetadataDecoder() = default;

// Returns the requested bits the item cannot answer yet: EXIF and XMP asked of an item with only
// EXIF done gives XMP. Any bit of MDI_THUMB_OUTCOME satisfies MDQ_THUMB, but MDQ_OPENED insists on
// MDI_THUMB. A forced request is never 0, and bits not tested here, such as MDQ_ONCE, do not cause
// a read by themselves.
unsigned KMO_MetadataDecoder::neededBits(unsigned mask, unsigned itemFlags) {
  unsigned needed = mask & MDQ_FORCE;
  if ((mask & MDQ_EXIF) && !(itemFlags & MDI_EXIF_DONE)) needed |= MDQ_EXIF;
  if ((mask & MDQ_XMP) && !(itemFlags & MDI_XMP_DONE)) needed |= MDQ_XMP;
  if ((mask & MDQ_THUMB) && !(itemFlags & MDI_THUMB_OUTCOME)) needed |= MDQ_THUMB;
  if ((mask & MDQ_OPENED) && !(itemFlags & MDI_THUMB)) needed |= MDQ_OPENED;
  return needed;
}

// A failure that came back on the unchanged file answers the request as it
// stands: the file is read again only once it has changed. A forced read is
// the user's own ask and always runs.
bool KMO_MetadataDecoder::failureSettled(const QString& path, unsigned needed) {
  if (needed & MDQ_FORCE) return false;
  const QString key = path.toLower();
  // The two halves are judged apart, and each half asked for must be settled: a known metadata
  // failure does not hold back a thumbnail that has not failed.
  const bool metadata = needed & (MDQ_EXIF | MDQ_XMP);
  const bool thumbnail = needed & (MDQ_THUMB | MDQ_OPENED);
  // Most files never failed: no look at the disk for them.
  if ((metadata && !failedReads.holds(key, KMO_FailedReads::Metadata)) ||
      (thumbnail && !failedReads.holds(key, KMO_FailedReads::Thumbnail)))
    return false;
  const file_stamp_t now = file_stamp_t::of(path);
  return (!metadata || failedReads.settled(key, KMO_FailedReads::Metadata, now)) &&
         (!thumbnail || failedReads.settled(key, KMO_FailedReads::Thumbnail, now));
}

int KMO_MetadataDecoder::pendingMetadataJobs() const {
  QMutexLocker lock(&mutex);
  return metadataQueue.size();
}

int KMO_MetadataDecoder::pendingThumbnailJobs() const {
  QMutexLocker lock(&mutex);
  return urgentQueue.size() + prefetchQueue.size() + deferredQueue.size();
}

// Takes no lock, so the caller must hold the mutex. Retries are not included; decodeFiles adds
// them itself.
int KMO_MetadataDecoder::queuedJobCount() const {
  return metadataQueue.size() + urgentQueue.size() + prefetchQueue.size() + deferredQueue.size();
}

void KMO_MetadataDecoder::decodeFiles(const QList<DualFileInfo>& files, unsigned mask, unsigned qflags) {
  if (files.isEmpty()) return;
  qDebug() << "decoding Metadata for " << files.size() << "mask" << mask << "qflags=" << qflags << "starting with "
           << files.first().mainFile.filePath();

  QMap<int, int> stats;
  for (int key = 0; key <= 5; ++key) stats[key] = 0;

  int totalQueued;
  {
    QMutexLocker lock(&mutex);
    totalQueued = queuedJobCount() + retryQueue.size();
  }

  MetadataQueueList jobs;
  for (const DualFileInfo& entry : files) {
    const QString path = entry.mainFile.filePath();
    SharedMetadataCacheItem item = cache.getOrCreateNoLockNoLower(path.toLower(), mask);
    const unsigned itemFlags = item ? item->flags : 0;

    // Refused only when every bit of the mask was queued before; one new bit lets the request
    // through.
    if ((mask & MDQ_ONCE) && item && (item->queuedFlags & mask) == mask) {
      ++stats[STAT_REFUSED];
      // Keeps a file from being refused for as long as its bits stay set: with repeatCount at 11
      // and fewer than 16 jobs waiting, this call is still refused, but clearing MDQ_ONCE lets the
      // next one pass the test above.
      if (totalQueued < 16 && item->repeatCount > 10) item->queuedFlags &= ~unsigned(MDQ_ONCE);
      ++item->repeatCount;
      continue;
    }
    if (!item) {
      jobs.append(makeJob(entry, mask, thumbSize, secondSize));
      ++stats[STAT_NEW];
      continue;
    }
    const unsigned needed = neededBits(mask, itemFlags);
    if (needed == 0 || failureSettled(path, needed)) {
      // A settled failure is answered like a complete item, with whatever the item holds. The
      // mutex is free here, so a directly connected slot may call back into the decoder.
      emit metadataDecoded(path, item, 0);
      ++stats[STAT_COMPLETE];
      continue;
    }
    ++stats[STAT_INCOMPLETE];
    // Compared before the new bits are merged in. An equal request is only counted; its job is
    // queued all the same, with the full mask rather than just the needed bits.
    if (item->queuedFlags == mask) ++stats[STAT_SAME_JOB];
    item->queuedFlags |= mask;
    jobs.append(makeJob(entry, mask, thumbSize, secondSize));
  }

  {
    // The old jobs go before phase two appends the new ones, which therefore survive the clearing.
    QMutexLocker lock(&mutex);
    if (qflags & QF_CLEAR_METADATA) metadataQueue.clear();
    if (qflags & QF_CLEAR_URGENT) {
      urgentQueue.clear();
      deferredQueue.clear();
    }
    if (qflags & QF_CLEAR_PREFETCH) prefetchQueue.clear();
  }
  decodeFilesPhase2(jobs, qflags, stats);
}

void KMO_MetadataDecoder::decodeFilesPhase2(MetadataQueueList jobs, unsigned qflags, QMap<int, int> stats) {
  qDebug() << "decodeFilesPhase2: finally run md queue with" << jobs.size() << "items";
  int queueLength = 0;
  if (!jobs.isEmpty()) {
    QMutexLocker lock(&mutex);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (MetadataQueueItem& job : jobs) job.queuedMs = now;
    // One queue takes all the jobs, and the first matching flag wins: QF_METADATA together with
    // QF_URGENT fills only the metadata queue.
    if (qflags & QF_METADATA)
      metadataQueue.append(jobs);
    else if (qflags & QF_URGENT)
      urgentQueue.append(jobs);
    else if (qflags & QF_PREFETCH)
      prefetchQueue.append(jobs);
    queueLength = queuedJobCount();
  }
  // The jobs are queued by now; a pause only cuts the report short.
  if (fetchPaused) {
    qDebug() << "files decoding forbidden by priority";
    return;
  }
  qDebug() << "decodeFiles finished" << stats.value(STAT_COMPLETE) << "already in cache (complete)"
           << stats.value(STAT_NEW) << "queued [ including " << stats.value(STAT_INCOMPLETE) << "incomplete]"
           << "Same jobs submitted=" << stats.value(STAT_SAME_JOB) << "already in queue -"
           << stats.value(STAT_REFUSED) << "total qlen" << queueLength;
}

// Files that are not cached are missing from the result, whose keys are lower-cased paths. The
// lookup with flags 0 counts as a use of the entry but not of its thumbnail.
QHash<QString, SharedMetadataCacheItem> KMO_MetadataDecoder::fetchList(const QList<DualFileInfo>& files) {
  QHash<QString, SharedMetadataCacheItem> found;
  for (const DualFileInfo& entry : files) {
    const QString key = entry.mainFile.filePath().toLower();
    if (SharedMetadataCacheItem item = cache.getNoLockNoLower(key, 0)) found.insert(key, item);
  }
  return found;
}

// Takes each job's bits back from its item before dropping it; otherwise a later MDQ_ONCE request
// for the file would be refused although nothing is queued. A file no longer cached is skipped,
// not created anew.
void KMO_MetadataDecoder::clearQueue(MetadataQueueList& queue) {
  QMutexLocker lock(&mutex);
  for (const MetadataQueueItem& job : queue) {
    if (SharedMetadataCacheItem item = cache.getNoLockNoLower(job.file.filePath().toLower(), 0))
      item->queuedFlags &= ~job.flags;
  }
  queue.clear();
}

void KMO_MetadataDecoder::clearMDQ() { clearQueue(metadataQueue); }

// The mutex is taken anew for each queue, so the five are not emptied as one step.
void KMO_MetadataDecoder::clearQueues() {
  clearQueue(metadataQueue);
  clearQueue(urgentQueue);
  clearQueue(prefetchQueue);
  clearQueue(deferredQueue);
  clearQueue(retryQueue);
  retryCounts.clear();
  ThumbFetcherInputData wakeUp;
  wakeUp.command = THR_RESUME;
  KMO_MetadataFetcherWorker::pushToQueue(wakeUp, true, 1);
  inFlightThumb = 0;
  inFlightMetadata = 0;
  inFlightTotal = 0;
}

// A generation of 0 means no path was published yet, so the first one goes out even when it equals
// the stored text.
void KMO_MetadataDecoder::setDBPath(QString path) {
  qDebug() << "dbReopened" << path;
  // The database writer has published its path already; readers reopen only
  // for a new one.
  if (KMO_RuntimeConfig::intValue(GP_DB_PATH_GENERATION) > 0 && runtimeString(GP_DB_PATH) == path) return;
  KMO_RuntimeConfig& config = KMO_RuntimeConfig::instance();
  // Set before the generation is raised, so a reader that notices the new generation finds the new
  // path.
  config.set(GP_DB_PATH, KMO_GlobalParamsItem(path));
  config.raiseGeneration(GP_DB_PATH_GENERATION);
}

void KMO_MetadataDecoder::setThumbnailColorProfile(int kind, const QByteArray& source,
                                                   const QByteArray& destination) {
  KMO_RuntimeConfig& config = KMO_RuntimeConfig::instance();
  config.set(GP_PROFILE_KIND, KMO_GlobalParamsItem(kind));
  config.set(GP_SOURCE_PROFILE, KMO_GlobalParamsItem(source));
  config.set(GP_DISPLAY_PROFILE, KMO_GlobalParamsItem(destination));
  config.raiseGeneration(GP_PROFILE_GENERATION);

  clearQueues();
  if (threads) threads->stopThreads(THR_WORKER);
  cache.entries.clear();
  // Clearing the map does not touch this count, and a stale one would make cleanupCache see
  // thumbnails that are gone.
  cache.thumbCount = 0;
  // Sent after the clearing, so a view that asks again at once gets no item made with the old
  // profile.
  emit cache.invalidateAll();
  if (threads) threads->resumeThreads(THR_WORKER);
}

qint64 KMO_MetadataDecoder::jpegSize(const uchar* data, int size) { return kmo_jpegSize(data, size); }

// Does nothing when the timeline is already stopped, so it may be called more than once.
void KMO_MetadataDecoder::stopDbCleanupTimer() {
  if (dbWriterTimer && dbWriterTimer->timeLine()->state() == QTimeLine::Running) dbWriterTimer->timeLine()->stop();
}
