/*
 * Maintains the thumbnail database: sets the file up, stores, re-keys and deletes entries, and
 * trims the oldest when room runs short. An entry is one ID across three tables; metadata holds
 * the file key, size and times, and the rows of lastaccess and thumbs refer to it, so deleting the
 * metadata row removes them too. Stores and deletions do nothing until reopenDB has succeeded.
 * Errors that point to damage raise a shared flag, on which reopenDB sets the file aside and tries
 * once more with a new one.
 */
#include "metadata/kmo_md_thumb_cache_sql_writer.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QThread>
#include <QVariant>
#include <QtDebug>

#include <limits>
#include <vector>

#include "metadata/kmo_md_thumb_cache_sql_reader.h"
#include "metadata/kmo_runtime_config.h"
#include "metadata/metadata_db_cache_item.h"
#include "metadata/metadata_queue_item.h"
#include "metadata/thumb_db_connection.h"
#include "vocab/private_files.h"

namespace {

constexpr int kWriterLeastKeyLength = 30;
// How long a store waits for reads in progress: slices of 10 ms, at most 5.
constexpr int kReadWaitMs = 10;
constexpr int kReadWaits = 5;
// A write waits longer than a read for another connection's statement to
// let go of a table (in slices of 10 ms, 2 s at most): it runs on its own
// thread, and a write that fails leaves a thumbnail to be decoded again.
constexpr int kWriteLockWaits = 200;
// Cleanup deletes nothing below this many entries and compacts the file
// only above the second count.
constexpr int kLeastCleanupRows = 30;
constexpr int kCompactAfterRows = 100;

// The cascading deletes depend on foreign_keys, which SQLite leaves off by default and which must
// be set for each connection. The page size has to come before the first table, since a database
// that already has content keeps its own. A negative cache size counts KiB: 262144 KiB are 256
// MiB.
const char* const kPragmas[] = {
    "PRAGMA foreign_keys = ON",
    "PRAGMA page_size = 16384",
    "PRAGMA cache_size = -262144",
};

// SQLite picks the ID when put inserts NULL into metadata; the other tables repeat it. The index
// on filela serves cacheCleanup's oldest-first search.
const char* const kTables[] = {
    "CREATE TABLE IF NOT EXISTS metadata(ID INTEGER PRIMARY KEY, filekey varchar(48), filesize INT8, created INT8, "
    "lastmod INT8)",
    "CREATE INDEX IF NOT EXISTS metadata_filekey ON metadata(filekey)",
    "CREATE TABLE IF NOT EXISTS lastaccess(ID INTEGER REFERENCES metadata on delete cascade, filela INT8, added "
    "INT8, proctime INT4)",
    "CREATE INDEX IF NOT EXISTS lastaccess_filela ON lastaccess(filela)",
    "CREATE TABLE IF NOT EXISTS thumbs(ID INTEGER references metadata on delete cascade,width INT2, height INT2, "
    "pitch INT4, nativeorientation INT2, compression INT2, thumbnail BLOB)",
};

// The files SQLite keeps beside a database: its journals and shared memory.
const char* const kCompanionSuffixes[] = {"-journal", "-wal", "-shm"};

// Whether the file is empty (a database still to be made) or starts as
// every SQLite database does. Anything else is set aside before SQLite
// opens it, which would remove a journal beside it that it cannot read.
bool startsAsADatabase(const QString& path) {
  // The length is given because the mark ends in a zero byte, where a plain text constructor would
  // stop after 15 characters.
  static const QByteArray kMagic("SQLite format 3\0", 16);
  QFile file(path);
  if (!file.exists()) return true;
  if (!file.open(QIODevice::ReadOnly)) return true;  // SQLite says why
  return file.size() == 0 || file.read(kMagic.size()) == kMagic;
}

}  // namespace

// Makes a fresh query on the current connection, since closeConnection leaves the members without
// one. Damage that shows while preparing is noted like damage from running a statement.
bool KMO_MD_ThumbCacheSQLWriter::prepared(QSqlQuery& query, const char* statement) {
  query = QSqlQuery(database);
  if (query.prepare(QString::fromLatin1(statement))) return true;
  noteError(query.lastError());
  return false;
}

