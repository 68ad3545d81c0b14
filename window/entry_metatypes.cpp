/*
 * Registers the cross-thread types with Qt's meta-type system and keeps the ids in one struct. The
 * registration runs inside a function-local static, so the first call does the work and later ones
 * read its result. The name table stands beside it as a separate list and has to be kept in step
 * by hand.
 */
#include "window/entry_metatypes.h"

#include <QFileInfo>
#include <QList>
#include <QMetaType>

#include "decode/corvid_wrapper_metatype.h"
#include "decode/jpeg_item.h"
#include "folders/base/kmo_mountinfo.h"
#include "metadata/kmo_exifxmp_item.h"
#include "metadata/metadata_cache_item.h"
#include "metadata/metadata_db_cache_item.h"
#include "metadata/metadata_queue_item.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "vocab/dual_file_info.h"
#include "vocab/prefetch_item.h"
#include "vocab/rename_result.h"

// Same names and same order as the registrations below; a type added there needs its name here as
// well.
const char* const kmo_entry_metatype_names[] = {
    "SharedMetadataDBCacheItem", "SharedPixmap",       "SharedEXIFXMPItem",    "DualFileInfoList",
    "MetadataQueueItem",         "MetadataQueueList",  "SharedMetadataCacheItem", "JpegItemPtr",
    "PrefetchItemList",          "rename_result_t",    "QList<KMO_MountInfo>", "KMO_SELECTION_CHANGED_FLAGS",
    "CorvidData_wrapper*",       "QList<QFileInfo>",
};
// Taken from the array itself, so it follows added names; the header declares the array without a
// size, so other files cannot compute it.
const int kmo_entry_metatype_count = int(sizeof(kmo_entry_metatype_names) / sizeof(kmo_entry_metatype_names[0]));

const KMO_EntryMetaTypes& registerEntryMetaTypes() {
  static const KMO_EntryMetaTypes ids = [] {
    KMO_EntryMetaTypes t;
    t.sharedMetadataDBCacheItem = qRegisterMetaType<SharedMetadataDBCacheItem>("SharedMetadataDBCacheItem");
    t.sharedPixmap = qRegisterMetaType<SharedPixmap>("SharedPixmap");
    t.sharedEXIFXMPItem = qRegisterMetaType<SharedEXIFXMPItem>("SharedEXIFXMPItem");
    t.dualFileInfoList = qRegisterMetaType<DualFileInfoList>("DualFileInfoList");
    t.metadataQueueItem = qRegisterMetaType<MetadataQueueItem>("MetadataQueueItem");
    t.metadataQueueList = qRegisterMetaType<MetadataQueueList>("MetadataQueueList");
    t.sharedMetadataCacheItem = qRegisterMetaType<SharedMetadataCacheItem>("SharedMetadataCacheItem");
    // The name differs from the C++ spelling JpegItem*, and a signature-string connection looks a
    // type up by the name its signal is written with.
    t.jpegItemPtr = qRegisterMetaType<JpegItem*>("JpegItemPtr");
    t.prefetchItemList = qRegisterMetaType<PrefetchItemList>("PrefetchItemList");
    t.renameResult = qRegisterMetaType<rename_result_t>("rename_result_t");
    // Types that queued signals carry between threads besides the list above.
    t.mountList = qRegisterMetaType<KMO_MountList>("QList<KMO_MountInfo>");
    t.selectionChangedFlags = qRegisterMetaType<KMO_SELECTION_CHANGED_FLAGS>("KMO_SELECTION_CHANGED_FLAGS");
    t.corvidDataWrapper = qRegisterMetaType<CorvidData_wrapper*>("CorvidData_wrapper*");
    t.fileInfoList = qRegisterMetaType<QList<QFileInfo>>("QList<QFileInfo>");
    return t;
  }();
  return ids;
}
