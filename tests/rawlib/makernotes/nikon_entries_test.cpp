// Every plain entry of the Nikon maker note, one note per entry, checked on
// the fields it fills (and on those it must leave alone).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/rawlib/makernote_fixture.h"

namespace makernotes_nikon_entries_test {

namespace {

using kmo::test::bytesOf;
using kmo::test::cat;
using kmo::test::NoteBuilder;
using kmo::test::NoteRun;
using kmo::test::placeNote;
using kmo::test::u16s;
using kmo::test::u32s;

constexpr long long kLead = 16;
// Where the value of a note's only entry stands: in its field, or right
// behind the directory when longer than four bytes.
constexpr long long kInlineValue = kLead + 2 + 8;
// With the note at 16, a two-byte entry count, one twelve-byte entry and the four-byte link to the
// next directory put the value at 34. A value held in the entry itself follows eight bytes of tag,
// type and count, at 26.
constexpr long long kOutOfLineValue = kLead + 2 + 12 + 4;

// Fills the text with null bytes to exactly n, and would cut a longer one. The picture control
// names stand in fixed fields of 20 bytes, so the second name is found only if the first is
// padded.
std::vector<uint8_t> padded(std::string text, size_t n) {
  text.resize(n, '\0');
  return bytesOf(text);
}

// One entry to write and the check of what it fills. The model matters too, since some tags are
// read differently for a DSLR, a Z body or a Nikon 1.
struct EntryCase {
  const char* what;
  const char* model;
  uint16_t tag, type;
  std::vector<uint8_t> value;
  std::function<void(const corvid_data_t&)> check;
};

// Wraps each value in a little-endian note of a single entry, parses it in a fresh run and passes
// the result to the case's check, so no case can see fields set by another.
void runCases(const std::vector<EntryCase>& cases) {
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.what);
    NoteBuilder b(true);
    // The directory counts values and not bytes: types 3, 4 and 5 take 2, 4 and 8 bytes each. The
    // 32 bytes of the lens entry, of type 5, thus become a count of 4.
    const uint32_t unit = c.type == 3 ? 2 : c.type == 4 ? 4 : c.type == 5 ? 8 : 1;
    b.entry({c.tag, c.type, (uint32_t)c.value.size() / unit, c.value});
    NoteRun r(placeNote(b, kLead, 0), "NIKON CORPORATION", c.model);
    // A fatal assertion returns from runCases, so the cases after a failed parse do not run.
    ASSERT_EQ(r.parse(kLead, 0), 0);
    c.check(r->imgdata);
    // Only the preview entry says where the preview is, and only the curve
    // entries where the curve is.
    EXPECT_EQ(r->unpacker_data.thumb_offset, 0);
    EXPECT_EQ(r->unpacker_data.thumb_length, 0u);
    EXPECT_EQ(r->unpacker_data.meta_offset, 0);
  }
}

// Copies the four multipliers into a vector, so that one comparison covers them and a failure
// prints them all.
std::vector<float> multipliers(const corvid_data_t& d) {
  return {d.color.camera_multipliers, d.color.camera_multipliers + 4};
}

