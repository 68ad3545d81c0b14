// The entries of the Olympus sub-directories (equipment, camera settings,
// image processing, raw information), each read from a value at the start
// of a file, in the camera's own note and in one a DNG kept.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "rawlib/core/camera_code.h"
#include "tests/support/rawlib/makernote_fixture.h"

namespace makernotes_olympus_entries_test {

namespace {

using kmo::test::bytesOf;
using kmo::test::cat;
using kmo::test::NoteRun;
using kmo::test::u16s;
using kmo::test::u32s;

// Selects the parser that runCases calls. With kMain the tag may carry a sub-directory in its
// upper half, as 0x20500300 does for entry 0x0300 of directory 0x2050.
enum Dir { kEquipment, kSettings, kProcessing, kRawInfo, kMain };

// One entry handed straight to a parser, without a directory around it. The tag, type and count
// are passed as arguments, and the value bytes are what the parser finds in the file. The count
// may be smaller than the number of values present, to show that the extra ones are left alone.
struct EntryCase {
  const char* what;
  Dir dir;
  unsigned tag;
  uint16_t type;
  unsigned count;
  std::vector<uint8_t> value;
  // Puts the fresh object into a state the entry depends on, such as a serial already known or a
  // colour space already read.
  std::function<void(Corvid&)> before;  // may be empty
  // The flag is true when the entry came from the camera's own note. Checks that ignore it expect
  // the same result from a note kept by a DNG.
  std::function<void(const corvid_data_t&, bool camera_note)> check;
};

// The base offset given to the parsers that take one. It is not zero, so that a preview offset
// stored relative to the base can be told from an absolute one.
constexpr long long kBase = 1000;

// Runs each case twice, with source 0 for the camera's own note and 2 for a note kept by a DNG.
// Each run gets a new NoteRun, so nothing set by one case or source can leak into the next.
void runCases(const std::vector<EntryCase>& cases) {
  for (const EntryCase& c : cases)
    for (unsigned source : {0u, 2u}) {
      SCOPED_TRACE(std::string(c.what) + (source ? " (kept by a DNG)" : ""));
      std::vector<uint8_t> file = c.value;
      // The zero bytes behind the value give a parser that reads past its count something harmless
      // to read, so the case fails on a wrong field and not on the end of the file.
      file.resize(file.size() + 64, 0);
      NoteRun r(file, "OLYMPUS IMAGING CORP.", "E-M1");
      // The hook runs before the byte order and file position are set, so the two lines below hold
      // whatever the hook has done.
      if (c.before) c.before(*r);
      // The entry parsers are called without the directory walk, so the byte order and the
      // position of the value must be set here. 0x4949 is little-endian, which matches the values
      // built with u16s(true, ...) and u32s(true, ...).
      r->unpacker_data.byte_order = 0x4949;
      r->internal_data.input->seek(0, SEEK_SET);
      // The equipment, image-processing and raw-information parsers take no base offset. The
      // camera settings and the main note do.
      switch (c.dir) {
        case kEquipment: r->parseOlympus_Equipment(c.tag, c.type, c.count, source); break;
        case kSettings: r->parseOlympus_CameraSettings(kBase, c.tag, c.type, c.count, source); break;
        case kProcessing: r->parseOlympus_ImageProcessing(c.tag, c.type, c.count, source); break;
        case kRawInfo: r->parseOlympus_RawInfo(c.tag, c.type, c.count, source); break;
        case kMain: r->parseOlympusMakernotes(kBase, c.tag, c.type, c.count, source); break;
      }
      // Passes the source on as a yes or no, so that a check can expect different values for the
      // two kinds of note.
      c.check(r->imgdata, source == 0);
    }
}

// Pads the text with zeros to the entry's count of n. When the text is exactly n long there is no
// terminator at all, which is what the cases with 300 characters use.
std::vector<uint8_t> text(const std::string& s, size_t n) {
  std::vector<uint8_t> v = bytesOf(s);
  v.resize(n, 0);
  return v;
}

// The braces hold two pointers, which cannot become a list of int, so the vector takes them as a
// range. The result is the preset's four levels in the order R, G, B, G2.
std::vector<int> row(const corvid_data_t& d, int preset) {
  return {d.color.wb_presets[preset], d.color.wb_presets[preset] + 4};
}
// Copies one row of the temperature table by the same pointer range. The row has five numbers: the
// temperature in kelvin and then R, G, B, G2.
std::vector<float> ct(const corvid_data_t& d, int index) {
  return {d.makernotes.olympus.wb_ct[index], d.makernotes.olympus.wb_ct[index] + 5};
}

// Equipment entries fill the lens and body records. The body serial is taken only from the
// camera's own note, and only while none is known. The remaining fields are filled from a note
// kept by a DNG as well.
TEST(OlympusEquipment, EntriesFillTheLensAndBody) {
  // The apertures follow 2^(value/512): 768 gives 2.83, 1024 gives 4 and 512 gives 2. A value
  // above 64 x 256 = 16384 leaves the aperture at 0. A long focal length of 1000 is still
  // accepted, while 1001 is replaced by the short end, here 25.
  runCases({
      {"serial", kEquipment, 0x0101, 2, 12, text("BHP123456", 12), nullptr,
       [](const corvid_data_t& d, bool camera) { EXPECT_STREQ(d.shooting.body_serial, camera ? "BHP123456" : ""); }},
      {"serial already known", kEquipment, 0x0101, 2, 12, text("BHP123456", 12),
       [](Corvid& c) { strcpy(c.imgdata.shooting.body_serial, "X1"); },
       [](const corvid_data_t& d, bool) { EXPECT_STREQ(d.shooting.body_serial, "X1"); }},
      {"internal serial", kEquipment, 0x0102, 2, 16, text("4100SA123", 16), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_STREQ(d.shooting.internal_body_serial, "4100SA123"); }},
      {"lens type of a Four Thirds lens", kEquipment, 0x0201, 7, 6, {0, 1, 0x55, 0x10, 0, 0}, nullptr,
       [](const corvid_data_t& d, bool) {
         // The ID is made of bytes 0, 2 and 3 of the value; byte 1 is left out. Here 0, 0x55, 0x10
         // gives 0x005510.
         EXPECT_EQ(d.lens.makernotes.lens_id, 0x5510u);
         EXPECT_EQ(d.lens.makernotes.lens_format, 8);
         // With a first byte of 0, the bit 0x10 of the ID decides between the mounts: 0x5510 has
         // it and gives 10, while 0x5501 in the case below does not and gives 9.
         EXPECT_EQ(d.lens.makernotes.lens_mount, 10);
       }},
      {"lens type of a micro Four Thirds lens", kEquipment, 0x0201, 7, 6, {2, 1, 0x10, 0x33, 0, 0}, nullptr,
       [](const corvid_data_t& d, bool) {
         // A first byte of 2 moves into the third byte of the ID: 2, 0x10, 0x33 gives 0x21033.
         EXPECT_EQ(d.lens.makernotes.lens_id, 0x21033u);
         // The last byte 0x33 also contains the bit 0x10, yet the mount is 9. The bit therefore
         // counts only when the first byte is 0.
         EXPECT_EQ(d.lens.makernotes.lens_mount, 9);
       }},
      {"lens type without the mount bit", kEquipment, 0x0201, 7, 6, {0, 1, 0x55, 0x01, 0, 0}, nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_EQ(d.lens.makernotes.lens_mount, 9); }},
      {"lens serial", kEquipment, 0x0202, 2, 14, text("ABC1234", 14), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_STREQ(d.lens.lens_serial, "ABC1234"); }},
      {"lens model", kEquipment, 0x0203, 2, 24, text("OLYMPUS M.12-40mm F2.8", 24), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_STREQ(d.lens.makernotes.lens, "OLYMPUS M.12-40mm F2.8"); }},
      {"aperture at the short end", kEquipment, 0x0205, 3, 1, u16s(true, {768}), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_NEAR(d.lens.makernotes.max_ap_min_focal, 2.828427f, 1e-5); }},
      {"aperture at the long end", kEquipment, 0x0206, 3, 1, u16s(true, {1024}), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_FLOAT_EQ(d.lens.makernotes.max_ap_max_focal, 4.f); }},
      {"aperture beyond 64 EV", kEquipment, 0x020A, 3, 1, u16s(true, {64 * 256 + 1}), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_FLOAT_EQ(d.lens.makernotes.max_ap_cur_focal, 0.f); }},
      {"aperture now", kEquipment, 0x020A, 3, 1, u16s(true, {512}), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_FLOAT_EQ(d.lens.makernotes.max_ap_cur_focal, 2.f); }},
      {"short focal length", kEquipment, 0x0207, 3, 1, u16s(true, {12}), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_FLOAT_EQ(d.lens.makernotes.min_focal, 12.f); }},
      {"long focal length", kEquipment, 0x0208, 3, 1, u16s(true, {1000}), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_FLOAT_EQ(d.lens.makernotes.max_focal, 1000.f); }},
      {"long focal length out of range", kEquipment, 0x0208, 3, 1, u16s(true, {1001}),
       [](Corvid& c) { c.imgdata.lens.makernotes.min_focal = 25; },
       [](const corvid_data_t& d, bool) { EXPECT_FLOAT_EQ(d.lens.makernotes.max_focal, 25.f); }},
      {"extender", kEquipment, 0x0301, 7, 6, {4, 9, 2, 0, 0, 0}, nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_EQ(d.lens.makernotes.teleconverter_id, 4u * 256 + 2); }},
      {"extender model", kEquipment, 0x0303, 2, 8, text("MC-20", 8), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_STREQ(d.lens.makernotes.teleconverter, "MC-20"); }},
      {"extender from a lens name of EC-20", kEquipment, 0x0303, 2, 1, {0},
       [](Corvid& c) { strcpy(c.imgdata.lens.makernotes.lens, "ZUIKO 150 +EC-20"); },
       [](const corvid_data_t& d, bool) { EXPECT_STREQ(d.lens.makernotes.teleconverter, "EC-20"); }},
      {"extender not named in a lens name without +", kEquipment, 0x0303, 2, 1, {0},
       [](Corvid& c) { strcpy(c.imgdata.lens.makernotes.lens, "ZUIKO 150 EC-20"); },
       [](const corvid_data_t& d, bool) { EXPECT_STREQ(d.lens.makernotes.teleconverter, ""); }},
      {"flash model", kEquipment, 0x0403, 2, 8, text("FL-900R", 8), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_STREQ(d.lens.makernotes.attachment, "FL-900R"); }},
      // Texts longer than their fields are cut to them; the field after each
      // keeps its value.
      {"long flash model", kEquipment, 0x0403, 2, 300, text(std::string(300, 'F'), 300),
       [](Corvid& c) { c.imgdata.lens.makernotes.focal_units = 0x1234; },
       [](const corvid_data_t& d, bool) {
         // Of the 300 characters 127 are kept and a terminator follows. The value has no zero byte
         // of its own, so the reader must add one for the comparison to end there.
         EXPECT_EQ(std::string(d.lens.makernotes.attachment), std::string(127, 'F'));
         // This number was set by the hook. A text written past its field would have changed it.
         EXPECT_EQ(d.lens.makernotes.focal_units, 0x1234);
       }},
      {"long extender model", kEquipment, 0x0303, 2, 300, text(std::string(300, 'E'), 300),
       [](Corvid& c) { c.imgdata.lens.makernotes.adapter_id = 0x77; },
       [](const corvid_data_t& d, bool) {
         // The extender's name is held to the same limit of 127 characters, even though the entry
         // announces 300.
         EXPECT_EQ(std::string(d.lens.makernotes.teleconverter), std::string(127, 'E'));
         // The adapter ID set beforehand acts as the guard for this field.
         EXPECT_EQ(d.lens.makernotes.adapter_id, 0x77u);
       }},
      {"long lens model", kEquipment, 0x0203, 2, 300, text(std::string(300, 'L'), 300),
       [](Corvid& c) { c.imgdata.lens.makernotes.lens_format = 0x77; },
       [](const corvid_data_t& d, bool) {
         // The lens name is also cut at 127 characters, with the lens format as the guard behind
         // it.
         EXPECT_EQ(std::string(d.lens.makernotes.lens), std::string(127, 'L'));
         EXPECT_EQ(d.lens.makernotes.lens_format, 0x77);
       }},
      {"long lens serial", kEquipment, 0x0202, 2, 300, text(std::string(300, 'S'), 300),
       [](Corvid& c) { strcpy(c.imgdata.lens.internal_lens_serial, "kept"); },
       [](const corvid_data_t& d, bool) {
         // The lens serial is accepted from both kinds of note, so one expectation covers both
         // sources.
         EXPECT_EQ(std::string(d.lens.lens_serial), std::string(127, 'S'));
         // The internal serial holds a text of its own, so an overrun from the lens serial would
         // show as a different string.
         EXPECT_STREQ(d.lens.internal_lens_serial, "kept");
       }},
      {"long body serial", kEquipment, 0x0101, 2, 300, text(std::string(300, 'B'), 300),
       [](Corvid& c) { strcpy(c.imgdata.shooting.internal_body_serial, "kept"); },
       [](const corvid_data_t& d, bool camera) {
         // The body serial has a shorter limit than the lens texts, 63 characters. For a note kept
         // by a DNG it stays empty, because that source may not set it.
         EXPECT_EQ(std::string(d.shooting.body_serial), camera ? std::string(63, 'B') : std::string());
         // The internal serial must survive in both runs, whether the long serial was taken or
         // refused.
         EXPECT_STREQ(d.shooting.internal_body_serial, "kept");
       }},
  });
}

