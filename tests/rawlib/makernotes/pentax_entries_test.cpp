// Pentax maker-note entries one at a time, each read from a value at the
// start of a file: the crop, AF points of every form, the white-balance
// presets and the plain settings.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/rawlib/makernote_fixture.h"

namespace makernotes_pentax_entries_test {

namespace {

using kmo::test::cat;
using kmo::test::NoteRun;
using kmo::test::u16s;
using kmo::test::u32s;

// Feeds a single entry straight to the Pentax parser, with no note header or directory around it.
// What those would have supplied, the byte order and the body's ID, is therefore set by hand;
// 0x4D4D is "MM", so values must be built big-endian with u16s(false, ...) or u32s(false, ...).
// af_points_before seeds the AF field, so a test can tell an untouched field from one set to
// "none".
std::unique_ptr<NoteRun> entry(unsigned tag, unsigned type, unsigned count, const std::vector<uint8_t>& value,
                               unsigned long long model_id = 0, int af_points_before = -1) {
  // The value lies at offset 0, where the stream is positioned before the parser runs. The 64
  // zeros behind it keep a read that runs past the value inside the file.
  auto r = std::make_unique<NoteRun>(cat(value, std::vector<uint8_t>(64, 0)), "PENTAX", "PENTAX K-3");
  (*r)->unpacker_data.byte_order = 0x4D4D;
  (*r)->unpacker_data.camera_model_id = model_id;
  (*r)->imgdata.makernotes.pentax.af_points_in_focus = af_points_before;
  (*r)->internal_data.input->seek(0, SEEK_SET);
  (*r)->parsePentaxMakernotes(0, tag, type, count, 0);
  // The caller owns the run, and references into its data die with it. Hence the tests keep the
  // pointer in a local variable while they look at the fields.
  return r;
}

// Copies the four levels of one preset in the order they are stored, so that a whole row can be
// compared at once.
std::vector<int> row(const corvid_data_t& d, int preset) {
  return {d.color.wb_presets[preset], d.color.wb_presets[preset] + 4};
}

// Both entries give the horizontal number first: left then top, width then height. Each is parsed
// in a run of its own, so neither relies on the other having been read.
TEST(PentaxEntries, CropFromTheImageAreaAndTheRawSize) {
  auto offset = entry(0x0038, 3, 2, u16s(false, {12, 34}));
  EXPECT_EQ((**offset).imgdata.sizes.raw_inset_crops[0].left, 12);
  EXPECT_EQ((**offset).imgdata.sizes.raw_inset_crops[0].top, 34);
  auto size = entry(0x0039, 3, 2, u16s(false, {6016, 4000}));
  EXPECT_EQ((**size).imgdata.sizes.raw_inset_crops[0].width, 6016);
  EXPECT_EQ((**size).imgdata.sizes.raw_inset_crops[0].height, 4000);
}

TEST(PentaxEntries, AfPointsOfEveryForm) {
  struct Case {
    const char* what;
    unsigned tag, type, count;
    std::vector<uint8_t> value;
    unsigned long long model_id;
    int points, kind;  // points 77: left as it was; kind -1: unset
  };
  // The field has three outcomes: points found, -1 for an entry that says there are none, and 77
  // for an entry that is ignored. What means "none" depends on the form: 0xFFFF for 16 bits, 0 for
  // the others. The second form drops the top five bits of its 16-bit word, so 0xF812 gives 0x012
  // and 0xF800 gives 0, hence -1. The two exempt bodies must leave the field alone although the
  // same bytes give 9 elsewhere.
  const std::vector<Case> cases = {
      {"16-bit", 0x000F, 3, 1, u16s(false, {0x0120}), 0, 0x0120, 2},
      {"16-bit none", 0x000F, 3, 1, u16s(false, {0xFFFF}), 0, -1, -1},
      {"32-bit", 0x000F, 4, 1, u32s(false, {0x10002}), 0, 0x10002, 3},
      {"32-bit none", 0x000F, 4, 1, u32s(false, {0}), 0, -1, -1},
      {"of another type", 0x000F, 7, 4, u32s(false, {5}), 0, 77, -1},
      {"second form", 0x003C, 7, 4, u32s(false, {0xF812}), 0, 0x012, 1},
      {"second form none", 0x003C, 7, 4, u32s(false, {0xF800}), 0, -1, -1},
      {"second form of another length", 0x003C, 7, 2, u32s(false, {0x12}), 0, 77, -1},
      {"AF information", 0x021F, 7, 12, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9}, 0, 9, 4},
      {"AF information none", 0x021F, 7, 12, std::vector<uint8_t>(12, 0), 0, -1, -1},
      {"AF information of an exempt body", 0x021F, 7, 12, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9}, 77970, 77, -1},
      {"AF information of another exempt body", 0x021F, 7, 12, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9}, 78400, 77, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // 77 is a value that no entry in the table produces, so finding it afterwards means that the
    // parser did not write the field.
    auto r = entry(c.tag, c.type, c.count, c.value, c.model_id, 77);
    const corvid_pentax_makernotes_t& P = (**r).imgdata.makernotes.pentax;
    EXPECT_EQ(P.af_points_in_focus, c.points);
    if (c.kind >= 0) EXPECT_EQ(P.af_points_in_focus_version, c.kind);
    else EXPECT_NE(P.af_points_in_focus_version, 1);
  }
}

