#include "decode/nx1_decoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "rawlib/core/corvid_const.h"
#include "tests/support/decode/nx1_encoder.h"

namespace {

using kmo::test::encodeNx1;
using kmo::test::Nx1BlockChoice;
using kmo::test::Nx1Header;
using kmo::test::Nx1Strip;

// A smooth picture with some texture, different in every plane.
int textured(int plane, int line, int column) {
  return 600 + plane * 300 + ((line * 7 + column * 3) % 97) + ((line / 16 + column / 24) % 2) * 40;
}

// Decodes a bare strip into an image of the given size. -1 rejected, 0
// decoded, or the library exception that ended it.
int decodeStrip(const std::vector<uint8_t>& strip, int width, int height, std::vector<uint16_t>& raw) {
  DecoderParam param;
  param.fileImage = strip.data();
  param.fileSize = uint32_t(strip.size());
  param.stripOffset = 0;
  param.stripByteCount = uint32_t(strip.size());
  param.outputWidth = width;
  param.outputHeight = height;
  raw.assign(size_t(width) * height, 0xFFFF);
  try {
    return CVDC_Decode(nullptr, &param, raw.data());
  } catch (Corvid_exceptions kind) {
    return int(kind) * 1000;
  }
}

struct RoundTrip {
  const char* name;
  Nx1Header header;
  std::function<Nx1BlockChoice(int, int)> choose;
  bool lossless;
};

Nx1Header format2(int bits = 12, int flags = 0) {
  Nx1Header h;
  h.bitDepth = bits;
  h.flags = flags;
  return h;
}

Nx1Header format1() {
  Nx1Header h;
  h.version = 0x5632;
  return h;
}

Nx1BlockChoice flat(int, int) { return {}; }

// Motions 0..6 from line 2 on, cycling over the blocks, every third block
// repeating the one before.
Nx1BlockChoice motions(int line, int column) {
  Nx1BlockChoice c;
  if (line < 2) return c;
  const int block = column / 8;
  c.motion = (block + line) % 7;
  c.repeatMotion = block % 3 == 2;
  return c;
}

TEST(Nx1Decoder, EncoderRoundTripsDecodeToTheEncodersReconstruction) {
  const std::vector<RoundTrip> cases = {
      {"format 2 flat", format2(), flat, true},
      {"format 2 motions 0-6 with repeats", format2(), motions, true},
      {"format 2 skip blocks", format2(), [](int line, int column) {
         Nx1BlockChoice c = motions(line, column);
         c.skip = (column / 8) % 4 == 1;
         return c;
       }, false},
      {"format 2 range escapes, 12 bits", format2(12), [](int line, int column) {
         Nx1BlockChoice c = motions(line, column);
         c.escapeRanges = true;
         return c;
       }, true},
      {"format 2 range escapes, 16 bits", format2(16), [](int line, int column) {
         Nx1BlockChoice c = motions(line, column);
         c.escapeRanges = (column / 8) % 2 == 0;
         return c;
       }, true},
      {"format 2 ranges below 0", format2(), [](int line, int column) {
         Nx1BlockChoice c = motions(line, column);
         c.negativeRanges = true;
         return c;
       }, true},
      {"format 2 error-bound codes 0-3", [] { Nx1Header h = format2(); h.errorBoundPeriod = 2; h.errorBoundStep = 3; return h; }(),
       [](int line, int column) {
         Nx1BlockChoice c = motions(line, column);
         c.errorBoundCode = (column / 16 + line) % 4;
         c.errorBoundValue = (line % 5) + 1;
         return c;
       }, false},
      {"format 2 two-way motion", format2(12, 2), [](int line, int column) {
         Nx1BlockChoice c;
         c.motion = line >= 2 && (column / 8) % 2 ? 3 : 7;
         return c;
       }, true},
      {"format 2 tiles of 128 and CFA phase 4", [] { Nx1Header h = format2(14, 1); h.tileWidth = 128; h.cfaPhase = 4; return h; }(),
       motions, true},
      {"format 2 odd height", [] { Nx1Header h = format2(); h.height = 437; return h; }(), motions, true},
      {"format 1", format1(), [](int line, int column) {
         Nx1BlockChoice c;
         c.motion = line >= 2 && (column / 8) % 3 ? 3 : 7;
         return c;
       }, true},
  };
  for (const RoundTrip& rt : cases) {
    SCOPED_TRACE(rt.name);
    const Nx1Strip strip = encodeNx1(rt.header, textured, rt.choose);
    std::vector<uint16_t> raw;
    ASSERT_EQ(decodeStrip(strip.bytes, rt.header.width, rt.header.height, raw), 0);
    EXPECT_EQ(raw, strip.raw);
    if (!rt.lossless) continue;
    // Lossless coding gives back the target itself.
    const int maxval = (1 << rt.header.bitDepth) - 1;
    for (int a = 0; a < rt.header.height; a += 37)
      for (int x = 0; x < rt.header.width / 2; x += 11)
        ASSERT_EQ(strip.planes[0][size_t(a) * strip.lineLength + x], std::min(textured(0, a, x), maxval));
  }
}

TEST(Nx1Decoder, SkipBlocksAddTheErrorBoundToThePrediction) {
  Nx1Header h = format2();
  h.initialLevel = 1000;
  const Nx1Strip strip = encodeNx1(h, textured, [](int, int column) {
    Nx1BlockChoice c;
    c.skip = true;
    c.errorBoundCode = column == 0 ? 3 : 0;
    c.errorBoundValue = 5;
    return c;
  });
  std::vector<uint16_t> raw;
  ASSERT_EQ(decodeStrip(strip.bytes, h.width, h.height, raw), 0);
  // Every block of line 0 is flat: the first from the initial level, each
  // later one from the sample left of it, each adding e = 5.
  EXPECT_EQ(strip.planes[0][0], 1005);
  EXPECT_EQ(strip.planes[0][8], 1010);
  EXPECT_EQ(raw, strip.raw);
}

TEST(Nx1Decoder, HeaderSizesAreCheckedAgainstTheMinimumAndTheImage) {
  struct Case {
    int version, width, height;
    bool accepted;
  };
  const Case cases[] = {
      {0x5633, 646, 436, true},   {0x5633, 6496, 4336, true}, {0x5633, 645, 4336, false},
      {0x5633, 646, 435, false},  {0x5632, 6496, 4336, true}, {0x5632, 645, 4336, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.version) + " " + std::to_string(c.width) + "x" + std::to_string(c.height));
    Nx1Header h = c.version == 0x5632 ? format1() : format2();
    h.width = c.width;
    h.height = c.height;
    const std::vector<uint8_t> strip = kmo::test::nx1HeaderBytes(h);
    DecoderParam param;
    param.fileImage = strip.data();
    param.fileSize = param.stripByteCount = uint32_t(strip.size());
    EXPECT_EQ(ReadImageHeader(&param), c.accepted ? 1 : 0);
    EXPECT_EQ(param.width, c.width);
    EXPECT_EQ(param.height, c.height);
    EXPECT_EQ(param.format1, c.version == 0x5632);
  }
  // A header larger than the image it is written into is refused before
  // any line is decoded.
  const std::vector<uint8_t> strip = kmo::test::nx1HeaderBytes(format2());
  std::vector<uint16_t> raw;
  EXPECT_EQ(decodeStrip(strip, 645, 436, raw), -1);
  EXPECT_EQ(decodeStrip(strip, 646, 435, raw), -1);
}

