#pragma once
// What the thumbnail database's writer and readers share: the file name,
// the SQLite URI of a connection, the making and releasing of a connection
// on the calling thread, and reading one number from a statement.
//
// Qt SQL ties a connection to the thread that made it, so each connection
// is made, opened, used and closed by the one thread that uses it.
#include <QSqlDatabase>
#include <QSqlError>

#include <functional>
#include <QString>

class QSqlQuery;

// The database file in its folder.
inline const char kThumbDbFileName[] = "KMOThumbs.db";

// The SQLite URI that opens `path` with the query (e.g. "cache=shared"):
// a local-file URL whose path is percent-encoded, so that blanks, "#", "?",
// "%" and non-ASCII letters in folder names reach the file system as they
// are.
QString thumbDbUri(const QString& path, const QString& query);

// Registers a connection of the SQLite driver under `name` on the calling
// thread and opens `path` through its URI; the handle, open or not.
QSqlDatabase openThumbDb(const QString& name, const QString& path, const QString& query);

// Closes the connection and unregisters its name; the handle is left
// invalid. Every statement on it must have been released before.
void closeThumbDb(QSqlDatabase& db, const QString& name);

// Runs a prepared statement; while the shared cache answers that a table
// is locked by another connection's statement, tries again every 10 ms,
// `waits` times at most (five by default: as long as a store waits for
// reads). False when it failed.
bool thumbDbExecWaiting(QSqlQuery& query, int waits = 5);

// The same for any step: `attempt` until it succeeds, its error is no lock
// answer or `waits` waits have passed; `beforeAgain` runs before each wait.
bool thumbDbWaiting(const std::function<bool()>& attempt, const std::function<QSqlError()>& lastError,
                    const std::function<void()>& beforeAgain, int waits);

// Whether an error says that the file is damaged or is no database at all
// (SQLite's "corrupt" and "not a database" answers).
bool thumbDbDamageError(const QSqlError& error);

// Column 0 of the first row of a statement run as it is, or `fallback` when
// it fails or yields no row; the statement is finished.
qint64 thumbDbNumber(QSqlDatabase& db, const QString& statement, qint64 fallback);
