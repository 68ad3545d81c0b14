// The Leica maker notes: body code from the header, the features it sets,
// and the entries of each generation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/makernote_fixture.h"
#include "tests/support/rawlib/parsed_digest.h"
#include "tests/support/rawlib/pentax_family_notes.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace makernotes_leica_test {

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

// A big-endian note with the "LEICA" header of `code` (or none when code is
// negative), its offsets counting from the note's first byte. The note has
// no byte order of its own: the file's (here big-endian) applies.
std::unique_ptr<NoteRun> run_leica(int code, const char* model,
                                   const std::vector<NoteEntry>& entries = {}) {
  NoteBuilder b(false);
  if (code >= 0)
    b.header(cat(bytesOf(std::string("LEICA\0", 6)), {(uint8_t)(code >> 8), (uint8_t)code}));
  for (const NoteEntry& e : entries) b.entry(e);
  auto r = std::make_unique<NoteRun>(placeNote(b, kLead, kLead), "Leica Camera AG", model);
  EXPECT_EQ(r->parse(kLead, kLead, 0x4D4D), 0);
  return r;
}

std::vector<uint8_t> text(const std::string& s, size_t n) {
  std::vector<uint8_t> v = bytesOf(s);
  v.resize(n, 0);
  return v;
}

TEST(LeicaMakernote, ModelAndCodeGiveFormatAndMount) {
  struct Case {
    const char* model;
    int code;
    int body_format, body_mount, lens_format, lens_mount, focal_type;
  };
  const Case cases[] = {
      {"M8 Digital Camera", 0x0000, 4, 17, 0, 0, -1},  // code 0 of an M8
      {"LEICA M9", 0x0000, 0, 43, 0, 43, 2},            // code 0 of another model
      {"M9 Digital Camera", 0x0300, 2, 17, 0, 0, -1},
      {"S2", 0x0200, 10, 19, 0, 0, -1},
      {"DIGILUX 3", 0x0600, 0, 0, 0, 0, -1},            // no letter at either place
      {"LEICA SL (Typ 601)", 0x0600, 2, 22, 0, 0, -1},  // the seventh character
      {"SL2", 0x0600, 2, 22, 0, 0, -1},
      {"LEICA CL", 0x0900, 1, 22, 0, 0, -1},
      {"LEICA T (Typ 701)", 0x0600, 1, 22, 0, 0, -1},
      {"LEICA Q2", 0x0600, 2, 43, 2, 43, 1},
      {"Q3", 0x1A00, 2, 43, 2, 43, 1},
      {"X Vario", 0x0400, 1, 43, 1, 43, 2},
      {"D-LUX 7", 0x0100, 1, 43, 1, 43, 1},
      {"C-LUX", 0x0800, 2, 43, 2, 43, 1},
      {"R8", -1, 15, 18, 0, 0, -1},  // no header
      {"DIGILUX 2", -1, 15, 0, 0, 0, -1},
  };
  for (const Case& c : cases) {
    auto r = run_leica(c.code, c.model);
    const corvid_makernotes_lens_t& L = (*r)->imgdata.lens.makernotes;
    EXPECT_EQ(L.camera_format, c.body_format) << c.model;
    EXPECT_EQ(L.camera_mount, c.body_mount) << c.model;
    EXPECT_EQ(L.lens_format, c.lens_format) << c.model;
    EXPECT_EQ(L.lens_mount, c.lens_mount) << c.model;
    EXPECT_EQ(L.focal_type, c.focal_type) << c.model;
  }
}

TEST(LeicaMakernote, SubDirectoryOfCode0x0300) {
  const kmo::test::FamilyNote n = kmo::test::leica_note();
  NoteRun r(n.file, n.make, n.model);
  ASSERT_EQ(r.parse(kLead, 0), 0);
  const corvid_data_t& d = r->imgdata;
  // Lens ID 4 x 23 + 1: (v / 4) x 256 + v mod 4, an M lens on the M body.
  EXPECT_EQ(d.lens.makernotes.lens_id, 23u * 256 + 1);
  EXPECT_EQ(d.lens.makernotes.lens_mount, 17);
  EXPECT_EQ(d.lens.makernotes.lens_format, 2);
  EXPECT_FLOAT_EQ(d.makernotes.common.camera_temperature, 30);
  EXPECT_FLOAT_EQ(d.lens.makernotes.cur_ap, 5.6f);
  EXPECT_FLOAT_EQ(d.exposure.aperture, 5.6f);
  EXPECT_TRUE(r.sawTag(0x3400u << 16 | 0x3405));
}

TEST(LeicaMakernote, InternalSerials) {
  struct Case {
    std::string stored;
    const char* want;
  };
  const Case cases[] = {
      {"ABC1203150042", "ABC 2012/03/15 0042"},  // three letters, ten digits
      {"ABC12031500421", "ABC12031500421"},      // 14 characters stay
      {"ABC12X3150042", "ABC12X3150042"},        // a letter among the digits
      {"000000000000123", "0"},
      {"", "N/A"},
  };
  for (const Case& c : cases) {
    const uint32_t n = c.stored.empty() ? 0 : (uint32_t)c.stored.size() + 1;
    auto r = run_leica(0x0900, "LEICA CL", {{1280, 2, n, text(c.stored, n)}});
    EXPECT_STREQ((*r)->imgdata.shooting.internal_body_serial, c.want) << c.stored;
  }
}

