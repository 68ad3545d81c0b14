// The system's file calls of a transfer: a copy never writes over a file
// already there and leaves no partial target behind.
#include "fileops/base/kmo_transfer_io.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cerrno>

#include "tests/support/decode/file_bytes.h"

namespace transfer_io_test {

TEST(TransferIO, CopyMakesAnExactNewFileAndNeverReplacesOne) {
  QTemporaryDir dir;
  const QString from = dir.filePath("IMG_1.CR2"), to = dir.filePath("copy.CR2");
  QByteArray content(3 * 1024 * 1024 + 17, Qt::Uninitialized);  // more than one block
  for (int i = 0; i < content.size(); ++i) content[i] = char(i * 7 + i / 4096);
  ASSERT_FALSE(kmo::test::writeBytes(from, content).isEmpty());

  ASSERT_TRUE(kmo_transfer_io().copyFile(from, to));
  EXPECT_EQ(kmo::test::readBytes(to), content);

  // A target already there is kept as it is.
  const QString taken = dir.filePath("taken.CR2");
  ASSERT_FALSE(kmo::test::writeBytes(taken, QByteArray("the user's file")).isEmpty());
  errno = 0;
  EXPECT_FALSE(kmo_transfer_io().copyFile(from, taken));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(kmo::test::readBytes(taken), QByteArray("the user's file"));

  // A source that is gone makes no target.
  const QString none = dir.filePath("none.CR2");
  EXPECT_FALSE(kmo_transfer_io().copyFile(dir.filePath("gone.CR2"), none));
  EXPECT_FALSE(QFile::exists(none));
  EXPECT_EQ(kmo::test::readBytes(from), content);
}

}  // namespace transfer_io_test