KMO_MD_ThumbCacheSQLWriter::KMO_MD_ThumbCacheSQLWriter(int connection)
    : connectionName(QStringLiteral("ThumbCacheSQLWriter%1").arg(connection)) {}

KMO_MD_ThumbCacheSQLWriter::~KMO_MD_ThumbCacheSQLWriter() { closeConnection(); }

void KMO_MD_ThumbCacheSQLWriter::closeConnection() {
  open = false;
  updateLastAccess = QSqlQuery();
  selectByKey = QSqlQuery();
  updateKey = QSqlQuery();
  closeThumbDb(database, connectionName);
}

bool KMO_MD_ThumbCacheSQLWriter::run(const QString& statement) {
  QSqlQuery query(database);
  const bool ok = query.exec(statement);
  if (!ok) noteError(query.lastError());
  query.finish();
  return ok;
}

// Raises the flag but does not lower it, so a later harmless error cannot hide damage;
// openAndSetUp starts it afresh.
void KMO_MD_ThumbCacheSQLWriter::noteError(const QSqlError& error) {
  if (thumbDbDamageError(error)) damaged = true;
}

// When this answers false, callers still run their statements, each committing by itself, and must
// skip endTransaction.
bool KMO_MD_ThumbCacheSQLWriter::beginTransaction() {
  return database.driver()->hasFeature(QSqlDriver::Transactions) && database.transaction();
}

// With ok false no commit is tried and everything since beginTransaction is undone. A commit is
// repeated for up to 2 s while other connections are in the way.
bool KMO_MD_ThumbCacheSQLWriter::endTransaction(bool ok) {
  if (ok && thumbDbWaiting([this] { return database.commit(); }, [this] { return database.lastError(); }, [] {},
                           kWriteLockWaits))
    return true;
  // A transaction left open would swallow every later write of the
  // connection.
  database.rollback();
  return false;
}

QString KMO_MD_ThumbCacheSQLWriter::reopenDB(const QString& folder) {
  closeConnection();
  path.clear();
  const QFileInfo dir(folder);
  // The folder itself must be writable, as SQLite creates its journals beside the database.
  if (folder.isEmpty() || !dir.exists() || !dir.isDir() || !dir.isWritable()) return QString();
  path = QDir(folder).filePath(QString::fromLatin1(kThumbDbFileName));
  bool emptyData = false;
  open = openAndSetUp(emptyData);
  // One more attempt, and only for damage: a file that is merely locked or not accessible stays in
  // place.
  if (!open && damaged && setAsideDamaged()) open = openAndSetUp(emptyData);
  // Has to follow the opening, as purge refuses to work while open is false. It also updates the
  // version row, so that the next opening keeps its entries.
  if (open && emptyData) purge(true);
  return open ? path : QString();
}

bool KMO_MD_ThumbCacheSQLWriter::openAndSetUp(bool& emptyData) {
  // Judged anew at each attempt, otherwise the damage of the file just set aside would condemn its
  // replacement.
  damaged = !startsAsADatabase(path);
  if (damaged) return false;
  // Made before SQLite opens it, so that the journals SQLite makes beside
  // it take its mode.
  kmo_make_private_file(path);
  for (const char* suffix : kCompanionSuffixes)
    if (QFileInfo::exists(path + QLatin1String(suffix))) kmo_make_private_file(path + QLatin1String(suffix));
  database = openThumbDb(connectionName, path, QStringLiteral("cache=shared"));
  if (!database.isOpen()) {
    noteError(database.lastError());
    return false;
  }
  return setUp(emptyData);
}

bool KMO_MD_ThumbCacheSQLWriter::setAsideDamaged() {
  // Closed first, so that this connection no longer uses the file while it and its journals are
  // renamed.
  closeConnection();
  const QString aside = kmo_set_aside_damaged_file(path);
  if (aside.isEmpty()) {
    qWarning().noquote() << QStringLiteral("Thumbnail database %1 is damaged and cannot be set aside").arg(path);
    return false;
  }
  // A journal belongs to the file it was written for: it goes with it.
  for (const char* suffix : kCompanionSuffixes)
    if (QFileInfo::exists(path + QLatin1String(suffix)))
      QFile::rename(path + QLatin1String(suffix), aside + QLatin1String(suffix));
  qWarning().noquote() << QStringLiteral("Thumbnail database %1 is damaged: kept as %2, a new one is made")
                              .arg(path, aside);
  return true;
}

