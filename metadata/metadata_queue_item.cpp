/*
 * Records a file's current state and hashes jobs.
 */
#include "metadata/metadata_queue_item.h"

#include <QDateTime>

file_stamp_t file_stamp_t::of(const QString& path) {
  const QFileInfo info(path);
  file_stamp_t stamp;
  // A missing file keeps -1 in both fields, so valid() is false.
  if (!info.exists()) return stamp;
  stamp.size = info.size();
  stamp.modifiedMs = info.lastModified().toMSecsSinceEpoch();
  return stamp;
}

uint qHash(const MetadataQueueItem& item, uint seed) {
  return qHash(item.file.filePath().toLower(), seed) + (seed ^ item.flags);
}
