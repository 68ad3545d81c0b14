#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <thread>

#include <sys/stat.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>

#include "metadata/kmo_md_thumb_cache_sql_reader.h"
#include "metadata/kmo_md_thumb_cache_sql_writer.h"
#include "metadata/kmo_runtime_config.h"
#include "tests/support/decode/file_bytes.h"
#include "tests/support/log_capture.h"
#include "tests/support/metadata/thumb_db_fixture.h"

using kmo::test::rowsThumb;
using kmo::test::thumbDbJob;
using kmo::test::ThumbDbFolder;

namespace {

// Runs fn on a thread of its own that has given up every capability, so
// that file permissions hold for it even when the tests run as root.
void withoutCapabilities(const std::function<void()>& fn) {
  std::thread thread([&] {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    syscall(SYS_capset, &header, data);
    fn();
  });
  thread.join();
}

// A writer open on the fixture's folder and a reader open on its file.
struct OpenDatabase {
  explicit OpenDatabase(const ThumbDbFolder& folder) : writer(2), reader(3) {
    path = writer.reopenDB(folder.dbFolder());
    reader.reopenDB(1, path);
  }
  MetadataDBCacheItem* read(const QString& file, qint64& staleId) { return reader.get(thumbDbJob(file), staleId); }

  KMO_MD_ThumbCacheSQLWriter writer;
  KMO_MD_ThumbCacheSQLReader reader;
  QString path;
};

}  // namespace

TEST(ThumbsDatabaseKey, Has44CharactersIgnoresCaseAndIsEmptyForAMissingFile) {
  ThumbDbFolder folder;
  const QString path = folder.addFile(QStringLiteral("IMG_0001.CR2"));
  const QString key = KMO_MD_ThumbCacheSQLReader::key(QFileInfo(path));
  EXPECT_EQ(key.size(), 44);
  EXPECT_TRUE(key.endsWith(QLatin1Char('=')));
  EXPECT_EQ(KMO_MD_ThumbCacheSQLReader::key(path.toUpper()), key);
  EXPECT_EQ(KMO_MD_ThumbCacheSQLReader::key(path.toLower()), key);
  EXPECT_NE(KMO_MD_ThumbCacheSQLReader::key(path + QLatin1Char('x')), key);
  EXPECT_TRUE(KMO_MD_ThumbCacheSQLReader::key(QFileInfo(path + QStringLiteral(".gone"))).isEmpty());
}

TEST(ThumbsDatabase, AStoredThumbnailReadsBackUntilTheFileChanges) {
  ThumbDbFolder folder;
  const QString file = folder.addFile(QStringLiteral("IMG_0001.CR2"));
  OpenDatabase db(folder);
  ASSERT_EQ(db.path, folder.dbFile());
  ASSERT_TRUE(db.reader.isOpen());
  SharedMetadataDBCacheItem stored = rowsThumb(3, 'a');
  stored->nativeOrientation = 6;
  db.writer.put(thumbDbJob(file), stored, 700, 1000);

  // A finished read no longer holds the writer back.
  const int readsBefore = KMO_RuntimeConfig::instance().dbReadsInProgress.load();
  qint64 staleId = 99;
  std::unique_ptr<MetadataDBCacheItem> row(db.read(file, staleId));
  ASSERT_TRUE(row);
  EXPECT_EQ(KMO_RuntimeConfig::instance().dbReadsInProgress.load(), readsBefore);
  EXPECT_EQ(staleId, -1);
  EXPECT_EQ(row->id, db.writer.selectID(thumbDbJob(file)));
  EXPECT_EQ(row->width, 3);
  EXPECT_EQ(row->height, 2);
  EXPECT_EQ(row->pitch, 12);
  EXPECT_EQ(row->nativeOrientation, 6);
  EXPECT_EQ(row->compression, MDB_RAW_ROWS);
  EXPECT_EQ(row->thumbnail, QByteArray(24, 'a'));
  EXPECT_EQ(folder.number(QStringLiteral("select proctime from lastaccess")), 700);
  EXPECT_EQ(folder.number(QStringLiteral("pragma page_size")), 16384);  // set before the first table
  EXPECT_EQ(folder.number(QStringLiteral("select filesize from metadata")), 64);
  EXPECT_EQ(folder.number(QStringLiteral("select filela from lastaccess")), 1000);
  EXPECT_EQ(folder.number(QStringLiteral("select added from lastaccess")), 1000);
  EXPECT_EQ(folder.number(QStringLiteral("select count(*) from lastaccess, thumbs, metadata where "
                                         "lastaccess.ID = metadata.ID and thumbs.ID = metadata.ID")),
            1);

  QFile touched(file);
  ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
  touched.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
  touched.close();
  row.reset(db.read(file, staleId));
  EXPECT_FALSE(row);
  EXPECT_GE(staleId, 1);
  EXPECT_EQ(staleId, db.writer.selectID(thumbDbJob(file)));

  // A file that is gone has no key: nothing is found, nothing is stale.
  ASSERT_TRUE(QFile::remove(file));
  staleId = 5;
  row.reset(db.read(file, staleId));
  EXPECT_FALSE(row);
  EXPECT_EQ(staleId, -1);
  db.writer.put(thumbDbJob(file), rowsThumb(3, 'b'), 1, 1);
  EXPECT_EQ(folder.rows("metadata"), 1);

  // Reopened on no folder, the reader is closed and reads nothing.
  db.reader.reopenDB(2, QString());
  EXPECT_FALSE(db.reader.isOpen());
  row.reset(db.read(file, staleId));
  EXPECT_FALSE(row);
}

