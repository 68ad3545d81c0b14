// Display requests, prefetches and finished background decodes of the
// non-RAW image cache.
#include <QDebug>
#include <QMutexLocker>
#include <QTimer>

#include <limits>

#include "decode/kmo_jpeg_cache.h"

namespace {

// Answers display requests from a slot, from a decode in progress or by decoding on the calling
// thread, and runs prefetches on reader threads. A slot goes from idle to decoding, then to in use
// when someone is waiting or already follows its rows, or back to idle; unlockCacheEntry ends a
// loan. Stamps decide which idle slot is overwritten next, the lowest first. Answer signals are
// emitted with the non-recursive lock held, so a directly connected receiver must not call a
// locking method of the cache from inside its handler.
enum : qint32 { kSlotReleased = -1, kSlotIdle = 0, kSlotInUse = 1, kSlotDecoding = 2 };

}  // namespace

// The step leaves room below each new stamp for the neighbours of the shown file. With 8 slots it
// is 17: a display moves the counter from 100 to 117, and stamps for distances up to 8 either way
// fall between 101 and 116, still newer than the previous display.
quint64 KMO_JpegCache::displayStamp() {
  counter += 2 * quint64(cacheSlots.size()) + 1;
  return counter;
}

// Nearer files get higher stamps, and at equal distance the one ahead wins: at counter 117,
// distance 3 gives 112 and -3 gives 111. Distance 0 counts as a display and advances the counter.
quint64 KMO_JpegCache::distanceStamp(int distance) {
  if (distance == 0) return displayStamp();
  const quint64 span = 2 * quint64(qAbs(qint64(distance)));
  // The subtraction is unsigned and would wrap. The floor is 1, not 0, so the entry still ranks
  // above an emptied slot.
  if (counter <= span) return 1;
  return counter - span + (distance > 0 ? 1 : 0);
}

// The caller holds the lock. On a null return both freeSlot and decodingSlot may be set, since the
// scan stops at a matching decode; callers must test decodingSlot first. No state is changed here,
// so claiming the slot is left to the caller.
JpegItem* KMO_JpegCache::findReadyItem(const QString& name, int& freeSlot, int& decodingSlot, bool force,
                                       uint flags, int& foundSlot) {
  freeSlot = decodingSlot = foundSlot = -1;
  const QString lname = name.toLower();
  const bool reload = flags & JPEGCACHE_NOCACHE;
  const auto hit = index.constFind(lname);
  if (hit != index.constEnd()) {
    const int h = hit.value();
    JpegItem& slot = cacheSlots[size_t(h)];
    // The index also lists slots that are still decoding, so a hit counts only after state and
    // name are checked; otherwise the scan below decides.
    if ((slot.state == kSlotIdle || slot.state == kSlotInUse) && slot.fileName.toLower() == lname) {
      if (!reload) {
        qDebug() << "JPEG Cache: " << name << "already in cache (idx=" << h << ")";
        foundSlot = h;
        return &slot;
      }
      qDebug() << "JpegCache index: NoCache flags for found item, clearing entry" << name;
      index.remove(lname);
      // A slot the display holds stays with it; only its name goes.
      emptySlot(slot);
    }
  }
  quint64 minimum = std::numeric_limits<quint64>::max();
  for (size_t i = 0; i < cacheSlots.size(); i++) {
    JpegItem& slot = cacheSlots[i];
    if (slot.state == kSlotReleased) continue;
    const bool same = !slot.fileName.isEmpty() && slot.fileName.toLower() == lname;
    // A reload request joins a decode already running instead of dropping it.
    if (same && slot.state == kSlotDecoding) {
      decodingSlot = int(i);
      break;
    }
    if (same) {
      if (!reload) {
        foundSlot = int(i);
        return &slot;
      }
      qDebug() << "JpegCache loop: NoCache flags for found item, clearing entry" << name;
      emptySlot(slot);
      if (slot.state == kSlotIdle) {
        freeSlot = int(i);
        // No stamp is below 0, so no later slot can displace this choice.
        minimum = 0;
      }
      continue;
    }
    // Emptied slots have stamp 0 and are used up before an image is overwritten; among equal
    // stamps the lowest index wins.
    if (slot.state == kSlotIdle && slot.stamp < minimum) {
      freeSlot = int(i);
      minimum = slot.stamp;
    }
  }
  // `force` asks for a slot to decode into at once. Only an idle slot can be
  // one: a slot that the display or a reader holds is never written by a
  // second decode, so without an idle slot the caller answers busy.
  Q_UNUSED(force);
  return nullptr;
}

