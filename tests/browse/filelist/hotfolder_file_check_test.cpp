#include "browse/filelist/hotfolder_file_check.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

#include "tests/support/filelist/temp_image_folder.h"
#include "tests/support/rawlib/colour_bar_dng.h"

namespace {

QByteArray smallImage(const char* format) {
  QImage image(16, 8, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

QByteArray smallJpeg() { return smallImage("JPG"); }

// A file of the folder, and whether the check finds it complete.
struct FileCase {
  const char* name;
  QByteArray bytes;
  bool complete;
};

TEST(HotfolderFileCheck, AJpegIsCompleteOnlyWithItsWholeHeader) {
  const QByteArray jpeg = smallJpeg();
  const int scanStart = jpeg.indexOf(QByteArray("\xFF\xDA", 2));
  ASSERT_GT(scanStart, 0);
  TempImageFolder folder;
  const FileCase cases[] = {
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

// A PNG goes to the PNG reader by its name, whatever the raw reader says:
// whole it is complete, cut inside its header or not a PNG at all it is not.
TEST(HotfolderFileCheck, APngIsCompleteWhenItsHeaderReads) {
  const QByteArray png = smallImage("PNG");
  ASSERT_GT(png.size(), 40);
  TempImageFolder folder;
  const hotfolder_file_test_t test = hotfolderFileCheck();
  const FileCase cases[] = {
      {"whole.png", png, true},
      {"header-cut.png", png.left(20), false},
      {"not-a-png.png", QByteArray(500, 'x'), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QFileInfo file(folder.add(c.name, c.bytes));
    EXPECT_EQ(checkFileMetaData(file, nullptr), c.complete);
    EXPECT_EQ(test(file), c.complete);
  }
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
