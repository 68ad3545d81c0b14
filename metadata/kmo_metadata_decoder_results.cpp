// What comes back from the metadata workers: results merged into the cache
// and announced, retries, and files that have gone.
#include <QDateTime>
#include <QDebug>
#include <QMutexLocker>
#include <QSet>

#include "metadata/kmo_exifxmp_item.h"
#include "metadata/kmo_metadata_decoder.h"

namespace {

// The failure bits among a thumbnail's outcome bits.
constexpr unsigned kThumbFailureBits = MDI_THUMB_OUTCOME & ~unsigned(MDI_THUMB);
// What a metadata read found out about the file's EXIF and XMP. A merge
// takes the negative outcomes too (no EXIF, no XMP): without them a file
// without EXIF never counts as read and every request reads it again. An
// unreadable file is kept as such but still read again when asked for, as
// it may have been still arriving.
constexpr unsigned kExifOutcome = MDI_EXIF | MDI_FILEINFO_ONLY | MDI_NO_EXIF | MDI_UNREADABLE;
constexpr unsigned kXmpOutcome = MDI_XMP | MDI_NO_XMP;

// Replaces the outcome bits of one kind in the cached flags by the result's.
void takeOutcome(unsigned& cached, unsigned result, unsigned outcome) {
  cached = (cached & ~outcome) | (result & outcome);
}

void decrementNotBelowZero(qint32& counter) {
  if (counter > 0) --counter;
}

bool xmpRatingOrLabelDiffer(const KMO_EXIFXMPItem& a, const KMO_EXIFXMPItem& b) {
  return a.xmp.rating != b.xmp.rating || a.xmp.label != b.xmp.label;
}

// The XMP part of a record: its XMP values (GPS included), packet and
// sidecar path.
void copyXmpPart(KMO_EXIFXMPItem& to, const KMO_EXIFXMPItem& from) {
  to.xmp = from.xmp;
  to.xmpPacket = from.xmpPacket;
  to.xmpSidecar = from.xmpSidecar;
}

}  // namespace

void KMO_MetadataDecoder::countOut(const MetadataQueueItem& job) {
  decrementNotBelowZero(inFlightTotal);
  decrementNotBelowZero(job.flags & MDQ_THUMB ? inFlightThumb : inFlightMetadata);
}

void KMO_MetadataDecoder::forgetInFlight(const MetadataQueueItem& job) {
  inFlight.remove(job.file.filePath().toLower());
}

void KMO_MetadataDecoder::sampleReadTime(const MetadataQueueItem& job) {
  // The low 32 bits of both clock readings, as a signed difference.
  const qint32 ms = qint32(quint32(quint64(job.decodeEndMs)) - quint32(quint64(job.decodeStartMs)));
  avgJobMs.addSample(ms);
  countOut(job);
  if (ms >= 0) (job.flags & MDQ_THUMB ? avgThumbMs : avgMetadataMs).addSample(ms);
}

void KMO_MetadataDecoder::useIcons(MetadataCacheItem& item, const icon_pair_t& pair) {
  item.thumbnail = pair.first;
  item.secondThumbnail = pair.second;
}

// Puts the status pictures into a thumbnail result and decides on retries.
// False when the job went back to the retry queue and nothing is stored.
bool KMO_MetadataDecoder::applyThumbnailOutcome(const MetadataQueueItem& job, const SharedMetadataCacheItem& result) {
  if (!result) return true;
  const unsigned flags = result->flags;
  if (flags & MDI_THUMB_NOFILE) useIcons(*result, warningIcons);
  if (flags & MDI_THUMB_TOOBIG) useIcons(*result, tooBigIcons);

  if (flags & MDI_THUMB_BADPREVIEW) {
    useIcons(*result, notSupportedIcons);
    return true;
  }
  const QString key = job.file.filePath().toLower();
  // The last try ends with the error picture unless it made a thumbnail: a
  // thumbnail that finally succeeded is kept.
  const bool lastTryFailed =
      (job.flags & MDQ_LAST_TRY) && !(flags & (MDI_THUMB | MDI_THUMB_NOFILE | MDI_THUMB_TOOBIG));
  // A last try that still asks for a retry ends as a failure, so the file
  // counts as done and the next scroll does not start the retries again.
  if (lastTryFailed && !(flags & MDI_THUMB_OUTCOME)) result->flags |= MDI_THUMB_FAILED;
  if ((flags & MDI_THUMB_FAILED) || lastTryFailed) {
    // The same failure on the unchanged file is not retried: the error
    // picture stays until the file changes.
    if (noteFailure(job, KMO_FailedReads::Thumbnail) == KMO_FailedReads::Repeated) {
      qDebug() << "KMO_MetadataDecoder: unchanged file failed again, no more retries for" << job.file.filePath();
      useIcons(*result, errorIcons);
      return true;
    }
    // The first failure is retried silently; later ones show the error
    // picture while the retries go on, up to the last.
    if (!retryCounts.contains(key)) {
      pushRetryNoCount(job);
      forgetInFlight(job);
      return false;
    }
    if (retryCounts.value(key) <= 2) pushRetryNoCount(job);
    useIcons(*result, errorIcons);
    return true;
  }
  if (flags & MDI_THUMB_RETRY) {
    pushRetryNoCount(job);
    forgetInFlight(job);
    return false;
  }
  return true;
}

