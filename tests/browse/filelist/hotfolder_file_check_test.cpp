#include "browse/filelist/hotfolder_file_check.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

#include "tests/support/filelist/temp_image_folder.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "tests/support/decode/heif_writer.h"
#include "vocab/file_type_detector.h"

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

// A HEIF file goes to the HEIF reader by its name (the HEIF names the
// preferences list): whole it is complete, cut before its image data or
// not a HEIF at all it is not.
TEST(HotfolderFileCheck, AHeifIsCompleteWhenItsHeaderReads) {
  const QStringList previous = file_type_detector::heicExt().values();
  file_type_detector::init_HEIC(QStringLiteral("heic"));
  kmo::test::HeifFile heif;
  heif.items.push_back(kmo::test::hvc1Item(1, "tile8_0", 64, 64));
  const kmo::test::Bytes bytes = kmo::test::heifFileBytes(heif);
  const QByteArray whole(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
  TempImageFolder folder;
  const hotfolder_file_test_t test = hotfolderFileCheck();
  const FileCase cases[] = {
      {"whole.heic", whole, true},
      {"header-cut.heic", whole.left(24), false},
      {"not-a-heif.heic", QByteArray(500, 'x'), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QFileInfo file(folder.add(c.name, c.bytes));
    EXPECT_EQ(checkFileMetaData(file, nullptr), c.complete);
    EXPECT_EQ(test(file), c.complete);
  }
  file_type_detector::init_HEIC(previous.join(QLatin1Char(' ')));
}

}  // namespace