// Tags 0x020D to 0x0214 fill one preset each; 0x022D is a list of
// (preset index, R, G, B, G2) records after a skipped byte.
TEST(PentaxEntries, WhiteBalancePresets) {
  // Indexed by the tag's distance from 0x020D, so 0x0210 is element 3 and fills preset 3. The
  // order is not ascending and has to be kept as it is.
  const int rows[8] = {1, 11, 10, 3, 12, 13, 14, 4};
  for (int i = 0; i < 8; i++) {
    SCOPED_TRACE(i);
    auto r = entry(0x020D + i, 3, 4, u16s(false, {(uint16_t)(100 + i), 200, 300, 201}));
    // The last two values change places on the way in: the third, 300, lands in slot 3 and the
    // fourth, 201, in slot 2.
    EXPECT_EQ(row((**r).imgdata, rows[i]), (std::vector<int>{100 + i, 200, 201, 300}));
  }
  // The first byte is the one the reader skips. Nine records of 1 + 4 x 2 = 9 bytes follow, which
  // makes the list 82 bytes long.
  std::vector<uint8_t> list = {0};
  // Indexed by the number stored in a record. Elements 0 to 7 match the presets of the separate
  // tags, and index 8 adds preset 16.
  const int list_rows[9] = {1, 11, 10, 3, 12, 13, 14, 4, 16};
  // The records are deliberately out of order, so a reader that went by position instead of the
  // stored index would fill the wrong rows. The level 500 + k ties each row to its record.
  for (int k : {8, 0, 4, 2, 1, 3, 5, 6, 9}) {
    list.push_back((uint8_t)k);
    list = cat(list, u16s(false, {(uint16_t)(500 + k), 256, 400, 257}));
  }
  // The count is the length in bytes, with the skipped byte included, since the entry has type 7.
  auto r = entry(0x022D, 7, (unsigned)list.size(), list);
  for (int k : {8, 0, 4, 2, 1, 3, 5, 6})
    EXPECT_EQ(row((**r).imgdata, list_rows[k]), (std::vector<int>{500 + k, 256, 257, 400})) << k;
  // Index 9 names no preset: its levels reach no row.
  EXPECT_EQ(row((**r).imgdata, 0), (std::vector<int>{0, 0, 0, 0}));
}

// One entry and what it sets.
struct SettingCase {
  const char* what;
  unsigned tag, type, count;
  std::vector<uint8_t> value;
  // A std::function and not a function pointer, because the checks of the last test capture a
  // reference to a fresh run's data.
  std::function<void(const corvid_data_t&)> check;
};

