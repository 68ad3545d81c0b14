#include "metadata/kmo_md_thumb_cache_sql_reader.h"

#include "metadata/metadata_db_cache_item.h"
#include "metadata/metadata_queue_item.h"

KMO_MD_ThumbCacheSQLReader::KMO_MD_ThumbCacheSQLReader(int connection, QObject* parent)
    : QObject(parent), connectionNumber(connection) {}

MetadataDBCacheItem* KMO_MD_ThumbCacheSQLReader::get(const MetadataQueueItem& job, qint64& staleId) {
  Q_UNUSED(job);
  Q_UNUSED(staleId);
  return nullptr;
}

void KMO_MD_ThumbCacheSQLReader::close() { open = false; }

void KMO_MD_ThumbCacheSQLReader::reopenDB(int generation, const QString& dbfolder) {
  dbver = generation;
  open = false;
  path = dbfolder;
}
