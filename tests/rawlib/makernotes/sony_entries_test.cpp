// The plain entries of the Sony maker note, one note per entry, checked on
// the fields they fill and on the limits that keep an entry out.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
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

// Number of bytes that stand before the note in the test file. As it is not zero, offsets counted
// from the file and from the note differ, and a wrong base shows.
constexpr long long kLead = 16;

// One maker-note entry and the check of what it leaves in the parsed data. The value is given as
// raw bytes; runNote works out the element count from the type.
struct EntryCase {
  const char* what;
  uint16_t tag, type;
  std::vector<uint8_t> value;
  std::function<void(const corvid_data_t&)> check;
  const char* model = "ILCE-7M3";
};

// Builds a note with a single entry, places it kLead bytes into a file and parses it with offsets
// counted from the file's start. The run is returned by pointer so that the caller can still read
// its data.
std::unique_ptr<NoteRun> runNote(uint16_t tag, uint16_t type, const std::vector<uint8_t>& value,
                                 const std::string& model) {
  NoteBuilder b(true);
  b.header(cat(bytesOf("SONY DSC "), {0, 0, 0}));
  // Element sizes of the TIFF types: 2 for short, 4 for long, 8 for both rationals and 1 for the
  // rest. The count is bytes divided by this, so the eight bytes of a signed rational make a count
  // of 1.
  const uint32_t unit = type == 3 ? 2 : type == 4 ? 4 : type == 5 || type == 10 ? 8 : 1;
  b.entry({tag, type, (uint32_t)value.size() / unit, value});
  auto r = std::make_unique<NoteRun>(placeNote(b, kLead, 0), "SONY", model);
  EXPECT_EQ(r->parse(kLead, 0), 0);
  return r;
}

// Each case is parsed by a reader of its own, so a field expected to be unset cannot have been
// filled by the case before it.
void runCases(const std::vector<EntryCase>& cases) {
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = runNote(c.tag, c.type, c.value, c.model);
    c.check((*r)->imgdata);
  }
}

// The argument is a copy, so the caller's plain bytes survive. Callers that need a byte left plain
// put it back afterwards.
std::vector<uint8_t> enciphered(std::vector<uint8_t> plain) {
  for (uint8_t& b : plain) b = sony_encipher_byte(b);
  return plain;
}


// The preview a camera's own note names in its 0xB028 sub-directory: the
// offset (from the note's base) and length entries; private data do not
// follow that entry.
TEST(SonyEntries, TheNestedDirectoryNamesThePreviewOnlyInTheCamerasOwnNote) {
  // The inner directory is built first because its bytes become the value of an ordinary entry in
  // the outer note, and the second outer entry then points at them.
  NoteBuilder sub(true);
  sub.entry({0x0088, 4, 1, u32s(true, {1234})}).entry({0x0089, 4, 1, u32s(true, {5678})});
  const std::vector<uint8_t> sub_bytes = sub.build(0, 0);
  // The first value after the directory, at its place in the file (the
  // entry's offset counts from the file, the preview's from the base).
  const uint32_t sub_at = (uint32_t)kLead + 2 + 12 * 2 + 4;
  for (bool camera : {true, false}) {
    SCOPED_TRACE(camera ? "camera's note" : "private data");
    NoteBuilder b(true);
    // The inner directory travels as the value of an otherwise unused tag. It is too long to fit
    // inside the entry, so it is written after the outer directory, where sub_at expects it.
    // Another entry in this note would shift that place.
    b.entry({0x7777, 7, (uint32_t)sub_bytes.size(), sub_bytes});
    b.entry({0xB028, 4, 1, {}, true, sub_at});
    NoteRun r(placeNote(b, kLead, kLead), "SONY", "ILCE-7M3");  // offsets from the note's start
    ASSERT_EQ(camera ? r.parse(kLead, kLead) : r.parse0xc634(kLead, kLead, 2), 0);
    // The tag is reported with its parent in the upper 16 bits: entry 0x0088 inside 0xB028 becomes
    // 0xB0280088. Not seeing it proves that the directory was not entered, which zero thumbnail
    // fields alone would not.
    EXPECT_EQ(r.sawTag(0xB0280088u), camera);
    // 1234 counts from the note's base, so the place in the file is 16 + 1234 = 1250. The length
    // is stored unchanged.
    EXPECT_EQ(r->unpacker_data.thumb_offset, camera ? kLead + 1234 : 0);
    EXPECT_EQ(r->unpacker_data.thumb_length, camera ? 5678u : 0u);
  }
}