TEST(Nx1Decoder, AnErrorBoundPeriodOfZeroIsRefusedWhenTheBoundCanChange) {
  Nx1Header h = format2();
  h.errorBoundPeriod = 0;
  h.flags = 4;  // no updates: the period is never used
  std::vector<uint16_t> raw;
  const Nx1Strip fixed = encodeNx1(h, textured, flat);
  EXPECT_EQ(decodeStrip(fixed.bytes, h.width, h.height, raw), 0);
  EXPECT_EQ(raw, fixed.raw);
  h.flags = 0;
  h.errorBoundPeriod = 1;
  std::vector<uint8_t> changing = encodeNx1(h, textured, flat).bytes;
  changing[2] &= 0xF0;  // period field of the first header word (bits 8..11)
  EXPECT_EQ(decodeStrip(changing, h.width, h.height, raw), -1);
}

TEST(Nx1Decoder, BrokenLinesRaiseTheRawDataError) {
  // A motion in line 0, and a range wider than bits + 1.
  const Nx1Strip moved = encodeNx1(format2(), textured, [](int line, int column) {
    Nx1BlockChoice c;
    if (line == 0 && column == 16) c.motion = 3;
    return c;
  });
  std::vector<uint16_t> raw;
  EXPECT_EQ(decodeStrip(moved.bytes, 646, 436, raw), CORVID_EXC_BAD_RAW_DATA * 1000);

  Nx1Header eight = format2(8);
  std::vector<uint8_t> wide = encodeNx1(eight, textured, [](int, int) {
    Nx1BlockChoice c;
    c.escapeRanges = true;
    return c;
  }).bytes;
  // Line 0 block 0: error-bound code (2 bits), motion bit and 3 bits, skip
  // bit, two code pairs of planes 0 and 1, then the first 4-bit escape at
  // bit 15 of the line: make it 15.
  const size_t word = 16;  // little-endian word of line 0
  uint32_t w;
  std::memcpy(&w, &wide[word], 4);
  w |= 0xFu << (31 - 15 - 3);
  std::memcpy(&wide[word], &w, 4);
  EXPECT_EQ(decodeStrip(wide, 646, 436, raw), CORVID_EXC_BAD_RAW_DATA * 1000);
}

