// Display and prefetch requests of the raw image cache: find the file in a
// slot, attach to its decode, or start one.
#include <QDebug>
#include <QMutexLocker>

#include "decode/corvid_data_wrapper.h"
#include "decode/kmo_corvid_multicache.h"
#include "decode/kmo_corvid_worker_thread.h"
#include "decode/raw_cache_stamp.h"

namespace {

// With this bit in flags a finished cached copy does not count: openFile_ex decodes again and
// fastLookup returns null.
constexpr unsigned int kReloadFlag = 0x8000;

// What one scan of the slots found for a file that no slot holds.
struct SlotScan {
  int firstFree = -1;
  int reuse = -1;
  quint64 smallestStamp = ~quint64(0);
  int busy = 0;
};

bool holds(const raw_cache_slot_t& slot, const QString& lname) {
  return slot.decoder && !lname.isEmpty() && slot.lname == lname;
}

}  // namespace

// Scans the slots once under the lock. A hit is answered at once, a running decode of the file
// takes the request over, and otherwise the scan leaves a slot to reuse, which is paired with a
// worker for startDecode. A display request that waits for a decode gets its answer from
// fileProcessed.
void KMO_CorvidMultiCache::openFile_ex(const QString& file, const QString& second, int direction, bool prefetch,
                                       int jpegmb, int distance, unsigned int flags, int parallel) {
  QMutexLocker locker(&lock);
  const int limit = parallel != 0 ? parallel : prefetchLimit;
  const quint64 stamp = raw_cache_stamp(stampCounter, cacheSlots.size(), distance);
  qDebug() << "Corvid openFile for " << file << second << direction << prefetch;

  const QString lname = file.toLower();
  SlotScan scan;
  for (int i = 0; i < cacheSlots.size(); ++i) {
    raw_cache_slot_t& slot = cacheSlots[i];
    if (slot.state == RAW_SLOT_OFF) continue;
    if (slot.state == RAW_SLOT_FREE) {
      if (scan.firstFree == -1) scan.firstFree = i;
      continue;
    }
    if (holds(slot, lname) && (slot.state == RAW_SLOT_IDLE || slot.state == RAW_SLOT_IN_USE)) {
      qDebug() << "Corvid Cache: " << file << "already in cache (idx=" << i << ") flags=" << flags;
      if (!(flags & kReloadFlag)) {
        slot.stamp = stamp;
        if (!prefetch) {
          // In use keeps the decoder from being picked for another file below, or deleted by
          // shrinkTo, while the display has it.
          if (slot.state == RAW_SLOT_IDLE) slot.state = RAW_SLOT_IN_USE;
          emitReady(file, second, slot.decoder, direction, flags);
        }
        return;
      }
      qDebug() << "Reload flag set, clearing existing cached entry" << i;
      dropName(slot);
      // The display still shows this decoder: the file is decoded again elsewhere.
      if (slot.state == RAW_SLOT_IN_USE) continue;
      // No stamp is below 0, so no idle slot later in the scan replaces this one, and the
      // free-slot step below is skipped.
      scan.smallestStamp = 0;
      scan.reuse = i;
      continue;
    }
    if (holds(slot, lname) && slot.state == RAW_SLOT_BUSY) {
      slot.stamp = stamp;
      qDebug() << "Corvid Cache: file in process now " << file << "idx=" << i;
      if (!prefetch) pending.insert(lname, {second, direction, flags});
      return;
    }
    if (slot.state == RAW_SLOT_BUSY) ++scan.busy;
    if (slot.decoder && slot.state == RAW_SLOT_IDLE && slot.stamp < scan.smallestStamp) {
      scan.smallestStamp = slot.stamp;
      scan.reuse = i;
    }
  }

  // After a prefetch starts, at least one slot must remain that is not busy. With 4 slots and a
  // limit of 5, 3 busy slots already stop it, since 3 >= 4 - 1.
  if (prefetch && (scan.busy >= limit || scan.busy >= cacheSlots.size() - 1)) {
    qDebug() << "Thread limit reached, skipping prefetch of" << file;
    return;
  }
  // An emptied idle slot (stamp 0) is reused before a free slot gets a new
  // decoder object.
  if (scan.firstFree != -1 && (scan.smallestStamp != 0 || scan.reuse == -1) && allocateSlot(scan.firstFree)) {
    qDebug() << "Allocating new Corvid cache slot at " << scan.firstFree;
    scan.reuse = scan.firstFree;
  }
  const int worker = chooseWorker(prefetch);
  if (prefetch && worker == -1) {
    qDebug() << "No free slots for Corvid prefetch, skipping prefetch of" << file;
    return;
  }
  if (worker == -1 || scan.reuse == -1) {
    qDebug() << "Corvid for" << file << "No idle slots, signaling it";
    // The same bit as kSecondWindowFlag in emitReady: the two must change together.
    if (flags & 0x8000000)
      emit corvidBusy2(file, second, direction);
    else
      emit corvidBusy(file, second, direction);
    return;
  }
  startDecode(scan.reuse, worker, file, second, direction, prefetch, jpegmb, stamp, flags);
}