// Camera-settings entries go into the general shooting record, the Olympus record or both. Several
// values stand in the file beyond the entry's count, and those must not be read.
TEST(OlympusCameraSettings, EntriesFillTheShootingRecords) {
  // Two cases turn on how a number is read. The flash compensation is a signed rational, so
  // 0xFFFFFFFF over 3 is -1/3. The stabilisation mode is the low half of its 32-bit value, so
  // 0x00070003 gives 3.
  runCases({
      {"exposure mode", kSettings, 0x0200, 3, 1, u16s(true, {4}), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_EQ(d.shooting.exposure_mode, 4); }},
      {"metering mode", kSettings, 0x0202, 3, 1, u16s(true, {5}), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_EQ(d.shooting.metering_mode, 5); }},
      {"focus mode of one value", kSettings, 0x0301, 3, 1, u16s(true, {3, 9}), nullptr,
       [](const corvid_data_t& d, bool) {
         // The first value goes to the Olympus record and to the general shooting record alike.
         EXPECT_EQ(d.makernotes.olympus.focus_mode[0], 3);
         EXPECT_EQ(d.shooting.focus_mode, 3);
         // The file holds a 9 right after the 3, but the count is 1, so the second slot must not
         // receive it.
         EXPECT_NE(d.makernotes.olympus.focus_mode[1], 9);
       }},
      {"focus mode of two values", kSettings, 0x0301, 3, 2, u16s(true, {3, 9}), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_EQ(d.makernotes.olympus.focus_mode[1], 9); }},
      {"AF areas", kSettings, 0x0304, 4, 64, cat(u32s(true, {7, 8}), std::vector<uint8_t>(248, 0)), nullptr,
       [](const corvid_data_t& d, bool) {
         // The entry is 64 values of four bytes, 8 + 248 = 256 bytes. The first two differ, so the
         // order of the areas is checked as well.
         EXPECT_EQ(d.makernotes.olympus.af_areas[0], 7);
         EXPECT_EQ(d.makernotes.olympus.af_areas[1], 8);
       }},
      {"AF point selected", kSettings, 0x0305, 5, 5, u32s(true, {1, 2, 3, 4, 5, 8, 7, 1, 9, 10}), nullptr,
       [](const corvid_data_t& d, bool) {
         // Five rationals: 1/2, 3/4, 5/8, 7/1 and 9/10. The last is not an exact binary fraction,
         // but dividing 9 by 10 in double rounds to the same number as the literal 0.9, so the
         // comparison can be exact.
         const double* p = d.makernotes.olympus.af_point_selected;
         EXPECT_EQ(std::vector<double>(p, p + 5), (std::vector<double>{0.5, 0.75, 0.625, 7, 0.9}));
       }},
      {"AF fine tune", kSettings, 0x0306, 1, 1, {1}, nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_EQ(d.makernotes.olympus.af_fine_tune, 1); }},
      {"AF fine tune adjustment", kSettings, 0x0307, 8, 3, u16s(true, {1, 0xFFFE, 3}), nullptr,
       [](const corvid_data_t& d, bool) {
         // Type 8 holds signed 16-bit values, so 0xFFFE must come out as -2 and not as 65534.
         const short* a = d.makernotes.olympus.af_fine_tune_adj;
         EXPECT_EQ(std::vector<short>(a, a + 3), (std::vector<short>{1, -2, 3}));
       }},
      {"flash compensation", kSettings, 0x0401, 10, 1, u32s(true, {0xFFFFFFFFu, 3}), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_NEAR(d.makernotes.common.flash_ec, -1 / 3.f, 1e-6); }},
      {"colour space Adobe", kSettings, 0x0507, 3, 1, u16s(true, {1}), nullptr,
       [](const corvid_data_t& d, bool) {
         // The Olympus record keeps the number as stored, while the common record uses its own
         // codes: 0 becomes 1, 1 becomes 2, and a number not known, such as 3, becomes 255.
         EXPECT_EQ(d.makernotes.olympus.color_space, 1);
         EXPECT_EQ(d.makernotes.common.color_space, 2);
       }},
      {"colour space sRGB", kSettings, 0x0507, 3, 1, u16s(true, {0}), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_EQ(d.makernotes.common.color_space, 1); }},
      {"colour space other", kSettings, 0x0507, 3, 1, u16s(true, {3}), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_EQ(d.makernotes.common.color_space, 255); }},
      {"drive mode", kSettings, 0x0600, 3, 5, u16s(true, {5, 1, 2, 3, 4, 9}), nullptr,
       [](const corvid_data_t& d, bool) {
         // Six values stand in the file and the count is 5, so the final 9 is not part of the
         // entry.
         const unsigned short* m = d.makernotes.olympus.drive_mode;
         EXPECT_EQ(std::vector<unsigned short>(m, m + 5), (std::vector<unsigned short>{5, 1, 2, 3, 4}));
         // The general drive mode is the first of the five values.
         EXPECT_EQ(d.shooting.drive_mode, 5);
       }},
      {"drive mode of two values", kSettings, 0x0600, 3, 2, u16s(true, {5, 1, 2}), nullptr,
       [](const corvid_data_t& d, bool) {
         // With a count of 2 the second value is still read, but the 2 that follows it in the file
         // must not reach the third slot.
         EXPECT_EQ(d.makernotes.olympus.drive_mode[1], 1);
         EXPECT_NE(d.makernotes.olympus.drive_mode[2], 2);
       }},
      {"panorama", kSettings, 0x0601, 3, 2, u16s(true, {2, 6}), nullptr,
       [](const corvid_data_t& d, bool) {
         // The first value is the mode and the second the number of the frame.
         EXPECT_EQ(d.makernotes.olympus.panorama_mode, 2);
         EXPECT_EQ(d.makernotes.olympus.panorama_frame_num, 6);
       }},
      {"stabilisation", kSettings, 0x0604, 4, 1, u32s(true, {0x00070003}), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_EQ(d.shooting.image_stabilization, 3); }},
      {"stacked", kSettings, 0x0804, 4, 2, u32s(true, {3, 15}), nullptr,
       [](const corvid_data_t& d, bool) {
         // Both raw values are kept as they stand, besides the flag and the count derived from
         // them.
         EXPECT_EQ(d.makernotes.olympus.stacked_image[0], 3u);
         EXPECT_EQ(d.makernotes.olympus.stacked_image[1], 15u);
         // The first value decides: 3 sets the flag and makes the second value, 15, the number of
         // images.
         EXPECT_EQ(d.makernotes.olympus.stacked_flag, 1);
         EXPECT_EQ(d.makernotes.olympus.stacked_count, 15u);
       }},
      {"not stacked", kSettings, 0x0804, 4, 2, u32s(true, {2, 15}), nullptr,
       [](const corvid_data_t& d, bool) {
         // The first value is 2 here, so the 15 behind it is not taken as a number of images.
         EXPECT_EQ(d.makernotes.olympus.stacked_flag, 0);
         EXPECT_EQ(d.makernotes.olympus.stacked_count, 0u);
       }},
  });
}

