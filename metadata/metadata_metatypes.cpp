#include "metadata/metadata_metatypes.h"

#include <mutex>

void registerMetadataMetaTypes() {
  static std::once_flag once;
  std::call_once(once, [] {
    qRegisterMetaType<MetadataQueueItem>("MetadataQueueItem");
    qRegisterMetaType<MetadataQueueList>("MetadataQueueList");
    QMetaType::registerConverter<MetadataQueueList, QtMetaTypePrivate::QSequentialIterableImpl>(
        QtMetaTypePrivate::QSequentialIterableConvertFunctor<MetadataQueueList>());
    qRegisterMetaType<SharedMetadataCacheItem>("SharedMetadataCacheItem");
    qRegisterMetaType<SharedEXIFXMPItem>("SharedEXIFXMPItem");
    qRegisterMetaType<SharedMetadataDBCacheItem>("SharedMetadataDBCacheItem");
    qRegisterMetaType<SharedPixmap>("SharedPixmap");
  });
}