void KMO_JpegCache::answer(const QString& mainFile, CorvidData_wrapper* wrapper, JpegItem* item, int direction,
                           uint flags) {
  if (flags & JPEGCACHE_ANSWER_SECOND) emit processedJpegFile2(mainFile, wrapper, item, direction, flags);
  else emit processedJpegFile(mainFile, wrapper, item, direction, flags);
}

void KMO_JpegCache::openJpegFile(const QString& mainFile, const QString& jpegFile, CorvidData_wrapper* wrapper,
                                 int direction, int maxMegapixels, uint flags) {
  QMutexLocker locker(&lock);
  const quint64 stamp = displayStamp();
  int freeSlot, decodingSlot, foundSlot;
  JpegItem* ready = findReadyItem(jpegFile, freeSlot, decodingSlot, true, flags, foundSlot);
  if (ready) {
    ready->stamp = stamp;
    ready->state = kSlotInUse;
    if (running) {
      answer(mainFile, wrapper, ready, direction, flags);
    } else {
      ready->state = kSlotIdle;
      emit cancelledJpegFile(mainFile, wrapper);
    }
    return;
  }
  if (decodingSlot >= 0 && lendWhileDecoding(decodingSlot, mainFile, jpegFile, wrapper, direction, flags)) return;
  if (decodingSlot >= 0) {
    // A slot has room for one waiter, and the newest request takes it.
    const auto earlier = waiters.constFind(decodingSlot);
    if (earlier != waiters.constEnd()) {
      // Every display request gets one answer: the one replaced is called off.
      qDebug() << "JPEG file" << earlier->jpegFile << "waiter replaced, cancelling request for" << earlier->mainFile;
      emit cancelledJpegFile(earlier->mainFile, earlier->wrapper);
    }
    waiters.insert(decodingSlot, {mainFile, jpegFile, wrapper, direction, flags});
    qDebug() << "JPEG file" << jpegFile << "is in progress, marked as waitfor idx=" << decodingSlot << "paired with"
             << mainFile;
    return;
  }
  if (freeSlot < 0) {
    qDebug() << "JPEG cache: every slot is busy, cannot read" << jpegFile;
    answer(mainFile, wrapper, nullptr, direction, flags);
    return;
  }
  decodeNow(mainFile, jpegFile, wrapper, direction, maxMegapixels, flags, freeSlot, stamp);
}