// The preview's place and length are believed only in the camera's own note. In a note kept by a
// DNG both must stay at zero.
TEST(OlympusCameraSettings, PreviewOnlyFromTheCameraNote) {
  for (unsigned source : {0u, 2u}) {
    SCOPED_TRACE(source);
    // The offset and the length stand one after the other, because the test moves to the start of
    // the file only once.
    NoteRun r(cat(u32s(true, {500, 1234}), std::vector<uint8_t>(64, 0)), "OLYMPUS IMAGING CORP.", "E-M1");
    r->unpacker_data.byte_order = 0x4949;
    r->internal_data.input->seek(0, SEEK_SET);
    // The order of these two calls matters: the first consumes the 500, which leaves the position
    // at the 1234 for the second.
    r->parseOlympus_CameraSettings(kBase, 0x0101, 4, 1, source);
    r->parseOlympus_CameraSettings(kBase, 0x0102, 4, 1, source);
    // The stored offset is relative to the base, so 500 becomes 1000 + 500 = 1500 in the file.
    EXPECT_EQ(r->unpacker_data.thumb_offset, source ? 0 : kBase + 500);
    EXPECT_EQ(r->unpacker_data.thumb_length, source ? 0u : 1234u);
  }
}

// White-balance entries of the image-processing directory. A pair may fill a preset, a row of the
// temperature table or both, and a green entry adds the greens to the same places. Only the
// camera's own note may set the multipliers and the matrix.
TEST(OlympusImageProcessing, WhiteBalanceEntriesFillPresetsAndTemperatures) {
  runCases({
      {"camera red and blue", kProcessing, 0x0100, 3, 2, u16s(true, {512, 384}), nullptr,
       [](const corvid_data_t& d, bool camera) {
         // The levels are in units of 1/256, so 512 gives 2 and 384 gives 1.5. They land in slots
         // 0 and 2, red and blue.
         EXPECT_FLOAT_EQ(d.color.camera_multipliers[0], camera ? 2.f : 0.f);
         EXPECT_FLOAT_EQ(d.color.camera_multipliers[2], camera ? 1.5f : 0.f);
       }},
      {"auto pair (no temperature)", kProcessing, 0x0102, 3, 2, u16s(true, {500, 400}), nullptr,
       [](const corvid_data_t& d, bool) {
         // An entry of two values gives red and blue only, so both green slots stay at 0.
         EXPECT_EQ(row(d, 82), (std::vector<int>{500, 0, 400, 0}));
         // The automatic preset has no colour temperature, so its row in the temperature table
         // stays empty.
         EXPECT_EQ(ct(d, 0), (std::vector<float>{0, 0, 0, 0, 0}));
       }},
      {"3000 K pair of four values (R, B, G, G2)", kProcessing, 0x0103, 3, 4, u16s(true, {300, 600, 256, 257}), nullptr,
       [](const corvid_data_t& d, bool) {
         // The file stores R, B, G, G2 and the preset wants R, G, B, G2, so 300, 600, 256, 257
         // becomes {300, 256, 600, 257}.
         EXPECT_EQ(row(d, 3), (std::vector<int>{300, 256, 600, 257}));
         // The temperature row repeats the reordered levels behind the temperature in kelvin.
         EXPECT_EQ(ct(d, 1), (std::vector<float>{3000, 300, 256, 600, 257}));
       }},
      {"3300 K pair (a temperature only)", kProcessing, 0x0104, 3, 2, u16s(true, {310, 590}), nullptr,
       [](const corvid_data_t& d, bool) {
         // The row is the tag's distance from 0x0102: tag 0x0104 fills row 2.
         EXPECT_EQ(ct(d, 2), (std::vector<float>{3300, 310, 0, 590, 0}));
         // This temperature has no preset. The last row of the table is looked at to see that the
         // levels were not put there instead.
         EXPECT_EQ(row(d, 255), (std::vector<int>{0, 0, 0, 0}));
       }},
      {"7500 K pair of the last preset", kProcessing, 0x010E, 3, 2, u16s(true, {700, 300}), nullptr,
       [](const corvid_data_t& d, bool) {
         EXPECT_EQ(row(d, 11), (std::vector<int>{700, 0, 300, 0}));
         // Tag 0x010E is 12 past 0x0102, hence row 12.
         EXPECT_EQ(ct(d, 12), (std::vector<float>{7500, 700, 0, 300, 0}));
       }},
      {"custom pair 0x0111", kProcessing, 0x0111, 3, 2, u16s(true, {9, 8}), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_EQ(row(d, 92), (std::vector<int>{9, 0, 8, 0})); }},
      {"green of the first preset", kProcessing, 0x0112, 3, 1, u16s(true, {260}), nullptr,
       [](const corvid_data_t& d, bool) {
         // A green entry holds one value, which goes to both green slots. Red and blue are left as
         // they were.
         EXPECT_EQ(row(d, 82), (std::vector<int>{0, 260, 0, 260}));
         // The first preset has no temperature, so the green must not appear in the table's first
         // row.
         EXPECT_EQ(ct(d, 0), (std::vector<float>{0, 0, 0, 0, 0}));
       }},
      {"green of the 3300 K preset", kProcessing, 0x0114, 3, 1, u16s(true, {261}), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_EQ(ct(d, 2), (std::vector<float>{0, 0, 261, 0, 261})); }},
      {"green level reaches the flash and custom presets that are set", kProcessing, 0x011F, 3, 1, u16s(true, {262}),
       [](Corvid& c) {
         // A nonzero red is what makes a preset count as set. Using the row number as the red lets
         // each row be recognised in the check.
         for (int p : {4, 91, 92, 93}) c.imgdata.color.wb_presets[p][0] = p;
         // Rows 89 and 94 lie just outside the custom presets 90 to 93. They are set as well, so
         // only their position can keep the green out of them.
         c.imgdata.color.wb_presets[89][0] = 89;
         c.imgdata.color.wb_presets[94][0] = 94;
       },
       [](const corvid_data_t& d, bool) {
         // For row 91 this wants {91, 262, 0, 262}: the red from the hook, the new green twice,
         // and blue untouched.
         for (int p : {4, 91, 92, 93}) EXPECT_EQ(row(d, p), (std::vector<int>{p, 262, 0, 262})) << p;
         // A preset that is not set stays empty; presets outside the list keep their green.
         EXPECT_EQ(row(d, 90), (std::vector<int>{0, 0, 0, 0}));
         EXPECT_EQ(row(d, 89), (std::vector<int>{89, 0, 0, 0}));
         EXPECT_EQ(row(d, 94), (std::vector<int>{94, 0, 0, 0}));
       }},
      {"green level reaches the first custom preset when it is set", kProcessing, 0x011F, 3, 1, u16s(true, {263}),
       [](Corvid& c) { c.imgdata.color.wb_presets[90][0] = 5; },
       [](const corvid_data_t& d, bool) {
         // Together with the case above, this shows that preset 90 belongs to the list and is
         // filled only when it is set.
         EXPECT_EQ(row(d, 90), (std::vector<int>{5, 263, 0, 263}));
         // The flash preset was not set here, so it must stay empty although it is on the list.
         EXPECT_EQ(row(d, 4), (std::vector<int>{0, 0, 0, 0}));
       }},
      {"flash levels", kProcessing, 0x0121, 3, 2, u16s(true, {600, 500, 7, 7}), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_EQ(row(d, 4), (std::vector<int>{600, 0, 500, 0})); }},
      {"flash levels of four values", kProcessing, 0x0121, 3, 4, u16s(true, {600, 500, 7, 8}), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_EQ(row(d, 4), (std::vector<int>{600, 7, 500, 8})); }},
      {"camera matrix", kProcessing, 0x0200, 3, 9, u16s(true, {512, 0, 0, 0, 256, 0, 0, 0, 128}),
       [](Corvid& c) { c.imgdata.makernotes.olympus.color_space = 0; },
       [](const corvid_data_t& d, bool camera) {
         // The matrix entries are in units of 1/256 too: 512 gives 2 and 128 gives 0.5. The hook
         // sets colour space 0 first.
         EXPECT_FLOAT_EQ(d.color.camera_matrix[0][0], camera ? 2.f : 0.f);
         EXPECT_FLOAT_EQ(d.color.camera_matrix[2][2], camera ? 0.5f : 0.f);
       }},
      {"camera matrix of a rewritten file", kProcessing, 0x0200, 3, 9, u16s(true, {512, 0, 0, 0, 256, 0, 0, 0, 128}),
       [](Corvid& c) {
         c.imgdata.makernotes.olympus.color_space = 0;
         // This software name marks the file as rewritten. The matrix is then ignored even in the
         // camera's own note.
         strcpy(c.imgdata.identity.software, "v757-71");
       },
       [](const corvid_data_t& d, bool) { EXPECT_FLOAT_EQ(d.color.camera_matrix[0][0], 0.f); }},
      {"used levels of an S0010 body set every green", kProcessing, 0x0101, 3, 2, u16s(true, {1, 1}),
       [](Corvid& c) { c.unpacker_data.olympus_type_id = camera_code_value("S0010"); },
       [](const corvid_data_t& d, bool) {
         // On this body the entry for the used levels sets both greens of the presets to 256. Rows
         // 0 and 255 are the two ends of the table.
         EXPECT_EQ(row(d, 0), (std::vector<int>{0, 256, 0, 256}));
         EXPECT_EQ(row(d, 255), (std::vector<int>{0, 256, 0, 256}));
         // The temperature table gets the same greens, but its temperatures stay at 0.
         EXPECT_EQ(ct(d, 63), (std::vector<float>{0, 0, 256, 0, 256}));
       }},
      {"used levels of another body", kProcessing, 0x0101, 3, 2, u16s(true, {1, 1}),
       [](Corvid& c) { c.unpacker_data.olympus_type_id = camera_code_value("S0011"); },
       [](const corvid_data_t& d, bool) { EXPECT_EQ(row(d, 0), (std::vector<int>{0, 0, 0, 0})); }},
  });
}

