// Maker notes kept in DNG private data: the header table of both sources,
// the flags it sets, the Hasselblad model text and the Olympus
// sub-directories.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/rawlib/makernote_fixture.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace makernotes_dng_private_test {

namespace {

using kmo::test::bytesOf;
using kmo::test::NoteBuilder;
using kmo::test::NoteEntry;
using kmo::test::NoteRun;
using kmo::test::placeNote;
using kmo::test::u16s;
using kmo::test::u32s;

// Bytes in front of the note. It must not be 0: the base checks below expect either kLead or 0,
// and those two have to differ to tell offsets counted from the note from offsets counted from the
// file's start.
constexpr long long kLead = 32;

using kmo::test::cat;

// Builds a note with the tags 1, 2 and 3, each one short equal to its tag. Two bytes fit in the
// entry itself, so no value needs an offset and the walk gives the same three entries under either
// base.
NoteBuilder threeEntries(bool little, std::vector<uint8_t> header) {
  NoteBuilder b(little);
  b.header(std::move(header));
  for (uint16_t t = 1; t <= 3; t++) b.entry({t, 3, 1, u16s(little, {t})});
  return b;
}

TEST(DngPrivateMakernotes, HeaderFormsOfBothSourcesAreWalked) {
  struct Case {
    const char* what;
    const char* make;
    // Passed on to parse0xc634: 1 for what the camera wrote itself, 2 for data from a MakN block.
    // It decides cases that the make alone does not, as the two SAMSUNG rows show.
    unsigned source;
    bool little;
    std::vector<uint8_t> header;
    bool base_is_note;
    bool ricoh_private = false;
  };
  std::vector<Case> cases;
  // These headers carry a byte order mark, so each is built once as II and once as MM.
  for (bool little : {true, false}) {
    const auto mark = bytesOf(little ? "II" : "MM");
    // The length is given to std::string because the literal holds NULs; without it the text would
    // stop at the first one. Here 8 bytes of name, 2 of byte order and 2 more put the entries at
    // 12.
    cases.push_back({"OLYMPUS", "OLYMPUS IMAGING CORP.", 2, little,
                     cat(cat(bytesOf(std::string("OLYMPUS\0", 8)), mark), {3, 0}), true});
    // Twelve header bytes, the byte order at 12, the entries at 16.
    cases.push_back({"OM SYSTEM", "OM Digital Solutions", 2, little,
                     cat(cat(bytesOf(std::string("OM SYSTEM\0\0\0", 12)), mark), {4, 0}), true});
    cases.push_back({"PENTAX", "PENTAX", 1, little,
                     cat(bytesOf(std::string("PENTAX \0", 8)), mark), true});
    cases.push_back({"SAMSUNG written by the camera", "SAMSUNG", 1, little,
                     cat(bytesOf(std::string("SAMSUNG\0", 8)), mark), true});
    cases.push_back({"RICOH private data", "RICOH IMAGING", 1, little,
                     cat(bytesOf(std::string("RICOH\0", 6)), mark), true, true});
  }
  cases.push_back({"SONY", "SONY", 2, true, bytesOf(std::string("SONY DSC \0\0\0", 12)), false});
  cases.push_back({"Panasonic", "Panasonic", 2, true,
                   bytesOf(std::string("Panasonic\0\0\0", 12)), false});
  // The number 12 is the header's own length, 8 bytes of name and 4 of number, so it leads to the
  // entries right behind it, counted from the note's start.
  cases.push_back({"FUJIFILM", "FUJIFILM", 2, true, cat(bytesOf("FUJIFILM"), u32s(true, {12})),
                   true});
  cases.push_back({"OLYMP", "OLYMPUS OPTICAL", 2, false, bytesOf(std::string("OLYMP\0\1\0", 8)),
                   false});
  cases.push_back({"Ricoh", "RICOH", 2, false, bytesOf(std::string("Ricoh\0\0\0", 8)), false});
  cases.push_back({"AOC", "ASAHI", 2, false, bytesOf(std::string("AOC\0MM", 6)), false});
  cases.push_back({"SAMSUNG from a MakN block", "SAMSUNG", 2, false, {}, true});
  cases.push_back({"Canon, no header", "Canon", 2, false, {}, false});
  for (const Case& c : cases) {
    NoteRun r(placeNote(threeEntries(c.little, c.header), kLead, 0), c.make);
    r->unpacker_data.pentax_ricoh_private = c.ricoh_private;
    // The opposite of the note's order. A walk that ignored the header's order would misread the
    // tags, and one that did not put the caller's order back would fail the last check.
    const short caller = c.little ? 0x4D4D : 0x4949;
    const std::string what = c.what;
    // For these notes the caller's order has to be the note's own. Their rows therefore run with
    // matching orders, and the final byte_order check cannot show a restored order for them.
    const bool keeps = c.header.empty() || what == "OLYMP" || what == "Ricoh" || what == "AOC";
    const short outer = keeps ? (c.little ? 0x4949 : 0x4D4D) : caller;
    ASSERT_EQ(r.parse0xc634(kLead, 0, c.source, outer), 0) << c.what;
    // Fatal, since the checks below index the list. Three entries ending in tag 3 show that the
    // walk started at the right byte: a start off by two would take other bytes for the count and
    // the tags.
    ASSERT_EQ(r.seen().size(), 3u) << c.what;
    EXPECT_EQ(r.seen()[0].order, c.little ? 0x4949u : 0x4D4Du) << c.what;
    EXPECT_EQ(r.seen()[2].tag, 3u) << c.what;
    EXPECT_EQ(r.seen()[0].base, c.base_is_note ? kLead : 0) << c.what;
    EXPECT_EQ(r->unpacker_data.byte_order, outer) << c.what;
  }
}

// The header forms the two walks share are read alike; these are the ones
// they read otherwise, run through both.
TEST(DngPrivateMakernotes, HeadersTheCameraFileWalkReadsOtherwise) {
  // What one walk is expected to leave behind. With 0 entries the parse still returns 0: the note
  // is passed over, not reported as an error.
  struct Walk {
    size_t entries;
    bool base_is_note, sony, pentax_private;
  };
  struct Case {
    const char* what;
    const char* make;
    std::vector<uint8_t> header;
    bool ctmd;
    Walk camera, inPrivate;  // private data from a MakN block
  };
  const auto ii = bytesOf("II");
  // The first three headers give entries in a camera file and none in private data. SONY and
  // PENTAX are read in both, but the Sony flag is set in the camera file and the Pentax one in
  // private data. Their make is ACME, so the flags can come from the header alone. In the CMT3 row
  // the 8 counts from the II mark at byte 4, which gives 12, the header's length.
  const std::vector<Case> cases = {
      {"LEICA", "Minox", bytesOf(std::string("LEICA\0\0\0", 8)), false, {3, false, false, false},
       {0, false, false, false}},
      {"CMT3", "Canon", cat(cat(bytesOf("CMT3"), ii), cat({0x2A, 0}, u32s(true, {8}))), false,
       {3, false, false, false}, {0, false, false, false}},
      {"timed metadata", "Canon", cat(cat(ii, {0x2A, 0}), {8, 0, 0, 0}), true, {3, false, false, false},
       {0, false, false, false}},
      {"SONY", "ACME", bytesOf(std::string("SONY DSC \0\0\0", 12)), false, {3, false, true, false},
       {3, false, false, false}},
      {"PENTAX", "ACME", cat(bytesOf(std::string("PENTAX \0", 8)), ii), false, {3, true, false, false},
       {3, true, false, true}},
      {"SAMSUNG, no header", "SAMSUNG", {}, false, {3, true, false, false}, {3, true, false, false}},
  };
  for (const Case& c : cases) {
    for (bool camera : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.what << (camera ? " in a camera file" : " in private data"));
      const Walk& want = camera ? c.camera : c.inPrivate;
      // A new run for each walk, so that flags set by the first cannot show up in the second.
      NoteRun r(placeNote(threeEntries(true, c.header), kLead, 0), c.make);
      r->unpacker_data.ctmd_record_flag = c.ctmd;
      ASSERT_EQ(camera ? r.parse(kLead, 0) : r.parse0xc634(kLead, 0, 2), 0);
      ASSERT_EQ(r.seen().size(), want.entries);
      // With no entries seen there is no element 0 to look at.
      if (want.entries) EXPECT_EQ(r.seen()[0].base, want.base_is_note ? kLead : 0);
      EXPECT_EQ(r->unpacker_data.sony_makernote != 0, want.sony);
      EXPECT_EQ(r->unpacker_data.pentax_ricoh_private != 0, want.pentax_private);
    }
  }
}