// Runs with the caller's lock held for the whole decode. The slot is renamed before decoding, so
// the index is rebuilt on failure and on a stop too, or the replaced file's name would still point
// here.
void KMO_JpegCache::decodeNow(const QString& mainFile, const QString& jpegFile, CorvidData_wrapper* wrapper,
                              int direction, int maxMegapixels, uint flags, int slotIndex, quint64 stamp) {
  JpegItem& slot = cacheSlots[size_t(slotIndex)];
  if (!slot.fileName.isEmpty())
    qDebug() << "JPEG cache imm. read in slot:" << slotIndex << ", replacing" << slot.fileName << "with" << jpegFile;
  else
    qDebug() << "JPEG cache imm. read, empty slot" << slotIndex << ", replacing with " << jpegFile;
  slot.state = kSlotDecoding;
  slot.fileName = jpegFile;
  // The progress record of an earlier prefetch in this slot must not pass for this decode's.
  slot.progress.reset();
  warmBlock.giveTo(slot.image.bitmap);
  // Counted by hand, because only readFile counts its own decodes.
  busyCount.fetch_add(1);
  const int result = immediateReader.fileReaderProc(jpegFile, &slot, maxMegapixels, true);
  busyCount.fetch_sub(1);
  if (result == 0) prepareWarmBlockLater(slot.image.bitmap.memory ? slot.image.bitmap.capacity : 0);
  // Zero means the reader ran through, not that the image is good: a codec's error is kept in
  // image.decodeResult, and such a slot is still handed out.
  if (running && result != 0) {
    qDebug() << "JPEG cache imm read for slot" << slotIndex << "error decoding " << jpegFile << "marking slot as empty";
    slot.state = kSlotIdle;
    emptySlot(slot);
    buildCacheIndex();
    answer(mainFile, wrapper, nullptr, direction, flags);
  } else if (running) {
    slot.state = kSlotInUse;
    slot.fileName = jpegFile;
    slot.stamp = stamp;
    buildCacheIndex();
    answer(mainFile, wrapper, &slot, direction, flags);
  } else {
    qDebug() << "JPEG cache, imm read: processing marked as stopped, cache slot" << slotIndex << "marked as empty";
    slot.state = kSlotIdle;
    emptySlot(slot);
    buildCacheIndex();
    emit cancelledJpegFile(mainFile, wrapper);
  }
  qDebug() << "JPEG Cache immediate read: file " << jpegFile << " processed, bytes=" << slot.fileBytes
           << "result=" << result;
}

// Must not hold the lock, since both calls below take it. Only decodes that really start use up
// maxparallel, so held files and refused ones do not cost a place, and list order sets the
// priority.
void KMO_JpegCache::prefetchJpegFiles(PrefetchItemList f, int maxparallel) {
  const QSet<QString> held = cacheContents(nullptr);
  for (const PrefetchItem& item : f) {
    if (maxparallel <= 0) break;
    if (held.contains(item.path.toLower())) continue;
    if (prefetchJpegSingleFile(item.path, item.distance, item.mpix)) maxparallel--;
  }
}

// Threads are started on demand, one per call, and only when no existing reader is idle. The limit
// follows maxThreads, which leaves readers above a lowered count unused. The caller marks the
// chosen reader busy.
int KMO_JpegCache::chooseReader() {
  const size_t limit = qMin(size_t(qMax(0, maxThreads)), threadBusy.size());
  for (size_t i = 0; i < limit; i++)
    if (threadBusy[i] == 0 && readers[i]) return int(i);
  for (size_t i = 0; i < limit; i++) {
    if (readers[i]) continue;
    if (!makeThread(int(i))) return -1;
    // A new reader starts with default conversion options; the immediate reader has the current
    // ones, as setColorConversion updates it every time.
    const std::shared_ptr<const LAB2RGB_data_t> conversion = immediateReader.conversion();
    readers[i]->setConversion(*conversion, immediateReader.cmykOption());
    qDebug() << "Started additional JPEG decode thread at slot" << i;
    return int(i);
  }
  return -1;
}

