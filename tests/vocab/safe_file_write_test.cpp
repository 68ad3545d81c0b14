/*
 * Tests that kmo_safe_write_file either writes the new content whole or leaves the old content as
 * it was. The usual path writes a temporary file next to the target and renames it over; when the
 * folder refuses a new file for lack of permission, the target is rewritten in place. Most
 * failures are injected by a KMO_FaultyFileIO that a KMO_ScopedFileIO puts in place for a block,
 * and two tests fill a real small volume. The result tells the stage reached, the errno, the bytes
 * written and whether the write was in place.
 */
#include "vocab/safe_file_write.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>

#include "tests/support/full_volume.h"
#include "tests/support/open_files.h"
#include "vocab/kmo_file_io.h"

namespace {

// Gives empty bytes for a file that cannot be opened as well as for an empty one, so comparisons
// with it are telling when the expected content is not empty.
QByteArray contents(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Sets the mode after the content is written and closed, which allows a test to make a read-only
// file.
void put(const QString& path, const QByteArray& data, QFile::Permissions mode) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(data);
  f.close();
  f.setPermissions(mode);
}

// Keeps the permission, set-id and sticky bits and drops the file type. A failed stat gives 0.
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
  EXPECT_EQ(r.written, 3);
  EXPECT_EQ(contents(path), "new");
  EXPECT_EQ(modeOf(path), mode_t(0640));
  // Hidden files are listed too, so a leftover temporary file shows up even if its name starts
  // with a dot.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.xmp"});
}

using kmo::test::openFileCount;

TEST(SafeFileWrite, FailureAtAnyStepLeavesTheOldFileWhole) {
  struct row_t {
    KMO_FaultyFileIO::step_t step;
    int error;
    qint64 bytesThrough;  // bytes the disk takes before it is full
    safe_write_result_t::stage_t stage;
  };
  // One row for each step at which the replacement can fail, with the stage that has to be
  // reported for it. The two Write rows differ in whether the disk refuses at once or after 10 of
  // the 100 bytes.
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
    // Declared after the faulty object, so it is destroyed first and does not outlive the calls it
    // points to.
    KMO_ScopedFileIO scoped(&faulty);
    const int descriptorsBefore = openFileCount();
    const safe_write_result_t r = kmo_safe_write_file(path, QByteArray(100, 'x'));
    EXPECT_EQ(r.stage, row.stage);
    // A write, sync or mode that failed still closes the new file.
    if (row.step == KMO_FaultyFileIO::Write || row.step == KMO_FaultyFileIO::Sync ||
        row.step == KMO_FaultyFileIO::Chmod)
      EXPECT_EQ(openFileCount(), descriptorsBefore);
    // The errno reported is that of the step that failed, even though closing and removing the
    // temporary file come after it.
    EXPECT_EQ(r.error, row.error);
    const bool opened = row.stage != safe_write_result_t::NotWritable && row.stage != safe_write_result_t::Open;
    // A failed write counts the bytes that went through, 0 or 10. Steps after the write report all
    // 100, and a failure before the temporary file is open reports 0.
    EXPECT_EQ(r.written, row.stage == safe_write_result_t::Write ? row.bytesThrough : opened ? 100 : 0);
    EXPECT_EQ(contents(path), "the other program's content");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.xmp"});
  }
}

// A disk that takes no byte at all, without saying why.
class WritesNothing : public KMO_FaultyFileIO {
 public:
  WritesNothing() : KMO_FaultyFileIO(KMO_FaultyFileIO::None, 0) {}
  // Returns 0 with an unrelated errno. The caller has to report ENOSPC by its own decision and not
  // pass on EBADMSG, and it must give up, as retrying would go on forever.
  ssize_t write(int, const char*, size_t) override {
    errno = EBADMSG;
    return 0;
  }
};

TEST(SafeFileWrite, AWriteThatTakesNothingCountsAsAFullDisk) {
  QTemporaryDir dir;
  const QString path = dir.filePath("a.xmp");
  put(path, "the other program's content", kOwnerRW);
  WritesNothing nothing;
  KMO_ScopedFileIO scoped(&nothing);
  const safe_write_result_t r = kmo_safe_write_file(path, QByteArray(100, 'x'));
  EXPECT_EQ(r.stage, safe_write_result_t::Write);
  EXPECT_EQ(r.error, ENOSPC);
  EXPECT_EQ(r.written, 0);
  EXPECT_EQ(contents(path), "the other program's content");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.xmp"});
}