// The caller holds the lock. What fileProcessed and other requests look at is set before the job
// is posted, so a fast result cannot find its slot or request missing.
void KMO_CorvidMultiCache::startDecode(int idx, int worker, const QString& file, const QString& second,
                                       int direction, bool prefetch, int jpegmb, quint64 stamp,
                                       unsigned int flags) {
  raw_cache_slot_t& slot = cacheSlots[idx];
  const QString lname = file.toLower();
  // The memory being made ready yields to the decode that needs it.
  warmer.stop();
  // Another slot may own the index entry for the old name by now, so it is removed only if it
  // points here.
  if (!slot.lname.isEmpty() && nameIndex.value(slot.lname, -1) == idx) nameIndex.remove(slot.lname);
  slot.state = RAW_SLOT_BUSY;
  slot.name = file;
  slot.lname = lname;
  slot.stamp = stamp;
  nameIndex.insert(lname, idx);
  if (!prefetch) pending.insert(lname, {second, direction, flags});
  qDebug() << "Corvid Cache: file " << file << "not in cache, start processing with slot " << idx << "thread"
           << worker << "prefetch=" << prefetch;
  if (!slot.decoder) {
    qDebug() << "Corvid Cache unexpected problem, ZERO cache slot at" << idx << "allocating";
    slot.decoder = newDecoder(idx);
  }
  // The queued call hands the decoder to the worker; it reads the vendor
  // options and the option word only after that hand-over.
  slot.decoder->setVendorDNGOptions(vendorDNGOptions);
  if (slot.decoder->optionBits != optionBits) slot.decoder->setCorvidFlags(optionBits);
  KMO_CorvidWorkerThread* target = workers[worker];
  // The job runs later, when growTo may have moved the slots, so it carries the decoder pointer
  // and not the slot. The busy state keeps shrinkTo from deleting the decoder meanwhile.
  void* decoder = slot.decoder;
  QMetaObject::invokeMethod(
      target, [target, file, second, jpegmb, decoder] { target->fileOpen(file, second, jpegmb, decoder); },
      Qt::QueuedConnection);
}

// Answers from the cache or with null and starts no decode; a file still decoding also gives null.
// An idle slot becomes in use, because the caller now holds its decoder.
CorvidData_wrapper* KMO_CorvidMultiCache::fastLookup(const QString& file, unsigned int flags) {
  if (flags & kReloadFlag) return nullptr;
  QMutexLocker locker(&lock);
  const quint64 stamp = raw_cache_stamp(stampCounter, cacheSlots.size(), 0);
  const QString lname = file.toLower();
  for (raw_cache_slot_t& slot : cacheSlots) {
    if (slot.state == RAW_SLOT_FREE || !holds(slot, lname)) continue;
    if (slot.state != RAW_SLOT_IDLE && slot.state != RAW_SLOT_IN_USE) continue;
    slot.stamp = stamp;
    slot.state = RAW_SLOT_IN_USE;
    return slot.decoder;
  }
  return nullptr;
}
