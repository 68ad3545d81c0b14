// Olympus maker notes: both note headers and both kinds of sub-directory,
// white-balance presets and temperature rows, lens and body identification,
// aspect ratio, special mode, sensor temperature and the 14-bit decoder's
// parameters; a synthetic ORF decodes through the parameters of its note.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "rawlib/core/camera_code.h"
#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/makernote_fixture.h"
#include "tests/support/rawlib/olympus_encoder.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace makernotes_olympus_test {

namespace {

using kmo::test::bytesOf;
using kmo::test::NoteEntry;
using kmo::test::NoteRun;
using kmo::test::u16s;
using kmo::test::u32s;
namespace oly = kmo::test::oly;

// The notes start 32 bytes into the file rather than at 0, so an offset counted from the note and
// one counted from the file differ and cannot be confused unnoticed.
constexpr long long kLead = 32;

// Puts the note at kLead in an otherwise zero file. The 64 bytes after it keep the note from
// ending exactly at the end of the data. A caller has to parse at the same kLead.
std::vector<uint8_t> in_file(const std::vector<uint8_t>& note) {
  std::vector<uint8_t> file(kLead + note.size() + 64, 0);
  std::copy(note.begin(), note.end(), file.begin() + kLead);
  return file;
}

// Builds an entry of type 3, whose count is the number of 16-bit values and not of bytes. The
// little flag must match the note that will hold the entry, since the value bytes are laid out
// here.
NoteEntry shorts(bool little, uint16_t tag, std::vector<uint16_t> v) {
  return {tag, 3, (uint32_t)v.size(), u16s(little, v)};
}

// Runs the same content through all eight combinations of header, byte order and sub-directory
// kind. The expected values do not depend on the combination, so one set of checks serves all of
// them.
TEST(OlympusMakernote, BothHeadersAndSubdirectoryKindsReachTheParsers) {
  for (bool om : {false, true})
    for (bool little : {true, false})
      for (bool inline_subdirs : {false, true}) {
        // The type 7 values are raw bytes that do not follow the little flag. The aspect bytes 02
        // 01 must read as 0x0201, giving 1500; swapped they would be 0x0102, which the table below
        // expects to give 1. The lens record 02 00 10 10 drops its second byte and packs to 0x2,
        // 0x10, 0x10, that is 0x21010.
        const std::vector<oly::SubDir> subdirs = {
            {0x2040,
             {shorts(little, 0x0103, {400, 700}), shorts(little, 0x0113, {256}),
              shorts(little, 0x0104, {500, 600}), NoteEntry{0x1112, 7, 2, {0x02, 0x01}}}},
            {0x2010, {NoteEntry{0x0201, 7, 4, {0x02, 0x00, 0x10, 0x10}}}}};
        // Three 32-bit values for the special mode. The 255 in the middle is expected back as -1,
        // while 0 and 3 come through unchanged.
        const std::vector<NoteEntry> main = {
            {0x0200, 4, 3, u32s(little, {0, 255, 3})}};
        // The make string changes together with the header kind, so each header is parsed under
        // the maker name that goes with it.
        NoteRun run(in_file(oly::olympus_note(om, little, main, subdirs, inline_subdirs)),
                    om ? "OM Digital Solutions" : "OLYMPUS IMAGING CORP.", "E-M1");
        const std::string what = std::string(om ? "OM SYSTEM" : "OLYMPUS") +
                                 (little ? " II" : " MM") + (inline_subdirs ? " type 7" : " type 4");
        // A failed parse ends the test here, as the field checks below would only add noise. The
        // text in what tells which of the eight combinations failed.
        ASSERT_EQ(run.parse(kLead, 0), 0) << what;
        const Corvid& c = *run;
        const int(&wb)[256][4] = c.imgdata.color.wb_presets;
        const float(&ct)[64][5] = c.imgdata.makernotes.olympus.wb_ct;
        // 0x0103: tungsten red and blue and temperature row 1; 0x0113 its greens.
        EXPECT_EQ(wb[3][0], 400) << what;
        EXPECT_EQ(wb[3][2], 700) << what;
        // The single value of 0x0113 fills both green slots, 1 and 3, while the pair of 0x0103
        // went to slots 0 and 2.
        EXPECT_EQ(wb[3][1], 256) << what;
        EXPECT_EQ(wb[3][3], 256) << what;
        // A temperature row holds the temperature first and then the four levels in preset order,
        // so 400, 256, 700, 256 follow the 3000.
        const float row1[5] = {3000, 400, 256, 700, 256};
        for (int i = 0; i < 5; i++) EXPECT_EQ(ct[1][i], row1[i]) << what << " " << i;
        // 0x0104 has no preset: only temperature row 2.
        const float row2[5] = {3300, 500, 0, 600, 0};
        // The greens stay 0 because this note has no green entry to go with 0x0104; the 256 of
        // 0x0113 must not spill into this row.
        for (int i = 0; i < 5; i++) EXPECT_EQ(ct[2][i], row2[i]) << what << " " << i;
        // The aspect value reads big-endian in either note.
        EXPECT_EQ(c.imgdata.sizes.raw_aspect, 1500) << what;
        EXPECT_EQ(c.imgdata.lens.makernotes.lens_id, 0x21010u) << what;
        EXPECT_EQ(c.imgdata.lens.makernotes.lens_mount, 9) << what;
        EXPECT_EQ(c.imgdata.lens.makernotes.lens_format, 8) << what;
        const int* special = c.imgdata.makernotes.olympus.special_mode;
        EXPECT_EQ(special[0], 0) << what;
        EXPECT_EQ(special[1], -1) << what;
        EXPECT_EQ(special[2], 3) << what;
      }
}

// Each case is a whole note with just the entries it needs, parsed on its own, and a predicate
// over the result. A new case needs only a row, with its value bytes in little-endian order where
// the entry has one.
TEST(OlympusMakernote, EntryValueTable) {
  struct Case {
    const char* what;
    std::vector<NoteEntry> main;
    std::vector<oly::SubDir> subdirs;
    const char* model;
    // A plain function pointer, so the lambdas in the table cannot capture anything and must judge
    // by the parsed object alone.
    bool (*check)(const Corvid&);
  } cases[] = {
      {"aspect 0x0909 is 1333", {}, {{0x2040, {NoteEntry{0x1112, 7, 2, {0x09, 0x09}}}}}, "E-M1",
       [](const Corvid& c) { return c.imgdata.sizes.raw_aspect == 1333; }},
      {"aspect 0x0102 is 1", {}, {{0x2040, {NoteEntry{0x1112, 7, 2, {0x01, 0x02}}}}}, "E-M1",
       [](const Corvid& c) { return c.imgdata.sizes.raw_aspect == 1; }},
      {"lens record with mount bit outside the ID range", {},
       {{0x2010, {NoteEntry{0x0201, 7, 4, {0x00, 0x00, 0x00, 0x10}}}}}, "E-M1",
       [](const Corvid& c) { return c.imgdata.lens.makernotes.lens_mount == 10; }},
      {"teleconverter from the lens name", {},
       {{0x2010, {NoteEntry{0x0203, 2, 14, bytesOf(std::string("ED 300 +MC-14\0", 14))},
                  NoteEntry{0x0303, 2, 1, {0}}}}},
       "E-M1",
       [](const Corvid& c) { return std::string(c.imgdata.lens.makernotes.teleconverter) == "MC-14"; }},
      {"NORMA with SP510UZ packs to 0", {NoteEntry{0x0207, 2, 6, bytesOf(std::string("NORMA\0", 6))}},
       {{0x2050, {NoteEntry{0x1500, 8, 1, {250, 0}}}}}, "SP510UZ",
       [](const Corvid& c) {
         // A type ID of 0 goes with an unconverted temperature: the raw 250 is in the note, yet
         // the field must still hold -1000.
         return c.unpacker_data.olympus_type_id == 0 &&
                c.imgdata.makernotes.common.sensor_temperature == -1000.f;
       }},
      {"NORMA with another model is D4322, its temperature converted",
       {NoteEntry{0x0207, 2, 6, bytesOf(std::string("NORMA\0", 6))}},
       {{0x2050, {NoteEntry{0x1500, 8, 1, {250, 0}}}}}, "SP560UZ",
       [](const Corvid& c) {
         // The same 250 is converted once the body has a type ID. The result is a rounded float,
         // hence the tolerance instead of an exact comparison.
         return c.unpacker_data.olympus_type_id == camera_code_value("D4322") &&
                std::fabs(c.imgdata.makernotes.common.sensor_temperature - 56.41796f) < 1e-3f;
       }},
      {"a blank third character ends the type",
       {NoteEntry{0x0207, 2, 6, bytesOf(std::string("S0 36\0", 6))}}, {}, "E-M1",
       [](const Corvid& c) {
         // The two characters before the blank are packed as bytes, 'S' 0x53 and '0' 0x30, giving
         // 0x5330. The "36" after the blank reaches neither the ID nor the string.
         return c.unpacker_data.olympus_type_id == 0x5330 &&
                std::string(c.imgdata.makernotes.olympus.camera_type2) == "S0" &&
                c.imgdata.lens.makernotes.camera_mount == 10;
       }},
      {"focus distance", {}, {{0x2050, {NoteEntry{0x0305, 4, 2, u32s(true, {1500, 1})}}}}, "E-M1",
       [](const Corvid& c) { return c.imgdata.makernotes.olympus.focus_distance == 1.5; }},
      {"camera balance of the camera file's red and blue levels", {},
       {{0x2040, {NoteEntry{0x0100, 3, 2, {0x00, 0x02, 0x80, 0x01}}}}}, "E-M1",
       [](const Corvid& c) {
         // The bytes are little-endian 0x0200 and 0x0180, so 512 / 256 = 2.0 and 384 / 256 = 1.5.
         // Both are exact in a float, which makes == valid here.
         return c.imgdata.color.camera_multipliers[0] == 2.0f && c.imgdata.color.camera_multipliers[2] == 1.5f;
       }},
      {"colour space 2", {}, {{0x2030, {NoteEntry{0x0108, 3, 1, {2, 0}}}}}, "E-M1",
       [](const Corvid& c) { return c.imgdata.makernotes.common.color_space == 4; }},
      {"sensor calibration truncates and saturates", {},
       {{0x2040, {NoteEntry{0x0805, 5, 2, u32s(true, {4000000000u, 1, 7, 2})}}}},
       "E-M1",
       [](const Corvid& c) {
         const int* s = c.imgdata.makernotes.olympus.sensor_calibration;
         // 4000000000 / 1 does not fit an int and stops at 2147483647; 7 / 2 = 3.5 loses its
         // fraction and gives 3. The saturated first value also becomes the linear maximum.
         return s[0] == 2147483647 && s[1] == 3 &&
                c.imgdata.color.linear_maximum[0] == 2147483647u;
       }},
  };
  for (const Case& k : cases) {
    // The header is the OLYMPUS one and the order little-endian for every row, which the
    // hand-written value bytes in the table rely on.
    NoteRun run(in_file(oly::olympus_note(false, true, k.main, k.subdirs)), "OLYMPUS IMAGING CORP.",
                k.model);
    ASSERT_EQ(run.parse(kLead, 0), 0) << k.what;
    EXPECT_TRUE(k.check(*run)) << k.what;
  }
}

TEST(OlympusMakernote, ImageProcessingFillsTheDecoderParameters) {
  // Tags 0x0640 to 0x0649 carry 1 to 10 and 0x0650 to 0x0653 carry 11 to 14 (0x0650 - 0x0645 =
  // 11). Since no two of these tags share a value, two swapped fields would show.
  std::vector<NoteEntry> ip = {shorts(true, 0x0611, {14})};
  for (uint16_t t = 0x0640; t <= 0x0649; t++) ip.push_back(shorts(true, t, {(uint16_t)(t - 0x063F)}));
  for (uint16_t t = 0x0650; t <= 0x0653; t++) ip.push_back(shorts(true, t, {(uint16_t)(t - 0x0645)}));
  NoteRun run(in_file(oly::olympus_note(false, true, {}, {{0x2040, ip}})), "OLYMPUS CORPORATION",
              "E-M10");
  ASSERT_EQ(run.parse(kLead, 0), 0);
  const corvid_olympus_makernotes_t& O = run->imgdata.makernotes.olympus;
  EXPECT_EQ(O.valid_bits, 14);
  // Listed in tag order, so element i must hold i + 1. Keep this order in step with the list in
  // decoder_entries, which writes the same tags.
  const int got[14] = {O.tail_bits,  O.flat_shift,  O.pred_init,       O.diff_mode, O.diff_shift,
                       O.run_reset_shift, O.run_limit, O.k_base_long,  O.k_sub_long,
                       O.k_base_short, O.k_sub_short, O.k_max, O.unary_max, O.header_bytes};
  for (int i = 0; i < 14; i++) EXPECT_EQ(got[i], i + 1) << i;
}

// The parameters of a 14-bit frame as the note's image-processing entries.
std::vector<NoteEntry> decoder_entries(const oly::Params14& p) {
  // The position in this array decides the tag: 0 to 9 go to 0x0640 onwards, 10 to 13 to 0x0650
  // onwards. For example k_sub_short at 10 becomes 0x0650 and header_bytes at 13 becomes 0x0653.
  // Reordering the array would give the decoder wrong parameters.
  const int v[14] = {p.tail_bits,   p.flat_shift,  p.pred_init, p.diff_mode, p.diff_shift,
                     p.run_reset_shift, p.run_limit, p.k_base_long, p.k_sub_long,
                     p.k_base_short, p.k_sub_short, p.k_max, p.unary_max, p.header_bytes};
  std::vector<NoteEntry> out = {shorts(true, 0x0611, {14})};
  for (int i = 0; i < 14; i++)
    out.push_back(shorts(true, (uint16_t)(i < 10 ? 0x0640 + i : 0x0650 + i - 10), {(uint16_t)v[i]}));
  return out;
}

// A gradient in both directions with noise of 0 to 31 from the top five bits of the generator. For
// 64 x 32 the largest possible value is 1000 + 441 + 155 + 31 = 1627, well inside 14 bits. The
// fixed seed gives the same frame in every run.
std::vector<uint16_t> smooth_frame(int w, int h) {
  std::vector<uint16_t> v((size_t)w * h);
  unsigned seed = 99;
  for (size_t i = 0; i < v.size(); i++) {
    seed = seed * 1664525u + 1013904223u;
    v[i] = (uint16_t)(1000 + (i % w) * 7 + (i / w) * 5 + (seed >> 27));
  }
  return v;
}

TEST(OlympusMakernote, SyntheticOrfDecodesThroughItsNotesParameters) {
  const int w = 64, h = 32;
  const auto frame = smooth_frame(w, h);
  // One parameter set both encodes the frame and fills the note, so the decoder can only reproduce
  // the frame if it takes the parameters from the note.
  oly::Params14 p;
  p.diff_mode = 2;
  p.diff_shift = 2;
  const std::vector<uint8_t> data = oly::encode14(frame, w, h, p);
  const std::vector<uint8_t> note = oly::olympus_note(false, true, {}, {{0x2040, decoder_entries(p)}});
  const std::vector<uint8_t> file = oly::olympus_file("OLYMPUS IMAGING CORP.", "E-M5", w, h, data, note);
  Corvid c;
  ASSERT_EQ(c.open_buffer(file.data(), file.size()), 0);
  // Checked before unpack() to show that opening the file has already read the note, which the
  // decoding then depends on.
  ASSERT_EQ(c.imgdata.makernotes.olympus.header_bytes, p.header_bytes);
  ASSERT_EQ(c.unpack(), 0);
  corvid_decoder_info_t info;
  c.get_decoder_info(&info);
  // Names the decoder so that the pixel comparison below is known to test the 14-bit one.
  EXPECT_STREQ(info.decoder_name, "olympus14_load_raw()");
  // The raw image is compared without margins, with a row stride of w. ASSERT stops at the first
  // wrong pixel instead of reporting up to 2048.
  for (int i = 0; i < w * h; i++) ASSERT_EQ(c.imgdata.raw.raw_image[i], frame[i]) << i;

  // Without the decoder's parameters in the note the data are corrupt.
  const std::vector<uint8_t> bare = oly::olympus_file(
      "OLYMPUS IMAGING CORP.", "E-M5", w, h, data,
      oly::olympus_note(false, true, {}, {{0x2040, {shorts(true, 0x0611, {14})}}}));
  Corvid d;
  // Opening still succeeds, because the note is well formed and merely lacks the parameters; the
  // error must come from unpack().
  ASSERT_EQ(d.open_buffer(bare.data(), bare.size()), 0);
  EXPECT_EQ(d.unpack(), CORVID_IO_ERROR);
}

}  // namespace
}  // namespace makernotes_olympus_test