// Sizes, bit depth and decoder parameters are taken from the camera's own note alone; the aspect
// frame and the temperature are taken from both kinds.
TEST(OlympusImageProcessing, SizesBitsAspectsAndTemperature) {
  // An unset crop has 0xFFFF for its left and top but 0 for its width and height, since 0 is a
  // valid position. A temperature up to 60 is Celsius and a higher one Fahrenheit, so 61 gives (61
  // - 32) / 1.8 = 16.1. A stored 100 means no reading and gives -1000, not 37.8.
  runCases({
      {"valid bits", kProcessing, 0x0611, 3, 1, u16s(true, {12}), nullptr,
       [](const corvid_data_t& d, bool camera) { EXPECT_EQ(d.makernotes.olympus.valid_bits, camera ? 12 : 0); }},
      {"crop left", kProcessing, 0x0612, 3, 1, u16s(true, {8}), nullptr,
       [](const corvid_data_t& d, bool camera) { EXPECT_EQ(d.sizes.raw_inset_crops[0].left, camera ? 8 : 0xFFFF); }},
      {"crop top", kProcessing, 0x0613, 3, 1, u16s(true, {6}), nullptr,
       [](const corvid_data_t& d, bool camera) { EXPECT_EQ(d.sizes.raw_inset_crops[0].top, camera ? 6 : 0xFFFF); }},
      {"crop width", kProcessing, 0x0614, 3, 1, u16s(true, {5184}), nullptr,
       [](const corvid_data_t& d, bool camera) { EXPECT_EQ(d.sizes.raw_inset_crops[0].width, camera ? 5184 : 0); }},
      {"crop height", kProcessing, 0x0615, 3, 1, u16s(true, {3888}), nullptr,
       [](const corvid_data_t& d, bool camera) { EXPECT_EQ(d.sizes.raw_inset_crops[0].height, camera ? 3888 : 0); }},
      {"decoder parameter 0x0649", kProcessing, 0x0649, 3, 1, u16s(true, {33}), nullptr,
       [](const corvid_data_t& d, bool camera) { EXPECT_EQ(d.makernotes.olympus.k_base_short, camera ? 33 : 0); }},
      {"decoder parameter 0x0650", kProcessing, 0x0650, 3, 1, u16s(true, {34}), nullptr,
       [](const corvid_data_t& d, bool camera) { EXPECT_EQ(d.makernotes.olympus.k_sub_short, camera ? 34 : 0); }},
      {"decoder parameter 0x0653", kProcessing, 0x0653, 3, 1, u16s(true, {35}), nullptr,
       [](const corvid_data_t& d, bool camera) { EXPECT_EQ(d.makernotes.olympus.header_bytes, camera ? 35 : 0); }},
      {"aspect frame", kProcessing, 0x1113, 3, 4, u16s(true, {0, 0, 5183, 3887}), nullptr,
       [](const corvid_data_t& d, bool) {
         // The four numbers are kept in stored order, with no size worked out from them.
         const unsigned short* f = d.makernotes.olympus.aspect_frame;
         EXPECT_EQ(std::vector<unsigned short>(f, f + 4), (std::vector<unsigned short>{0, 0, 5183, 3887}));
       }},
      {"temperature in Celsius", kProcessing, 0x1306, 3, 1, u16s(true, {41}), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_FLOAT_EQ(d.makernotes.common.camera_temperature, 41.f); }},
      {"temperature in Fahrenheit", kProcessing, 0x1306, 3, 1, u16s(true, {104}), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_FLOAT_EQ(d.makernotes.common.camera_temperature, 40.f); }},
      {"temperature of 60 is Celsius", kProcessing, 0x1306, 3, 1, u16s(true, {60}), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_FLOAT_EQ(d.makernotes.common.camera_temperature, 60.f); }},
      {"temperature of 61 is Fahrenheit", kProcessing, 0x1306, 3, 1, u16s(true, {61}), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_NEAR(d.makernotes.common.camera_temperature, 16.11111f, 1e-4); }},
      {"temperature 100 is none", kProcessing, 0x1306, 3, 1, u16s(true, {100}), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_FLOAT_EQ(d.makernotes.common.camera_temperature, -1000.f); }},
      {"temperature above the ambient for a D4593", kProcessing, 0x1306, 3, 1, u16s(true, {5}),
       [](Corvid& c) {
         // This body stores the difference from the ambient temperature, so a stored 5 with an
         // ambient 20 gives 25. Both the body and the ambient temperature have to be known before
         // the entry is read.
         c.unpacker_data.olympus_type_id = camera_code_value("D4593");
         c.imgdata.makernotes.common.exif_ambient_temperature = 20;
       },
       [](const corvid_data_t& d, bool) { EXPECT_FLOAT_EQ(d.makernotes.common.camera_temperature, 25.f); }},
  });
}

