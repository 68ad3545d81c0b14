#pragma once
// The types that queued signals carry between threads, registered under
// their names before main runs, so that every connection made later finds
// them. Each type id is kept for the process.
struct KMO_EntryMetaTypes {
  int sharedMetadataDBCacheItem = 0;
  int sharedPixmap = 0;
  int sharedEXIFXMPItem = 0;
  int dualFileInfoList = 0;
  int metadataQueueItem = 0;
  int metadataQueueList = 0;
  int sharedMetadataCacheItem = 0;
  int jpegItemPtr = 0;
  int prefetchItemList = 0;
  int renameResult = 0;
  int mountList = 0;
  int selectionChangedFlags = 0;
  int corvidDataWrapper = 0;
  int fileInfoList = 0;
};

// Registers the types once; later calls return the same ids.
const KMO_EntryMetaTypes& registerEntryMetaTypes();

// The names registered, in order.
extern const char* const kmo_entry_metatype_names[];
extern const int kmo_entry_metatype_count;
