// Keeping the raw image cache in step with the settings and the file
// system: resizing, re-stamping, renames, forgetting files, pausing.
#include <QDebug>
#include <QMutexLocker>

#include <algorithm>
#include <vector>

#include "decode/corvid_data_wrapper.h"
#include "decode/kmo_corvid_multicache.h"
#include "decode/raw_cache_stamp.h"
#include "vocab/cache_sizes.h"

namespace {

constexpr int kMinSlots = 4;

// One slot as the shrinking sorts it.
struct ResizeRecord {
  qint32 index;
  qint32 state;
  quint64 stamp;
};

// Busy before in use before idle before off before free; within a state the
// most recently used first.
bool keptBefore(const ResizeRecord& a, const ResizeRecord& b) {
  if (a.state != b.state) return a.state > b.state;
  return a.stamp > b.stamp;
}

bool holdsFile(const raw_cache_slot_t& slot) {
  return slot.decoder && !slot.lname.isEmpty() && slot.state >= RAW_SLOT_IDLE;
}

}  // namespace

raw_cache_memory_t KMO_CorvidMultiCache::memoryHeld() {
  QMutexLocker locker(&lock);
  raw_cache_memory_t held;
  for (const raw_cache_slot_t& slot : cacheSlots) {
    if (slot.state != RAW_SLOT_OFF) ++held.usableSlots;
    if (!slot.decoder) continue;
    ++held.decoders;
    if (holdsFile(slot)) ++held.holding;
    if (slot.state == RAW_SLOT_BUSY) ++held.busy;
    held.bytes += qint64(slot.decoder->tracked_allocation_bytes());
    // A worker may be replacing the preview and the DNG image of a busy slot.
    if (slot.state == RAW_SLOT_BUSY) continue;
    if (slot.decoder->previewBitmap.memory) held.bytes += slot.decoder->previewBitmap.capacity;
    held.bytes += qint64(slot.decoder->dng_image_bytes());
  }
  return held;
}

int KMO_CorvidMultiCache::slotCap(qint64 memoryMiB) { return rawCacheSlotCap(memoryMiB); }

void KMO_CorvidMultiCache::setCacheSize(int n) {
  QMutexLocker locker(&lock);
  const int target = qMax(qMin(n, slotCap(memoryMiB)), kMinSlots);
  if (target > cacheSlots.size())
    growTo(target);
  else
    shrinkTo(target);
}

void KMO_CorvidMultiCache::growTo(int target) {
  const int before = cacheSlots.size();
  for (raw_cache_slot_t& slot : cacheSlots)
    if (slot.state == RAW_SLOT_OFF) slot.state = RAW_SLOT_FREE;
  cacheSlots.resize(target);
  qDebug() << "Corvid cache size increased from" << before << "to" << target;
}

void KMO_CorvidMultiCache::shrinkTo(int target) {
  std::vector<ResizeRecord> records;
  records.reserve(cacheSlots.size());
  for (int i = 0; i < cacheSlots.size(); ++i) records.push_back({i, cacheSlots[i].state, cacheSlots[i].stamp});
  std::stable_sort(records.begin(), records.end(), keptBefore);

  int unreleased = 0;
  for (size_t r = 0; r < records.size(); ++r) {
    const int idx = records[r].index;
    raw_cache_slot_t& slot = cacheSlots[idx];
    if (int(r) < target) {
      if (slot.state == RAW_SLOT_OFF) slot.state = RAW_SLOT_FREE;
      continue;
    }
    // Decoders lent to the display or a worker are never taken away; such a
    // slot stays usable until a later resize.
    if (slot.state == RAW_SLOT_BUSY || slot.state == RAW_SLOT_IN_USE) {
      ++unreleased;
      continue;
    }
    if (slot.state == RAW_SLOT_OFF) continue;
    clearCacheIndex(idx);
    slot.state = RAW_SLOT_OFF;
    delete slot.decoder;
    slot.decoder = nullptr;
  }
  if (unreleased > 0)
    qDebug() << "Unable to release" << unreleased << "Corvid cache slots: in use";
  else
    qDebug() << "Corvid cache shrinked to" << target << "full array size" << cacheSlots.size();
}