// Two code bytes together choose the aspect, expressed as width over height times 1000 and cut to
// a whole number: 4:3 is 1333 and 16:9 is 1777.
TEST(OlympusImageProcessing, AspectCodes) {
  struct Case {
    // Neither byte is enough alone: 1 with 1 gives 1333, 1 with 4 gives 1000, and 1 with 3 is not
    // a known pair and gives 1.
    uint8_t a, b;
    unsigned short aspect;
  } cases[] = {{2, 1, 1500}, {2, 2, 1500}, {1, 1, 1333}, {9, 1, 1333}, {1, 4, 1000}, {4, 1, 1000},
               {4, 4, 1000}, {3, 1, 1777}, {3, 3, 1777}, {5, 5, 1250}, {6, 6, 1166}, {7, 7, 1200},
               {8, 8, 1400}, {1, 3, 1},    {0, 0, 1}};
  for (const Case& c : cases) {
    // The casts make the codes print as numbers; a uint8_t would be printed as a character.
    SCOPED_TRACE(testing::Message() << int(c.a) << "/" << int(c.b));
    NoteRun r({c.a, c.b, 0, 0, 0, 0, 0, 0}, "OLYMPUS IMAGING CORP.", "E-M1");
    r->internal_data.input->seek(0, SEEK_SET);
    r->parseOlympus_ImageProcessing(0x1112, 7, 2, 0);
    EXPECT_EQ(r->imgdata.sizes.raw_aspect, c.aspect);
  }
}

// The raw-information tags fill presets from two separate ranges, 0x0120 to 0x0124 and 0x0130 to
// 0x0133. A tag between them, such as 0x0125, must not fill any. Levels from a file with the
// rewriting software's name are ignored.
TEST(OlympusRawInfo, PresetLevelsAndCrop) {
  runCases({
      {"first preset of the first range", kRawInfo, 0x0120, 3, 2, u16s(true, {400, 500}), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_EQ(row(d, 11), (std::vector<int>{400, 0, 500, 0})); }},
      {"last of the first range", kRawInfo, 0x0124, 3, 2, u16s(true, {401, 501}), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_EQ(row(d, 64), (std::vector<int>{401, 0, 501, 0})); }},
      {"first of the second range", kRawInfo, 0x0130, 3, 2, u16s(true, {402, 502}), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_EQ(row(d, 12), (std::vector<int>{402, 0, 502, 0})); }},
      {"last of the second range", kRawInfo, 0x0133, 3, 2, u16s(true, {403, 503}), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_EQ(row(d, 15), (std::vector<int>{403, 0, 503, 0})); }},
      {"between the ranges", kRawInfo, 0x0125, 3, 2, u16s(true, {404, 504}), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_EQ(row(d, 15), (std::vector<int>{0, 0, 0, 0})); }},
      {"levels used set every green", kRawInfo, 0x0110, 3, 2, u16s(true, {405, 505}), nullptr,
       [](const corvid_data_t& d, bool) {
         // With exactly two values the entry fills preset 82 and sets the greens to 256, its own
         // included.
         EXPECT_EQ(row(d, 82), (std::vector<int>{405, 256, 505, 256}));
         // Row 0 received no red or blue, so the 256s there show that the greens were set across
         // the table and not only in preset 82.
         EXPECT_EQ(row(d, 0), (std::vector<int>{0, 256, 0, 256}));
       }},
      {"levels used of three values", kRawInfo, 0x0110, 3, 3, u16s(true, {405, 505, 1}), nullptr,
       [](const corvid_data_t& d, bool) {
         // With a count of 3 the red and blue are still read, but the greens are not set, neither
         // here nor in the other presets.
         EXPECT_EQ(row(d, 82), (std::vector<int>{405, 0, 505, 0}));
         EXPECT_EQ(row(d, 0), (std::vector<int>{0, 0, 0, 0}));
       }},
      {"levels of a rewritten file are not the camera's", kRawInfo, 0x0120, 3, 2, u16s(true, {400, 500}),
       [](Corvid& c) { strcpy(c.imgdata.identity.software, "v757-71"); },
       [](const corvid_data_t& d, bool) { EXPECT_EQ(row(d, 11), (std::vector<int>{0, 0, 0, 0})); }},
      {"crop left", kRawInfo, 0x0612, 3, 1, u16s(true, {8}), nullptr,
       [](const corvid_data_t& d, bool camera) { EXPECT_EQ(d.sizes.raw_inset_crops[0].left, camera ? 8 : 0xFFFF); }},
      {"crop height", kRawInfo, 0x0615, 3, 1, u16s(true, {3888}), nullptr,
       [](const corvid_data_t& d, bool camera) { EXPECT_EQ(d.sizes.raw_inset_crops[0].height, camera ? 3888 : 0); }},
  });
}


