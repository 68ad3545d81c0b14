// The Ricoh maker note of GR and GXR bodies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/makernote_fixture.h"
#include "tests/support/rawlib/pentax_family_notes.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace makernotes_ricoh_test {

namespace {

using kmo::test::bytesOf;
using kmo::test::cat;
using kmo::test::NoteBuilder;
using kmo::test::NoteEntry;
using kmo::test::NoteRun;
using kmo::test::placeNote;
using kmo::test::u16s;
using kmo::test::u32s;

constexpr long long kLead = kmo::test::kFamilyNoteLead;

std::vector<uint8_t> ricoh_file(const std::vector<NoteEntry>& entries) {
  // Little-endian, like the DNG files these bodies write: the note has no
  // byte order of its own.
  NoteBuilder b(true);
  b.header(bytesOf(std::string("Ricoh\0\0\0", 8)));
  for (const NoteEntry& e : entries) b.entry(e);
  return placeNote(b, kLead, 0);
}

std::unique_ptr<NoteRun> run_ricoh(const std::vector<NoteEntry>& entries, const char* model) {
  auto r = std::make_unique<NoteRun>(ricoh_file(entries), "RICOH", model);
  EXPECT_EQ(r->parse(kLead, 0), 0);
  return r;
}

TEST(RicohMakernote, SerialAsTextAndAsRawBytes) {
  auto text = run_ricoh({{0x0005, 7, 16, bytesOf("00000000ABCD1234")}}, "GR");
  EXPECT_STREQ((*text)->imgdata.shooting.internal_body_serial, "00000000");
  EXPECT_STREQ((*text)->imgdata.shooting.body_serial, "ABCD1234");
  auto gxr = run_ricoh({{0x0005, 7, 16, bytesOf("   12-45ABCD1234")}}, "GXR");
  EXPECT_STREQ((*gxr)->imgdata.shooting.internal_body_serial, "   12-45");
  EXPECT_STREQ((*gxr)->imgdata.shooting.body_serial, "");  // a GXR's serial is in its lens unit
  const std::vector<uint8_t> raw = {0, 0, 0, 0, 0x01, 0xA2, 0xFF, 0x10, 0xDE, 0xAD, 0x00, 0x07,
                                    0, 0, 0, 0};
  auto bytes = run_ricoh({{0x0005, 7, 16, raw}}, "GR");
  EXPECT_STREQ((*bytes)->imgdata.shooting.body_serial, "01a2ff10");
  EXPECT_STREQ((*bytes)->imgdata.shooting.internal_body_serial, "dead0007");
}

// A serial is text when every byte is a C-locale letter, digit, blank or
// "-"; one byte outside them, even next to a range's end, makes the serial
// two raw words written in hexadecimal.
TEST(RicohMakernote, SerialIsTextOnlyWhenEveryByteIsALetterDigitBlankOrDash) {
  const struct {
    char last;
    bool text;
  } cases[] = {{'0', true},  {'9', true},   {'A', true},   {'Z', true},   {'a', true},   {'z', true},
               {'-', true},  {' ', true},   {'\t', true},  {'\r', true},  {'/', false},  {':', false},
               {'@', false}, {'[', false},  {'`', false},  {'{', false},  {'\b', false}, {'\x0e', false},
               {'_', false}, {'\0', false}};
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << "last byte " << int(k.last));
    std::vector<uint8_t> serial = bytesOf("00000000ABCD123");
    serial.push_back((uint8_t)k.last);
    auto r = run_ricoh({{0x0005, 7, 16, serial}}, "GR");
    const corvid_shooting_info_t& s = (*r)->imgdata.shooting;
    if (k.text) {
      EXPECT_EQ(std::string(s.body_serial), std::string("ABCD123") + k.last);
      EXPECT_STREQ(s.internal_body_serial, "00000000");
    } else {
      EXPECT_STREQ(s.body_serial, "30303030");
      EXPECT_STREQ(s.internal_body_serial, "41424344");
    }
  }
}