TEST(PentaxEntries, PlainSettings) {
  // Several rows pin a scale: 56 is f/5.6 in tenths, 3550 is 35.5 mm in hundredths, and balances
  // count in 256ths, so 384 gives 1.5. Flash compensation as a rational is divided by 256 as well:
  // 0xFFFFFE00 is -512 as a signed number, hence -2. The AF adjustment is signed too, so 0xFFFD is
  // -3. Aspect values from 0 to 3 have a meaning, and 4 must not fall back to the 1333 of 0.
  const std::vector<SettingCase> cases = {
      {"quality", 0x0008, 3, 1, u16s(false, {3}), [](const corvid_data_t& d) { EXPECT_EQ(d.makernotes.pentax.quality, 3); }},
      // The model ID is the entry's only value: the bytes after it are not
      // taken for the quality.
      {"model ID", 0x0005, 4, 1, cat(u32s(false, {76830}), u16s(false, {3})), [](const corvid_data_t& d) {
         EXPECT_EQ(d.makernotes.unique_camera_id, 76830u);
         // The cast brings 0xFFFF to the field's own type. Were that a signed 16-bit type, the
         // field would hold -1 and never equal a plain 0xFFFF.
         EXPECT_EQ(d.makernotes.pentax.quality, decltype(d.makernotes.pentax.quality)(0xFFFF));  // not set
       }},
      {"focus position", 0x0010, 3, 1, u16s(false, {77}),
       [](const corvid_data_t& d) { EXPECT_EQ(d.makernotes.pentax.focus_position, 77); }},
      {"f-number", 0x0013, 3, 1, u16s(false, {56}), [](const corvid_data_t& d) { EXPECT_FLOAT_EQ(d.lens.makernotes.cur_ap, 5.6f); }},
      {"focus mode", 0x000D, 3, 1, u16s(false, {0x10}), [](const corvid_data_t& d) {
         EXPECT_EQ(d.makernotes.pentax.focus_mode[0], 0x10);
         EXPECT_EQ(d.shooting.focus_mode, 0x10);
       }},
      {"one selected AF point", 0x000E, 3, 1, u16s(false, {5, 9}), [](const corvid_data_t& d) {
         EXPECT_EQ(d.shooting.af_point, 5);
         EXPECT_EQ(d.makernotes.pentax.af_point_selected[0], 5);
         // The file holds a second number, 9, but the count is 1, so it must not be read. The next
         // row has the same bytes with a count of 2 and does expect the 9.
         EXPECT_EQ(d.makernotes.pentax.af_point_selected[1], 0xFFFF);  // not set
       }},
      {"two selected AF points", 0x000E, 3, 2, u16s(false, {5, 9}),
       [](const corvid_data_t& d) { EXPECT_EQ(d.makernotes.pentax.af_point_selected[1], 9); }},
      {"ISO of a known code", 0x0014, 3, 1, u16s(false, {6}),
       [](const corvid_data_t& d) { EXPECT_EQ(d.exposure.iso_speed, 100.f); }},
      {"ISO of an unknown code", 0x0014, 3, 1, u16s(false, {0xFFF0}),
       [](const corvid_data_t& d) { EXPECT_EQ(d.exposure.iso_speed, 65535.f); }},
      {"focal length", 0x001D, 4, 1, u32s(false, {3550}),
       [](const corvid_data_t& d) { EXPECT_FLOAT_EQ(d.lens.makernotes.cur_focal, 35.5f); }},
      // The four drive bytes are the entry's only value: the colour space
      // that may follow them is no part of it.
      {"drive mode", 0x0034, 1, 4, {3, 1, 0, 2}, [](const corvid_data_t& d) {
         const unsigned char* m = d.makernotes.pentax.drive_mode;
         EXPECT_EQ(std::vector<int>(m, m + 4), (std::vector<int>{3, 1, 0, 2}));
         // The first of the four bytes also serves as the general drive mode.
         EXPECT_EQ(d.shooting.drive_mode, 3);
         EXPECT_EQ(d.makernotes.common.color_space, 0xFFFF);  // not set
       }},
      {"metering", 0x0017, 3, 1, u16s(false, {2}), [](const corvid_data_t& d) { EXPECT_EQ(d.shooting.metering_mode, 2); }},
      {"blue balance", 0x001B, 3, 1, u16s(false, {384}),
       [](const corvid_data_t& d) { EXPECT_FLOAT_EQ(d.color.camera_multipliers[2], 1.5f); }},
      {"red balance", 0x001C, 3, 1, u16s(false, {512}),
       [](const corvid_data_t& d) { EXPECT_FLOAT_EQ(d.color.camera_multipliers[0], 2.f); }},
      {"colour space Adobe", 0x0037, 3, 1, u16s(false, {1}),
       [](const corvid_data_t& d) { EXPECT_EQ(d.makernotes.common.color_space, 2); }},
      {"colour space other", 0x0037, 3, 1, u16s(false, {2}),
       [](const corvid_data_t& d) { EXPECT_EQ(d.makernotes.common.color_space, 255); }},
      {"flash compensation as a rational", 0x004D, 9, 1, u32s(false, {0xFFFFFE00u, 1}),
       [](const corvid_data_t& d) { EXPECT_FLOAT_EQ(d.makernotes.common.flash_ec, -2.f); }},
      {"AF adjustment", 0x0072, 8, 1, u16s(false, {0xFFFD}),
       [](const corvid_data_t& d) { EXPECT_EQ(d.makernotes.pentax.af_adjustment, -3); }},
      {"aspect 1", 0x0080, 1, 1, {1}, [](const corvid_data_t& d) { EXPECT_EQ(d.sizes.raw_aspect, 1500); }},
      {"aspect 2", 0x0080, 1, 1, {2}, [](const corvid_data_t& d) { EXPECT_EQ(d.sizes.raw_aspect, 1777); }},
      {"aspect 3", 0x0080, 1, 1, {3}, [](const corvid_data_t& d) { EXPECT_EQ(d.sizes.raw_aspect, 1000); }},
      {"aspect 0", 0x0080, 1, 1, {0}, [](const corvid_data_t& d) { EXPECT_EQ(d.sizes.raw_aspect, 1333); }},
      {"aspect out of range", 0x0080, 1, 1, {4}, [](const corvid_data_t& d) { EXPECT_NE(d.sizes.raw_aspect, 1333); }},
      {"matrix B of another form", 0x021D, 3, 9, u16s(false, {8192, 0, 0, 0, 8192, 0, 0, 0, 8192}),
       [](const corvid_data_t& d) { EXPECT_FLOAT_EQ(d.color.camera_matrix[0][0], 0.f); }},
      {"matrix B", 0x021D, 7, 18, u16s(false, {8192, 0, 0, 0, 8192, 0, 0, 0, 0xE000}),
       [](const corvid_data_t& d) {
         // Matrix elements are signed 16-bit numbers in units of 1 / 8192: 8192 gives 1, and
         // 0xE000, which is -8192, gives -1. The entry is accepted as 18 bytes of type 7; the row
         // before has the same size as nine shorts and must leave the matrix at 0.
         EXPECT_FLOAT_EQ(d.color.camera_matrix[0][0], 1.f);
         EXPECT_FLOAT_EQ(d.color.camera_matrix[2][2], -1.f);
       }},
      {"Q lens", 0x0239, 7, 62,
       cat(cat(std::vector<uint8_t>(12, 0), [] {
             // The block is 12 + 30 + 20 = 62 bytes: a part not used for the name, then two
             // zero-padded text fields. The zeros end each text, and the parser joins the two with
             // a blank.
             std::vector<uint8_t> v(30, 0);
             std::string s = "01 STANDARD PRIME";
             std::copy(s.begin(), s.end(), v.begin());
             return v;
           }()),
           [] {
             std::vector<uint8_t> v(20, 0);
             std::string s = "8.5mm F1.9";
             std::copy(s.begin(), s.end(), v.begin());
             return v;
           }()),
       [](const corvid_data_t& d) { EXPECT_STREQ(d.lens.makernotes.lens, "01 STANDARD PRIME 8.5mm F1.9"); }},
  };
  for (const SettingCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row gets a run of its own, so what one entry sets cannot satisfy the check of another.
    auto r = entry(c.tag, c.type, c.count, c.value);
    c.check((**r).imgdata);
  }
}

