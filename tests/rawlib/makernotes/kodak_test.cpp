// The Kodak private directory: white-balance selection and presets in both
// layouts, illuminant matrices, sizes, levels, serials, the text block and
// the guards against oversized counts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/makernotes/kodak_tags.h"
#include "tests/support/rawlib/makernote_fixture.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace makernotes_kodak_test {

namespace {

using kmo::test::bytesOf;
using kmo::test::cat;
using kmo::test::NoteBuilder;
using kmo::test::NoteEntry;
using kmo::test::NoteRun;
using kmo::test::placeNote;
using kmo::test::u16s;
using kmo::test::u32s;

// Offset of the directory in the built files; the bytes before it are filler.
constexpr long long kLead = 32;

// Unsigned rationals n/1.
std::vector<uint8_t> rationals(bool little, const std::vector<uint32_t>& n) {
  // Each number takes two words, itself and the denominator 1, so an entry's count is that of the
  // numbers and not of the words.
  std::vector<uint32_t> v;
  for (uint32_t x : n) v.push_back(x), v.push_back(1);
  return u32s(little, v);
}

// Parses a directory of the given entries; the object stays for checks.
struct KodakDir {
  // Holds the parsed object for the whole test, so pointers taken into its data stay valid until
  // the KodakDir goes out of scope.
  NoteRun run;
  explicit KodakDir(const std::vector<NoteEntry>& entries, bool little = true,
                    const std::string& model = "DCS Pro 14N")
      : run(build(entries, little), "Kodak", model) {
    // The marks "II" and "MM" must match the order the bytes were built in, or tags and counts
    // would be read with their bytes swapped. Both this and the seek come before the parse.
    run->unpacker_data.byte_order = little ? 0x4949 : 0x4D4D;
    run->internal_data.input->seek(kLead, SEEK_SET);
    run->parse_kodak_ifd(0);
  }
  // Static because it runs in the initializer of run, before there is a finished object to call it
  // on.
  static std::vector<uint8_t> build(const std::vector<NoteEntry>& entries, bool little) {
    NoteBuilder b(little);
    for (const NoteEntry& e : entries) b.entry(e);
    return placeNote(b, kLead, 0);
  }
  Corvid& operator*() { return *run; }
  Corvid* operator->() { return &*run; }
};

// The selector value 4 picks preset 83, and the preset that follows it is then also copied to the
// as-shot multipliers. DCR presets are turned into levels by G x G / R, G and G x G / B: 2, 4, 8
// gives 16 / 2 = 8, 4 and 16 / 8 = 2, with green repeated in fourth place. Both byte orders must
// give the same.
TEST(KodakIfd, SelectorTagThenPresetSetsPresetAndAsShotMultipliers) {
  for (bool little : {true, false}) {
    KodakDir d({{kodak_tag::kWbMode, 3, 1, u16s(little, {4})},
                {kodak_tag::kWbCustom, 5, 3, rationals(little, {2, 4, 8})}}, little);
    const int* p = d->imgdata.color.wb_presets[83];
    EXPECT_EQ(std::vector<int>(p, p + 4), (std::vector<int>{8, 4, 2, 4}));
    const float* m = d->imgdata.color.camera_multipliers;
    EXPECT_EQ(std::vector<float>(m, m + 4), (std::vector<float>{8, 4, 2, 4}));
  }
}

// A red of 0 would be a division by zero; counted as 1 it gives 4 x 4 / 1 = 16, while green and
// blue are worked out as usual.
TEST(KodakIfd, DcrPresetRealsAtOrBelowAThousandthCountAsOne) {
  KodakDir d({{kodak_tag::kWbDaylight, 5, 3, rationals(true, {2, 4, 8})},
              {kodak_tag::kWbTungsten, 5, 3, rationals(true, {0, 4, 8})}});
  const int* daylight = d->imgdata.color.wb_presets[1];
  const int* tungsten = d->imgdata.color.wb_presets[3];
  EXPECT_EQ(std::vector<int>(daylight, daylight + 4), (std::vector<int>{8, 4, 2, 4}));
  EXPECT_EQ(std::vector<int>(tungsten, tungsten + 4), (std::vector<int>{16, 4, 2, 4}));
  // No selector: the as-shot multipliers stay unset.
  EXPECT_EQ(d->imgdata.color.camera_multipliers[0], 0.f);
}

TEST(KodakIfd, HugeDcrPresetsSaturate) {
  // g = 4e9 (a double), r = 1: g x g / r is far past the int range.
  const std::vector<uint8_t> v = u32s(true, {1, 1, 4000000000u, 1, 1, 1});
  KodakDir d({{kodak_tag::kWbFluorescent, 5, 3, v}});
  const int* p = d->imgdata.color.wb_presets[2];
  EXPECT_EQ(p[0], 2147483647);
  // Green is stored without a division, but 4000000000 is itself above the int limit of 2147483647
  // and has to be clamped too.
  EXPECT_EQ(p[1], 2147483647);
}

TEST(KodakIfd, KdcPresetsFollowTheByteSelector) {
  // 64013 value 3 selects preset 1 (tag 64041).
  KodakDir d({{kodak_tag::kKdcWbMode, 1, 1, {3}}, {kodak_tag::kKdcWbDaylight, 4, 3, u32s(true, {300, 256, 500})},
              {kodak_tag::kKdcWbShade, 4, 3, u32s(true, {1, 2, 3})}});
  // KDC levels are stored as they are, with no G x G / R step; just the fourth value is added, a
  // copy of green.
  const int* day = d->imgdata.color.wb_presets[1];
  EXPECT_EQ(std::vector<int>(day, day + 4), (std::vector<int>{300, 256, 500, 256}));
  // The shade preset is stored in its own row although it is not selected, and the as-shot
  // multipliers below stay those of daylight.
  EXPECT_EQ(d->imgdata.color.wb_presets[11][2], 3);
  EXPECT_EQ(d->imgdata.color.camera_multipliers[0], 300.f);
  EXPECT_EQ(d->imgdata.color.camera_multipliers[2], 500.f);
}

// The same three values as in the selector test, here with no selector in the directory: preset 82
// is filled and also becomes the as-shot setting.
TEST(KodakIfd, Tag2125SelectsCameraAutoWhenNothingElseDid) {
  KodakDir d({{kodak_tag::kWbAuto, 5, 3, rationals(true, {2, 4, 8})}});
  EXPECT_EQ(d->imgdata.color.camera_multipliers[0], 8.f);
  EXPECT_EQ(d->imgdata.color.wb_presets[82][2], 2);
}

// A selected preset of either family sets the four as-shot multipliers and
// nothing past them, whatever presets were read before it.
TEST(KodakIfd, ASelectedPresetSetsTheFourAsShotMultipliersOnly) {
  // In both rows the fluorescent preset comes before the selector and has other values, so
  // multipliers taken from it would show: the DCR one works out to 9, 3, 1 against the wanted 8,
  // 4, 2.
  const struct {
    const char* name;
    std::vector<NoteEntry> entries;
    std::vector<float> want;
  } cases[] = {
      {"DCR daylight after fluorescent",
       {{kodak_tag::kWbFluorescent, 5, 3, rationals(true, {1, 3, 9})},
        {kodak_tag::kWbMode, 3, 1, u16s(true, {0})},
        {kodak_tag::kWbDaylight, 5, 3, rationals(true, {2, 4, 8})}},
       {8, 4, 2, 4}},
      {"KDC daylight after fluorescent",
       {{kodak_tag::kKdcWbFluorescent, 4, 3, u32s(true, {700, 256, 900})},
        {kodak_tag::kKdcWbMode, 1, 1, {3}},
        {kodak_tag::kKdcWbDaylight, 4, 3, u32s(true, {300, 256, 500})}},
       {300, 256, 500, 256}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    KodakDir d(k.entries);
    const corvid_colordata_t& C = d->imgdata.color;
    EXPECT_EQ(std::vector<float>(C.camera_multipliers, C.camera_multipliers + 4), k.want);
    // Reading a preset, selected or not, must leave the pre-multipliers at the zeros of a new
    // object.
    EXPECT_EQ(std::vector<float>(C.pre_multipliers, C.pre_multipliers + 4), std::vector<float>(4, 0.f));
  }
}

// The entry is 72 bytes long and its three 16-bit values start at byte 40. Each multiplier is 2048
// divided by the value: 2048 / 1024 = 2, 2048 / 2048 = 1, and 2048 / 1 for the stored 0. The
// daylight preset after it has no selector and so leaves them alone.
TEST(KodakIfd, Tag1021GivesAsShotMultipliersFromInverseValues) {
  std::vector<uint8_t> v(72, 0);
  const std::vector<uint8_t> w = u16s(true, {1024, 2048, 0});
  std::copy(w.begin(), w.end(), v.begin() + 40);
  KodakDir d({{kodak_tag::kWbMultipliers, 1, 72, v}, {kodak_tag::kWbDaylight, 5, 3, rationals(true, {2, 4, 8})}});
  const float* m = d->imgdata.color.camera_multipliers;
  EXPECT_FLOAT_EQ(m[0], 2.f);
  EXPECT_FLOAT_EQ(m[1], 1.f);
  EXPECT_FLOAT_EQ(m[2], 2048.f);  // 0 counts as 1
}

// The as-shot multipliers of tag 1021 stand: the camera's auto preset after
// it is kept as a preset but does not replace them.
TEST(KodakIfd, Tag1021MultipliersStandOverTheCameraAutoAfterThem) {
  // 1024, 2048 and 512 give 2, 1 and 4, which differ from the 8, 4, 2 of the auto preset, so it is
  // clear which of the two entries won.
  std::vector<uint8_t> v(72, 0);
  const std::vector<uint8_t> w = u16s(true, {1024, 2048, 512});
  std::copy(w.begin(), w.end(), v.begin() + 40);
  KodakDir d({{kodak_tag::kWbMultipliers, 1, 72, v}, {kodak_tag::kWbAuto, 5, 3, rationals(true, {2, 4, 8})}});
  const float* m = d->imgdata.color.camera_multipliers;
  EXPECT_EQ(std::vector<float>(m, m + 3), (std::vector<float>{2, 1, 4}));
  const int* p = d->imgdata.color.wb_presets[82];
  EXPECT_EQ(std::vector<int>(p, p + 4), (std::vector<int>{8, 4, 2, 4}));
}

TEST(KodakIfd, Type9MatrixRowsAreNormalisedAndShortRowSumsRefused) {
  // Each row is divided by its own sum, so 8192 on the diagonal becomes 1. 8192 is also the
  // smallest sum that these rows show to be accepted.
  const std::vector<uint32_t> identity = {8192, 0, 0, 0, 8192, 0, 0, 0, 8192};
  std::vector<uint32_t> short_row = identity;
  // Lowers the sum of the middle row to 8191. One short row refuses the whole matrix, including
  // its two good rows.
  short_row[4] = 8191;
  // Sums that overflow 32 bits wrap to a small positive value without
  // 64-bit sums; here they must still pass as large.
  const std::vector<uint32_t> large = {0x7FFFFFFF, 0x7FFFFFFF, 2, 8192, 0, 0, 0, 0, 8192};
  KodakDir d({{kodak_tag::kRommDaylight, 9, 9, u32s(true, identity)},
              {kodak_tag::kRommTungsten, 9, 9, u32s(true, short_row)},
              {kodak_tag::kRommFluorescent, 9, 9, u32s(true, large)}});
  const auto& K = d->imgdata.makernotes.kodak;
  for (int r = 0; r < 3; r++)
    for (int c = 0; c < 3; c++) {
      EXPECT_EQ(K.romm_cam_daylight[r][c], r == c ? 1.f : 0.f);
      EXPECT_EQ(K.romm_cam_tungsten[r][c], 0.f) << "refused matrix left unchanged";
    }
  // The first row adds up to 4294967296, so its first element is 2147483647 / 4294967296, almost
  // exactly 0.5.
  EXPECT_NEAR(K.romm_cam_fluorescent[0][0], 0.5f, 1e-6);
  // The first matrix also became the camera colour matrix (ROMM x identity).
  EXPECT_NEAR(d->imgdata.color.camera_matrix[0][0], 2.034193f, 1e-5);
}

// One directory with an entry for each field, mixing the DCR and KDC tags; the crop left and crop
// top come from different families and still land in the same crop record.
TEST(KodakIfd, SizesLevelsAndSerialsAreStored) {
  KodakDir d({{kodak_tag::kCropLeft, 3, 1, u16s(true, {12})},
              {kodak_tag::kKdcCropTop, 3, 1, u16s(true, {8})},
              {kodak_tag::kCropWidth, 3, 1, u16s(true, {3000})},
              {kodak_tag::kCropHeight, 3, 1, u16s(true, {2000})},
              {kodak_tag::kBlackLevelTop, 3, 1, u16s(true, {128})},
              {kodak_tag::kBlackLevelBottom, 3, 1, u16s(true, {130})},
              {kodak_tag::kAnalogIso, 5, 1, rationals(true, {400})},
              {kodak_tag::kInternalBodySerial, 2, 6, bytesOf(std::string("IN123\0", 6))},
              {kodak_tag::kLevel18Percent, 3, 1, u16s(true, {180})},
              {kodak_tag::kKdcBodySerial, 2, 8, bytesOf(std::string("BODY0001", 8))},
              {kodak_tag::kKdcWidth, 3, 1, u16s(true, {3000})},
              {kodak_tag::kKdcHeight, 4, 1, u32s(true, {1001})},
              {kodak_tag::kKdcOffsetLeft, 3, 1, u16s(true, {0xFFFF})},
              {kodak_tag::kKdcOffsetTop, 8, 1, u16s(true, {5})}});
  const corvid_raw_inset_crop_t& crop = d->imgdata.sizes.raw_inset_crops[0];
  EXPECT_EQ(crop.left, 12);
  EXPECT_EQ(crop.top, 8);
  EXPECT_EQ(crop.width, 3000);
  EXPECT_EQ(crop.height, 2000);
  const auto& K = d->imgdata.makernotes.kodak;
  EXPECT_EQ(K.black_level_top, 128);
  EXPECT_EQ(K.black_level_bottom, 130);
  // The one analog ISO entry fills both the general exposure field and the Kodak field.
  EXPECT_EQ(d->imgdata.exposure.iso_speed, 400.f);
  EXPECT_EQ(K.analog_iso, 400.f);
  EXPECT_STREQ(d->imgdata.shooting.internal_body_serial, "IN123");
  EXPECT_STREQ(d->imgdata.shooting.body_serial, "BODY000");  // at most count - 1 characters
  EXPECT_EQ(K.val018percent, 180);
  // Derived from the 18 percent level: 180 / 18 x 170 = 1700, the same for each channel.
  for (unsigned w : d->imgdata.color.linear_maximum) EXPECT_EQ(w, 1700u);
  EXPECT_EQ(d->imgdata.sizes.width, 3000);
  // Odd sizes are rounded up to even: 1001 becomes 1002, while the width 3000 stays.
  EXPECT_EQ(d->imgdata.sizes.height, 1002);
  EXPECT_EQ(K.offset_left, 0);  // -1 plus 1 for a type other than 8
  // Type 8, a signed 16-bit value, is taken without the added 1, so 5 stays 5.
  EXPECT_EQ(K.offset_top, 5);
}

TEST(KodakIfd, D2000cBlackLevelsAverageIntoTheCommonBlack) {
  KodakDir d({{kodak_tag::kBlackLevelTop, 3, 1, u16s(true, {100})}, {kodak_tag::kBlackLevelBottom, 3, 1, u16s(true, {103})}},
             true, "EOS D2000C");
  // (100 + 103) / 2 is 101 in whole numbers. This one model uses the two levels for the common
  // black; the next check shows that its separate level keeps the unset value 0xFFFF.
  EXPECT_EQ(d->imgdata.color.black, 101u);
  EXPECT_EQ(d->imgdata.makernotes.kodak.black_level_top, 0xFFFF);
}

// Each line is matched by its label, and the value runs to the end of the line. The "/n" in the
// body name is two ordinary characters and so stays part of the name.
TEST(KodakIfd, TextBlockLinesFillBodyLensApertureAndIso) {
  const std::string text =
      "Camera body:   DCS Pro SLR/n\nLens: 50mm\nAperture: f5.6\nISO Speed: 160\n"
      "Max Aperture: f/1.4\nMin Aperture:f22\nfocal length: 85\n";
  KodakDir d({{kodak_tag::kTextInfo, 2, (uint32_t)text.size(), bytesOf(text)}});
  const corvid_makernotes_lens_t& L = d->imgdata.lens.makernotes;
  EXPECT_STREQ(L.body, "DCS Pro SLR/n");
  EXPECT_EQ(L.cur_focal, 85.f);  // the later focal-length line wins
  // Spaces and the letter f before the number are skipped, so both " f5.6" and "f22" without a
  // space are read.
  EXPECT_FLOAT_EQ(L.cur_ap, 5.6f);
  EXPECT_EQ(L.max_ap_cur_focal, 0.f);  // "/" stops the skipping
  EXPECT_EQ(L.min_ap_cur_focal, 22.f);
  EXPECT_EQ(d->imgdata.exposure.iso_speed, 160.f);
}

TEST(KodakIfd, LongBodyNamesAreCutAt63Characters) {
  const std::string text = "Camera body: " + std::string(100, 'K') + "\n";
  KodakDir d({{kodak_tag::kTextInfo, 2, (uint32_t)text.size(), bytesOf(text)}});
  // 63 characters and the terminating zero; the length can be measured at all only because the cut
  // name is terminated.
  EXPECT_EQ(std::strlen(d->imgdata.lens.makernotes.body), 63u);
}

TEST(KodakIfd, OversizedCountsAndImplausibleEntriesAreSkipped) {
  // Entry count above 1024: nothing is read.
  std::vector<uint8_t> file(kLead, 0);
  // The count is written by hand and does not match the single entry that follows. That entry is
  // well formed and holds 77, so a result of 0 shows that the directory was refused as a whole.
  const std::vector<uint8_t> count = u16s(true, {1025});
  file.insert(file.end(), count.begin(), count.end());
  const std::vector<uint8_t> entry =
      cat(cat(u16s(true, {kodak_tag::kLevel100Percent, 3}), u32s(true, {1})), u16s(true, {77, 0}));
  file.insert(file.end(), entry.begin(), entry.end());
  NoteRun run(file, "Kodak", "DCS");
  run->unpacker_data.byte_order = 0x4949;
  run->internal_data.input->seek(kLead, SEEK_SET);
  run->parse_kodak_ifd(0);
  EXPECT_EQ(run->imgdata.makernotes.kodak.val100percent, 0);

  // A text entry claiming more than twice the file is skipped; the next is read.
  NoteEntry huge{kodak_tag::kTextInfo, 2, 0x100000, {}, true, 8};
  // 0x100000 one-byte characters are a megabyte, in a file of well under a kilobyte. After
  // skipping it the parser must still stand at the next entry, which the value 3900 proves.
  KodakDir d({huge, {kodak_tag::kLevel100Percent, 3, 1, u16s(true, {3900})}});
  EXPECT_EQ(d->imgdata.makernotes.kodak.val100percent, 3900);
  EXPECT_EQ(d->imgdata.lens.makernotes.body[0], 0);
}

// A count of exactly 1024 entries is walked: its first entry is read.
TEST(KodakIfd, ACountOf1024EntriesIsWalked) {
  // The limit and one past it, with files built alike, so nothing but the count can explain a
  // difference.
  for (uint16_t n : {1024, 1025}) {
    std::vector<uint8_t> file(kLead, 0);
    const std::vector<uint8_t> count = u16s(true, {n});
    file.insert(file.end(), count.begin(), count.end());
    const std::vector<uint8_t> entry =
        cat(cat(u16s(true, {kodak_tag::kLevel100Percent, 3}), u32s(true, {1})), u16s(true, {77, 0}));
    file.insert(file.end(), entry.begin(), entry.end());
    // Twelve bytes for each entry and some to spare, so the walk over 1024 entries does not run
    // into the end of the file.
    file.resize(file.size() + 12 * (size_t)n + 64, 0);  // the other entries: tag 0
    NoteRun run(file, "Kodak", "DCS");
    run->unpacker_data.byte_order = 0x4949;
    run->internal_data.input->seek(kLead, SEEK_SET);
    run->parse_kodak_ifd(0);
    // The entry with 77 comes first, so it is read as soon as the walk starts and is missing only
    // when the count itself is refused.
    EXPECT_EQ(run->imgdata.makernotes.kodak.val100percent, n == 1024 ? 77 : 0) << n;
  }
}

}  // namespace
}  // namespace makernotes_kodak_test
