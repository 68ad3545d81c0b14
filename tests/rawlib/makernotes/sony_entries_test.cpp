// The plain entries of the Sony maker note, one note per entry, checked on
// the fields they fill and on the limits that keep an entry out.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/rawlib/makernote_fixture.h"
#include "tests/support/rawlib/sony_writers.h"

namespace makernotes_sony_entries_test {

namespace {

using kmo::test::bytesOf;
using kmo::test::cat;
using kmo::test::NoteBuilder;
using kmo::test::NoteRun;
using kmo::test::placeNote;
using kmo::test::sony_encipher_byte;
using kmo::test::u16s;
using kmo::test::u32s;

constexpr long long kLead = 16;

struct EntryCase {
  const char* what;
  uint16_t tag, type;
  std::vector<uint8_t> value;
  std::function<void(const corvid_data_t&)> check;
  const char* model = "ILCE-7M3";
};

std::unique_ptr<NoteRun> runNote(uint16_t tag, uint16_t type, const std::vector<uint8_t>& value,
                                 const std::string& model) {
  NoteBuilder b(true);
  b.header(cat(bytesOf("SONY DSC "), {0, 0, 0}));
  const uint32_t unit = type == 3 ? 2 : type == 4 ? 4 : type == 5 || type == 10 ? 8 : 1;
  b.entry({tag, type, (uint32_t)value.size() / unit, value});
  auto r = std::make_unique<NoteRun>(placeNote(b, kLead, 0), "SONY", model);
  EXPECT_EQ(r->parse(kLead, 0), 0);
  return r;
}

void runCases(const std::vector<EntryCase>& cases) {
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = runNote(c.tag, c.type, c.value, c.model);
    c.check((*r)->imgdata);
  }
}

std::vector<uint8_t> enciphered(std::vector<uint8_t> plain) {
  for (uint8_t& b : plain) b = sony_encipher_byte(b);
  return plain;
}

TEST(SonyPlainEntries, ScalarTagsFillTheirFields) {
  runCases({
      {"Minolta quality", 0x0102, 4, u32s(true, {3}),
       [](const corvid_data_t& d) { EXPECT_EQ(d.makernotes.sony.minolta_quality, 3); }},
      {"flash compensation", 0x0104, 10, u32s(true, {0xFFFFFFFDu, 3}),
       [](const corvid_data_t& d) { EXPECT_FLOAT_EQ(d.makernotes.common.flash_ec, -1.f); }},
      {"teleconverter", 0x0105, 4, u32s(true, {0x48}),
       [](const corvid_data_t& d) { EXPECT_EQ(d.lens.makernotes.teleconverter_id, 0x48u); }},
      {"stabilisation on", 0x0107, 4, u32s(true, {5}),
       [](const corvid_data_t& d) { EXPECT_EQ(d.shooting.image_stabilization, 1); }},
      {"stabilisation off", 0x0107, 4, u32s(true, {1}),
       [](const corvid_data_t& d) { EXPECT_EQ(d.shooting.image_stabilization, 0); }},
      {"stabilisation other", 0x0107, 4, u32s(true, {7}),
       [](const corvid_data_t& d) { EXPECT_EQ(d.shooting.image_stabilization, 7); }},
      {"long exposure NR", 0x2008, 4, u32s(true, {0x10001}),
       [](const corvid_data_t& d) { EXPECT_EQ(d.makernotes.sony.longExposureNoiseReduction, 0x10001u); }},
      {"high ISO NR", 0x2009, 3, u16s(true, {2}),
       [](const corvid_data_t& d) { EXPECT_EQ(d.makernotes.sony.highISONoiseReduction, 2); }},
      {"HDR", 0x200A, 3, u16s(true, {16, 3}),
       [](const corvid_data_t& d) {
         EXPECT_EQ(d.makernotes.sony.hdr[0], 16);
         EXPECT_EQ(d.makernotes.sony.hdr[1], 3);
       }},
      {"front curtain", 0x201A, 4, u32s(true, {1}),
       [](const corvid_data_t& d) { EXPECT_EQ(d.makernotes.sony.electronic_front_curtain_shutter, 1u); }},
      {"focus mode", 0x201B, 1, {4},
       [](const corvid_data_t& d) { EXPECT_EQ(d.shooting.focus_mode, 4); }},
      {"AF area setting", 0x201C, 1, {9},
       [](const corvid_data_t& d) { EXPECT_EQ(d.makernotes.sony.afAreaModeSetting, 9); }},
      {"AF area setting of two bytes", 0x201C, 1, {9, 9},
       [](const corvid_data_t& d) { EXPECT_EQ(d.makernotes.sony.afAreaModeSetting, 0xFF); }},
      {"flexible spot", 0x201D, 3, u16s(true, {320, 0xFFF0}),
       [](const corvid_data_t& d) {
         EXPECT_EQ(d.makernotes.sony.flexibleSpotPosition[0], 320);
         EXPECT_EQ(d.makernotes.sony.flexibleSpotPosition[1], -16);
       }},
      {"flexible spot of one value", 0x201D, 3, u16s(true, {320}),
       [](const corvid_data_t& d) { EXPECT_EQ(d.makernotes.sony.flexibleSpotPosition[0], 0); }},
      {"AF point selected", 0x201E, 1, {7},
       [](const corvid_data_t& d) {
         EXPECT_EQ(d.makernotes.sony.afPointSelected, 7);
         EXPECT_EQ(d.makernotes.sony.afPointSelected_0x201e, 7);
       }},
      {"AF points used", 0x2020, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
       [](const corvid_data_t& d) {
         EXPECT_EQ(d.makernotes.sony.nAFPointsUsed, 10);
         const unsigned char* p = d.makernotes.sony.afPointsUsed;
         EXPECT_EQ(std::vector<unsigned char>(p, p + 10),
                   (std::vector<unsigned char>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
       }},
      {"AF points used, few", 0x2020, 1, {4, 5, 6},
       [](const corvid_data_t& d) {
         EXPECT_EQ(d.makernotes.sony.nAFPointsUsed, 3);
         EXPECT_EQ(d.makernotes.sony.afPointsUsed[2], 6);
         EXPECT_EQ(d.makernotes.sony.afPointsUsed[3], 0);
       }},
      {"AF tracking", 0x2021, 1, {2},
       [](const corvid_data_t& d) { EXPECT_EQ(d.makernotes.sony.afTracking, 2); }},
      {"focus location", 0x2027, 3, u16s(true, {6000, 4000, 3000, 2000}),
       [](const corvid_data_t& d) {
         const unsigned short* f = d.makernotes.sony.focusLocation;
         EXPECT_EQ(std::vector<unsigned short>(f, f + 4), (std::vector<unsigned short>{6000, 4000, 3000, 2000}));
       }},
      {"low-pass filter", 0x2028, 3, u16s(true, {1, 3}),
       [](const corvid_data_t& d) { EXPECT_EQ(d.makernotes.sony.variableLowPassFilter, 3); }},
      {"low-pass filter absent", 0x2028, 3, u16s(true, {0, 3}),
       [](const corvid_data_t& d) { EXPECT_EQ(d.makernotes.sony.variableLowPassFilter, 0xFFFF); }},
      {"raw file type", 0x2029, 3, u16s(true, {2}),
       [](const corvid_data_t& d) { EXPECT_EQ(d.makernotes.sony.sony_raw_file_type, 2); }},
      {"metering mode 2", 0x202C, 3, u16s(true, {0x105}),
       [](const corvid_data_t& d) { EXPECT_EQ(d.makernotes.sony.metering_mode2, 0x105); }},
      {"quality 2", 0x202E, 3, u16s(true, {6}),
       [](const corvid_data_t& d) { EXPECT_EQ(d.makernotes.sony.quality, 6u); }},
      {"pixel shift", 0x202F, 7,
       cat(u32s(true, {(5u << 22) | (17u << 17) | (23u << 12) | (59u << 6) | 42u}), {3, 4}),
       [](const corvid_data_t& d) {
         EXPECT_EQ(d.makernotes.sony.pixel_shift_group_prefix, 5);
         EXPECT_EQ(d.makernotes.sony.pixel_shift_group_id, 17235942u);
         EXPECT_EQ(d.makernotes.sony.num_in_pixel_shift_group, 3);
         EXPECT_EQ(d.makernotes.sony.n_shots_in_pixel_shift_group, 4);
       }},
      {"exposure mode", 0xB041, 3, u16s(true, {8}),
       [](const corvid_data_t& d) { EXPECT_EQ(d.shooting.exposure_mode, 8); }},
      {"full image size", 0xB02B, 4, u32s(true, {4024, 6048}),
       [](const corvid_data_t& d) {
         EXPECT_EQ(d.sizes.raw_inset_crops[0].height, 4024);
         EXPECT_EQ(d.sizes.raw_inset_crops[0].width, 6048);
       }},
      {"full image size of three values", 0xB02B, 4, u32s(true, {4024, 6048, 1}),
       [](const corvid_data_t& d) { EXPECT_EQ(d.sizes.raw_inset_crops[0].width, 0); }},
      {"AF area mode", 0xB043, 3, u16s(true, {11}),
       [](const corvid_data_t& d) { EXPECT_EQ(d.makernotes.sony.afAreaMode, 11); }},
      {"AF area mode of type long", 0xB043, 4, u32s(true, {11}),
       [](const corvid_data_t& d) { EXPECT_EQ(d.makernotes.sony.afAreaMode, 0xFFFF); }},
      {"stabilisation 2", 0xB026, 4, u32s(true, {0x00030001}),
       [](const corvid_data_t& d) { EXPECT_EQ(d.shooting.image_stabilization, 1); }},
      {"stabilisation 2 unknown", 0xB026, 4, u32s(true, {0xFFFFFFFFu}),
       [](const corvid_data_t& d) { EXPECT_EQ(d.shooting.image_stabilization, -1); }},
      {"file format", 0xB000, 1, {4, 0, 0, 0},
       [](const corvid_data_t& d) { EXPECT_EQ(d.makernotes.sony.file_format, 4000); }},
  });
}

TEST(SonyPlainEntries, ShotInfoTakesDateAndMetaVersionByLength) {
  std::vector<uint8_t> v(70, 0);
  memcpy(&v[6], "2026:12:29 11:22:33", 19);
  memcpy(&v[52], "DC7303320222000X", 16);
  struct Case {
    size_t len;
    const char* date;
    const char* meta;
  } cases[] = {{70, "2026:12:29 11:22:33", "DC7303320222000"}, {60, "2026:12:29 11:22:33", ""}, {24, "", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.len);
    auto r = runNote(0x3000, 7, std::vector<uint8_t>(v.begin(), v.begin() + (long)c.len), "ILCE-7M3");
    const corvid_sony_makernotes_t& S = (*r)->imgdata.makernotes.sony;
    EXPECT_EQ(std::string(S.sony_date_time, strnlen(S.sony_date_time, 20)), c.date);
    EXPECT_STREQ(S.meta_version, c.meta);
  }
}

// The ISO of the enciphered blocks: 100 x 2^(16 - word / 256), word at 4.
TEST(SonyPlainEntries, EncipheredIsoBlocksGiveTheRealIso) {
  constexpr float kUnset = -999.f;
  struct Case {
    const char* what;
    uint16_t tag;
    uint8_t first;
    size_t len;
    float iso;
  } cases[] = {{"9405 of a known version", 0x9405, 0x25, 120, 3200.f},
               {"9405 of version 0xE1", 0x9405, 0xE1, 120, 3200.f},
               {"9405 of another version", 0x9405, 0x24, 120, kUnset},
               {"9405 too short", 0x9405, 0x25, 100, kUnset},
               {"9416", 0x9416, 0x00, 120, 3200.f},
               {"9416 too short", 0x9416, 0x00, 118, kUnset}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> plain(c.len, 0);
    plain[0] = c.first;
    plain[4] = 0x00;
    plain[5] = 0x0B;  // 0x0B00 / 256 = 11: 100 x 32
    // Bytes that are left alone: the first of 0x9405 stands plain.
    std::vector<uint8_t> v = enciphered(plain);
    v[0] = c.first;
    auto r = runNote(c.tag, 7, v, "ILCE-7M3");
    EXPECT_FLOAT_EQ((*r)->imgdata.makernotes.common.real_iso, c.iso);
  }
}

TEST(SonyPlainEntries, IsoInfoGivesExposureProgramAndMount) {
  struct Case {
    uint8_t mount, format;
    short lens_mount, lens_format;
  } cases[] = {{1, 1, 25, 1}, {3, 2, 25, 2}, {2, 1, 40, 1}, {0, 3, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.mount));
    std::vector<uint8_t> plain(120, 0);
    plain[53] = 3;
    plain[72] = c.mount;
    plain[73] = c.format;
    auto r = runNote(0x9416, 7, enciphered(plain), "ILCE-7M3");
    const corvid_data_t& d = (*r)->imgdata;
    EXPECT_EQ(d.shooting.exposure_program, 3);
    EXPECT_EQ(d.lens.makernotes.lens_mount, c.lens_mount);
    EXPECT_EQ(d.lens.makernotes.lens_format, c.lens_format);
  }
}

}  // namespace
}  // namespace makernotes_sony_entries_test
