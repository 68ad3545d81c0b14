#pragma once
// The records of the metadata pipeline that travel in queued signals.
#include "metadata/kmo_exifxmp_item.h"
#include "metadata/metadata_cache_item.h"
#include "metadata/metadata_db_cache_item.h"
#include "metadata/metadata_queue_item.h"

// Registers "MetadataQueueItem", "MetadataQueueList" (also as an iterable
// sequence), "SharedMetadataCacheItem", "SharedEXIFXMPItem",
// "SharedMetadataDBCacheItem" and "SharedPixmap" once per process; safe to
// call from any thread, any number of times.
void registerMetadataMetaTypes();