TEST(ThumbsDatabase, StoringTwiceLeavesOneRowWithANewId) {
  ThumbDbFolder folder;
  const QString file = folder.addFile(QStringLiteral("IMG_0001.CR2"));
  const QString other = folder.addFile(QStringLiteral("IMG_0002.CR2"));
  OpenDatabase db(folder);
  db.writer.put(thumbDbJob(file), rowsThumb(3, 'a'), 1, 1);
  db.writer.put(thumbDbJob(other), rowsThumb(3, 'o'), 1, 1);
  const qint64 first = db.writer.selectID(thumbDbJob(file));
  db.writer.put(thumbDbJob(file), rowsThumb(3, 'b'), 1, 2);
  const qint64 second = db.writer.selectID(thumbDbJob(file));
  EXPECT_GE(first, 1);
  EXPECT_GE(second, 1);
  EXPECT_NE(second, first);
  for (const char* table : {"metadata", "lastaccess", "thumbs"}) {
    SCOPED_TRACE(table);
    EXPECT_EQ(folder.rows(table), 2);
  }
  qint64 staleId = -1;
  std::unique_ptr<MetadataDBCacheItem> row(db.read(file, staleId));
  ASSERT_TRUE(row);
  EXPECT_EQ(row->thumbnail, QByteArray(24, 'b'));
}

// A key of at least 30 characters is looked up; a shorter one is no key
// and finds nothing, without a failure.
TEST(ThumbsDatabase, KeysShorterThanThirtyCharactersAreNotLookedUp) {
  ThumbDbFolder folder;
  const QString file = folder.addFile(QStringLiteral("IMG_0001.CR2"));
  OpenDatabase db(folder);
  db.writer.put(thumbDbJob(file), rowsThumb(3, 'a'), 1, 1);
  const qint64 id = db.writer.selectID(thumbDbJob(file));
  ASSERT_GE(id, 1);
  for (const int length : {30, 29}) {
    SCOPED_TRACE(length);
    const QString key(length, QLatin1Char('K'));
    ASSERT_TRUE(folder.exec(QStringLiteral("update metadata set filekey = '%1'").arg(key)));
    bool failed = true;
    EXPECT_EQ(db.writer.selectID(key, &failed), length >= 30 ? id : -1);
    EXPECT_FALSE(failed);
  }
}

// Stamping a row as used writes the time into that row alone, call after
// call.
TEST(ThumbsDatabase, StampingARowWritesItsLastUseAndNoOtherRows) {
  ThumbDbFolder folder;
  const QString a = folder.addFile(QStringLiteral("IMG_0001.CR2"));
  const QString b = folder.addFile(QStringLiteral("IMG_0002.CR2"));
  OpenDatabase db(folder);
  db.writer.put(thumbDbJob(a), rowsThumb(3, 'a'), 1, 100);
  db.writer.put(thumbDbJob(b), rowsThumb(3, 'b'), 1, 100);
  const qint64 idA = db.writer.selectID(thumbDbJob(a));
  const qint64 idB = db.writer.selectID(thumbDbJob(b));
  ASSERT_GE(idA, 1);
  ASSERT_GE(idB, 1);
  const auto lastUse = [&](qint64 id) {
    return folder.number(QStringLiteral("select filela from lastaccess where ID = %1").arg(id));
  };
  db.writer.updateLA(idA, 5000);
  EXPECT_EQ(lastUse(idA), 5000);
  EXPECT_EQ(lastUse(idB), 100);
  db.writer.updateLA(idB, 7000);
  EXPECT_EQ(lastUse(idA), 5000);
  EXPECT_EQ(lastUse(idB), 7000);
  EXPECT_EQ(folder.number(QStringLiteral("select added from lastaccess where ID = %1").arg(idB)), 100);
}