TEST(RicohMakernote, FixedLensBodyAndSettings) {
  auto r = run_ricoh({{0x1001, 3, 1, u16s(true, {2})},
                      {0x1002, 3, 1, u16s(true, {1})},
                      {0x1006, 3, 1, u16s(true, {5})},
                      {0x1017, 3, 1, u16s(true, {1})},
                      {0x1205, 3, 1, u16s(true, {3})},
                      {0x1500, 5, 1, u32s(true, {185, 10})},
                      {0x1603, 4, 1, u32s(true, {4928})}},
                     "GR II");
  const corvid_data_t& d = (*r)->imgdata;
  EXPECT_EQ(d.shooting.exposure_program, 2);
  EXPECT_EQ(d.lens.makernotes.camera_mount, 43);
  EXPECT_EQ(d.lens.makernotes.focal_type, 1);
  EXPECT_EQ(d.lens.makernotes.lens_id, ~0ULL);
  EXPECT_EQ(d.shooting.drive_mode, 1);
  EXPECT_EQ(d.shooting.focus_mode, 5);
  EXPECT_EQ(d.makernotes.ricoh.wide_adapter, 1);
  EXPECT_STREQ(d.lens.makernotes.attachment, "");  // 1 is no adapter text
  EXPECT_EQ(d.makernotes.ricoh.af_area_mode, 3);
  EXPECT_FLOAT_EQ(d.lens.makernotes.cur_focal, 18.5f);
  EXPECT_EQ(d.makernotes.ricoh.cropped_image_width, 4928u);
  // Tag 0x1001 of another type is not the fixed-lens entry.
  auto other = run_ricoh({{0x1001, 4, 1, u32s(true, {2})}}, "GR");
  EXPECT_EQ((*other)->imgdata.lens.makernotes.camera_mount, 0);
  auto wide = run_ricoh({{0x1017, 3, 1, u16s(true, {2})}}, "GR");
  EXPECT_STREQ((*wide)->imgdata.lens.makernotes.attachment, "Wide-Angle Adapter");
}

TEST(RicohMakernote, GxrLensUnitRecordsAreFound) {
  const kmo::test::FamilyNote n = kmo::test::ricoh_note();
  NoteRun r(n.file, n.make, n.model);
  ASSERT_EQ(r.parse(kLead, n.base), 0);
  EXPECT_EQ(r->imgdata.lens.makernotes.lens_id, 3u);
  EXPECT_STREQ(r->imgdata.lens.lens_serial, "12-3456789");
  EXPECT_STREQ(r->imgdata.shooting.body_serial, "2345678901");
  EXPECT_STREQ(r->imgdata.shooting.internal_body_serial, "00000000");
}

// Lens units whose directory lacks entry 44: a count of three ordinary
// entries, and a count far beyond the data. Both walks end (under the
// ctest time limit of this suite) and set nothing.
TEST(RicohGxrLensUnit, DirectoryWithoutTheRecordsEntryEnds) {
  for (uint16_t count : {3, 0xFFFF}) {
    std::vector<uint8_t> unit = cat(bytesOf(std::string("[Ricoh Camera Info]\0", 20)),
                                    u16s(true, {count}));
    for (int i = 0; i < 3; i++)
      unit = cat(unit, cat(u16s(true, {(uint16_t)(45 + i), 3}), u32s(true, {1, 0})));
    auto r = run_ricoh({{0x2001, 7, (uint32_t)unit.size(), unit}}, "GXR");
    EXPECT_EQ((*r)->imgdata.lens.makernotes.lens_id, ~0ULL) << count;
    EXPECT_STREQ((*r)->imgdata.lens.lens_serial, "") << count;
  }
}

TEST(MakernoteMutation, RicohNotesEndCleanly) {
  kmo::test::expect_mutations_end_cleanly(kmo::test::ricoh_note(), 17131, 600);
}

}  // namespace
}  // namespace makernotes_ricoh_test
