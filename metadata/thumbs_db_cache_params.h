#pragma once
// One request to the thumbnail-database writer thread.
#include <QString>
#include <QtGlobal>

#include "metadata/metadata_db_cache_item.h"
#include "metadata/metadata_queue_item.h"

// ThumbsDBCache_params::kind beside the control commands 0, 1, 2 and 4.
enum : qint32 {
  TDB_REOPEN = 7,        // open the database in `text`, limit `value`
  TDB_SET_LIMIT = 8,     // size limit := `value`
  TDB_CLOSE = 9,
  TDB_CLEANUP = 10,      // check the file's size and clean it up
  TDB_DELETE = 11,       // delete row `recordId`
  TDB_STAMP = 12,        // stamp row `recordId` as used now
  TDB_STORE = 13,        // store `thumb` for `item`
  TDB_MOVE = 14,         // move the row of item.file to item.pairedFile
};

struct ThumbsDBCache_params {
  qint32 kind = 0;
  QString text;          // the database folder of a reopen request
  qint32 value = 2000;   // the size limit in MB of kinds 7 and 8
  MetadataQueueItem item;
  SharedMetadataDBCacheItem thumb;  // the thumbnail to store
  qint32 procTime = 0;   // ms the thumbnail took to make
  qint64 recordId = 0;   // the row of kinds 11 and 12

  ThumbsDBCache_params() = default;
  explicit ThumbsDBCache_params(qint32 kind) : kind(kind) {}
  ThumbsDBCache_params(qint32 kind, const QString& text, qint32 value) : kind(kind), text(text), value(value) {}
};