void KMO_MetadataDecoder::decoderFinished(int, const MetadataQueueItem& returned, SharedMetadataCacheItem result) {
  MetadataQueueItem job = returned;
  if (job.generation != 0 && job.generation < renameGeneration) upgradeJob(job);
  // Pixmaps can only be made here when the platform cannot make them on the
  // worker threads.
  if (result) result->adoptImages();

  sampleReadTime(job);
  if ((job.flags & MDQ_THUMB) && !applyThumbnailOutcome(job, result)) return;

  const QString path = job.file.filePath();
  SharedMetadataCacheItem cached = cache.getNoLock(path, job.flags);
  if (!cached || (job.flags & MDQ_FORCE)) {
    cache.put(path, result);
    const unsigned updflags = result ? (result->flags | (job.flags & MDQ_NO_RATING_CHANGE)) : MDI_ALL_READ;
    emit metadataDecoded(path, result, updflags);
  } else {
    const unsigned updflags = result ? mergeResult(job, *cached, *result) : 0;
    emit metadataDecoded(path, cached, updflags);
  }
  forgetInFlight(job);
}

// Merges a result into the cached item E and returns the update flags.
unsigned KMO_MetadataDecoder::mergeResult(const MetadataQueueItem& job, MetadataCacheItem& cached,
                                          const MetadataCacheItem& result) {
  const QString path = job.file.filePath();
  cached.queuedFlags &= ~job.flags;
  if (result.flags & MDI_XMP_OFF) cached.flags |= MDI_XMP_OFF;
  unsigned updflags = 0;
  const QSharedPointer<KMO_EXIFXMPItem> previous = cached.exif;

  if ((job.flags & MDQ_EXIF) && result.exif) {
    if (previous) {
      if (previous->captureTime != result.exif->captureTime) updflags |= 2;
      if (xmpRatingOrLabelDiffer(*previous, *result.exif)) updflags |= 8;
    } else {
      updflags = result.exif->captureTime != 0 ? 10 : 8;
    }
    const bool keepXmp = !(job.flags & MDQ_XMP) && (cached.flags & MDI_XMP) && previous;
    cached.exif = result.exif;
    takeOutcome(cached.flags, result.flags, kExifOutcome);
    if (keepXmp) {
      // The XMP values read before stay: only the EXIF side is new.
      copyXmpPart(*cached.exif, *previous);
      cached.flags |= MDI_XMP;
    } else {
      if (job.flags & MDQ_XMP) takeOutcome(cached.flags, result.flags, kXmpOutcome);
      cached.flags |= result.flags & MDI_METADATA;
    }
  } else if ((job.flags & MDQ_XMP) && result.exif) {
    updflags = (!previous || xmpRatingOrLabelDiffer(*previous, *result.exif)) ? 8 : 0;
    if (!cached.exif) cached.exif = QSharedPointer<KMO_EXIFXMPItem>::create();
    copyXmpPart(*cached.exif, *result.exif);
    cached.flags |= MDI_XMP;
  }

  if (job.flags & MDQ_THUMB) {
    if (!cached.thumbnail && result.thumbnail) {
      ++cache.thumbCount;
      cache.getNoLock(path, MDI_THUMB_OUTCOME);
    }
    cached.thumbnail = result.thumbnail;
    cached.secondThumbnail = result.secondThumbnail;
    if ((cached.flags & kThumbFailureBits) && !(result.flags & kThumbFailureBits)) cached.flags &= ~kThumbFailureBits;
    cached.flags |= result.flags & MDI_THUMB_OUTCOME;
    updflags += result.flags & MDI_THUMB_OUTCOME;
  } else {
    ++cache.useCounter;
    cache.getNoLock(path, 0x1E);
  }
  return updflags;
}

