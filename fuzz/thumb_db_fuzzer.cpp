// Fuzz driver of the thumbnail database opened from a damaged file. An
// input is a kind byte, then (for the kinds 1 to 3) the three-byte length
// and the bytes of a file SQLite keeps beside the database (its journal,
// write-ahead log or shared memory), then the database file. The program's
// writer opens the folder as the writer thread does at start-up, then a
// thumbnail is stored, read back by a metadata reader's connection, touched,
// moved to a new name and cleaned up as the program does. The driver checks:
// - a file that is set aside is kept byte for byte (or, with a journal or a
//   log beside it, as SQLite recovered it);
// - a good database (one SQLite finds whole, of the current version, with
//   the tables and indexes the writer makes, with nothing beside it) opens
//   in place with every entry it held, and stores and gives back a
//   thumbnail;
// - a file that neither opens nor is set aside is still there, as it was.
#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unistd.h>

#include "fuzz/input_budget.h"
#include "fuzz/qt_driver.h"
#include "metadata/kmo_md_thumb_cache_sql_reader.h"
#include "metadata/kmo_md_thumb_cache_sql_writer.h"
#include "metadata/metadata_db_cache_item.h"
#include "metadata/metadata_queue_item.h"
#include "metadata/thumb_db_connection.h"
#include "tests/support/metadata/thumb_db_fixture.h"

namespace {

constexpr double kBudgetMs = 5000;
constexpr size_t kMaxInput = 2 << 20;
const char* const kCompanions[] = {"", "-journal", "-wal", "-shm"};

[[noreturn]] void dbFault(const QString& what) {
  std::fprintf(stderr, "THUMBNAIL DATABASE FAULT: %s\n", qPrintable(what));
  std::abort();
}

QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool putFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// What an independent look at the file, which changes nothing in it,
// finds: whether it is a good database and the IDs stored under each key.
struct Look {
  bool good = false;
  QMap<QString, QSet<qint64>> entries;
};

// The names and statements of the tables and indexes of a file.
QMap<QString, QString> schemaOf(QSqlDatabase& db) {
  QMap<QString, QString> schema;
  QSqlQuery q(db);
  if (q.exec(QStringLiteral("SELECT name, sql FROM sqlite_master")))
    while (q.next()) schema[q.value(0).toString()] = q.value(1).toString();
  return schema;
}

// The schema of a database the writer makes itself.
const QMap<QString, QString>& writersSchema() {
  static const QMap<QString, QString> schema = [] {
    QTemporaryDir dir;
    {
      KMO_MD_ThumbCacheSQLWriter writer(0);
      writer.reopenDB(dir.path());
    }
    QMap<QString, QString> made;
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("ThumbDbFuzzSchema"));
      db.setDatabaseName(dir.filePath(QString::fromLatin1(kThumbDbFileName)));
      if (db.open()) made = schemaOf(db);
      db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("ThumbDbFuzzSchema"));
    return made;
  }();
  return schema;
}

Look look(const QString& path) {
  Look l;
  const QString name = QStringLiteral("ThumbDbFuzzLook");
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY"));
    db.setDatabaseName(thumbDbUri(path, QStringLiteral("mode=ro&immutable=1")));
    if (db.open()) {
      QSqlQuery q(db);
      const bool whole = q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next() &&
                         q.value(0).toString() == QLatin1String("ok") && !q.next();
      q.finish();
      const bool current = whole && q.exec(QStringLiteral("select version from dbversion limit 1")) && q.next() &&
                           q.value(0).toInt() == KMO_MD_ThumbCacheSQLWriter::kVersion;
      q.finish();
      const bool own = current && schemaOf(db) == writersSchema();
      if (own && q.exec(QStringLiteral("SELECT ID, filekey FROM metadata"))) {
        l.good = true;
        while (q.next()) l.entries[q.value(1).toString()].insert(q.value(0).toLongLong());
      }
      q.finish();
      db.close();
    }
  }
  QSqlDatabase::removeDatabase(name);
  return l;
}