// Every white-balance entry of the two directories lands in the preset its
// tag names (none for the pairs of a temperature alone) and, for the
// image-processing pairs of a known temperature, in that temperature's row.
TEST(OlympusImageProcessing, EveryWhiteBalanceTagFillsThePresetAndTemperatureItNames) {
  // Counts the presets with at least one nonzero level. Comparing this with 0 or 1 catches a level
  // written to any other row, which a look at the wanted row alone would miss.
  auto presets_set = [](const corvid_data_t& d) {
    int n = 0;
    for (const auto& p : d.color.wb_presets) n += p[0] || p[1] || p[2] || p[3];
    return n;
  };
  // Parses one entry of 16-bit values on a fresh object, from the camera's own note, and passes
  // the result to the check. Values beyond the count may be given on purpose.
  auto run = [](Dir dir, unsigned tag, unsigned count, const std::vector<uint16_t>& v,
                const std::function<void(const corvid_data_t&)>& check) {
    std::vector<uint8_t> file = u16s(true, v);
    file.resize(file.size() + 64, 0);
    NoteRun r(file, "OLYMPUS IMAGING CORP.", "E-M1");
    r->unpacker_data.byte_order = 0x4949;
    r->internal_data.input->seek(0, SEEK_SET);
    if (dir == kRawInfo)
      r->parseOlympus_RawInfo(tag, 3, count, 0);
    else
      r->parseOlympus_ImageProcessing(tag, 3, count, 0);
    check(r->imgdata);
  };
  // Indexed by the tag's distance from 0x0102, so the order of the rows carries meaning. A
  // temperature of 0 means that the pair has none. The green entries below use the first 13 rows
  // of the same table.
  const struct {
    int code, temperature;  // code 256: no preset
  } pairs[] = {{82, 0},     {3, 3000},   {256, 3300}, {256, 3600}, {256, 3900}, {14, 4000},
               {256, 4300}, {12, 4500},  {256, 4800}, {9, 5300},   {10, 6000},  {13, 6600},
               {11, 7500},  {90, 0},     {91, 0},     {92, 0}};
  // Sixteen pairs, tags 0x0102 to 0x0111.
  for (unsigned k = 0; k < 16; k++) {
    SCOPED_TRACE(testing::Message() << "pair tag 0x" << std::hex << 0x0102 + k);
    const int code = pairs[k].code, temperature = pairs[k].temperature;
    // The file holds four values both times. With a count of 2 the greens 256 and 257 are there to
    // be read but must stay out of the result.
    for (unsigned count : {2u, 4u})
      run(kProcessing, 0x0102 + k, count, {300, 600, 256, 257}, [&](const corvid_data_t& d) {
        const bool four = count == 4;
        // Code 256 lies beyond the table, so for those pairs no preset at all may be filled.
        EXPECT_EQ(presets_set(d), code == 256 ? 0 : 1);
        // For 0x0103 with four values this is {300, 256, 600, 257} in row 3; with two values the
        // greens are 0.
        if (code != 256) EXPECT_EQ(row(d, code), (std::vector<int>{300, four ? 256 : 0, 600, four ? 257 : 0}));
        // A pair without a temperature leaves its whole row empty, levels included, and not just
        // the first number.
        const std::vector<float> want = temperature ? std::vector<float>{(float)temperature, 300, four ? 256.f : 0,
                                                                         600, four ? 257.f : 0}
                                                    : std::vector<float>{0, 0, 0, 0, 0};
        // The row is the pair's index, so 0x0103 is looked up in row 1 and 0x010E in row 12.
        EXPECT_EQ(ct(d, (int)k), want);
      });
  }
  // Tags 0x0112 to 0x011E match the first 13 pairs one to one. The custom presets behind them
  // share the single tag 0x011F, which has cases of its own above.
  for (unsigned k = 0; k < 13; k++) {
    SCOPED_TRACE(testing::Message() << "green tag 0x" << std::hex << 0x0112 + k);
    const int code = pairs[k].code;
    run(kProcessing, 0x0112 + k, 1, {262}, [&](const corvid_data_t& d) {
      EXPECT_EQ(presets_set(d), code == 256 ? 0 : 1);
      if (code != 256) EXPECT_EQ(row(d, code), (std::vector<int>{0, 262, 0, 262}));
      // The green goes in without a temperature, so the first number stays 0. Row 0 belongs to the
      // preset without a temperature and is not written at all.
      EXPECT_EQ(ct(d, (int)k), k ? (std::vector<float>{0, 0, 262, 0, 262}) : (std::vector<float>{0, 0, 0, 0, 0}));
    });
  }
  // The presets of these tags follow no formula, so each pair of tag and row is written out.
  const struct {
    unsigned tag;
    int code;
  } raw_info[] = {{0x0120, 11}, {0x0121, 10}, {0x0122, 9},  {0x0123, 3},  {0x0124, 64},
                  {0x0130, 12}, {0x0131, 13}, {0x0132, 14}, {0x0133, 15}};
  for (const auto& t : raw_info) {
    SCOPED_TRACE(testing::Message() << "raw information tag 0x" << std::hex << t.tag);
    run(kRawInfo, t.tag, 2, {410, 510}, [&](const corvid_data_t& d) {
      // Exactly one preset may be filled; a second one would mean that the levels were spread to
      // another row.
      EXPECT_EQ(presets_set(d), 1);
      EXPECT_EQ(row(d, t.code), (std::vector<int>{410, 0, 510, 0}));
    });
  }
}

// Each one-value entry of the main note reads its own value and nothing
// after it: what follows in the file (here a run of other values) changes
// nothing.
TEST(OlympusMainNote, EachOneValueEntryReadsOnlyItsValue) {
  // Tags above 0xFFFF name an entry of a sub-directory: 0x20300108 is entry 0x0108 of directory
  // 0x2030. They go through the same main parser as the plain ones.
  const unsigned tags[] = {0x1007, 0x1008, 0x100B, 0x100D, 0x100E, 0x1017, 0x1018, 0x102C,
                           0x1038, 0x103B, 0x103C, 0x20300108, 0x20310109, 0x20500209, 0x20500300,
                           0x20500301, 0x20500303, 0x20500304, 0x20500308};
  // The entry's own value is 3, followed by eight copies of the given number. The run is returned
  // through a pointer, so its data outlives the lambda and two runs can be compared.
  auto run = [](unsigned tag, uint16_t after) {
    std::vector<uint8_t> file = u16s(true, {3, after, after, after, after, after, after, after, after});
    file.resize(file.size() + 64, 0);
    auto r = std::make_unique<NoteRun>(file, "OLYMPUS IMAGING CORP.", "E-M1");
    (*r)->unpacker_data.byte_order = 0x4949;
    (*r)->internal_data.input->seek(0, SEEK_SET);
    (*r)->parseOlympusMakernotes(kBase, tag, 3, 1, 0);
    return r;
  };
  for (unsigned tag : tags) {
    SCOPED_TRACE(testing::Message() << "tag 0x" << std::hex << tag);
    // The two files differ only behind the first value, so a difference in the results can come
    // only from reading too far.
    auto alone = run(tag, 0), followed = run(tag, 77);
    const corvid_data_t& a = (*alone)->imgdata;
    const corvid_data_t& f = (*followed)->imgdata;
    // The records are compared byte by byte, so a stray write is found without naming the field.
    // This needs both objects to start out identical, padding included.
    EXPECT_EQ(std::memcmp(&a.makernotes.olympus, &f.makernotes.olympus, sizeof a.makernotes.olympus), 0);
    EXPECT_EQ(std::memcmp(&a.makernotes.common, &f.makernotes.common, sizeof a.makernotes.common), 0);
    EXPECT_EQ(std::memcmp(&a.shooting, &f.shooting, sizeof a.shooting), 0);
    // The red and blue balance tags write here, outside the three records compared above.
    EXPECT_EQ(std::memcmp(a.color.camera_multipliers, f.color.camera_multipliers, sizeof a.color.camera_multipliers), 0);
    EXPECT_EQ(std::memcmp(a.color.camera_matrix, f.color.camera_matrix, sizeof a.color.camera_matrix), 0);
  }
}