TEST(SafeFileWrite, TemporaryFileRefusedForAnyOtherReasonLeavesTheOldFileWhole) {
  // Only the temporary file is refused; the file itself would still open.
  const int errors[] = {ENOSPC, EDQUOT, EMFILE, ENFILE, ENOMEM, EIO};
  for (const int error : errors) {
    SCOPED_TRACE(testing::Message() << "errno " << error);
    QTemporaryDir dir;
    const QString path = dir.filePath("a.xmp");
    put(path, "the other program's content", kOwnerRW);
    // One content is shorter than the old one and the other longer, so neither a good fit nor a
    // need for more room may lead to a rewrite in place.
    for (const QByteArray& data : {QByteArray("short"), QByteArray(100, 'x')}) {
      // The last argument limits the fault to one failure, so a second open, of the target itself,
      // would succeed and be noticed.
      KMO_FaultyFileIO faulty(KMO_FaultyFileIO::Open, error, 0, 1);
      KMO_ScopedFileIO scoped(&faulty);
      const safe_write_result_t r = kmo_safe_write_file(path, data);
      EXPECT_EQ(r.stage, safe_write_result_t::Open);
      EXPECT_EQ(r.error, error);
      EXPECT_FALSE(r.inPlace);
      // A used-up quota counts as a full disk; running out of descriptors or memory, or an I/O
      // error, does not.
      EXPECT_EQ(r.diskFull(), error == ENOSPC || error == EDQUOT);
      EXPECT_EQ(contents(path), "the other program's content");
    }
  }
}

// A temporary name that is taken is passed over for another; when every
// name tried is taken, the write fails at its open and nothing is written.
TEST(SafeFileWrite, TakenTemporaryNamesArePassedOverUpToALimit) {
  // 1 refuses the first name alone, and -1 refuses each one. The second case ends after 16
  // attempts with EEXIST.
  for (int taken : {1, -1}) {
    SCOPED_TRACE(taken);
    QTemporaryDir dir;
    const QString path = dir.filePath("a.xmp");
    KMO_FaultyFileIO faulty(KMO_FaultyFileIO::Open, EEXIST, 0, taken);
    safe_write_result_t r;
    {
      // The inner block ends the fault before the folder is inspected.
      KMO_ScopedFileIO scoped(&faulty);
      r = kmo_safe_write_file(path, "new");
    }
    if (taken > 0) {
      EXPECT_TRUE(r.ok());
      EXPECT_EQ(faulty.failures(), 1);
      EXPECT_EQ(contents(path), "new");
      continue;
    }
    EXPECT_EQ(r.stage, safe_write_result_t::Open);
    EXPECT_EQ(r.error, EEXIST);
    EXPECT_EQ(faulty.failures(), 16);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
  }
}

// The temporary file is refused as by a folder without write permission;
// every other call goes to the faulty calls beneath.
class FolderRefusingNewFiles : public KMO_FaultyFileIO {
 public:
  using KMO_FaultyFileIO::KMO_FaultyFileIO;
  // The temporary file is opened with O_CREAT and the target of an in-place rewrite without it, so
  // this flag tells them apart. EACCES is an error that leads to the rewrite in place, unlike the
  // ones in the test of refused temporary files.
  int open(const QByteArray& path, int flags, mode_t mode) override {
    if (flags & O_CREAT) {
      errno = EACCES;
      return -1;
    }
    return KMO_FaultyFileIO::open(path, flags, mode);
  }
};