TEST(LeicaMakernote, ApertureAbove126IsRefusedAndTheFirstOneStays) {
  auto big = run_leica(0x0000, "M8", {{787, 11, 1, u32s(false, {0x43020000})}});  // 130.0
  EXPECT_EQ((*big)->imgdata.lens.makernotes.cur_ap, 0.0f);
  EXPECT_EQ((*big)->imgdata.exposure.aperture, 0.0f);
  auto two = run_leica(0x0000, "M8", {{787, 11, 1, u32s(false, {0x40B33333})},    // 5.6
                                      {787, 11, 1, u32s(false, {0x41000000})}});  // 8.0
  EXPECT_FLOAT_EQ((*two)->imgdata.lens.makernotes.cur_ap, 5.6f);
  EXPECT_FLOAT_EQ((*two)->imgdata.exposure.aperture, 5.6f);
}

TEST(LeicaMakernote, PlaceholderLensNamesBecomeNotAvailable) {
  struct Case {
    std::string stored;
    const char* want;
  };
  const Case cases[] = {{"not available", "N/A"},      {"NOT known", "N/A"}, {" leading", "N/A"},
                        {"---", "N/A"},                {"***", "N/A"},
                        {"SUMMILUX-TL 1:1.4/35 ASPH.", "SUMMILUX-TL 1:1.4/35 ASPH."}};
  for (const Case& c : cases) {
    const uint32_t n = (uint32_t)c.stored.size() + 1;
    auto r = run_leica(0x0600, "LEICA T (Typ 701)", {{771, 2, n, text(c.stored, n)}});
    EXPECT_STREQ((*r)->imgdata.lens.makernotes.lens, c.want) << c.stored;
  }
  // A 200-byte name keeps 127 characters and its terminator.
  auto r = run_leica(0x0600, "LEICA T (Typ 701)", {{771, 2, 200, text(std::string(200, 'L'), 200)}});
  EXPECT_EQ(std::string((*r)->imgdata.lens.makernotes.lens), std::string(127, 'L'));
}

TEST(LeicaMakernote, AdapterOfAnLMountBody) {
  auto r = run_leica(0x0900, "SL2-S", {{772, 1, 1, {5}}});
  const corvid_makernotes_lens_t& L = (*r)->imgdata.lens.makernotes;
  EXPECT_STREQ(L.adapter, "M-Adapter L");
  EXPECT_EQ(L.lens_format, 2);
  EXPECT_EQ(L.lens_mount, 17);
  EXPECT_EQ(L.lens_id, 5u * 256);
}

TEST(LeicaMakernote, NestedDirectoriesCountInTheParseBudget) {
  // Each note spends budget; a file whose budget is spent ends as corrupt.
  const kmo::test::FamilyNote n = kmo::test::leica_note();
  NoteRun r(n.file, n.make, n.model);
  r->unpacker_data.nested_parse_count = 1024;
  EXPECT_EQ(r.parse(kLead, 0), CORVID_EXC_CORRUPT_DATA);
}

// Entries of tags no Leica generation reads, of every type and size the
// readers look at, change nothing under any body code: each reader acts on
// its own tag alone.
TEST(LeicaMakernote, TagsNoGenerationReadsChangeNothing) {
  const std::vector<NoteEntry> stray = {
      {0x7001, 4, 1, u32s(false, {5000})},
      {0x7002, 3, 1, u16s(false, {3, 0})},
      {0x7003, 1, 1, {7, 0, 0, 0}},
      {0x7004, 2, 8, text("ABCDEFG", 8)},
      {0x7005, 5, 1, u32s(false, {28, 10})},
      {0x7006, 11, 1, u32s(false, {0x40B33333})},
  };
  const struct {
    int code;
    const char* model;
  } bodies[] = {
      {0x0000, "M8 Digital Camera"}, {-1, "R8"},      {0x0000, "LEICA M9"},    {0x0100, "D-LUX 7"},
      {0x0200, "S2"},                {0x02FF, "S"},   {0x0300, "M9 Digital Camera"},
      {0x0400, "X Vario"},           {0x0500, "X1"},  {0x0600, "LEICA SL (Typ 601)"},
      {0x0700, "X2"},                {0x0800, "C-LUX"}, {0x0900, "LEICA CL"},  {0x0A00, "LEICA SL2"},
      {0x1000, "D-LUX 6"},           {0x1A00, "Q3"},
  };
  for (const auto& b : bodies) {
    SCOPED_TRACE(b.model);
    auto plain = run_leica(b.code, b.model);
    auto with = run_leica(b.code, b.model, stray);
    EXPECT_TRUE(with->sawTag(0x7006));
    EXPECT_EQ(kmo::test::parsedDigest((*with)->imgdata), kmo::test::parsedDigest((*plain)->imgdata))
        << "code 0x" << std::hex << b.code;
  }
}

TEST(MakernoteMutation, LeicaNotesEndCleanly) {
  kmo::test::expect_mutations_end_cleanly(kmo::test::leica_note(), 17133, 600);
}

}  // namespace
}  // namespace makernotes_leica_test
