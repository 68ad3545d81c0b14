#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "decode/decode_options.h"
#include "decode/png_reader.h"
#include "decode/rgb_color_info.h"
#include "decode/unaligned_data.h"
#include "tests/support/decode/file_bytes.h"
#include "tests/support/decode/image_writers.h"

namespace {

using kmo::test::PngChunk;
using kmo::test::PngRecipe;

struct Decoded {
  int result = -1;
  unaligned_data_t bitmap;
  rgb_color_info_t color;
  QByteArray xmp;
  std::vector<int> pixel(int x, int y) const {
    const quint8* p = bitmap.data + y * bitmap.pitch + 4 * x;
    return {p[0], p[1], p[2], p[3]};
  }
};

std::vector<uint8_t> be32(uint32_t v) { return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}; }

// The smallest profile libpng accepts: a 128-byte header and no tags.
std::vector<uint8_t> minimalProfile() {
  std::vector<uint8_t> p(132, 0);
  auto put = [&p](size_t at, std::vector<uint8_t> v) { std::copy(v.begin(), v.end(), p.begin() + long(at)); };
  put(0, be32(132));
  put(8, {2, 0x10, 0, 0});
  put(12, {'m', 'n', 't', 'r'});
  put(16, {'R', 'G', 'B', ' '});
  put(20, {'X', 'Y', 'Z', ' '});
  put(36, {'a', 'c', 's', 'p'});
  put(68, be32(0xF6D6));
  put(72, be32(0x10000));
  put(76, be32(0xD32D));
  return p;
}

class PngReader : public testing::Test {
 protected:
  Decoded read(const PngRecipe& recipe, quint32 flags = 7, qint64 maxPixels = 0) {
    Decoded d;
    std::atomic<int> run{1};
    const QString path = kmo::test::writeBytes(dir.filePath("p.png"), kmo::test::makePng(recipe));
    d.result = png2bitmap(path, run, d.bitmap, flags, d.color, d.xmp, maxPixels);
    return d;
  }
  QTemporaryDir dir;
};