TEST(SafeFileWrite, RewriteInPlaceThatDoesNotFitKeepsTheOldBytes) {
  struct row_t {
    KMO_FaultyFileIO::step_t step;
    qint64 bytesThrough;
  };
  // No room for the new length; room, but the disk still refuses a write
  // midway (a file system that allocates on write); the file cannot be cut.
  const row_t rows[] = {{KMO_FaultyFileIO::Allocate, 0}, {KMO_FaultyFileIO::Write, 10},
                        {KMO_FaultyFileIO::Truncate, 0}};
  // In place there is no second copy on disk, so the old bytes have to be put back after a
  // failure. In the Write row 10 new bytes are already over the old ones when the disk refuses.
  for (const row_t& row : rows) {
    SCOPED_TRACE(testing::Message() << "step " << row.step);
    QTemporaryDir dir;
    const QString path = dir.filePath("a.xmp");
    const QByteArray old = "the other program's content, which is longer than a few bytes";
    put(path, old, kOwnerRW);
    // A single failure is allowed, which leaves the write that restores the old bytes free to
    // succeed.
    FolderRefusingNewFiles io(row.step, ENOSPC, row.bytesThrough, 1);
    KMO_ScopedFileIO scoped(&io);
    // Cutting the file is needed when the new content is shorter, so the Truncate row uses 5
    // bytes; the other two need a file that grows.
    const QByteArray data = row.step == KMO_FaultyFileIO::Truncate ? QByteArray("short") : QByteArray(200, 'x');
    const safe_write_result_t r = kmo_safe_write_file(path, data);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.inPlace);
    EXPECT_TRUE(r.diskFull());
    // Proves that the intended step was reached and that the result does not come from some other
    // failure.
    EXPECT_EQ(io.failures(), 1);
    EXPECT_EQ(contents(path), old);
  }
}

// An in-place rewrite whose seeks fail (the first, or every one, so that
// the old bytes cannot be written back either) writes nothing, reports the
// seek's error and gives back the room made for the longer new content.
class SeekRefused : public FolderRefusingNewFiles {
 public:
  explicit SeekRefused(int times) : FolderRefusingNewFiles(KMO_FaultyFileIO::None, 0), left_(times) {}
  off_t seek(int fd, off_t offset) override {
    // A positive count runs down to 0, after which seeks work again. A negative one never reaches
    // 0, so each seek fails.
    if (left_ == 0) return FolderRefusingNewFiles::seek(fd, offset);
    if (left_ > 0) --left_;
    errno = EIO;
    return -1;
  }

 private:
  int left_;
};

TEST(SafeFileWrite, RewriteInPlaceWhoseSeekFailsKeepsTheOldBytes) {
  for (int times : {1, -1}) {
    SCOPED_TRACE(times);
    QTemporaryDir dir;
    const QString path = dir.filePath("a.xmp");
    const QByteArray old = "the other program's content";
    put(path, old, kOwnerRW);
    SeekRefused io(times);
    KMO_ScopedFileIO scoped(&io);
    // 50 bytes over the old 27 make the file grow before the first seek. If that room were not
    // given back, the content would no longer equal the old bytes.
    const safe_write_result_t r = kmo_safe_write_file(path, QByteArray(50, 'x'));
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.inPlace);
    EXPECT_EQ(r.error, EIO);
    EXPECT_EQ(r.stage, safe_write_result_t::Write);
    EXPECT_EQ(r.written, 0);
    EXPECT_EQ(contents(path), old);
  }
}

// A tmpfs of 1 MiB and 16 inodes with a 4-KB sidecar of another program,
// then filled up.
TEST(SafeFileWrite, FullDiskLeavesTheOldFileByteForByte) {
  struct row_t {
    bool blocks, inodes;
  };
  // With no inode left, the temporary file cannot be created; with no block left, it can be
  // created but not filled.
  const row_t rows[] = {{true, true}, {false, true}, {true, false}};
  for (const row_t& row : rows) {
    SCOPED_TRACE(testing::Message() << "blocks full " << row.blocks << ", inodes full " << row.inodes);
    kmo::test::FullVolume volume;
    // Where the volume cannot be set up, the test is skipped with the reason.
    if (!volume.ok()) GTEST_SKIP() << qPrintable(volume.why());
    const QString path = volume.filePath("A.xmp");
    const QByteArray old(4096, 'o');
    put(path, old, kOwnerRW | QFile::ReadGroup | QFile::ReadOther);
    volume.fill(row.blocks, row.inodes);
    // Listed after the filling, so a difference can only come from what the write leaves behind.
    const QStringList before = QDir(volume.path()).entryList(QDir::Files | QDir::Hidden);
    // The 100 bytes would fit into the room the old file already has, and the write still has to
    // fail: a full disk is no reason to change over to a rewrite in place.
    for (const QByteArray& data : {QByteArray(8192, 'n'), QByteArray(100, 'n')}) {
      const safe_write_result_t r = kmo_safe_write_file(path, data);
      EXPECT_FALSE(r.ok()) << data.size() << " bytes";
      EXPECT_TRUE(r.diskFull()) << r.error;
      EXPECT_EQ(contents(path), old);
      EXPECT_EQ(QDir(volume.path()).entryList(QDir::Files | QDir::Hidden), before);
    }
  }
}