// The focus and zoom step entries exist twice. Those of the note itself fill a field only while it
// is not set, whereas those of the focus information directory (0x2050) replace what is there.
TEST(OlympusMainNote, EntriesOfTheNoteAndItsFocusDirectory) {
  // The aperture is 2^(value/2): 4/1 gives 4. The range ends at 128 on either side, so -128 still
  // gives 2^-64 while 129 leaves 0. The focus distance beyond its range is reported as -1.
  runCases({
      {"special mode", kMain, 0x0200, 4, 3, u32s(true, {2, 255, 7}), nullptr,
       [](const corvid_data_t& d, bool) {
         // A stored 255 is expected back as -1, while 2 and 7 come back unchanged.
         const int* m = d.makernotes.olympus.special_mode;
         EXPECT_EQ(std::vector<int>(m, m + 3), (std::vector<int>{2, -1, 7}));
       }},
      {"serial", kMain, 0x0404, 2, 10, text("K12345678", 10), nullptr,
       [](const corvid_data_t& d, bool camera) { EXPECT_STREQ(d.shooting.body_serial, camera ? "K12345678" : ""); }},
      {"second serial", kMain, 0x101A, 2, 10, text("K87654321", 10), nullptr,
       [](const corvid_data_t& d, bool camera) { EXPECT_STREQ(d.shooting.body_serial, camera ? "K87654321" : ""); }},
      {"serial already known", kMain, 0x0404, 2, 10, text("K12345678", 10),
       [](Corvid& c) { strcpy(c.imgdata.shooting.body_serial, "X1"); },
       [](const corvid_data_t& d, bool) { EXPECT_STREQ(d.shooting.body_serial, "X1"); }},
      {"aperture value", kMain, 0x1002, 5, 1, u32s(true, {4, 1}), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_FLOAT_EQ(d.lens.makernotes.cur_ap, 4.f); }},
      {"aperture value out of range", kMain, 0x1002, 5, 1, u32s(true, {129, 1}), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_FLOAT_EQ(d.lens.makernotes.cur_ap, 0.f); }},
      {"aperture value at the range's end", kMain, 0x1002, 10, 1, u32s(true, {0xFFFFFF80u, 1}), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_FLOAT_EQ(d.lens.makernotes.cur_ap, (float)std::pow(2.0, -64)); }},
      {"sensor temperature", kMain, 0x1007, 3, 1, u16s(true, {33}), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_FLOAT_EQ(d.makernotes.common.sensor_temperature, 33.f); }},
      {"lens temperature", kMain, 0x1008, 3, 1, u16s(true, {34}), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_FLOAT_EQ(d.makernotes.common.lens_temperature, 34.f); }},
      {"focus mode 1 is stored as 10", kMain, 0x100B, 3, 1, u16s(true, {1}), nullptr,
       [](const corvid_data_t& d, bool) {
         // Mode 1 of this older entry is stored as 10, so that it is not taken for mode 1 of the
         // camera settings. Mode 3 below keeps its number.
         EXPECT_EQ(d.makernotes.olympus.focus_mode[0], 10);
         // The general shooting record gets the converted number as well, not the stored 1.
         EXPECT_EQ(d.shooting.focus_mode, 10);
       }},
      {"focus mode", kMain, 0x100B, 3, 1, u16s(true, {3}), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_EQ(d.makernotes.olympus.focus_mode[0], 3); }},
      {"focus mode already set", kMain, 0x100B, 3, 1, u16s(true, {3}),
       [](Corvid& c) { c.imgdata.makernotes.olympus.focus_mode[0] = 2; },
       [](const corvid_data_t& d, bool) { EXPECT_EQ(d.makernotes.olympus.focus_mode[0], 2); }},
      {"zoom steps", kMain, 0x100D, 3, 1, u16s(true, {40}), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_EQ(d.makernotes.olympus.zoom_step_count, 40); }},
      {"zoom steps already set", kMain, 0x100D, 3, 1, u16s(true, {40}),
       [](Corvid& c) { c.imgdata.makernotes.olympus.zoom_step_count = 4; },
       [](const corvid_data_t& d, bool) { EXPECT_EQ(d.makernotes.olympus.zoom_step_count, 4); }},
      {"focus steps", kMain, 0x100E, 3, 1, u16s(true, {41}), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_EQ(d.makernotes.olympus.focus_step_count, 41); }},
      {"focus steps already set", kMain, 0x100E, 3, 1, u16s(true, {41}),
       [](Corvid& c) { c.imgdata.makernotes.olympus.focus_step_count = 4; },
       [](const corvid_data_t& d, bool) { EXPECT_EQ(d.makernotes.olympus.focus_step_count, 4); }},
      {"focus step at infinity", kMain, 0x103B, 3, 1, u16s(true, {42}), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_EQ(d.makernotes.olympus.focus_step_infinity, 42); }},
      {"focus step at infinity already set", kMain, 0x103B, 3, 1, u16s(true, {42}),
       [](Corvid& c) { c.imgdata.makernotes.olympus.focus_step_infinity = 4; },
       [](const corvid_data_t& d, bool) { EXPECT_EQ(d.makernotes.olympus.focus_step_infinity, 4); }},
      {"near focus step", kMain, 0x103C, 3, 1, u16s(true, {43}), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_EQ(d.makernotes.olympus.focus_step_near, 43); }},
      {"near focus step already set", kMain, 0x103C, 3, 1, u16s(true, {43}),
       [](Corvid& c) { c.imgdata.makernotes.olympus.focus_step_near = 4; },
       [](const corvid_data_t& d, bool) { EXPECT_EQ(d.makernotes.olympus.focus_step_near, 4); }},
      {"red balance", kMain, 0x1017, 3, 1, u16s(true, {512}), nullptr,
       [](const corvid_data_t& d, bool camera) { EXPECT_FLOAT_EQ(d.color.camera_multipliers[0], camera ? 2.f : 0.f); }},
      {"blue balance", kMain, 0x1018, 3, 1, u16s(true, {384}), nullptr,
       [](const corvid_data_t& d, bool camera) { EXPECT_FLOAT_EQ(d.color.camera_multipliers[2], camera ? 1.5f : 0.f); }},
      {"valid bits", kMain, 0x102C, 3, 1, u16s(true, {12}), nullptr,
       [](const corvid_data_t& d, bool camera) { EXPECT_EQ(d.makernotes.olympus.valid_bits, camera ? 12 : 0); }},
      {"AF result", kMain, 0x1038, 3, 1, u16s(true, {5}), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_EQ(d.makernotes.olympus.af_result, 5); }},
      // A fifth value follows the four levels: it is no red balance.
      {"black levels", kMain, 0x1012, 3, 5, u16s(true, {64, 65, 66, 67, 512}), nullptr,
       [](const corvid_data_t& d, bool camera) {
         // The last two levels change places: the stored 64, 65, 66, 67 become {64, 65, 67, 66}. A
         // note kept by a DNG must leave the table at zero.
         const unsigned* b = d.color.black_table;
         EXPECT_EQ(std::vector<unsigned>(b, b + 4),
                   camera ? (std::vector<unsigned>{64, 65, 67, 66}) : (std::vector<unsigned>{0, 0, 0, 0}));
         // The 512 behind the four levels would give a red multiplier of 2 if the reader went on
         // past them.
         EXPECT_FLOAT_EQ(d.color.camera_multipliers[0], 0.f);
       }},
      {"colour matrix of sRGB", kMain, 0x1011, 3, 9, u16s(true, {512, 0xFF00, 0, 0, 256, 0, 0, 0, 128}),
       [](Corvid& c) { c.imgdata.makernotes.olympus.color_space = 0; },
       [](const corvid_data_t& d, bool camera) {
         // Colour space 0, set by the hook, sends the matrix to camera_matrix.
         EXPECT_FLOAT_EQ(d.color.camera_matrix[0][0], camera ? 2.f : 0.f);
         // The elements are signed: 0xFF00 is -256, which over 256 gives -1.
         EXPECT_FLOAT_EQ(d.color.camera_matrix[0][1], camera ? -1.f : 0.f);
         EXPECT_FLOAT_EQ(d.color.camera_matrix[2][2], camera ? 0.5f : 0.f);
         // The matrix goes to one destination only, so the correction matrix must stay empty here.
         EXPECT_FLOAT_EQ(d.color.color_correction_matrix[0][0], 0.f);
       }},
      {"correction matrix of another space", kMain, 0x1011, 3, 9, u16s(true, {512, 0, 0, 0, 256, 0, 0, 0, 128}),
       [](Corvid& c) { c.imgdata.makernotes.olympus.color_space = 1; },
       [](const corvid_data_t& d, bool camera) {
         // With colour space 1 the same tag fills the correction matrix instead, in the same units
         // of 1/256.
         EXPECT_FLOAT_EQ(d.color.color_correction_matrix[0][0], camera ? 2.f : 0.f);
         EXPECT_FLOAT_EQ(d.color.color_correction_matrix[2][2], camera ? 0.5f : 0.f);
         // The camera matrix must stay empty, the mirror image of the sRGB case.
         EXPECT_FLOAT_EQ(d.color.camera_matrix[0][0], 0.f);
       }},
      {"matrix of a rewritten file", kMain, 0x1011, 3, 9, u16s(true, {512, 0, 0, 0, 256, 0, 0, 0, 128}),
       [](Corvid& c) {
         // Colour space 0 would normally send the matrix to camera_matrix, so only the software
         // name can be what stops it.
         c.imgdata.makernotes.olympus.color_space = 0;
         strcpy(c.imgdata.identity.software, "v757-71");
       },
       [](const corvid_data_t& d, bool) { EXPECT_FLOAT_EQ(d.color.camera_matrix[0][0], 0.f); }},
      {"raw development colour space", kMain, 0x20300108, 3, 1, u16s(true, {2}), nullptr,
       [](const corvid_data_t& d, bool camera) { EXPECT_EQ(d.makernotes.common.color_space, camera ? 4 : 0xFFFF); }},
      {"second raw development colour space", kMain, 0x20310109, 3, 1, u16s(true, {1}), nullptr,
       [](const corvid_data_t& d, bool camera) { EXPECT_EQ(d.makernotes.common.color_space, camera ? 2 : 0xFFFF); }},
      {"auto focus", kMain, 0x20500209, 3, 1, u16s(true, {1}), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_EQ(d.makernotes.olympus.auto_focus, 1); }},
      {"focus information: zoom steps", kMain, 0x20500300, 3, 1, u16s(true, {50}),
       [](Corvid& c) { c.imgdata.makernotes.olympus.zoom_step_count = 4; },
       [](const corvid_data_t& d, bool) { EXPECT_EQ(d.makernotes.olympus.zoom_step_count, 50); }},
      {"focus information: focus steps", kMain, 0x20500301, 3, 1, u16s(true, {51}),
       [](Corvid& c) { c.imgdata.makernotes.olympus.focus_step_count = 4; },
       [](const corvid_data_t& d, bool) { EXPECT_EQ(d.makernotes.olympus.focus_step_count, 51); }},
      {"focus information: infinity", kMain, 0x20500303, 3, 1, u16s(true, {52}),
       [](Corvid& c) { c.imgdata.makernotes.olympus.focus_step_infinity = 4; },
       [](const corvid_data_t& d, bool) { EXPECT_EQ(d.makernotes.olympus.focus_step_infinity, 52); }},
      {"focus information: near", kMain, 0x20500304, 3, 1, u16s(true, {53}),
       [](Corvid& c) { c.imgdata.makernotes.olympus.focus_step_near = 4; },
       [](const corvid_data_t& d, bool) { EXPECT_EQ(d.makernotes.olympus.focus_step_near, 53); }},
      {"focus distance beyond the range", kMain, 0x20500305, 4, 2, u32s(true, {0x7F000000u, 1}), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_EQ(d.makernotes.olympus.focus_distance, -1.0); }},
      {"AF point", kMain, 0x20500308, 3, 1, u16s(true, {9}), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_EQ(d.makernotes.olympus.af_point, 9); }},
  });
}

