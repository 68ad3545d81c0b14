// Fujifilm RAF directory: geometry and crop, layout byte, X-Trans pattern,
// white-balance presets with old-model scaling, custom and as-shot
// presets, black levels, exposure values, the raw-data layout block and
// the camera's white-balance table; the XMP packet of the preview; and a
// synthetic compressed X-Trans RAF opened and unpacked end to end.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/fuji_encoder.h"
#include "tests/support/rawlib/fuji_raf_builder.h"

namespace kmo::test::fuji {
namespace {

// Parses one directory placed at byte 4 of a file (after 4 filler bytes).
OnBytes parsed(const std::vector<RafEntry>& entries, const std::string& model = "X-T3",
               size_t trailing = 16) {
  // The directory does not start at byte 0, so a parser that ignored the offset it is given would
  // read the filler as the entry count.
  std::vector<uint8_t> file(4, 0);
  const std::vector<uint8_t> d = rafDirectory(entries);
  file.insert(file.end(), d.begin(), d.end());
  // The trailing zeros keep the last entry away from the end of the file. The case that needs a
  // value missing at the end builds its file by hand instead.
  file.resize(file.size() + trailing, 0);
  OnBytes on(file, model);
  on->parse_fuji(4);
  return on;
}

// Copies the four multipliers of one preset into a vector, so that a test can compare them in one
// go and a failure prints them all.
std::vector<int> rafPreset(OnBytes& on, int index) {
  const int* p = on->imgdata.color.wb_presets[index];
  return {p[0], p[1], p[2], p[3]};
}

TEST(FujiRaf, GeometryAndCropEntries) {
  {  // the crop entries count only after the raw size
    // The order of the entries matters here: 0x0110 stands before 0x0100 and is dropped, while
    // 0x0111 stands after it and is kept.
    OnBytes on = parsed({{0x0110, be16s({10, 48})},
                         {0x0100, be16s({1444, 4352})},
                         {0x0111, be16s({1424, 4256})},
                         {0x0115, be16s({3, 2})},
                         {0x0121, be16s({1440, 4284})}});
    const corvid_image_sizes_t& s = on->imgdata.sizes;
    EXPECT_EQ(s.raw_height, 1444);
    EXPECT_EQ(s.raw_width, 4352);
    EXPECT_EQ(s.raw_inset_crops[0].top, 0xFFFF);  // 0x0110 came first: not set
    EXPECT_EQ(s.raw_inset_crops[0].left, 0xFFFF);
    EXPECT_EQ(s.raw_inset_crops[0].height, 1424);
    EXPECT_EQ(s.raw_inset_crops[0].width, 4256);
    // The aspect is stored in thousandths: 3:2 becomes 1500.
    EXPECT_EQ(s.raw_aspect, 1500);
    EXPECT_EQ(s.height, 1440);
    EXPECT_EQ(s.width, 4287);  // 4284 stands for 4287
    // This warning bit is set once a directory has been read; the case with too many entries below
    // expects it clear.
    EXPECT_TRUE(on->imgdata.process_warnings & 0x10000);
  }
  {  // every aspect ratio the entry gives, by the product of its terms
    struct Aspect {
      unsigned a, b;
      unsigned short want;
    };
    // The products 1, 6, 12 and 144 are known and 16:9 is cut to 1777, not rounded. The product 20
    // of 5:4 is not known and gives 0.
    for (const Aspect k : {Aspect{1, 1, 1000}, Aspect{3, 2, 1500}, Aspect{4, 3, 1333}, Aspect{16, 9, 1777},
                           Aspect{5, 4, 0}}) {
      OnBytes on = parsed({{0x0100, be16s({1444, 4352})}, {0x0115, be16s({k.a, k.b})}});
      EXPECT_EQ(on->imgdata.sizes.raw_aspect, k.want) << k.a << ":" << k.b;
    }
  }
  {  // more than 255 entries: the directory is not read
    // The count alone is enough: 256 is one more than the limit, and the zeros after it only give
    // the file some length.
    std::vector<uint8_t> file = be32s({256});
    file.resize(64, 0);
    OnBytes on(file);
    on->parse_fuji(0);
    EXPECT_FALSE(on->imgdata.process_warnings & 0x10000);
  }
}

// The first layout byte gives the layout in its top bit: 0x80 is 1 and 0x01 is 0. The second gives
// the rotation: 0x02 counts as rotated, 0x08 does not. Layout 1 doubles the height and halves the
// width, so 1440 x 4288 becomes 2880 x 2144.
TEST(FujiRaf, LayoutByteShiftsTheSizesUnlessALayoutBlockWasRead) {
  struct Case {
    const char* name;
    std::vector<uint8_t> layout;
    bool at_end;  // the entry's value lies past the end of the file
    int fuji_layout, rotated;
    unsigned height, width;
  };
  const Case cases[] = {
      {"layout 1, rotated", {0x80, 0x02}, false, 1, 1, 2880, 2144},
      {"layout 0, not rotated", {0x01, 0x08}, false, 0, 0, 1440, 4288},
      // Read at the end of the data the byte is -1, which counts as 0.
      {"read past the end", {}, true, 0, 0, 1440, 4288},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    std::vector<RafEntry> e = {{0x0121, be16s({1440, 4288})}};
    std::vector<uint8_t> file(4, 0);
    std::vector<uint8_t> d = rafDirectory(e);
    if (t.at_end) {  // a last entry of two bytes with nothing after its header
      // The directory was built with one entry. Its count is a big-endian 32-bit number, so the
      // byte at index 3 is the lowest, and setting it to 2 announces the entry appended by hand.
      d[3] = 2;
      const std::vector<uint8_t> h = be16s({0x0130, 2});
      d.insert(d.end(), h.begin(), h.end());
    } else {
      d[3] = 2;
      const std::vector<uint8_t> h = be16s({0x0130, 2});
      d.insert(d.end(), h.begin(), h.end());
      d.insert(d.end(), t.layout.begin(), t.layout.end());
    }
    file.insert(file.end(), d.begin(), d.end());
    // No trailing bytes are added, unlike in parsed(): in the last case the file has to end right
    // after the entry's header.
    OnBytes on(file);
    on->parse_fuji(4);
    EXPECT_EQ(on->unpacker_data.fuji_layout, t.fuji_layout);
    // Here fuji_width is a flag for rotation, 1 or 0, and not a size in pixels.
    EXPECT_EQ(on->internal_output_params.fuji_width, t.rotated);
    EXPECT_EQ(on->imgdata.sizes.height, t.height);
    EXPECT_EQ(on->imgdata.sizes.width, t.width);
  }
}

TEST(FujiRaf, XtransPatternIsStoredFromTheLastCellBackwards) {
  std::vector<uint8_t> cells;
  // The first byte written is cell [5][5] and the last is [0][0], so the parser has to fill the
  // pattern in reverse to get kXtrans back.
  for (int i = 35; i >= 0; i--) cells.push_back(kXtrans[i / 6][i % 6]);
  cells[0] = 7;  // out of range: clamped to blue
  OnBytes on = parsed({{0x0131, cells}});
  const corvid_identity_t& id = on->imgdata.identity;
  // The value 9 marks a 6 x 6 X-Trans pattern instead of a Bayer one.
  EXPECT_EQ(id.filters, 9u);
  for (int r = 0; r < 6; r++)
    for (int c = 0; c < 6; c++) {
      // Only cell [5][5] differs from the table, because it was written as 7 and is clamped to 2.
      // Without a margin the visible and the absolute pattern are the same.
      const int want = r == 5 && c == 5 ? 2 : kXtrans[r][c];
      EXPECT_EQ(id.xtrans_absolute[r][c], want) << r << "," << c;
      EXPECT_EQ(id.xtrans[r][c], want) << r << "," << c;
    }
}

// The words are stored with each pair swapped: 500, 400, 500, 300 becomes 400, 500, 300, 500. Old
// models also have elements 0 and 2 scaled down, while 1 and 3 keep their value.
TEST(FujiRaf, WhiteBalancePresetsScaledForOldModels) {
  const std::vector<RafEntry> e = {
      {0x2000, be16s({500, 400, 500, 300})},
      {0x2300, be16s({500, 400, 502, 300, 502, 410, 500, 310})},  // 16 bytes: averaged
      {0x2FF0, be16s({302, 640, 302, 420})},
      {0x2105, be16s({1, 2, 3, 4})},  // not in the table: skipped
  };
  OnBytes old = parsed(e, "FinePix S5000");
  EXPECT_EQ(rafPreset(old, 82), (std::vector<int>{360, 500, 265, 500}));
  // The average comes before the scaling. The words 400 and 410 give 405, which is scaled to 364,
  // and 300 and 310 give 305, which is scaled to 269; 500 and 502 give 501, left unscaled.
  EXPECT_EQ(rafPreset(old, 12), (std::vector<int>{364, 501, 269, 501}));
  OnBytes recent = parsed(e, "X-T3");
  EXPECT_EQ(rafPreset(recent, 82), (std::vector<int>{400, 500, 300, 500}));
  EXPECT_EQ(rafPreset(recent, 81), (std::vector<int>{640, 302, 420, 302}));
  const float* mul = recent->imgdata.color.camera_multipliers;
  // Tag 0x2FF0 is the as-shot balance: it fills preset 81 and the camera multipliers with the same
  // four numbers.
  EXPECT_EQ(std::vector<float>(mul, mul + 4), (std::vector<float>{640, 302, 420, 302}));
  OnBytes dbp = parsed({{0x2000, be16s({500, 490, 500, 283})}}, "DBP for GX680");
  EXPECT_EQ(rafPreset(dbp, 82), (std::vector<int>{373, 500, 243, 500}));  // 373.99.., 243.14
}

TEST(FujiRaf, CustomPresetsAtMostSixAveragedWhenLongEnough) {
  // The block claims nine presets but holds data for six, and six is the most that are taken.
  std::vector<uint8_t> v = be32s({9});
  for (unsigned j = 0; j < 6; j++) {
    const std::vector<uint8_t> a = be16s({100 + j, 200, 100 + j, 300});
    const std::vector<uint8_t> b = be16s({102 + j, 210, 102 + j, 310});
    v.insert(v.end(), a.begin(), a.end());
    v.insert(v.end(), b.begin(), b.end());
  }
  // The length test has to use the limited count. With the nine announced it would ask for 9 x 16
  // + 4 = 148 bytes, and the 100 present would not be averaged.
  v.resize(100, 0);  // 100 >= 6 x 16 + 4: every value averaged with its second reading
  OnBytes on = parsed({{0x2F00, v}});
  for (int j = 0; j < 6; j++)
    EXPECT_EQ(rafPreset(on, 90 + j), (std::vector<int>{205, 101 + j, 305, 101 + j})) << j;
  EXPECT_EQ(rafPreset(on, 96), (std::vector<int>{0, 0, 0, 0}));
}

TEST(FujiRaf, BlackLevelsOfFourOrEightValues) {
  OnBytes four = parsed({{0x4000, be16s({1, 2, 3, 4})}});
  const corvid_fuji_makernotes_t& f4 = four->imgdata.makernotes.fuji;
  EXPECT_EQ(f4.black_count, 4);
  // Black levels are swapped in pairs just like the multipliers, so 1, 2, 3, 4 is stored as 2, 1,
  // 4, 3.
  EXPECT_EQ(std::vector<unsigned>(four->imgdata.color.black_table, four->imgdata.color.black_table + 4),
            (std::vector<unsigned>{2, 1, 4, 3}));
  OnBytes eight = parsed({{0x4000, be16s({10, 20, 30, 40, 12, 22, 32, 42})}});
  EXPECT_EQ(eight->imgdata.makernotes.fuji.black_count, 8);
  // Eight values are two sets of four, averaged and then swapped: 10 and 12 give 11, which lands
  // at index 1, and 20 and 22 give 21 at index 0.
  EXPECT_EQ(std::vector<unsigned>(eight->imgdata.color.black_table, eight->imgdata.color.black_table + 4),
            (std::vector<unsigned>{21, 11, 41, 31}));
  // Six values make twelve bytes, which is neither of the accepted lengths, so the count and the
  // table stay at zero.
  OnBytes twelve = parsed({{0x4000, be16s({1, 2, 3, 4, 5, 6})}});
  EXPECT_EQ(twelve->imgdata.makernotes.fuji.black_count, 0);
  EXPECT_EQ(twelve->imgdata.color.black_table[0], 0u);
}

TEST(FujiRaf, RelativeExposureAndExposureBias) {
  struct Case {
    unsigned a, b;
    float want;
  };
  // The result is the base-2 logarithm of b / a: 12 / 3 = 4 gives 2 and 2 / 4 gives -1. A zero in
  // a gives 0 instead of a division by zero.
  for (const Case& t : {Case{0, 5, 0}, Case{7, 7, 0}, Case{3, 12, 2}, Case{3, 48, 4}, Case{4, 2, -1}}) {
    OnBytes on = parsed({{0x9200, be16s({t.a, t.b})}});
    EXPECT_FLOAT_EQ(on->imgdata.makernotes.fuji.relative_exposure, t.want) << t.a << "/" << t.b;
  }
  // The numerator is signed, so 0xFFFD is -3, and a denominator of 0 leaves it undivided. The
  // second entry is 5 / 10 = 0.5. The Fuji field keeps the last value, while the common shift adds
  // up both.
  OnBytes on = parsed({{0x9650, be16s({0xFFFD, 0})}, {0x9650, be16s({5, 10})}});
  EXPECT_FLOAT_EQ(on->imgdata.makernotes.fuji.exposure_shift, 0.5f);
  EXPECT_FLOAT_EQ(on->imgdata.makernotes.common.exposure_calibration_shift, -2.5f);  // -3 + 0.5
}

TEST(FujiRaf, LayoutBlockGenerations) {
  struct Case {
    const char* name;
    unsigned x, y, w;
    // words_at is the byte offset in the block at which the stored words begin: 0, 4 or 8. The
    // version is x for generation 2 and y for generations 3 and 4.
    int generation, version, words_at;
  };
  const Case cases[] = {
      {"generation 1", 500, 0, 0, 1, 0, 0},        {"generation 2", 12000, 0, 0, 2, 12000, 4},
      {"generation 3", 0, 7, 0x01020304, 3, 7, 4}, {"generation 4: WRTS", 0, 7, 0x53545257, 4, 7, 8},
      {"x 10000: nothing", 10000, 0, 0, 0, 0, 0},
      {"generation 1 from x 1", 1, 0, 0, 1, 0, 0},  {"generation 1 up to x 9999", 9999, 0, 0, 1, 0, 0},
      {"generation 2 from x 10001", 10001, 0, 0, 2, 10001, 4},
      {"y not 0: nothing", 500, 3, 0, 0, 0, 0},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    std::vector<uint8_t> block;
    put_le16(block, 0, t.x);
    put_le16(block, 2, t.y);
    put_le32(block, 4, t.w);
    // From byte 8 on the words are numbered from 0x1000, so a first word of 0x1000 proves that the
    // reader skipped eight bytes.
    for (unsigned k = 0; k < 40; k++) put_le32(block, 8 + 4 * k, 0x1000 + k);
    // A block of 4096 bytes is taken as a white-balance table instead, so this one has a different
    // size. Half of its 30000 bytes is the 15000 expected below.
    block.resize(30000, 0);
    OnBytes on = parsed({{0x0121, be16s({100, 200})}, {0xC000, block}, {0x0121, be16s({110, 210})}});
    const corvid_fuji_makernotes_t& f = on->imgdata.makernotes.fuji;
    EXPECT_EQ(f.raf_data_generation, t.generation);
    EXPECT_EQ(f.raf_data_version, t.version);
    // The words start at the offset the rule gives (read little-endian).
    const unsigned first = t.words_at == 8 ? 0x1000 : t.words_at == 4 ? t.w : (t.y << 16 | t.x);
    EXPECT_EQ(f.raf_data[0], first);
    EXPECT_EQ(f.raf_length, 15000u);
    EXPECT_EQ(on->unpacker_data.raf_data_half_length, 15000u);
    EXPECT_EQ(f.raf_offset, on->unpacker_data.raf_data_offset);
    EXPECT_EQ(on->unpacker_data.byte_order, 0x4D4D);  // the directory's order is back
    EXPECT_EQ(on->imgdata.sizes.height, 110);         // the walk went on after the block
  }
}

TEST(FujiRaf, WhiteBalanceTableBlockFillsPresetsAndTemperatures) {
  std::vector<uint8_t> block(4096, 0);
  auto row = [&](int r, std::vector<unsigned> v) {
    // The table starts at byte 512 and each row is six 32-bit words, 24 bytes: the camera code,
    // the temperature and four multipliers. The 42 rows end at byte 1520, well inside the block.
    for (int k = 0; k < 6; k++) put_le32(block, 512 + 24 * r + 4 * k, v[k]);
  };
  row(0, {0, 5000, 300, 512, 520, 400});   // camera code 0: preset 82
  row(1, {70, 3000, 100, 512, 512, 200});  // code 70: a temperature only
  row(2, {8, 0, 250, 500, 510, 350});      // no temperature: preset 11 only
  // The remaining rows need a code without a preset. Left as zeros they would carry code 0, the
  // same as row 0, and name preset 82 again.
  for (int r = 3; r < 42; r++) row(r, {70, 0, 0, 0, 0, 0});
  OnBytes on = parsed({{0xC000, block}});
  EXPECT_EQ(on->imgdata.makernotes.fuji.raf_data_generation, 4096);
  // The third and sixth word of a row are doubled and the middle two are kept: 300 and 400 become
  // 600 and 800, at indexes 0 and 2.
  EXPECT_EQ(rafPreset(on, 82), (std::vector<int>{600, 512, 800, 520}));
  EXPECT_EQ(rafPreset(on, 11), (std::vector<int>{500, 500, 700, 510}));
  const float(*cct)[5] = on->imgdata.color.wb_cct_presets;
  // A temperature row holds the temperature first and then the same four numbers as the preset.
  EXPECT_EQ(std::vector<float>(cct[0], cct[0] + 5), (std::vector<float>{5000, 600, 512, 800, 520}));
  EXPECT_EQ(std::vector<float>(cct[1], cct[1] + 5), (std::vector<float>{3000, 200, 512, 400, 512}));
  // Row 2 has no temperature and so adds nothing here, although its preset was filled.
  EXPECT_EQ(cct[2][0], 0.f);
  // With a layout block the sizes keep their stored values.
  OnBytes shifted = parsed({{0x0121, be16s({100, 200})}, {0x0130, {0x80, 0}}, {0xC000, block}});
  // The layout byte 0x80 would otherwise double the height to 200.
  EXPECT_EQ(shifted->imgdata.sizes.height, 100);
}

TEST(FujiRaf, PreviewXmpPacketOnlyFromAnApp1Segment) {
  const std::string packet = "<x:xmpmeta>rating 3</x:xmpmeta>";
  auto jpeg = [&](uint8_t first_marker) {
    std::vector<uint8_t> j = {0xFF, 0xD8, 0xFF, first_marker};
    // The length is given because the signature ends in a zero byte that belongs to it; built from
    // the literal alone, the string would stop before that byte.
    const std::string sig("http://ns.adobe.com/xap/1.0/\0", 29);
    // A JPEG segment's length counts its own two bytes but not the marker: 2 + 29 + 31 = 62.
    const std::vector<uint8_t> len = be16s({(unsigned)(2 + sig.size() + packet.size())});
    j.insert(j.end(), len.begin(), len.end());
    j.insert(j.end(), sig.begin(), sig.end());
    j.insert(j.end(), packet.begin(), packet.end());
    j.push_back(0xFF), j.push_back(0xD9);
    return j;
  };
  {
    std::vector<uint8_t> file(10, 0);
    const std::vector<uint8_t> j = jpeg(0xE1);
    file.insert(file.end(), j.begin(), j.end());
    // The stream starts out little-endian while JPEG lengths are big-endian. The parser has to
    // switch for its own reads and put back both this order and the position 3 set below.
    OnBytes on(file, "", 0x4949);
    on.seek(3);
    on->parse_fuji_thumbnail(10);
    ASSERT_NE(on->imgdata.identity.xmp_data, nullptr);
    EXPECT_EQ(on->imgdata.identity.xmp_length, packet.size());
    EXPECT_EQ(std::string(on->imgdata.identity.xmp_data), packet);
    EXPECT_EQ(on->unpacker_data.byte_order, 0x4949);
    EXPECT_EQ(on.stream->tell(), 3);
  }
  {
    // The body is the same as before, signature included; only the marker differs, so the marker
    // alone must turn the segment down.
    std::vector<uint8_t> file = jpeg(0xE0);
    OnBytes on(file);
    on->parse_fuji_thumbnail(0);
    EXPECT_EQ(on->imgdata.identity.xmp_data, nullptr);
  }
  {  // a packet cut by the end of the file keeps what is there
    std::vector<uint8_t> file = jpeg(0xE1);
    // Twelve bytes off the end are the two of the end marker and the last ten of the packet. The
    // segment still declares its full length, so the parser has to keep only the 21 characters it
    // could read.
    file.resize(file.size() - 12);
    OnBytes on(file);
    on->parse_fuji_thumbnail(0);
    ASSERT_NE(on->imgdata.identity.xmp_data, nullptr);
    EXPECT_EQ(std::string(on->imgdata.identity.xmp_data), packet.substr(0, packet.size() - 10));
  }
}

TEST(FujiRaf, CompressedXtransFileOpensAndUnpacksToItsFrame) {
  Options o;
  o.raw_width = 1536;
  o.raw_height = 36;
  std::vector<uint16_t> src((size_t)o.raw_width * o.raw_height);
  // The samples run from 1000 to 3999 in steps of 37 that wrap round, so neighbours differ and a
  // shifted or swapped block would show.
  for (size_t i = 0; i < src.size(); i++) src[i] = (uint16_t)(1000 + (i * 37) % 3000);
  const Encoded enc = encode(o, src);
  std::vector<uint8_t> cells;
  for (int i = 35; i >= 0; i--) cells.push_back(kXtrans[i / 6][i % 6]);
  // The raw size comes first because the crop entries are ignored before it. The crop starts at
  // row 3 and column 2, neither a multiple of 6.
  const std::vector<uint8_t> dir = rafDirectory(
      {{0x0100, be16s({36, 1536})}, {0x0110, be16s({3, 2})}, {0x0111, be16s({30, 1500})}, {0x0131, cells}});
  const std::vector<uint8_t> file = rafFile("X-T3", dir, enc.bytes);
  Corvid c(2);
  ASSERT_EQ(c.open_buffer(file.data(), file.size()), 0);
  EXPECT_STREQ(c.unpack_function_name(), "fuji_compressed_load_raw()");
  const corvid_identity_t& id = c.imgdata.identity;
  const corvid_image_sizes_t& s = c.imgdata.sizes;
  EXPECT_EQ(id.filters, 9u);
  // The margins must be multiples of 6 even though the crop is not, so that the visible area
  // starts at the first cell of the pattern.
  EXPECT_EQ(s.top_margin % 6, 0);
  EXPECT_EQ(s.left_margin % 6, 0);
  // The visible pattern and the absolute one name the same colours.
  for (int r = 0; r < s.height; r++)
    for (int col = 0; col < s.width; col++)
      ASSERT_EQ(id.xtrans[r % 6][col % 6],
                id.xtrans_absolute[(r + s.top_margin) % 6][(col + s.left_margin) % 6]);
  ASSERT_EQ(c.unpack(), 0);
  // The raw image is read as rows of exactly raw_width samples without padding, and every sample
  // has to come back unchanged from the compressed data.
  const std::vector<uint16_t> got(c.imgdata.raw.raw_image, c.imgdata.raw.raw_image + src.size());
  EXPECT_TRUE(got == src);
}

}  // namespace
}  // namespace kmo::test::fuji
