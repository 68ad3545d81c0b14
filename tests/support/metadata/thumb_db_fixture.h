#pragma once
// A thumbnail database in a temporary folder for the database cases and
// benchmarks: files to store thumbnails for, jobs for them, small stored
// rows, and a look into the file through a connection of its own.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include "metadata/metadata_db_cache_item.h"
#include "metadata/metadata_queue_item.h"
#include "metadata/thumb_db_connection.h"
#include "vocab/kmo_fileinfoex.h"

namespace kmo::test {

inline MetadataQueueItem thumbDbJob(const QString& path) {
  MetadataQueueItem job;
  job.flags = MDQ_THUMB;
  job.file = KMO_FileInfoEx(QFileInfo(path));
  return job;
}

// A stored thumbnail of raw rows: width x 2 pixels whose bytes all hold
// `shade`.
inline SharedMetadataDBCacheItem rowsThumb(int width, char shade) {
  SharedMetadataDBCacheItem thumb(new MetadataDBCacheItem);
  thumb->width = width;
  thumb->height = 2;
  thumb->pitch = 4 * width;
  thumb->compression = MDB_RAW_ROWS;
  thumb->nativeOrientation = 1;
  thumb->thumbnail = QByteArray(thumb->pitch * thumb->height, shade);
  return thumb;
}

class ThumbDbFolder {
 public:
  // `sub` names a folder inside the temporary one that holds the database.
  explicit ThumbDbFolder(const QString& sub = QStringLiteral("db")) {
    dbFolder_ = dir_.filePath(sub);
    QDir().mkpath(dbFolder_);
    QDir().mkpath(dir_.filePath(QStringLiteral("files")));
  }
  const QString& dbFolder() const { return dbFolder_; }
  QString dbFile() const { return QDir(dbFolder_).filePath(QString::fromLatin1(kThumbDbFileName)); }

  // Makes a file of the given size; its path.
  QString addFile(const QString& name, int bytes = 64) const {
    const QString path = dir_.filePath(QStringLiteral("files/") + name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(QByteArray(bytes, 'x'));
    return path;
  }
  QStringList addFiles(int count) const {
    QStringList paths;
    for (int i = 0; i < count; ++i) paths << addFile(QStringLiteral("IMG_%1.CR2").arg(i, 4, 10, QLatin1Char('0')));
    return paths;
  }

  // Column 0 of the first row of a statement, through a connection of the
  // calling thread that is closed again; -1 when it fails.
  qint64 number(const QString& statement) const {
    const QString name = QStringLiteral("ThumbDbTestLook");
    qint64 value = -1;
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
      db.setDatabaseName(dbFile());
      if (db.open()) value = thumbDbNumber(db, statement, -1);
      db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return value;
  }
  bool exec(const QString& statement) const {
    const QString name = QStringLiteral("ThumbDbTestLook");
    bool ok = false;
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
      db.setDatabaseName(dbFile());
      if (db.open()) {
        QSqlQuery query(db);
        ok = query.exec(statement);
      }
      db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
  }
  // Stores an entry of `blobBytes` per file directly, in one transaction,
  // the file's last access being its place in the list; the tables must
  // exist. True when all went in.
  bool seed(const QStringList& files, int blobBytes) const {
    const QString name = QStringLiteral("ThumbDbTestSeed");
    bool ok = false;
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
      db.setDatabaseName(dbFile());
      ok = db.open() && db.transaction();
      for (int i = 0; ok && i < files.size(); ++i) ok = seedOne(db, files[i], i, blobBytes);
      ok = ok && db.commit();
      db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
  }
  qint64 rows(const char* table) const {
    return number(QStringLiteral("select count(*) from %1").arg(QString::fromLatin1(table)));
  }

 private:
  static bool seedOne(QSqlDatabase& db, const QString& file, int lastAccess, int blobBytes) {
    QSqlQuery query(db);
    query.prepare(QStringLiteral("INSERT INTO metadata(filekey, filesize) VALUES(:key, 64)"));
    query.bindValue(QStringLiteral(":key"), QString::fromLatin1(QCryptographicHash::hash(
                                                file.toLower().toUtf8(), QCryptographicHash::Sha256).toBase64()));
    if (!query.exec()) return false;
    const qint64 id = query.lastInsertId().toLongLong();
    query.prepare(QStringLiteral("INSERT INTO lastaccess(ID, filela, added, proctime) VALUES(:ID, :la, :la, 1)"));
    query.bindValue(QStringLiteral(":ID"), id);
    query.bindValue(QStringLiteral(":la"), lastAccess);
    if (!query.exec()) return false;
    query.prepare(QStringLiteral("INSERT INTO thumbs(ID, compression, thumbnail) VALUES(:ID, 0, :bytes)"));
    query.bindValue(QStringLiteral(":ID"), id);
    query.bindValue(QStringLiteral(":bytes"), QByteArray(blobBytes, 'a'));
    return query.exec();
  }

  QTemporaryDir dir_;
  QString dbFolder_;
};

}  // namespace kmo::test