bool KMO_MD_ThumbCacheSQLWriter::setUp(bool& emptyData) {
  bool ok = true;
  // Run ahead of the transaction, inside which SQLite ignores a change of foreign_keys. With run
  // on the left of the && each statement is executed even after a failure, so its error can still
  // reveal damage.
  for (const char* pragma : kPragmas) ok = run(QString::fromLatin1(pragma)) && ok;
  // The tables and the version row are made in one transaction, which is
  // only committed when the whole set-up succeeded: a file the writer cannot
  // use, or whose damage shows half-way, is left as it was (and set aside
  // byte for byte when it is damaged).
  const bool transaction = beginTransaction();
  ok = run(QStringLiteral("CREATE TABLE IF NOT EXISTS dbversion (version integer)")) && ok;
  QSqlQuery version(database);
  if (version.exec(QStringLiteral("select version from dbversion limit 1")) && version.next()) {
    const int stored = version.value(0).toInt();
    qDebug() << "Existing thumbsdb version:" << stored;
    // A stored version of 0 or less is not taken for another version, and its entries are kept.
    emptyData = stored > 0 && stored != kVersion;
  } else {
    version.finish();
    // A failure here does not fail the set-up: the next one finds no version row and inserts it
    // then.
    run(QStringLiteral("INSERT INTO dbversion (version) values (%1)").arg(kVersion));
  }
  version.finish();
  for (const char* table : kTables) ok = run(QString::fromLatin1(table)) && ok;
  // Prepared after the tables are made, because in a new file the statements would not compile
  // before.
  ok = prepared(updateLastAccess, "UPDATE lastaccess set filela=:filela where ID=:ID") && ok;
  ok = prepared(selectByKey, "SELECT ID, filesize, created, lastmod from metadata WHERE filekey=:filekey") && ok;
  ok = prepared(updateKey, "UPDATE metadata set filekey=:filekey where ID=:ID") && ok;
  return transaction ? endTransaction(ok) : ok;
}

// Replaces the entry of the job's file: the old row goes, then three inserts under one new ID are
// committed together, so no thumbnail is left without its key or access time.
bool KMO_MD_ThumbCacheSQLWriter::put(const MetadataQueueItem& job, const QSharedPointer<MetadataDBCacheItem>& thumb,
                                     int makingMs, qint64 now) {
  const QFileInfo file = KMO_MD_ThumbCacheSQLReader::jobFile(job);
  const QString key = KMO_MD_ThumbCacheSQLReader::key(file);
  qint64 created = 0, modified = 0;
  // Checked before anything is deleted, so a file that cannot be looked at leaves its old entry
  // untouched.
  if (!open || key.isEmpty() || !thumb || !KMO_MD_ThumbCacheSQLReader::recordedTimes(file, created, modified))
    return false;
  const std::atomic<int>& reads = KMO_RuntimeConfig::instance().dbReadsInProgress;
  // Gives readers 50 ms at most and then goes on even if some are still busy; the lock waits below
  // cover the rest.
  for (int i = 0; i < kReadWaits && reads.load() != 0; ++i) QThread::msleep(kReadWaitMs);
  const qint64 old = selectID(key);
  // Done before the transaction below begins, as deleteID opens its own and SQLite does not nest
  // them.
  if (old >= 0) deleteID(old);

  const bool transaction = beginTransaction();
  QSqlQuery metadata(database);
  bool ok = metadata.prepare(QStringLiteral(
      "INSERT INTO metadata(ID, filekey, filesize, created, lastmod)VALUES(NULL, :filekey, :filesize, :created,"
      ":lastmod)"));
  metadata.bindValue(QStringLiteral(":filekey"), key);
  metadata.bindValue(QStringLiteral(":filesize"), qint64(file.size()));
  metadata.bindValue(QStringLiteral(":created"), created);
  metadata.bindValue(QStringLiteral(":lastmod"), modified);
  ok = ok && thumbDbExecWaiting(metadata, kWriteLockWaits);
  // Taken at once, since the next insert on this connection would change the last ID.
  const qint64 id = ok ? metadata.lastInsertId().toLongLong() : -1;

  QSqlQuery access(database);
  ok = ok && access.prepare(QStringLiteral(
                 "INSERT INTO lastaccess(ID, filela, added, proctime) VALUES(:ID, :filela,:added, :proctime)"));
  access.bindValue(QStringLiteral(":ID"), id);
  access.bindValue(QStringLiteral(":filela"), now);
  access.bindValue(QStringLiteral(":added"), now);
  access.bindValue(QStringLiteral(":proctime"), qint32(makingMs));
  ok = ok && thumbDbExecWaiting(access, kWriteLockWaits);

  QSqlQuery thumbs(database);
  ok = ok && thumbs.prepare(QStringLiteral(
                 "INSERT INTO thumbs(ID, width, height, pitch, nativeorientation, compression, thumbnail) VALUES(:ID, "
                 ":width, :height, :pitch, :nativeorientation, :compression, :thumbnail)"));
  thumbs.bindValue(QStringLiteral(":ID"), id);
  thumbs.bindValue(QStringLiteral(":width"), thumb->width);
  thumbs.bindValue(QStringLiteral(":height"), thumb->height);
  thumbs.bindValue(QStringLiteral(":pitch"), thumb->pitch);
  thumbs.bindValue(QStringLiteral(":nativeorientation"), thumb->nativeOrientation);
  thumbs.bindValue(QStringLiteral(":compression"), thumb->compression);
  thumbs.bindValue(QStringLiteral(":thumbnail"), thumb->thumbnail);
  ok = ok && thumbDbExecWaiting(thumbs, kWriteLockWaits);
  // All three are finished before the commit, which SQLite refuses while a write statement is
  // still running.
  metadata.finish();
  access.finish();
  thumbs.finish();
  return transaction ? endTransaction(ok) : ok;
}

