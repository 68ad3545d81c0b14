/*
 * Makes the pipeline's records known to Qt by name, which queued connections need to copy their
 * arguments between threads.
 */
#include "metadata/metadata_metatypes.h"

#include <mutex>

void registerMetadataMetaTypes() {
  static std::once_flag once;
  // A thread arriving during the first registration waits here until it is complete.
  std::call_once(once, [] {
    qRegisterMetaType<MetadataQueueItem>("MetadataQueueItem");
    // Registering the list also makes it iterable as a sequence.
    qRegisterMetaType<MetadataQueueList>("MetadataQueueList");
    qRegisterMetaType<SharedMetadataCacheItem>("SharedMetadataCacheItem");
    qRegisterMetaType<SharedEXIFXMPItem>("SharedEXIFXMPItem");
    qRegisterMetaType<SharedMetadataDBCacheItem>("SharedMetadataDBCacheItem");
    qRegisterMetaType<SharedPixmap>("SharedPixmap");
  });
}
