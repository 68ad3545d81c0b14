#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "decode/tiff_exif.h"
#include "decode/tiff_format.h"
#include "exif/exif_info.h"
#include "exif/exif_table.h"
#include "tests/support/decode/file_bytes.h"
#include "tests/support/rawlib/tiff_builder.h"

namespace {

using kmo::test::TiffBuilder;

EXIFInfo readExif(const TiffBuilder& b) {
  QTemporaryDir dir;
  EXIFInfo exif;
  tiffData_t file;
  file.openTiff(kmo::test::writeBytes(dir.filePath("e.tif"), b.build()));
  if (!file.tif) return exif;
  tiff2exif(file.tif, exif);
  TIFFClose(file.tif);
  return exif;
}

TEST(TiffExif, TagsAreEnteredByLibtiffsTypeAndCount) {
  TiffBuilder b;
  TiffBuilder::Ifd exifIfd;
  exifIfd.addBytes(36864, TiffBuilder::UNDEFINED, {'0', '2', '3', '0'})
      .add(33434, TiffBuilder::RATIONAL, {1, 250})
      .add(34855, TiffBuilder::SHORT, {400})
      .addBytes(37510, TiffBuilder::UNDEFINED, {'A', 'S', 'C', 'I', 'I', 0, 0, 0, 'h', 'i'})
      .addText(36867, "2024:01:02 03:04:05")
      .addText(37521, "123")
      .addText(42036, "Some Lens")
      .add(37377, TiffBuilder::SRATIONAL, {-3, 2});
  b.addIfd().setImage(1, 1, 8, 1, 1, {0}).addChildren(34665, {exifIfd});
  const EXIFInfo exif = readExif(b);

  const EXIF_Entry version = exif.tags.value(36864);
  EXPECT_EQ(version.type, 9);
  EXPECT_EQ(version.count, 4);
  EXPECT_EQ(version.ints, (QVector<qint32>{48, 50, 51, 48}));
  const EXIF_Entry exposure = exif.tags.value(33434);
  EXPECT_EQ(exposure.type, 12);
  ASSERT_EQ(exposure.reals.size(), 1);
  EXPECT_DOUBLE_EQ(exposure.reals[0], double(0.004f));
  EXPECT_EQ(exif.tags.value(34855).ints, QVector<qint32>{400});
  EXPECT_EQ(exif.tags.value(37510).ints.size(), 10);
  EXPECT_EQ(exif.tags.value(37510).ints[8], 'h');
  EXPECT_EQ(exif_item_string(exif.tags, 36867), "2024:01:02 03:04:05");
  EXPECT_FALSE(exif.tags.contains(37521));
  EXPECT_FALSE(exif.tags.contains(42036));
  EXPECT_DOUBLE_EQ(exif_item_real(exif.tags, 37377, 0), -1.5);
  // The image directory's own tags stay out.
  EXPECT_FALSE(exif.tags.contains(256));
}

TEST(TiffExif, NoExifPointerAddsNothing) {
  TiffBuilder b;
  b.addIfd().setImage(1, 1, 8, 1, 1, {0});
  EXPECT_TRUE(readExif(b).tags.isEmpty());
}

}  // namespace