void KMO_MetadataDecoder::pushRetryQueue(int, const MetadataQueueItem& job) {
  countOut(job);
  if (noteFailure(job, job.flags & MDQ_THUMB ? KMO_FailedReads::Thumbnail : KMO_FailedReads::Metadata) !=
      KMO_FailedReads::Repeated) {
    pushRetryNoCount(job);
    return;
  }
  // The read failed the same way on the unchanged file: one last try
  // reports what it finds, and the file is not read again until it changes.
  qDebug() << "KMO_MetadataDecoder::pushRetryQueue unchanged file failed again, last try for"
           << job.file.filePath();
  MetadataQueueItem last = job;
  last.flags |= MDQ_LAST_TRY;
  pushRetryNoCount(last);
}

KMO_FailedReads::failure_t KMO_MetadataDecoder::noteFailure(const MetadataQueueItem& job,
                                                            KMO_FailedReads::kind_t kind) {
  const QString key = job.file.filePath().toLower();
  const KMO_FailedReads::failure_t failure = failedReads.failed(key, kind, job.readStamp);
  if (failure == KMO_FailedReads::Changed) {
    QMutexLocker lock(&mutex);
    retryCounts.remove(key);
  }
  return failure;
}

// The retry push without counting the job out of the in-flight counters,
// for jobs that were counted out already.
void KMO_MetadataDecoder::pushRetryNoCount(const MetadataQueueItem& job) {
  MetadataQueueItem retry = job;
  const QString path = job.file.filePath();
  const QString key = path.toLower();
  {
    QMutexLocker lock(&mutex);
    retry.queuedMs = QDateTime::currentMSecsSinceEpoch();
    auto count = retryCounts.find(key);
    if (count != retryCounts.end()) {
      if (*count < 3) {
        qDebug() << "KMO_MetadataDecoder::pushRetryQueue again retrying file" << path;
      } else {
        qWarning() << "too many retries for file" << path;
        retry.flags |= MDQ_LAST_TRY;
      }
      retryQueue.append(retry);
      ++*count;
    } else {
      qDebug() << "KMO_MetadataDecoder::pushRetryQueue creating retry item for" << path;
      retryQueue.append(retry);
      retryCounts.insert(key, 1);
    }
  }
  forgetInFlight(job);
}

void KMO_MetadataDecoder::pushRedoQueue(int, const MetadataQueueItem& job) {
  QMutexLocker lock(&mutex);
  qDebug() << "metadataDecoder::pushRedoQueue file=" << job.file.filePath();
  countOut(job);
  urgentQueue.prepend(job);
}

void KMO_MetadataDecoder::runRetryQueue() {
  QMutexLocker lock(&mutex);
  if (retryQueue.isEmpty()) return;
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  for (MetadataQueueItem& job : retryQueue) {
    job.queuedMs = now;
    urgentQueue.append(job);
  }
  retryQueue.clear();
}

void KMO_MetadataDecoder::missingFileFound(int, const MetadataQueueItem& job) {
  const QString path = job.file.filePath();
  cache.removeEntry(path);
  qDebug() << "KMO_MetadataDecoder::missing file found" << path;
  countOut(job);
  emit metadataDecoded(path, SharedMetadataCacheItem(), MDI_ALL_READ);
  forgetInFlight(job);
}

void KMO_MetadataDecoder::cleanupMissingFiles(const QString& folder, const QList<DualFileInfo>& files) {
  QString key = folder.toLower();
  if (!key.endsWith('/')) key += '/';
  QSet<QString> listed;
  for (const DualFileInfo& entry : files) {
    listed.insert(entry.mainFile.filePath().toLower());
    if (entry.hasPair()) listed.insert(entry.pairedFile.filePath().toLower());
  }
  cache.clearMissingFiles(key, listed);

  // A job goes when its main file is gone from the folder, unless its
  // paired file lies elsewhere or is still listed.
  auto gone = [&](const MetadataQueueItem& job) {
    const QString main = job.file.filePath().toLower();
    if (!main.startsWith(key) || listed.contains(main)) return false;
    const QString paired = job.pairedFile.filePath().toLower();
    return paired.isEmpty() || (paired.startsWith(key) && !listed.contains(paired));
  };
  QMutexLocker lock(&mutex);
  for (MetadataQueueList* queue : {&metadataQueue, &urgentQueue, &prefetchQueue, &deferredQueue, &retryQueue}) {
    for (int i = queue->size() - 1; i >= 0; --i)
      if (gone(queue->at(i))) queue->removeAt(i);
  }
}
