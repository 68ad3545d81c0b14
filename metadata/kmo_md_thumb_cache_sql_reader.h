#pragma once
// The read-only side of the thumbnail database that each metadata reader
// asks before it decodes a thumbnail. This build keeps no thumbnail
// database: the reader remembers the generation and file it was last
// opened for and answers every look-up with "not stored".
#include <QObject>
#include <QString>

struct MetadataDBCacheItem;
struct MetadataQueueItem;

class KMO_MD_ThumbCacheSQLReader : public QObject {
  Q_OBJECT
 public:
  // connection: the number of the metadata worker that owns the reader.
  explicit KMO_MD_ThumbCacheSQLReader(int connection, QObject* parent = nullptr);

  // The stored thumbnail of the job's file as a new record owned by the
  // caller, or null when none is stored; staleId is left as it was.
  MetadataDBCacheItem* get(const MetadataQueueItem& job, qint64& staleId);
  // Marks the reader closed.
  void close();

  bool isOpen() const { return open; }
  int connection() const { return connectionNumber; }
  const QString& databasePath() const { return path; }

  // The database generation the reader was last opened for; 0 at start.
  int dbver = 0;

 public slots:
  // Remembers the generation and the database file (empty: none).
  void reopenDB(int generation, const QString& dbfolder);

 private:
  int connectionNumber;
  QString path;
  bool open = false;
};