// Each row gives a tag, its type and its bytes. Some values are translated: flash compensation -3
// / 3 is -1, stabilisation 5 becomes 1 and 1 becomes 0, while 7 passes through. Rows with a wrong
// count or type expect the default, such as 0xFF for the AF area setting sent as two bytes.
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
         // The position is signed: 0xFFF0 read as a 16-bit value is 65520 - 65536 = -16. An entry
         // with one value is refused as a whole, as the next row shows by its first coordinate
         // staying 0.
         EXPECT_EQ(d.makernotes.sony.flexibleSpotPosition[1], -16);
       }},
      {"flexible spot of one value", 0x201D, 3, u16s(true, {320}),
       [](const corvid_data_t& d) { EXPECT_EQ(d.makernotes.sony.flexibleSpotPosition[0], 0); }},
      {"AF point selected", 0x201E, 1, {7},
       [](const corvid_data_t& d) {
         // This tag fills two fields, the general AF point and the one that remembers what 0x201E
         // itself said.
         EXPECT_EQ(d.makernotes.sony.afPointSelected, 7);
         EXPECT_EQ(d.makernotes.sony.afPointSelected_0x201e, 7);
       }},
      {"AF points used", 0x2020, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
       [](const corvid_data_t& d) {
         // Twelve bytes are sent but ten are stored, and the count is cut to match what was
         // stored. A longer entry is shortened and not refused.
         EXPECT_EQ(d.makernotes.sony.nAFPointsUsed, 10);
         const unsigned char* p = d.makernotes.sony.afPointsUsed;
         EXPECT_EQ(std::vector<unsigned char>(p, p + 10),
                   (std::vector<unsigned char>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
       }},
      {"AF points used, few", 0x2020, 1, {4, 5, 6},
       [](const corvid_data_t& d) {
         // With fewer than ten bytes the count follows the entry, and the places after the last
         // byte stay zero.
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
         // The lower 22 bits hold four numbers of 5, 5, 6 and 6 bits, joined as pairs of decimal
         // digits: 17, 23, 59 and 42 give 17235942. The bits above them are the prefix, 5.
         EXPECT_EQ(d.makernotes.sony.pixel_shift_group_id, 17235942u);
         // The two bytes after the packed word: the shot's number within the group, then the
         // number of shots in the group.
         EXPECT_EQ(d.makernotes.sony.num_in_pixel_shift_group, 3);
         EXPECT_EQ(d.makernotes.sony.n_shots_in_pixel_shift_group, 4);
       }},
      {"exposure mode", 0xB041, 3, u16s(true, {8}),
       [](const corvid_data_t& d) { EXPECT_EQ(d.shooting.exposure_mode, 8); }},
      {"full image size", 0xB02B, 4, u32s(true, {4024, 6048}),
       [](const corvid_data_t& d) {
         // The entry gives the height before the width. It must have exactly these two values; the
         // next row adds a third and the crop stays at 0.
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

// The date starts at byte 6 and the version at byte 52. The date needs 20 bytes, one more than its
// 19 characters, so it appears from length 26; the version needs 15 bytes and appears from length
// 67.
TEST(SonyPlainEntries, ShotInfoTakesDateAndMetaVersionByLength) {
  std::vector<uint8_t> v(256000, 0);
  memcpy(&v[6], "2026:12:29 11:22:33", 19);
  // Sixteen characters are written but 15 are kept, so the closing X must be missing even when the
  // block is long enough to hold it.
  memcpy(&v[52], "DC7303320222000X", 16);
  struct Case {
    size_t len;
    const char* date;
    const char* meta;
  } cases[] = {{70, "2026:12:29 11:22:33", "DC7303320222000"}, {60, "2026:12:29 11:22:33", ""}, {24, "", ""},
               // One byte short of the date or the version leaves it empty: the block ends before it does.
               {25, "", ""}, {26, "2026:12:29 11:22:33", ""}, {66, "2026:12:29 11:22:33", ""},
               {67, "2026:12:29 11:22:33", "DC7303320222000"},
               // A block of the count limit or more is not read at all.
               {255999, "2026:12:29 11:22:33", "DC7303320222000"}, {256000, "", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.len);
    auto r = runNote(0x3000, 7, std::vector<uint8_t>(v.begin(), v.begin() + (long)c.len), "ILCE-7M3");
    const corvid_sony_makernotes_t& S = (*r)->imgdata.makernotes.sony;
    // The length is bounded by the 20 bytes compared, so the read stops there even when the field
    // has no terminating zero.
    EXPECT_EQ(std::string(S.sony_date_time, strnlen(S.sony_date_time, 20)), c.date);
    EXPECT_STREQ(S.meta_version, c.meta);
  }
}

// The ISO of the enciphered blocks: 100 x 2^(16 - word / 256), word at 4.
TEST(SonyPlainEntries, EncipheredIsoBlocksGiveTheRealIso) {
  // The value real_iso has before any block sets it. Rows with an unknown version byte or a short
  // block expect to find it again.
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
    // The ISO word is stored low byte first: 0x00 then 0x0B make 0x0B00, which is 2816. Then 2816
    // / 256 = 11, 16 - 11 = 5 and 100 x 2^5 = 3200.
    plain[4] = 0x00;
    plain[5] = 0x0B;  // 0x0B00 / 256 = 11: 100 x 32
    // Bytes that are left alone: the first of 0x9405 stands plain.
    std::vector<uint8_t> v = enciphered(plain);
    // Puts the first byte back after enciphering, because the version of 0x9405 is compared as it
    // stands in the file. For 0x9416 the byte is 0, which enciphers to itself.
    v[0] = c.first;
    auto r = runNote(c.tag, 7, v, "ILCE-7M3");
    EXPECT_FLOAT_EQ((*r)->imgdata.makernotes.common.real_iso, c.iso);
  }
}

// Byte 53 is the exposure program, 72 the mount code and 73 the lens format. Mount codes 1 and 3
// both lead to mount 25 and code 2 leads to mount 40; the row with code 0 and format 3 leaves
// mount and format at 0.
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
    // The whole block is enciphered here, with no plain byte put back, since 0x9416 is read
    // without a check of a version byte.
    auto r = runNote(0x9416, 7, enciphered(plain), "ILCE-7M3");
    const corvid_data_t& d = (*r)->imgdata;
    EXPECT_EQ(d.shooting.exposure_program, 3);
    EXPECT_EQ(d.lens.makernotes.lens_mount, c.lens_mount);
    EXPECT_EQ(d.lens.makernotes.lens_format, c.lens_format);
  }
}


// A block of `len` bytes with big-endian words and bytes set where given.
struct Block {
  std::vector<uint8_t> b;
  // The block starts as all zeros, so fields a case doesn't set are read as code 0.
  explicit Block(size_t len) : b(len, 0) {}
  // Stores the high byte first, so be16(154, 4) puts 0 at 154 and 4 at 155. There is no range
  // check: at + 1 must lie within the block. Returning the block lets the settings be chained in
  // one expression.
  Block& be16(size_t at, unsigned v) {
    b[at] = (uint8_t)(v >> 8);
    b[at + 1] = (uint8_t)v;
    return *this;
  }
  Block& byte(size_t at, uint8_t v) {
    b[at] = v;
    return *this;
  }
};

// Tag 0x0114: the camera settings, laid out by their length.
TEST(SonyCameraSettings, EachLayoutFillsItsFields) {
  // The block's length is what selects the layout, so the number given to Block matters as much as
  // the bytes set in it.
  struct Case {
    const char* what;
    Block block;
    std::function<void(const corvid_data_t&)> check;
  };
  const std::vector<Case> cases = {
      {"260 bytes", Block(260).be16(0, 3).be16(20, 5).be16(24, 6).byte(27, 7).byte(29, 8).be16(36, 9).be16(46, 5),
       [](const corvid_data_t& d) {
         // Words at 0, 20, 24, 36 and 46 and the single bytes 27 and 29 feed these fields. Six of
         // the values are stored as they are; the colour code 5 is translated to 2.
         EXPECT_EQ(d.shooting.exposure_mode, 3);
         EXPECT_EQ(d.shooting.drive_mode, 5);
         EXPECT_EQ(d.shooting.focus_mode, 6);
         EXPECT_EQ(d.makernotes.sony.afPointSelected, 7);
         EXPECT_EQ(d.makernotes.sony.afAreaMode, 8);
         EXPECT_EQ(d.shooting.metering_mode, 9);
         EXPECT_EQ(d.makernotes.common.color_space, 2);
       }},
      {"260 bytes, focus 0 and colour 2", Block(260).be16(24, 0).be16(46, 2),
       [](const corvid_data_t& d) {
         // Focus codes of this layout are translated: 0 becomes 2, 5 becomes 0 and 1 becomes 3,
         // while 6 stays 6 in the row above. Colour 2 becomes 12, 0 becomes 1, and the unknown 3
         // becomes 255.
         EXPECT_EQ(d.shooting.focus_mode, 2);
         EXPECT_EQ(d.makernotes.common.color_space, 12);
       }},
      {"260 bytes, focus 5 and colour 0", Block(260).be16(24, 5).be16(46, 0),
       [](const corvid_data_t& d) {
         EXPECT_EQ(d.shooting.focus_mode, 0);
         EXPECT_EQ(d.makernotes.common.color_space, 1);
       }},
      {"260 bytes, focus 1 and colour 3", Block(260).be16(24, 1).be16(46, 3),
       [](const corvid_data_t& d) {
         EXPECT_EQ(d.shooting.focus_mode, 3);
         EXPECT_EQ(d.makernotes.common.color_space, 255);
       }},
      {"280 bytes", Block(280).be16(2, 40).byte(9, 2).byte(35, 4).be16(54, 1).be16(154, 4).be16(170, 1),
       [](const corvid_data_t& d) {
         // The aperture follows 2^((word / 8 - 1) / 2): word 40 gives 2^2 = 4, and word 48 in the
         // 332-byte layout gives 2^2.5 = 5.657.
         EXPECT_FLOAT_EQ(d.lens.makernotes.cur_ap, 4.f);
         EXPECT_EQ(d.shooting.drive_mode, 2);
         EXPECT_EQ(d.makernotes.sony.afAreaMode, 4);
         EXPECT_EQ(d.makernotes.common.color_space, 2);
         // In this layout the focus code comes from word 154, where 4 means 6, and the aspect code
         // from word 170, where 1 means 1500.
         EXPECT_EQ(d.shooting.focus_mode, 6);
         EXPECT_FLOAT_EQ(d.makernotes.sony.aspect_ratio, 1500.f);
       }},
      {"364 bytes, colour from byte 262", Block(364).be16(54, 2).be16(262, 6).be16(154, 1).be16(170, 2),
       [](const corvid_data_t& d) {
         // The colour follows word 262 and not word 54: 6 gives 1 here, and the next two rows give
         // 2 for code 5 and 255 for code 7, whatever word 54 holds.
         EXPECT_EQ(d.makernotes.common.color_space, 1);
         EXPECT_EQ(d.shooting.focus_mode, 2);
         EXPECT_FLOAT_EQ(d.makernotes.sony.aspect_ratio, 1777.f);
       }},
      {"364 bytes, colour 5 of byte 262", Block(364).be16(54, 9).be16(262, 5).be16(154, 7).be16(170, 3),
       [](const corvid_data_t& d) {
         EXPECT_EQ(d.makernotes.common.color_space, 2);
         EXPECT_EQ(d.shooting.focus_mode, 7);
         // Code 3 is not a known aspect, so the number itself is stored, as happens with focus
         // code 7 in the same row.
         EXPECT_FLOAT_EQ(d.makernotes.sony.aspect_ratio, 3.f);
       }},
      {"364 bytes, colour unknown", Block(364).be16(54, 3).be16(262, 7),
       [](const corvid_data_t& d) { EXPECT_EQ(d.makernotes.common.color_space, 255); }},
      {"332 bytes", Block(332).be16(2, 48).byte(33, 5).be16(154, 2).be16(170, 1).byte(253, 3),
       [](const corvid_data_t& d) {
         EXPECT_NEAR(d.lens.makernotes.cur_ap, 5.656854f, 1e-5);
         EXPECT_EQ(d.makernotes.sony.afAreaMode, 5);
         EXPECT_EQ(d.shooting.focus_mode, 3);
         EXPECT_FLOAT_EQ(d.makernotes.sony.aspect_ratio, 1500.f);
         // The drive mode of this layout is the single byte 253, far from byte 9 where the
         // 280-byte layout keeps it.
         EXPECT_EQ(d.shooting.drive_mode, 3);
       }},
      {"448 bytes", Block(448).be16(20, 2).be16(74, 5).be16(94, 2).be16(378, 1),
       [](const corvid_data_t& d) {
         EXPECT_EQ(d.shooting.exposure_mode, 2);
         EXPECT_EQ(d.shooting.metering_mode, 5);
         // Colour codes in this layout have their own meanings: 2 gives 12, 4 gives 2, and 6 is
         // unknown and gives 255.
         EXPECT_EQ(d.makernotes.common.color_space, 12);
         EXPECT_EQ(d.shooting.image_stabilization, 1);
       }},
      {"448 bytes, colour 4", Block(448).be16(94, 4),
       [](const corvid_data_t& d) { EXPECT_EQ(d.makernotes.common.color_space, 2); }},
      {"448 bytes, colour 6", Block(448).be16(94, 6),
       [](const corvid_data_t& d) { EXPECT_EQ(d.makernotes.common.color_space, 255); }},
      {"1536 bytes", Block(1536).byte(10, 4).byte(14, 2).byte(36, 6).byte(52, 1).byte(153, 0x11),
       [](const corvid_data_t& d) {
         // The 1536-byte and 2048-byte layouts share their places. Aspect byte 10 gives 1500 for 4
         // and 1777 for 8, and passes other codes such as 5 through; colour byte 14 gives 255 for
         // an unknown code.
         EXPECT_FLOAT_EQ(d.makernotes.sony.aspect_ratio, 1500.f);
         EXPECT_EQ(d.makernotes.common.color_space, 2);
         EXPECT_EQ(d.makernotes.sony.afAreaMode, 6);
         EXPECT_EQ(d.shooting.drive_mode, 1);
         // Byte 153 tells the mount: 0x11 gives 40 here and 0x10 gives 25 in the next row.
         EXPECT_EQ(d.lens.makernotes.lens_mount, 40);
       }},
      {"2048 bytes", Block(2048).byte(10, 8).byte(14, 1).byte(153, 0x10),
       [](const corvid_data_t& d) {
         EXPECT_FLOAT_EQ(d.makernotes.sony.aspect_ratio, 1777.f);
         EXPECT_EQ(d.makernotes.common.color_space, 1);
         EXPECT_EQ(d.lens.makernotes.lens_mount, 25);
       }},
      {"2048 bytes, other aspect and colour", Block(2048).byte(10, 5).byte(14, 3),
       [](const corvid_data_t& d) {
         EXPECT_FLOAT_EQ(d.makernotes.sony.aspect_ratio, 5.f);
         EXPECT_EQ(d.makernotes.common.color_space, 255);
       }},
      {"1536 bytes, lens type from bytes 1016 (high) and 1015 (low)",
       Block(1536).byte(1016, 0x80).byte(1015, 0x21),
       [](const corvid_data_t& d) { EXPECT_EQ(d.lens.makernotes.lens_id, 0x8021u); }},
      {"2048 bytes, an adapter number in the low byte 1015", Block(2048).byte(1015, 3),
       [](const corvid_data_t& d) {
         // With byte 1016 at 0 the lens type is 3, small enough to be an adapter number. It goes
         // into adapter_id, and the mount behind that adapter is 25.
         EXPECT_EQ(d.lens.makernotes.adapter_id, 3);
         EXPECT_EQ(d.lens.makernotes.lens_mount, 25);
       }},
      {"a length of no layout", Block(300).be16(0, 3).byte(9, 2),
       [](const corvid_data_t& d) {
         // No layout matches 300 bytes, so both fields keep -1 although the bytes that other
         // layouts read are set.
         EXPECT_EQ(d.shooting.exposure_mode, -1);
         EXPECT_EQ(d.shooting.drive_mode, -1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = runNote(0x0114, 7, c.block.b, "SLT-A99V");
    c.check((*r)->imgdata);
  }
}

// Runs one of the Sony readers on a value at the start of a file.
template <class Body>
std::unique_ptr<NoteRun> onValue(const std::vector<uint8_t>& value, const std::string& model, Body body) {
  // Writes the value at the very start of a file and adds 64 zero bytes, so that the file doesn't
  // end exactly where the value does. The byte order and stream position are set by hand because
  // no note is parsed first. body gets the reader itself; the run is returned for the checks.
  std::vector<uint8_t> file = value;
  file.resize(file.size() + 64, 0);
  auto r = std::make_unique<NoteRun>(file, "SONY", model);
  (*r)->unpacker_data.byte_order = 0x4949;
  (*r)->internal_data.input->seek(0, SEEK_SET);
  body(**r);
  return r;
}

// Tag 0x0010: the camera information of 368 and 5478 bytes (lens range in
// BCD, AF point, AF micro adjustment); notes kept elsewhere need valid BCD.
TEST(SonyCameraInfo, ShortLayoutsAndTheirBcdCheck) {
  // The BCD pairs are swapped in this layout: bytes 0 and 3 make 0024, bytes 2 and 5 make 0105,
  // byte 4 is 3.5 and byte 7 is 5.6. Byte 305 carries the on flag in its top bit and the lens
  // count below it, so 0x85 is on with 5 lenses. Byte 304 holds 23 for an adjustment of 3.
  Block info(5478);
  info.byte(0, 0x00).byte(3, 0x24).byte(2, 0x01).byte(5, 0x05).byte(4, 0x35).byte(7, 0x56);
  info.byte(21, 9).byte(25, 11).byte(304, 23).byte(305, 0x85);
  // The second argument tells where the note was found: 0 for the camera's own, 2 for one kept by
  // a DNG.
  auto r = onValue(info.b, "SLT-A99V", [&](Corvid& c) { c.sony_camera_info(5478, 0); });
  const corvid_data_t& d = (*r)->imgdata;
  EXPECT_FLOAT_EQ(d.lens.makernotes.min_focal, 24.f);
  EXPECT_FLOAT_EQ(d.lens.makernotes.max_focal, 105.f);
  EXPECT_FLOAT_EQ(d.lens.makernotes.max_ap_min_focal, 3.5f);
  EXPECT_FLOAT_EQ(d.lens.makernotes.max_ap_max_focal, 5.6f);
  EXPECT_EQ(d.makernotes.sony.afPointSelected, 9);
  EXPECT_EQ(d.shooting.af_point, 11);
  EXPECT_EQ(d.makernotes.sony.afMicroAdjValue, 3);
  EXPECT_EQ(d.makernotes.sony.afMicroAdjOn, 1);
  EXPECT_EQ(d.makernotes.sony.afMicroAdjRegisteredLenses, 5);

  // 368 bytes: no micro adjustment.
  auto s = onValue(std::vector<uint8_t>(info.b.begin(), info.b.begin() + 368), "SLT-A99V",
                   [&](Corvid& c) { c.sony_camera_info(368, 0); });
  EXPECT_EQ((*s)->imgdata.makernotes.sony.afPointSelected, 9);
  EXPECT_NE((*s)->imgdata.makernotes.sony.afMicroAdjValue, 3);

  // Kept by a DNG: a byte that is no BCD leaves everything unset; valid
  // BCD is read as from the camera.
  for (uint8_t bad : {0x0A, 0xA0}) {
    // One value spoils the low decimal digit and the other the high one, so both halves of the
    // byte have to be checked.
    SCOPED_TRACE(int(bad));
    Block broken = info;
    broken.byte(5, bad);
    auto t = onValue(broken.b, "SLT-A99V", [&](Corvid& c) { c.sony_camera_info(5478, 2); });
    EXPECT_NE((*t)->imgdata.lens.makernotes.min_focal, 24.f);
    // The AF point isn't stored in BCD, yet it must stay unset too: the check has to come before
    // the first field is written.
    EXPECT_NE((*t)->imgdata.makernotes.sony.afPointSelected, 9);
  }
  auto u = onValue(info.b, "SLT-A99V", [&](Corvid& c) { c.sony_camera_info(5478, 2); });
  EXPECT_FLOAT_EQ((*u)->imgdata.lens.makernotes.min_focal, 24.f);
  EXPECT_EQ((*u)->imgdata.makernotes.sony.afPointSelected, 9);
}

// The longer layouts: the lens range from byte 1, then the AF point where
// the body keeps it.
TEST(SonyCameraInfo, LongLayoutsByBody) {
  // Here the BCD pairs stand in reading order: bytes 1 and 2 make 0018, bytes 3 and 4 make 0070,
  // and 0x28 and 0x40 are apertures 2.8 and 4.0. The AF bytes at 20, 21 and 24 differ from those
  // at 28, 29 and 32, so the result tells which set was read.
  Block info(15360);
  info.byte(0, 0).byte(1, 0x00).byte(2, 0x18).byte(3, 0x00).byte(4, 0x70).byte(5, 0x28).byte(6, 0x40);
  info.byte(20, 3).byte(21, 2).byte(24, 5).byte(28, 4).byte(29, 0).byte(32, 6);
  // DSLR-A500 takes the first set of AF bytes, with focus code 2 giving 3; SLT-A77 and DSLR-A580
  // take the second. At the shorter lengths 5506 and 6118 the SLT-A77 takes just byte 20. NEX-5N
  // gives the lens range alone, and NEX-5C gives nothing.
  struct Case {
    const char* model;
    unsigned len, source;
    int af_selected, focus, af_point;  // -1: unset
    float min_focal;
  } cases[] = {{"DSLR-A500", 15360, 0, 3, 3, 5, 18},  {"SLT-A77", 15360, 0, 4, 0, 6, 18},
               {"DSLR-A580", 15360, 0, 4, 0, 6, 18},  {"NEX-5N", 15360, 0, -1, -1, -1, 18},
               {"SLT-A77", 5506, 0, 3, -1, -1, 18},   {"SLT-A77", 6118, 2, 3, -1, -1, 18},
               {"NEX-5C", 15360, 0, -1, -1, -1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.model << " " << c.len);
    // The shorter layouts are the same bytes cut to length, so a different result comes from the
    // length and not from the data.
    auto r = onValue(std::vector<uint8_t>(info.b.begin(), info.b.begin() + c.len), c.model,
                     [&](Corvid& k) { k.sony_camera_info(c.len, c.source); });
    const corvid_data_t& d = (*r)->imgdata;
    // Unset is 0xFF in this field but -1 in the focus mode and AF point below, so each check names
    // its own default.
    if (c.af_selected >= 0) EXPECT_EQ(d.makernotes.sony.afPointSelected, c.af_selected);
    else EXPECT_EQ(d.makernotes.sony.afPointSelected, 0xFF);
    if (c.focus >= 0) EXPECT_EQ(d.shooting.focus_mode, c.focus);
    else EXPECT_EQ(d.shooting.focus_mode, -1);
    if (c.af_point >= 0) EXPECT_EQ(d.shooting.af_point, c.af_point);
    else EXPECT_EQ(d.shooting.af_point, -1);
    if (c.min_focal > 0) {
      EXPECT_FLOAT_EQ(d.lens.makernotes.min_focal, c.min_focal);
      EXPECT_FLOAT_EQ(d.lens.makernotes.max_focal, 70.f);
      EXPECT_FLOAT_EQ(d.lens.makernotes.max_ap_min_focal, 2.8f);
      EXPECT_FLOAT_EQ(d.lens.makernotes.max_ap_max_focal, 4.f);
    } else {
      // Rows with a focal length of -1 only require that the 18 in the block was not taken over.
      EXPECT_NE(d.lens.makernotes.min_focal, 18.f);
    }
  }
}

// Tag 0x0020 of the A-mount DSLRs: the A100's serial, the 19148-byte
// record and the 20480-byte record with its offset.
TEST(SonySettings0020, SerialAndRecordsByLength) {
  {
    // The serial occupies the last 13 bytes of this value, so one byte less must leave the field
    // empty. Of the 13 bytes the final one gives way to the terminating zero, which drops the 3.
    std::vector<uint8_t> v(18908 + 13, 0);
    memcpy(&v[18908], "A100SERIAL123", 13);
    auto r = onValue(v, "DSLR-A100", [&](Corvid& c) { c.sony_settings_0020(18908 + 13); });
    EXPECT_STREQ((*r)->imgdata.shooting.internal_body_serial, "A100SERIAL12");  // 13 bytes, terminated
    auto s = onValue(v, "DSLR-A100", [&](Corvid& c) { c.sony_settings_0020(18908 + 12); });
    EXPECT_STREQ((*s)->imgdata.shooting.internal_body_serial, "");
  }
  {
    Block v(19148);
    // In the 19148-byte record the focus position is at 128 + 2363 = 2491, and the drive mode and
    // exposure program are at 14 and 63.
    v.byte(14, 3).byte(63, 4).byte(128 + 2363, 77);
    auto r = onValue(v.b, "DSLR-A700", [&](Corvid& c) { c.sony_settings_0020(19148); });
    EXPECT_EQ((*r)->imgdata.shooting.drive_mode, 3);
    EXPECT_EQ((*r)->imgdata.shooting.exposure_program, 4);
    EXPECT_EQ((*r)->imgdata.makernotes.sony.focusPosition, 77);
  }
  // The focus code is translated: 17, 18, 19, 32 and 48 give 2, 3, 4, 0 and 6, and the unlisted 5
  // is stored unchanged. DSLR-A500 takes no focus mode from this record and keeps -1.
  struct Case {
    const char* model;
    uint8_t focus_code;
    int focus;  // -1: unset
    int position;
  } cases[] = {{"DSLR-A900", 17, 2, 43}, {"DSLR-A900", 18, 3, 43}, {"DSLR-A900", 19, 4, 43},
               {"DSLR-A900", 32, 0, 43}, {"DSLR-A900", 48, 6, 43}, {"DSLR-A900", 5, 5, 43},
               {"DSLR-A500", 17, -1, 41}, {"SLT-A55V", 17, 2, 47}, {"NEX-C3", 17, 2, 47}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.model << " " << int(c.focus_code));
    Block v(20480);
    // The value opens with a small table: the record count at byte 0, then the kind at 4 and the
    // offset at 6 with its low byte first. The settings are read relative to that offset.
    v.b[0] = 1;           // one record
    v.b[4] = 1;           // of kind 1
    v.b[6] = 16;          // at byte 16
    v.byte(16 + 1, 2).byte(16 + 2, 3).byte(16 + 3, 4).byte(16 + 6, 2).byte(16 + 19, c.focus_code);
    // Each byte holds its own index, so the focus position found afterwards tells which one the
    // reader chose: 43 for DSLR-A900, 41 for DSLR-A500 and 47 for SLT-A55V and NEX-C3.
    v.byte(16 + 41, 41).byte(16 + 43, 43).byte(16 + 47, 47);
    auto r = onValue(v.b, c.model, [&](Corvid& k) { k.sony_settings_0020(20480); });
    const corvid_data_t& d = (*r)->imgdata;
    EXPECT_EQ(d.shooting.drive_mode, 2);
    EXPECT_EQ(d.shooting.exposure_program, 3);
    EXPECT_EQ(d.shooting.metering_mode, 4);
    EXPECT_EQ(d.makernotes.common.color_space, 2);
    EXPECT_EQ(d.shooting.focus_mode, c.focus);
    EXPECT_EQ(d.makernotes.sony.focusPosition, c.position);
  }
  // The record's colour space: 1 and 2 are their own, any other is unknown.
  for (const auto& k : {std::pair<uint8_t, int>{0, 255}, {1, 1}, {2, 2}, {3, 255}}) {
    Block v(20480);
    v.b[0] = 1;
    v.b[4] = 1;
    v.b[6] = 16;
    v.byte(16 + 6, k.first);
    auto r = onValue(v.b, "DSLR-A900", [&](Corvid& c) { c.sony_settings_0020(20480); });
    EXPECT_EQ((*r)->imgdata.makernotes.common.color_space, k.second) << int(k.first);
  }
  // A record of another kind, or one reaching past the entry, is not read.
  for (uint8_t offset_hi : {0, 80}) {
    Block v(20480);
    v.b[0] = 1;
    v.b[4] = offset_hi ? 1 : 2;
    v.b[6] = 16;
    v.b[7] = offset_hi;
    v.byte(16 + 1, 2);
    auto r = onValue(v.b, "DSLR-A900", [&](Corvid& k) { k.sony_settings_0020(20480); });
    EXPECT_EQ((*r)->imgdata.shooting.drive_mode, -1) << int(offset_hi);
  }
}


// The smaller enciphered blocks: 0x9402 (temperature, focus, AF area,
// focus position), 0x9403 (sensor temperature), 0x9406 (battery
// temperature), 0x940c (mount and lens type), 0x940e (AF type, points and
// micro adjustment).
TEST(SonyEncipheredBlocks, SmallBlocksFillTheirFields) {
  auto enc = [](uint8_t v) { return sony_encipher_byte(v); };
  // run is a plain function pointer, so its lambdas cannot capture and get everything through
  // their arguments. They may alter the buffer, as some rows do to spoil one byte.
  struct Case {
    const char* what;
    void (*run)(Corvid&, std::vector<uint8_t>&);
    std::vector<uint8_t> buf;
    unsigned short camera_type;
    std::function<void(const corvid_data_t&)> check;
  };
  std::vector<uint8_t> b9402(46, 0);
  // The marker 0xFF is compared as it stands, so it is not enciphered; it says that byte 4 holds a
  // temperature.
  b9402[2] = 0xFF;
  b9402[4] = enc((uint8_t)-5);
  // The top bit isn't part of the focus mode: 0x83 must come out as 3.
  b9402[22] = enc(0x83);
  b9402[23] = enc(6);
  b9402[45] = enc(77);
  std::vector<uint8_t> b9403(6, 0);
  // The marker is 1, which is the same plain or enciphered. A marker of 0 would mean that no
  // temperature is present.
  b9403[4] = 1;
  b9403[5] = enc((uint8_t)-3);
  std::vector<uint8_t> b9406(6, 0);
  // Bytes 0 and 2 identify the layout and are given raw. The temperature in byte 5 is in
  // Fahrenheit: (104 - 32) * 5 / 9 = 40.
  b9406[0] = 8;
  b9406[2] = 27;
  b9406[5] = enc(104);
  std::vector<uint8_t> b940c(11, 0);
  b940c[8] = enc(4);
  // Low byte first, so the lens type is 0x2035. It is above 255 and in neither adapter range,
  // which makes it a lens ID stored whole.
  b940c[9] = enc(0x35);
  b940c[10] = enc(0x20);
  std::vector<uint8_t> b940e(82, 0);
  b940e[2] = enc(9);
  b940e[5] = enc(3);
  for (int i = 0; i < 10; i++) b940e[16 + i] = enc((uint8_t)(i + 1));
  b940e[58] = enc(12);
  // The adjustment is a signed byte, so -4 is stored as 252 before enciphering. Any reading as
  // unsigned would show up as 252.
  b940e[80] = enc((uint8_t)-4);
  const std::vector<Case> cases = {
      {"0x9402", [](Corvid& c, std::vector<uint8_t>& b) { c.process_Sony_0x9402(b.data(), (unsigned)b.size()); }, b9402, 0,
       [](const corvid_data_t& d) {
         EXPECT_FLOAT_EQ(d.makernotes.common.ambient_temperature, -5.f);
         EXPECT_EQ(d.shooting.focus_mode, 3);
         EXPECT_EQ(d.makernotes.sony.afAreaMode, 6);
         EXPECT_EQ(d.makernotes.sony.focusPosition, 77);
       }},
      {"0x9402 of a body of type 1", [](Corvid& c, std::vector<uint8_t>& b) { c.process_Sony_0x9402(b.data(), (unsigned)b.size()); },
       b9402, 1, [](const corvid_data_t& d) { EXPECT_NE(d.makernotes.sony.focusPosition, 77); }},
      {"0x9402 of a body of type 4", [](Corvid& c, std::vector<uint8_t>& b) { c.process_Sony_0x9402(b.data(), (unsigned)b.size()); },
       b9402, 4, [](const corvid_data_t& d) { EXPECT_NE(d.makernotes.sony.afAreaMode, 6); }},
      {"0x9402 too short", [](Corvid& c, std::vector<uint8_t>& b) { c.process_Sony_0x9402(b.data(), 22); }, b9402, 0,
       [](const corvid_data_t& d) { EXPECT_NE(d.makernotes.common.ambient_temperature, -5.f); }},
      {"0x9403", [](Corvid& c, std::vector<uint8_t>& b) { c.process_Sony_0x9403(b.data(), (unsigned)b.size()); }, b9403, 0,
       [](const corvid_data_t& d) { EXPECT_FLOAT_EQ(d.makernotes.common.sensor_temperature, -3.f); }},
      {"0x9403 without a temperature", [](Corvid& c, std::vector<uint8_t>& b) {
         // Changes the marker and leaves the temperature byte in place, so the missing result can
         // only come from the marker.
         b[4] = 0x3D;
         c.process_Sony_0x9403(b.data(), (unsigned)b.size());
       }, b9403, 0, [](const corvid_data_t& d) { EXPECT_NE(d.makernotes.common.sensor_temperature, -3.f); }},
      {"0x9406", [](Corvid& c, std::vector<uint8_t>& b) { c.process_Sony_0x9406(b.data(), (unsigned)b.size()); }, b9406, 0,
       [](const corvid_data_t& d) { EXPECT_FLOAT_EQ(d.makernotes.common.battery_temperature, 40.f); }},
      {"0x9406 of another layout", [](Corvid& c, std::vector<uint8_t>& b) {
         b[2] = 9;
         c.process_Sony_0x9406(b.data(), (unsigned)b.size());
       }, b9406, 0, [](const corvid_data_t& d) { EXPECT_NE(d.makernotes.common.battery_temperature, 40.f); }},
      {"0x940c", [](Corvid& c, std::vector<uint8_t>& b) { c.process_Sony_0x940c(b.data(), (unsigned)b.size()); }, b940c, 3,
       [](const corvid_data_t& d) {
         EXPECT_EQ(d.lens.makernotes.lens_mount, 40);
         EXPECT_EQ(d.lens.makernotes.lens_id, 0x2035u);
       }},
      {"0x940c of a body of type 2", [](Corvid& c, std::vector<uint8_t>& b) { c.process_Sony_0x940c(b.data(), (unsigned)b.size()); },
       b940c, 2, [](const corvid_data_t& d) { EXPECT_NE(d.lens.makernotes.lens_mount, 40); }},
      {"0x940e", [](Corvid& c, std::vector<uint8_t>& b) { c.process_Sony_0x940e(b.data(), (unsigned)b.size(), 300); }, b940e, 6,
       [](const corvid_data_t& d) {
         const corvid_sony_makernotes_t& S = d.makernotes.sony;
         EXPECT_EQ(S.afType, 9);
         EXPECT_EQ(d.shooting.focus_mode, 3);
         EXPECT_EQ(S.nAFPointsUsed, 10);
         EXPECT_EQ(S.afPointsUsed[9], 10);
         EXPECT_EQ(S.afAreaMode, 12);
         EXPECT_EQ(S.afMicroAdjValue, -4);
         EXPECT_EQ(S.afMicroAdjOn, 1);
       }},
      {"0x940e without micro adjustment", [](Corvid& c, std::vector<uint8_t>& b) {
         // Zero is its own enciphered form. It means that no adjustment is set, for which the
         // field holds 127.
         b[80] = 0;
         c.process_Sony_0x940e(b.data(), (unsigned)b.size(), 300);
       }, b940e, 6, [](const corvid_data_t& d) { EXPECT_EQ(d.makernotes.sony.afMicroAdjValue, 127); }},
      {"0x940e of an excluded body", [](Corvid& c, std::vector<uint8_t>& b) { c.process_Sony_0x940e(b.data(), (unsigned)b.size(), 281); },
       b940e, 6, [](const corvid_data_t& d) { EXPECT_NE(d.makernotes.sony.afType, 9); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The routines get their block as an argument, so the run needs no real file and one byte is
    // enough. The camera type is set by hand in place of the body table.
    NoteRun r({0}, "SONY", "ILCE-7M3");
    r->imgdata.makernotes.sony.camera_type = c.camera_type;
    // A copy, because the case is const and run may change the bytes it is given.
    std::vector<uint8_t> buf = c.buf;
    c.run(*r, buf);
    c.check(r->imgdata);
  }
}

// 0x9400: the first byte names the layout, each needs its length: every
// byte of layout 12 (from 31 bytes), 0x0A (10, from 35) and 0x0C (11, from
// 31); any other byte, or a block one byte short, leaves the fields.
TEST(SonyEncipheredBlocks, Layout0x9400ByItsFirstByteAndLength) {
  struct Case {
    uint8_t first;
    unsigned len;
    int version;  // 0: not read
  };
  std::vector<Case> cases;
  // Each byte of layout 12 is tried at its least length, 31, and one byte below it.
  for (uint8_t b : {0x23, 0x24, 0x26, 0x28, 0x31, 0x32, 0x33}) cases.push_back({b, 31, 12}), cases.push_back({b, 30, 0});
  // Neighbours of the known bytes, given 40 bytes so that length cannot be the reason for refusing
  // them.
  for (uint8_t b : {0x22, 0x25, 0x27, 0x29, 0x30, 0x34, 0x0B}) cases.push_back({b, 40, 0});
  cases.push_back({0x0A, 35, 10}), cases.push_back({0x0A, 34, 0});
  cases.push_back({0x0C, 31, 11}), cases.push_back({0x0C, 30, 0});
  for (const Case& k : cases) {
    NoteRun r({0}, "SONY", "ILCE-7M3");
    const int before = r->imgdata.makernotes.sony.sony0x9400_version;
    // The buffer is always 40 bytes long and k.len alone tells the routine how much of it counts.
    std::vector<uint8_t> b(40, 0);
    b[0] = k.first;
    r->process_Sony_0x9400(b.data(), k.len, 358);
    // A refused block must leave the value found before the call, whatever that default is.
    EXPECT_EQ(r->imgdata.makernotes.sony.sony0x9400_version, k.version ? k.version : before)
        << std::hex << int(k.first) << std::dec << " " << k.len;
  }
}

// The temperature blocks at their edges: each field of 0x9402 from the
// length it needs, the bodies and first bytes that carry none, a focus
// mode another tag gave kept; 0x9403 from 6 bytes and not for body 381;
// 0x9406 of each layout byte it knows.
TEST(SonyEncipheredBlocks, TemperatureBlocksAtTheirEdges) {
  auto enc = [](uint8_t v) { return kmo::test::sony_encipher_byte(v); };
  // The six flags at the end say which fields the block is expected to fill; any other field is
  // compared with its earlier value. set lists single bytes to change after the common 0x9402
  // content is written.
  struct Case {
    const char* what;
    unsigned block;  // 0x9402, 0x9403 or 0x9406
    unsigned len;
    unsigned short camera_type;
    std::vector<std::pair<size_t, uint8_t>> set;
    short focus_before;
    unsigned model_id;
    bool ambient, focus, area, position, sensor, battery;
  };
  // Temperature and focus of 0x9402 come from 23 bytes, the AF area needs 24 and the focus
  // position 46. A marker other than 0xFF at byte 2 drops the temperature alone, while a body of
  // type 6 or a first byte of 5 or 0xFF drops everything.
  const Case cases[] = {
      {"0x9402 whole", 0x9402, 46, 0, {}, -1, 0, true, true, true, true, false, false},
      {"0x9402 of 45 bytes", 0x9402, 45, 0, {}, -1, 0, true, true, true, false, false, false},
      {"0x9402 of 24 bytes", 0x9402, 24, 0, {}, -1, 0, true, true, true, false, false, false},
      {"0x9402 of 23 bytes", 0x9402, 23, 0, {}, -1, 0, true, true, false, false, false, false},
      {"0x9402 of a body of type 6", 0x9402, 46, 6, {}, -1, 0, false, false, false, false, false, false},
      {"0x9402 starting 0xFF", 0x9402, 46, 0, {{0, 0xFF}}, -1, 0, false, false, false, false, false, false},
      {"0x9402 starting 5", 0x9402, 46, 0, {{0, 5}}, -1, 0, false, false, false, false, false, false},
      {"0x9402 without a temperature", 0x9402, 46, 0, {{2, 0xFE}}, -1, 0, false, true, true, true, false, false},
      {"0x9402 after a focus mode", 0x9402, 46, 0, {}, 2, 0, true, false, true, true, false, false},
      {"0x9403 of 6 bytes", 0x9403, 6, 0, {{4, 1}, {5, enc((uint8_t)-3)}}, -1, 0, false, false, false, false, true, false},
      {"0x9403 of 5 bytes", 0x9403, 5, 0, {{4, 1}, {5, enc((uint8_t)-3)}}, -1, 0, false, false, false, false, false, false},
      {"0x9403 of body 381", 0x9403, 6, 0, {{4, 1}, {5, enc((uint8_t)-3)}}, -1, 381, false, false, false, false, false,
       false},
      {"0x9403 marked 0", 0x9403, 6, 0, {{4, 0}, {5, enc((uint8_t)-3)}}, -1, 0, false, false, false, false, false, false},
      {"0x9406 of 1, 8", 0x9406, 6, 0, {{0, 1}, {2, 8}, {5, enc(104)}}, -1, 0, false, false, false, false, false, true},
      {"0x9406 of 27, 27", 0x9406, 6, 0, {{0, 27}, {2, 27}, {5, enc(104)}}, -1, 0, false, false, false, false, false, true},
      {"0x9406 of 2, 27", 0x9406, 6, 0, {{0, 2}, {2, 27}, {5, enc(104)}}, -1, 0, false, false, false, false, false, false},
      {"0x9406 of 8, 8 in 5 bytes", 0x9406, 5, 0, {{0, 8}, {2, 8}, {5, enc(104)}}, -1, 0, false, false, false, false,
       false, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Always 46 bytes, also when k.len is smaller, so a short case has valid data beyond its
    // stated length and a routine that read too far would give a visible value.
    std::vector<uint8_t> b(46, 0);
    if (k.block == 0x9402) {
      b[2] = 0xFF, b[4] = enc((uint8_t)-5), b[22] = enc(0x83), b[23] = enc(6), b[45] = enc(77);
    }
    // Runs after the common content, because it has to be able to overwrite it, as the row with
    // marker 0xFE does.
    for (const auto& x : k.set) b[x.first] = x.second;
    NoteRun r({0}, "SONY", "ILCE-7M3");
    corvid_data_t& d = r->imgdata;
    // A copy taken before the type and focus mode are forced. That is why the focus check below
    // compares with k.focus_before and not with this copy.
    const corvid_data_t before = d;
    d.makernotes.sony.camera_type = k.camera_type;
    d.shooting.focus_mode = k.focus_before;
    // process_Sony_0x9403 has no parameter for the body, so ID 381 has to reach it through the
    // reader's own state.
    r->unpacker_data.camera_model_id = k.model_id;
    if (k.block == 0x9402) r->process_Sony_0x9402(b.data(), k.len);
    if (k.block == 0x9403) r->process_Sony_0x9403(b.data(), k.len);
    if (k.block == 0x9406) r->process_Sony_0x9406(b.data(), k.len);
    const corvid_metadata_common_t& m = d.makernotes.common;
    EXPECT_FLOAT_EQ(m.ambient_temperature, k.ambient ? -5.f : before.makernotes.common.ambient_temperature);
    EXPECT_EQ(d.shooting.focus_mode, k.focus ? 3 : k.focus_before);
    EXPECT_EQ(d.makernotes.sony.afAreaMode, k.area ? 6 : before.makernotes.sony.afAreaMode);
    EXPECT_EQ(d.makernotes.sony.focusPosition, k.position ? 77 : before.makernotes.sony.focusPosition);
    EXPECT_FLOAT_EQ(m.sensor_temperature, k.sensor ? -3.f : before.makernotes.common.sensor_temperature);
    EXPECT_FLOAT_EQ(m.battery_temperature, k.battery ? 40.f : before.makernotes.common.battery_temperature);
  }
}

// 0x940c and 0x940e at their edges: the body types, lengths and bodies
// each reads, and the mount codes 0x940c knows.
TEST(SonyEncipheredBlocks, LensAndFocusBlocksAtTheirEdges) {
  auto enc = [](uint8_t v) { return kmo::test::sony_encipher_byte(v); };
  // One table serves both blocks. Rows for 0x940C use the mount columns and rows for 0x940E the
  // body and AF columns; a -1 demands that the field keeps its earlier value.
  struct Case {
    const char* what;
    unsigned block;
    unsigned len;
    unsigned short camera_type;
    uint8_t mount_code;          // 0x940c's byte 8
    unsigned short mount_before;
    unsigned long long id;       // 0x940e's body
    int mount;                   // -1: as before
    int af_type, area;           // -1: as before
  };
  // Mount codes 1 and 5 give 25 and code 4 gives 40, but a mount of 5 or 39 that is already set
  // stays. 0x940E needs 3 bytes for the AF type; its area needs 81 bytes for type 6 and 382 for
  // type 4. Bodies 280 and 285 are refused at full length.
  const Case cases[] = {
      {"0x940c of 11 bytes, type 3", 0x940C, 11, 3, 4, 0, 0, 40, -1, -1},
      {"0x940c of type 5", 0x940C, 11, 5, 1, 0, 0, 25, -1, -1},
      {"0x940c mount code 5", 0x940C, 11, 3, 5, 0, 0, 25, -1, -1},
      {"0x940c of 10 bytes", 0x940C, 10, 3, 4, 0, 0, -1, -1, -1},
      {"0x940c of type 4", 0x940C, 11, 4, 4, 0, 0, -1, -1, -1},
      {"0x940c after mount 5", 0x940C, 11, 3, 4, 5, 0, 5, -1, -1},
      {"0x940c after mount 39", 0x940C, 11, 3, 4, 39, 0, 39, -1, -1},
      {"0x940c after mount 22, unknown code", 0x940C, 11, 3, 2, 22, 0, 22, -1, -1},
      {"0x940e type 6 of 81 bytes", 0x940E, 81, 6, 0, 0, 300, -1, 9, 12},
      {"0x940e type 6 of 80 bytes", 0x940E, 80, 6, 0, 0, 300, -1, 9, -1},
      {"0x940e of 3 bytes", 0x940E, 3, 6, 0, 0, 300, -1, 9, -1},
      {"0x940e of 2 bytes", 0x940E, 2, 6, 0, 0, 300, -1, -1, -1},
      {"0x940e of type 3", 0x940E, 81, 3, 0, 0, 300, -1, -1, -1},
      {"0x940e of body 280", 0x940E, 81, 6, 0, 0, 280, -1, -1, -1},
      {"0x940e of body 285", 0x940E, 81, 6, 0, 0, 285, -1, -1, -1},
      {"0x940e type 4 of 382 bytes", 0x940E, 382, 4, 0, 0, 300, -1, 9, 7},
      {"0x940e type 4 of 381 bytes", 0x940E, 381, 4, 0, 0, 300, -1, 9, -1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::vector<uint8_t> b(400, 0);
    if (k.block == 0x940C) b[8] = enc(k.mount_code), b[9] = enc(0x35), b[10] = enc(0x20);
    // Bytes 10 and 58 hold different areas so that the result shows the choice: 7 for camera type
    // 4 and 12 for type 6.
    if (k.block == 0x940E) b[2] = enc(9), b[10] = enc(7), b[58] = enc(12);
    NoteRun r({0}, "SONY", "ILCE-7M3");
    corvid_data_t& d = r->imgdata;
    d.makernotes.sony.camera_type = k.camera_type;
    d.lens.makernotes.lens_mount = k.mount_before;
    // Both defaults are read before the call, since the rows marked -1 are compared with them.
    const int af_before = d.makernotes.sony.afType, area_before = d.makernotes.sony.afAreaMode;
    if (k.block == 0x940C) r->process_Sony_0x940c(b.data(), k.len);
    if (k.block == 0x940E) r->process_Sony_0x940e(b.data(), k.len, k.id);
    EXPECT_EQ(d.lens.makernotes.lens_mount, k.mount < 0 ? k.mount_before : k.mount);
    EXPECT_EQ(d.makernotes.sony.afType, k.af_type < 0 ? af_before : k.af_type);
    EXPECT_EQ(d.makernotes.sony.afAreaMode, k.area < 0 ? area_before : k.area);
  }
}

// 0x2010 of groups 5 to 9: the aspect code's place by group.
TEST(SonyEncipheredBlocks, AspectOf0x2010ByGroup) {
  // Group 5 normally keeps the code at 6444, but body 297 of that group keeps it at 6792. Codes
  // are deciphered first: 0 gives 1777, 1 gives 1333, and byte 8 deciphers to 2, which gives 1500.
  // The unknown code 5 is stored as it is.
  struct Case {
    unsigned short group;
    unsigned long long cam_id;
    size_t at;
    uint8_t code;
    float aspect;
  } cases[] = {{5, 0, 6444, 0, 1777},  {5, 297, 6792, 1, 1333}, {7, 0, 6488, 8, 1500},
               {9, 0, 6284, 27, 1000}, {6, 0, 6444, sony_encipher_byte(5), 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.group << " " << c.at);
    // Everything but the code is zero, and zero means 1777, so a nonzero code read from the wrong
    // place would show as 1777.
    std::vector<uint8_t> buf(7000, 0);
    buf[c.at] = c.code;
    NoteRun r({0}, "SONY", "ILCE-7M3");
    // Group and body ID are set directly, which lets the table combine them without needing a real
    // body for each group.
    r->imgdata.makernotes.sony.group2010 = c.group;
    r->imgdata.lens.makernotes.cam_id = c.cam_id;
    r->process_Sony_0x2010(buf.data(), (unsigned)buf.size());
    EXPECT_FLOAT_EQ(r->imgdata.makernotes.sony.aspect_ratio, c.aspect);
  }
}

}  // namespace
}  // namespace makernotes_sony_entries_test

namespace makernotes_sony_entries_test {
namespace {

// Camera information kept by a DNG is read only when the bytes its layout
// holds in BCD are BCD: bytes 0, 2 to 5 and 7 of the short layouts, bytes 1
// to 6 of the longer ones; a spoilt byte elsewhere changes nothing.
TEST(SonyCameraInfo, EachLayoutChecksItsOwnBcdBytes) {
  Block shorter(5478);
  // Only the BCD bytes and the AF point are filled. The AF point serves as the sign that the block
  // was read.
  shorter.byte(0, 0x00).byte(3, 0x24).byte(2, 0x01).byte(5, 0x05).byte(4, 0x35).byte(7, 0x56).byte(21, 9);
  Block longer(15360);
  longer.byte(1, 0x00).byte(2, 0x18).byte(3, 0x00).byte(4, 0x70).byte(5, 0x28).byte(6, 0x40).byte(28, 4);
  // spoil is the index of the byte to damage, and read says whether the block must still be
  // accepted. Bytes 1 and 6 of the short layout and 0 and 7 of the long one are outside the BCD
  // fields.
  struct Case {
    bool is_long;
    int spoil;
    bool read;
  } cases[] = {{false, 0, false}, {false, 1, true}, {false, 2, false}, {false, 4, false}, {false, 6, true},
               {false, 7, false}, {true, 0, true},  {true, 1, false},  {true, 3, false},  {true, 6, false},
               {true, 7, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << (k.is_long ? "long" : "short") << " layout, byte " << k.spoil);
    Block info = k.is_long ? longer : shorter;
    // Setting the bits of 0x0A makes the low digit at least 10 whatever was there: 0x35 becomes
    // 0x3F and 0x40 becomes 0x4A. No original value can survive as valid BCD.
    info.b[(size_t)k.spoil] |= 0x0A;
    const unsigned len = (unsigned)info.b.size();
    auto r = onValue(info.b, "SLT-A77", [&](Corvid& c) { c.sony_camera_info(len, 2); });
    const corvid_data_t& d = (*r)->imgdata;
    // An accepted block gives the AF point of its layout, 4 from byte 28 of the long one or 9 from
    // byte 21 of the short one; a refused block leaves 0xFF.
    EXPECT_EQ(d.makernotes.sony.afPointSelected, k.read ? (k.is_long ? 4 : 9) : 0xFF);
  }
}

}  // namespace
}  // namespace makernotes_sony_entries_test