TEST(DngPrivateMakernotes, FlagsOfPentaxSonyAndOlympusNotes) {
  // The make is one that sets no flag, so the Pentax flag has to come from the header text.
  NoteRun p(placeNote(threeEntries(true, cat(bytesOf(std::string("PENTAX \0", 8)),
                                             bytesOf("II"))), kLead, 0),
            "ACME");
  ASSERT_EQ(p.parse0xc634(kLead, 0, 1), 0);
  EXPECT_TRUE(p->unpacker_data.pentax_ricoh_private);

  struct Case {
    const char* make;
    const char* model;
    bool olympus, new_note, sony;
  };
  // The notes have no header, so make and model decide the flags. Within one make the model still
  // counts: E-400 is an older body and E-420 a newer one, and of the two CLAUSS models one is
  // taken for an Olympus and the other gets no flag at all.
  const std::vector<Case> cases = {
      {"OLYMPUS IMAGING CORP.", "E-500", true, false, false},
      {"OLYMPUS IMAGING CORP.", "E-1", true, false, false},
      {"OLYMPUS CORPORATION", "E-M1", true, true, false},
      {"OLYMPUS IMAGING CORP.", "E-300", true, false, false},
      {"OLYMPUS IMAGING CORP.", "E-330", true, false, false},
      {"OLYMPUS IMAGING CORP.", "E-400", true, false, false},
      {"OLYMPUS IMAGING CORP.", "E-420", true, true, false},
      {"OM Digital Solutions", "OM-1", true, true, false},
      {"CLAUSS", "piX 5oo", true, true, false},
      {"CLAUSS", "piX 1000", false, false, false},
      {"Olympus", "E-M1", false, false, false},  // capitals only here
      {"Minolta Co., Ltd.", "DiMAGE 7", false, false, true},
      {"Hasselblad", "Lusso", false, false, true},
  };
  for (const Case& c : cases) {
    NoteRun r(placeNote(threeEntries(true, {}), kLead, 0), c.make, c.model);
    ASSERT_EQ(r.parse0xc634(kLead, 0, 2), 0);
    EXPECT_EQ(r->unpacker_data.olympus_makernote != 0, c.olympus) << c.make << c.model;
    EXPECT_EQ(r->unpacker_data.olympus_new_makernote != 0, c.new_note) << c.model;
    EXPECT_EQ(r->unpacker_data.sony_makernote != 0, c.sony) << c.make;
  }
}

