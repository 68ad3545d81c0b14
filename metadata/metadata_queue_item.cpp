#include "metadata/metadata_queue_item.h"

uint qHash(const MetadataQueueItem& item, uint seed) {
  return qHash(item.file.filePath().toLower(), seed) + (seed ^ item.flags);
}