TEST(Nx1Decoder, HostileStripsStayInsideTheirBuffers) {
  // Cut strips and seeded noise: any outcome but a read or write outside
  // the strip, the planes or the image (checked by the sanitizers).
  const Nx1Strip good = encodeNx1(format2(), textured, motions);
  std::mt19937 rng(31);
  std::vector<uint16_t> raw;
  for (size_t cut : {size_t(3), size_t(16), size_t(20), good.bytes.size() / 2, good.bytes.size() - 5}) {
    std::vector<uint8_t> strip(good.bytes.begin(), good.bytes.begin() + cut);
    decodeStrip(strip, 646, 436, raw);
  }
  for (int round = 0; round < 30; ++round) {
    std::vector<uint8_t> strip = good.bytes;
    for (int k = 0; k < 40; ++k) strip[16 + rng() % (strip.size() - 16)] = uint8_t(rng());
    if (round % 3 == 0) strip[2] = uint8_t(rng());  // depth and period
    decodeStrip(strip, 646, 436, raw);
  }
  SUCCEED();
}

TEST(Nx1TiffSide, TheStripIsFoundThroughTheSecondSubIfd) {
  Nx1Header h = format2();
  const Nx1Strip strip = encodeNx1(h, textured, flat);
  const std::vector<uint8_t> file = kmo::test::nx1File(h, strip.bytes);
  DecoderParam param;
  MetaDataParam meta;
  param.fileImage = file.data();
  param.fileSize = uint32_t(file.size());
  SrwParse(&param, &meta);
  EXPECT_EQ(meta.imageWidth, 646u);
  EXPECT_EQ(meta.rawDataType, 32773u);
  EXPECT_EQ(meta.samplesPerPixel, 1u);
  ASSERT_EQ(param.stripByteCount, strip.bytes.size());
  EXPECT_EQ(0, std::memcmp(file.data() + param.stripOffset, strip.bytes.data(), strip.bytes.size()));
  EXPECT_STREQ(meta.fields[7].name, "StripOffsets");
  EXPECT_STREQ(meta.fields[7].status, "CHECK");

  // Not big-endian, or directories outside the file: the raw-data error.
  std::vector<uint8_t> little = file;
  little[0] = little[1] = 'I';
  std::vector<uint8_t> cut(file.begin(), file.begin() + 40);
  for (const auto* bytes : {&little, &cut}) {
    DecoderParam p;
    p.fileImage = bytes->data();
    p.fileSize = uint32_t(bytes->size());
    EXPECT_THROW(SrwParse(&p, &meta), Corvid_exceptions);
  }
}

}  // namespace