TEST(ThumbsDatabase, APutWithoutAFileOrAThumbnailStoresNothingAndSaysSo) {
  ThumbDbFolder folder;
  const QString file = folder.addFile(QStringLiteral("IMG_0001.CR2"));
  OpenDatabase db(folder);
  EXPECT_FALSE(db.writer.put(thumbDbJob(file + QStringLiteral(".gone")), rowsThumb(3, 'a'), 1, 1));
  EXPECT_FALSE(db.writer.put(thumbDbJob(file), SharedMetadataDBCacheItem(), 1, 1));
  EXPECT_EQ(folder.rows("metadata"), 0);
  EXPECT_EQ(folder.rows("thumbs"), 0);
  EXPECT_TRUE(db.writer.put(thumbDbJob(file), rowsThumb(3, 'a'), 1, 1));
  EXPECT_EQ(folder.rows("thumbs"), 1);
}

TEST(ThumbsDatabase, ARenameMovesTheEntryAndALetterCaseRenameKeepsIt) {
  ThumbDbFolder folder;
  const QString file = folder.addFile(QStringLiteral("IMG_0001.CR2"));
  OpenDatabase db(folder);
  db.writer.put(thumbDbJob(file), rowsThumb(3, 'a'), 1, 1);
  const qint64 id = db.writer.selectID(thumbDbJob(file));

  MetadataQueueItem caseOnly = thumbDbJob(file);
  caseOnly.pairedFile = QFileInfo(file.toLower());
  EXPECT_TRUE(db.writer.updatePath(caseOnly));
  EXPECT_EQ(db.writer.selectID(KMO_MD_ThumbCacheSQLReader::key(file)), id);

  const QString renamed = QFileInfo(file).dir().filePath(QStringLiteral("renamed.CR2"));
  ASSERT_TRUE(QFile::rename(file, renamed));
  MetadataQueueItem rename = thumbDbJob(file);
  rename.pairedFile = QFileInfo(renamed);
  EXPECT_TRUE(db.writer.updatePath(rename));
  EXPECT_EQ(db.writer.selectID(KMO_MD_ThumbCacheSQLReader::key(file)), -1);
  qint64 staleId = -1;
  std::unique_ptr<MetadataDBCacheItem> row(db.read(renamed, staleId));
  ASSERT_TRUE(row);
  EXPECT_EQ(row->id, id);
}

TEST(ThumbsDatabase, OtherPositiveVersionsEmptyTheFileAndVersionZeroKeepsIt) {
  struct Case {
    int stored;
    qint64 rowsAfter;
    qint64 versionAfter;
  };
  for (const Case& c : {Case{1, 0, 2}, Case{3, 0, 2}, Case{0, 1, 0}, Case{2, 1, 2}}) {
    SCOPED_TRACE(c.stored);
    ThumbDbFolder folder;
    const QString file = folder.addFile(QStringLiteral("IMG_0001.CR2"));
    {
      KMO_MD_ThumbCacheSQLWriter writer(2);
      ASSERT_FALSE(writer.reopenDB(folder.dbFolder()).isEmpty());
      EXPECT_EQ(folder.number(QStringLiteral("select version from dbversion")), 2);
      writer.put(thumbDbJob(file), rowsThumb(3, 'a'), 1, 1);
    }
    ASSERT_TRUE(folder.exec(QStringLiteral("update dbversion set version=%1").arg(c.stored)));
    KMO_MD_ThumbCacheSQLWriter writer(2);
    ASSERT_FALSE(writer.reopenDB(folder.dbFolder()).isEmpty());
    for (const char* table : {"metadata", "lastaccess", "thumbs"}) EXPECT_EQ(folder.rows(table), c.rowsAfter);
    EXPECT_EQ(folder.number(QStringLiteral("select version from dbversion")), c.versionAfter);
    EXPECT_EQ(folder.rows("dbversion"), 1);
  }
}