// Entries take only their own values: the setting that follows in the
// note's reader is left as a note without the entry has it.
TEST(PentaxEntries, SettingsLeaveTheNextSettingAlone) {
  // The baseline: the same reader given a tag that should set none of the compared fields. The
  // checks compare against it instead of fixed numbers, so they hold whatever the unset values
  // are. It must outlive the loop, as f and the lambdas refer into it.
  auto fresh = entry(0xFFF0, 3, 1, u16s(false, {0}));
  const corvid_data_t& f = (**fresh).imgdata;
  const std::vector<SettingCase> cases = {
      {"selected AF point", 0x000E, 3, 1, u16s(false, {5, 0x0800, 3}), [&](const corvid_data_t& d) {
         EXPECT_EQ(d.shooting.af_point, 5);
         EXPECT_EQ(d.makernotes.pentax.af_points_in_focus, f.makernotes.pentax.af_points_in_focus);
       }},
      {"lens record", 0x003F, 1, 2, {4, 252, 31, 0xFA}, [&](const corvid_data_t& d) {
         // The ID is 4 x 256 + 252 = 1276. The 31 that follows would make a plausible temperature
         // if the reader ran on.
         EXPECT_EQ(d.lens.makernotes.lens_id, 4u * 256 + 252);
         EXPECT_EQ(d.makernotes.common.camera_temperature, f.makernotes.common.camera_temperature);
       }},
      {"camera temperature", 0x0047, 1, 1, {31, 0xFA, 1, 2}, [&](const corvid_data_t& d) {
         // The byte is taken as degrees directly. The 0xFA behind it would be a compensation of
         // -1, as the next row shows.
         EXPECT_FLOAT_EQ(d.makernotes.common.camera_temperature, 31.f);
         EXPECT_EQ(d.makernotes.common.flash_ec, f.makernotes.common.flash_ec);
       }},
      {"flash compensation as a byte", 0x004D, 1, 1, {0xFA, 0, 3, 2}, [&](const corvid_data_t& d) {
         // In the byte form the unit is a sixth: 0xFA is -6 as a signed byte, and -6 / 6 = -1. The
         // rational form in the test above uses 256ths instead.
         EXPECT_FLOAT_EQ(d.makernotes.common.flash_ec, -1.f);
         EXPECT_EQ(d.shooting.image_stabilization, f.shooting.image_stabilization);
       }},
      {"shake reduction", 0x005C, 1, 2, {9, 1, 5, 6, 7, 8}, [&](const corvid_data_t& d) {
         // The second byte, 1, is the setting; the 9 before it must not be taken. The bytes 5 to 8
         // would pass for the dynamic range expansion.
         EXPECT_EQ(d.shooting.image_stabilization, 1);
         EXPECT_EQ(d.makernotes.pentax.dynamic_range_expansion[0], f.makernotes.pentax.dynamic_range_expansion[0]);
       }},
      {"dynamic range expansion", 0x0069, 1, 4, {1, 2, 3, 4, 0xFF, 0xFD}, [&](const corvid_data_t& d) {
         const unsigned char* e = d.makernotes.pentax.dynamic_range_expansion;
         EXPECT_EQ(std::vector<int>(e, e + 4), (std::vector<int>{1, 2, 3, 4}));
         // The trailing 0xFF 0xFD would read as an adjustment of -3 if the reader went past the
         // four bytes.
         EXPECT_EQ(d.makernotes.pentax.af_adjustment, f.makernotes.pentax.af_adjustment);
       }},
  };
  for (const SettingCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Uses entry() with the same defaults as the baseline, so the AF field starts at -1 in both
    // and a difference can only come from the entry itself.
    auto r = entry(c.tag, c.type, c.count, c.value);
    c.check((**r).imgdata);
  }
}

}  // namespace
}  // namespace makernotes_pentax_entries_test
