// Canon small raw: placement of 2 x 1 and 2 x 2 groups, chroma
// interpolation and both colour conversions against hand-computed pixels;
// the 8 x 8 inverse transform of DC-only and single-AC blocks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/decoders/lossless_jpeg.h"
#include "tests/support/rawlib/bit_writers.h"
#include "tests/support/rawlib/ljpeg_encoder.h"
#include "tests/support/rawlib/loader_fixture.h"

namespace {

using namespace kmo::test;

// A small-raw stream: `groups` groups a row, the frame header claiming
// twice that width as the cameras write it.
std::vector<uint8_t> sraw_stream(int groups, int rows, int v, const std::vector<uint16_t>& values) {
  LjpegParams p;
  p.width = groups;
  p.height = rows;
  p.components = 3;
  p.precision = 15;
  p.h = 2;
  p.v = v;
  std::vector<uint8_t> s = encode_ljpeg(p, values);
  for (size_t i = 0; i + 8 < s.size(); i++)
    if (s[i] == 0xFF && s[i + 1] == 0xC3) {
      s[i + 7] = (uint8_t)((2 * groups) >> 8);
      s[i + 8] = (uint8_t)(2 * groups);
      break;
    }
  return s;
}

struct SrawRun {
  LoaderFixture fx;
  SrawRun(int width, int height, std::vector<uint8_t> stream, unsigned specials,
          unsigned long long model = 0x80000218, const char* firmware = "Firmware Version 1.0.7") {
    fx.geometry(width, height);
    fx.pattern(0, 3);
    Corvid& c = fx.corvid();
    c.imgdata.options.specials = specials;
    c.unpacker_data.camera_model_id = model;
    std::strncpy(c.imgdata.color.model_extra, firmware, sizeof c.imgdata.color.model_extra - 1);
    for (int i = 0; i < 4; i++) c.unpacker_data.sraw_multipliers[i] = 1024;
    fx.file(std::move(stream));
  }
  int run() { return fx.run(&Corvid::canon_sraw_load_raw); }
  std::vector<int> px(int row, int col) const {
    const uint16_t* p = fx.pixel(row, col);
    return {(int16_t)p[0], (int16_t)p[1], (int16_t)p[2]};
  }
};

// 2 x 1: Y0 = 1000 + 10g + 100r, Y1 = Y0 + 5, Cb = 20 + 2g, Cr = -30 + 4r,
// chroma stored with the offset k (16384, or 8192 for unconverted output).
std::vector<uint16_t> two_by_one(int k = 16384) {
  std::vector<uint16_t> v;
  for (int r = 0; r < 2; r++)
    for (int g = 0; g < 8; g++) {
      const int y = 1000 + 10 * g + 100 * r;
      v.insert(v.end(), {(uint16_t)y, (uint16_t)(y + 5), (uint16_t)(k + 20 + 2 * g),
                         (uint16_t)(k - 30 + 4 * r)});
    }
  return v;
}

TEST(CanonSraw, TwoByOneGroupsFillARowPairAndInterpolateChroma) {
  SrawRun s(16, 2, sraw_stream(8, 2, 1, two_by_one(8192)), 0x40);
  ASSERT_EQ(s.run(), CORVID_SUCCESS) << s.fx.kind();
  EXPECT_EQ(s.px(0, 0), (std::vector<int>{1000, 20, -30}));
  EXPECT_EQ(s.px(0, 1), (std::vector<int>{1005, 21, -30}));   // between its neighbours
  EXPECT_EQ(s.px(0, 15), (std::vector<int>{1075, 34, -30}));  // last column copies
  EXPECT_EQ(s.px(1, 2), (std::vector<int>{1110, 22, -26}));
  EXPECT_EQ(s.fx.corvid().imgdata.color.maximum, 0x3FFFu);
}

// Load flag 0x100 places the groups over the whole raw width while the
// loader runs; the image keeps its own width afterwards.
TEST(CanonSraw, WholeRawWidthPlacementKeepsTheImageSize) {
  SrawRun s(16, 2, sraw_stream(8, 2, 1, two_by_one(8192)), 0x40);
  s.fx.geometry(16, 2, 14, 2);
  s.fx.flags(0x100);
  ASSERT_EQ(s.run(), CORVID_SUCCESS) << s.fx.kind();
  const corvid_image_sizes_t& S = s.fx.corvid().imgdata.sizes;
  EXPECT_EQ(S.width, 14);
  EXPECT_EQ(S.height, 2);
  EXPECT_EQ(S.raw_width, 16);
  // The pixels keep the raw width's rows, all 16 columns placed.
  const uint16_t* image = s.fx.corvid().imgdata.raw.color4_image[0];
  ASSERT_NE(image, nullptr);
  auto at = [&](int row, int col) {
    const uint16_t* p = image + 4 * (16 * row + col);
    return std::vector<int>{(int16_t)p[0], (int16_t)p[1], (int16_t)p[2]};
  };
  EXPECT_EQ(at(0, 1), (std::vector<int>{1005, 21, -30}));
  EXPECT_EQ(at(0, 15), (std::vector<int>{1075, 34, -30}));
  EXPECT_EQ(at(1, 2), (std::vector<int>{1110, 22, -26}));
}

// A stream cut into slices fills the image one band of columns after the
// other, top to bottom: the left band takes the first stream row (both image
// rows), the right band the next one.
TEST(CanonSraw, SlicedStreamFillsOneBandOfColumnsAfterTheOther) {
  SrawRun s(16, 2, sraw_stream(8, 2, 1, two_by_one(8192)), 0x40);
  unsigned short* slices = s.fx.corvid().unpacker_data.ljpeg_slices;
  slices[0] = 1, slices[1] = 16, slices[2] = 16;
  ASSERT_EQ(s.run(), CORVID_SUCCESS) << s.fx.kind();
  EXPECT_EQ(s.px(0, 0)[0], 1000);
  EXPECT_EQ(s.px(0, 7)[0], 1035);
  EXPECT_EQ(s.px(1, 0)[0], 1040);
  EXPECT_EQ(s.px(1, 6)[0], 1070);
  EXPECT_EQ(s.px(0, 8)[0], 1100);
  EXPECT_EQ(s.px(0, 15)[0], 1135);
  EXPECT_EQ(s.px(1, 8)[0], 1140);
  EXPECT_EQ(s.px(1, 14)[0], 1170);
}

TEST(CanonSraw, TwoByTwoGroupsFillSquaresAndInterpolateOddRowsFirst) {
  // Yab = 2000 + 100 R + 10 g + 2a + b, Cb = 10 + g + 5 R, Cr = -10 - g.
  std::vector<uint16_t> v;
  for (int R = 0; R < 2; R++)
    for (int g = 0; g < 8; g++) {
      for (int k = 0; k < 4; k++) v.push_back((uint16_t)(2000 + 100 * R + 10 * g + k));
      v.push_back((uint16_t)(8192 + 10 + g + 5 * R));
      v.push_back((uint16_t)(8192 - 10 - g));
    }
  SrawRun s(16, 4, sraw_stream(8, 2, 2, v), 0x40);
  ASSERT_EQ(s.run(), CORVID_SUCCESS) << s.fx.kind();
  EXPECT_EQ(s.px(0, 0), (std::vector<int>{2000, 10, -10}));
  EXPECT_EQ(s.px(0, 1), (std::vector<int>{2001, 11, -10}));
  EXPECT_EQ(s.px(1, 0), (std::vector<int>{2002, 13, -10}));  // (10 + 15 + 1) >> 1
  EXPECT_EQ(s.px(1, 1), (std::vector<int>{2003, 14, -10}));  // then across
  EXPECT_EQ(s.px(2, 0), (std::vector<int>{2100, 15, -10}));
  EXPECT_EQ(s.px(3, 0), (std::vector<int>{2102, 15, -10}));  // last row copies
}

TEST(CanonSraw, ConversionFollowsModelAndFirmware) {
  struct Case {
    unsigned long long model;
    const char* firmware;
    uint16_t mul[3];
    std::vector<int> rgb;  // of pixel (0, 0): Y 1000, Cb 20, Cr -30, extra luma 1
  } cases[] = {
      {0x80000218, "Firmware Version 1.0.7", {1024, 1024, 1024}, {835, 1056, 1146}},  // hue 2
      {0x80000218, "Firmware Version 1.0.6", {1024, 1024, 1024}, {843, 1050, 1156}},  // hue 8
      {0x80000100, "1.0.0", {2048, 1024, 512}, {916, 499, 254}},  // old formula, Y - 512
      {0x80000100, "1.0.0", {0, 65535, 1024}, {0, 31935, 508}},  // 64-bit products
      // The old formula lowers Y by 512 only below the first body of the new one;
      // the bodies after 0x80000280 take the lesser hue whatever their firmware.
      {0x80000217, "1.0.0", {1024, 1024, 1024}, {458, 499, 508}},
      {0x80000219, "1.0.0", {1024, 1024, 1024}, {970, 1011, 1020}},
      {0x80000280, "1.0.0", {1024, 1024, 1024}, {970, 1011, 1020}},
      {0x80000250, "1.0.0", {1024, 1024, 1024}, {843, 1050, 1156}},
      {0x80000281, "1.0.0", {1024, 1024, 1024}, {835, 1056, 1146}},
      {0x80000287, "1.0.0", {1024, 1024, 1024}, {835, 1056, 1146}},
  };
  for (const Case& k : cases) {
    SrawRun s(16, 2, sraw_stream(8, 2, 1, two_by_one()), 0, k.model, k.firmware);
    for (int c = 0; c < 3; c++) s.fx.corvid().unpacker_data.sraw_multipliers[c] = k.mul[c];
    ASSERT_EQ(s.run(), CORVID_SUCCESS) << s.fx.kind();
    EXPECT_EQ(s.px(0, 0), k.rgb) << std::hex << k.model << " " << k.firmware;
    // The conversion writes the three colours only: the fourth stays clear.
    for (int row = 0; row < 2; row++)
      for (int col = 0; col < 16; col++) ASSERT_EQ(s.fx.pixel(row, col)[3], 0) << row << " " << col;
  }
}

TEST(CanonSraw, PlainStreamsLeaveTheImageClearedAndShortRowsAreCorrupt) {
  struct Case {
    int components, groups, result;
  } cases[] = {{1, 8, CORVID_SUCCESS}, {3, 4, CORVID_IO_ERROR}};  // a row of 16 values
  for (const Case& k : cases) {
    LjpegParams p;
    p.width = k.groups;
    p.height = 2;
    p.components = k.components;
    p.h = k.components == 3 ? 2 : 1;
    SrawRun s(16, 2, encode_ljpeg(p, std::vector<uint16_t>(2 * k.groups * p.decoded_components(), 1)), 0);
    ASSERT_EQ(s.run(), k.result) << k.components;
    if (k.result == CORVID_SUCCESS)
      EXPECT_EQ(s.px(1, 15), (std::vector<int>{0, 0, 0}));
    else
      EXPECT_EQ(s.fx.kind(), CORVID_EXC_CORRUPT_DATA);
  }
  // The narrowest row a small raw can have is 32 values (8 groups of 2 x 1,
  // as above): 7 groups are refused.
  SrawRun s(14, 2, sraw_stream(7, 2, 1, std::vector<uint16_t>(2 * 7 * 4, 1)), 0);
  EXPECT_NE(s.run(), CORVID_SUCCESS);
  EXPECT_STREQ(s.fx.corvid().error_reason(), "CR2 sRAW: 28 values a row at 0x0");
}

// ---- the 8 x 8 inverse transform ----

struct IdctRun {
  LoaderFixture fx;
  jhead jh{};
  explicit IdctRun(const std::vector<uint8_t>& bits) {
    fx.file(bits);
    fx.attach();
    Corvid& c = fx.corvid();
    c.unpacker_data.ff_stuffing = 0;
    c.getbithuff(-1, nullptr);
    const std::vector<uint8_t> dc = ljpeg_category_table().bytes(), ac = ac_table().bytes();
    const unsigned char* p = dc.data();
    jh.tables[0] = c.make_decoder_ref(&p);
    p = ac.data();
    jh.tables[16] = c.make_decoder_ref(&p);
  }
  static HuffmanDefinition ac_table() {
    HuffmanDefinition d;
    d.symbols = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0xF0, 0xF5};
    d.counts[4] = (uint8_t)d.symbols.size();
    return d;
  }
  int at(int y, int x) const { return jh.dct_block[8 * y + x]; }
};

