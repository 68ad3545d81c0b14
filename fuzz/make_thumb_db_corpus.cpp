// Writes the seed corpus of the thumbnail database driver: databases made
// by the program's writer (new, with entries, with small pages so that a
// seed is a few kilobytes), of older and unknown versions, of another
// program's tables, caught in the middle of a transaction with their hot
// journal or with an unmerged write-ahead log, cut and overwritten. Each
// seed is the driver's kind byte, the file beside the database (when there
// is one) with its three-byte length, then the database.
#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "fuzz/corpus_files.h"
#include "metadata/kmo_md_thumb_cache_sql_writer.h"
#include "metadata/metadata_db_cache_item.h"
#include "metadata/thumb_db_connection.h"
#include "tests/support/metadata/thumb_db_fixture.h"

namespace {

QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs statements on a connection of its own to `path`; `during` runs while
// it is still open (after the statements), e.g. to copy the files then.
bool withConnection(const QString& path, const QStringList& statements,
                    const std::function<void()>& during = {}) {
  const QString name = QStringLiteral("ThumbDbCorpus");
  bool ok = true;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    ok = db.open();
    for (const QString& statement : statements) {
      QSqlQuery q(db);
      ok = ok && q.exec(statement);
      if (!ok) std::fprintf(stderr, "statement failed: %s\n", qPrintable(statement));
    }
    if (during) during();
    db.close();
  }
  QSqlDatabase::removeDatabase(name);
  return ok;
}

// A database folder made by the writer, with `entries` thumbnails stored
// for files of a folder beside it; a page size is set first when given.
class Made {
 public:
  explicit Made(int entries, int pageSize = 0, int version = 0) {
    const QString db = dir_.filePath(QStringLiteral("db"));
    QDir().mkpath(db);
    file_ = db + QStringLiteral("/") + QString::fromLatin1(kThumbDbFileName);
    if (pageSize)
      withConnection(file_, {QStringLiteral("PRAGMA page_size = %1").arg(pageSize),
                             QStringLiteral("CREATE TABLE IF NOT EXISTS dbversion (version integer)")});
    KMO_MD_ThumbCacheSQLWriter writer(0);
    writer.reopenDB(db);
    for (int i = 0; i < entries; ++i) {
      const QString image = dir_.filePath(QStringLiteral("IMG_%1.CR2").arg(i, 4, 10, QLatin1Char('0')));
      QFile f(image);
      if (f.open(QIODevice::WriteOnly)) f.write(QByteArray(100 + i, 'x'));
      f.close();
      SharedMetadataDBCacheItem thumb = kmo::test::rowsThumb(4 + i, char('a' + i));
      if (i % 2) thumb->compression = MDB_JPEG_90;
      thumb->nativeOrientation = 1 + i % 8;
      writer.put(kmo::test::thumbDbJob(image), thumb, 100 + i, 1600000000 + i);
    }
    writer.closeConnection();
    if (version) withConnection(file_, {QStringLiteral("UPDATE dbversion set version=%1").arg(version)});
  }
  const QString& file() const { return file_; }
  QByteArray bytes() const { return fileBytes(file_); }

 private:
  QTemporaryDir dir_;
  QString file_;
};