TEST(ThumbsDatabase, CleanupDeletesTheLeastRecentlyUsedAndCompactsOnlyAbove100WhenAllowed) {
  // 130 rows in a file taken as 130 MiB: one MiB per row, so the MiB to
  // free are the rows to delete. Rows of 20000 bytes free whole pages.
  constexpr int kRows = 130;
  struct Case {
    int toFree;
    bool mayCompact;
    qint64 rowsLeft;
    bool compacted;
  };
  // The rows are stored once and the file copied for each case.
  ThumbDbFolder stored;
  const QStringList files = stored.addFiles(kRows);
  {
    KMO_MD_ThumbCacheSQLWriter writer(2);
    ASSERT_FALSE(writer.reopenDB(stored.dbFolder()).isEmpty());
  }
  ASSERT_TRUE(stored.seed(files, 20000));
  ASSERT_EQ(stored.number(QStringLiteral("pragma freelist_count")), 0);
  for (const Case& c : {Case{29, true, kRows, false}, Case{30, true, 100, false}, Case{100, true, 30, false},
                        Case{101, false, 29, false}, Case{101, true, 29, true}}) {
    SCOPED_TRACE(testing::Message() << c.toFree << (c.mayCompact ? " may compact" : ""));
    ThumbDbFolder folder;
    ASSERT_TRUE(QFile::copy(stored.dbFile(), folder.dbFile()));
    KMO_MD_ThumbCacheSQLWriter writer(2);
    ASSERT_FALSE(writer.reopenDB(folder.dbFolder()).isEmpty());

    EXPECT_TRUE(writer.cacheCleanup(kRows, c.toFree, c.mayCompact));
    EXPECT_EQ(folder.rows("metadata"), c.rowsLeft);
    EXPECT_EQ(folder.rows("thumbs"), c.rowsLeft);
    EXPECT_EQ(folder.number(QStringLiteral("pragma freelist_count")) == 0, c.rowsLeft == kRows || c.compacted);
    EXPECT_GE(writer.selectID(thumbDbJob(files.last())), 0);
    EXPECT_EQ(writer.selectID(thumbDbJob(files.first())) >= 0, c.rowsLeft == kRows);
  }
}

// Pages a former cleanup freed count as room: 30 of 130 rows deleted leave
// about 30 MiB of a 130 MiB file free.
TEST(ThumbsDatabase, CleanupCountsTheRoomAlreadyFreeInTheFile) {
  constexpr int kRows = 130;
  ThumbDbFolder folder;
  const QStringList files = folder.addFiles(kRows);
  {
    KMO_MD_ThumbCacheSQLWriter writer(2);
    ASSERT_FALSE(writer.reopenDB(folder.dbFolder()).isEmpty());
  }
  ASSERT_TRUE(folder.seed(files, 20000));
  KMO_MD_ThumbCacheSQLWriter writer(2);
  ASSERT_FALSE(writer.reopenDB(folder.dbFolder()).isEmpty());
  EXPECT_TRUE(writer.cacheCleanup(kRows, 30, false));
  ASSERT_EQ(folder.rows("metadata"), 100);
  ASSERT_GT(folder.number(QStringLiteral("pragma freelist_count")), 0);

  // 45 MiB to free: 30 are free already, and the 15 rows left to delete
  // are fewer than a cleanup deletes.
  EXPECT_TRUE(writer.cacheCleanup(kRows, 45, false));
  EXPECT_EQ(folder.rows("metadata"), 100);
  // 90 MiB to free: about 60 rows more.
  EXPECT_TRUE(writer.cacheCleanup(kRows, 90, false));
  EXPECT_NEAR(double(folder.rows("metadata")), 40.0, 3.0);
  EXPECT_GE(writer.selectID(thumbDbJob(files.last())), 0);
}

TEST(ThumbsDatabase, FolderNamesWithSpecialCharactersWork) {
  for (const QString& name : {QStringLiteral("with blank"), QStringLiteral("hash#mark"), QStringLiteral("why?"),
                              QStringLiteral("per%41cent"), QStringLiteral("Ünïcødé ñandú")}) {
    SCOPED_TRACE(name.toStdString());
    ThumbDbFolder folder(name);
    const QString file = folder.addFile(QStringLiteral("IMG_0001.CR2"));
    OpenDatabase db(folder);
    EXPECT_EQ(db.path, folder.dbFile());
    EXPECT_TRUE(QFileInfo::exists(folder.dbFile()));
    EXPECT_TRUE(db.reader.isOpen());
    db.writer.put(thumbDbJob(file), rowsThumb(3, 'a'), 1, 1);
    qint64 staleId = -1;
    std::unique_ptr<MetadataDBCacheItem> row(db.read(file, staleId));
    EXPECT_TRUE(row);
    EXPECT_EQ(QDir(QFileInfo(folder.dbFolder()).path()).entryList(QDir::Files).size(), 0);
  }
}

