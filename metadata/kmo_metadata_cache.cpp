/*
 * Rations the memory of cached items by how recently they were used. Stores and lookups stamp
 * entries from two running counters: cleanupCache sorts by thumbnail use and drops only pixels,
 * while mdCleanup sorts by lookups and removes whole entries. Cleanups and removals report their
 * keys through invalidateList. The two rename methods just build a list of moves, which
 * rekeyEntries carries out.
 */
#include "metadata/kmo_metadata_cache.h"

#include <QDebug>
#include <QFileInfo>
#include <QMutexLocker>

#include <algorithm>

#include "metadata/metadata_queue_item.h"
#include "metadata/rewrite_filename.h"

namespace {

typedef KMO_MetadataCache::EntryMap EntryMap;

// The folder of a key: the path without its last component.
QString folderOf(const QString& key) { return key.left(std::max(0, int(key.lastIndexOf(QLatin1Char('/'))))); }

// Brings a folder to the form folderOf returns, so the two compare equal: "/a/b/" becomes "/a/b",
// and "/" becomes empty, as folderOf gives for "/x".
QString withoutTrailingSlash(QString folder) {
  while (folder.endsWith(QLatin1Char('/'))) folder.chop(1);
  return folder;
}

bool itemHoldsThumbnail(const SharedMetadataCacheItem& item) { return item && item->hasThumbnail(); }

void sortByUse(QList<QPair<QString, qint64>>& candidates) {
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const QPair<QString, qint64>& a, const QPair<QString, qint64>& b) { return a.second < b.second; });
}

}  // namespace

KMO_MetadataCache::KMO_MetadataCache(QSize thumbSize, QSize secondSize, int budgetKB, QObject* parent)
    : QObject(parent), thumbSize(thumbSize), secondSize(secondSize), budgetKB(budgetKB) {}

// Uses the configured sizes, not real pixmaps: 200 x 200 and 100 x 100 give (40000 + 10000) * 4 =
// 200000 bytes. Widening to qint64 before multiplying avoids int overflow.
qint64 KMO_MetadataCache::bytesPerThumbnail() const {
  return (qint64(thumbSize.width()) * thumbSize.height() + qint64(secondSize.width()) * secondSize.height()) * 4;
}

namespace {

qint64 pixmapBytes(const SharedPixmap& pixmap) {
  return pixmap.isNull() ? 0 : qint64(pixmap->width()) * pixmap->height() * pixmap->depth() / 8;
}

}  // namespace

// Takes the cache lock, which is not recursive. A slot run directly by cleanupCache's
// invalidateList must not call this, because that signal goes out with the lock held.
qint64 KMO_MetadataCache::thumbnailBytesHeld(int* items) {
  QMutexLocker hold(&lock);
  qint64 bytes = 0;
  int holding = 0;
  for (EntryMap::const_iterator it = entries.begin(); it != entries.end(); ++it) {
    const SharedMetadataCacheItem& item = it->second.item;
    if (!item) continue;
    const qint64 held = pixmapBytes(item->thumbnail) + pixmapBytes(item->secondThumbnail) +
                        item->thumbnailImage.sizeInBytes() + item->secondThumbnailImage.sizeInBytes();
    bytes += held;
    holding += held > 0;
  }
  if (items) *items = holding;
  return bytes;
}

bool KMO_MetadataCache::holdsThumbnail(const QString& key) const {
  EntryMap::const_accessor entry;
  return entries.find(entry, key) && itemHoldsThumbnail(entry->second.item);
}

// Only an item with both the MDI_THUMB flag and real pixels gets a thumbnail stamp. thumbCount
// grows only when the key held no thumbnail before; that check needs its own lock on the entry, so
// it runs before the accessor is taken.
void KMO_MetadataCache::put(const QString& path, const SharedMetadataCacheItem& item) {
  const QString key = path.toLower();
  qint64 use = 0;
  if (item && (item->flags & MDI_THUMB) && item->hasThumbnail()) {
    use = thumbUseCounter++;
    if (!holdsThumbnail(key)) ++thumbCount;
  }
  EntryMap::accessor entry;
  entries.insert(entry, key);
  entry->second.thumbUse = use;
  // Zero marks an entry not looked up since it was stored; mdCleanup passes over those.
  entry->second.lastUse = 0;
  entry->second.item = item;
}