// An answer of -1 alone does not tell a missing row from a failed look-up; `failed` does. It is
// true when closed or when the query fails, and false for a key that is too short.
qint64 KMO_MD_ThumbCacheSQLWriter::selectID(const QString& key, bool* failed) {
  if (failed) *failed = !open;
  if (!open || key.size() < kWriterLeastKeyLength) return -1;
  selectByKey.bindValue(QStringLiteral(":filekey"), key);
  if (!thumbDbExecWaiting(selectByKey, kWriteLockWaits)) {
    if (failed) *failed = true;
    return -1;
  }
  const qint64 id = selectByKey.next() ? selectByKey.value(0).toLongLong() : -1;
  selectByKey.finish();
  return id;
}

qint64 KMO_MD_ThumbCacheSQLWriter::selectID(const MetadataQueueItem& job) {
  return selectID(KMO_MD_ThumbCacheSQLReader::key(KMO_MD_ThumbCacheSQLReader::jobFile(job)));
}

bool KMO_MD_ThumbCacheSQLWriter::updatePath(const MetadataQueueItem& job) {
  // In this job, file is the old path and pairedFile the new one. They are hashed as text, because
  // the file-based key is empty once the old file is gone; so they must be absolute to match what
  // put stored.
  const QString oldKey = KMO_MD_ThumbCacheSQLReader::key(job.file.filePath());
  const QString newKey = KMO_MD_ThumbCacheSQLReader::key(job.pairedFile.filePath());
  if (!open) return false;
  // A rename that only changes letter case, such as IMG.JPG to img.jpg, keeps its key and needs no
  // write.
  if (oldKey == newKey) return true;
  bool failed = false;
  const qint64 id = selectID(oldKey, &failed);
  // Without a stored row there is nothing to move, which counts as success; a look-up that failed
  // does not.
  if (id < 0) return !failed;
  updateKey.bindValue(QStringLiteral(":ID"), id);
  updateKey.bindValue(QStringLiteral(":filekey"), newKey);
  const bool moved = thumbDbExecWaiting(updateKey, kWriteLockWaits);
  updateKey.finish();
  return moved;
}

// The result is not reported: a lost update merely makes the thumbnail look older to cacheCleanup.
void KMO_MD_ThumbCacheSQLWriter::updateLA(qint64 id, qint64 time) {
  if (!open) return;
  updateLastAccess.bindValue(QStringLiteral(":ID"), id);
  updateLastAccess.bindValue(QStringLiteral(":filela"), time);
  thumbDbExecWaiting(updateLastAccess, kWriteLockWaits);
  updateLastAccess.finish();
}

