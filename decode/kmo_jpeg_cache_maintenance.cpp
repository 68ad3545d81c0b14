// Sizing, clearing, renaming and re-ageing of the non-RAW image cache.
#include <QDebug>
#include <QMutexLocker>

#include <algorithm>

#include "decode/kmo_jpeg_cache.h"

namespace {

// Resizes the slot array, drops entries by prefix, by list or all at once, renames and re-ages
// them, and reports names and memory. The public entries take the lock themselves, except
// clearAllNoLock, which stopProcessing and clearAll call with it already held. Dropping an entry
// clears its name and stamp but not its state, so a lent or decoding slot stays with its holder.
// Where names change, the lower-case index is rebuilt or cleared under the same lock.
enum : qint32 { SLOT_RELEASED = -1, SLOT_IDLE = 0, SLOT_IN_USE = 1, SLOT_DECODING = 2 };

// Copies of the sort keys are ordered instead of the slots, because readers and the display hold
// pointers to slots and the index holds their numbers.
struct SortRecord {
  int index;
  qint32 state;
  quint64 stamp;
};

}  // namespace

// The array itself never shrinks: surplus idle slots are only marked released and can be revived.
// After 8 idle slots are cut to 4, a call with 6 finds d = 8, skips the growth branch, and turns
// two released slots back to idle.
void KMO_JpegCache::setCacheSize(int n) {
  QMutexLocker locker(&lock);
  n = qBound(2, n, cap);
  const int d = int(cacheSlots.size());
  if (d < n) {
    for (JpegItem& slot : cacheSlots)
      if (slot.state == SLOT_RELEASED) slot.state = SLOT_IDLE;
    cacheSlots.resize(size_t(n));
    qDebug() << "JPEG cache size increased from" << d << "to" << n;
    return;
  }
  std::vector<SortRecord> order;
  for (int i = 0; i < d; i++) order.push_back({i, cacheSlots[size_t(i)].state, cacheSlots[size_t(i)].stamp});
  // Highest state first, then newest stamp, so held slots fill the kept places before idle ones.
  // With n = 2 and slots decoding, idle at 9 and idle at 5, the one at 5 is released.
  std::stable_sort(order.begin(), order.end(), [](const SortRecord& a, const SortRecord& b) {
    return a.state != b.state ? a.state > b.state : a.stamp > b.stamp;
  });
  int inUse = 0;
  for (int k = 0; k < d; k++) {
    JpegItem& slot = cacheSlots[size_t(order[size_t(k)].index)];
    if (k < n) {
      if (slot.state == SLOT_RELEASED) slot.state = SLOT_IDLE;
    } else if (slot.state == SLOT_IDLE) {
      slot.release(SLOT_RELEASED);
    } else if (slot.state == SLOT_IN_USE || slot.state == SLOT_DECODING) {
      // A held slot past the limit is only counted; it stays usable until a later call finds it
      // idle.
      inUse++;
    }
  }
  buildCacheIndex();
  if (inUse) qDebug() << "Unable to release" << inUse << "JPEG cache slots: in use";
  else qDebug() << "JPEG cache shrinked to" << n << "full array size" << d;
}

void KMO_JpegCache::clearAll() {
  qDebug() << "JPEGCache:clearAll()";
  QMutexLocker locker(&lock);
  clearAllNoLock();
}

void KMO_JpegCache::clearAllNoLock() {
  // A slot in use or being decoded stays with its holder (the display or a
  // reader) until unlockCacheEntry or fileWasDecoded; only its name goes.
  for (JpegItem& slot : cacheSlots) emptySlot(slot);
  index.clear();
}

void KMO_JpegCache::clearForVolume(QString drive) {
  QMutexLocker locker(&lock);
  const QString prefix = drive.toLower();
  int cleaned = 0;
  for (JpegItem& slot : cacheSlots) {
    if (slot.fileName.isEmpty() || !slot.fileName.toLower().startsWith(prefix)) continue;
    emptySlot(slot);
    cleaned++;
  }
  buildCacheIndex();
  qDebug() << "JPEG cache cleaned" << cleaned << "files";
}

void KMO_JpegCache::clearJpegCacheList(QStringList files) {
  QMutexLocker locker(&lock);
  QSet<QString> names;
  for (const QString& file : files) names.insert(file.toLower());
  int removed = 0;
  for (JpegItem& slot : cacheSlots) {
    if (slot.fileName.isEmpty() || !names.contains(slot.fileName.toLower())) continue;
    emptySlot(slot);
    removed++;
  }
  buildCacheIndex();
  qDebug() << "JPEG cache partially cleaned:" << names.size() << "files passed," << removed << "files removed";
}

void KMO_JpegCache::renameCacheItems(const rename_result_t& result) {
  QMutexLocker locker(&lock);
  bool changed = false;
  for (JpegItem& slot : cacheSlots) {
    if (slot.fileName.isEmpty()) continue;
    // Keys are matched in lower case, and the value becomes the name as spelled. Each slot is
    // looked up once, so a swap of two names works.
    const auto renamed = result.renameMap.constFind(slot.fileName.toLower());
    if (renamed == result.renameMap.constEnd()) continue;
    slot.fileName = renamed.value();
    changed = true;
  }
  if (changed) buildCacheIndex();
}

void KMO_JpegCache::refreshLA(const QHash<QString, int>& table) {
  QMutexLocker locker(&lock);
  for (JpegItem& slot : cacheSlots) {
    if (slot.state < SLOT_IDLE || slot.fileName.isEmpty()) continue;
    const auto distance = table.constFind(slot.fileName.toLower());
    if (distance != table.constEnd()) slot.stamp = distanceStamp(distance.value());
  }
}

jpeg_cache_memory_t KMO_JpegCache::memoryHeld() {
  QMutexLocker locker(&lock);
  jpeg_cache_memory_t held;
  for (const JpegItem& slot : cacheSlots) {
    if (slot.state >= SLOT_IDLE) ++held.usableSlots;
    if (slot.state >= SLOT_IDLE && !slot.fileName.isEmpty()) ++held.holding;
    if (slot.image.bitmap.memory) held.pixelBytes += slot.image.bitmap.capacity;
    if (slot.fileBuffer) held.fileBytes += slot.fileBufferSize;
  }
  held.warmBytes = warmBlock.heldCapacity();
  return held;
}

// Files still decoding are included, which keeps prefetchJpegFiles from asking for them again.
QSet<QString> KMO_JpegCache::cacheContents(int* decoding) {
  QMutexLocker locker(&lock);
  QSet<QString> names;
  int busy = 0;
  for (const JpegItem& slot : cacheSlots) {
    if (slot.state < SLOT_IDLE || slot.fileName.isEmpty()) continue;
    names.insert(slot.fileName.toLower());
    if (slot.state == SLOT_DECODING) busy++;
  }
  if (decoding) *decoding = busy;
  return names;
}