TEST_F(PngReader, PixelFormsBecomeFourBytesAPixel) {
  const PngChunk palette{"PLTE", {255, 0, 0, 0, 0, 255}};
  struct Case {
    const char* name;
    PngRecipe recipe;
    std::vector<int> first, second;
  } cases[] = {
      {"16-bit scaled", {2, 1, 16, 2, {0xFF, 0xFF, 0x80, 0x00, 0x00, 0x00, 0, 0, 0, 0, 0, 0}, {}, {}},
       {255, 128, 0, 255}, {0, 0, 0, 255}},
      {"palette with tRNS", {2, 1, 8, 3, {0, 1}, {palette, {"tRNS", {10}}}, {}}, {255, 0, 0, 10}, {0, 0, 255, 255}},
      {"palette without tRNS", {2, 1, 8, 3, {0, 1}, {palette}, {}}, {255, 0, 0, 255}, {0, 0, 255, 255}},
      {"bKGD composites", {2, 1, 8, 3, {0, 1}, {palette, {"tRNS", {0}}, {"bKGD", {1}}}, {}}, {0, 0, 255, 255},
       {0, 0, 255, 255}},
      {"grey 1-bit", {2, 1, 1, 0, {0x40}, {}, {}}, {0, 0, 0, 255}, {255, 255, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Decoded d = read(c.recipe);
    ASSERT_EQ(d.result, 0);
    EXPECT_EQ(d.pixel(0, 0), c.first);
    EXPECT_EQ(d.pixel(1, 0), c.second);
  }
  EXPECT_TRUE(read(cases[4].recipe).color.flags & RGBCI_GRAY);
  const Decoded bgr = read(cases[0].recipe, 7 | DECODE_BGR);
  EXPECT_EQ(bgr.pixel(0, 0), (std::vector<int>{0, 128, 255, 255}));
}

TEST_F(PngReader, SizeLimits) {
  const Decoded wide = read({65535, 1, 8, 0, {}, {}, {}});
  EXPECT_EQ(wide.result, 0);
  EXPECT_EQ(wide.bitmap.pitch, 262208);
  const Decoded tooWide = read({65536, 1, 8, 0, {}, {}, {}});
  EXPECT_EQ(tooWide.result, 3);
  EXPECT_FALSE(tooWide.color.flags & RGBCI_SIZE);
  const Decoded limited = read({40, 30, 8, 2, {}, {}, {}}, 7, 1000);
  EXPECT_EQ(limited.result, 3);
  EXPECT_EQ(limited.color.imageSize, QSize(40, 30));
  EXPECT_EQ(limited.bitmap.memory, nullptr);
  EXPECT_EQ(read({40, 30, 8, 2, {}, {}, {}}, 7, 0).result, 0);
  EXPECT_EQ(read({100, 1, 8, 2, {}, {}, {}}).bitmap.pitch, 512);
  // 60000 x 60000 is within the side limit but beyond the bitmap's 32 bits.
  EXPECT_EQ(read({60000, 60000, 8, 0, {}, {}, {}}).result, 3);
}

TEST_F(PngReader, ColourChunksInOrderOfPrecedence) {
  const PngChunk gama{"gAMA", be32(45455)};
  std::vector<uint8_t> chrmData;
  for (uint32_t v : {31270u, 32900u, 64000u, 33000u, 30000u, 60000u, 15000u, 6000u}) {
    const auto b = be32(v);
    chrmData.insert(chrmData.end(), b.begin(), b.end());
  }
  const PngChunk chrm{"cHRM", chrmData};
  const std::vector<uint8_t> profile = minimalProfile();
  const Decoded icc = read({2, 2, 8, 2, {}, {kmo::test::pngIccp(profile), gama}, {}});
  EXPECT_EQ(icc.color.flags & (RGBCI_ICC | RGBCI_GAMMA), RGBCI_ICC);
  EXPECT_EQ(icc.color.iccProfile, QByteArray(reinterpret_cast<const char*>(profile.data()), 132));
  const Decoded gamma = read({2, 2, 8, 2, {}, {gama, chrm}, {}});
  EXPECT_EQ(gamma.color.flags & (RGBCI_GAMMA | RGBCI_CHROMATICITIES), RGBCI_GAMMA | RGBCI_CHROMATICITIES);
  EXPECT_FLOAT_EQ(gamma.color.gamma, 0.45455f);
  EXPECT_FLOAT_EQ(gamma.color.greenY, 0.6f);
  const Decoded chrmOnly = read({2, 2, 8, 2, {}, {chrm}, {}});
  EXPECT_FALSE(chrmOnly.color.flags & (RGBCI_GAMMA | RGBCI_CHROMATICITIES | RGBCI_ICC | RGBCI_SRGB));
  EXPECT_TRUE(read({2, 2, 8, 2, {}, {{"sRGB", {0}}, gama}, {}}).color.flags & RGBCI_SRGB);
}

TEST_F(PngReader, ExifAndXmpChunks) {
  const PngChunk exif{"eXIf", {'M', 'M', 0, 42, 0, 0, 0, 8}};
  const PngChunk xmp = kmo::test::pngText("XML:com.adobe.xmp", "<x:xmpmeta/>", true);
  const Decoded after = read({2, 2, 8, 2, {}, {}, {exif, xmp}});
  EXPECT_EQ(after.result, 0);
  EXPECT_EQ(after.color.exifBlock, QByteArray("Exif\0\0MM\0*\0\0\0\x08", 14));
  EXPECT_TRUE(after.xmp.isEmpty());
  EXPECT_FALSE(after.color.flags & RGBCI_XMP);
  const Decoded metadataOnly = read({2, 2, 8, 2, {}, {}, {exif}}, DECODE_EXIF | DECODE_METADATA_ONLY);
  EXPECT_EQ(metadataOnly.result, 0);
  EXPECT_FALSE(metadataOnly.color.flags & RGBCI_EXIF);
  EXPECT_EQ(metadataOnly.bitmap.memory, nullptr);
  const Decoded before = read({2, 2, 8, 2, {}, {xmp, exif}, {}});
  EXPECT_EQ(before.xmp, QByteArray("<x:xmpmeta/>"));
  EXPECT_TRUE(before.color.flags & (RGBCI_XMP | RGBCI_EXIF));
}

TEST_F(PngReader, RefusalsBeforeDecoding) {
  std::atomic<int> run{1};
  Decoded d;
  const QString jpeg = kmo::test::writeBytes(dir.filePath("j.png"), {0xFF, 0xD8, 0xFF, 0xE0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(png2bitmap(jpeg, run, d.bitmap, 7, d.color, d.xmp, 0), 1);
  EXPECT_EQ(png2bitmap(dir.filePath("missing.png"), run, d.bitmap, 7, d.color, d.xmp, 0), 1);
  // A chunk that claims 2 GiB ends the read instead of being allocated.
  std::vector<uint8_t> huge = kmo::test::makePng({2, 2, 8, 2, {}, {}, {}});
  huge.resize(33);  // signature and header
  huge.insert(huge.end(), {0x78, 0x9C, 0x63, 0x60, 'i', 'T', 'X', 't', 'X', 'M', 'L'});
  EXPECT_EQ(png2bitmap(kmo::test::writeBytes(dir.filePath("h.png"), huge), run, d.bitmap, 7, d.color, d.xmp, 0), 1);
  const QString good = kmo::test::writeBytes(dir.filePath("g.png"), kmo::test::makePng({2, 2, 8, 2, {}, {}, {}}));
  run = 0;
  EXPECT_EQ(png2bitmap(good, run, d.bitmap, 7, d.color, d.xmp, 0), 1);
}

}  // namespace