// Expects a key already in lower case. Each hit refreshes lastUse, but thumbUse moves only for
// MDQ_THUMB on an item with pixels, so a plain metadata lookup does not keep a thumbnail from
// being dropped.
SharedMetadataCacheItem KMO_MetadataCache::getNoLockNoLower(const QString& key, unsigned int flags) {
  EntryMap::accessor entry;
  if (!entries.find(entry, key) || !entry->second.item) return SharedMetadataCacheItem();
  if (flags & MDQ_THUMB) {
    const qint64 use = thumbUseCounter++;
    if (entry->second.item->hasThumbnail()) entry->second.thumbUse = use;
  }
  entry->second.lastUse = useCounter++;
  return entry->second.item;
}

SharedMetadataCacheItem KMO_MetadataCache::getOrCreateNoLockNoLower(const QString& key, unsigned int flags) {
  EntryMap::accessor entry;
  // insert finds a present entry too; false means it was found.
  if (!entries.insert(entry, key) && entry->second.item) {
    if (entry->second.item->hasThumbnail()) entry->second.thumbUse = thumbUseCounter++;
    entry->second.lastUse = useCounter++;
    return entry->second.item;
  }
  // An absent key, or an entry stored without an item: one fresh item that
  // later results are merged into.
  SharedMetadataCacheItem item(new MetadataCacheItem);
  item->created = QDateTime::currentDateTime();
  // Stamped before there are pixels: cleanupCache considers only entries with thumbUse of at least
  // 1, so a thumbnail merged in later would otherwise be out of its reach until the next thumbnail
  // lookup.
  entry->second.thumbUse = (flags & MDQ_THUMB) ? thumbUseCounter++ : 0;
  entry->second.lastUse = useCounter++;
  entry->second.item = item;
  return item;
}

QStringList KMO_MetadataCache::cacheKeys() const {
  QStringList keys;
  keys.reserve(int(entries.size()));
  for (EntryMap::const_iterator it = entries.begin(); it != entries.end(); ++it) keys << it->first;
  return keys;
}

void KMO_MetadataCache::removeEntry(const QString& path) {
  if (entries.erase(path.toLower())) emit invalidateList(QStringList{path}, MDI_ALL_READ);
}

// With a kept folder set and too many entries, only mdCleanup runs and the budget is not looked
// at. Otherwise thumbnails are dropped once the estimate reaches the budget, down to the given
// percentage of it. Returning for sizes under 10 pixels also rules out a division by zero below.
void KMO_MetadataCache::cleanupCache(int percent, bool wait) {
  if (thumbSize.width() < 10 || thumbSize.height() < 10) return;
  if (wait) lock.lock();
  else if (!lock.tryLock(1)) return;

  const int budget = budgetKB.load();
  if (!keptFolders.isEmpty() && int(entries.size()) > maxEntries.load()) {
    const int removed = mdCleanup();
    // Unlocked before the signal, so that a directly connected slot may take the lock itself.
    lock.unlock();
    if (removed > 0) emit cleanupFinished();
    return;
  }
  const qint64 bytes = bytesPerThumbnail();
  const qint64 usedKB = (thumbCount * bytes) >> 10;
  if (usedKB < budget) {
    lock.unlock();
    return;
  }
  // With 200000 bytes per thumbnail, a budget of 100000 KB and percent 80, permittedKB is 80000
  // and keep is 81920000 / 200000 = 409; a thumbCount of 600 (117187 KB) then asks for 191
  // removals.
  const qint64 permittedKB = qint64(percent) * budget / 100;
  const qint64 keep = permittedKB * 1024 / bytes;
  qDebug().noquote() << "Thumbs cache cleanup:" << usedKB << "kb in cache;" << budget << "kb permitted;"
                     << permittedKB << "expected after cleanup;" << entries.size() << "item count;" << keep
                     << "to remain";
  const qint64 toRemove = std::max<qint64>(0, thumbCount - keep);

  Candidates candidates;
  for (EntryMap::const_iterator it = entries.begin(); it != entries.end(); ++it) {
    const MetadataCacheEntry& e = it->second;
    if (e.item && (e.item->flags & MDI_THUMB_OUTCOME) && e.thumbUse >= 1) candidates << qMakePair(it->first, e.thumbUse);
  }
  if (candidates.size() < 2 * minKeep) {
    lock.unlock();
    return;
  }
  sortByUse(candidates);

  QStringList dropped;
  int i = 0;
  // The most recently used minKeep candidates stay whatever the budget says: with 100 candidates
  // and minKeep 30 the loop ends at 70. Skipped candidates use up a turn too, so fewer than
  // toRemove may go.
  for (; i < toRemove && i < candidates.size() - minKeep; ++i) {
    EntryMap::accessor entry;
    if (!entries.find(entry, candidates[i].first)) continue;
    const SharedMetadataCacheItem& item = entry->second.item;
    if (!itemHoldsThumbnail(item)) continue;
    item->dropThumbnails();
    item->flags &= ~MDI_THUMB_ALL;
    entry->second.thumbUse = 0;
    dropped << candidates[i].first;
    --thumbCount;
  }
  recountThumbnails(candidates, i, "cacheCleanup");
  if (!dropped.isEmpty()) emit invalidateList(dropped, MDI_THUMB_OUTCOME);
  qDebug().noquote() << "Thumbs cache cleanup finished," << entries.size() << "items remains;" << dropped.size()
                     << "cleaned";
  lock.unlock();
  emit cleanupFinished();
}

