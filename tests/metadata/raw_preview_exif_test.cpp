// The EXIF of a raw file's JPEG preview, read from the preview's header
// alone when the header fits, and from the whole preview otherwise.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <vector>

#include "decode/corvid_data_wrapper.h"
#include "exif/exif_table.h"
#include "metadata/raw_preview_exif.h"
#include "tests/metadata/thumb_test_support.h"
#include "tests/support/metadata/metadata_files.h"

namespace {

using Bytes = std::vector<uint8_t>;
using kmo::test::bytesOf;
using kmo::test::writeFile;

// EXIF tag 0x9003.
constexpr qint32 kDateTimeOriginal = 36867;

// `count` APP2 segments of `payload` bytes each, put after the start of
// image: a header that runs past the part of the preview read first.
Bytes withLongHeader(const Bytes& jpeg, int count, int payload) {
  // The two bytes of the start-of-image marker stay in front; the new segments go between them and
  // the rest.
  Bytes out(jpeg.begin(), jpeg.begin() + 2);
  for (int i = 0; i < count; ++i) {
    // A JPEG segment length counts its own two bytes: a payload of 60000 gives 60002, stored high
    // byte first as EA 62. The payload can't exceed 65533.
    out.insert(out.end(), {0xFF, 0xE2, uint8_t((payload + 2) >> 8), uint8_t((payload + 2) & 0xFF)});
    out.insert(out.end(), size_t(payload), uint8_t(i + 1));
  }
  out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
  return out;
}

// The raw file and its preview carry different dates, so the date that comes back tells which EXIF
// was read.
TEST(RawPreviewExif, HeaderReadGivesThePreviewsOwnExifWhateverItsLength) {
  const kmo::test::ExifValues raw = {1, "2020:01:02 03:04:05", "", "Leica", "M"};
  const kmo::test::ExifValues inPreview = {1, "2021:06:07 08:09:10", "", "Leica", "M"};
  const Bytes jpeg = kmo::test::jpegWithExif(160, 120, inPreview);
  Bytes trailing = jpeg;
  trailing.insert(trailing.end(), 600 * 1024, 0);
  struct Case {
    const char* what;
    Bytes preview;
    bool wholePreviewRead;  // the header did not fit: the preview was unpacked
  };
  // Two segments add 120008 bytes of header and six add 360024; only the last case is expected to
  // need the whole preview.
  const Case cases[] = {
      {"short preview", jpeg, false},
      {"preview longer than the part read", trailing, false},
      {"header longer than the part read first", withLongHeader(jpeg, 2, 60000), false},
      {"header longer than any part read", withLongHeader(jpeg, 6, 60000), true},
  };
  QTemporaryDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXIFInfo expected;
    expected.parseFrom(c.preview.data(), unsigned(c.preview.size()));
    // Checks the reference itself, so that two equally empty results can't pass.
    ASSERT_EQ(exif_item_string(expected.tags, kDateTimeOriginal), QStringLiteral("2021:06:07 08:09:10"));
    const QString path = writeFile(dir, QStringLiteral("preview.dng"),
                                   bytesOf(kmo::test::dngWithPreviews({{160, 120, c.preview, {}, 0}}, raw)));
    // A new decoder for each case, so a thumbnail unpacked in one can't show up in the next.
    CorvidData_wrapper decoder(0, nullptr, 0, nullptr, 1.0f, nullptr);
    ASSERT_EQ(decoder.open_mqfile(path), 0);
    const EXIFInfo read = kmo_rawPreviewExif(&decoder);
    EXPECT_EQ(exif_item_string(read.tags, kDateTimeOriginal), QStringLiteral("2021:06:07 08:09:10"));
    // Sorted because only the set of tags matters, not the order in which keys() lists them.
    QList<qint32> keys = read.tags.keys(), expectedKeys = expected.tags.keys();
    std::sort(keys.begin(), keys.end());
    std::sort(expectedKeys.begin(), expectedKeys.end());
    EXPECT_EQ(keys, expectedKeys);
    EXPECT_EQ(decoder.imgdata.thumbnail.data != nullptr, c.wholePreviewRead);
  }
}

// The raw file has a date of its own in both cases, so empty tags also show that the reader
// doesn't fall back to it.
TEST(RawPreviewExif, PreviewThatIsNoJpegOrLiesPastTheEndGivesNone) {
  const kmo::test::ExifValues raw = {1, "2020:01:02 03:04:05", "", "Leica", "M"};
  Bytes noise(4096);
  // Starts with 7 and 138, not with the JPEG marker FF D8.
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = uint8_t(i * 131 + 7);
  const Bytes withNoise = kmo::test::dngWithPreviews({{160, 120, noise, {}, 0}}, raw);
  // The preview's length runs past the end of the file.
  Bytes longer = kmo::test::dngWithPreviews({{160, 120, {}, {}, 0}}, raw);
  // The directory follows the 8-byte TIFF header: a little-endian entry count, then entries of 12
  // bytes from offset 10.
  const size_t entries = size_t(longer[8] | longer[9] << 8);
  for (size_t e = 0; e < entries; ++e) {
    const size_t at = 10 + 12 * e;
    // Tag 279 is StripByteCounts, the length of the preview data; its value sits 8 bytes into the
    // entry.
    if ((longer[at] | longer[at + 1] << 8) != 279) continue;
    // Larger than the whole file, so the preview overruns the end wherever it starts.
    const uint32_t length = uint32_t(longer.size()) + 100000;
    for (int b = 0; b < 4; ++b) longer[at + 8 + size_t(b)] = uint8_t(length >> (8 * b));
  }
  QTemporaryDir dir;
  for (const Bytes* file : {static_cast<const Bytes*>(&withNoise), static_cast<const Bytes*>(&longer)}) {
    const QString path = writeFile(dir, QStringLiteral("preview.dng"), bytesOf(*file));
    CorvidData_wrapper decoder(0, nullptr, 0, nullptr, 1.0f, nullptr);
    ASSERT_EQ(decoder.open_mqfile(path), 0);
    EXPECT_TRUE(kmo_rawPreviewExif(&decoder).tags.isEmpty());
  }
}

}  // namespace