// True only when a new decode was queued. For a file already held or decoding, the stamp can rise
// but never fall, so prefetching a neighbour does not age an image just shown.
bool KMO_JpegCache::prefetchJpegSingleFile(QString path, int distance, int maxMegapixels, bool forDisplay) {
  QMutexLocker locker(&lock);
  const quint64 stamp = distanceStamp(distance);
  int freeSlot, decodingSlot, foundSlot;
  JpegItem* ready = findReadyItem(path, freeSlot, decodingSlot, false, 0, foundSlot);
  if (ready) {
    ready->stamp = qMax(ready->stamp, stamp);
    qDebug() << "JPEG/PNG prefetch, file already in cache=" << path << "slot" << foundSlot;
    return false;
  }
  if (decodingSlot >= 0) {
    JpegItem& slot = cacheSlots[size_t(decodingSlot)];
    slot.stamp = qMax(slot.stamp, stamp);
    qDebug() << "JPEG/PNG prefetch, file in progress=" << path << "slot" << decodingSlot;
    return false;
  }
  const int reader = chooseReader();
  if (reader < 0 || freeSlot < 0) {
    qDebug() << "JPEG/PNG prefetch, no free slots for file" << path << reader << freeSlot;
    return false;
  }
  JpegItem& slot = cacheSlots[size_t(freeSlot)];
  if (!slot.fileName.isEmpty())
    qDebug() << "JPEG cache prefetch: removing old file" << slot.fileName << "from cache slot" << freeSlot
             << ", replacing with (future) file" << path;
  else
    qDebug() << "JPEG cache prefetch: using empty slot" << freeSlot << "for (future) file" << path;
  slot.fileName = path;
  buildCacheIndex();
  threadBusy[size_t(reader)] = 2;
  slot.state = kSlotDecoding;
  slot.stamp = stamp;
  // Made before the call is queued, because readFile attaches its header callback to this record.
  slot.progress = std::make_shared<KMO_DecodeProgress>();
  slot.lentWhileDecoding = false;
  warmBlock.giveTo(slot.image.bitmap);
  KMO_JPEG_Reader* target = readers[size_t(reader)];
  JpegItem* item = &slot;
  const int slotIndex = freeSlot;
  // Runs in the reader's own thread. From here until fileWasDecoded the reader writes through the
  // item pointer, which stays valid because the slot vector never reallocates.
  QMetaObject::invokeMethod(
      target,
      [target, path, slotIndex, item, maxMegapixels, forDisplay] {
        target->readFile(path, slotIndex, item, maxMegapixels, forDisplay);
      },
      Qt::QueuedConnection);
  qDebug() << "JPEG/PNG prefetch started in slot" << freeSlot << "for file" << path << "by decoder" << reader;
  return true;
}

// Frees the reader first, then settles the slot, then serves its waiter. Here flags is the
// reader's result code and ok tells whether its run flag was still up; the waiter's own request
// flags travel in the Waiter.
void KMO_JpegCache::fileWasDecoded(QString file, bool ok, int thread, int slotIndex, uint flags) {
  QMutexLocker locker(&lock);
  qDebug() << "JPEG" << file << "decoded by thread" << thread << "slot" << slotIndex;
  if (thread >= 0 && size_t(thread) < threadBusy.size()) threadBusy[size_t(thread)] = 0;
  if (slotIndex < 0 || size_t(slotIndex) >= cacheSlots.size()) {
    qDebug() << "Wrong cacheidx returned by JPEG decoder" << slotIndex << "things definitely going wrong";
    return;
  }
  JpegItem& slot = cacheSlots[size_t(slotIndex)];
  // A slot the display took while it decoded stays with the display.
  slot.state = slot.lentWhileDecoding ? kSlotInUse : kSlotIdle;
  slot.lentWhileDecoding = false;
  if (flags == 0 && ok) {
    slot.fileName = file;
    // The next decode into a slot without memory of this size finds a block.
    prepareWarmBlockLater(slot.image.bitmap.memory ? slot.image.bitmap.capacity : 0);
  } else {
    qDebug() << "JPEG cache: error decoding file" << file << "state" << (ok ? "true" : "false") << "flags" << flags
             << "clearing cache slot" << slotIndex;
    emptySlot(slot);
  }
  if (waiters.contains(slotIndex)) {
    const Waiter waiter = waiters.take(slotIndex);
    qDebug() << "Forwarding delayed JPEG ready signal to waiter" << file;
    if (!running) {
      emit cancelledJpegFile(waiter.mainFile, waiter.wrapper);
    } else {
      JpegItem* item = nullptr;
      if (flags == 0) {
        slot.state = kSlotInUse;
        item = &slot;
      }
      answer(waiter.mainFile, waiter.wrapper, item, waiter.direction, waiter.flags);
    }
  }
  buildCacheIndex();
}

