#include "metadata/thumb_db_connection.h"

#include <QSqlQuery>
#include <QUrl>
#include <QVariant>

QString thumbDbUri(const QString& path, const QString& query) {
  QUrl url = QUrl::fromLocalFile(path);
  url.setQuery(query);
  return url.toString(QUrl::FullyEncoded);
}

QSqlDatabase openThumbDb(const QString& name, const QString& path, const QString& query) {
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
  db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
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
