// Finished decodes of the raw image cache: hand the file to a waiting
// display request, keep it for later, or give the slot up.
#include <QDebug>
#include <QMutexLocker>
#include <QTimer>

#include "decode/corvid_data_wrapper.h"
#include "decode/kmo_corvid_multicache.h"

namespace {

constexpr unsigned int kSecondWindowFlag = 0x8000000;
constexpr int kCancelledState = 16, kDecodedState = 8;
constexpr int kOutOfMemory = -100007;
constexpr quint64 kOffStamp = ~quint64(0xF);

}  // namespace

// Picks one of four signals from the window bit and whether there is a paired JPEG path. Both
// callers hold the lock.
void KMO_CorvidMultiCache::emitReady(const QString& file, const QString& second, CorvidData_wrapper* decoder,
                                     int direction, unsigned int flags) {
  const bool secondWindow = flags & kSecondWindowFlag;
  if (second.isEmpty()) {
    if (secondWindow)
      emit processedFile2(file, decoder, direction, flags);
    else
      emit processedFile(file, decoder, direction, flags);
  } else if (secondWindow) {
    emit processedFile2JpegExists(file, second, decoder, direction, flags);
  } else {
    emit processedFileJpegExists(file, second, decoder, direction, flags);
  }
}

bool KMO_CorvidMultiCache::anyDecoding() const {
  for (const raw_cache_slot_t& slot : cacheSlots)
    if (slot.state == RAW_SLOT_BUSY) return true;
  return false;
}

void KMO_CorvidMultiCache::warmWhenIdle() {
  if (anyDecoding()) return;
  // Later, so that the page just decoded has its upload and frame first.
  QTimer::singleShot(KMO_RawBlockWarmer::delayMs, this, [this] {
    // The timer fires without the lock, and a decode may have begun during the delay, so the state
    // is checked again.
    QMutexLocker locker(&lock);
    if (!anyDecoding()) warmer.start();
  });
}

bool KMO_CorvidMultiCache::decodingElsewhere(const QString& lname, int idx) const {
  for (int i = 0; i < cacheSlots.size(); ++i)
    if (i != idx && cacheSlots[i].state == RAW_SLOT_BUSY && cacheSlots[i].lname == lname) return true;
  return false;
}

// Takes each result the receiver thread forwards. Without a waiting request it is judged as a
// prefetch; with one, the slot becomes in use and the request is answered and erased. Only a
// cancelled decode is singled out there: other failures go out through the same ready signals, so
// whoever handles them has to look at the decoder.
void KMO_CorvidMultiCache::fileProcessed(QString file, QString second, int tid, CorvidData_wrapper* decoder) {
  QMutexLocker locker(&lock);
  const int idx = decoder->slotIndex;
  qDebug() << "Corvid Cache: file processed signal received:" << file << "IDX=" << idx << "THREAD" << tid;
  const QString lname = file.toLower();
  // A slot emptied while it decoded no longer stands for the file: when a
  // request made since then started a decode of its own, it waits for that one.
  const auto request = decodingElsewhere(lname, idx) ? pending.end() : pending.find(lname);
  if (request == pending.end()) {
    const bool kept = judgePrefetchResult(file, idx, decoder);
    warmWhenIdle();
    // The listener runs unlocked so that it can call back into the cache, whose requests take this
    // lock.
    locker.unlock();
    if (kept && prefetchListener) prefetchListener(file);
    return;
  }
  const bool inRange = idx >= 0 && idx < cacheSlots.size();
  if (inRange) cacheSlots[idx].state = RAW_SLOT_IN_USE;
  qDebug() << "Corvid Cache: notifying requester, file:" << file;
  if (decoder->processState == kCancelledState) {
    if (inRange) {
      clearCacheIndex(idx);
      cacheSlots[idx].state = RAW_SLOT_IDLE;
    }
    decoder->recycle();
    emit cancelledFile(file, decoder);
  } else if (second.isEmpty() && !request->second.isEmpty()) {
    qDebug() << "Associated JPEG" << request->second << "recovered for" << file;
    emitReady(file, request->second, decoder, request->direction, request->flags);
  } else {
    emitReady(file, second, decoder, request->direction, request->flags);
  }
  // Erased last, because the signals above read their arguments through this iterator.
  pending.erase(request);
  warmWhenIdle();
}

// Returns true only if the file stays cached. The caller must leave the decoder alone after false,
// as the out-of-memory branch deletes it.
bool KMO_CorvidMultiCache::judgePrefetchResult(const QString& file, int idx, CorvidData_wrapper* decoder) {
  qDebug() << "Corvid Cache: it was prefetch, no notify, file stored in cache:" << file
           << "IDX=" << idx << "status=" << decoder->processState << "support=" << decoder->supportLevel
           << "code=" << decoder->resultCode;
  if (idx < 0 || idx >= cacheSlots.size()) return false;
  raw_cache_slot_t& slot = cacheSlots[idx];
  if (decoder->processState == kDecodedState && decoder->supportLevel == 0 && decoder->resultCode == 0) {
    slot.state = RAW_SLOT_IDLE;
    return true;
  }
  if (decoder->processState == kCancelledState) {
    clearCacheIndex(idx);
    slot.state = RAW_SLOT_IDLE;
    decoder->recycle();
    return false;
  }
  if (decoder->resultCode == kOutOfMemory) {
    // Falls by one per failure but not below 1: 3, 2, 1, 1.
    if (prefetchLimit >= 2) --prefetchLimit;
    qWarning() << "MEMERROR! Corvid out of memory error, disabling slot " << idx << "decreasing prefetch count to"
               << prefetchLimit;
    clearCacheIndex(idx);
    // openFile_ex skips an off slot; a later resize can make it free again.
    slot.state = RAW_SLOT_OFF;
    slot.stamp = kOffStamp;
    delete slot.decoder;
    slot.decoder = nullptr;
    return false;
  }
  // Any other failure is forgotten, so the next request decodes the file again; the decoder object
  // stays for reuse.
  clearCacheIndex(idx);
  slot.state = RAW_SLOT_IDLE;
  return false;
}