// removeEntry, clearMissingFiles and clearForVolume erase entries without touching thumbCount, so
// it can run ahead of what is held; this lowers it and never raises it. Callers pass as from the
// first candidate their loop did not reach.
void KMO_MetadataCache::recountThumbnails(const Candidates& candidates, int from, const char* where) {
  int held = 0;
  for (int i = from; i < candidates.size(); ++i)
    if (holdsThumbnail(candidates[i].first)) ++held;
  if (held < thumbCount) {
    qDebug().noquote() << "Wrong image count in" << where << thumbCount << "should be" << held;
    thumbCount = held;
  }
}

// cleanupCache calls this with the lock held. Files directly in a kept folder, but not in its
// subfolders, are exempt. The kept folders are used up here, so cleanupCache does not come back
// until setKeptFolder names one again.
int KMO_MetadataCache::mdCleanup() {
  QSet<QString> kept;
  for (const QString& folder : qAsConst(keptFolders)) kept.insert(withoutTrailingSlash(folder));
  keptFolders.clear();

  Candidates candidates;
  for (EntryMap::const_iterator it = entries.begin(); it != entries.end(); ++it)
    if (it->second.lastUse > 0 && !kept.contains(folderOf(it->first)))
      candidates << qMakePair(it->first, it->second.lastUse);
  sortByUse(candidates);

  // Aims at half the limit: 12000 entries with a limit of 10000 give 12000 - 5000 = 7000 removals,
  // or fewer when there are not that many candidates.
  const int n = std::min<int>(std::max<int>(0, int(entries.size()) - maxEntries.load() / 2), candidates.size());
  QStringList removed;
  for (int i = 0; i < n; ++i) {
    EntryMap::accessor entry;
    if (!entries.find(entry, candidates[i].first)) continue;
    if (itemHoldsThumbnail(entry->second.item)) --thumbCount;
    entries.erase(entry);
    removed << candidates[i].first;
  }
  recountThumbnails(candidates, n, "mdCleanup");
  if (!removed.isEmpty()) emit invalidateList(removed, MDI_ALL_READ);
  qDebug().noquote() << "Thumbs cache cleanup finished," << entries.size() << "items remains;" << removed.size()
                     << "cleaned";
  return removed.size();
}