using kmo::test::modeOf;
using kmo::test::randomBytes;
const auto fileBytes = kmo::test::readBytes;

bool putBytes(const QString& path, const QByteArray& bytes) { return !kmo::test::writeBytes(path, bytes).isEmpty(); }

// A file SQLite cannot use (no database at all, or one whose schema page is
// broken) is set aside byte for byte, and a working one takes its place;
// the log says so once. A journal beside a file that is no database goes
// with it (SQLite itself removes one it cannot read beside a database).
TEST(ThumbsDatabase, ADamagedFileIsSetAsideAndANewOneIsMade) {
  enum kind_t { Noise, Zeros, BrokenSchema };
  for (const kind_t kind : {Noise, Zeros, BrokenSchema}) {
    SCOPED_TRACE(kind);
    ThumbDbFolder folder;
    const QString file = folder.addFile(QStringLiteral("IMG_0001.CR2"));
    QByteArray damaged;
    if (kind == BrokenSchema) {
      {
        KMO_MD_ThumbCacheSQLWriter writer(2);
        ASSERT_FALSE(writer.reopenDB(folder.dbFolder()).isEmpty());
        writer.put(thumbDbJob(file), rowsThumb(3, 'a'), 1, 1);
      }
      damaged = fileBytes(folder.dbFile());
      damaged.replace(100, 16284, randomBytes(16284, 7));
    } else {
      damaged = kind == Noise ? randomBytes(65536, 122) : QByteArray(65536, '\0');
    }
    ASSERT_TRUE(putBytes(folder.dbFile(), damaged));
    const QByteArray journal = randomBytes(512, 9);
    const bool withJournal = kind != BrokenSchema;
    if (withJournal) ASSERT_TRUE(putBytes(folder.dbFile() + "-journal", journal));

    LogCapture log;
    KMO_MD_ThumbCacheSQLWriter writer(2);
    ASSERT_EQ(writer.reopenDB(folder.dbFolder()), folder.dbFile());
    EXPECT_EQ(log.count(QStringLiteral("is damaged: kept as")), 1);
    const QStringList aside = QDir(folder.dbFolder()).entryList({"KMOThumbs.db.damaged-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), withJournal ? 2 : 1) << qPrintable(aside.join(", "));
    const QString kept = QDir(folder.dbFolder()).filePath(aside.first());
    EXPECT_EQ(fileBytes(kept), damaged);
    if (withJournal) EXPECT_EQ(fileBytes(kept + "-journal"), journal);
    EXPECT_TRUE(log.contains(kept));

    EXPECT_TRUE(writer.put(thumbDbJob(file), rowsThumb(3, 'b'), 1, 1));
    KMO_MD_ThumbCacheSQLReader reader(3);
    reader.reopenDB(1, folder.dbFile());
    qint64 staleId = 0;
    std::unique_ptr<MetadataDBCacheItem> row(reader.get(thumbDbJob(file), staleId));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->thumbnail, QByteArray(24, 'b'));

    // A database that opens is never set aside.
    writer.closeConnection();
    EXPECT_EQ(writer.reopenDB(folder.dbFolder()), folder.dbFile());
    EXPECT_EQ(QDir(folder.dbFolder()).entryList({"KMOThumbs.db.damaged-*"}, QDir::Files), aside);
  }
}

// Another program's database under the name, with tables of its own: whole,
// the writer refuses it; with a page SQLite finds broken only once it reads
// the version, it is set aside. Either way the file is left as it was, also
// where the tables the writer makes would have fitted beside the others.
TEST(ThumbsDatabase, AFileTheWriterCannotUseIsLeftAsItWasAndSetAsideWhenDamaged) {
  for (const bool broken : {false, true}) {
    SCOPED_TRACE(broken);
    ThumbDbFolder folder;
    qint64 versionPage = 0;
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("OtherProgram"));
      db.setDatabaseName(folder.dbFile());
      ASSERT_TRUE(db.open());
      for (const char* statement : {"PRAGMA page_size = 512", "CREATE TABLE metadata(name TEXT, value BLOB)",
                                    "CREATE TABLE dbversion(version TEXT)", "INSERT INTO dbversion VALUES('two')"})
        ASSERT_TRUE(QSqlQuery(db).exec(QString::fromLatin1(statement))) << statement;
      versionPage = thumbDbNumber(db, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name='dbversion'"), 0);
      db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("OtherProgram"));
    ASSERT_GT(versionPage, 1);
    QByteArray file = fileBytes(folder.dbFile());
    if (broken) file[int((versionPage - 1) * 512)] = '\x01';  // no page type
    ASSERT_TRUE(putBytes(folder.dbFile(), file));

    KMO_MD_ThumbCacheSQLWriter writer(2);
    const QString opened = writer.reopenDB(folder.dbFolder());
    const QStringList aside = QDir(folder.dbFolder()).entryList({"KMOThumbs.db.damaged-*"}, QDir::Files);
    if (broken) {
      EXPECT_EQ(opened, folder.dbFile());
      ASSERT_EQ(aside.size(), 1);
      EXPECT_EQ(fileBytes(QDir(folder.dbFolder()).filePath(aside.first())), file);
    } else {
      EXPECT_TRUE(opened.isEmpty());
      EXPECT_TRUE(aside.isEmpty());
      EXPECT_EQ(fileBytes(folder.dbFile()), file);
    }
  }
}

