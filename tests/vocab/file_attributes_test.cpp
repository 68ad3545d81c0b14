#include "vocab/file_attributes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>

#include "tests/support/filelist/temp_image_folder.h"

namespace {

bool immutableReader(const QByteArray&, int& flags) {
  flags = kmo_flag_user_immutable;
  return true;
}

TEST(ReadFileModeFlags, ReadsModeAndLeavesOutputsForMissingFile) {
  TempImageFolder folder;
  const QString path = folder.add("IMG_1.CR2", "x", QFile::ReadOwner | QFile::ReadGroup);
  int mode = 0, flags = 7;
  read_file_mode_flags(mode, flags, path);
  EXPECT_TRUE(S_ISREG(mode));
  EXPECT_EQ(mode & 0777, 0440);
  EXPECT_EQ(flags, 0);  // no immutable attribute set

  int missingMode = 0, missingFlags = 0;
  read_file_mode_flags(missingMode, missingFlags, folder.path("none.CR2"));
  read_file_mode_flags(missingMode, missingFlags, QString());
  EXPECT_EQ(missingMode, 0);
  EXPECT_EQ(missingFlags, 0);
}

TEST(ReadFileModeFlags, ImmutableFlagComesThroughTheReaderSeam) {
  TempImageFolder folder;
  const QString path = folder.add("IMG_1.CR2");
  const file_flags_reader_t previous = set_file_flags_reader(immutableReader);
  int mode = 0, flags = 0;
  read_file_mode_flags(mode, flags, path);
  set_file_flags_reader(previous);
  EXPECT_EQ(flags, kmo_flag_user_immutable);
}

// What the writer seam was asked to set, and on which path.
QByteArray writtenPath;
int writtenFlags = -1;
bool recordingWriter(const QByteArray& native, int flags) {
  writtenPath = native;
  writtenFlags = flags;
  return true;
}

// Only a regular file is unlocked or has its attributes put back: a folder,
// a link (even to a file) and a missing path are refused and left as they
// are, and the flags reach the writer only for the regular file.
TEST(FileAttrs, OnlyARegularFileIsUnlockedOrRestored) {
  TempImageFolder folder;
  const QString file = folder.add("IMG_1.CR2", "x", QFile::ReadOwner);
  const QString sub = folder.path("sub");
  ASSERT_TRUE(QDir().mkdir(sub));
  ASSERT_EQ(::chmod(QFile::encodeName(sub).constData(), 0500), 0);
  const QString link = folder.path("link.CR2");
  ASSERT_TRUE(QFile::link(file, link));
  const file_flags_writer_t previous = set_file_flags_writer(recordingWriter);
  struct Case {
    QString path;
    bool regular;
  } cases[] = {{file, true}, {sub, false}, {link, false}, {folder.path("none.CR2"), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    writtenFlags = -1;
    EXPECT_EQ(unlockFile(c.path), c.regular);
    EXPECT_EQ(writtenFlags, c.regular ? 0 : -1);
    EXPECT_EQ(restoreFileAttrs(file_attrs_t{0100440, 0x00030002}, c.path), c.regular);
    // The system flags of the high half are never written.
    EXPECT_EQ(writtenFlags, c.regular ? 0x0002 : (-1));
  }
  set_file_flags_writer(previous);
  struct stat st;
  ASSERT_EQ(::lstat(QFile::encodeName(file).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0440u);
  ASSERT_EQ(::lstat(QFile::encodeName(sub).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0500u);
  // Nothing to put back succeeds without a look at the path.
  EXPECT_TRUE(restoreFileAttrs(file_attrs_t{}, folder.path("none.CR2")));
  // Unlocking makes the file writable for everyone the mode names.
  EXPECT_TRUE(unlockFile(file));
  ASSERT_EQ(::lstat(QFile::encodeName(file).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0666u);
  file_attrs_t read;
  ASSERT_TRUE(getFileAttrs(read, file));
  EXPECT_FALSE(read.locked());
  EXPECT_TRUE((file_attrs_t{0100444, 0}).locked());
  EXPECT_TRUE((file_attrs_t{0100644, kmo_flag_user_immutable}).locked());
  EXPECT_FALSE(getFileAttrs(read, folder.path("none.CR2")));
}

}  // namespace