// Some cases pin a choice within the value: ISO takes the second of its two numbers, and flash
// compensation is 2 x 3 / 4 = 1.5. A divisor of 0 must leave -999 there and not divide.
TEST(NikonPlainEntries, CameraTagsFillTheirFields) {
  runCases({
      {"ISO", "NIKON D850", 0x0002, 3, u16s(true, {0, 400}),
       [](const corvid_data_t& d) { EXPECT_EQ(d.exposure.iso_speed, 400); }},
      {"Nikon 1 mount", "NIKON 1 J5", 0x000A, 5, u32s(true, {1, 1}),
       [](const corvid_data_t& d) {
         EXPECT_EQ(d.lens.makernotes.lens_mount, 43);
         EXPECT_EQ(d.lens.makernotes.camera_mount, 43);
         EXPECT_EQ(d.lens.makernotes.focal_type, 2);
       }},
      {"white balance R/B levels", "NIKON D850", 0x000C, 5, u32s(true, {3, 2, 5, 4, 7, 8, 9, 16}),
       [](const corvid_data_t& d) {
         // The file holds 3/2, 5/4, 7/8 and 9/16 in the order red, blue, green, green. They go to
         // slots 0, 2, 1 and 3, so 0.875 stands before 1.25.
         EXPECT_EQ(multipliers(d), (std::vector<float>{1.5f, 0.875f, 1.25f, 0.5625f}));
       }},
      {"white balance levels of another count", "NIKON D850", 0x000C, 5, u32s(true, {3, 2, 5, 4}),
       [](const corvid_data_t& d) { EXPECT_EQ(d.color.camera_multipliers[0], 0.f); }},
      {"flash exposure compensation", "NIKON D850", 0x0012, 7, {2, 3, 4, 0},
       [](const corvid_data_t& d) { EXPECT_FLOAT_EQ(d.makernotes.common.flash_ec, 1.5f); }},
      {"flash compensation of divisor 0", "NIKON D850", 0x0012, 7, {2, 3, 0, 0},
       [](const corvid_data_t& d) { EXPECT_FLOAT_EQ(d.makernotes.common.flash_ec, -999.f); }},
      {"colour balance of 1280 bytes", "COOLPIX P7000", 0x0014, 7, std::vector<uint8_t>(1280, 9),
       [](const corvid_data_t& d) { EXPECT_EQ(multipliers(d), (std::vector<float>{1, 1, 1, 1})); }},
      {"serial digits", "NIKON D850", 0x001D, 2, bytesOf(std::string("30123\0", 6)),
       [](const corvid_data_t& d) { EXPECT_STREQ(d.shooting.body_serial, "30123"); }},
      {"colour space sRGB", "NIKON D850", 0x001E, 3, u16s(true, {1}),
       [](const corvid_data_t& d) { EXPECT_EQ(d.makernotes.common.color_space, 1); }},
      {"colour space Adobe RGB", "NIKON D850", 0x001E, 3, u16s(true, {2}),
       [](const corvid_data_t& d) { EXPECT_EQ(d.makernotes.common.color_space, 2); }},
      {"colour space 4", "NIKON D850", 0x001E, 3, u16s(true, {4}),
       [](const corvid_data_t& d) { EXPECT_EQ(d.makernotes.common.color_space, 13); }},
      {"colour space unknown", "NIKON D850", 0x001E, 3, u16s(true, {3}),
       [](const corvid_data_t& d) { EXPECT_EQ(d.makernotes.common.color_space, 255); }},
      {"active D-lighting", "NIKON D850", 0x0022, 3, u16s(true, {5}),
       [](const corvid_data_t& d) { EXPECT_EQ(d.makernotes.nikon.active_d_lighting, 5); }},
      {"picture control 0310 (four bytes skipped)", "NIKON Z 8", 0x0023, 7,
       cat(cat(bytesOf("0310xxxx"), padded("FLAT", 20)), padded("STANDARD(HLG)", 20)),
       [](const corvid_data_t& d) {
         // The four version characters are read as a decimal number, so 0310 becomes 310. In this
         // version the name starts at byte 8, in 0200 at byte 4.
         EXPECT_EQ(d.makernotes.nikon.picture_control_version, 310u);
         EXPECT_STREQ(d.makernotes.nikon.picture_control_name, "FLAT");
         EXPECT_STREQ(d.makernotes.nikon.picture_control_base, "STANDARD(HLG)");
         // FLAT over STANDARD(HLG) expects a shift of -2, while VIVID over STANDARD in the next
         // case expects 0.
         EXPECT_FLOAT_EQ(d.makernotes.common.exposure_calibration_shift, -2.f);
       }},
      {"picture control 0200", "NIKON D850", 0x0023, 7,
       cat(cat(bytesOf("0200"), padded("VIVID", 20)), padded("STANDARD", 20)),
       [](const corvid_data_t& d) {
         EXPECT_EQ(d.makernotes.nikon.picture_control_version, 200u);
         EXPECT_STREQ(d.makernotes.nikon.picture_control_name, "VIVID");
         EXPECT_STREQ(d.makernotes.nikon.picture_control_base, "STANDARD");
         EXPECT_FLOAT_EQ(d.makernotes.common.exposure_calibration_shift, 0.f);
       }},
      {"ISO info", "NIKON D850", 0x0025, 7, {72, 0, 0, 0},
       [](const corvid_data_t& d) {
         // The first byte counts twelfths of a stop: 100 x 2^(72/12 - 5) = 200. With no earlier
         // ISO entry in the note, the same value also fills iso_speed.
         EXPECT_FLOAT_EQ(d.makernotes.common.real_iso, 200.f);
         EXPECT_FLOAT_EQ(d.exposure.iso_speed, 200.f);
       }},
      {"crop area", "NIKON D850", 0x0045, 3, u16s(true, {12, 34, 5000, 4000}),
       [](const corvid_data_t& d) {
         const corvid_raw_inset_crop_t& c = d.sizes.raw_inset_crops[0];
         EXPECT_EQ(c.left, 12);
         EXPECT_EQ(c.top, 34);
         EXPECT_EQ(c.width, 5000);
         EXPECT_EQ(c.height, 4000);
       }},
      {"NEF compression of tag 0x51", "NIKON Z 9", 0x0051, 7, cat(std::vector<uint8_t>(10, 0xFF), u16s(true, {13})),
       [](const corvid_data_t& d) { EXPECT_EQ(d.makernotes.nikon.nef_compression, 13); }},
      {"Z block", "NIKON Z 6_2", 0x0056, 7,
       cat(bytesOf("0102"), {0x34, 0x12, 0, 0, 0x77, 0, 0, 0, 0, 0, 0, 0}),
       [](const corvid_data_t& d) {
         EXPECT_EQ(d.makernotes.nikon.z_block_length, 16u);
         EXPECT_EQ(d.makernotes.nikon.z_block_version, 102);
         // The word stands at byte 4, low byte first, so 0x34 0x12 reads as 0x1234. The single
         // byte follows at offset 8.
         EXPECT_EQ(d.makernotes.nikon.z_block_word, 0x1234);
         EXPECT_EQ(d.makernotes.nikon.z_block_byte, 0x77);
       }},
      {"Z block of another length", "NIKON Z 6_2", 0x0056, 7, cat(bytesOf("0102"), std::vector<uint8_t>(8, 1)),
       [](const corvid_data_t& d) {
         // The length is kept even when it is not the 16 bytes of the case above, but the content
         // is then left unread and the version stays 0.
         EXPECT_EQ(d.makernotes.nikon.z_block_length, 12u);
         EXPECT_EQ(d.makernotes.nikon.z_block_version, 0);
       }},
      {"Z block of a DSLR", "NIKON D850", 0x0056, 7,
       cat(bytesOf("0102"), {0x34, 0x12, 0, 0, 0x77, 0, 0, 0, 0, 0, 0, 0}),
       [](const corvid_data_t& d) {
         // On a DSLR the same 16 bytes set nothing, not even the length.
         EXPECT_EQ(d.makernotes.nikon.z_block_length, 0u);
         EXPECT_EQ(d.makernotes.nikon.z_block_version, 0);
       }},
  });
}

