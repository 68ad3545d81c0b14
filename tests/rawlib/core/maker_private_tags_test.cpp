// Maker-private tags: Panasonic RW2 directories, Sony, Leaf, Imacon and
// Fujifilm private tags.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/tiff_builder.h"
#include "tests/support/rawlib/tiff_parse.h"

namespace {

using kmo::test::ParsedTiff;
using kmo::test::TiffBuilder;
using Ifd = TiffBuilder::Ifd;

// A Panasonic RW2-style directory: tag 1 with count 4 turns the Panasonic
// tag set on for the entries after it.
ParsedTiff panasonic(const std::function<void(Ifd&)>& fill, const std::function<void(Corvid&)>& setup = {}) {
  TiffBuilder tb;
  auto& d = tb.addIfd();
  d.addRawEntry(0x0001, 7, 4, 0x30333130);  // "0130"
  fill(d);
  return ParsedTiff(tb.build(), setup);
}

TEST(PanasonicTags, BitsAreClampedAndScaleValuesFollowTheirRange) {
  struct Case {
    int bits_in, bits;
    int scale_in;
    float scale;
  } cases[] = {{20, 16, 220, 2.2f}, {4, 8, 600, 2.34375f}, {12, 12, 2048, 2.0f}};
  for (const auto& k : cases) {
    ParsedTiff p = panasonic([&](Ifd& d) {
      d.add(0x000A, TiffBuilder::SHORT, {k.bits_in});
      d.add(0x011C, TiffBuilder::SHORT, {k.scale_in});
    });
    EXPECT_EQ(p->unpacker_data.pana_bits, unsigned(k.bits));
    EXPECT_EQ(p->imgdata.makernotes.panasonic.bit_depth, unsigned(k.bits));
    EXPECT_FLOAT_EQ(p->imgdata.makernotes.panasonic.gamma, k.scale);
  }
}

TEST(PanasonicTags, CfaCodeAndEncodingGoToTheMakerRecord) {
  ParsedTiff p = panasonic([](Ifd& d) {
    d.add(0x0009, TiffBuilder::SHORT, {3});
    d.add(0x002D, TiffBuilder::SHORT, {5});
  });
  EXPECT_EQ(p->imgdata.makernotes.panasonic.cfa, 3u);
  EXPECT_EQ(p->imgdata.makernotes.panasonic.encoding, 5u);
  EXPECT_EQ(p->unpacker_data.pana_encoding, 5u);
  ParsedTiff zero = panasonic([](Ifd& d) { d.add(0x0009, TiffBuilder::SHORT, {0}); });
  EXPECT_EQ(zero->imgdata.makernotes.panasonic.cfa, 0u);
}

TEST(PanasonicTags, PresetListsOutsideTheirCountReadNothing) {
  for (int n : {0, 300}) {
    ParsedTiff p = panasonic([&](Ifd& d) {
      d.add(0x0013, TiffBuilder::SHORT, {n, 3, 500, 600, 4, 700, 800});
    });
    EXPECT_EQ(p->imgdata.color.wb_presets[3][0], 0) << n;
  }
  ParsedTiff p = panasonic([](Ifd& d) { d.add(0x0013, TiffBuilder::SHORT, {1, 3, 500, 600}); });
  const int expected[4] = {500, 256, 600, 256};
  for (int c = 0; c < 4; c++) EXPECT_EQ(p->imgdata.color.wb_presets[3][c], expected[c]);
}

// The list of 0x0027 holds red, green and blue: each numbered row lands in
// its preset, a number past 255 skips its row, and a list of more than six
// rows gives its second row as the camera's multipliers unless they are
// set; 0x0013 holds red and blue over a green of 256 and never sets them.
TEST(PanasonicTags, PresetListsOfThreeValuesSkipHighNumbersAndLongOnesSetTheMultipliers) {
  struct Case {
    const char* name;
    uint16_t tag;
    int rows;
    unsigned first;  // the first row's preset number
    float given;     // camera multiplier 0 before the tag
    bool multipliers;
  } cases[] = {
      {"seven rows", 0x0027, 7, 1, 0, true},      {"six rows", 0x0027, 6, 1, 0, false},
      {"multipliers given", 0x0027, 7, 1, 2, false}, {"first row skipped", 0x0027, 7, 300, 0, true},
      {"two values, seven rows", 0x0013, 7, 1, 0, false}, {"two values, first skipped", 0x0013, 7, 256, 0, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const bool green = k.tag == 0x0027;
    std::vector<long> list = {k.rows};
    for (int i = 0; i < k.rows; i++) {
      list.push_back(i ? 10 + i : (long)k.first);
      list.push_back(100 * (i + 1) + 1);
      if (green) list.push_back(100 * (i + 1) + 2);
      list.push_back(100 * (i + 1) + 3);
    }
    ParsedTiff p = panasonic([&](Ifd& d) { d.add(k.tag, TiffBuilder::SHORT, list); }, [&](Corvid& c) {
      c.imgdata.color.camera_multipliers[0] = k.given;
    });
    const auto& wb = p->imgdata.color.wb_presets;
    for (int i = 0; i < k.rows; i++) {
      const unsigned n = i ? (unsigned)(10 + i) : k.first;
      if (n > 255) continue;
      const int g = green ? 100 * (i + 1) + 2 : 256;
      const int want[4] = {100 * (i + 1) + 1, g, 100 * (i + 1) + 3, g};
      for (int c = 0; c < 4; c++) EXPECT_EQ(wb[n][c], want[c]) << "row " << i << ", channel " << c;
    }
    if (k.first > 255) EXPECT_EQ(wb[k.first & 0xFF][0], 0);
    const float* mul = p->imgdata.color.camera_multipliers;
    if (k.multipliers) {
      EXPECT_FLOAT_EQ(mul[0], 201);
      EXPECT_FLOAT_EQ(mul[1], 202);
      EXPECT_FLOAT_EQ(mul[2], 203);
      EXPECT_FLOAT_EQ(mul[3], 202);
    } else {
      EXPECT_FLOAT_EQ(mul[0], k.given);
      EXPECT_FLOAT_EQ(mul[2], 0);
    }
  }
}

TEST(PanasonicTags, LowTagsMeanSensorData) {
  ParsedTiff p = panasonic([](Ifd& d) {
    d.add(0x0002, TiffBuilder::SHORT, {3724});
    d.add(0x0003, TiffBuilder::SHORT, {2784});
    d.add(0x0004, TiffBuilder::SHORT, {12});
    d.add(0x0005, TiffBuilder::SHORT, {10});
    d.add(0x0006, TiffBuilder::SHORT, {2762});
    d.add(0x0007, TiffBuilder::SHORT, {3690});
    d.add(0x001C, TiffBuilder::SHORT, {15});
    d.add(0x000E, TiffBuilder::SHORT, {4095});
    d.add(0x000F, TiffBuilder::SHORT, {16383});
  });
  const auto& crop = p->imgdata.sizes.raw_inset_crops[0];
  EXPECT_EQ(p.ifd(0).width, 3724);
  EXPECT_EQ(p.ifd(0).height, 2784);
  EXPECT_EQ(crop.top, 12);
  EXPECT_EQ(crop.left, 10);
  EXPECT_EQ(crop.height, 2750);
  EXPECT_EQ(crop.width, 3680);
  EXPECT_EQ(p->internal_data.pana_black[0], 15u);
  EXPECT_EQ(p->imgdata.color.black_table[0], 0u);  // not the common black tags
  EXPECT_EQ(p->imgdata.color.linear_maximum[0], 4079u);
  EXPECT_EQ(p->imgdata.color.linear_maximum[3], 16319u);
}

TEST(SonyTags, BlackLevelsAreReducedByTheirMinimum) {
  TiffBuilder tb;
  tb.addIfd().add(0x7310, TiffBuilder::SHORT, {512, 514, 516, 511});
  ParsedTiff p(tb.build());
  const unsigned expected[4] = {1, 3, 0, 5};  // slots 0, 1, 2, 3
  for (int c = 0; c < 4; c++) EXPECT_EQ(p->imgdata.color.black_table[c], expected[c]) << c;
  EXPECT_EQ(p->imgdata.color.black, 511u);
}

TEST(SonyTags, ToneCurveWithZeroKnotsFillsOnlyTheLastSegment) {
  TiffBuilder tb;
  tb.addIfd().add(0x7010, TiffBuilder::SHORT, {0, 0, 0, 0});
  ParsedTiff p(tb.build());
  const unsigned short* curve = p->imgdata.color.curve;
  EXPECT_EQ(curve[0], 0);
  EXPECT_EQ(curve[1], 16);
  EXPECT_EQ(curve[4095], 4095 * 16);
  EXPECT_EQ(curve[4096], 4096);  // outside the runs: unchanged
}

TEST(LeafTags, ZeroBalanceValueLeavesItsMultiplier) {
  TiffBuilder tb;
  tb.addIfd().add(0x8602, TiffBuilder::SHORT, {2048, 0, 1024, 4096});
  ParsedTiff p(tb.build(), [](Corvid& c) { c.imgdata.color.camera_multipliers[0] = 7; });
  const float* mul = p->imgdata.color.camera_multipliers;
  EXPECT_FLOAT_EQ(mul[1], 2);
  EXPECT_FLOAT_EQ(mul[0], 7);
  EXPECT_FLOAT_EQ(mul[3], 4);
  EXPECT_FLOAT_EQ(mul[2], 1);
}

// Imacon geometry block: 40 skipped bytes, six 32-bit values, 52 skipped
// bytes, three floats, 114 skipped bytes, orientation. The six values:
// raw width and height, then the margins left, right, top and bottom.
std::vector<uint8_t> imaconGeometry(uint32_t w, uint32_t h, std::array<uint32_t, 4> margins = {},
                                    uint16_t orientation = 0) {
  std::vector<uint8_t> b;
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; i++) b.push_back(uint8_t(v >> (8 * i)));
  };
  b.resize(40);
  for (uint32_t v : {w, h, margins[0], margins[1], margins[2], margins[3]}) put32(v);
  b.resize(b.size() + 52);
  const float mul[3] = {1.5f, 1.0f, 2.0f};
  for (float f : mul) {
    uint32_t u;
    memcpy(&u, &f, 4);
    put32(u);
  }
  b.resize(b.size() + 114);
  b.push_back(uint8_t(orientation)), b.push_back(uint8_t(orientation >> 8));
  return b;
}