void put_value(MsbBitWriter& w, const HuffmanWriter& h, int run, int value) {
  int len = 0;
  for (int a = std::abs(value); a; a >>= 1) len++;
  h.put(w, run << 4 | len);
  if (len) w.put((uint32_t)(value < 0 ? value + (1 << len) - 1 : value), len);
}

TEST(LjpegIdct, DcOnlyAndSingleAcBlocksGiveTheirAnalyticValues) {
  const HuffmanWriter dc(ljpeg_category_table()), ac(IdctRun::ac_table());
  MsbBitWriter w;
  put_value(w, dc, 0, 100);  // block 1: DC 100 x 8 = 800, a flat 100
  ac.put(w, 0x00);
  put_value(w, dc, 0, 0);    // block 2: same DC, coefficient 1 = 40 x 2
  put_value(w, ac, 0, 40);
  ac.put(w, 0x00);
  w.flush(false);
  IdctRun r(w.bytes());
  r.jh.quant[0] = 8;
  r.jh.quant[1] = 2;
  r.fx.corvid().ljpeg_idct(&r.jh);
  for (int i = 0; i < 64; i++) ASSERT_EQ(r.jh.dct_block[i], 100) << i;
  r.fx.corvid().ljpeg_idct(&r.jh);
  EXPECT_EQ(r.jh.first_pred[0], 800);
  for (int y = 0; y < 8; y++)
    for (int x = 0; x < 8; x++) {
      // 80 / sqrt(2) x cos((2x + 1) pi / 16) / 2 x 1/2 on top of 100.
      const double v = 100 + 10 * std::sqrt(2.0) * std::cos((2 * x + 1) * M_PI / 16);
      ASSERT_EQ(r.at(y, x), (int)(v + 0.5)) << y << "," << x;
    }
}

