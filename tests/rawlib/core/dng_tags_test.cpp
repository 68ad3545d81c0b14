// DNG and colour-filter tags of a directory, and the colour fold at its end.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/rawlib/sony_writers.h"
#include "tests/support/rawlib/tiff_builder.h"
#include "tests/support/rawlib/tiff_parse.h"

namespace {

using kmo::test::ParsedTiff;
using kmo::test::TiffBuilder;
using Ifd = TiffBuilder::Ifd;

std::vector<uint8_t> oneIfd(const std::function<void(Ifd&)>& fill, bool little = true) {
  TiffBuilder tb(little);
  fill(tb.addIfd());
  return tb.build();
}

TEST(DngTags, ColourDataOfADirectory) {
  ParsedTiff p(oneIfd([](Ifd& d) {
    d.addBytes(0xC612, TiffBuilder::BYTE, {1, 6, 0, 0});
    d.add(0xC621, TiffBuilder::SRATIONAL,
          {8000, 10000, -2000, 10000, -1000, 10000, -3000, 10000, 11000, 10000, 2000, 10000,
           -500, 10000, 1500, 10000, 6000, 10000});
    d.add(0xC65A, TiffBuilder::SHORT, {17});
    d.add(0xC65B, TiffBuilder::SHORT, {21});
    d.add(0xC628, TiffBuilder::RATIONAL, {1, 2, 1, 1, 4, 5});
    d.add(0xC62A, TiffBuilder::SRATIONAL, {-1, 4});
    d.add(0xC61D, TiffBuilder::LONG, {16383});
  }, false));
  const auto& d = p.ifd(0);
  const auto& color = p->imgdata.color;
  EXPECT_EQ(p->imgdata.identity.dng_version, 0x01060000u);
  EXPECT_STREQ(p->imgdata.identity.make, "DNG");
  EXPECT_FLOAT_EQ(d.dng_color[0].color_matrix[1][1], 1.1f);
  EXPECT_EQ(d.dng_color[0].parsed, 4 | 2);
  EXPECT_EQ(d.dng_color[0].illuminant, 17);
  EXPECT_EQ(d.dng_color[1].illuminant, 21);
  EXPECT_FLOAT_EQ(d.dng_levels.baseline_exposure, -0.25f);
  EXPECT_EQ(d.dng_levels.white[0], 16383);
  EXPECT_EQ(color.maximum, 16383u);
  EXPECT_EQ(d.dng_levels.parsed & 0x3040, 0x3040);
  const float mul[4] = {2, 1, 1.25f, 0};
  for (int c = 0; c < 4; c++) EXPECT_FLOAT_EQ(color.camera_multipliers[c], mul[c]);
}

TEST(DngTags, ColourMatrixOfACameraSeeingInSrgbFoldsIntoIdentity) {
  // The inverse of the XYZ-to-sRGB matrix, x 10^7, as ColorMatrix1.
  const int64_t inv[9] = {32404542, -15371385, -4985314, -9692660, 18760108,
                          415560,   556434,    -2040259, 10572252};
  std::vector<int64_t> values;
  for (int64_t v : inv) {
    values.push_back(v);
    values.push_back(10000000);
  }
  // An as-shot white of the sRGB white point scales X, Y and Z alike (by
  // its y): the matrix stays the identity and the pre-multipliers grow by
  // 1 / y. Without it the white is XYZ's own.
  const struct {
    const char* what;
    bool white_xy;
    double pre;
  } cases[] = {{"no as-shot white", false, 1.0}, {"as-shot white of sRGB", true, 1 / 0.329022}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    ParsedTiff p(oneIfd([&](Ifd& d) {
      d.addBytes(0xC612, TiffBuilder::BYTE, {1, 4, 0, 0});
      d.add(0xC621, TiffBuilder::SRATIONAL, values);
      if (k.white_xy) d.add(0xC629, TiffBuilder::RATIONAL, {312727, 1000000, 329022, 1000000});
    }));
    const auto& color = p->imgdata.color;
    for (int i = 0; i < 3; i++) {
      EXPECT_NEAR(color.pre_multipliers[i], k.pre, 1e-3 * k.pre) << i;
      for (int j = 0; j < 3; j++) EXPECT_NEAR(color.rgb_from_camera[i][j], i == j, 1e-4) << i << j;
    }
  }
}

TEST(DngTags, UniqueCameraModelFillsAnEmptyMakeAndModel) {
  const std::string long_name(80, 'X');
  struct Case {
    std::string unique;
    const char* make;
    const char* model;
  } cases[] = {{"Kelmora Fixture One", "Kelmora", "Fixture One"},
               {long_name, nullptr, ""}};
  for (const auto& k : cases) {
    ParsedTiff p(oneIfd([&](Ifd& d) { d.addText(0xC614, k.unique); }));
    const auto& id = p->imgdata.identity;
    ASSERT_LT(strnlen(id.make, sizeof id.make), sizeof id.make);  // terminated
    if (k.make) {
      EXPECT_STREQ(id.make, k.make);
    }
    EXPECT_STREQ(id.model, k.model);
    EXPECT_LT(strlen(p->imgdata.color.unique_camera_model), 64u);
  }
}

TEST(DngTags, CfaPatternBuildsThePatternWord) {
  struct Case {
    std::vector<uint8_t> pattern;
    unsigned word;
    int colours;
  } cases[] = {{{0, 1, 1, 2}, 0x94949494u, 3},
               {{0, 0, 0, 0}, 0xFFFFFFFFu, 1},
               {{200, 7, 255, 31}, 0u, 2},  // raw bytes beyond the plane colours
               {{3, 4, 5, 4}, 0x64646464u, 3},    // cyan, magenta, yellow
               {{1, 3, 4, 5}, 0x27272727u, 4}};   // green, cyan, magenta, yellow
  for (const auto& k : cases) {
    // A colour description of more letters than the pattern's colours is
    // cut to them.
    ParsedTiff p(oneIfd([&](Ifd& d) {
                   d.add(33421, TiffBuilder::SHORT, {2, 2});
                   d.addBytes(33422, TiffBuilder::BYTE, k.pattern);
                 }),
                 [](Corvid& c) { strcpy(c.imgdata.identity.color_desc, "RGBG"); });
    if (k.word) {
      EXPECT_EQ(p->imgdata.identity.filters, k.word);
    }
    EXPECT_EQ(p.ifd(0).filters, p->imgdata.identity.filters);
    EXPECT_EQ(p->imgdata.identity.colors, k.colours);
    EXPECT_EQ(std::string(p->imgdata.identity.color_desc), std::string("RGBG").substr(0, k.colours));
  }
}

// A pattern of 36 cells is the 6x6 one, whether or not its size was given
// before it.
TEST(DngTags, SixBySixPatternIsXTrans) {
  std::vector<uint8_t> cells(36);
  for (int i = 0; i < 36; i++) cells[i] = uint8_t(i % 3 + 4);  // only the low two bits count
  cells[7] = 2;
  for (bool sized : {true, false}) {
    SCOPED_TRACE(sized ? "after its size" : "alone");
    ParsedTiff p(oneIfd([&](Ifd& d) {
      if (sized) d.add(33421, TiffBuilder::SHORT, {6, 6});
      d.addBytes(33422, TiffBuilder::BYTE, cells);
      d.addBytes(0xEEEE, TiffBuilder::UNDEFINED, std::vector<uint8_t>(8, 3));  // bytes that follow the pattern
    }));
    EXPECT_EQ(p->imgdata.identity.filters, 9u);
    EXPECT_EQ(p.ifd(0).filters, 9u);
    EXPECT_EQ(p->imgdata.identity.colors, 3);
    EXPECT_EQ(p->imgdata.identity.xtrans[0][1], 1);
    EXPECT_EQ(p->imgdata.identity.xtrans[1][1], 2);
    EXPECT_EQ(p->imgdata.identity.xtrans[5][5], (35 % 3 + 4) & 3);
    EXPECT_EQ(p->imgdata.identity.xtrans_absolute[0][0], 0);  // 36 cells are read, no more
  }
}

TEST(DngTags, BlackLevelForms) {
  // Per sample.
  ParsedTiff per_sample(oneIfd([](Ifd& d) {
    d.add(277, TiffBuilder::SHORT, {3});
    d.add(0xC61A, TiffBuilder::RATIONAL, {2561, 10, 257, 1, 258, 1});
  }));
  EXPECT_EQ(per_sample->imgdata.color.black_table[0], 256u);
  EXPECT_EQ(per_sample->imgdata.color.black_table[2], 258u);
  EXPECT_EQ(per_sample->imgdata.color.black, 0u);
  EXPECT_FLOAT_EQ(per_sample.ifd(0).dng_levels.black_pattern_real[0], 256.1f);
  // One value.
  ParsedTiff single(oneIfd([](Ifd& d) { d.add(0xC61A, TiffBuilder::SHORT, {512}); }));
  EXPECT_EQ(single->imgdata.color.black, 512u);
  EXPECT_EQ(single.ifd(0).dng_levels.black, 512);
  // A 2 x 2 pattern of one sample, then the vertical deltas.
  ParsedTiff pattern(oneIfd([](Ifd& d) {
    d.add(0xC619, TiffBuilder::SHORT, {2, 2});
    d.add(0xC61A, TiffBuilder::LONG, {600, 601, 602, 603});
    d.add(0xC61C, TiffBuilder::SRATIONAL, {3, 1, 5, 1});
  }));
  const auto& bt = pattern->imgdata.color.black_table;
  EXPECT_EQ(bt[4], 2u);
  EXPECT_EQ(bt[5], 2u);
  EXPECT_EQ(bt[9], 603u);
  EXPECT_EQ(pattern->imgdata.color.black, 4u);
  EXPECT_EQ(pattern.ifd(0).dng_levels.black_pattern[7], 601);
  // A 2 x 2 pattern of each of two samples.
  ParsedTiff per_cell(oneIfd([](Ifd& d) {
    d.add(277, TiffBuilder::SHORT, {2});
    d.add(0xC619, TiffBuilder::SHORT, {2, 2});
    d.add(0xC61A, TiffBuilder::RATIONAL, {101, 2, 20, 1, 30, 1, 40, 1, 50, 1, 60, 1, 70, 1, 81, 2});
  }));
  const auto& cell = per_cell->imgdata.color.black_table;
  EXPECT_EQ(cell[4103], 8u);
  EXPECT_EQ(per_cell.ifd(0).dng_levels.black_pattern[4103], 8);
  EXPECT_EQ(cell[6], 51u);  // 50.5 rounds up
  EXPECT_EQ(cell[7], 20u);
  EXPECT_EQ(cell[13], 41u);
  EXPECT_EQ(per_cell.ifd(0).dng_levels.black_pattern[12], 70);
  EXPECT_FLOAT_EQ(per_cell.ifd(0).dng_levels.black_pattern_real[13], 40.5f);
  EXPECT_EQ(per_cell.ifd(0).dng_levels.parsed & 0x20, 0x20);
  // A repeat larger than the table resets to 1 x 1.
  ParsedTiff huge(oneIfd([](Ifd& d) { d.add(0xC619, TiffBuilder::SHORT, {64, 65}); }));
  EXPECT_EQ(huge->imgdata.color.black_table[4], 1u);
  EXPECT_EQ(huge.ifd(0).dng_levels.black_pattern[5], 1);
}

TEST(DngTags, HostileRealLevelsAreClampedToTheIntegerRange) {
  ParsedTiff huge(oneIfd([](Ifd& d) { d.addReal(0xC61A, TiffBuilder::DOUBLE, {1e300}); }));
  EXPECT_EQ(huge.ifd(0).dng_levels.black, 2147483647);
  ParsedTiff negative(oneIfd([](Ifd& d) {
    d.add(0xC619, TiffBuilder::SHORT, {1, 2});
    d.addReal(0xC61A, TiffBuilder::DOUBLE, {-1e300, 5.5});
  }));
  EXPECT_EQ(negative->imgdata.color.black_table[6], 0u);
  EXPECT_EQ(negative->imgdata.color.black_table[7], 5u);
}

TEST(DngTags, ScaleAndCropsWithinTheirRules) {
  struct Case {
    int64_t scale;
    double aspect;
  } scales[] = {{1004, 1.0}, {1006, 1.006}};
  for (const auto& k : scales) {
    ParsedTiff p(oneIfd([&](Ifd& d) { d.add(0xC61E, TiffBuilder::RATIONAL, {k.scale, 1000, 1, 1}); }));
    EXPECT_DOUBLE_EQ(p->imgdata.sizes.pixel_aspect, k.aspect);
  }
  ParsedTiff crop(oneIfd([](Ifd& d) {
    d.addReal(0xC7B5, TiffBuilder::DOUBLE, {0.1, 0.1, 0.05, 0.9});
    d.add(0xC61F, TiffBuilder::LONG, {8, 6});
    d.add(0xC620, TiffBuilder::LONG, {100, 80});
    d.add(0xC68D, TiffBuilder::LONG, {2, 4, 82, 104});
  }));
  const auto& lv = crop.ifd(0).dng_levels;
  EXPECT_FLOAT_EQ(lv.user_crop[2], 0.05f);
  EXPECT_EQ(lv.parsed & 0x8000, 0);
  EXPECT_EQ(lv.parsed & 0x600, 0x600);
  EXPECT_EQ(lv.default_crop[3], 80);
  EXPECT_EQ(crop->imgdata.sizes.width, 100);
  EXPECT_EQ(crop->imgdata.sizes.top_margin, 2);
  EXPECT_EQ(crop.ifd(0).visible_height, 80);
}

// The user crop (top, left, bottom, right as fractions) counts only with
// four values inside 0..1 that enclose an area; each value inside the range
// is kept whatever the others.
TEST(DngTags, UserCropCountsWithFourValuesThatEncloseAnArea) {
  const struct {
    const char* name;
    std::vector<double> values;
    bool counts;
    float kept[4];
  } cases[] = {
      {"inside", {0.1, 0.2, 0.9, 0.8}, true, {0.1f, 0.2f, 0.9f, 0.8f}},
      {"the whole frame", {0, 0, 1, 1}, true, {0, 0, 1, 1}},
      {"a value past one", {0.1, 0.2, 1.01, 0.8}, false, {0.1f, 0.2f, 0, 0.8f}},
      {"a negative value", {0.1, -0.2, 0.9, 0.8}, false, {0.1f, 0, 0.9f, 0.8f}},
      {"no height", {0.5, 0.2, 0.5, 0.8}, false, {0.5f, 0.2f, 0.5f, 0.8f}},
      {"no width", {0.1, 0.8, 0.9, 0.8}, false, {0.1f, 0.8f, 0.9f, 0.8f}},
      {"three values", {0.1, 0.2, 0.9}, false, {0, 0, 0, 0}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    ParsedTiff p(oneIfd([&](Ifd& d) {
      d.addReal(0xC7B5, TiffBuilder::DOUBLE, k.values);
      d.addReal(0xC7B6, TiffBuilder::DOUBLE, {0.5, 0.5});  // whatever follows the crop in the file
    }));
    const auto& lv = p.ifd(0).dng_levels;
    EXPECT_EQ((lv.parsed & 0x8000) != 0, k.counts);
    for (int i = 0; i < 4; i++) EXPECT_FLOAT_EQ(lv.user_crop[i], k.kept[i]) << i;
  }
}

// Only the layout of rows staggered by half a pixel (2) is read as the
// turned sensor.
TEST(DngTags, CfaLayoutMarksATurnedSensorOnlyForItsStaggeredRows) {
  for (int layout : {1, 2, 3}) {
    ParsedTiff p(oneIfd([&](Ifd& d) { d.add(0xC617, TiffBuilder::SHORT, {layout}); }));
    const int turned = layout == 2 ? 1 : 0;
    EXPECT_EQ(p.ifd(0).fuji_width, turned) << layout;
    EXPECT_EQ(p->internal_output_params.fuji_width, turned) << layout;
  }
}

// A Sony file's default crop is also its first inset crop; another maker's
// leaves the inset crops alone.
TEST(DngTags, SonyDefaultCropIsItsInsetCrop) {
  for (const char* make : {"SONY", "Maker"}) {
    ParsedTiff p(oneIfd([&](Ifd& d) {
      d.addText(271, make);
      d.add(0xC61F, TiffBuilder::LONG, {8, 6});
      d.add(0xC620, TiffBuilder::LONG, {100, 80});
    }));
    const corvid_raw_inset_crop_t& crop = p->imgdata.sizes.raw_inset_crops[0];
    const bool sony = make[0] == 'S';
    EXPECT_EQ(crop.left, sony ? 8 : 0xFFFF) << make;  // unset
    EXPECT_EQ(crop.top, sony ? 6 : 0xFFFF) << make;
    EXPECT_EQ(crop.width, sony ? 100 : 0) << make;
    EXPECT_EQ(crop.height, sony ? 80 : 0) << make;
  }
}

TEST(DngTags, OpcodeListsMarkTheirLevels) {
  struct Case {
    unsigned tag;
    int mark;
  } cases[] = {{0xC740, 0x10000}, {0xC741, 0x80}, {0xC74E, 0x20000}};
  for (const Case& k : cases) {
    ParsedTiff p(oneIfd([&](Ifd& d) { d.addBytes(k.tag, TiffBuilder::UNDEFINED, std::vector<uint8_t>(16, 0)); }));
    EXPECT_EQ(p.ifd(0).dng_levels.parsed & (0x10000 | 0x80 | 0x20000), k.mark) << std::hex << k.tag;
  }
}

TEST(DngTags, AdobePrivateDataTooShortForAChunkKeepsTheByteOrder) {
  ParsedTiff p(oneIfd([](Ifd& d) {
    d.addBytes(0xC612, TiffBuilder::BYTE, {1, 4, 0, 0});
    d.addBytes(0xC634, TiffBuilder::BYTE, {'A', 'd', 'o', 'b', 'e', 0, 'M', 'a', 'k', 'N', 0, 0, 0});
    d.add(256, TiffBuilder::LONG, {8});
  }));
  EXPECT_EQ(p->unpacker_data.byte_order, 0x4949);
  EXPECT_EQ(p.ifd(0).width, 8);
  EXPECT_EQ(p.count(), 1);
}

TEST(DngTags, PrivateDataOfAFileThatIsNotDngPointsToADirectory) {
  TiffBuilder tb;
  Ifd hidden;
  hidden.add(256, TiffBuilder::LONG, {33});
  tb.addIfd().addChildren(0xC634, {hidden});
  ParsedTiff p(tb.build());
  EXPECT_EQ(p.count(), 2);
  EXPECT_EQ(p.ifd(1).width, 33);
}

// A DNG 1.4 directory with `chunk` as its private data and the original
// raw file's name after it.
ParsedTiff withPrivateData(const std::vector<uint8_t>& chunk) {
  return ParsedTiff(oneIfd([&](Ifd& d) {
    d.addBytes(0xC612, TiffBuilder::BYTE, {1, 4, 0, 0});
    d.addBytes(0xC634, TiffBuilder::BYTE, chunk);
    d.addText(0xC68B, "ORIGINAL.ARW");
  }));
}

void put16(std::vector<uint8_t>& o, unsigned v) { o.push_back(uint8_t(v)), o.push_back(uint8_t(v >> 8)); }
void put32(std::vector<uint8_t>& o, unsigned v) { put16(o, v & 0xFFFF), put16(o, v >> 16); }

// Adobe private data holding an empty Sony note and an SR2 header whose
// origin byte is `origin`; its directory names a block `at` bytes behind
// it (offset, `length`, `key`). The block, enciphered with `blockKey`, is
// a directory of one white-balance preset entry holding `values`.
std::vector<uint8_t> sr2PrivateData(unsigned origin, unsigned at, unsigned length, unsigned key, unsigned blockKey,
                                    std::initializer_list<unsigned> values) {
  std::vector<uint8_t> block;
  put16(block, 1);
  put16(block, 0x7302), put16(block, 3), put32(block, 4), put32(block, origin + at + 2 + 12 + 4);
  put32(block, 0);
  for (unsigned v : values) put16(block, v);
  block.resize(48, 0);
  kmo::test::sony_xor(block, blockKey);
  std::vector<uint8_t> chunk = {'A', 'd', 'o', 'b', 'e', 0, 'M', 'a', 'k', 'N',
                                0, 0, 0, 22,  // the note's length: 16 bytes and its header
                                'I', 'I', 0, 0, 0, 0};
  chunk.resize(chunk.size() + 16, 0);  // an empty note
  for (char ch : std::string("SR2 \0\0\0\0II\0\0\0", 13)) chunk.push_back((uint8_t)ch);
  chunk.push_back(uint8_t(origin));
  std::vector<uint8_t> sr2;
  put16(sr2, 3);
  put16(sr2, 0x7200), put16(sr2, 4), put32(sr2, 1), put32(sr2, origin + at);
  put16(sr2, 0x7201), put16(sr2, 4), put32(sr2, 1), put32(sr2, length);
  put16(sr2, 0x7221), put16(sr2, 4), put32(sr2, 1), put32(sr2, key);
  put32(sr2, 0);
  sr2.resize(at, 0);
  sr2.insert(sr2.end(), block.begin(), block.end());
  chunk.insert(chunk.end(), sr2.begin(), sr2.end());
  return chunk;
}

// Adobe private data whose Sony SR2 directory announces 65535 entries: the
// count is refused, so the directory behind the private data is still read
// instead of the parse failing at the end of the data.
TEST(DngTags, SonySr2DirectoryWithADamagedCountIsNotWalked) {
  std::vector<uint8_t> chunk = {'A', 'd', 'o', 'b', 'e', 0, 'M', 'a', 'k', 'N',
                                0, 0, 0, 22,  // the note's length: 16 bytes and its header
                                'I', 'I', 0, 0, 0, 0};
  chunk.resize(chunk.size() + 16, 0);  // an empty note
  const std::vector<uint8_t> sr2 = {'S', 'R', '2', ' ', 0, 0, 0, 0, 'I', 'I', 0, 0, 0, 0,
                                    0xFF, 0xFF, 0x00, 0x72, 4, 0, 1, 0, 0, 0, 8, 0, 0, 0};
  chunk.insert(chunk.end(), sr2.begin(), sr2.end());
  ParsedTiff p = withPrivateData(chunk);
  EXPECT_EQ(p.error, 0);
  EXPECT_STREQ(p->imgdata.color.original_raw_file_name, "ORIGINAL.ARW");
}

// Private data that opens with "RICOH\0" and a byte order marks the
// file's Pentax-style private note, as a PENTAX note does; another order
// mark or another name does not.
TEST(DngTags, RicohPrivateDataWithAByteOrderMarksThePentaxNote) {
  struct Case {
    const char* name;
    std::string head;
    bool marked;
  } cases[] = {
      {"RICOH II", std::string("RICOH\0II", 8), true},   {"RICOH MM", std::string("RICOH\0MM", 8), true},
      {"RICOH IM", std::string("RICOH\0IM", 8), false},  {"RICOH MI", std::string("RICOH\0MI", 8), false},
      {"RICOHX", std::string("RICOHXII", 8), false},      {"PENTAX", std::string("PENTAX \0II", 10), true},
      {"another maker", std::string("NIKON\0II", 8), false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::vector<uint8_t> data(k.head.begin(), k.head.end());
    data.resize(data.size() + 8, 0);  // a note of no entries
    ParsedTiff p(oneIfd([&](Ifd& d) {
      d.addBytes(0xC612, TiffBuilder::BYTE, {1, 4, 0, 0});
      d.addBytes(0xC634, TiffBuilder::BYTE, data);
      d.addText(0xC68B, "ORIGINAL.PEF");
    }));
    EXPECT_EQ(p.error, 0);
    EXPECT_EQ(p->unpacker_data.pentax_ricoh_private != 0, k.marked);
    EXPECT_EQ(p->unpacker_data.byte_order, 0x4949);
    EXPECT_STREQ(p->imgdata.color.original_raw_file_name, "ORIGINAL.PEF");
  }
}

// The raw data's unique ID in the main directory: its first 16 bytes, as a
// text of 16 characters, however long the entry.
TEST(DngTags, RawDataUniqueIdIsItsFirstSixteenBytes) {
  std::vector<uint8_t> id(20);
  for (size_t i = 0; i < id.size(); i++) id[i] = uint8_t('A' + i);
  ParsedTiff p(oneIfd([&](Ifd& d) {
    d.addBytes(0xC612, TiffBuilder::BYTE, {1, 4, 0, 0});
    d.addBytes(0xC65D, TiffBuilder::BYTE, id);
  }));
  EXPECT_EQ(p.error, 0);
  const char* got = p->imgdata.color.raw_data_unique_id;
  EXPECT_EQ(std::string(got, sizeof p->imgdata.color.raw_data_unique_id), std::string("ABCDEFGHIJKLMNOP") + '\0');
}

// Each form of the black level replaces the black levels of every other
// form before it (a level a loader or an earlier directory left): one value
// per sample, one value (only without a pattern), one value per cell of the
// repeat pattern; with fewer values than cells the entry is ignored.
TEST(DngTags, EachBlackLevelFormReplacesTheOthers) {
  struct Case {
    const char* name;
    int samples;
    std::vector<int64_t> repeat;  // BlackLevelRepeatDim, none when empty
    TiffBuilder::Type type;
    std::vector<int64_t> values;
    unsigned preset_cells;  // rows and columns of a pattern left before the file
    unsigned black;
    unsigned table[4], cells[4];
    int lv_black;
    float lv_black_real;
    bool parsed;
  } cases[] = {
      {"one value per sample", 3, {}, TiffBuilder::RATIONAL, {2561, 10, 257, 1, 258, 1}, 1, 0, {256, 257, 258, 7},
       {0, 0, 0, 0}, 0, 0.f, true},
      {"one value", 1, {}, TiffBuilder::SHORT, {512}, 1, 512, {7, 7, 7, 7}, {0, 0, 0, 0}, 512, 512.f, true},
      {"one value under a pattern left before", 1, {}, TiffBuilder::SHORT, {512}, 2, 99, {7, 7, 7, 7}, {0, 0, 0, 0},
       0, 0.f, false},
      {"one value per cell", 1, {2, 2}, TiffBuilder::LONG, {600, 601, 602, 603}, 1, 0, {0, 0, 0, 0},
       {600, 601, 602, 603}, 0, 0.f, true},
      {"fewer values than cells", 1, {2, 2}, TiffBuilder::LONG, {600, 601, 602}, 1, 99, {7, 7, 7, 7}, {0, 0, 0, 0},
       0, 0.f, true},  // the repeat's own entry marks the levels
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ParsedTiff p(oneIfd([&](Ifd& d) {
                   if (k.samples > 1) d.add(277, TiffBuilder::SHORT, {k.samples});
                   if (!k.repeat.empty()) d.add(0xC619, TiffBuilder::SHORT, k.repeat);
                   d.add(0xC61A, k.type, k.values);
                 }),
                 [&](Corvid& c) {
                   c.imgdata.color.black = 99;
                   for (int i = 0; i < 4; i++) c.imgdata.color.black_table[i] = 7;
                   c.imgdata.color.black_table[4] = c.imgdata.color.black_table[5] = k.preset_cells;
                 });
    ASSERT_EQ(p.error, 0);
    const corvid_colordata_t& C = p->imgdata.color;
    const corvid_dng_levels_t& lv = p.ifd(0).dng_levels;
    EXPECT_EQ(C.black, k.black);
    for (int i = 0; i < 4; i++) {
      EXPECT_EQ(C.black_table[i], k.table[i]) << i;
      EXPECT_EQ(C.black_table[6 + i], k.cells[i]) << i;
      EXPECT_EQ(lv.black_pattern[6 + i], (int)k.cells[i]) << i;
      EXPECT_FLOAT_EQ(lv.black_pattern_real[6 + i], (float)k.cells[i]) << i;
      if (k.samples == 1) {
        EXPECT_EQ(lv.black_pattern[i], 0) << i;
        EXPECT_EQ(lv.black_pattern_real[i], 0.f) << i;
      }
    }
    EXPECT_EQ(lv.black, k.lv_black);
    EXPECT_FLOAT_EQ(lv.black_real, k.lv_black_real);
    EXPECT_EQ((lv.parsed & 0x20) != 0, k.parsed);
    if (k.samples > 1) {
      EXPECT_EQ(lv.black_pattern[4103], k.samples);
      EXPECT_FLOAT_EQ(lv.black_pattern_real[0], 256.1f);
      EXPECT_EQ(lv.black_pattern[2], 258);
    }
  }
}

// Adobe private data holding a Sony note and its SR2 directory: the
// directory names the private block (offset from the directory, length,
// key); the block is read, deciphered with the key and read as an SR2
// directory (its presets), up to the largest block a file may hold.
TEST(DngTags, SonySr2BlockOfThePrivateDataIsDecipheredAndRead) {
  const unsigned kKey = 0x2345678;
  const struct {
    const char* what;
    unsigned key, length;
    bool read;
  } cases[] = {
      {"the block as named", kKey, 48, true},
      {"another key", kKey + 1, 48, false},
      {"no length", kKey, 0, false},
      {"the largest block", kKey, 10239999, true},  // the file ends first: the rest reads zero
      {"a length past it", kKey, 10240000, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    ParsedTiff p = withPrivateData(sr2PrivateData(0, 44, k.length, k.key, kKey, {11, 12, 13, 14}));
    EXPECT_EQ(p.error, 0);
    EXPECT_STREQ(p->imgdata.color.original_raw_file_name, "ORIGINAL.ARW");
    const int* wb = p->imgdata.color.wb_presets[82];
    if (k.read) {
      EXPECT_EQ(wb[0], 12);
      EXPECT_EQ(wb[1], 11);
      EXPECT_EQ(wb[3], 14);
    } else {
      EXPECT_EQ(wb[0], 0);
      EXPECT_EQ(wb[1], 0);
    }
  }
}

// The SR2 header's origin is big-endian whatever the note's order: the
// directory's offsets count from that far before it, so its block is found;
// an origin read the other way round points before the file.
TEST(DngTags, SonySr2OffsetsCountFromTheHeadersBigEndianOrigin) {
  ParsedTiff p = withPrivateData(sr2PrivateData(16, 44, 48, 0x1234567, 0x1234567, {21, 22, 23, 24}));
  EXPECT_EQ(p.error, 0);
  const int* wb = p->imgdata.color.wb_presets[82];
  EXPECT_EQ(wb[0], 22);
  EXPECT_EQ(wb[1], 21);
  EXPECT_EQ(wb[3], 24);
}

// A black pattern of up to 4097 cells is kept and every cell's level
// read; a larger one becomes a single cell. The row and column deltas add
// the mean of their first 65536 values (divided by their whole count).
TEST(DngTags, BlackPatternAndDeltaCountsAtTheirLimits) {
  for (const auto& dim : std::vector<std::pair<int64_t, int64_t>>{{17, 241}, {2, 2049}}) {
    const int64_t cells = dim.first * dim.second;
    SCOPED_TRACE(cells);
    std::vector<int64_t> levels;
    for (int64_t i = 0; i < cells; i++) levels.push_back(100 + i % 1000);
    levels.back() = 7777;
    ParsedTiff p(oneIfd([&](Ifd& d) {
      d.add(0xC619, TiffBuilder::SHORT, {dim.first, dim.second});
      d.add(0xC61A, TiffBuilder::SHORT, levels);
    }));
    ASSERT_EQ(p.error, 0);
    const unsigned* bt = p->imgdata.color.black_table;
    if (cells == 4097) {
      EXPECT_EQ(bt[4], 17u);
      EXPECT_EQ(bt[5], 241u);
      EXPECT_EQ(bt[6], 100u);
      EXPECT_EQ(bt[6 + 999], 1099u);
      EXPECT_EQ(bt[6 + 4096], 7777u);
    } else {
      EXPECT_EQ(bt[4], 1u);
      EXPECT_EQ(bt[5], 1u);
    }
  }
  for (uint16_t tag : {0xC61B, 0xC61C}) {
    SCOPED_TRACE(tag);
    // 65537 deltas of 2, the 65536th adding 50 to the mean and the last 100.
    std::vector<int64_t> deltas(65537, 2);
    deltas[65535] = 2 + 65537LL * 50;
    deltas[65536] = 2 + 65537LL * 100;
    ParsedTiff p(oneIfd([&](Ifd& d) { d.add(tag, TiffBuilder::LONG, deltas); }));
    ASSERT_EQ(p.error, 0);
    EXPECT_EQ(p->imgdata.color.black, 52u);
    EXPECT_EQ(p.ifd(0).dng_levels.black, 52);
  }
}

// Adobe private data holding a Fujifilm note and its RAF block after it:
// the block's model name becomes the file's; a damaged block does not stop
// the directory.
TEST(DngTags, FujifilmBlockOfThePrivateDataNamesTheModel) {
  for (bool whole : {true, false}) {
    SCOPED_TRACE(whole ? "whole" : "cut");
    std::vector<uint8_t> chunk = {'A', 'd', 'o', 'b', 'e', 0, 'M', 'a', 'k', 'N', 0, 0, 0, 22, 'I', 'I', 0, 0, 0, 0};
    chunk.resize(chunk.size() + 16, 0);  // an empty note
    std::vector<uint8_t> raf = {'R', 'A', 'F', ' ', 0, 0, 0, 64};
    raf.resize(raf.size() + 64, 0);
    const std::string model = "X-T5";
    std::copy(model.begin(), model.end(), raf.begin() + 8 + 18);
    if (!whole) raf[7] = 0xFF, raf[6] = 0xFF;  // a block longer than the file
    chunk.insert(chunk.end(), raf.begin(), raf.end());
    ParsedTiff p(oneIfd([&](Ifd& d) {
      d.addBytes(0xC612, TiffBuilder::BYTE, {1, 4, 0, 0});
      d.addText(271, "FUJIFILM");
      d.addText(272, "DNG MODEL");
      d.addBytes(0xC634, TiffBuilder::BYTE, chunk);
      d.addText(0xC68B, "ORIGINAL.RAF");
    }));
    EXPECT_EQ(p.error, 0);
    EXPECT_STREQ(p->imgdata.color.original_raw_file_name, "ORIGINAL.RAF");
    if (whole) EXPECT_STREQ(p->imgdata.identity.model, "X-T5");
  }
}

}  // namespace

namespace {

// The plane colours say which colour each pattern value stands for: the
// pattern word follows them, as if the pattern had been written in the
// default colours. Up to four are read, even when more are given.
TEST(DngTags, PlaneColoursRenumberThePatternAndCountUpToFour) {
  auto parsed = [](const std::vector<uint8_t>& pattern, const std::vector<uint8_t>& planes) {
    auto p = std::make_unique<ParsedTiff>(oneIfd([&](Ifd& d) {
      d.add(33421, TiffBuilder::SHORT, {2, 2});
      d.addBytes(33422, TiffBuilder::BYTE, pattern);
      if (!planes.empty()) d.addBytes(50710, TiffBuilder::BYTE, planes);
    }));
    return p;
  };
  struct Case {
    std::vector<uint8_t> planes;
    std::vector<uint8_t> same_as;  // the pattern in default plane colours
    int colours;
  } cases[] = {{{1, 0, 2}, {1, 0, 0, 2}, 3},
               {{2, 1, 0}, {2, 1, 1, 0}, 3},
               {{0, 1, 2, 3}, {0, 1, 1, 2}, 4},
               {{0, 2, 1, 3, 1}, {0, 2, 2, 1}, 4}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.planes.size());
    const auto p = parsed({0, 1, 1, 2}, k.planes);
    const auto want = parsed(k.same_as, {});
    EXPECT_EQ((*p)->imgdata.identity.colors, k.colours);
    EXPECT_NE((*want)->imgdata.identity.filters, 0u);
    EXPECT_EQ((*p)->imgdata.identity.filters, (*want)->imgdata.identity.filters);
  }
}

}  // namespace
