#pragma once
// One prefetch request of the paging road: a neighbour of the current file
// that a decode cache should have ready.
#include <QList>
#include <QMetaType>
#include <QString>

struct PrefetchItem {
  QString path;
  // Megapixel limit (0 to 999999): the raw decoder's preview limit; the
  // other readers take it times 1048576 as their pixel limit.
  qint32 mpix = 0;
  // Position relative to the current file: positive ahead, negative behind.
  qint32 distance = 0;
};

typedef QList<PrefetchItem> PrefetchItemList;

Q_DECLARE_METATYPE(PrefetchItem)
Q_DECLARE_METATYPE(PrefetchItemList)

// Registers "PrefetchItemList" for queued connections; start-up calls it
// before the caches are connected.
void registerPrefetchItemList();
