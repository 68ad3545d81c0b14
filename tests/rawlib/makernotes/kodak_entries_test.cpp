// Every white-balance preset, illuminant matrix and temperature tag of the
// Kodak private directory, by the tag numbers the files carry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/rawlib/makernote_fixture.h"

namespace makernotes_kodak_entries_test {

namespace {

using kmo::test::NoteBuilder;
using kmo::test::NoteEntry;
using kmo::test::NoteRun;
using kmo::test::placeNote;
using kmo::test::u32s;

// The directory starts at this offset; placeNote and the seek before parsing must agree on it.
constexpr long long kLead = 32;

// Builds a little-endian directory and parses it at once. Byte order and stream position are set
// before parse_kodak_ifd, which is given neither. The caller owns the result and reads the fields
// from it.
std::unique_ptr<NoteRun> directory(const std::vector<NoteEntry>& entries) {
  NoteBuilder b(true);
  for (const NoteEntry& e : entries) b.entry(e);
  auto r = std::make_unique<NoteRun>(placeNote(b, kLead, 0), "Kodak", "DCS Pro 14N");
  (*r)->unpacker_data.byte_order = 0x4949;
  (*r)->internal_data.input->seek(kLead, SEEK_SET);
  (*r)->parse_kodak_ifd(0);
  return r;
}

// The two pointers cannot be taken as int elements, so the braces pick the iterator-range
// constructor and copy four values.
std::vector<int> row(const corvid_data_t& d, int preset) {
  return {d.color.wb_presets[preset], d.color.wb_presets[preset] + 4};
}

// Three values in the file fill four in the row: the last one repeats green, as in 300, 256, 500,
// 256.
TEST(KodakEntries, EveryPresetTagFillsItsRow) {
  struct Case {
    uint16_t tag;
    int row;
    bool kdc;  // three 32-bit levels; else three rationals G^2/R, G, G^2/B
  } cases[] = {{2120, 1, false},  {2121, 3, false},  {2122, 2, false},  {2123, 4, false},
               {2124, 83, false}, {2125, 82, false}, {64037, 82, true}, {64039, 3, true},
               {64040, 2, true},  {64041, 1, true},  {64042, 11, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    const std::vector<uint8_t> value =
        c.kdc ? u32s(true, {300, 256, 500}) : u32s(true, {8, 1, 4, 1, 2, 1});  // 16/8, 4, 16/2
    // Type 4 is an unsigned 32-bit integer and type 5 an unsigned rational, so the same count of 3
    // needs twice the words for type 5.
    auto r = directory({{c.tag, (uint16_t)(c.kdc ? 4 : 5), 3, value}});
    EXPECT_EQ(row((**r).imgdata, c.row), c.kdc ? (std::vector<int>{300, 256, 500, 256}) : (std::vector<int>{2, 4, 8, 4}));
  }
}

// Matrices of type 10 are taken as they stand; the daylight ones also make
// the camera matrix.
TEST(KodakEntries, EveryIlluminantMatrixTagFillsItsMatrix) {
  // Each matrix is reached by two tags, one from the 2020s and one from the 64257 group; the
  // member pointer says which field a tag must fill.
  struct Case {
    uint16_t tag;
    float (corvid_kodak_makernotes_t::*matrix)[3][3];
  } cases[] = {{2020, &corvid_kodak_makernotes_t::romm_cam_daylight},
               {2021, &corvid_kodak_makernotes_t::romm_cam_tungsten},
               {2022, &corvid_kodak_makernotes_t::romm_cam_fluorescent},
               {2023, &corvid_kodak_makernotes_t::romm_cam_flash},
               {2024, &corvid_kodak_makernotes_t::romm_cam_custom},
               {2025, &corvid_kodak_makernotes_t::romm_cam_auto},
               {64257, &corvid_kodak_makernotes_t::romm_cam_daylight},
               {64258, &corvid_kodak_makernotes_t::romm_cam_tungsten},
               {64259, &corvid_kodak_makernotes_t::romm_cam_fluorescent},
               {64260, &corvid_kodak_makernotes_t::romm_cam_flash},
               {64261, &corvid_kodak_makernotes_t::romm_cam_custom},
               {64262, &corvid_kodak_makernotes_t::romm_cam_auto}};
  std::vector<uint32_t> m;
  // Nine signed rationals, 1/4 to 9/4. All differ, so a transposed or shifted matrix would fail.
  for (int i = 0; i < 9; i++) m.push_back((uint32_t)(i + 1)), m.push_back(4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    auto r = directory({{c.tag, 10, 9, u32s(true, m)}});
    const corvid_kodak_makernotes_t& K = (**r).imgdata.makernotes.kodak;
    const float(&got)[3][3] = K.*c.matrix;
    for (int i = 0; i < 9; i++) EXPECT_FLOAT_EQ(got[i / 3][i % 3], (i + 1) / 4.f) << i;
    // Rows are compared by field and not by tag, because the second tag of the same matrix rightly
    // sees it filled.
    for (const Case& other : cases)
      if (other.matrix != c.matrix) EXPECT_EQ((K.*other.matrix)[0][0], 0.f) << other.tag;
    const bool daylight = c.tag == 2020 || c.tag == 64257;
    EXPECT_EQ((**r).imgdata.color.camera_matrix[0][0] != 0.f, daylight);
    // Of another count the matrix is not read.
    auto s = directory({{c.tag, 10, 8, u32s(true, std::vector<uint32_t>(m.begin(), m.begin() + 16))}});
    // Sixteen words are eight rationals, one short of a 3 x 3 matrix, and the matrix stays zero.
    EXPECT_EQ(((**s).imgdata.makernotes.kodak.*c.matrix)[0][0], 0.f);
  }
}

TEST(KodakEntries, TemperaturesOfOneValue) {
  // The values are 61 / 2 = 30.5 and 42 / 1 = 42.
  auto r = directory({{1030, 5, 1, u32s(true, {61, 2})}, {1043, 5, 1, u32s(true, {42, 1})}});
  EXPECT_FLOAT_EQ((**r).imgdata.makernotes.common.camera_temperature, 30.5f);
  EXPECT_FLOAT_EQ((**r).imgdata.makernotes.common.sensor_temperature, 42.f);
  // The first value is the same as before and just the count is 2, so these checks fail if the
  // count is ignored. They do not depend on what an unset temperature holds.
  auto s = directory({{1030, 5, 2, u32s(true, {61, 2, 1, 1})}, {1043, 5, 2, u32s(true, {42, 1, 1, 1})}});
  EXPECT_NE((**s).imgdata.makernotes.common.camera_temperature, 30.5f);
  EXPECT_NE((**s).imgdata.makernotes.common.sensor_temperature, 42.f);
}

}  // namespace
}  // namespace makernotes_kodak_entries_test
