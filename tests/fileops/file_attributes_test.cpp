/*
 * Checks that a file's mode and flags can be read, lifted for a rename and put back, using real
 * files in temporary folders. The shared sequence is getFileAttrs, unlockFile, rename,
 * restoreFileAttrs, and the saved file_attrs_t carries the state across it. Results are read back
 * from disk, except in the flag test, which swaps in a recording writer and so needs no privilege
 * for the flag calls.
 */
#include "vocab/file_attributes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

#include "fileops/base/kmo_transfer_io.h"
#include "tests/support/filelist/temp_image_folder.h"

namespace {

quint32 permissions(const QString& path) {
  struct stat st;
  // lstat reports a link itself, not its target. A failed lookup gives 0, so a missing file cannot
  // pass for one with mode 0444.
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// The lock protocol around one rename, as the file operations use it.
bool renameKeepingLock(const QString& from, const QString& to) {
  file_attrs_t attrs;
  // Must come before unlockFile, which alters the mode and flags that are to be saved.
  getFileAttrs(attrs, from);
  unlockFile(from);
  const bool moved = kmo_transfer_io().renameNoReplace(from, to);
  // A failed rename leaves the file under its old name, so the lock goes back there.
  restoreFileAttrs(attrs, moved ? to : from);
  return moved;
}

TEST(FileAttributes, WriteProtectedFileIsLockedAndKeepsItsModeUnderItsNewName) {
  TempImageFolder folder;
  const QString path = folder.add("IMG_1.CR2", "raw", QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
  file_attrs_t attrs;
  ASSERT_TRUE(getFileAttrs(attrs, path));
  EXPECT_TRUE(S_ISREG(attrs.mode));
  EXPECT_EQ(attrs.mode & 07777, 0444u);
  EXPECT_EQ(attrs.flags, 0u);
  EXPECT_TRUE(attrs.locked());

  ASSERT_TRUE(renameKeepingLock(path, folder.path("IMG_2.CR2")));
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_EQ(permissions(folder.path("IMG_2.CR2")), 0444u);
}

TEST(FileAttributes, UnreadAttributesChangeNothing) {
  TempImageFolder folder;
  const QString path = folder.add("IMG_1.CR2");
  file_attrs_t missing;
  EXPECT_FALSE(getFileAttrs(missing, folder.path("none.CR2")));
  EXPECT_EQ(missing.mode, 0u);
  EXPECT_EQ(missing.flags, 0u);
  EXPECT_TRUE(missing.locked());  // what cannot be read counts as locked
  const quint32 before = permissions(path);
  restoreFileAttrs(missing, path);
  EXPECT_EQ(permissions(path), before);
}

// A link is read as itself and never changed: restoring a mode through it
// would change a file somewhere else.
TEST(FileAttributes, SymbolicLinkTargetKeepsItsMode) {
  TempImageFolder outside, folder;
  const QString target = outside.add("IMG_9.CR2", "x", QFile::ReadOwner | QFile::WriteOwner);
  const QString link = folder.path("IMG_1.CR2");
  ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);

  file_attrs_t attrs;
  ASSERT_TRUE(getFileAttrs(attrs, link));
  EXPECT_TRUE(S_ISLNK(attrs.mode));
  unlockFile(link);
  // If the link were followed, the target would go from 0600 to 0444.
  restoreFileAttrs(file_attrs_t{0100444, kmo_flag_user_immutable}, link);
  EXPECT_EQ(permissions(target), 0600u);
}

// Records flag writes instead of performing them. The list is static because the writer is a plain
// function, so each instance clears it, and the destructor reinstalls the previous writer.
struct FlagsSeam {
  static inline QList<int> written;
  static bool write(const QByteArray&, int flags) {
    written.append(flags);
    return true;
  }
  FlagsSeam() : previous(set_file_flags_writer(&FlagsSeam::write)) { written.clear(); }
  ~FlagsSeam() { set_file_flags_writer(previous); }
  file_flags_writer_t previous;
};

TEST(FileAttributes, OnlyUserFlagsAreSetBackAndNoFlagsMeansNoFlagCall) {
  TempImageFolder folder;
  const QString path = folder.add("IMG_1.CR2");
  FlagsSeam seam;
  restoreFileAttrs(file_attrs_t{0100644, 0x00020002}, path);
  restoreFileAttrs(file_attrs_t{0100600, 0}, path);
  // The first restore passes on only the user bit of 0x00020002; the second has flags 0 and adds
  // no entry, yet still sets mode 0600.
  EXPECT_EQ(FlagsSeam::written, QList<int>{kmo_flag_user_immutable});
  EXPECT_EQ(permissions(path), 0600u);
  unlockFile(path);
  EXPECT_EQ(FlagsSeam::written, (QList<int>{kmo_flag_user_immutable, 0}));
  EXPECT_EQ(permissions(path), 0666u);
}

// The real immutable attribute: needs CAP_LINUX_IMMUTABLE and a file system
// that has the attribute.
TEST(FileAttributes, ImmutableFileIsUnlockedRenamedAndLockedAgain) {
  TempImageFolder folder;
  const QString path = folder.add("IMG_1.CR2", "raw");
  ::chmod(QFile::encodeName(path).constData(), 0644);
  restoreFileAttrs(file_attrs_t{0100644, kmo_flag_user_immutable}, path);
  file_attrs_t attrs;
  getFileAttrs(attrs, path);
  // Reading the flag back shows whether setting it took effect.
  if (!(attrs.flags & kmo_flag_user_immutable))
    GTEST_SKIP() << "the immutable attribute cannot be set here (CAP_LINUX_IMMUTABLE or file system)";

  EXPECT_TRUE(attrs.locked());
  EXPECT_FALSE(kmo_transfer_io().renameNoReplace(path, folder.path("IMG_0.CR2")));
  const QString renamed = folder.path("IMG_2.CR2");
  const bool moved = renameKeepingLock(path, renamed);
  file_attrs_t after;
  getFileAttrs(after, moved ? renamed : path);
  // Runs before ASSERT_TRUE, which leaves the test on failure, and after the read, which needs the
  // restored lock.
  unlockFile(moved ? renamed : path);  // the temporary folder must be removable
  ASSERT_TRUE(moved);
  EXPECT_EQ(after.flags, quint32(kmo_flag_user_immutable));
  EXPECT_EQ(after.mode & 07777, 0644u);
}

}  // namespace
