#pragma once
// The read-only side of the thumbnail database that each metadata reader
// asks before it decodes a thumbnail. Its connection is made, opened, used
// and closed by the thread of the metadata reader that owns it: reopenDB
// and get run there, and the worker closes it before its thread ends.
//
// The file key of a file is the Base64 text of the SHA-256 digest of its
// lower-cased absolute path in UTF-8: 44 characters, the same for paths
// that differ only in letter case.
#include <QFileInfo>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

struct MetadataDBCacheItem;
struct MetadataQueueItem;

class KMO_MD_ThumbCacheSQLReader : public QObject {
  Q_OBJECT
 public:
  // connection: the number of the metadata worker that owns the reader; a
  // reader numbered 0 or less never opens.
  explicit KMO_MD_ThumbCacheSQLReader(int connection, QObject* parent = nullptr);
  ~KMO_MD_ThumbCacheSQLReader() override;

  // The stored thumbnail of the job's file as a new record owned by the
  // caller, or null. When a row is stored for the file but the file has
  // changed since, staleId is that row's ID (else -1); when the reader is
  // closed staleId is left as it was.
  MetadataDBCacheItem* get(const MetadataQueueItem& job, qint64& staleId);
  // The row ID stored for the job's file, or -1. With `check`, only a row
  // whose recorded size and times are the file's own counts; found tells
  // whether a row with the key exists at all (untouched when closed).
  qint64 selectID(const MetadataQueueItem& job, bool check, bool& found);
  // Marks the reader closed, releases its statements and closes and
  // unregisters its connection.
  void close();

  // The file key, or an empty text for a file that does not exist.
  static QString key(const QFileInfo& file);
  // The file key of a path as given (lower-cased, nothing else).
  static QString key(const QString& path);
  // The file a job's thumbnail is taken from: the main file when it exists
  // and is readable, else the paired file when that is; else an empty
  // file information.
  static QFileInfo jobFile(const MetadataQueueItem& job);
  // The creation time of a file (its status change time where the file
  // system keeps none) and its modification time, as the database records
  // them: unsigned 32-bit seconds since 1970. Read from the file system
  // directly, without a time-zone conversion. False when the file cannot
  // be looked at.
  static bool recordedTimes(const QFileInfo& file, qint64& created, qint64& modified);

  bool isOpen() const { return open; }
  int connection() const { return connectionNumber; }
  // How many stored thumbnails get has returned.
  int rowsReturned() const { return returned; }

  // The database generation the reader was last opened for; 0 at start.
  int dbver = 0;

 public slots:
  // Stores the generation, closes the connection and, with a database file
  // path, opens it read-only and prepares the two look-ups.
  void reopenDB(int generation, const QString& dbfolder);

 private:
  QSqlQuery selectByKey;
  QSqlQuery selectThumb;
  QSqlDatabase db;
  bool open = false;
  int connectionNumber;
  QString connectionName;
  int returned = 0;
};
