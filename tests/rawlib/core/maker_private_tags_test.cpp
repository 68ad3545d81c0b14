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

// A black-level list of two values in a Sony file holds the levels only:
// the crop corner and size stay those of a file without it.
TEST(SonyTags, ShortBlackLevelListLeavesTheCrop) {
  auto file = [](bool with_levels) {
    TiffBuilder tb;
    Ifd& d = tb.addIfd();
    d.addText(271, "SONY");
    if (with_levels) d.add(0x7310, TiffBuilder::LONG, {20, 30});
    d.add(0x9000, TiffBuilder::LONG, {40, 50, 60, 70});
    return tb.build();
  };
  ParsedTiff none(file(false));
  ParsedTiff p(file(true));
  const corvid_raw_inset_crop_t& a = none->imgdata.sizes.raw_inset_crops[0];
  const corvid_raw_inset_crop_t& b = p->imgdata.sizes.raw_inset_crops[0];
  EXPECT_EQ(b.left, a.left);
  EXPECT_EQ(b.top, a.top);
  EXPECT_EQ(b.width, a.width);
  EXPECT_EQ(b.height, a.height);
  EXPECT_EQ(p->imgdata.color.black_table[0] + p->imgdata.color.black, 20u);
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

// Each balance of the tag lands in the preset it numbers, up to 255; a
// number past that is no preset and writes nowhere.
TEST(FujifilmTags, BalancesNumberedPast255AreNoPresets) {
  for (long first : {255L, 256L})
    for (long second : {255L, 256L}) {
      SCOPED_TRACE(testing::Message() << first << " " << second);
      TiffBuilder tb;
      tb.addIfd().add(0xF00C, TiffBuilder::LONG, {300, 400, 500, first, 302, 402, 502, second});
      ParsedTiff p(tb.build());
      const auto& wb = p->imgdata.color.wb_presets;
      const int want[4] = {second == 255 ? 402 : first == 255 ? 400 : 0,
                           second == 255 ? 302 : first == 255 ? 300 : 0,
                           second == 255 ? 502 : first == 255 ? 500 : 0,
                           second == 255 ? 302 : first == 255 ? 300 : 0};
      for (int c = 0; c < 4; c++) EXPECT_EQ(wb[255][c], want[c]) << c;
      EXPECT_EQ(wb[0][0], 0);
      EXPECT_EQ(p.error, 0);
    }
}

// The RAF data behind the white-balance tag: where the shot's balance
// (green, red, blue, with green again 15 words before) is found, the six
// presets before it, and after them the colour-temperature table, which
// starts at the first of four marks that differs from the reference word.
TEST(FujifilmTags, PresetsAndTemperatureTableFromTheRafData) {
  const int G = 500, R = 700, B = 600;
  struct Case {
    const char* name;
    unsigned words;
    std::vector<unsigned> differing;  // marks that differ from the reference (word 111)
    int table_at;                     // first word of the table; -1 none
    bool marked;                      // the data holds the TSNERDTS text
  } cases[] = {
      {"first mark differs", 200, {114}, 21, true},
      {"second mark differs", 200, {117, 120}, 24, false},
      {"last mark differs", 200, {123}, 30, false},
      {"no mark differs, the word after them does", 200, {126}, -1, false},
      {"data long enough for the marks", 124, {114}, 21, false},
      {"data one word too short for them", 123, {114}, -1, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::vector<unsigned> w(k.words, 0);
    for (unsigned i = 0; i < k.words; i++) w[i] = 1000 + i;  // nothing equal to the balance
    w[0] = G;
    w[15] = G, w[16] = R, w[17] = B;
    w[111] = 7;
    for (unsigned p = 114; p < 127 && p < k.words; p += 3) w[p] = 7;
    for (unsigned p : k.differing) w[p] = 8;
    std::vector<uint8_t> raf;
    for (unsigned v : w) raf.push_back(uint8_t(v)), raf.push_back(uint8_t(v >> 8));
    if (k.marked) memcpy(&raf[300], "TSNERDTS", 8);

    TiffBuilder tb;
    tb.addIfd().add(0xF00C, TiffBuilder::LONG, {G, R, B, 17, 0, 0, 0, 300});  // no second preset
    std::vector<uint8_t> file = tb.build();
    const long long at = (long long)file.size();
    file.insert(file.end(), raf.begin(), raf.end());
    ParsedTiff p(file, [&](Corvid& c) {
      c.imgdata.makernotes.fuji.raf_offset = at;
      c.imgdata.makernotes.fuji.raf_length = k.words;
    });
    ASSERT_EQ(p.error, 0);
    const auto& wb = p->imgdata.color.wb_presets;
    EXPECT_EQ(std::vector<int>(wb[17], wb[17] + 4), (std::vector<int>{R, G, B, G}));
    // The six presets, each red, green, blue of three words from word 0.
    const int presets[6] = {9, 11, 12, 13, 14, 3};
    for (int i = 0; i < 6; i++) {
      const unsigned t = 3 * (unsigned)i;
      EXPECT_EQ(std::vector<int>(wb[presets[i]], wb[presets[i]] + 4),
                (std::vector<int>{(int)w[t + 1], (int)w[t], (int)w[t + 2], (int)w[t]}))
          << presets[i];
    }
    const auto& cct = p->imgdata.color.wb_cct_presets;
    if (k.table_at < 0) {
      EXPECT_EQ(cct[0][0], 0.f);
      EXPECT_EQ(cct[30][0], 0.f);
    } else {
      const unsigned t = (unsigned)k.table_at;
      const float kelvin[31] = {2500, 2550, 2650, 2700, 2800, 2850, 2950, 3000, 3100, 3200, 3300,
                                3400, 3600, 3700, 3800, 4000, 4200, 4300, 4500, 4800, 5000, 5300,
                                5600, 5900, 6300, 6700, 7100, 7700, 8300, 9100, 10000};
      for (int i = 0; i < 31; i++) EXPECT_EQ(cct[i][0], kelvin[i]) << i;
      EXPECT_EQ(cct[31][0], 0.f);  // the table has 31 rows
      EXPECT_EQ(cct[31][1], 0.f);
      for (int i : {0, 15, 30}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cct[i][1], (float)w[t + 3 * i + 1]);
        EXPECT_EQ(cct[i][2], (float)w[t + 3 * i]);
        EXPECT_EQ(cct[i][3], (float)w[t + 3 * i + 2]);
        EXPECT_EQ(cct[i][4], (float)w[t + 3 * i]);
      }
    }
    EXPECT_EQ(p->imgdata.makernotes.fuji.is_tsnerdts, k.marked ? 1 : 0);
  }
}

// A Leaf MATRIX software text: four colours and the camera matrix that
// follows the text, its rows divided by their sums (when above 1) only
// with the camera's white balance.
TEST(LeafTags, MatrixSoftwareTextGivesTheCameraMatrix) {
  const std::string text = "MATRIX 1 2 3 4 0.5 0.5 0.25 0.25 0.25 0.25 0.25 0.125";
  for (bool camera_wb : {false, true}) {
    SCOPED_TRACE(camera_wb ? "camera white balance" : "as stored");
    TiffBuilder tb;
    tb.addIfd().addBytes(0x8603, TiffBuilder::UNDEFINED, std::vector<uint8_t>(text.begin(), text.end()));
    ParsedTiff p(tb.build(), [&](Corvid& c) { c.imgdata.output.use_camera_wb = camera_wb; });
    ASSERT_EQ(p.error, 0);
    EXPECT_EQ(p->imgdata.identity.colors, 4);
    EXPECT_EQ(p->internal_output_params.raw_color, 0);
    const auto& m = p->imgdata.color.rgb_from_camera;
    // Stored in the columns 1, 0, 3, 2; the rows sum to 10, 1.5 and 0.875
    // (kept).
    const float d0 = camera_wb ? 10.f : 1.f, d1 = camera_wb ? 1.5f : 1.f;
    EXPECT_FLOAT_EQ(m[0][1], 1 / d0);
    EXPECT_FLOAT_EQ(m[0][0], 2 / d0);
    EXPECT_FLOAT_EQ(m[0][3], 3 / d0);
    EXPECT_FLOAT_EQ(m[0][2], 4 / d0);
    EXPECT_FLOAT_EQ(m[1][1], 0.5f / d1);
    EXPECT_FLOAT_EQ(m[1][2], 0.25f / d1);
    EXPECT_FLOAT_EQ(m[2][0], 0.25f);
    EXPECT_FLOAT_EQ(m[2][2], 0.125f);
  }
  // Another text leaves the colours alone.
  TiffBuilder tb;
  tb.addIfd().addBytes(0x8603, TiffBuilder::UNDEFINED, {'L', 'e', 'a', 'f', ' ', '1', '0'});
  ParsedTiff p(tb.build());
  EXPECT_EQ(p->imgdata.identity.colors, 3);
  EXPECT_STREQ(p->imgdata.identity.software, "Leaf 10");
}

// The Imacon geometry inside the larger block (0xB4C7) is read 38 bytes in,
// once the image data is known; before that the block is passed over.
TEST(ImaconTags, GeometryInsideTheLargerBlockOnceTheDataIsKnown) {
  for (bool data_first : {true, false}) {
    SCOPED_TRACE(data_first ? "data first" : "block alone");
    std::vector<uint8_t> block(38, 0);
    const std::vector<uint8_t> geometry = imaconGeometry(4000, 3000, {2, 2, 0, 0}, 0x100);
    block.insert(block.end(), geometry.begin(), geometry.end());
    TiffBuilder tb;
    auto& d = tb.addIfd();
    if (data_first) d.addBytes(0xB4C3, TiffBuilder::UNDEFINED, std::vector<uint8_t>(16, 0));
    d.addBytes(0xB4C7, TiffBuilder::UNDEFINED, block);
    ParsedTiff p(tb.build());
    ASSERT_EQ(p.error, 0);
    const corvid_image_sizes_t& S = p->imgdata.sizes;
    EXPECT_EQ(S.raw_width, data_first ? 4000 : 0);
    EXPECT_EQ(S.width, data_first ? 3996 : 0);
    EXPECT_EQ(S.flip, data_first ? 180 : -1);
    EXPECT_STREQ(p->imgdata.identity.model, data_first ? "Ixpress 11-Mp" : "");
  }
}

// Sinar text: the line that starts "Neutral " gives the multipliers,
// wherever it stands among the lines.
TEST(SinarTags, NeutralLineGivesTheMultipliers) {
  for (uint16_t tag : {0xC516, 0xC517}) {
    SCOPED_TRACE(tag);
    TiffBuilder tb;
    tb.addIfd().addText(tag, "Model eMotion\nNeutral 1.5 1 2.25\nNeutrality 9 9 9\n");
    ParsedTiff p(tb.build());
    ASSERT_EQ(p.error, 0);
    const float* mul = p->imgdata.color.camera_multipliers;
    EXPECT_FLOAT_EQ(mul[0], 1.5f);
    EXPECT_FLOAT_EQ(mul[1], 1.f);
    EXPECT_FLOAT_EQ(mul[2], 2.25f);
  }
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

// A Fujifilm packed-raw tag clears the height the directory gave (the raw
// block gives it later) and, for data of 12 bits or fewer, reads the rows
// packed, their padding by the tag's value; deeper data keep their loader.
TEST(FujifilmTags, PackedRawTagClearsTheHeightAndPacksShallowData) {
  const struct {
    unsigned bits, value;
    bool packed;
    unsigned flags;
  } cases[] = {{12, 1, true, 24}, {12, 0, true, 80}, {14, 1, false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bits * 10 + c.value);
    TiffBuilder tb;
    Ifd& d = tb.addIfd();
    d.add(256, TiffBuilder::LONG, {640});
    d.add(257, TiffBuilder::LONG, {480});
    d.add(258, TiffBuilder::SHORT, {c.bits});
    d.add(0xF006, TiffBuilder::LONG, {c.value});
    // A height known before the tag, as the RAF header gives one.
    ParsedTiff p(tb.build(), [](Corvid& cv) { cv.imgdata.sizes.raw_height = 480; });
    EXPECT_EQ(p->imgdata.sizes.raw_height, 0);
    EXPECT_EQ(p->loader_id() == corvid_loader_id::packed, c.packed);
    if (c.packed) EXPECT_EQ(p->unpacker_data.load_flags, c.flags);
  }
}

// The RAF data behind the white-balance tag is read up to 10239999 words
// (what the file holds of them, the rest zero); a longer length is not
// read at all.
TEST(FujifilmTags, RafDataIsReadUpToItsLargestLength) {
  const int G = 500, R = 700, B = 600;
  for (unsigned words : {10239999u, 10240000u}) {
    SCOPED_TRACE(words);
    std::vector<unsigned> w(40, 0);
    for (unsigned i = 0; i < w.size(); i++) w[i] = 1000 + i;
    w[0] = G;
    w[15] = G, w[16] = R, w[17] = B;
    TiffBuilder tb;
    tb.addIfd().add(0xF00C, TiffBuilder::LONG, {G, R, B, 17, 0, 0, 0, 300});
    std::vector<uint8_t> file = tb.build();
    const long long at = (long long)file.size();
    for (unsigned v : w) file.push_back(uint8_t(v)), file.push_back(uint8_t(v >> 8));
    ParsedTiff p(file, [&](Corvid& c) {
      c.imgdata.makernotes.fuji.raf_offset = at;
      c.imgdata.makernotes.fuji.raf_length = words;
    });
    ASSERT_EQ(p.error, 0);
    const int* daylight = p->imgdata.color.wb_presets[9];  // the first preset before the balance
    if (words == 10239999u)
      EXPECT_EQ(std::vector<int>(daylight, daylight + 4), (std::vector<int>{1001, G, 1002, G}));
    else
      EXPECT_EQ(daylight[0], 0);
  }
}

// Sinar text is read up to 2560000 bytes; a longer one is passed over.
TEST(SinarTags, TextIsReadUpToItsLargestLength) {
  for (size_t length : {2560000u, 2560001u}) {
    SCOPED_TRACE(length);
    std::string text = "Neutral 1.5 1 2.25\n";
    text.resize(length - 1, ' ');  // the entry adds the terminating zero
    TiffBuilder tb;
    tb.addIfd().addText(0xC516, text);
    ParsedTiff p(tb.build());
    ASSERT_EQ(p.error, 0);
    EXPECT_FLOAT_EQ(p->imgdata.color.camera_multipliers[0], length == 2560000u ? 1.5f : 0.f);
  }
}

}  // namespace

namespace {

// RAF data versions 608 to 615 and 872 to 874 lay the temperature table's
// marks and the table 24 and 15 words further on than the older layout.
TEST(FujifilmTags, NewerRafDataVersionsPlaceTheTemperatureTableFurtherOn) {
  const int G = 500, R = 700, B = 600;
  struct Case {
    unsigned version;
    bool newer;
  } cases[] = {{607, false}, {608, true}, {615, true}, {616, false},
               {871, false}, {872, true}, {874, true}, {875, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.version);
    const unsigned S = k.newer ? 1 : 0, words = 200;
    std::vector<unsigned> w(words, 0);
    for (unsigned i = 0; i < words; i++) w[i] = 1000 + i;  // nothing equal to the balance
    w[0] = G;
    w[15] = G, w[16] = R, w[17] = B;
    const unsigned ref = 111 + 24 * S;
    w[ref] = 7;
    for (unsigned p = ref + 3; p < ref + 16; p += 3) w[p] = 7;
    w[ref + 3] = 8;  // the first mark differs
    const unsigned table_at = 21 + 15 * S;
    std::vector<uint8_t> raf;
    for (unsigned v : w) raf.push_back(uint8_t(v)), raf.push_back(uint8_t(v >> 8));
    TiffBuilder tb;
    tb.addIfd().add(0xF00C, TiffBuilder::LONG, {G, R, B, 17, 0, 0, 0, 300});
    std::vector<uint8_t> file = tb.build();
    const long long at = (long long)file.size();
    file.insert(file.end(), raf.begin(), raf.end());
    ParsedTiff p(file, [&](Corvid& c) {
      c.imgdata.makernotes.fuji.raf_offset = at;
      c.imgdata.makernotes.fuji.raf_length = words;
      c.imgdata.makernotes.fuji.raf_data_version = (unsigned short)k.version;
    });
    ASSERT_EQ(p.error, 0);
    const auto& cct = p->imgdata.color.wb_cct_presets;
    EXPECT_EQ(cct[0][0], 2500.f);
    for (int i : {0, 30}) {
      SCOPED_TRACE(i);
      EXPECT_EQ(cct[i][1], (float)w[table_at + 3 * i + 1]);
      EXPECT_EQ(cct[i][2], (float)w[table_at + 3 * i]);
      EXPECT_EQ(cct[i][3], (float)w[table_at + 3 * i + 2]);
    }
  }
}

}  // namespace

namespace {

// The TIFF-EP colour matrix: three rows, each an offset (passed over) and
// three factors, which become the camera matrix in place of the built-in one.
TEST(TiffExifFields, TiffEpColourMatrixRowsBecomeTheCameraMatrix) {
  TiffBuilder tb;
  tb.addIfd().addReal(0x9218, TiffBuilder::DOUBLE, {9, 1.5, -0.25, 0.5, 9, 0.125, 2, -1, 9, 0, 0.75, 3});
  ParsedTiff p(tb.build());
  ASSERT_EQ(p.error, 0);
  EXPECT_EQ(p->internal_output_params.raw_color, 0);
  const auto& m = p->imgdata.color.rgb_from_camera;
  const float want[3][3] = {{1.5f, -0.25f, 0.5f}, {0.125f, 2, -1}, {0, 0.75f, 3}};
  for (int i = 0; i < 3; i++)
    for (int c = 0; c < 3; c++) EXPECT_FLOAT_EQ(m[i][c], want[i][c]) << i << "," << c;
  ParsedTiff plain(TiffBuilder().build());
  EXPECT_EQ(plain->internal_output_params.raw_color, 1);
}

}  // namespace