// The sensor temperature of the focus information: raw for the D4040, the
// S0036 and entries of more than one value; else degrees below 200 and a
// linear scale above.
TEST(OlympusMainNote, SensorTemperatureByBody) {
  struct Case {
    const char* body;
    // A count other than 1 switches the conversion off: 300 with count 2 stays 300 even on a body
    // that otherwise uses the scale.
    unsigned count;
    uint16_t stored;
    // On the scale a stored 200 gives 200 x -0.120228 + 86.47496, about 62.4, while 199 is still
    // taken as degrees. A stored 0 and 0x8000, the lowest signed value, both give -1000.
    float want;
  } cases[] = {{"D4040", 1, 300, 300.f},   {"S0036", 1, 300, 300.f},     {"E0001", 2, 300, 300.f},
               {"E0001", 1, 199, 199.f},   {"E0001", 1, 200, (float)(200 * -0.120228 + 86.47496)},
               {"E0001", 1, 0, -1000.f},   {"E0001", 1, 0x8000, -1000.f}, {"", 1, 50, -1000.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.body << " " << c.count << " " << c.stored);
    // The value is written twice, so that an entry with a count of 2 has a second value to read.
    NoteRun r(cat(u16s(true, {c.stored, c.stored}), std::vector<uint8_t>(8, 0)), "OLYMPUS IMAGING CORP.", "E-M1");
    r->unpacker_data.byte_order = 0x4949;
    // An empty name leaves the body code at 0. The last case expects no temperature for such an
    // unknown body, although 50 would be a plausible reading.
    r->unpacker_data.olympus_type_id = c.body[0] ? camera_code_value(c.body) : 0;
    r->internal_data.input->seek(0, SEEK_SET);
    r->parseOlympusMakernotes(kBase, 0x20501500, 8, c.count, 0);
    EXPECT_FLOAT_EQ(r->imgdata.makernotes.common.sensor_temperature, c.want);
  }
}

// The body code of tag 0x0207 gives the body's format and mount.
TEST(OlympusMainNote, CameraTypeGivesFormatAndMount) {
  struct Case {
    const char* type;
    // In the lens mount column -1 means that the entry must not touch the field, which then still
    // has its starting value of 0.
    int format, mount, lens_mount;  // -1: unset
  } cases[] = {{"S0003", 8, 9, -1},  {"S0018", 8, 9, -1},  {"S0023", 8, 9, -1},  {"S0033", 8, 9, -1},
               {"S0019", 8, 10, -1}, {"S0002", 8, 10, -1}, {"D4540", 8, 10, -1}, {"K0055", 8, 10, -1},
               {"D4546", 6, 43, 43}, {"D4605", 6, 43, 43}, {"D4531", 7, 43, 43}, {"D4572", 7, 43, 43},
               {"D4000", 0, 43, 43}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // The value is the five characters of the code and a terminating zero, which makes the count
    // of 6 passed below.
    NoteRun r(cat(text(c.type, 6), std::vector<uint8_t>(8, 0)), "OLYMPUS IMAGING CORP.", "E-M1");
    r->internal_data.input->seek(0, SEEK_SET);
    r->parseOlympusMakernotes(kBase, 0x0207, 2, 6, 0);
    const corvid_makernotes_lens_t& L = r->imgdata.lens.makernotes;
    // The code is kept in the unpacker's data as well, where entries read later, such as the
    // sensor temperature, look it up.
    EXPECT_EQ(r->unpacker_data.olympus_type_id, camera_code_value(c.type));
    EXPECT_EQ(L.cam_id, camera_code_value(c.type));
    EXPECT_EQ(L.camera_format, c.format);
    EXPECT_EQ(L.camera_mount, c.mount);
    // Bodies with mount 43 must report the same mount for the lens. For those with mounts 9 and 10
    // the entry says nothing about the lens attached.
    if (c.lens_mount >= 0) EXPECT_EQ(L.lens_mount, c.lens_mount);
    else EXPECT_EQ(L.lens_mount, 0);
  }
}

}  // namespace
}  // namespace makernotes_olympus_entries_test