TEST(ImaconTags, ModelTextNamesTheMegapixels) {
  struct Case {
    uint32_t w, h;
    const char* model;
  } cases[] = {{7216, 4448, "Ixpress 31-Mp"}, {7500, 5200, "Ixpress 39-Mp"}};
  for (const auto& k : cases) {
    TiffBuilder tb;
    auto& d = tb.addIfd();
    d.addBytes(0xB4C2, TiffBuilder::UNDEFINED, imaconGeometry(k.w, k.h));
    d.addBytes(0xB4C3, TiffBuilder::UNDEFINED, std::vector<uint8_t>(16, 0));
    ParsedTiff p(tb.build());
    EXPECT_STREQ(p->imgdata.identity.model, k.model);
    EXPECT_EQ(p->imgdata.sizes.raw_width, k.w);
    EXPECT_FLOAT_EQ(p->imgdata.color.camera_multipliers[2], 2.0f);
    EXPECT_EQ(p->imgdata.color.maximum, 0xFFFFu);
  }
}

// The geometry block gives the sizes (margins of at most 7), the
// orientation in steps of 128 and the multipliers; a full-colour image (6
// bytes a pixel of the data's length) stands upright without margins, a
// mosaic of an odd left margin starts on the pattern's other column, and
// the 7262-wide back has sizes of its own.
TEST(ImaconTags, GeometryBlockSetsSizesPatternOrientationAndLoader) {
  struct Case {
    const char* name;
    uint32_t w, h;
    std::array<uint32_t, 4> margins;
    uint16_t orientation;
    unsigned length;  // of the image data
    unsigned short raw_width, raw_height, width, height, left, top;
    int flip;
    unsigned filters;
    bool full_colour;
    const char* model;
  } cases[] = {
      {"mosaic, odd left margin", 4000, 3000, {11, 1, 2, 10}, 0x80, 0, 4000, 3000, 3996, 2996, 3, 2, 90,
       0x61616161, false, "Ixpress 11-Mp"},
      {"mosaic, even left margin", 4000, 3000, {2, 2, 0, 0}, 0x100, 0, 4000, 3000, 3996, 3000, 2, 0, 180,
       0x94949494, false, "Ixpress 11-Mp"},
      {"full colour, turned", 2000, 1500, {}, 0x80, 2000u * 1500 * 6, 1500, 2000, 1500, 2000, 0, 0, 0, 0, true,
       "Ixpress 3-Mp"},
      {"full colour, upright", 2000, 1500, {}, 0x100, 2000u * 1500 * 6, 2000, 1500, 2000, 1500, 0, 0, 0, 0,
       true, "Ixpress 3-Mp"},
      {"7262 wide, its full-colour length", 7262, 5450, {}, 0, 234317952, 7216, 5412, 7216, 5412, 0, 0, 0, 0,
       true, "Ixpress 39-Mp"},
      {"7262 wide, another length", 7262, 5450, {}, 0, 1000, 7262, 5450, 7244, 5444, 7, 0, 0, 0x61616161,
       false, "Ixpress 39-Mp"},
      {"just above 32 Mp", 6500, 5000, {}, 0, 0, 6500, 5000, 6500, 5000, 0, 0, 0, 0x94949494, false,
       "Ixpress 31-Mp"},
      {"33 Mp", 6600, 5000, {}, 0, 0, 6600, 5000, 6600, 5000, 0, 0, 0, 0x94949494, false, "Ixpress 33-Mp"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const std::vector<uint8_t> block = imaconGeometry(k.w, k.h, k.margins, k.orientation);
    Corvid_buffer_datastream in(block.data(), block.size());
    auto c = std::make_unique<Corvid>(2);
    c->internal_data.input = &in;
    c->unpacker_data.byte_order = 0x4949;
    c->unpacker_data.imacon_length = k.length;
    c->imgdata.identity.filters = 0x94949494;
    c->tiff_imacon_geometry();
    c->internal_data.input = nullptr;
    const corvid_image_sizes_t& S = c->imgdata.sizes;
    EXPECT_EQ(S.raw_width, k.raw_width);
    EXPECT_EQ(S.raw_height, k.raw_height);
    EXPECT_EQ(S.width, k.width);
    EXPECT_EQ(S.height, k.height);
    EXPECT_EQ(S.left_margin, k.left);
    EXPECT_EQ(S.top_margin, k.top);
    EXPECT_EQ(S.flip, k.flip);
    EXPECT_EQ(c->imgdata.identity.filters, k.filters);
    EXPECT_EQ(c->loader_id(), k.full_colour ? corvid_loader_id::imacon_full : corvid_loader_id::unpacked);
    EXPECT_STREQ(c->imgdata.identity.model, k.model);
    EXPECT_FLOAT_EQ(c->imgdata.color.camera_multipliers[0], 1.5f);
    EXPECT_FLOAT_EQ(c->imgdata.color.camera_multipliers[1], 1.0f);
    EXPECT_FLOAT_EQ(c->imgdata.color.camera_multipliers[2], 2.0f);
    EXPECT_EQ(c->imgdata.color.maximum, 0xFFFFu);
  }
}

TEST(FujifilmTags, WhiteBalanceFromRafDataThatEndsEarly) {
  // Presets 17 point into RAF data that lies partly past the end of the
  // file: the missing words read as zero, the presets of the tag still
  // count.
  TiffBuilder tb;
  tb.addIfd().add(0xF00C, TiffBuilder::LONG, {300, 400, 500, 17, 302, 402, 502, 20});
  std::vector<uint8_t> file = tb.build();
  ParsedTiff p(file, [&](Corvid& c) {
    c.imgdata.makernotes.fuji.raf_offset = (long long)file.size() - 8;
    c.imgdata.makernotes.fuji.raf_length = 4096;
  });
  const auto& wb = p->imgdata.color.wb_presets;
  EXPECT_EQ(wb[17][0], 400);
  EXPECT_EQ(wb[17][1], 300);
  EXPECT_EQ(wb[20][2], 502);
  EXPECT_EQ(p->imgdata.makernotes.fuji.is_tsnerdts, 0);
  EXPECT_EQ(p.error, 0);
}

TEST(SamsungTags, StripOffsetChoosesTheLoaderByCompression) {
  TiffBuilder tb;
  auto& d = tb.addIfd();
  d.add(259, TiffBuilder::SHORT, {32772});
  d.add(0xA010, TiffBuilder::LONG, {4096});
  ParsedTiff p(tb.build());
  EXPECT_EQ(p->unpacker_data.strip_table_offset, 4096);
  EXPECT_EQ(p->loader_id(), corvid_loader_id::samsung2);
}

}  // namespace