// A store, a read through a reader's connection, a touch, a rename and a
// cleanup, as the writer thread and a metadata worker do them.
void useDatabase(KMO_MD_ThumbCacheSQLWriter& writer, const QString& path, const QString& folder, bool good) {
  const QString image = folder + QStringLiteral("/IMG_0001.CR2");
  if (!putFile(image, QByteArray(64, 'r'))) return;
  const MetadataQueueItem job = kmo::test::thumbDbJob(image);
  const SharedMetadataDBCacheItem thumb = kmo::test::rowsThumb(3, '\x5a');
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  const bool stored = writer.put(job, thumb, 120, now);
  if (good && !stored) dbFault(QStringLiteral("a good database did not store a thumbnail"));

  {
    KMO_MD_ThumbCacheSQLReader reader(1);
    reader.reopenDB(1, path);
    qint64 stale = -1;
    const std::unique_ptr<MetadataDBCacheItem> row(reader.get(job, stale));
    if (good && (!row || row->thumbnail != thumb->thumbnail || row->width != thumb->width ||
                 row->pitch != thumb->pitch))
      dbFault(QStringLiteral("a thumbnail stored in a good database is not read back"));
    if (row) writer.updateLA(row->id, now + 1);
    reader.close();
  }

  MetadataQueueItem renamed = job;
  renamed.pairedFile = QFileInfo(folder + QStringLiteral("/IMG_0002.CR2"));
  writer.updatePath(renamed);
  writer.selectID(renamed);
  const int sizeMiB = int(QFileInfo(path).size() >> 20) + 1;
  writer.cacheCleanup(sizeMiB, sizeMiB, true);
}

// A folder of the process's own, in memory where the machine has a
// memory file system: SQLite syncs every commit.
QString scratchRoot() {
  const QString base = QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm")
                                                                          : QStringLiteral("/tmp");
  return QStringLiteral("%1/kmo_fuzz_thumb_db_%2").arg(base).arg(getpid());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kmo::fuzz::startQtCore("kmo_fuzz_thumb_db");
  std::atexit([] { QDir(scratchRoot()).removeRecursively(); });  // the scratch folder goes with the run
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > kMaxInput) return 0;
  const kmo::fuzz::BudgetScope budget(kBudgetMs, "a thumbnail database opened and used");
  const unsigned kind = data[0] & 3;
  size_t at = 1;
  QByteArray companion;
  if (kind) {
    if (size < 4) return 0;
    const size_t length = std::min<size_t>((size_t(data[1]) << 16) | (size_t(data[2]) << 8) | data[3], size - 4);
    companion = QByteArray(reinterpret_cast<const char*>(data + 4), int(length));
    at = 4 + length;
  }
  const QByteArray database(reinterpret_cast<const char*>(data + at), int(size - at));

  const QString root = scratchRoot();
  QDir(root).removeRecursively();
  const QString folder = root + QStringLiteral("/db");
  QDir().mkpath(folder);
  const QString file = folder + QStringLiteral("/") + QString::fromLatin1(kThumbDbFileName);
  if (!putFile(file, database) || (kind && !putFile(file + QLatin1String(kCompanions[kind]), companion)))
    return 0;  // no room for the scratch files: nothing to learn
  const Look before = kind ? Look() : look(file);

  KMO_MD_ThumbCacheSQLWriter writer(0);
  const QString opened = writer.reopenDB(folder);
  const QStringList aside =
      QDir(folder).entryList({QStringLiteral("KMOThumbs.db.damaged-*")}, QDir::Files, QDir::Name);
  // SQLite applies a journal or a write-ahead log found beside the file
  // when it opens it, before any damage shows: then the file set aside is
  // what it made of the two.
  for (const QString& name : aside)
    if (!kind && fileBytes(folder + QStringLiteral("/") + name) != database)
      dbFault(QStringLiteral("a damaged file set aside as %1 is not kept byte for byte").arg(name));
  if (before.good && !aside.isEmpty()) dbFault(QStringLiteral("a good database was set aside"));
  if (opened.isEmpty()) {
    if (before.good) dbFault(QStringLiteral("a good database was refused"));
    if (aside.isEmpty() && !QFileInfo::exists(file))
      dbFault(QStringLiteral("a database that was neither opened nor set aside is gone"));
    if (aside.isEmpty() && !kind && fileBytes(file) != database)
      dbFault(QStringLiteral("a database the writer refused was changed"));
    return 0;
  }
  for (auto entry = before.entries.constBegin(); entry != before.entries.constEnd(); ++entry) {
    if (entry.key().size() < 30) continue;
    if (!entry.value().contains(writer.selectID(entry.key())))
      dbFault(QStringLiteral("the entry stored under the key %1 is gone from a good database").arg(entry.key()));
  }
  useDatabase(writer, opened, root, before.good);
  writer.closeConnection();
  return 0;
}
