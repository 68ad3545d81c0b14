// The headers identification tells apart by their first bytes, one file of
// each: the maker and model the header names, and the loader it sets.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "tests/support/rawlib/identify_fixture.h"
#include "tests/support/rawlib/tiff_builder.h"

namespace rawlib_identify_magic_test {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes withHead(const std::string& head, size_t size = 65536) {
  Bytes b(size, 0);
  memcpy(b.data(), head.data(), head.size());
  return b;
}

TEST(IdentifyMagic, HeadersNameTheirCameraAndLoader) {
  struct Head {
    std::string head;
    const char* make;
    const char* model;
    const char* loader;  // empty: none chosen by the header
  };
  const Head heads[] = {
      {std::string("PXN\0", 4), "Logitech", "Fotoman Pixtura", ""},
      {std::string("qktk\0", 5), "Apple", "QuickTake 100", "quicktake_100_load_raw()"},
      {std::string("qktn\0", 5), "Apple", "QuickTake 150", "kodak_radc_load_raw()"},
  };
  for (const Head& h : heads) {
    kmo::test::Identified id(withHead(h.head));
    EXPECT_STREQ(id->imgdata.identity.make, h.make) << h.model;
    EXPECT_STREQ(id->imgdata.identity.model, h.model) << h.model;
    if (h.loader[0]) EXPECT_STREQ(id.decoder(), h.loader) << h.model;
  }
}

// The headerless Nokia-style file: maker, model and extra text in fields
// of 8, 8 and 16 bytes, then the data offset and the frame, big-endian.
TEST(IdentifyMagic, FieldHeaderGivesNamesDataOffsetAndFrame) {
  Bytes f = withHead(std::string("\0\001\0\001\0@", 6), 1 << 20);
  auto put = [&f](size_t at, const char* text, size_t len) { memcpy(&f[at], text, strnlen(text, len)); };
  put(6, "NOKIA", 8);
  put(14, "X2000", 8);
  put(22, "ExtraText", 16);
  const unsigned v[4] = {512, 0, 640, 480};
  for (int i = 0; i < 4; i++) {
    f[38 + 2 * i] = uint8_t(v[i] >> 8);
    f[39 + 2 * i] = uint8_t(v[i]);
  }
  kmo::test::Identified id(f);
  const Corvid& c = *id;
  EXPECT_STREQ(c.imgdata.color.model_extra, "ExtraText");
  EXPECT_EQ(c.imgdata.sizes.raw_width, 640);
  EXPECT_EQ(c.imgdata.sizes.raw_height, 480);
  EXPECT_STREQ(id.decoder(), "nokia_load_raw()");
  EXPECT_EQ(strncasecmp(c.imgdata.identity.make, "Nokia", 5), 0) << c.imgdata.identity.make;
  EXPECT_NE(strstr(c.imgdata.identity.model, "X2000"), nullptr) << c.imgdata.identity.model;
}

// A JPEG whose first segment is EXIF: its TIFF structure names the
// camera, the data follow the segment, and the JPEG is no preview of its
// own.
TEST(IdentifyMagic, ExifJpegNamesItsCameraFromTheSegment) {
  kmo::test::TiffBuilder tiff;
  tiff.addIfd().addText(0x010F, "ACME").addText(0x0110, "Phone 7");
  const std::vector<uint8_t> t = tiff.build();
  Bytes f = {0xFF, 0xD8, 0xFF, 0xE1};
  const size_t len = 2 + 6 + t.size();
  f.push_back(uint8_t(len >> 8)), f.push_back(uint8_t(len));
  for (char c : std::string("Exif\0\0", 6)) f.push_back(uint8_t(c));
  f.insert(f.end(), t.begin(), t.end());
  f.resize(4096, 0);
  kmo::test::Identified id(f);
  EXPECT_STREQ(id->imgdata.identity.make, "ACME");
  EXPECT_STREQ(id->imgdata.identity.model, "Phone 7");
  EXPECT_EQ(id->unpacker_data.data_offset, (long long)len + 4);
  EXPECT_EQ(id->unpacker_data.thumb_offset, 0);
}

}  // namespace
}  // namespace rawlib_identify_magic_test