TEST(DngPrivateMakernotes, HasselbladModelTextIsKeptToItsEndAndGuardsTheLaterTags) {
  struct Case {
    std::string text;  // as stored, terminator included when present
    bool kept;
  };
  // The counts include the terminator: 22 characters and a NUL make 23. The second text has none,
  // so its end has to come from the count of 10. The third is refused although it is terminated,
  // and with it the tag 49 values stay 0.
  const std::vector<Case> cases = {
      {std::string("Hasselblad X1D-50c/CFV\0", 23), true},  // counted terminator
      {"CFV II 50C", true},
      {std::string("H6D_100c\0", 9), false},
  };
  for (const Case& c : cases) {
    NoteBuilder b(true);
    // The model text must come before tag 49, because the walk takes entries in their stored order
    // and tag 49 depends on a text already kept. Tag 17 does not: its 7 is expected in all three
    // cases, which also shows that a refused text does not end the walk.
    b.entry({21, 2, (uint32_t)c.text.size(), bytesOf(c.text)});
    b.entry({17, 3, 1, u16s(true, {7})});
    b.entry({49, 4, 2, u32s(true, {5, 6})});
    NoteRun r(placeNote(b, kLead, 0), "Hasselblad", "X1D");
    ASSERT_EQ(r.parse0xc634(kLead, 0, 2), 0);
    const corvid_hasselblad_makernotes_t& hb = r->imgdata.makernotes.hasselblad;
    EXPECT_EQ(hb.sensor_code, 7);
    EXPECT_EQ(hb.makernote_model[0] != 0, c.kept) << c.text;
    EXPECT_EQ(hb.tag49_values[0], c.kept ? 5 : 0) << c.text;
    EXPECT_EQ(hb.tag49_values[1], c.kept ? 6 : 0) << c.text;
  }
}

