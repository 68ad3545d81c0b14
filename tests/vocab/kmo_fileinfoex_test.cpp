/*
 * Checks how KMO_FileInfoEx rates a file's lock: -1 when its second argument is false or the
 * QFileInfo is empty, 0 when the owner may write, and 1 when the file is read-only, missing or
 * flagged immutable.
 */
#include "vocab/kmo_fileinfoex.h"

#include <gtest/gtest.h>

#include "tests/support/filelist/temp_image_folder.h"
#include "vocab/file_attributes.h"

namespace {

bool immutableReader(const QByteArray&, int& flags) {
  flags = kmo_flag_user_immutable;
  return true;
}

const QFile::Permissions rw = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
const QFile::Permissions ro = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;

TEST(KMO_FileInfoEx, LockStates) {
  TempImageFolder folder;
  EXPECT_EQ(KMO_FileInfoEx(QFileInfo(folder.add("a.CR2", "", rw)), false).locked, -1);
  EXPECT_EQ(KMO_FileInfoEx(QFileInfo(), true).locked, -1);
  EXPECT_EQ(KMO_FileInfoEx(QFileInfo(folder.add("b.CR2", "", rw)), true).locked, 0);   // 0644
  EXPECT_EQ(KMO_FileInfoEx(QFileInfo(folder.add("c.CR2", "", ro)), true).locked, 1);   // 0444
  EXPECT_EQ(KMO_FileInfoEx(QFileInfo(folder.path("missing.CR2")), true).locked, 1);

  // The mode of d.CR2 is writable, so the 1 can come only from the replaced reader, which is put
  // back before the check.
  const file_flags_reader_t previous = set_file_flags_reader(immutableReader);
  const int immutable = KMO_FileInfoEx(QFileInfo(folder.add("d.CR2", "", rw)), true).locked;
  set_file_flags_reader(previous);
  EXPECT_EQ(immutable, 1);
}

}  // namespace
