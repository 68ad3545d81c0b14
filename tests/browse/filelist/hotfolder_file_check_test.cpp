#include "browse/filelist/hotfolder_file_check.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

#include "tests/support/filelist/temp_image_folder.h"
#include "tests/support/rawlib/colour_bar_dng.h"

namespace {

QByteArray smallJpeg() {
  QImage image(16, 8, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPG");
  return bytes;
}

TEST(HotfolderFileCheck, AJpegIsCompleteOnlyWithItsWholeHeader) {
  const QByteArray jpeg = smallJpeg();
  const int scanStart = jpeg.indexOf(QByteArray("\xFF\xDA", 2));
  ASSERT_GT(scanStart, 0);
  TempImageFolder folder;
  const struct {
    const char* name;
    QByteArray bytes;
    bool complete;
  } cases[] = {
      {"whole.jpg", jpeg, true},
      {"header-cut.jpg", jpeg.left(scanStart - 20), false},
      {"empty.jpg", QByteArray(), false},
      {"not-a-jpeg.jpg", QByteArray(500, 'x'), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QFileInfo file(folder.add(c.name, c.bytes));
    EXPECT_EQ(checkJpeg(file), c.complete);
    EXPECT_EQ(checkFileMetaData(file, nullptr), c.complete);
  }
  EXPECT_FALSE(checkJpeg(QFileInfo(folder.path("missing.jpg"))));
}

TEST(HotfolderFileCheck, ARawFileIsCompleteWhenTheRawReaderOpensIt) {
  TempImageFolder folder;
  const hotfolder_file_test_t test = hotfolderFileCheck();
  const QString dng = folder.path("bars.dng");
  ASSERT_TRUE(kmo::test::writeColourBarDng(dng.toStdString(), kmo::test::ColourBarLayout()));
  EXPECT_TRUE(test(QFileInfo(dng)));
  EXPECT_TRUE(test(QFileInfo(dng))) << "the reader is recycled after each test";
  EXPECT_FALSE(test(QFileInfo(folder.add("cut.cr2", QByteArray("II*\0", 4)))));
  EXPECT_FALSE(test(QFileInfo(folder.path("missing.nef"))));
}

}  // namespace