void KMO_JpegCache::prepareWarmBlockLater(quint32 capacity) {
  // Made once the image just decoded has been shown: faulting the block in
  // beside that page's upload and frame would slow them.
  if (capacity < KMO_WarmBlock::minimumBytes) return;
  // Tied to this object, so the timer's call is dropped if the cache is destroyed first.
  QTimer::singleShot(warmBlockDelayMs, this, [this, capacity] { warmBlock.prepare(capacity); });
}

// Name and pixels stay, so the idle slot can still answer requests until a decode picks it as the
// oldest.
void KMO_JpegCache::unlockCacheEntry(JpegItem* item) {
  QMutexLocker locker(&lock);
  if (!item) return;
  // Given back before its reader's result came: the slot stays decoding
  // until that result makes it idle.
  if (item->state == kSlotDecoding) item->lentWhileDecoding = false;
  else item->state = kSlotIdle;
  qDebug() << "JPEG cache unlocking" << item->fileName;
}

// Never decodes, waits or signals, and leaves the stamp alone, so a loan does not change which
// slot is overwritten next.
JpegItem* KMO_JpegCache::lendDecoded(const QString& file) {
  QMutexLocker locker(&lock);
  if (!running) return nullptr;
  const QString lname = file.toLower();
  const auto hit = index.constFind(lname);
  if (hit == index.constEnd()) return nullptr;
  JpegItem& slot = cacheSlots[size_t(hit.value())];
  if (slot.state != kSlotIdle || slot.fileName.toLower() != lname) return nullptr;
  if (!slot.image.bitmap.data || slot.image.decodeResult != 0) return nullptr;
  slot.state = kSlotInUse;
  return &slot;
}

// The slot's state stays decoding while it is lent, which keeps it from being chosen as free;
// lentWhileDecoding alone records the holder, and fileWasDecoded later turns it into an ordinary
// loan.
bool KMO_JpegCache::lendWhileDecoding(int slotIndex, const QString& mainFile, const QString& jpegFile,
                                      CorvidData_wrapper* wrapper, int direction, uint flags) {
  JpegItem& slot = cacheSlots[size_t(slotIndex)];
  // A lone image only: a paired one may be turned by its EXIF, which is read
  // once the decode has ended. One holder at a time.
  if (wrapper || mainFile != jpegFile || slot.lentWhileDecoding || !running) return false;
  if (!slot.progress || slot.progress->state() != KMO_DecodeProgress::Rows) return false;
  const auto earlier = waiters.constFind(slotIndex);
  if (earlier != waiters.constEnd()) {
    qDebug() << "JPEG file" << earlier->jpegFile << "waiter replaced, cancelling request for" << earlier->mainFile;
    emit cancelledJpegFile(earlier->mainFile, earlier->wrapper);
    waiters.remove(slotIndex);
  }
  slot.lentWhileDecoding = true;
  qDebug() << "JPEG file" << jpegFile << "handed over while its rows decode, idx=" << slotIndex;
  answer(mainFile, wrapper, &slot, direction, flags);
  return true;
}

void KMO_JpegCache::rowsWereStarted(QString file, int thread, int slotIndex) {
  Q_UNUSED(thread);
  QMutexLocker locker(&lock);
  if (slotIndex < 0 || size_t(slotIndex) >= cacheSlots.size()) return;
  JpegItem& slot = cacheSlots[size_t(slotIndex)];
  // The message arrives queued, so the slot may have finished or moved on to another file by now.
  if (slot.state != kSlotDecoding || slot.fileName != file) return;
  const auto waiter = waiters.constFind(slotIndex);
  if (waiter == waiters.constEnd()) return;
  const Waiter w = *waiter;
  // Taken out first, because lendWhileDecoding cancels whatever waiter it finds and would call off
  // this very request. If the loan is refused, the waiter goes back and is served by
  // fileWasDecoded.
  waiters.remove(slotIndex);
  if (!lendWhileDecoding(slotIndex, w.mainFile, w.jpegFile, w.wrapper, w.direction, w.flags))
    waiters.insert(slotIndex, w);
}
