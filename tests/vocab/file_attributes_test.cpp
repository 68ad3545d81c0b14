#include "vocab/file_attributes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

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

}  // namespace
