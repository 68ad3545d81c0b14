// The "RAF " block of DNG private data: identification texts and model
// number, the directory choice, preset entries, and the camera's preset and
// colour-temperature tables found in the layout block by version, model
// and firmware.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/fuji_raf_builder.h"

namespace kmo::test::fuji {
namespace {

constexpr unsigned kBase = 60;  // O: the first directory's base

struct Block {
  std::string id = "0201FF129502";
  std::string model = "X-T3";
  std::string firmware = "0100";
  bool little = true;  // entry values
  std::vector<RafEntry> entries;
  std::vector<RafEntry> second;  // a second directory when not empty

  std::vector<uint8_t> bytes() const {
    std::vector<uint8_t> b;
    put_text(b, 0, little ? "II" : "MM");
    put_be32(b, 2, kBase);
    put_text(b, 6, id);
    put_text(b, 18, model);
    put_text(b, 50, firmware);
    b.resize(kBase + 6, 0);
    std::vector<uint8_t> d = rafDirectory(entries);
    put_be32(b, kBase + 6, (unsigned)d.size() + 4);  // P
    b.insert(b.end(), d.begin(), d.end());
    if (!second.empty()) {
      const unsigned p = (unsigned)d.size() + 4;
      b.resize(kBase + p + 10, 0);
      const std::vector<uint8_t> d2 = rafDirectory(second);
      put_be32(b, kBase + p + 10, (unsigned)d2.size() + 4);  // Q
      b.insert(b.end(), d2.begin(), d2.end());
    }
    b.resize(b.size() + 256, 0);  // the rest of the block
    return b;
  }
  // The stream as the DNG parser leaves it: the length, then the block.
  std::vector<uint8_t> file() const {
    const std::vector<uint8_t> b = bytes();
    std::vector<uint8_t> f = be32s({(unsigned)b.size()});
    f.insert(f.end(), b.begin(), b.end());
    f.resize(f.size() + 32, 0);
    return f;
  }
};

std::vector<uint8_t> le16(std::initializer_list<unsigned> v) {
  std::vector<uint8_t> b;
  for (unsigned x : v) b.push_back((uint8_t)x), b.push_back((uint8_t)(x >> 8));
  return b;
}

// A layout block of `len` bytes with the generation word x, y, w.
std::vector<uint8_t> layout(unsigned len, unsigned x, unsigned y) {
  std::vector<uint8_t> v(len, 0);
  put_le16(v, 0, x);
  put_le16(v, 2, y);
  return v;
}

// Six G, R, B triples with green 300 and distinct red and blue.
void triples(std::vector<uint8_t>& v, unsigned at, unsigned red) {
  for (unsigned k = 0; k < 6; k++) {
    put_le16(v, at + 6 * k, 300);
    put_le16(v, at + 6 * k + 2, red + 10 * k);
    put_le16(v, at + 6 * k + 4, red + 100 + 10 * k);
  }
}

OnBytes run(const Block& b, unsigned shot = 0) {
  OnBytes on(b.file(), "before", 0x4949);
  on->imgdata.options.shot_select = shot;
  on->parseAdobeRAFMakernote();
  return on;
}

std::vector<int> preset(OnBytes& on, int index) {
  const int* p = on->imgdata.color.wb_presets[index];
  return {p[0], p[1], p[2], p[3]};
}

TEST(FujiDng, IdentificationTextsAndModelNumber) {
  struct Case {
    std::string id;
    unsigned long long want;
  };
  // The digit run ends at the last character; it may pass 32 bits.
  const Case cases[] = {{"0201FF129502", 129502}, {"0201FF12BABC", 0}, {"X99999999999", 99999999999ULL}};
  for (const Case& t : cases) {
    Block b;
    b.id = t.id;
    b.model = "X-E4";
    b.firmware = "0310";
    OnBytes on = run(b);
    EXPECT_EQ(on->unpacker_data.camera_model_id, t.want) << t.id;
    EXPECT_EQ(on->imgdata.lens.makernotes.cam_id, t.want) << t.id;
    EXPECT_STREQ(on->imgdata.makernotes.fuji.serial_signature, t.id.c_str());
    EXPECT_EQ(std::string(on->imgdata.makernotes.fuji.sensor_id), t.id.substr(6, 4));
    EXPECT_STREQ(on->imgdata.identity.model, "X-E4");
    EXPECT_STREQ(on->imgdata.makernotes.fuji.raf_version, "0310");
    EXPECT_EQ(on->unpacker_data.byte_order, 0x4949);  // the caller's order is back
  }
}

TEST(FujiDng, BlocksOutsideTheirLengthsAreIgnored) {
  Block b;
  std::vector<uint8_t> f = b.file();
  f[3] = 53, f[2] = f[1] = f[0] = 0;  // a 53-byte block
  OnBytes small(f, "before");
  small->parseAdobeRAFMakernote();
  EXPECT_STREQ(small->imgdata.identity.model, "before");
  // An entry count of 0 stops after the identification.
  OnBytes empty = run(b);
  EXPECT_STREQ(empty->imgdata.identity.model, "X-T3");
  // An entry that leads beyond the block ends the parse with the end of
  // the data (the caller drops it); what was read stays.
  b.entries = {{0x2000, le16({300, 400, 300, 500})}, {0x2100, le16({1, 2, 3, 4})}};
  std::vector<uint8_t> far = b.file();
  const size_t first_len = 4 + kBase + 6 + 8 + 2;  // length field of the first entry
  far[first_len] = 0xFF, far[first_len + 1] = 0xFF;
  OnBytes past(far, "before", 0x4949);
  try {
    past->parseAdobeRAFMakernote();
    ADD_FAILURE() << "an entry past the block must not pass";
  } catch (Corvid_exceptions e) {
    EXPECT_EQ(e, CORVID_EXC_END_OF_DATA);
  }
  EXPECT_EQ(preset(past, 82), (std::vector<int>{400, 300, 500, 300}));
  EXPECT_EQ(past->unpacker_data.byte_order, 0x4949);
}

TEST(FujiDng, PresetEntriesAndTheSecondShotsDirectory) {
  Block b;
  b.little = false;
  std::vector<uint8_t> custom = be32s({2});
  for (unsigned j = 0; j < 2; j++) {
    const std::vector<uint8_t> a = be16s({100 + j, 200, 100 + j, 300, 102 + j, 210, 102 + j, 310});
    custom.insert(custom.end(), a.begin(), a.end());
  }
  b.entries = {{0x2100, be16s({300, 400, 300, 500})},
               {0x2F00, custom},  // 36 >= 2 x 16 + 4: rows 16 apart, averaged
               {0x2FF0, be16s({302, 640, 302, 420})},
               {0x4000, be16s({1, 2, 3, 4})},
               {0x9650, be16s({0xFFFF, 4})}};
  b.second = {{0x2100, be16s({301, 401, 301, 501})}};
  OnBytes first = run(b);
  EXPECT_EQ(preset(first, 9), (std::vector<int>{400, 300, 500, 300}));
  EXPECT_EQ(preset(first, 90), (std::vector<int>{205, 101, 305, 101}));
  EXPECT_EQ(preset(first, 91), (std::vector<int>{205, 102, 305, 102}));
  EXPECT_EQ(preset(first, 81), (std::vector<int>{640, 302, 420, 302}));
  EXPECT_EQ(first->imgdata.color.camera_multipliers[0], 640.f);
  EXPECT_EQ(first->imgdata.makernotes.fuji.black_count, 4);
  EXPECT_EQ(first->imgdata.makernotes.fuji.black_levels[0], 2);
  EXPECT_EQ(first->imgdata.color.black_table[0], 0u);  // the black levels are not applied here
  EXPECT_FLOAT_EQ(first->imgdata.makernotes.fuji.exposure_shift, -0.25f);
  OnBytes second = run(b, 1);
  EXPECT_EQ(preset(second, 9), (std::vector<int>{401, 301, 501, 301}));
}

// The second shot's directory is looked for only in a block longer than
// twice the first directory's length.
TEST(FujiDng, TheSecondShotsDirectoryNeedsABlockOverTwiceTheFirstOnes) {
  Block b;
  b.little = false;
  b.entries = {{0x2100, be16s({300, 400, 300, 500})}, {0x9999, std::vector<uint8_t>(70, 0)}};
  b.second = {{0x2100, be16s({301, 401, 301, 501})}};
  const unsigned first_len = 4 + (4 + 12 + 74);  // its length field, count and entries
  for (const unsigned n : {2 * first_len, 2 * first_len + 1}) {
    SCOPED_TRACE(n);
    std::vector<uint8_t> block = b.bytes();
    ASSERT_GE(block.size(), n);
    block.resize(n);
    std::vector<uint8_t> f = be32s({n});
    f.insert(f.end(), block.begin(), block.end());
    f.resize(f.size() + 32, 0);
    OnBytes on(f, "before", 0x4949);
    on->imgdata.options.shot_select = 1;
    on->parseAdobeRAFMakernote();
    EXPECT_EQ(preset(on, 9), n > 2 * first_len ? (std::vector<int>{401, 301, 501, 301})
                                                : (std::vector<int>{400, 300, 500, 300}));
  }
}

TEST(FujiDng, Version606FillsThePresetsAndTemperaturesFromItsPlace) {
  std::vector<uint8_t> v = layout(9000, 0, 606);
  const unsigned f = 8212;
  triples(v, f, 400);
  // The temperature table: 31 triples from F + 48 (older layout, n = 1).
  for (unsigned i = 0; i < 31; i++) {
    put_le16(v, f + 48 + 6 * i, 1000 + i);
    put_le16(v, f + 48 + 6 * i + 2, 2000 + i);
    put_le16(v, f + 48 + 6 * i + 4, 3000 + i);
  }
  put_le16(v, f + 234, 7);  // differs from the value at F + 228
  Block b;
  b.entries = {{0xC000, v}};
  OnBytes on = run(b);
  EXPECT_EQ(on->imgdata.makernotes.fuji.raf_data_generation, 3);
  EXPECT_EQ(on->imgdata.makernotes.fuji.raf_data_version, 606);
  const int order[6] = {9, 11, 12, 13, 14, 3};
  for (int k = 0; k < 6; k++)
    EXPECT_EQ(preset(on, order[k]), (std::vector<int>{400 + 10 * k, 300, 500 + 10 * k, 300})) << k;
  EXPECT_EQ(preset(on, 82), (std::vector<int>{0, 0, 0, 0}));  // only for version 0
  const float* row = on->imgdata.color.wb_cct_presets[0];
  EXPECT_EQ(std::vector<float>(row, row + 5), (std::vector<float>{2500, 2000, 1000, 3000, 1000}));
  EXPECT_EQ(on->imgdata.color.wb_cct_presets[30][0], 10000.f);
  EXPECT_EQ(on->imgdata.color.wb_cct_presets[30][1], 2030.f);
}

TEST(FujiDng, PositionByModelAndFirmware) {
  struct Case {
    const char* name;
    const char* model;
    const char* firmware;
    unsigned version;
    bool first_valid;
    int red;  // red of the first preset: 400 from the first place, 600 the second, 0 none
  };
  // X10: 4736, or 4820 by firmware "0103" without the validity test; other
  // firmware: 4736 if valid, else 4820. Version 610: 8648 if valid, else
  // 8652. Version 607 knows no "X-E3".
  const Case cases[] = {
      {"X10 firmware 0103", "X10", "0103", 0, true, 600},
      {"X10 firmware 0102", "X10", "0102", 0, true, 400},
      {"X10 other firmware, first valid", "X10", "0200", 0, true, 400},
      {"X10 other firmware, first not valid", "X10", "0200", 0, false, 600},
      {"version 610, first valid", "X-T4", "0100", 610, true, 400},
      {"version 610, first not valid", "X-T4", "0100", 610, false, 600},
      {"version 607, another model", "X-E3", "0100", 607, true, 0},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    const bool x10 = !strcmp(t.model, "X10");
    const unsigned first = x10 ? 4736 : 8648, second = x10 ? 4820 : 8652;
    std::vector<uint8_t> v = layout(9000, 0, t.version);
    if (x10) {  // far apart: both written, the first spoiled when it should fail
      triples(v, second, 600);
      triples(v, first, 400);
      if (!t.first_valid) put_le16(v, first + 6, 301);  // greens differ: not valid
      // Version 0 also takes the auto preset from the words before.
      put_le16(v, second - 6, 310), put_le16(v, second - 4, 620), put_le16(v, second - 2, 720);
    } else {  // 4 bytes apart: only the one that should be found
      triples(v, t.first_valid ? first : second, t.first_valid ? 400 : 600);
    }
    Block b;
    b.model = t.model;
    b.firmware = t.firmware;
    b.entries = {{0xC000, v}};
    OnBytes on = run(b);
    EXPECT_EQ(on->imgdata.color.wb_presets[9][0], t.red);
    if (x10 && t.red == 600) {
      EXPECT_EQ(preset(on, 82), (std::vector<int>{620, 310, 720, 310}));
    }
  }
}

// A place holds the table when its first two G, R, B triples have the same
// green, that green below both reds and blues, and no word 0 or 255; one
// word that breaks a rule sends the X10 to its second place.
TEST(FujiDng, PlaceIsValidOnlyWhenEveryRuleOfItsFirstTwoTriplesHolds) {
  const struct {
    const char* name;
    std::vector<std::pair<unsigned, unsigned>> words;  // word index in the first place, value
    int red;
  } cases[] = {
      {"as written", {}, 400},
      {"red just above green", {{1, 301}}, 301},
      {"greens of 0", {{0, 0}, {3, 0}}, 600},
      {"greens of 255", {{0, 255}, {3, 255}}, 600},
      {"first red equal to green", {{1, 300}}, 600},
      {"first blue equal to green", {{2, 300}}, 600},
      {"second red equal to green", {{4, 300}}, 600},
      {"second blue equal to green", {{5, 300}}, 600},
      {"greens differ", {{3, 299}}, 600},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    const unsigned first = 4736, second = 4820;
    std::vector<uint8_t> v = layout(9000, 0, 0);
    triples(v, second, 600);
    triples(v, first, 400);
    for (const auto& w : t.words) put_le16(v, first + 2 * w.first, w.second);
    Block b;
    b.model = "X10";
    b.firmware = "0200";
    b.entries = {{0xC000, v}};
    OnBytes on = run(b);
    EXPECT_EQ(on->imgdata.color.wb_presets[9][0], t.red);
  }
}

TEST(FujiDng, NewerLayoutPlacesTheTemperatureTableEarlier) {
  std::vector<uint8_t> v = layout(9000, 0, 612);
  const unsigned f = 8670, g = f + 36 + 48;  // X-S10, newer layout
  triples(v, f, 400);
  put_le16(v, g + 192, 5);
  put_le16(v, g + 198, 5);
  put_le16(v, g + 204, 6);  // the second differs: n = 2, table at G' + 0
  for (unsigned i = 0; i < 31; i++) put_le16(v, g + 6 * i, 900 + i);
  Block b;
  b.model = "X-S10";
  b.entries = {{0xC000, v}};
  OnBytes on = run(b);
  EXPECT_EQ(on->imgdata.color.wb_cct_presets[0][2], 900.f);
  EXPECT_EQ(on->imgdata.color.wb_cct_presets[30][2], 930.f);
}

// The temperature table starts after the first of the four rows after the
// reference that differs from it; with none of them differing (a mark only
// in a fifth row does not count) the table is left empty.
TEST(FujiDng, TemperatureTableNeedsAMarkedRowAmongTheFourAfterTheReference) {
  struct Case {
    int marked;  // row differing from the reference, 0 for none
    bool filled;
  };
  for (const Case c : {Case{0, false}, Case{5, false}, Case{4, true}, Case{1, true}}) {
    std::vector<uint8_t> v = layout(9000, 0, 606);
    const unsigned f = 8212, g = f + 36;  // older layout
    triples(v, f, 400);
    for (unsigned k = 0; k <= 5; k++) put_le16(v, g + 192 + 6 * k, 5);
    if (c.marked) put_le16(v, g + 192 + 6 * c.marked, 6);
    const unsigned start = g + 6 * c.marked + 6;
    for (unsigned i = 0; i < 31; i++) put_le16(v, start + 6 * i + 2, 2000 + i);
    Block b;
    b.entries = {{0xC000, v}};
    OnBytes on = run(b);
    EXPECT_EQ(preset(on, 9), (std::vector<int>{400, 300, 500, 300})) << c.marked;
    const float* first = on->imgdata.color.wb_cct_presets[0];
    const float* last = on->imgdata.color.wb_cct_presets[30];
    if (c.filled) {
      EXPECT_EQ(first[0], 2500.f) << c.marked;
      EXPECT_EQ(first[1], 2000.f) << c.marked;
      EXPECT_EQ(last[1], 2030.f) << c.marked;
    } else {
      EXPECT_EQ(std::vector<float>(first, first + 5), std::vector<float>(5, 0.f)) << c.marked;
      EXPECT_EQ(last[0], 0.f) << c.marked;
    }
  }
}

TEST(FujiDng, TsnerdtsMarkerSetsTheAutoPresetFromTheBlocksStart) {
  std::vector<uint8_t> v = layout(400, 0, 0);
  auto marker = [&](unsigned at, unsigned green) {
    put_text(v, at, "TSNERDTS");
    put_le16(v, at + 10, green);
    put_le16(v, at + 12, 700);
    put_le16(v, at + 14, 800);
  };
  marker(40, 125);  // below 126: the search goes on
  marker(80, 130);
  Block b;
  b.model = "X-A7";  // no table place: only the marker counts
  b.entries = {{0xC000, v}};
  OnBytes on = run(b);
  EXPECT_EQ(preset(on, 82), (std::vector<int>{700, 130, 800, 130}));
}

// A layout block of exactly 4096 bytes is the white-balance table: 42 rows
// of six words from byte 512, each with a temperature filling the next
// temperature row; any other length is a layout block whose first words
// give its generation (none under 4 bytes).
TEST(FujiDng, WhiteBalanceTableBlockHasExactlyItsLength) {
  struct Case {
    unsigned len;
    int generation;
    bool table;
  };
  for (const Case c : {Case{3, 0, false}, Case{4, 1, false}, Case{4095, 3, false}, Case{4096, 4096, true},
                       Case{4097, 3, false}}) {
    SCOPED_TRACE(c.len);
    std::vector<uint8_t> v(c.len, 0);
    if (c.len >= 4095) {
      for (int r = 0; r < 43; r++) put_le32(v, 512 + 24 * r, 70);
      put_le32(v, 512, 1), put_le32(v, 516, 5200), put_le32(v, 520, 300);
      put_le32(v, 524, 512), put_le32(v, 528, 510), put_le32(v, 532, 350);
      put_le32(v, 512 + 24 * 41 + 4, 6100);  // the last row
      put_le32(v, 512 + 24 * 42 + 4, 7300);  // past the rows
    } else if (c.len >= 2) {
      put_le16(v, 0, 1);  // x = 1, y = 0: the first generation
    }
    Block b;
    b.model = "X-A7";
    b.entries = {{0xC000, v}, {0x2000, le16({300, 400, 300, 500})}};
    OnBytes on = run(b);
    const corvid_colordata_t& C = on->imgdata.color;
    EXPECT_EQ(on->imgdata.makernotes.fuji.raf_data_generation, c.generation);
    EXPECT_EQ(preset(on, 82), (std::vector<int>{400, 300, 500, 300}));  // the entry after it is read
    if (c.table) {
      EXPECT_EQ(preset(on, 9), (std::vector<int>{600, 512, 700, 510}));
      EXPECT_EQ(std::vector<float>(C.wb_cct_presets[0], C.wb_cct_presets[0] + 5),
                (std::vector<float>{5200, 600, 512, 700, 510}));
      EXPECT_EQ(C.wb_cct_presets[1][0], 6100.f);
      EXPECT_EQ(C.wb_cct_presets[2][0], 0.f);
    } else {
      EXPECT_EQ(preset(on, 9), (std::vector<int>{0, 0, 0, 0}));
      EXPECT_EQ(C.wb_cct_presets[0][0], 0.f);
    }
  }
}

// The block's length must lie in [54, 10239999] and the directory hold 1 to
// 1000 entries; outside either range nothing is read.
TEST(FujiDng, BlockLengthAndEntryCountLimits) {
  Block b;
  b.entries = {{0x2100, le16({300, 400, 300, 500})}};
  for (const unsigned n : {54u, 10239999u, 10240000u}) {
    SCOPED_TRACE(n);
    std::vector<uint8_t> f = b.file();
    f[0] = (uint8_t)(n >> 24), f[1] = (uint8_t)(n >> 16), f[2] = (uint8_t)(n >> 8), f[3] = (uint8_t)n;
    OnBytes on(f, "before", 0x4949);
    on->parseAdobeRAFMakernote();
    const bool read = n <= 10239999u;
    EXPECT_STREQ(on->imgdata.identity.model, read ? "X-T3" : "before");
    EXPECT_EQ(preset(on, 9), read && n > 54 ? (std::vector<int>{400, 300, 500, 300})
                                             : (std::vector<int>{0, 0, 0, 0}));
  }
  for (const unsigned count : {1000u, 1001u}) {
    SCOPED_TRACE(count);
    Block many;
    many.entries.assign(count - 1, RafEntry{0x9999, {}});
    many.entries.push_back({0x2100, le16({300, 400, 300, 500})});
    OnBytes on = run(many);
    EXPECT_STREQ(on->imgdata.identity.model, "X-T3");
    EXPECT_EQ(preset(on, 9), count <= 1000 ? (std::vector<int>{400, 300, 500, 300})
                                            : (std::vector<int>{0, 0, 0, 0}));
  }
}

}  // namespace
}  // namespace kmo::test::fuji
