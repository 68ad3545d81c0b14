#include "metadata/thumb_db_connection.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUrl>
#include <QVariant>

namespace {

constexpr int kLockWaitMs = 10;

// SQLite's "busy", "locked" and "locked by the shared cache" answers: the
// step may succeed when tried again.
bool thumbDbLockError(const QSqlError& error) {
  const QString code = error.nativeErrorCode();
  return code == QLatin1String("5") || code == QLatin1String("6") || code == QLatin1String("262");
}

}  // namespace

bool thumbDbDamageError(const QSqlError& error) {
  bool ok = false;
  const int code = error.nativeErrorCode().toInt(&ok);
  // The primary code is the low byte of an extended one.
  return ok && ((code & 0xff) == 11 || (code & 0xff) == 26);
}

QString thumbDbUri(const QString& path, const QString& query) {
  QUrl url = QUrl::fromLocalFile(path);
  url.setQuery(query);
  return url.toString(QUrl::FullyEncoded);
}

QSqlDatabase openThumbDb(const QString& name, const QString& path, const QString& query) {
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
  // Every statement that meets a lock is tried again by the caller in
  // slices of 10 ms, a bounded number of times. The driver's own wait of
  // 5 s on each attempt would make those few tries last minutes while
  // another program holds the file (within the program the shared cache
  // answers "locked" at once, whatever this wait).
  db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=0"));
  db.setDatabaseName(thumbDbUri(path, query));
  if (db.isValid()) db.open();
  return db;
}

void closeThumbDb(QSqlDatabase& db, const QString& name) {
  if (db.isValid() && db.isOpen()) db.close();
  db = QSqlDatabase();
  if (QSqlDatabase::contains(name)) QSqlDatabase::removeDatabase(name);
}

qint64 thumbDbNumber(QSqlDatabase& db, const QString& statement, qint64 fallback) {
  QSqlQuery query(db);
  qint64 value = fallback;
  if (query.exec(statement) && query.next()) value = query.value(0).toLongLong();
  query.finish();
  return value;
}

bool thumbDbExecWaiting(QSqlQuery& query, int waits) {
  return thumbDbWaiting([&] { return query.exec(); }, [&] { return query.lastError(); }, [&] { query.finish(); },
                        waits);
}

bool thumbDbWaiting(const std::function<bool()>& attempt, const std::function<QSqlError()>& lastError,
                    const std::function<void()>& beforeAgain, int waits) {
  for (int wait = 0;; ++wait) {
    if (attempt()) return true;
    if (wait >= waits || !thumbDbLockError(lastError())) return false;
    beforeAgain();
    QThread::msleep(kLockWaitMs);
  }
}