// Tag 42 holds twelve signed ratios, read only after a kept model text and
// only in exactly that form; tag 22 is the coating code.
TEST(DngPrivateMakernotes, HasselbladRatiosAndCoatingCodeOfThePrivateNote) {
  struct Case {
    const char* what;
    bool model;
    uint16_t type;
    uint32_t count;
    bool read;
  };
  const std::vector<Case> cases = {
      {"twelve signed ratios after the model", true, 10, 12, true},
      {"no model text before them", false, 10, 12, false},
      {"unsigned ratios", true, 5, 12, false},
      {"eleven ratios", true, 10, 11, false},
      {"thirteen ratios", true, 10, 13, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint32_t> words;
    // Pairs of numerator and denominator: entry 0 is -3/2 = -1.5, entry 1 is 3/2 = 1.5 and entry
    // 11 is 23/2 = 11.5. The negative first value shows that the sign is kept.
    for (uint32_t i = 0; i < c.count; i++) {
      words.push_back(i == 0 ? (uint32_t)-3 : 2 * i + 1);
      words.push_back(2);
    }
    NoteBuilder b(true);
    if (c.model) b.entry({21, 2, 11, bytesOf(std::string("CFV II 50C\0", 11))});
    // Stands outside the model condition: 5 is expected in every case, with or without a model
    // text.
    b.entry({22, 3, 1, u16s(true, {5})});
    b.entry({42, c.type, c.count, u32s(true, words)});
    NoteRun r(placeNote(b, kLead, 0), "Hasselblad", "CFV II 50C");
    ASSERT_EQ(r.parse0xc634(kLead, 0, 2), 0);
    const corvid_hasselblad_makernotes_t& hb = r->imgdata.makernotes.hasselblad;
    EXPECT_EQ(hb.coating_code, 5);
    EXPECT_DOUBLE_EQ(hb.tag42_values[0], c.read ? -1.5 : 0.0);
    EXPECT_DOUBLE_EQ(hb.tag42_values[1], c.read ? 1.5 : 0.0);
    // The last of the twelve. For eleven ratios the first two must be 0 as well, so a wrong count
    // drops the whole tag and not just the missing end.
    EXPECT_DOUBLE_EQ(hb.tag42_values[11], c.read ? 11.5 : 0.0);
  }
}

TEST(DngPrivateMakernotes, OlympusSubDirectoriesAreFollowedAndASelfReferenceEndsTheNote) {
  const auto header = cat(bytesOf(std::string("OLYMPUS\0II", 10)), {3, 0});
  NoteBuilder sub(true);
  sub.entry({0x0100, 3, 1, u16s(true, {1})});
  NoteBuilder note(true);
  note.header(header);
  note.entry({0x2010, 13, 1, {}, true, 0});  // patched to the sub-directory
  std::vector<uint8_t> bytes = note.build(kLead, kLead);
  // The sub-directory is appended to the note, so the note's size before that is its offset from
  // the note's start, the base of Olympus offsets.
  const uint32_t sub_at = (uint32_t)bytes.size();
  bytes = cat(bytes, sub.build(kLead + sub_at, kLead));
  const auto ptr = u32s(true, {sub_at});
  // The entry's value field: 12 header bytes, 2 of entry count, then 8 for the entry's tag, type
  // and count, so byte 22 of the note. A longer header or an entry put before this one would move
  // it.
  std::copy(ptr.begin(), ptr.end(), bytes.begin() + 12 + 2 + 8);
  std::vector<uint8_t> file = cat(std::vector<uint8_t>(kLead, 0), bytes);
  file.resize(file.size() + 64, 0);
  NoteRun r(file, "OLYMPUS IMAGING CORP.", "E-500");
  ASSERT_EQ(r.parse0xc634(kLead, 0, 2), 0);
  // The directory's tag stands in the upper 16 bits and the entry's own in the lower: 0x2010 and
  // 0x0100.
  EXPECT_TRUE(r.sawTag(0x20100100u));

  NoteBuilder loop(true);
  loop.header(header);
  loop.entry({0x2010, 4, 1, {}, true, 0});  // offset 0: the note itself
  NoteRun l(placeNote(loop, kLead, kLead), "OLYMPUS IMAGING CORP.", "E-M1");
  // The note is II and the caller MM, so the next check shows that the caller's order comes back
  // on the error path too.
  EXPECT_EQ(l.parse0xc634(kLead, 0, 2, 0x4D4D), CORVID_EXC_CORRUPT_DATA);
  EXPECT_EQ(l->unpacker_data.byte_order, 0x4D4D);
}

// The notes of the older bodies hand the Olympus parser only the values that
// sit inside their entries; the newer bodies' notes hand it every value.
TEST(DngPrivateMakernotes, OlderOlympusNotesPassOnlyValuesHeldInTheirEntries) {
  struct Case {
    const char* model;
    uint16_t type;
    uint32_t count;
    bool passed;
  };
  // For the E-500 the limit is four bytes, size times count: two shorts (4) pass and three (6) do
  // not, while a single ratio (8) is already too long. The E-M1 rows pass with 6 and 8 bytes.
  const std::vector<Case> cases = {
      {"E-500", 3, 1, true},  {"E-500", 3, 2, true},  {"E-500", 3, 3, false},
      {"E-500", 8, 2, true},  {"E-500", 8, 3, false}, {"E-500", 4, 1, true},
      {"E-500", 4, 2, false}, {"E-500", 9, 1, true},  {"E-500", 9, 2, false},
      {"E-500", 1, 4, true},  {"E-500", 7, 5, false}, {"E-500", 5, 1, false},
      {"E-500", 10, 1, false}, {"E-M1", 3, 3, true},  {"E-M1", 5, 1, true},
  };
  // Bytes per value, indexed by the type number; entry 0 is there to keep the index equal to the
  // type.
  const unsigned size_of[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.model << ", type " << c.type << ", count " << c.count);
    std::vector<uint8_t> value(size_of[c.type] * c.count, 0);
    // Little-endian 0x1234. The smallest case, one short, has two bytes, so both writes stay
    // inside the vector; a case of a single byte would not.
    value[0] = 0x34;
    value[1] = 0x12;
    NoteBuilder b(true);
    b.header(cat(bytesOf(std::string("OLYMPUS\0II", 10)), {3, 0}));
    b.entry({0x1038, c.type, c.count, value});
    NoteRun r(placeNote(b, kLead, kLead), "OLYMPUS IMAGING CORP.", c.model);
    // A mark that differs from both 0 and 0x1234, so a value that was not passed shows as an
    // untouched field.
    r->imgdata.makernotes.olympus.af_result = 7;
    ASSERT_EQ(r.parse0xc634(kLead, 0, 2), 0);
    EXPECT_EQ(r->imgdata.makernotes.olympus.af_result, c.passed ? 0x1234 : 7);
  }
}