// Only the metadata row is named; the cascade removes the rest. An ID that is not stored also
// counts as success.
bool KMO_MD_ThumbCacheSQLWriter::deleteID(qint64 id) {
  if (!open) return false;
  const bool transaction = beginTransaction();
  QSqlQuery query(database);
  bool ok = query.prepare(QStringLiteral("DELETE FROM metadata where ID=:ID"));
  query.bindValue(QStringLiteral(":ID"), id);
  ok = ok && thumbDbExecWaiting(query, kWriteLockWaits);
  query.finish();
  return transaction ? endTransaction(ok) : ok;
}

// Estimates how many of the least recently used entries make up the missing room. With 1000 MiB,
// 300 to free, 64000 pages of which 16000 are free, and 3000 rows: 750 MiB are used and 250 spare,
// a row takes 0.25, so 50 / 0.25 = 200 rows go. False means that the search or a deletion failed,
// not that nothing was needed.
bool KMO_MD_ThumbCacheSQLWriter::cacheCleanup(int sizeMiB, int toFreeMiB, bool mayCompact) {
  const float pages = float(thumbDbNumber(database, QStringLiteral("pragma page_count"), 64));
  const float freePages = float(thumbDbNumber(database, QStringLiteral("pragma freelist_count"), -1));
  // A free-page count the file cannot have comes from a damaged header: it
  // tells nothing about the room inside, and nothing is deleted for it.
  if (freePages < -1 || freePages > pages) return true;
  const float rows = float(thumbDbNumber(database, QStringLiteral("select count(*) from metadata"), -1));
  const float usedMiB = (pages - freePages) / pages * float(sizeMiB);
  const float spareMiB = float(sizeMiB) - usedMiB;
  if (spareMiB > float(toFreeMiB)) return true;
  // The lower bound keeps the next division away from zero and negative sizes. With pages in use
  // but no rows the size is infinite, so wanted becomes 0 and nothing is deleted.
  const float perRow = qMax(usedMiB / rows, 0.001f);
  const float wanted = (float(toFreeMiB) - spareMiB) / perRow;
  if (!(wanted >= float(kLeastCleanupRows))) return true;  // also when the numbers make none
  // Limited before the conversion, as turning a float beyond int's range into an int is undefined.
  const int count = wanted < float(std::numeric_limits<int>::max()) ? int(wanted) : std::numeric_limits<int>::max();
  qDebug() << "Thumbs db cleanup, rcount=" << rows << "To free=" << count;

  QSqlQuery oldest(database);
  if (!oldest.exec(QStringLiteral("select ID from lastaccess order by filela asc limit %1").arg(count))) return false;
  // The IDs are collected first because each deletion cascades into lastaccess, the very table the
  // select walks through.
  std::vector<qint64> ids;
  while (oldest.next()) ids.push_back(oldest.value(0).toLongLong());
  oldest.finish();
  // Each deletion commits on its own, so a failure half-way keeps the room already gained.
  for (qint64 id : ids)
    if (!deleteID(id)) return false;
  // Deleting only marks pages as free; the file shrinks here. No transaction is open at this
  // point, which VACUUM requires.
  if (count > kCompactAfterRows && mayCompact) run(QStringLiteral("VACUUM"));
  return true;
}

// Empties the dependent tables before metadata, and tries each delete even if another failed.
bool KMO_MD_ThumbCacheSQLWriter::purge(bool resetVersion) {
  if (!open || !database.isValid() || !database.isOpen()) return false;
  bool ok = run(QStringLiteral("delete from lastaccess"));
  ok = run(QStringLiteral("delete from thumbs")) && ok;
  ok = run(QStringLiteral("delete from metadata")) && ok;
  // If this update fails the old version stays on record, and the next reopenDB purges again.
  if (resetVersion) run(QStringLiteral("UPDATE dbversion set version=%1").arg(kVersion));
  return ok;
}

// Must not be called inside a transaction, where SQLite refuses to compact.
bool KMO_MD_ThumbCacheSQLWriter::vacuum() {
  if (!open || !database.isValid() || !database.isOpen()) return false;
  return run(QStringLiteral("vacuum"));
}
