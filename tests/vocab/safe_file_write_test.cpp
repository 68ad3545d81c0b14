#include "vocab/safe_file_write.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>

#include "vocab/kmo_file_io.h"

namespace {

QByteArray contents(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void put(const QString& path, const QByteArray& data, QFile::Permissions mode) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(data);
  f.close();
  f.setPermissions(mode);
}

mode_t modeOf(const QString& path) {
  struct stat st;
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

constexpr QFile::Permissions kOwnerRW = QFile::ReadOwner | QFile::WriteOwner;

TEST(SafeFileWrite, ReplacesContentKeepsModeAndLeavesNoTemporaryFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath("a.xmp");
  put(path, "old content", kOwnerRW | QFile::ReadGroup);
  const safe_write_result_t r = kmo_safe_write_file(path, "new");
  EXPECT_TRUE(r.ok());
  EXPECT_FALSE(r.inPlace);
  EXPECT_EQ(contents(path), "new");
  EXPECT_EQ(modeOf(path), mode_t(0640));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.xmp"});
}

TEST(SafeFileWrite, FailureAtAnyStepLeavesTheOldFileWhole) {
  struct row_t {
    KMO_FaultyFileIO::step_t step;
    int error;
    qint64 bytesThrough;  // bytes the disk takes before it is full
    safe_write_result_t::stage_t stage;
  };
  const row_t rows[] = {
      {KMO_FaultyFileIO::Write, ENOSPC, 0, safe_write_result_t::Write},
      {KMO_FaultyFileIO::Write, ENOSPC, 10, safe_write_result_t::Write},
      {KMO_FaultyFileIO::Sync, EIO, 0, safe_write_result_t::Sync},
      {KMO_FaultyFileIO::Chmod, EPERM, 0, safe_write_result_t::Mode},
      {KMO_FaultyFileIO::Close, EIO, 0, safe_write_result_t::Close},
      {KMO_FaultyFileIO::Rename, EXDEV, 0, safe_write_result_t::Rename},
      {KMO_FaultyFileIO::Access, EACCES, 0, safe_write_result_t::NotWritable},
      {KMO_FaultyFileIO::Open, EROFS, 0, safe_write_result_t::Open},
  };
  for (const row_t& row : rows) {
    SCOPED_TRACE(testing::Message() << "step " << row.step << " bytes " << row.bytesThrough);
    QTemporaryDir dir;
    const QString path = dir.filePath("a.xmp");
    put(path, "the other program's content", kOwnerRW);
    KMO_FaultyFileIO faulty(row.step, row.error, row.bytesThrough);
    KMO_ScopedFileIO scoped(&faulty);
    const safe_write_result_t r = kmo_safe_write_file(path, QByteArray(100, 'x'));
    EXPECT_EQ(r.stage, row.stage);
    EXPECT_EQ(r.error, row.error);
    const bool opened = row.stage != safe_write_result_t::NotWritable && row.stage != safe_write_result_t::Open;
    EXPECT_EQ(r.written, row.stage == safe_write_result_t::Write ? row.bytesThrough : opened ? 100 : 0);
    EXPECT_EQ(contents(path), "the other program's content");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.xmp"});
  }
}

TEST(SafeFileWrite, ReadOnlyFileIsLeftAloneEvenForTheAdministrator) {
  QTemporaryDir dir;
  const QString path = dir.filePath("a.xmp");
  put(path, "kept", QFile::ReadOwner | QFile::ReadGroup);
  const safe_write_result_t r = kmo_safe_write_file(path, "new");
  EXPECT_EQ(r.stage, safe_write_result_t::NotWritable);
  EXPECT_EQ(contents(path), "kept");
  EXPECT_EQ(modeOf(path), mode_t(0440));
}

TEST(SafeFileWrite, SymbolicLinkKeepsPointingAtItsReplacedTarget) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkdir("store"));
  const QString target = dir.filePath("store/a.xmp");
  put(target, "old", kOwnerRW);
  const QString link = dir.filePath("a.xmp");
  ASSERT_TRUE(QFile::link(target, link));
  EXPECT_TRUE(kmo_safe_write_file(link, "new").ok());
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(contents(target), "new");
}

TEST(SafeFileWrite, FolderThatTakesNoNewFileRewritesInPlace) {
  QTemporaryDir dir;
  const QString path = dir.filePath("a.xmp");
  put(path, "a longer old content", kOwnerRW);
  // The temporary file cannot be made; the file itself still opens.
  KMO_FaultyFileIO faulty(KMO_FaultyFileIO::Open, EACCES, 0, 1);
  KMO_ScopedFileIO scoped(&faulty);
  const safe_write_result_t r = kmo_safe_write_file(path, "new");
  EXPECT_TRUE(r.ok());
  EXPECT_TRUE(r.inPlace);
  EXPECT_EQ(contents(path), "new");
}

TEST(SafeFileWrite, ReplacementKeepsTheOwner) {
  if (::geteuid() != 0) GTEST_SKIP() << "only the administrator may give a file to another user";
  QTemporaryDir dir;
  const QString path = dir.filePath("a.xmp");
  put(path, "old", kOwnerRW);
  ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 4321, 4322), 0);
  EXPECT_TRUE(kmo_safe_write_file(path, "new").ok());
  struct stat st;
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
  EXPECT_EQ(st.st_uid, 4321u);
  EXPECT_EQ(st.st_gid, 4322u);
}

TEST(SafeFileWrite, NewFileIsCreated) {
  QTemporaryDir dir;
  const QString path = dir.filePath("IMG_1.xmp");
  EXPECT_TRUE(kmo_safe_write_file(path, "text").ok());
  EXPECT_EQ(contents(path), "text");
  EXPECT_NE(modeOf(path) & 0600, 0u);
}

}  // namespace
