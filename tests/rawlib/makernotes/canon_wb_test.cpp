// Canon white-balance index tables and the preset readers.
#include "rawlib/makernotes/canon_wb_tables.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/rawlib/makernote_fixture.h"

namespace {

using kmo::test::NoteRun;
using kmo::test::u16s;

TEST(CanonWbTables, AnIndexOutsideATableGivesItsFirstElement) {
  struct Case {
    const corvid_index_table_t& table;
    unsigned count;
    long long index;
    int want;
  };
  const std::vector<Case> cases = {
      {Canon_wbi2std, 24, 30, 82},   {Canon_wbi2std, 24, 23, 85},
      {Canon_wbi2std, 24, -1, 82},   {Canon_wbi2std, 24, 7, 120},
      {Canon_G9_linenums_2_StdWBi, 10, 9, 91},
      {Canon_D30_linenums_2_StdWBi, 6, 5, 83},
      {Canon_D30_linenums_2_StdWBi, 6, 6, 1},
      {Canon_KeyIsZero_Len2048_linenums_2_StdWBi, 8, 7, 4},
      {Canon_KeyIs0x0410_Len2048_linenums_2_StdWBi, 11, 10, 0},
      {Canon_KeyIs0x0410_Len3072_linenums_2_StdWBi, 11, 10, 4},
      {Canon_KeyIs0x0410_Len3072_linenums_2_StdWBi, 11, 11, 90},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.table.count, c.count);
    EXPECT_EQ(c.table[c.index], c.want) << "index " << c.index;
  }
  const corvid_index_table_t empty{nullptr, 0};
  EXPECT_EQ(empty[0], 0);
}

TEST(CanonWbPresets, GroupsLandInTheirRowsWithG2AndBSwappedIntoPlace) {
  std::vector<uint8_t> file;
  for (int g = 0; g < 6; g++) {
    const std::vector<uint8_t> group = u16s(true, {(uint16_t)(10 * g + 1), (uint16_t)(10 * g + 2),
                                                   (uint16_t)(10 * g + 3), (uint16_t)(10 * g + 4)});
    file.insert(file.end(), group.begin(), group.end());
    file.resize(file.size() + (g < 4 ? 2 : g == 4 ? 12 : 0), 0xEE);
  }
  NoteRun r(file);
  r->unpacker_data.byte_order = 0x4949;
  r->Canon_WBpresets(2, 12);
  const int rows[6] = {1, 11, 10, 3, 14, 4};
  for (int g = 0; g < 6; g++) {
    const int* p = r->imgdata.color.wb_presets[rows[g]];
    EXPECT_EQ(p[0], 10 * g + 1);
    EXPECT_EQ(p[1], 10 * g + 2);
    EXPECT_EQ(p[3], 10 * g + 3);
    EXPECT_EQ(p[2], 10 * g + 4);
  }
}

// Fifteen rows of the colour-temperature table, the first as given and the
// rest a copy.
std::vector<uint8_t> ctRows(const std::vector<uint16_t>& row) {
  std::vector<uint8_t> out;
  for (int i = 0; i < 15; i++) {
    const auto b = u16s(true, row);
    out.insert(out.end(), b.begin(), b.end());
  }
  return out;
}

TEST(CanonWbPresets, TemperatureRowsOfEachForm) {
  struct Case {
    const char* what;
    short version;
    int subversion;
    unsigned long long model;
    std::vector<uint16_t> row;
    float temp, r, b;
  };
  const std::vector<Case> cases = {
      {"type 0", 0, 0, 0, {0xAAAA, 512, 256, 5200}, 5200, 2.0f, 4.0f},
      {"type 0, zero level", 0, 0, 0, {0, 0, 2048, 3000}, 3000, 1024.0f, 0.5f},
      {"type 1", 1, 0, 0, {256, 1024, 0xAAAA, 6500}, 6500, 4.0f, 1.0f},
      {"type 2, listed body", 2, 0, 0x3740000ULL, {0, 0, 128, 512, 4000}, 4000, 8.0f, 2.0f},
      {"type 2, 0xFFFC", 2, 0xFFFC, 0, {0, 0, 1024, 1024, 7000}, 7000, 1.0f, 1.0f},
      {"type 2, 0xFFFD", 2, 0xFFFD, 0, {0, 0x1000, 2304, 1152, 5000}, 5000, 2304 / 1024.0f,
       1152 / 1024.0f},
      {"type 2, 0xFFFD, zero scale", 2, 0xFFFD, 0, {0, 0xF000, 300, 200, 4500}, 4500, 300, 200},
  };
  for (const Case& c : cases) {
    NoteRun r(ctRows(c.row));
    r->unpacker_data.byte_order = 0x4949;
    r->unpacker_data.camera_model_id = c.model;
    r->imgdata.makernotes.canon.color_data_sub_ver = c.subversion;
    r->Canon_WBCTpresets(c.version);
    for (int i : {0, 14}) {
      const float* p = r->imgdata.color.wb_cct_presets[i];
      EXPECT_FLOAT_EQ(p[0], c.temp) << c.what;
      EXPECT_FLOAT_EQ(p[1], c.r) << c.what;
      EXPECT_FLOAT_EQ(p[2], 1.0f) << c.what;
      EXPECT_FLOAT_EQ(p[3], c.b) << c.what;
      EXPECT_FLOAT_EQ(p[4], 1.0f) << c.what;
    }
    EXPECT_EQ(r->imgdata.color.wb_cct_presets[15][0], 0.0f) << c.what;
  }
}

TEST(CanonWbPresets, OtherFormsReadNothing) {
  for (short version : {2, 3}) {
    NoteRun r(ctRows({1, 2, 3, 4, 5}));
    r->unpacker_data.byte_order = 0x4949;
    r->imgdata.makernotes.canon.color_data_sub_ver = 0x0001;
    r->Canon_WBCTpresets(version);
    EXPECT_EQ(r->internal_data.input->tell(), 0);
    EXPECT_EQ(r->imgdata.color.wb_cct_presets[0][0], 0.0f);
  }
}

}  // namespace