std::vector<uint8_t> seed(int kind, const QByteArray& companion, const QByteArray& database) {
  std::vector<uint8_t> out = {uint8_t(kind)};
  if (kind) {
    out.push_back(uint8_t(companion.size() >> 16));
    out.push_back(uint8_t(companion.size() >> 8));
    out.push_back(uint8_t(companion.size()));
    out.insert(out.end(), companion.begin(), companion.end());
  }
  out.insert(out.end(), database.begin(), database.end());
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string dir = kmo::fuzz::corpus_folder(argc, argv);
  if (dir.empty()) return 2;
  QCoreApplication app(argc, argv);
  int written = 0;
  bool ok = true;
  const auto addSeed = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
    ok = kmo::fuzz::write_file(dir + "/" + name, bytes) && ok;
    ++written;
  };

  addSeed("new", seed(0, {}, Made(0).bytes()));
  addSeed("entries", seed(0, {}, Made(3).bytes()));
  addSeed("small_pages", seed(0, {}, Made(3, 512).bytes()));
  addSeed("small_pages_many", seed(0, {}, Made(40, 1024).bytes()));
  addSeed("version_1", seed(0, {}, Made(2, 512, 1).bytes()));
  addSeed("version_0", seed(0, {}, Made(2, 512, -1).bytes()));
  {
    // Another program's database under the same name.
    QTemporaryDir other;
    const QString path = other.filePath(QStringLiteral("other.db"));
    withConnection(path, {QStringLiteral("PRAGMA page_size = 512"),
                          QStringLiteral("CREATE TABLE metadata(name TEXT, value BLOB)"),
                          QStringLiteral("CREATE TABLE dbversion(version TEXT)"),
                          QStringLiteral("INSERT INTO dbversion VALUES('two')"),
                          QStringLiteral("INSERT INTO metadata VALUES('a', x'0102')")});
    QByteArray bytes = fileBytes(path);
    addSeed("other_tables", seed(0, {}, bytes));
    // The same with the version table's page broken: the damage shows only
    // once the writer reads the version.
    if (bytes.size() > 2 * 512) bytes[2 * 512] = '\x01';
    addSeed("other_tables_broken_version", seed(0, {}, bytes));
  }
  {
    // Caught inside a transaction whose changed pages have already reached
    // the file: the journal beside it is hot.
    Made made(6, 512);
    QByteArray database, journal;
    withConnection(made.file(),
                   {QStringLiteral("PRAGMA cache_size = 1"), QStringLiteral("BEGIN"),
                    QStringLiteral("DELETE FROM thumbs"), QStringLiteral("DELETE FROM lastaccess"),
                    QStringLiteral("UPDATE metadata SET filesize = 0")},
                   [&] {
                     database = fileBytes(made.file());
                     journal = fileBytes(made.file() + QStringLiteral("-journal"));
                   });
    addSeed("hot_journal", seed(1, journal, database));
  }
  {
    // A write-ahead log not yet merged into the file.
    Made made(2, 512);
    QByteArray database, wal;
    withConnection(made.file(),
                   {QStringLiteral("PRAGMA journal_mode = WAL"), QStringLiteral("PRAGMA wal_autocheckpoint = 0"),
                    QStringLiteral("INSERT INTO metadata(filekey, filesize) VALUES('%1', 7)")
                        .arg(QString(44, QLatin1Char('k')))},
                   [&] {
                     database = fileBytes(made.file());
                     wal = fileBytes(made.file() + QStringLiteral("-wal"));
                   });
    addSeed("write_ahead_log", seed(2, wal, database));
  }
  {
    const QByteArray good = Made(3, 512).bytes();
    addSeed("cut", seed(0, {}, good.left(good.size() / 2)));
    QByteArray overwritten = good;
    for (int i = 100; i < 612 && i < overwritten.size(); ++i) overwritten[i] = char(i * 7);
    addSeed("page_one_overwritten", seed(0, {}, overwritten));
    addSeed("header_only", seed(0, {}, good.left(100)));
    addSeed("garbage_journal", seed(1, QByteArray(700, '\x33'), good));
    // A free-page count in the header that the file cannot have.
    QByteArray freelist = Made(40, 1024).bytes();
    freelist.replace(36, 4, QByteArray("\xB3\x0E\x22\x70", 4));
    addSeed("free_pages_beyond_file", seed(0, {}, freelist));
  }
  addSeed("empty", seed(0, {}, {}));
  addSeed("not_a_database", seed(0, {}, QByteArray("a text file where the database should be\n")));
  std::printf("%d seed inputs in %s\n", written, dir.c_str());
  return ok ? 0 : 1;
}
