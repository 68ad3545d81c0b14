// The Samsung maker note and its per-file value offsets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/makernote_fixture.h"
#include "tests/support/rawlib/pentax_family_notes.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace makernotes_samsung_test {

namespace {

using kmo::test::NoteBuilder;
using kmo::test::NoteEntry;
using kmo::test::NoteRun;
using kmo::test::placeNote;
using kmo::test::u16s;
using kmo::test::u32s;

constexpr long long kLead = kmo::test::kFamilyNoteLead;
const std::vector<uint32_t> kOffsets = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

std::vector<uint8_t> samsung_file(const std::vector<NoteEntry>& entries) {
  NoteBuilder b(true);
  for (const NoteEntry& e : entries) b.entry(e);
  return placeNote(b, kLead, kLead);
}

std::unique_ptr<NoteRun> run_samsung(const std::vector<NoteEntry>& entries,
                                     const char* model = "NX1") {
  auto r = std::make_unique<NoteRun>(samsung_file(entries), "SAMSUNG", model);
  EXPECT_EQ(r->parse(kLead, 0), 0);
  return r;
}

TEST(SamsungMakernote, FullNoteRemovesTheValueOffsets) {
  const kmo::test::FamilyNote n = kmo::test::samsung_note();
  NoteRun r(n.file, n.make, n.model);
  ASSERT_EQ(r.parse(kLead, 0), 0);
  const corvid_data_t& d = r->imgdata;
  EXPECT_EQ(d.lens.makernotes.camera_format, 1);
  EXPECT_EQ(d.lens.makernotes.camera_mount, 38);
  EXPECT_EQ(d.lens.makernotes.cam_id, 0x5001038u);
  EXPECT_FLOAT_EQ(d.makernotes.common.camera_temperature, 32.5f);
  EXPECT_STREQ(d.shooting.body_serial, "R2ZF9001234");
  EXPECT_EQ(d.lens.makernotes.lens_id, 20u);
  EXPECT_EQ(d.lens.makernotes.lens_mount, 38);
  EXPECT_EQ(d.makernotes.samsung.sensor_areas[6], 5472);
  EXPECT_EQ(d.makernotes.common.color_space, 2);
  EXPECT_FLOAT_EQ(d.lens.makernotes.cur_ap, 5.6f);
  EXPECT_FLOAT_EQ(d.lens.makernotes.focal_length_in_35mm_format, 30);
  EXPECT_EQ(std::vector<float>(d.color.camera_multipliers, d.color.camera_multipliers + 4),
            (std::vector<float>{1000, 2000, 1500, 3000}));
  // Preset 82 of R 1000 and G 4096: red below half the green, so both
  // greens are shifted right by 4.
  EXPECT_EQ(std::vector<int>(d.color.wb_presets[82], d.color.wb_presets[82] + 4),
            (std::vector<int>{1000, 256, 4096, 256}));
  EXPECT_DOUBLE_EQ(d.makernotes.samsung.digital_gain, 1.0);
  EXPECT_EQ(std::vector<unsigned>(d.color.black_table, d.color.black_table + 4),
            (std::vector<unsigned>{128, 128, 128, 128}));
  EXPECT_FLOAT_EQ(d.color.color_correction_matrix[0][0], 2);
  EXPECT_FLOAT_EQ(d.color.color_correction_matrix[0][1], 1);
  EXPECT_FLOAT_EQ(d.color.color_correction_matrix[2][2], 2);
}

// The sRGB colour matrix (tag 0xA032, nine values of the camera file's own
// note) becomes the camera matrix through the Adobe RGB conversion; values
// are signed in 1/256.
TEST(SamsungMakernote, SrgbColourMatrixOfTheCameraNoteBecomesTheCameraMatrix) {
  const std::vector<uint32_t> m = {512, 0, 0, 0xFF00, 256, 0, 0, 0, 256};  // 2, 0, 0 / -1, 1, 0 / 0, 0, 1
  auto r = run_samsung({{0xA032, 4, 9, u32s(true, m)}});
  const float(*cm)[4] = (*r)->imgdata.color.camera_matrix;
  EXPECT_NEAR(cm[0][0], 3.1948493f, 1e-5);
  EXPECT_NEAR(cm[0][1], -0.3982830f, 1e-5);
  EXPECT_NEAR(cm[1][0], -0.9999999f, 1e-5);
  EXPECT_NEAR(cm[2][0], 0.0429384f, 1e-5);
  EXPECT_NEAR(cm[2][2], 1.0429383f, 1e-5);
  EXPECT_FLOAT_EQ((*r)->imgdata.color.color_correction_matrix[0][0], 0);
  // Eight values, or the note of a DNG's private data, leave it.
  auto eight = run_samsung({{0xA032, 4, 8, u32s(true, {512, 0, 0, 0, 256, 0, 0, 0})}});
  EXPECT_FLOAT_EQ((*eight)->imgdata.color.camera_matrix[0][0], 0);
  NoteRun kept(samsung_file({{0xA032, 4, 9, u32s(true, m)}}), "SAMSUNG", "NX1");
  ASSERT_EQ(kept.parse0xc634(kLead, 0, 2), 0);
  EXPECT_FLOAT_EQ(kept->imgdata.color.camera_matrix[0][0], 0);
}

TEST(SamsungMakernote, GainAndFocalLength) {
  struct Case {
    uint32_t gain;
    double want;
  };
  for (const Case& c : {Case{4095, 1.0}, Case{2047, 0.5}}) {
    auto r = run_samsung({{0xA020, 4, 11, u32s(true, kOffsets)}, {0xA025, 4, 1, u32s(true, {c.gain})}});
    EXPECT_DOUBLE_EQ((*r)->imgdata.makernotes.samsung.digital_gain, c.want) << c.gain;
    // The gain is the entry's only value: no black levels are taken after it.
    const unsigned* black = (*r)->imgdata.color.black_table;
    EXPECT_EQ(std::vector<unsigned>(black, black + 4), std::vector<unsigned>(4, 0)) << c.gain;
  }
  for (auto [v, want] : {std::pair{300u, 30.0f}, std::pair{50u, 50.0f}}) {
    auto r = run_samsung({{0xA01A, 4, 1, u32s(true, {v})}});
    EXPECT_FLOAT_EQ((*r)->imgdata.lens.makernotes.focal_length_in_35mm_format, want) << v;
  }
  // NX mini bodies with an older lens firmware: 1.6 times the stored value.
  auto mini = run_samsung({{0x0002, 4, 1, u32s(true, {0x1000})}, {0xA01A, 4, 1, u32s(true, {100})}},
                          "NX mini");
  EXPECT_FLOAT_EQ((*mini)->imgdata.lens.makernotes.focal_length_in_35mm_format, 160);
}

TEST(SamsungMakernote, OffsetDifferencesWrapAsUnsigned) {
  // A stored black below its offset wraps to a large unsigned value; the
  // matrix entry value + offset wraps in 32 bits before its low 16 bits.
  auto r = run_samsung({{0xA020, 4, 11, u32s(true, {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
                        {0xA028, 4, 4, u32s(true, {1, 0, 0, 0})},
                        {0xA030, 4, 9, u32s(true, {0xFFFFFFFFu, 0, 0, 0, 0, 0, 0, 0, 0})}});
  EXPECT_EQ((*r)->imgdata.color.black_table[0], 0xFFFFFFFFu);
  EXPECT_FLOAT_EQ((*r)->imgdata.color.color_correction_matrix[0][0], 1 / 256.0f);
}

TEST(SamsungMakernote, ConverterCopyIgnoresTheSerialAndStillAppliesTheOffsets) {
  NoteBuilder b(true);
  b.entry({0xA002, 2, 8, kmo::test::bytesOf(std::string("SERIAL1\0", 8))});
  b.entry({0xA020, 4, 11, u32s(true, kOffsets)});
  b.entry({0xA023, 4, 4, u32s(true, {3009, 2010, 3011, 1001})});
  b.entry({0xA028, 4, 4, u32s(true, {129, 130, 131, 132})});
  NoteRun r(placeNote(b, kLead, kLead), "SAMSUNG", "NX1");
  ASSERT_EQ(r.parse0xc634(kLead, 0, 2), 0);
  EXPECT_STREQ(r->imgdata.shooting.body_serial, "");
  // Preset 17: offsets 9, 10, 11, 1 into positions 0, 1, 3, 2.
  EXPECT_EQ(std::vector<int>(r->imgdata.color.wb_presets[17], r->imgdata.color.wb_presets[17] + 4),
            (std::vector<int>{3000, 2000, 1000, 3000}));
  EXPECT_EQ(r->imgdata.color.black_table[0], 0u);  // camera only
}

// Each white-balance preset entry lands in its preset, values in the order
// red, green, blue, green (stored red, green, green, blue); a preset whose
// greens stand more than twice its red are sixteen times too large and are
// brought down, other presets stay as stored.
TEST(SamsungMakernote, WhiteBalancePresetsLandInTheirRowsAndOutsizedGreensComeDown) {
  const struct {
    uint16_t tag;
    int preset;
  } presets[] = {{0xA022, 82}, {0xA023, 17}, {0xA024, 21}};
  const struct {
    uint32_t stored[4];
    std::vector<int> want;
  } values[] = {{{100, 4096, 5000, 300}, {100, 256, 300, 312}},
                {{3000, 4096, 5000, 300}, {3000, 4096, 300, 5000}},
                {{2048, 4096, 4100, 64}, {2048, 4096, 64, 4100}}};
  for (const auto& p : presets)
    for (const auto& v : values) {
      SCOPED_TRACE(testing::Message() << std::hex << p.tag << std::dec << " red " << v.stored[0]);
      // An entry of no meaning follows, its values stored right after the
      // preset's: they are not taken for the digital gain.
      auto r = run_samsung({{0xA020, 4, 11, u32s(true, std::vector<uint32_t>(11, 0))},
                            {p.tag, 4, 4, u32s(true, {v.stored[0], v.stored[1], v.stored[2], v.stored[3]})},
                            {0xA0FF, 4, 2, u32s(true, {8192, 8192})}});
      const int* row = (*r)->imgdata.color.wb_presets[p.preset];
      EXPECT_EQ(std::vector<int>(row, row + 4), v.want);
      EXPECT_DOUBLE_EQ((*r)->imgdata.makernotes.samsung.digital_gain, 0.0);
      for (const auto& other : presets)
        if (other.preset != p.preset) EXPECT_EQ((*r)->imgdata.color.wb_presets[other.preset][1], 0);
    }
}

// The colour space entry (short, one or two values): the first value names
// the space (0 sRGB, 1 Adobe RGB, others unknown), a second value is kept
// beside it; any other type or count leaves both unset.
TEST(SamsungMakernote, ColourSpaceEntryKeepsOneOrTwoShorts) {
  const struct {
    unsigned type, count;
    std::vector<uint16_t> values;
    unsigned short common;
    int first, second;
  } cases[] = {
      {3, 1, {0}, 1, 0, -1},         {3, 1, {1}, 2, 1, -1},         {3, 1, {7}, 255, 7, -1},
      {3, 2, {1, 5}, 2, 1, 5},       {3, 2, {0, 9}, 1, 0, 9},       {3, 3, {1, 5, 6}, 0xFFFF, -1, -1},
      {4, 1, {1, 0}, 0xFFFF, -1, -1},
  };
  for (const auto& c : cases) {
    auto r = run_samsung({{0xA011, c.type, c.count, u16s(true, c.values)}});
    const corvid_data_t& d = (*r)->imgdata;
    EXPECT_EQ(d.makernotes.common.color_space, c.common) << c.type << "/" << c.count;
    EXPECT_EQ(d.makernotes.samsung.color_space[0], c.first) << c.type << "/" << c.count;
    EXPECT_EQ(d.makernotes.samsung.color_space[1], c.second) << c.type << "/" << c.count;
  }
}

TEST(MakernoteMutation, SamsungNotesEndCleanly) {
  kmo::test::expect_mutations_end_cleanly(kmo::test::samsung_note(), 17132, 600);
}

}  // namespace
}  // namespace makernotes_samsung_test
