/*
 * Finds a job's stored thumbnail in two steps: the file's hashed path leads to a row ID in the
 * metadata table, and that ID to the image in the thumbs table. A row counts only while its
 * recorded size and times equal the file's own; otherwise get answers null and hands back the
 * outdated ID. The writer uses the same static helpers to choose, hash and time a file, so
 * changing one changes what both sides store and expect. Look-ups need a successful reopenDB
 * first.
 */
#include "metadata/kmo_md_thumb_cache_sql_reader.h"

#include <QCryptographicHash>
#include <QFile>
#include <QVariant>

#include <fcntl.h>
#include <sys/stat.h>

#include "metadata/kmo_metadata_rw.h"
#include "metadata/kmo_runtime_config.h"
#include "metadata/metadata_db_cache_item.h"
#include "metadata/metadata_queue_item.h"
#include "metadata/thumb_db_connection.h"
#include "vocab/dual_file_info.h"

namespace {

// Keys shorter than this (the empty key of a missing file) find nothing.
constexpr int kLeastKeyLength = 30;

// Raises the count of database reads in progress for its lifetime.
class ReadInProgress {
 public:
  // The writer's put watches this count and briefly holds its store back while it is above zero.
  ReadInProgress() { KMO_RuntimeConfig::instance().dbReadsInProgress.fetch_add(1); }
  ~ReadInProgress() { KMO_RuntimeConfig::instance().dbReadsInProgress.fetch_sub(1); }
};

}  // namespace

KMO_MD_ThumbCacheSQLReader::KMO_MD_ThumbCacheSQLReader(int connection, QObject* parent)
    : QObject(parent),
      connectionNumber(connection),
      connectionName(QStringLiteral("ThumbCacheSQLReader%1").arg(connection)) {}

KMO_MD_ThumbCacheSQLReader::~KMO_MD_ThumbCacheSQLReader() { close(); }

QString KMO_MD_ThumbCacheSQLReader::key(const QFileInfo& file) {
  if (!file.exists()) return QString();
  return key(file.absoluteFilePath());
}

QString KMO_MD_ThumbCacheSQLReader::key(const QString& path) {
  const QByteArray digest = QCryptographicHash::hash(path.toLower().toUtf8(), QCryptographicHash::Sha256);
  return QString::fromLatin1(digest.toBase64());
}

QFileInfo KMO_MD_ThumbCacheSQLReader::jobFile(const MetadataQueueItem& job) {
  int which = 0;
  const QFileInfo chosen = KMO_MetadataRW::resolvePairFile(DualFileInfo(job.file, job.pairedFile), which);
  // With neither file usable the empty file information gives an empty key, which ends the look-up
  // before any query.
  return which > 0 ? chosen : QFileInfo();
}

bool KMO_MD_ThumbCacheSQLReader::recordedTimes(const QFileInfo& file, qint64& created, qint64& modified) {
  struct statx status;
  if (statx(AT_FDCWD, QFile::encodeName(file.absoluteFilePath()).constData(), 0,
            STATX_BTIME | STATX_CTIME | STATX_MTIME, &status) != 0)
    return false;
  const qint64 born = (status.stx_mask & STATX_BTIME) ? status.stx_btime.tv_sec : status.stx_ctime.tv_sec;
  // Cut to 32 bits exactly as put stores it, so both sides compare equal: one second before 1970
  // becomes 4294967295.
  created = qint64(quint32(born));
  modified = qint64(quint32(status.stx_mtime.tv_sec));
  return true;
}

void KMO_MD_ThumbCacheSQLReader::reopenDB(int generation, const QString& dbfolder) {
  dbver = generation;
  close();
  if (dbfolder.isEmpty() || connectionNumber <= 0) return;
  db = openThumbDb(connectionName, dbfolder, QStringLiteral("cache=shared&mode=ro"));
  if (!db.isOpen()) return;
  selectByKey = QSqlQuery(db);
  selectThumb = QSqlQuery(db);
  // Preparing fails while the tables are missing, and a read-only connection cannot make them: the
  // writer must have set the file up first.
  const bool keyReady =
      selectByKey.prepare(QStringLiteral("SELECT ID, filesize, created, lastmod from metadata WHERE filekey=:filekey"));
  const bool thumbReady = selectThumb.prepare(
      QStringLiteral("SELECT width, height, pitch, nativeorientation, compression, thumbnail FROM thumbs WHERE ID=:ID"));
  open = keyReady && thumbReady;
}

void KMO_MD_ThumbCacheSQLReader::close() {
  open = false;
  // Statements go before their connection, which Qt wants free of live queries when it is removed.
  selectByKey = QSqlQuery();
  selectThumb = QSqlQuery();
  closeThumbDb(db, connectionName);
}

qint64 KMO_MD_ThumbCacheSQLReader::selectID(const MetadataQueueItem& job, bool check, bool& found) {
  if (!open) return -1;
  const QFileInfo file = jobFile(job);
  const QString fileKey = key(file);
  found = false;
  if (fileKey.size() < kLeastKeyLength) return -1;
  selectByKey.bindValue(QStringLiteral(":filekey"), fileKey);
  if (!thumbDbExecWaiting(selectByKey)) return -1;
  qint64 id = -1;
  if (selectByKey.next()) {
    found = true;
    id = selectByKey.value(0).toLongLong();
    qint64 created = -1, modified = -1;
    const bool same = recordedTimes(file, created, modified) && selectByKey.value(1).toLongLong() == file.size() &&
                      selectByKey.value(2).toLongLong() == created && selectByKey.value(3).toLongLong() == modified;
    // An ID of -1 with found still true is how get recognises an outdated row.
    if (check && !same) id = -1;
  }
  // An unfinished select would keep its read lock and hold up the writer.
  selectByKey.finish();
  return id;
}

MetadataDBCacheItem* KMO_MD_ThumbCacheSQLReader::get(const MetadataQueueItem& job, qint64& staleId) {
  if (!open) return nullptr;
  ReadInProgress reading;
  bool found = false;
  const qint64 id = selectID(job, true, found);
  staleId = -1;
  if (id < 0) {
    // Asked again without the comparison: if row 7 records 1000 bytes and the file now has 1200,
    // the first call gave -1 and this one gives 7.
    if (found) staleId = selectID(job, false, found);
    return nullptr;
  }
  selectThumb.bindValue(QStringLiteral(":ID"), id);
  MetadataDBCacheItem* row = nullptr;
  if (thumbDbExecWaiting(selectThumb) && selectThumb.next()) {
    row = new MetadataDBCacheItem;
    row->id = id;
    row->width = selectThumb.value(0).toInt();
    row->height = selectThumb.value(1).toInt();
    row->pitch = selectThumb.value(2).toInt();
    row->nativeOrientation = selectThumb.value(3).toInt();
    row->compression = selectThumb.value(4).toInt();
    row->thumbnail = selectThumb.value(5).toByteArray();
    ++returned;
  }
  selectThumb.finish();
  return row;
}