// Which parser reads a private note's entries: the Pentax one for a Pentax
// make or model and for what a Samsung body wrote itself, the Samsung one
// for a Samsung note a converter copied.
// The notes of Sony's bodies, those of the Minolta line and the Hasselblad
// bodies built on them among them, have their entries read by the Sony
// parser; a maker the private data does not know reads none.
TEST(DngPrivateMakernotes, SonyNotesGoToTheSonyParser) {
  struct Case {
    const char* make;
    const char* model;
    unsigned want;  // all bits set: not read
  } cases[] = {
      {"Minolta Co., Ltd.", "DiMAGE 7", 5},
      {"SONY", "ILCE-7M3", 5},
      {"Hasselblad", "Lusso", 5},
      {"ACME", "Box", ~0u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.make);
    NoteBuilder b(true);
    b.entry({0x2008, 4, 1, u32s(true, {5})});
    NoteRun r(placeNote(b, kLead, 0), c.make, c.model);
    ASSERT_EQ(r.parse0xc634(kLead, 0, 2), 0);
    EXPECT_EQ(r->imgdata.makernotes.sony.longExposureNoiseReduction, c.want);
  }
}

TEST(DngPrivateMakernotes, PentaxAndSamsungNotesGoToTheParserOfTheirLayout) {
  struct Case {
    const char* make;
    const char* model;
    unsigned source;
    std::vector<uint8_t> header;
    float aperture;  // 4 from the Pentax F-number tag, 5.6 from the Samsung one
  };
  const auto ii = bytesOf("II");
  const std::vector<Case> cases = {
      {"PENTAX", "K-1", 1, cat(bytesOf(std::string("PENTAX \0", 8)), ii), 4.0f},
      {"RICOH IMAGING", "PENTAX K-3 Mark III", 1, cat(bytesOf(std::string("PENTAX \0", 8)), ii), 4.0f},
      {"SAMSUNG", "NX1", 1, cat(bytesOf(std::string("SAMSUNG\0", 8)), ii), 4.0f},
      {"SAMSUNG", "NX1", 2, {}, 5.6f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.make << " " << c.model << ", source " << c.source);
    NoteBuilder b(true);
    b.header(c.header);
    // Every note holds both tags, and the aperture tells which parser read it: 40 in tenths gives
    // 4.0 for Pentax, 56/10 gives 5.6 for Samsung.
    b.entry({0x0013, 3, 1, u16s(true, {40})});
    b.entry({0xA019, 5, 1, u32s(true, {56, 10})});
    NoteRun r(placeNote(b, kLead, kLead), c.make, c.model);  // offsets from the note's start
    ASSERT_EQ(r.parse0xc634(kLead, 0, c.source), 0);
    EXPECT_FLOAT_EQ(r->imgdata.lens.makernotes.cur_ap, c.aperture);
  }
}

TEST(DngPrivateMakernotes, NikonAndLeicaNotesGoToTheirParsersBeforeAnyHeader) {
  // The Nikon parser walks the headerless note from its first byte.
  NoteRun nikon(placeNote(threeEntries(true, {}), kLead, 0), "NIKON CORPORATION");
  // Tag 1 as the first entry proves the start: had a header been skipped, the entry count and the
  // tags would be read from the wrong bytes.
  ASSERT_EQ(nikon.parse0xc634(kLead, 0, 1), 0);
  ASSERT_EQ(nikon.seen().size(), 3u);
  EXPECT_EQ(nikon.seen()[0].tag, 1u);
  // So does the Leica parser.
  NoteRun leica(placeNote(threeEntries(true, {}), kLead, 0), "Leica Camera AG");
  ASSERT_EQ(leica.parse0xc634(kLead, 0, 1), 0);
  ASSERT_EQ(leica.seen().size(), 3u);
  EXPECT_EQ(leica.seen()[0].tag, 1u);
}

}  // namespace
}  // namespace makernotes_dng_private_test