TEST(NikonPlainEntries, LensAndShotTagsFillTheirFields) {
  runCases({
      {"lens adapter", "NIKON D850", 0x0082, 2, bytesOf(std::string("TC-14E\0", 7)),
       [](const corvid_data_t& d) { EXPECT_STREQ(d.lens.makernotes.attachment, "TC-14E"); }},
      {"lens type", "NIKON D850", 0x0083, 1, {0x4E},
       [](const corvid_data_t& d) { EXPECT_EQ(d.lens.nikon.lens_type, 0x4E); }},
      {"lens", "NIKON D850", 0x0084, 5, u32s(true, {24, 1, 70, 1, 28, 10, 40, 10}),
       [](const corvid_data_t& d) {
         // Four fractions in the order short end, long end, and the widest aperture at each: 28/10
         // gives f/2.8 and 40/10 gives f/4.
         EXPECT_FLOAT_EQ(d.lens.makernotes.min_focal, 24);
         EXPECT_FLOAT_EQ(d.lens.makernotes.max_focal, 70);
         EXPECT_FLOAT_EQ(d.lens.makernotes.max_ap_min_focal, 2.8f);
         EXPECT_FLOAT_EQ(d.lens.makernotes.max_ap_max_focal, 4.f);
       }},
      {"lens f-stops", "NIKON D850", 0x008B, 7, {2, 3, 4, 0},
       [](const corvid_data_t& d) {
         // The raw field counts twelfths of a stop, 2 x 3 x (12 / 4) = 18, and the other holds
         // stops, 18 / 12 = 1.5. With a divisor of 0 the next case expects the raw field to stay
         // 0.
         EXPECT_EQ(d.lens.nikon.lens_fstops, 18);
         EXPECT_FLOAT_EQ(d.lens.makernotes.lens_fstops, 1.5f);
       }},
      {"lens f-stops of divisor 0", "NIKON D850", 0x008B, 7, {2, 3, 0, 0},
       [](const corvid_data_t& d) { EXPECT_EQ(d.lens.nikon.lens_fstops, 0); }},
      {"NEF compression of a Nikon 1", "NIKON 1 V3", 0x0093, 3, u16s(true, {9}),
       [](const corvid_data_t& d) {
         EXPECT_EQ(d.makernotes.nikon.nef_compression, 9);
         // The Nikon 1 case expects this tag to set both mounts as well; the DSLR case after it
         // expects the compression alone.
         EXPECT_EQ(d.lens.makernotes.lens_mount, 43);
         EXPECT_EQ(d.lens.makernotes.camera_mount, 43);
       }},
      {"NEF compression of a DSLR", "NIKON D850", 0x0093, 3, u16s(true, {3}),
       [](const corvid_data_t& d) {
         EXPECT_EQ(d.makernotes.nikon.nef_compression, 3);
         EXPECT_EQ(d.lens.makernotes.lens_mount, 0);
       }},
      {"second serial", "NIKON D850", 0x00A0, 2, bytesOf(std::string("NO= 3012345\0", 12)),
       [](const corvid_data_t& d) { EXPECT_STREQ(d.shooting.body_serial, "NO= 3012345"); }},
      {"flash info version", "NIKON D850", 0x00A8, 7, bytesOf("0107"),
       [](const corvid_data_t& d) { EXPECT_EQ(d.makernotes.nikon.flash_info_version, 107u); }},
      {"multiple exposure", "NIKON D850", 0x00B0, 4, u32s(true, {0x30313030, 1, 3, 2}),
       [](const corvid_data_t& d) {
         // The first of the four words goes to none of these fields; the mode, the number of shots
         // and the gain follow it.
         EXPECT_EQ(d.makernotes.nikon.nme, 1);
         EXPECT_EQ(d.makernotes.nikon.me_shots, 3);
         EXPECT_EQ(d.makernotes.nikon.me_auto_gain, 2);
       }},
      {"AF fine tune", "NIKON D850", 0x00B9, 7, {1, 4, 0xFE, 0},
       [](const corvid_data_t& d) {
         EXPECT_EQ(d.makernotes.nikon.afFineTune, 1);
         EXPECT_EQ(d.makernotes.nikon.afFineTuneIndex, 4);
         // The adjustment is a signed byte, so 0xFE reads as -2 and not as 254.
         EXPECT_EQ(d.makernotes.nikon.afFineTuneAdj, -2);
       }},
      {"NEF bit depth", "NIKON D850", 0x0E22, 3, u16s(true, {14, 14, 14, 0}),
       [](const corvid_data_t& d) {
         const unsigned short* b = d.makernotes.nikon.nef_bit_depth;
         EXPECT_EQ(std::vector<unsigned short>(b, b + 4), (std::vector<unsigned short>{14, 14, 14, 0}));
       }},
  });
}