void KMO_MetadataCache::purgeCacheThumbs() {
  const QStringList keys = cacheKeys();
  QStringList dropped;
  for (int i = keys.size() - 1; i >= 0; --i) {
    EntryMap::accessor entry;
    if (!entries.find(entry, keys[i]) || !entry->second.item) continue;
    MetadataCacheItem& item = *entry->second.item;
    // Must be asked before dropThumbnails; items without pixels lose their flags too but are not
    // announced.
    if (item.hasThumbnail()) dropped << keys[i];
    item.dropThumbnails();
    item.flags &= ~MDI_THUMB_ALL;
  }
  thumbCount = 0;
  if (!dropped.isEmpty()) emit invalidateList(dropped, MDI_THUMB_OUTCOME);
}

// The existing set must hold full paths in lower case, as it is compared with the keys. Files in
// subfolders are left alone.
void KMO_MetadataCache::clearMissingFiles(const QString& folder, const QSet<QString>& existing) {
  const QString target = withoutTrailingSlash(folder.toLower());
  QStringList removed;
  for (const QString& key : cacheKeys()) {
    if (folderOf(key) != target || existing.contains(key)) continue;
    if (entries.erase(key)) removed << key;
  }
  if (!removed.isEmpty()) emit invalidateList(removed, MDI_ALL_READ);
  qDebug().noquote() << "Cache cleanup for missing files in folder" << folder << removed.size() << "cleaned"
                     << entries.size() << "items remains";
}

void KMO_MetadataCache::clearForVolume(const QString& volumePath) {
  QString prefix = volumePath.toLower();
  // The closing slash keeps "/volumes/usb" from matching files of "/volumes/usb2".
  if (!prefix.endsWith(QLatin1Char('/'))) prefix += QLatin1Char('/');
  QStringList removed;
  for (const QString& key : cacheKeys())
    if (key.startsWith(prefix) && entries.erase(key)) removed << key;
  if (!removed.isEmpty()) emit invalidateList(removed, MDI_ALL_READ);
  qDebug().noquote() << "Metadata cache cleanup for volume" << volumePath << removed.size() << "cleaned"
                     << entries.size() << "items remains";
}

void KMO_MetadataCache::rewriteFiles(const QPair<QString, QString>& oldAndNewFolder) {
  QList<KeyMove> moves;
  for (const QString& key : cacheKeys()) {
    const QString newKey = kmo_rewriteFilename(key, oldAndNewFolder.first, oldAndNewFolder.second).toLower();
    if (newKey != key) moves << KeyMove{key, newKey, QString()};
  }
  rekeyEntries(moves);
}

void KMO_MetadataCache::rewriteRenameFiles(const rename_result_t& result) {
  QList<KeyMove> moves;
  for (const KMO_Undo_filePair& file : result.files) {
    if (file.kind != 0) continue;
    const QString oldKey = file.from.toLower();
    const QString newKey = file.to.toLower();
    if (oldKey == newKey) continue;
    moves << KeyMove{oldKey, newKey, QFileInfo(file.to).fileName()};
  }
  rekeyEntries(moves);
}

// The copies carry their use stamps, so a renamed file keeps its place in the cleanup order. An
// old key that is not cached is passed over, and an entry already under the new key is
// overwritten.
void KMO_MetadataCache::rekeyEntries(const QList<KeyMove>& moves) {
  static const QString kFileNameKey = QStringLiteral("filename");
  QList<QPair<QString, MetadataCacheEntry>> copies;
  QStringList oldKeys;
  for (const KeyMove& move : moves) {
    EntryMap::const_accessor entry;
    if (!entries.find(entry, move.oldKey)) continue;
    const MetadataCacheEntry& copy = entry->second;
    oldKeys << move.oldKey;
    copies << qMakePair(move.newKey, copy);
    if (move.newName.isEmpty() || !copy.item || !copy.item->exif) continue;
    // The item is shared, not cloned, so the new name shows for everyone who holds it. It is
    // replaced only where one was present.
    QHash<QString, QString>& values = copy.item->exif->display.values;
    if (values.contains(kFileNameKey)) values[kFileNameKey] = move.newName;
  }
  for (const auto& copy : qAsConst(copies)) {
    EntryMap::accessor entry;
    entries.insert(entry, copy.first);
    entry->second = copy.second;
  }
  for (const QString& key : qAsConst(oldKeys)) entries.erase(key);
}