// A free-page count in the file's header that the file cannot have (a
// damaged header, read by SQLite as a negative number) tells nothing about
// the room inside: the cleanup deletes nothing for it, and its arithmetic
// stays within its numbers (the sanitizer build checks the conversions).
TEST(ThumbsDatabase, CleanupDeletesNothingForAFreePageCountTheFileCannotHave) {
  ThumbDbFolder folder;
  const QStringList files = folder.addFiles(40);
  {
    KMO_MD_ThumbCacheSQLWriter writer(2);
    ASSERT_FALSE(writer.reopenDB(folder.dbFolder()).isEmpty());
    for (const QString& file : files) ASSERT_TRUE(writer.put(thumbDbJob(file), rowsThumb(3, 'a'), 1, 1));
  }
  QByteArray file = fileBytes(folder.dbFile());
  file.replace(36, 4, QByteArray("\xB3\x0E\x22\x70", 4));  // 3004039280 free pages
  ASSERT_TRUE(putBytes(folder.dbFile(), file));
  ASSERT_LT(folder.number(QStringLiteral("pragma freelist_count")), 0);

  KMO_MD_ThumbCacheSQLWriter writer(2);
  ASSERT_FALSE(writer.reopenDB(folder.dbFolder()).isEmpty());
  EXPECT_TRUE(writer.cacheCleanup(1, 1, true));
  EXPECT_EQ(folder.rows("metadata"), 40);
}

// The database holds thumbnails of the user's photos: it and the journal
// SQLite makes beside it are the user's alone, also where an earlier
// version left them open to others.
TEST(ThumbsDatabase, TheFileAndItsJournalAreTheUsersAlone) {
  const mode_t mask = ::umask(022);
  ThumbDbFolder folder;
  {
    KMO_MD_ThumbCacheSQLWriter writer(2);
    ASSERT_FALSE(writer.reopenDB(folder.dbFolder()).isEmpty());
    EXPECT_EQ(modeOf(folder.dbFile()), mode_t(0600));
  }
  // A journal kept after its transaction shows the mode SQLite gives it.
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("JournalLook"));
    db.setDatabaseName(folder.dbFile());
    ASSERT_TRUE(db.open());
    QSqlQuery query(db);
    ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA journal_mode=PERSIST")));
    ASSERT_TRUE(query.exec(QStringLiteral("INSERT INTO dbversion (version) values (7)")));
    query.finish();
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("JournalLook"));
  ASSERT_TRUE(QFileInfo::exists(folder.dbFile() + "-journal"));
  EXPECT_EQ(modeOf(folder.dbFile() + "-journal"), mode_t(0600));
  ASSERT_EQ(::chmod(QFile::encodeName(folder.dbFile()).constData(), 0644), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(folder.dbFile() + "-journal").constData(), 0644), 0);
  KMO_MD_ThumbCacheSQLWriter writer(2);
  ASSERT_FALSE(writer.reopenDB(folder.dbFolder()).isEmpty());
  EXPECT_EQ(modeOf(folder.dbFile()), mode_t(0600));
  EXPECT_EQ(modeOf(folder.dbFile() + "-journal"), mode_t(0600));
  ::umask(mask);
}