// For these tags the parser records where the value stands, so the test compares positions and not
// content. Tag 0x0100 counts as a preview with type 7 but not with type 4.
TEST(NikonPlainEntries, CurvesAndPreviewPointAtTheirValue) {
  struct Case {
    uint16_t tag, type;
    size_t bytes;
    bool meta, thumb;
  } cases[] = {{0x008C, 7, 8, true, false},
               {0x0096, 7, 2, true, false},
               {0x0100, 7, 12, false, true},
               {0x0100, 4, 4, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    NoteBuilder b(true);
    b.entry({c.tag, c.type, (uint32_t)c.bytes / (c.type == 4 ? 4 : 1), std::vector<uint8_t>(c.bytes, 3)});
    NoteRun r(placeNote(b, kLead, 0), "NIKON CORPORATION", "NIKON D850");
    ASSERT_EQ(r.parse(kLead, 0), 0);
    // Values of up to four bytes stay inside the entry. The two-byte curve is therefore expected
    // at 26, the values of 8 and 12 bytes at 34.
    const long long at = c.bytes > 4 ? kOutOfLineValue : kInlineValue;
    EXPECT_EQ(r->unpacker_data.meta_offset, c.meta ? at : 0);
    EXPECT_EQ(r->unpacker_data.thumb_offset, c.thumb ? at : 0);
    EXPECT_EQ(r->unpacker_data.thumb_length, c.thumb ? c.bytes : 0u);
  }
}

// The third entry offers ISO 1600 after 400 has been set, and must not replace it.
TEST(NikonPlainEntries, IsoOfTheFirstEntryWins) {
  NoteBuilder b(true);
  b.entry({0x0002, 3, 2, u16s(true, {0, 400})});
  b.entry({0x0025, 7, 4, {84, 0, 0, 0}});  // 400 x 2
  b.entry({0x0002, 3, 2, u16s(true, {0, 1600})});
  NoteRun r(placeNote(b, kLead, 0), "NIKON CORPORATION", "NIKON D850");
  ASSERT_EQ(r.parse(kLead, 0), 0);
  EXPECT_FLOAT_EQ(r->imgdata.exposure.iso_speed, 400.f);
  // Comes from tag 0x0025: 84 gives 100 x 2^(84/12 - 5) = 400.
  EXPECT_FLOAT_EQ(r->imgdata.makernotes.common.real_iso, 400.f);
}

// Tag 0x0097 of the plain versions: where the levels stand and their order,
// and the bodies the version tells apart.
TEST(NikonColorBalancePlain, VersionsPlaceAndOrderTheLevels) {
  struct Case {
    const char* version;
    size_t skip;
    std::vector<float> want;  // from file levels 1, 2, 3, 4
  };
  // The skip counts from behind the four version characters, so the levels of 0100 start at byte
  // 72. The distinct levels 1 to 4 show the order: 0100 swaps the middle two, 0102 the last two,
  // and 0103 keeps the file's order.
  for (const Case& c : std::vector<Case>{{"0100", 68, {1, 3, 2, 4}},
                                         {"0102", 6, {1, 2, 4, 3}},
                                         {"0103", 16, {1, 2, 3, 4}}}) {
    SCOPED_TRACE(c.version);
    NoteBuilder b(true);
    // The filler reads as 43690 in every 16-bit word, so levels taken from a wrong place cannot
    // pass for 1 to 4.
    const auto value = cat(cat(bytesOf(c.version), std::vector<uint8_t>(c.skip, 0xAA)), u16s(true, {1, 2, 3, 4}));
    b.entry({0x0097, 7, (uint32_t)value.size(), value});
    NoteRun r(placeNote(b, kLead, 0), "NIKON CORPORATION", "NIKON D70");
    ASSERT_EQ(r.parse(kLead, 0), 0);
    EXPECT_EQ(r->imgdata.makernotes.nikon.color_balance_version, (unsigned)std::stoi(c.version));
    EXPECT_EQ(multipliers(r->imgdata), c.want);
  }
}

TEST(NikonColorBalancePlain, VersionTellsTheBodysMountAndFormat) {
  struct Case {
    const char* version;
    short camera_format, camera_mount, lens_mount, lens_format, focal_type;  // -1: unset
  };
  // The versions 0406, 0503 and 0600 lie next to recognised ones and must leave mount and format
  // unset, which guards the edges of each group.
  for (const Case& c : std::vector<Case>{{"0400", 5, 26, 0, 0, -1},
                                         {"0405", 5, 26, 0, 0, -1},
                                         {"0406", 0, 0, 0, 0, -1},
                                         {"0500", 0, 43, 43, 0, 2},
                                         {"0502", 0, 43, 43, 0, 2},
                                         {"0503", 0, 0, 0, 0, -1},
                                         {"0601", 1, 43, 43, 1, 1},
                                         {"0600", 0, 0, 0, 0, -1}}) {
    SCOPED_TRACE(c.version);
    NoteBuilder b(true);
    // Each case gets the same 604 zero bytes behind its version, so only the version text can make
    // the results differ.
    const auto value = cat(bytesOf(c.version), std::vector<uint8_t>(280 + 324, 0));
    b.entry({0x0097, 7, (uint32_t)value.size(), value});
    NoteRun r(placeNote(b, kLead, 0), "NIKON CORPORATION", "NIKON D3");
    ASSERT_EQ(r.parse(kLead, 0), 0);
    const corvid_makernotes_lens_t& L = r->imgdata.lens.makernotes;
    EXPECT_EQ(L.camera_format, c.camera_format);
    EXPECT_EQ(L.camera_mount, c.camera_mount);
    EXPECT_EQ(L.lens_mount, c.lens_mount);
    EXPECT_EQ(L.lens_format, c.lens_format);
    EXPECT_EQ(L.focal_type, c.focal_type);
  }
}

// Tag 0x0E01: records of an ID, 14 bytes, a size and its data; the white
// balance record counts only after a switch record that is set.
std::vector<uint8_t> captureRecord(uint32_t id, std::vector<uint8_t> data) {
  auto r = cat(u32s(true, {id}), std::vector<uint8_t>(14, 0));
  // The size field counts its own four bytes. A record with 4 bytes of data stores 8, and the next
  // one starts 18 + 8 = 26 bytes after this one's ID.
  r = cat(r, u32s(true, {(uint32_t)data.size() + 4}));
  return cat(r, data);
}

// Copies both numbers in the byte order of the machine running the test, which agrees with the
// little-endian records on a little-endian host.
std::vector<uint8_t> doubles(double a, double b) {
  std::vector<uint8_t> out(16);
  memcpy(out.data(), &a, 8);
  memcpy(out.data() + 8, &b, 8);
  return out;
}

TEST(NikonCaptureData, SwitchFlipAndWhiteBalanceRecords) {
  struct Case {
    const char* what;
    uint8_t wb_switch;
    double red;
    std::vector<float> want;
  };
  // The white balance record holds red and blue, and both greens become 1. A clear switch, or a
  // red of exactly 1, must leave all four multipliers at 0.
  for (const Case& c : std::vector<Case>{{"switch set", 1, 2.5, {2.5f, 1, 1.75f, 1}},
                                         {"switch clear", 0, 2.5, {0, 0, 0, 0}},
                                         {"red of 1", 1, 1.0, {0, 0, 0, 0}}}) {
    SCOPED_TRACE(c.what);
    // The records begin 22 bytes into the value.
    std::vector<uint8_t> value(22, 0);
    // The switch has to come before the white balance record, because the walk goes through the
    // records in order and uses the state it has met so far.
    value = cat(value, captureRecord(0x76A43204u, {c.wb_switch, 0, 0, 0}));
    value = cat(value, captureRecord(0x76A43207u, u16s(true, {5, 0})));
    value = cat(value, captureRecord(0xBF3C6C20u, doubles(c.red, 1.75)));
    value = cat(value, std::vector<uint8_t>(24, 0));
    NoteBuilder b(false);  // the records are little-endian in a note of either order
    b.entry({0x0E01, 7, (uint32_t)value.size(), value});
    NoteRun r(placeNote(b, kLead, 0), "NIKON CORPORATION", "NIKON D3");
    ASSERT_EQ(r.parse(kLead, 0, 0x4D4D), 0);
    // The flip is expected in all three cases, so it does not depend on the white balance switch.
    EXPECT_EQ(r->imgdata.sizes.flip, 5);
    EXPECT_EQ(multipliers(r->imgdata), c.want);
  }
}

// The walk reads a record while a byte stands after its 22-byte header: a
// last record with one byte of data is read, one with its header alone is not.
TEST(NikonCaptureData, TheLastRecordIsReadWhileAByteFollowsItsHeader) {
  for (const bool withData : {true, false}) {
    SCOPED_TRACE(withData);
    std::vector<uint8_t> value(22, 0);
    // A record of an ID used nowhere else here comes first, so the walk must step over it by its
    // size to reach the one that counts.
    value = cat(value, captureRecord(0x12345678u, {0, 0, 0, 0}));
    // This record starts at 22 + 26 = 48 and its header ends at 70. With one data byte the value
    // is 71 long and the record is read; without it the value ends at 70 and the walk stops.
    value = cat(value, captureRecord(0x76A43207u, withData ? std::vector<uint8_t>{5} : std::vector<uint8_t>{}));
    NoteBuilder b(false);
    b.entry({0x0E01, 7, (uint32_t)value.size(), value});
    b.entry({0x0E22, 3, 4, u16s(false, {0, 0, 0, 0})});
    NoteRun r(placeNote(b, kLead, 0), "NIKON CORPORATION", "NIKON D3");
    ASSERT_EQ(r.parse(kLead, 0, 0x4D4D), 0);
    EXPECT_EQ(r->imgdata.sizes.flip, withData ? 5 : 0);
  }
}

// A preview entry, of either type, is only the preview: bytes in it that
// read as capture records set nothing, and the entries after it in a
// big-endian note read big-endian.
TEST(NikonPlainEntries, ThePreviewIsNotReadAsCaptureData) {
  for (uint16_t type : {7, 4}) {
    SCOPED_TRACE(type);
    std::vector<uint8_t> value(4, 3);
    if (type == 7) {
      // For type 7 the preview is a well-formed run of capture data whose record would set the
      // flip to 5 if it were walked.
      value = cat(std::vector<uint8_t>(22, 0), captureRecord(0x76A43207u, u16s(true, {5, 0})));
      value = cat(value, std::vector<uint8_t>(24, 0));
    }
    NoteBuilder b(false);
    b.entry({0x0100, type, type == 4 ? 1u : (uint32_t)value.size(), value});
    // Written high byte first. If the reader were left in the little-endian order of capture
    // records, 12 would come back as 3072.
    b.entry({0x0E22, 3, 4, u16s(false, {12, 14, 12, 0})});
    NoteRun r(placeNote(b, kLead, 0), "NIKON CORPORATION", "NIKON D850");
    ASSERT_EQ(r.parse(kLead, 0, 0x4D4D), 0);
    EXPECT_EQ(r->imgdata.sizes.flip, 0);
    const unsigned short* d = r->imgdata.makernotes.nikon.nef_bit_depth;
    EXPECT_EQ(std::vector<unsigned short>(d, d + 4), (std::vector<unsigned short>{12, 14, 12, 0}));
    // Type 7 reports the whole value as the preview, 22 + 26 + 24 = 72 bytes; type 4 reports none.
    EXPECT_EQ(r->unpacker_data.thumb_length, type == 7 ? value.size() : 0u);
  }
}

}  // namespace
}  // namespace makernotes_nikon_entries_test
