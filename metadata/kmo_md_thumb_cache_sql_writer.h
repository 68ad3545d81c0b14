#pragma once
// The one writer of the thumbnail database. Used from one thread at a
// time: its connection is made and opened by reopenDB on the thread that
// then uses it, and closed there with closeConnection.
//
// The file "KMOThumbs.db" holds, per file key, the file's size and times
// when it was stored (metadata), the last use of the entry (lastaccess)
// and the thumbnail (thumbs); the rows of the last two go with their
// metadata row. Every value from outside is a bound parameter.
#include <QSharedPointer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

struct MetadataDBCacheItem;
struct MetadataQueueItem;

class KMO_MD_ThumbCacheSQLWriter {
 public:
  // The format version of the tables; another positive version stored in
  // a file empties it when it is opened.
  static constexpr int kVersion = 2;

  // connection: 0 for the writer thread's writer, 1 for the clearing
  // action's temporary one.
  explicit KMO_MD_ThumbCacheSQLWriter(int connection);
  ~KMO_MD_ThumbCacheSQLWriter();
  KMO_MD_ThumbCacheSQLWriter(const KMO_MD_ThumbCacheSQLWriter&) = delete;
  KMO_MD_ThumbCacheSQLWriter& operator=(const KMO_MD_ThumbCacheSQLWriter&) = delete;

  // Opens (creating when needed) the database in the folder; the full path
  // of its file, or an empty text when the folder is missing, not a
  // writable directory, or the file cannot be opened or set up. The file
  // and its journal are the user's alone (0600). A file that SQLite finds
  // damaged or no database at all is set aside under another name, with
  // its journal, and a new one is made; one line in the log says so.
  QString reopenDB(const QString& folder);
  // Stores the thumbnail for the job's file, replacing an entry for the
  // same key; makingMs is what it cost to make, now the time in seconds.
  // False when nothing was stored.
  bool put(const MetadataQueueItem& job, const QSharedPointer<MetadataDBCacheItem>& thumb, int makingMs,
           qint64 now);
  // The row ID of a key or of the job's file; -1 when none. `failed` (when
  // given) tells a failed look-up from a key without a row.
  qint64 selectID(const QString& key, bool* failed = nullptr);
  qint64 selectID(const MetadataQueueItem& job);
  // Moves the entry of the job's file path to the key of its paired file
  // path (a rename); the recorded size and times stay. False when an entry
  // stays under the old key (none to move is no failure).
  bool updatePath(const MetadataQueueItem& job);
  // Stamps the row's last access.
  void updateLA(qint64 id, qint64 time);
  // Deletes the row with its last access and thumbnail; true when done.
  bool deleteID(qint64 id);
  // Frees about toFreeMiB of a file of sizeMiB by deleting the least
  // recently used entries; compacts the file after more than 100 deletions
  // when mayCompact. False when a step failed.
  bool cacheCleanup(int sizeMiB, int toFreeMiB, bool mayCompact);
  // Deletes every entry; with resetVersion the version row becomes current.
  bool purge(bool resetVersion);
  bool vacuum();
  // Marks the writer closed; the connection stays until the next reopenDB
  // or closeConnection.
  void close() { open = false; }
  // Marks the writer closed, releases its statements and closes and
  // unregisters its connection. Called by the thread that used it.
  void closeConnection();

  bool isOpen() const { return open; }
  const QString& databasePath() const { return path; }

 private:
  // The steps of reopenDB after the connection is open; true when all
  // succeeded. `emptyData` is set when the stored version asks for it.
  bool setUp(bool& emptyData);
  // Opens the connection on `path` and sets it up; true when open.
  bool openAndSetUp(bool& emptyData);
  // Closes the connection and moves the damaged file and its journals
  // aside; true when the database's name is free again.
  bool setAsideDamaged();
  bool run(const QString& statement);
  // Prepares a statement on the connection; false when it failed.
  bool prepared(QSqlQuery& query, const char* statement);
  // Notes an error that says the file is damaged.
  void noteError(const QSqlError& error);
  bool beginTransaction();
  // Commits when `ok` (trying again while other connections hold the
  // tables), else or when the commit fails rolls back; true when committed.
  bool endTransaction(bool ok);

  QString path;
  QSqlDatabase database;
  bool open = false;
  // Set when a statement since the last open found the file damaged.
  bool damaged = false;
  QSqlQuery updateLastAccess;
  QSqlQuery selectByKey;
  QSqlQuery updateKey;
  QString connectionName;
};