void KMO_CorvidMultiCache::refreshLA(const QHash<QString, int>& distances) {
  QMutexLocker locker(&lock);
  for (raw_cache_slot_t& slot : cacheSlots) {
    if (!slot.decoder || slot.lname.isEmpty()) continue;
    const auto distance = distances.constFind(slot.lname);
    if (distance != distances.constEnd())
      slot.stamp = raw_cache_stamp(stampCounter, cacheSlots.size(), distance.value());
  }
}

void KMO_CorvidMultiCache::renameCacheItems(const rename_result_t& r) {
  QMutexLocker locker(&lock);
  bool renamed = false;
  for (raw_cache_slot_t& slot : cacheSlots) {
    if (!holdsFile(slot)) continue;
    const auto target = r.renameMap.constFind(slot.lname);
    if (target == r.renameMap.constEnd()) continue;
    slot.name = target.value();
    slot.lname = slot.name.toLower();
    renamed = true;
    // A busy slot's decoder belongs to its worker until the result is
    // handled; its image sources keep the paths the decode gives them.
    if (slot.state == RAW_SLOT_BUSY) continue;
    for (auto& source : slot.decoder->imageSources) {
      if (source.second.isEmpty()) continue;
      const auto sourceTarget = r.renameMap.constFind(source.second.toLower());
      if (sourceTarget != r.renameMap.constEnd()) source.second = sourceTarget.value();
    }
  }
  if (!renamed) return;
  nameIndex.clear();
  for (int i = 0; i < cacheSlots.size(); ++i)
    if (holdsFile(cacheSlots[i])) nameIndex.insert(cacheSlots[i].lname, i);
}

void KMO_CorvidMultiCache::clearForVolume(QString vol) {
  qDebug() << "CorvidCache::clearForVolume" << vol;
  QMutexLocker locker(&lock);
  const QString lvol = vol.toLower();
  int removed = 0;
  for (int i = 0; i < cacheSlots.size(); ++i) {
    if (cacheSlots[i].lname.isEmpty() || !cacheSlots[i].lname.startsWith(lvol)) continue;
    clearCacheIndex(i);
    ++removed;
  }
  int cleared = 0;
  for (const QString& key : pending.keys()) {
    if (!key.toLower().startsWith(lvol)) continue;
    pending.remove(key);
    ++cleared;
  }
  qDebug() << "Corvid cache clear for volume " << vol << "removed cached" << removed << ";cleared waiting"
           << cleared;
}

void KMO_CorvidMultiCache::clearCacheList(const QStringList& files) {
  QMutexLocker locker(&lock);
  for (const QString& file : files) {
    const int idx = nameIndex.value(file.toLower(), -1);
    if (idx >= 0 && idx < cacheSlots.size()) clearCacheIndex(idx);
  }
}

void KMO_CorvidMultiCache::forgetAll() {
  for (int i = 0; i < cacheSlots.size(); ++i) clearCacheIndex(i);
  pending.clear();
}

void KMO_CorvidMultiCache::flushCache() {
  QMutexLocker locker(&lock);
  forgetAll();
}

void KMO_CorvidMultiCache::stopProcessing() {
  QMutexLocker locker(&lock);
  for (raw_cache_slot_t& slot : cacheSlots)
    if (slot.decoder) slot.decoder->setCancelFlag();
  locker.unlock();
  locker.relock();
  // Cancelled decodes still post their results; with no request waiting
  // they end as emptied idle slots.
  forgetAll();
}

void KMO_CorvidMultiCache::startProcessing() {
  QMutexLocker locker(&lock);
  for (raw_cache_slot_t& slot : cacheSlots)
    if (slot.decoder) slot.decoder->clearCancelFlag();
}