// A name so long that no temporary name fits beside it sends the write to
// the file itself; on a full disk the old bytes stay.
TEST(SafeFileWrite, InPlaceRewriteOnAFullDiskKeepsTheOldBytes) {
  kmo::test::FullVolume volume;
  if (!volume.ok()) GTEST_SKIP() << qPrintable(volume.why());
  // The name has 249 characters. File names on Linux end at 255 bytes, which leaves 6 for whatever
  // a temporary name adds.
  const QString path = volume.filePath(QString(245, QLatin1Char('a')) + ".xmp");
  const QByteArray old(4096, 'o');
  put(path, old, kOwnerRW);
  volume.fill();
  // Twice the old size, so the file needs room that the full disk does not have.
  const safe_write_result_t grown = kmo_safe_write_file(path, QByteArray(8192, 'n'));
  EXPECT_FALSE(grown.ok());
  EXPECT_TRUE(grown.inPlace) << grown.stage << " " << grown.error;
  EXPECT_TRUE(grown.diskFull()) << grown.error;
  EXPECT_EQ(contents(path), old);
  // What fits in the file's own room is written.
  const safe_write_result_t shrunk = kmo_safe_write_file(path, QByteArray(100, 'n'));
  EXPECT_TRUE(shrunk.ok());
  EXPECT_TRUE(shrunk.inPlace);
  EXPECT_EQ(contents(path), QByteArray(100, 'n'));
}

TEST(SafeFileWrite, ReadOnlyFileIsLeftAloneEvenForTheAdministrator) {
  QTemporaryDir dir;
  const QString path = dir.filePath("a.xmp");
  put(path, "kept", QFile::ReadOwner | QFile::ReadGroup);
  // A rename needs write permission on the folder, not on the file, so a replacement would succeed
  // if the file's own mode were not looked at. For root the system's access check passes as well,
  // so the mode bits have to decide.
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
  // The link has to be resolved before the rename; renaming over the link's own path would put a
  // plain file there and leave the target with its old content.
  EXPECT_TRUE(kmo_safe_write_file(link, "new").ok());
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(contents(target), "new");
}

TEST(SafeFileWrite, FolderThatTakesNoNewFileRewritesInPlace) {
  QTemporaryDir dir;
  const QString path = dir.filePath("a.xmp");
  // Longer than the new content, so the rewrite has to cut the file as well; without the cut,
  // "new" would be followed by the rest of the old text.
  put(path, "a longer old content", kOwnerRW);
  // The temporary file cannot be made; the file itself still opens.
  KMO_FaultyFileIO faulty(KMO_FaultyFileIO::Open, EACCES, 0, 1);
  KMO_ScopedFileIO scoped(&faulty);
  const safe_write_result_t r = kmo_safe_write_file(path, "new");
  EXPECT_TRUE(r.ok());
  EXPECT_TRUE(r.inPlace);
  EXPECT_EQ(r.written, 3);
  EXPECT_EQ(contents(path), "new");
}

TEST(SafeFileWrite, ReplacementKeepsTheOwner) {
  if (::geteuid() != 0) GTEST_SKIP() << "only the administrator may give a file to another user";
  QTemporaryDir dir;
  const QString path = dir.filePath("a.xmp");
  put(path, "old", kOwnerRW);
  // The temporary file belongs to whoever writes it, here root, so the owner has to be carried
  // over before it takes the old one's place. User and group differ so that a mix-up of the two
  // shows.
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
  // The exact mode of a new file is left open; this asks for an owner permission bit, and a
  // missing file would give 0.
  EXPECT_NE(modeOf(path) & 0600, 0u);
}

}  // namespace