TEST(LjpegIdct, RunPastTheLastCoefficientUsesTheLastQuantiser) {
  // Four runs of 15 zeros from position 1 carry the position to 64.
  const HuffmanWriter dc(ljpeg_category_table()), ac(IdctRun::ac_table());
  MsbBitWriter w;
  put_value(w, dc, 0, 100);
  for (int k = 0; k < 4; k++) put_value(w, ac, 15, 16);
  w.flush(false);
  IdctRun r(w.bytes());
  r.jh.quant[0] = 8;
  r.jh.quant[63] = 4;  // positions 16, 32 and 48 have quantiser 0
  r.fx.corvid().ljpeg_idct(&r.jh);
  for (int y = 0; y < 8; y++)
    for (int x = 0; x < 8; x++) {
      const double v = 100 + 64 * std::cos(7 * (2 * x + 1) * M_PI / 16) / 2 *
                                 std::cos(7 * (2 * y + 1) * M_PI / 16) / 2;
      ASSERT_EQ(r.at(y, x), (int)(v + 0.5)) << y << "," << x;
    }
}

TEST(LjpegIdct, MissingTablesAreCorruptData) {
  IdctRun r({0});
  r.jh.tables[16] = nullptr;
  EXPECT_THROW(r.fx.corvid().ljpeg_idct(&r.jh), Corvid_exceptions);
}

}  // namespace
