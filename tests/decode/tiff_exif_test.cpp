/*
 * Writes small TIFFs with an EXIF sub-directory to disk, opens them again and compares the tag
 * table that tiff2exif fills with the values written. Integers are expected in an entry's ints and
 * fractions in its reals, while text is read back through exif_item_string.
 */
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

// The temporary directory lives until the return, so the file exists for as long as the handle is
// open. A TIFF that does not open gives an empty record.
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
  // Tag 34665 is the EXIF pointer of the image directory.
  b.addIfd().setImage(1, 1, 8, 1, 1, {0}).addChildren(34665, {exifIfd});
  const EXIFInfo exif = readExif(b);

  const EXIF_Entry version = exif.tags.value(36864);
  EXPECT_EQ(version.type, 9);
  EXPECT_EQ(version.count, 4);
  EXPECT_EQ(version.ints, (QVector<qint32>{48, 50, 51, 48}));
  const EXIF_Entry exposure = exif.tags.value(33434);
  EXPECT_EQ(exposure.type, 12);
  ASSERT_EQ(exposure.reals.size(), 1);
  // The fraction 1/250 arrives through a float, so the expected value is 0.004f widened to double,
  // which differs from the double 0.004.
  EXPECT_DOUBLE_EQ(exposure.reals[0], double(0.004f));
  EXPECT_EQ(exif.tags.value(34855).ints, QVector<qint32>{400});
  EXPECT_EQ(exif.tags.value(37510).ints.size(), 10);
  EXPECT_EQ(exif.tags.value(37510).ints[8], 'h');
  EXPECT_EQ(exif_item_string(exif.tags, 36867), "2024:01:02 03:04:05");
  // Both text tags were written above, yet neither may enter the table.
  EXPECT_FALSE(exif.tags.contains(37521));
  EXPECT_FALSE(exif.tags.contains(42036));
  EXPECT_DOUBLE_EQ(exif_item_real(exif.tags, 37377, 0), -1.5);
  // The image directory's own tags stay out.
  EXPECT_FALSE(exif.tags.contains(256));
}

// Tags libtiff does not know come with their own type and any count:
// each integer type at its width and sign, doubles and floats at theirs.
TEST(TiffExif, UnknownTagsKeepTheirTypeWidthAndSign) {
  TiffBuilder b;
  TiffBuilder::Ifd exifIfd;
  exifIfd.add(50000, TiffBuilder::LONG, {7, 8, 9})
      .add(50001, TiffBuilder::SSHORT, {-5, 300})
      .add(50002, TiffBuilder::SBYTE, {-3})
      .add(50003, TiffBuilder::BYTE, {200, 1})
      .add(50004, TiffBuilder::SLONG, {-70000})
      .addReal(50005, TiffBuilder::DOUBLE, {2.5, -0.125})
      .addReal(50006, TiffBuilder::FLOAT, {0.75f})
      .add(50007, TiffBuilder::SHORT, {65535});
  b.addIfd().setImage(1, 1, 8, 1, 1, {0}).addChildren(34665, {exifIfd});
  const EXIFInfo exif = readExif(b);
  struct Ints {
    qint32 tag;
    QVector<qint32> values;
  };
  // 65535 and 200 would turn negative if their unsigned types were read as signed, and -3 would
  // read as 253 the other way round.
  for (const Ints& c : {Ints{50000, {7, 8, 9}}, Ints{50001, {-5, 300}}, Ints{50002, {-3}}, Ints{50003, {200, 1}},
                        Ints{50004, {-70000}}, Ints{50007, {65535}}}) {
    SCOPED_TRACE(c.tag);
    const EXIF_Entry e = exif.tags.value(c.tag);
    EXPECT_EQ(e.type, 9);
    // The count stays 4 for one, two or three values, so the number of values is the size of ints.
    EXPECT_EQ(e.count, 4);
    EXPECT_EQ(e.ints, c.values);
    EXPECT_TRUE(e.reals.isEmpty());
  }
  const EXIF_Entry doubles = exif.tags.value(50005);
  EXPECT_EQ(doubles.type, 12);
  EXPECT_EQ(doubles.reals, (QVector<double>{2.5, -0.125}));
  EXPECT_TRUE(doubles.ints.isEmpty());
  EXPECT_EQ(exif.tags.value(50006).reals, QVector<double>{0.75});
}

// Without tag 34665 there is no directory to walk, and the image's own tags are no substitute.
TEST(TiffExif, NoExifPointerAddsNothing) {
  TiffBuilder b;
  b.addIfd().setImage(1, 1, 8, 1, 1, {0});
  EXPECT_TRUE(readExif(b).tags.isEmpty());
}

}  // namespace