TEST(ThumbsDatabase, UnusableFoldersAndReadersGiveNoDatabase) {
  ThumbDbFolder folder;
  KMO_MD_ThumbCacheSQLWriter writer(2);
  EXPECT_TRUE(writer.reopenDB(QString()).isEmpty());
  EXPECT_TRUE(writer.reopenDB(folder.dbFolder() + QStringLiteral("/missing")).isEmpty());
  EXPECT_TRUE(writer.reopenDB(folder.addFile(QStringLiteral("plain"))).isEmpty());
  EXPECT_FALSE(writer.isOpen());
  // Without a database nothing can be cleaned up, and the cleanup says so.
  EXPECT_FALSE(writer.cacheCleanup(100, 10, true));

  ASSERT_TRUE(QFile::setPermissions(folder.dbFolder(), QFile::ReadOwner | QFile::ExeOwner));
  QString readOnlyPath = QStringLiteral("not run");
  withoutCapabilities([&] {
    KMO_MD_ThumbCacheSQLWriter own(4);
    readOnlyPath = own.reopenDB(folder.dbFolder());
  });
  EXPECT_TRUE(readOnlyPath.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(folder.dbFile()));
  QFile::setPermissions(folder.dbFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

  // A reader never creates the file, and a reader numbered 0 never opens.
  KMO_MD_ThumbCacheSQLReader reader(1);
  reader.reopenDB(1, folder.dbFile());
  EXPECT_FALSE(reader.isOpen());
  EXPECT_FALSE(QFileInfo::exists(folder.dbFile()));
  ASSERT_FALSE(writer.reopenDB(folder.dbFolder()).isEmpty());
  KMO_MD_ThumbCacheSQLReader unnumbered(0);
  unnumbered.reopenDB(1, folder.dbFile());
  EXPECT_FALSE(unnumbered.isOpen());
  EXPECT_EQ(unnumbered.dbver, 1);
  qint64 staleId = 7;
  EXPECT_EQ(unnumbered.get(thumbDbJob(folder.addFile(QStringLiteral("a.CR2"))), staleId), nullptr);
  EXPECT_EQ(staleId, 7);
}

// Lookups and renames against a database another connection holds locked,
// or whose tables another program dropped: the failure is reported, never
// taken for an entry or for a file that has none.
TEST(ThumbsDatabase, LookupsOfABusyOrBrokenDatabaseReportTheFailure) {
  for (bool broken : {false, true}) {
    SCOPED_TRACE(broken ? "tables dropped" : "held by another connection");
    ThumbDbFolder folder;
    const QString file = folder.addFile(QStringLiteral("IMG_0001.CR2"));
    const QString absent = folder.addFile(QStringLiteral("IMG_0002.CR2"));
    OpenDatabase db(folder);
    ASSERT_TRUE(db.writer.put(thumbDbJob(file), rowsThumb(3, 'a'), 1, 1));
    const QString key = KMO_MD_ThumbCacheSQLReader::key(file);
    bool failed = true;
    EXPECT_GE(db.writer.selectID(key, &failed), 1);
    EXPECT_FALSE(failed);
    failed = true;
    EXPECT_EQ(db.writer.selectID(KMO_MD_ThumbCacheSQLReader::key(absent), &failed), -1);
    EXPECT_FALSE(failed);
    MetadataQueueItem renameAbsent = thumbDbJob(absent);
    renameAbsent.pairedFile = QFileInfo(absent + QStringLiteral(".moved"));
    EXPECT_TRUE(db.writer.updatePath(renameAbsent));

    const QString holderName = QStringLiteral("ThumbDbTestHolder");
    {
      // A connection of the program's shared cache, as its readers are,
      // holding the table in a write transaction.
      QSqlDatabase holder = openThumbDb(holderName, folder.dbFile(), QStringLiteral("cache=shared"));
      ASSERT_TRUE(holder.isOpen());
      QSqlQuery q(holder);
      if (broken) {
        for (const char* table : {"thumbs", "lastaccess", "metadata"})
          ASSERT_TRUE(q.exec(QStringLiteral("DROP TABLE %1").arg(QLatin1String(table))));
      } else {
        ASSERT_TRUE(q.exec(QStringLiteral("BEGIN")));
        ASSERT_TRUE(q.exec(QStringLiteral("UPDATE metadata SET filesize = filesize + 1")));
      }

      failed = false;
      EXPECT_EQ(db.writer.selectID(key, &failed), -1);
      EXPECT_TRUE(failed);
      EXPECT_EQ(db.writer.selectID(thumbDbJob(file)), -1);
      MetadataQueueItem rename = thumbDbJob(file);
      rename.pairedFile = QFileInfo(file + QStringLiteral(".moved"));
      EXPECT_FALSE(db.writer.updatePath(rename));
      if (broken) EXPECT_FALSE(db.writer.put(thumbDbJob(absent), rowsThumb(3, 'b'), 1, 1));

      if (!broken) q.exec(QStringLiteral("ROLLBACK"));
      q.finish();
      holder.close();
    }
    QSqlDatabase::removeDatabase(holderName);
    if (!broken) EXPECT_GE(db.writer.selectID(key), 1);
  }
}

// Another program holding the database file locked (its own connection,
// outside the program's shared cache) makes a store and a read give up
// after their short waits, not after the driver's own long wait on every
// attempt: the writer thread goes on with its queue, the reader decodes.
TEST(ThumbsDatabase, AnotherProgramsLockEndsAStoreAndAReadWithinTheirWaits) {
  ThumbDbFolder folder;
  const QString file = folder.addFile(QStringLiteral("IMG_0001.CR2"));
  const QString later = folder.addFile(QStringLiteral("IMG_0002.CR2"));
  OpenDatabase db(folder);
  ASSERT_TRUE(db.writer.put(thumbDbJob(file), rowsThumb(3, 'a'), 1, 1));
  const QString holderName = QStringLiteral("ThumbDbTestOtherProgram");
  {
    QSqlDatabase holder = openThumbDb(holderName, folder.dbFile(), QString());
    ASSERT_TRUE(holder.isOpen());
    QSqlQuery q(holder);
    ASSERT_TRUE(q.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(db.writer.put(thumbDbJob(later), rowsThumb(3, 'b'), 1, 1));
    qint64 staleId = 0;
    std::unique_ptr<MetadataDBCacheItem> held(db.read(file, staleId));
    EXPECT_EQ(held, nullptr);
    // Each of the waits is two seconds at most: a minute is ample on a
    // loaded machine, and far below the quarter of an hour the driver's
    // wait on each attempt would add up to.
    EXPECT_LT(clock.elapsed(), 60000);
    q.exec(QStringLiteral("ROLLBACK"));
    q.finish();
    holder.close();
  }
  QSqlDatabase::removeDatabase(holderName);
  EXPECT_TRUE(db.writer.put(thumbDbJob(later), rowsThumb(3, 'b'), 1, 1));
  qint64 staleId = 0;
  std::unique_ptr<MetadataDBCacheItem> item(db.read(later, staleId));
  EXPECT_NE(item, nullptr);
}

// A stored row is stale when any one of the file's size, birth time or
// modification time differs from what was recorded; the reader then hands
// back the stale row's ID for the writer to replace. A database whose
// tables another program dropped gives nothing.
TEST(ThumbsDatabase, EachRecordedFileValueDecidesWhetherARowIsCurrent) {
  for (const char* column : {"filesize", "created", "lastmod", ""}) {
    SCOPED_TRACE(column);
    ThumbDbFolder folder;
    const QString file = folder.addFile(QStringLiteral("IMG_0001.CR2"));
    OpenDatabase db(folder);
    ASSERT_TRUE(db.writer.put(thumbDbJob(file), rowsThumb(3, 'a'), 1, 1));
    const qint64 id = db.writer.selectID(thumbDbJob(file));
    ASSERT_GE(id, 1);
    if (*column) {
      ASSERT_TRUE(folder.exec(QStringLiteral("UPDATE metadata SET %1 = %1 + 1").arg(QLatin1String(column))));
    }
    qint64 staleId = 77;
    std::unique_ptr<MetadataDBCacheItem> row(db.read(file, staleId));
    if (*column) {
      EXPECT_FALSE(row);
      EXPECT_EQ(staleId, id);
      EXPECT_EQ(db.reader.rowsReturned(), 0);
    } else {
      ASSERT_TRUE(row);
      EXPECT_EQ(staleId, -1);
      EXPECT_EQ(db.reader.rowsReturned(), 1);
      ASSERT_TRUE(folder.exec(QStringLiteral("DROP TABLE thumbs")));
      row.reset(db.read(file, staleId));
      EXPECT_FALSE(row);
      EXPECT_EQ(db.reader.rowsReturned(), 1);
    }
  }
}
