// The maker-note dispatcher of camera files: header forms and byte orders,
// the maker-note callback, the early exits, the tags it handles itself, and
// notes that lead back to themselves.
#include <gtest/gtest.h>
#include <pthread.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/rawlib/makernote_fixture.h"
#include "tests/support/rawlib/parsed_digest.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace makernotes_dispatcher_test {

namespace {

using kmo::test::bytesOf;
using kmo::test::NoteBuilder;
using kmo::test::NoteEntry;
using kmo::test::NoteRun;
using kmo::test::placeNote;
using kmo::test::u16s;
using kmo::test::u32s;

// Being non-zero, it keeps the two ways of counting offsets apart: a base at the note gives 64, a
// base at the file's start gives 0, so a reader that mixes them up fails the base checks.
constexpr long long kLead = 64;  // the note's first byte in the test files

using kmo::test::cat;

// The two letters that open a TIFF header. Read as a short they are 0x4949 or 0x4D4D, the values
// that byte_order and the parse calls use.
std::vector<uint8_t> orderMark(bool little) { return bytesOf(little ? "II" : "MM"); }

// Three inline entries, tags 1 to 3.
NoteBuilder threeEntries(bool little, std::vector<uint8_t> header) {
  // Each value is one SHORT equal to its own tag, so it fits in the entry and no offset is
  // involved. The base passed to the builder therefore has no effect on what these notes hold.
  NoteBuilder b(little);
  b.header(std::move(header));
  for (uint16_t t = 1; t <= 3; t++) b.entry({t, 3, 1, u16s(little, {t})});
  return b;
}

// One way a note can open, with what the dispatcher is expected to make of it. The make belongs to
// the form because some notes are told apart by their header text and others by the maker's name.
struct HeaderForm {
  const char* what;
  const char* make;
  bool little;               // the note's byte order
  std::vector<uint8_t> header;
  bool base_is_note;         // offsets count from the note's first byte
  // Copied to ctmd_record_flag before the parse. The timed metadata form needs it, since its
  // header has no text of its own to be known by.
  bool ctmd = false;
};

std::vector<HeaderForm> headerForms() {
  // Five forms carry an order mark and are built in both byte orders; the nine after the loop have
  // one fixed order. That makes 10 + 9 = 19 forms.
  std::vector<HeaderForm> forms;
  for (bool little : {true, false}) {
    const auto mark = orderMark(little);
    // The explicit length keeps the zero bytes: a std::string made from the bare literal would end
    // at the first one. The header is 8 + 2 + 2 = 12 bytes, and the sub-directory test further
    // down counts on that 12 when it patches entries.
    forms.push_back({"OLYMPUS", "OLYMPUS IMAGING CORP.", little,
                     cat(cat(bytesOf(std::string("OLYMPUS\0", 8)), mark), {3, 0}), true});
    forms.push_back({"OM SYSTEM", "OM Digital Solutions", little,
                     cat(cat(bytesOf(std::string("OM SYSTEM\0\0\0", 12)), mark), {4, 0}), true});
    forms.push_back({"PENTAX", "PENTAX", little,
                     cat(bytesOf(std::string("PENTAX \0", 8)), mark), true});
    // The 0x2A, 0 pair stays in this order in the big-endian form too, while the 8 after it
    // follows the mark.
    forms.push_back({"CMT3", "Canon", little,
                     cat(cat(bytesOf("CMT3"), mark), cat({0x2A, 0}, u32s(little, {8}))), false});
    forms.push_back({"timed metadata", "Canon", little, cat(cat(mark, {0x2A, 0}), {8, 0, 0, 0}),
                     false, true});
  }
  forms.push_back({"SONY", "SONY", true, bytesOf(std::string("SONY DSC \0\0\0", 12)), false});
  forms.push_back({"Panasonic", "Panasonic", true,
                   bytesOf(std::string("Panasonic\0\0\0", 12)), false});
  // The 12 is the length of the header itself (8 letters and these 4 bytes), so the directory it
  // points to starts right behind it.
  forms.push_back({"FUJIFILM", "FUJIFILM", true,
                   cat(bytesOf("FUJIFILM"), u32s(true, {12})), true});
  forms.push_back({"OLYMP", "OLYMPUS OPTICAL CO.,LTD", false,
                   bytesOf(std::string("OLYMP\0\1\0", 8)), false});
  forms.push_back({"LEICA header", "Minox", false, bytesOf(std::string("LEICA\0\0\0", 8)), false});
  forms.push_back({"Ricoh", "RICOH", false, bytesOf(std::string("Ricoh\0\0\0", 8)), false});
  // The MM is part of the fixed text here. The test below counts this form among those walked in
  // the caller's order, and both are big-endian.
  forms.push_back({"AOC", "ASAHI", false, bytesOf(std::string("AOC\0MM", 6)), false});
  forms.push_back({"QVC", "CASIO", false, bytesOf(std::string("QVC\0\0\0", 6)), false});
  forms.push_back({"no header", "Canon", false, {}, false});
  return forms;
}

// Each form that sets its own order is parsed twice, under a caller of the same order and one of
// the opposite order. The opposite run is the telling one: it shows both that the note's order is
// taken up for the entries and that the caller's is put back at the end.
TEST(MakernoteDispatcher, EveryHeaderFormIsWalkedInItsByteOrderAndTheCallersOrderComesBack) {
  for (const HeaderForm& f : headerForms()) {
    // Forms that keep the caller's order are walked in it.
    const short caller = f.little ? 0x4949 : 0x4D4D;
    for (short outer : {caller, (short)(caller == 0x4949 ? 0x4D4D : 0x4949)}) {
      // Forms are picked out by their label, so a new or renamed form that keeps the caller's
      // order has to be entered here as well. Otherwise it would be run under the opposite order,
      // which its header does nothing to correct.
      const bool keeps_caller = std::string(f.what) == "OLYMP" || std::string(f.what) == "Ricoh" ||
                                std::string(f.what) == "AOC" || std::string(f.what) == "QVC" ||
                                std::string(f.what) == "no header" ||
                                std::string(f.what) == "LEICA header";
      if (keeps_caller && outer != caller) continue;
      NoteRun r(placeNote(threeEntries(f.little, f.header), kLead, 0), f.make);
      r->unpacker_data.ctmd_record_flag = f.ctmd;
      ASSERT_EQ(r.parse(kLead, 0, outer), 0) << f.what;
      // An ASSERT because the loop below indexes three entries; a shorter list must stop the test
      // before that.
      ASSERT_EQ(r.seen().size(), 3u) << f.what;
      for (unsigned i = 0; i < 3; i++) {
        EXPECT_EQ(r.seen()[i].tag, i + 1) << f.what;
        EXPECT_EQ(r.seen()[i].order, f.little ? 0x4949u : 0x4D4Du) << f.what;
        EXPECT_EQ(r.seen()[i].base, f.base_is_note ? kLead : 0) << f.what;
      }
      EXPECT_EQ(r->unpacker_data.byte_order, outer) << f.what;
    }
  }
}

// Entries of tags no maker reads, of the types and counts the readers test
// for, change nothing under any header form or make: each reader acts on
// its own tag alone.
TEST(MakernoteDispatcher, TagsNoMakerReadsChangeNothingUnderAnyHeader) {
  // To the header forms come twelve makes with no header at all, big-endian, so that readers
  // chosen by the make alone are reached too.
  std::vector<HeaderForm> forms = headerForms();
  for (const char* make : {"EASTMAN KODAK", "Hasselblad", "SAMSUNG", "NIKON", "Konica Minolta", "Leica Camera AG",
                           "Phase One", "SONY", "PENTAX", "FUJIFILM", "Panasonic", "OLYMPUS IMAGING CORP."})
    forms.push_back({make, make, false, {}, false});
  for (const HeaderForm& f : forms) {
    SCOPED_TRACE(std::string(f.what) + " / " + f.make);
    const bool le = f.little;
    // The tags run from 0x5EA1 to 0x5EA8 without a gap, and the lambda below filters by that
    // range, so a new stray entry has to extend both. Value sizes agree with type and count:
    // twelve signed ratios, for instance, take 12 * 8 = 96 bytes.
    const std::vector<NoteEntry> stray = {
        // An offset back to the note's own directory, as a sub-directory
        // pointer would be.
        {0x5EA1, 4, 1, u32s(le, {(uint32_t)(kLead + f.header.size())})},
        {0x5EA2, 3, 1, u16s(le, {3, 0})},
        {0x5EA3, 3, 3, u16s(le, {1, 2, 3})},
        {0x5EA4, 1, 1, {7, 0, 0, 0}},
        {0x5EA5, 2, 8, bytesOf(std::string("ABCDEFG\0", 8))},
        {0x5EA6, 10, 12, std::vector<uint8_t>(96, 1)},
        {0x5EA7, 7, 16, std::vector<uint8_t>(16, 2)},
        {0x5EA8, 5, 1, u32s(le, {28, 10})},
    };
    // Parses the same note with or without the stray entries and turns the outcome into one text,
    // so that a single comparison covers every recorded value and a failure shows where the texts
    // differ.
    auto parsed = [&](bool with_stray) {
      NoteBuilder b(le);
      b.header(f.header);
      // Present in both runs, because a directory of zero entries would end the note before any
      // walk and leave the plain run with nothing to compare.
      b.entry({1, 3, 1, u16s(le, {1, 0})});
      if (with_stray)
        for (const NoteEntry& e : stray) b.entry(e);
      auto r = std::make_unique<NoteRun>(placeNote(b, kLead, 0), f.make, "Model");
      (*r)->unpacker_data.ctmd_record_flag = f.ctmd;
      // An EXPECT, not an ASSERT: the ASSERT macros return without a value and so cannot stand in
      // a lambda that returns a string.
      EXPECT_EQ(r->parse(kLead, 0, le ? 0x4949 : 0x4D4D), 0);
      // 0x5EA8 is the last entry of the note, so seeing it shows that the walk went past all the
      // strays. An empty list is accepted for makes whose note reports no entries to the callback.
      if (with_stray) EXPECT_TRUE(r->sawTag(0x5EA8) || r->seen().empty());
      std::string entries;
      // Only the low 16 bits are compared, since the upper half of a reported tag can hold the tag
      // of a parent directory. The stray tags are left out because they are bound to differ
      // between the two runs.
      for (const kmo::test::SeenEntry& e : r->seen())
        if ((e.tag & 0xFFFF) < 0x5EA1 || (e.tag & 0xFFFF) > 0x5EA8) entries += std::to_string(e.tag) + " ";
      // The digest is made from imgdata alone. The model ID and the preview's place live in
      // unpacker_data, so they are added by hand; a stray entry that changed them would otherwise
      // go unnoticed.
      return kmo::test::parsedDigest((*r)->imgdata) + "entries " + entries + "\nmodel id " +
             std::to_string((*r)->unpacker_data.camera_model_id) + "\nthumb " +
             std::to_string((*r)->unpacker_data.thumb_offset) + "," +
             std::to_string((*r)->unpacker_data.thumb_length);
    };
    EXPECT_EQ(parsed(true), parsed(false));
  }
}

TEST(MakernoteDispatcher, NotesThatAreNotWalkedReadNoEntries) {
  struct Case {
    const char* make;
    std::vector<uint8_t> header;
  };
  // The four ACME rows show that the header text is enough to end the note, whatever the make. In
  // the NIKON row the directory follows the ten header bytes directly, so its count 3, 0 stands
  // where a Nikon note would have an order mark.
  const std::vector<Case> cases = {
      {"NIKON", bytesOf(std::string("Nikon\0\2\0\0\0", 10))},
      {"ACME", bytesOf("KDK INFO")},
      {"ACME", bytesOf("VER01")},
      {"ACME", bytesOf("IIII")},
      {"ACME", bytesOf("MMMM")},
  };
  for (const Case& c : cases) {
    NoteRun r(placeNote(threeEntries(true, c.header), kLead, 0), c.make);
    // Ending early is no error: the result is 0, as for a note that was walked.
    EXPECT_EQ(r.parse(kLead, 0, 0x4D4D), 0) << c.make;
    EXPECT_TRUE(r.seen().empty()) << c.make;
    EXPECT_EQ(r->unpacker_data.byte_order, 0x4D4D) << c.make;
  }
  NoteRun nokia(placeNote(threeEntries(true, {}), kLead, 0), "Nokia");
  EXPECT_EQ(nokia.parse(kLead, 0), 0);
  EXPECT_EQ(nokia->internal_data.input->tell(), kLead);  // nothing read
  // A Leica note goes to the Leica parser before any header is read, which
  // walks a headerless one from its first byte.
  NoteRun leica(placeNote(threeEntries(true, {}), kLead, 0), "LEICA CAMERA AG");
  EXPECT_EQ(leica.parse(kLead, 0), 0);
  EXPECT_EQ(leica.seen().size(), 3u);
}

// The counts 0 and 1001 lie just outside the accepted range of 1 to 1000; the next test covers its
// upper end from the inside. The note is little-endian and the caller big-endian, so an early exit
// that forgot to restore the order would show.
TEST(MakernoteDispatcher, EntryCountsOfZeroOrAboveAThousandEndTheNoteWithTheCallersOrder) {
  for (uint16_t count : {0, 1001, 0xFFFF}) {
    std::vector<uint8_t> file(kLead, 0);
    // Put together by hand so that the count can claim entries that do not exist.
    const auto note = cat(cat(bytesOf(std::string("PENTAX \0", 8)), orderMark(true)),
                          u16s(true, {count}));
    file = cat(file, note);
    // Zero bytes behind the count give a walk something to read, so the empty list comes from the
    // count check and not from the file's end.
    file.resize(file.size() + 64, 0);
    NoteRun r(file, "PENTAX");
    EXPECT_EQ(r.parse(kLead, 0, 0x4D4D), 0);
    EXPECT_TRUE(r.seen().empty());
    EXPECT_EQ(r->unpacker_data.byte_order, 0x4D4D) << count;
  }
}

TEST(MakernoteDispatcher, ANoteOfAThousandEntriesIsWalkedToTheLast) {
  NoteBuilder b(true);
  b.header(cat(bytesOf(std::string("PENTAX \0", 8)), orderMark(true)));
  // The tags run from 0x7000 to 0x7000 + 999 = 0x73E7, each used once, so the last tag seen also
  // proves that the walk reached the final entry.
  for (int i = 0; i < 1000; i++) b.entry({(uint16_t)(0x7000 + i), 3, 1, u16s(true, {1})});
  NoteRun r(placeNote(b, kLead, kLead), "PENTAX");
  EXPECT_EQ(r.parse(kLead, kLead), 0);
  ASSERT_EQ(r.seen().size(), 1000u);
  EXPECT_EQ(r.seen().back().tag & 0xFFFF, 0x7000u + 999);
}

TEST(MakernoteDispatcher, MakerFlagsComeFromTheMakeTheModelAndTheBytesBeforeTheNote) {
  struct Case {
    const char* make;
    const char* model;
    bool sony, olympus;
  };
  // For Hasselblad and CLAUSS the make does not settle it: the first is treated as Sony with the
  // model Lunar but not with X1D, the second as Olympus with piX 5oo but not with another model.
  const std::vector<Case> cases = {
      {"SONY", "ILCE-7", true, false},
      {"Konica Minolta Camera, Inc.", "DiMAGE A2", true, false},
      {"Hasselblad", "Lunar", true, false},
      {"Hasselblad", "X1D", false, false},
      {"OLYMPUS CORPORATION", "E-M1", false, true},
      {"OM Digital Solutions", "OM-1", false, true},
      {"CLAUSS", "piX 5oo", false, true},
      {"CLAUSS", "other", false, false},
  };
  for (const Case& c : cases) {
    NoteRun r(placeNote(threeEntries(true, {}), kLead, 0), c.make, c.model);
    ASSERT_EQ(r.parse(kLead, 0), 0);
    // Comparing with zero first turns the flag into a bool, so the check does not depend on which
    // non-zero number is stored.
    EXPECT_EQ(r->unpacker_data.sony_makernote != 0, c.sony) << c.make << " " << c.model;
    EXPECT_EQ(r->unpacker_data.olympus_makernote != 0, c.olympus) << c.make << " " << c.model;
  }
  // "SONY" twelve bytes before the note (the header of an enclosing block).
  std::vector<uint8_t> file = cat(std::vector<uint8_t>(kLead - 12, 0), bytesOf("SONY"));
  // The text ends at 52 + 4 = 56; eight zero bytes bring the note to byte 64, twelve after the S.
  file.resize(kLead, 0);
  file = cat(file, threeEntries(true, {}).build(kLead, 0));
  file.resize(file.size() + 64, 0);
  // ACME sets no flag by itself, so the one found below can only come from the bytes in front of
  // the note.
  NoteRun behind(file, "ACME");
  ASSERT_EQ(behind.parse(kLead, 0), 0);
  EXPECT_TRUE(behind->unpacker_data.sony_makernote);
}

TEST(MakernoteDispatcher, TheKonicaScanKeepsTheLastLevelsPattern) {
  std::vector<uint8_t> file = bytesOf("MLY0");
  // The words are big-endian although the parse below is given a little-endian caller: the scan
  // reads in its own order and has to put the caller's back. In the second pattern 500 becomes
  // multiplier 0 and 600 multiplier 2, with the two 256 at 1 and 3.
  file = cat(file, u16s(false, {7, 300, 400, 256, 256, 9, 500, 600, 256, 256, 1, 2, 3}));
  NoteRun r(file, "Minolta");
  // Set to the file's size so that the patterns lie in front of the image data.
  r->unpacker_data.data_offset = (long long)file.size();
  ASSERT_EQ(r.parse(0, 0, 0x4949), 0);
  const float* m = r->imgdata.color.camera_multipliers;
  EXPECT_FLOAT_EQ(m[0], 500);
  EXPECT_FLOAT_EQ(m[1], 256);
  EXPECT_FLOAT_EQ(m[2], 600);
  EXPECT_FLOAT_EQ(m[3], 256);
  EXPECT_EQ(r->unpacker_data.byte_order, 0x4949);

  // The scan starts after the ten header bytes.
  std::vector<uint8_t> one = cat(bytesOf("KC00000000"), u16s(false, {300, 400, 256, 256}));
  NoteRun k(one, "Konica");
  k->unpacker_data.data_offset = (long long)one.size();
  ASSERT_EQ(k.parse(0, 0), 0);
  EXPECT_FLOAT_EQ(k->imgdata.color.camera_multipliers[0], 300);
  EXPECT_FLOAT_EQ(k->imgdata.color.camera_multipliers[2], 400);
}

// The levels pattern a, b, 256, 256 counts only with a and b in 257..639,
// and only when it ends within the first 16 KiB of the file.
TEST(MakernoteDispatcher, TheKonicaScanTakesLevelsOnlyWithinTheirRanges) {
  // Each refused row breaks one condition by the smallest step, such as 256 or 640 for a level, or
  // 255 or 257 for a closing word. The last two rows test the place: a pattern of 8 bytes at
  // 0x3FF8 ends at 0x4000, just inside 16 KiB, and one at 0x3FFA ends two bytes beyond.
  const struct {
    std::vector<uint16_t> words;
    size_t at;  // file offset of the pattern
    // Zero stands for multipliers that were left as they were.
    float red, blue;
  } cases[] = {
      {{257, 639, 256, 256}, 10, 257, 639}, {{256, 400, 256, 256}, 10, 0, 0},
      {{300, 640, 256, 256}, 10, 0, 0},     {{640, 300, 256, 256}, 10, 0, 0},
      {{300, 256, 256, 256}, 10, 0, 0},     {{300, 400, 255, 256}, 10, 0, 0},
      {{300, 400, 256, 257}, 10, 0, 0},     {{300, 400, 256, 256}, 0x3FF8, 300, 400},
      {{300, 400, 256, 256}, 0x3FFA, 0, 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.words[0] << " " << k.words[1] << " " << k.words[2] << " "
                                    << k.words[3] << " at " << k.at);
    std::vector<uint8_t> file = bytesOf("KC00000000");
    // At offset 10 this changes nothing, since the header already has ten bytes. For the far
    // offsets it fills the gap with zeros, which lie outside the level range and so form no
    // pattern.
    file.resize(k.at, 0);
    file = cat(file, u16s(false, k.words));
    // Keeps the file's end, and with it data_offset, 16 bytes behind the pattern. The refusal at
    // 0x3FFA is then due to the 16 KiB limit and not to the data running out.
    file.resize(file.size() + 16, 0);
    NoteRun r(file, "Konica");
    r->unpacker_data.data_offset = (long long)file.size();
    ASSERT_EQ(r.parse(0, 0), 0);
    EXPECT_FLOAT_EQ(r->imgdata.color.camera_multipliers[0], k.red);
    EXPECT_FLOAT_EQ(r->imgdata.color.camera_multipliers[2], k.blue);
  }
}

// The information is held in an allocated buffer until the model ID arrives. The two orders cover
// the ways such a buffer can be left over: a record after the ID that is still waiting when the
// note ends, and a waiting record pushed out by a second one.
TEST(MakernoteDispatcher, CanonCameraInformationWaitsForTheModelIdAndIsAlwaysReleased) {
  const std::vector<uint8_t> info(40, 0x5A);
  for (bool info_first : {true, false}) {
    NoteBuilder b(true);
    const NoteEntry info_entry{0x000D, 7, (uint32_t)info.size(), info};
    const NoteEntry model_entry{0x0010, 4, 1, u32s(true, {0x80000406u})};
    b.entry(info_first ? info_entry : model_entry);
    b.entry(info_first ? model_entry : info_entry);
    b.entry(info_entry);  // a later record replaces a pending one
    NoteRun r(placeNote(b, kLead, 0), "Canon", "Canon EOS 6D");
    // Taken before the parse, so that only what the parse allocates and fails to release shows as
    // a difference.
    const int before = r->tracked_allocation_count();
    ASSERT_EQ(r.parse(kLead, 0), 0);
    EXPECT_EQ(r->unpacker_data.camera_model_id, 0x80000406ULL);
    EXPECT_EQ(r->imgdata.lens.makernotes.cam_id, 0x80000406ULL);
    EXPECT_EQ(r->tracked_allocation_count(), before) << "info first: " << info_first;
    EXPECT_EQ(r.seen().size(), 3u);
  }
}

// The camera information is read with the model ID that follows it, the
// last record before the ID replacing earlier ones; a record after the ID
// waits for another ID and is never read.
TEST(MakernoteDispatcher, CanonCameraInformationIsReadWithTheModelIdThatFollowsIt) {
  // A record of 72 longs, whose last holds the camera's temperature.
  auto info = [](uint32_t temperature) {
    // All other longs are zero, so a temperature that differs from the unset one can only come
    // from index 71, the last four of the record's 288 bytes.
    std::vector<uint32_t> longs(72, 0);
    longs[71] = temperature;
    return NoteEntry{0x000D, 4, 72, u32s(true, longs)};
  };
  const NoteEntry model{0x0010, 4, 1, u32s(true, {0x80000406u})};
  // Parses a Canon note made of the given entries in the given order and returns the temperature
  // found, so that each check below differs in nothing but the order of records.
  auto temperature = [](const std::vector<NoteEntry>& entries) {
    NoteBuilder b(true);
    for (const NoteEntry& e : entries) b.entry(e);
    NoteRun r(placeNote(b, kLead, 0), "Canon", "Canon EOS 6D");
    EXPECT_EQ(r.parse(kLead, 0), 0);
    EXPECT_EQ(r->unpacker_data.camera_model_id, 0x80000406ULL);
    return r->imgdata.makernotes.common.camera_temperature;
  };
  // A note with the ID alone gives the value that stands for "not read". The next line makes sure
  // it is not 23, without which the checks against 23 would prove nothing.
  const float unset = temperature({model});
  EXPECT_NE(unset, 23.f);
  EXPECT_EQ(temperature({info(23), model}), 23.f);
  EXPECT_EQ(temperature({info(23), info(31), model}), 31.f);
  EXPECT_EQ(temperature({model, info(23)}), unset);
  // The record with 31 comes after the ID was used, so it must not replace the 23 already read.
  EXPECT_EQ(temperature({info(23), model, info(31)}), 23.f);
}

TEST(MakernoteDispatcher, OlympusSubDirectoriesCarryTheirParentTag) {
  const bool little = true;
  // The sub-directory: two entries, 12 bytes after a count.
  NoteBuilder sub(little);
  // The same two tags appear in both sub-directories, so only the parent tag can tell the four
  // reported entries apart.
  sub.entry({0x0100, 3, 1, u16s(little, {1})}).entry({0x0101, 3, 1, u16s(little, {2})});
  const auto header = cat(cat(bytesOf(std::string("OLYMPUS\0", 8)), orderMark(little)), {3, 0});
  NoteBuilder note(little);
  note.header(header);
  // Type 7: the sub-directory is the value itself (offsets from the note).
  note.entry({0x2010, 7, 0, {}});
  note.entry({0x2020, 4, 1, {}, true, 0});  // patched below
  // Built once with placeholder fields, because the places of the sub-directories are known only
  // when the note's own length is. They are then appended and the entries patched.
  std::vector<uint8_t> bytes = note.build(kLead, kLead);
  // The builder is given the file position where the copy will stand and the base kLead, as this
  // header form counts offsets from the note's first byte.
  const std::vector<uint8_t> sub7 = sub.build(kLead + (long long)bytes.size(), kLead);
  // The size so far is the distance from the note's start, which is what the entry must hold; no
  // kLead is added.
  const uint32_t sub7_at = (uint32_t)bytes.size();
  bytes = cat(bytes, sub7);
  const uint32_t sub4_at = (uint32_t)bytes.size();
  bytes = cat(bytes, sub.build(kLead + (long long)bytes.size(), kLead));
  // Entry 0 (type 7, count = size of the sub-directory, value at sub7_at).
  auto put = [&](size_t at, const std::vector<uint8_t>& v) {
    std::copy(v.begin(), v.end(), bytes.begin() + (long)at);
  };
  // An entry has its count at +4 and its value at +8. With a 12-byte header and a 2-byte entry
  // count, the first entry's count is at 12 + 2 + 4 = 18 and its value at 22; the second entry's
  // value is 12 bytes further, at 34.
  put(12 + 2 + 4, u32s(little, {(uint32_t)sub7.size()}));
  put(12 + 2 + 8, u32s(little, {sub7_at}));
  put(12 + 2 + 12 + 8, u32s(little, {sub4_at}));
  std::vector<uint8_t> file(kLead, 0);
  file = cat(file, bytes);
  file.resize(file.size() + 64, 0);
  NoteRun r(file, "OLYMPUS IMAGING CORP.", "E-M1");
  ASSERT_EQ(r.parse(kLead, 0), 0);
  // A reported tag holds the parent in its upper 16 bits and the entry's own tag in the lower:
  // 0x0100 under 0x2010 becomes 0x20100100.
  for (unsigned tag : {0x20100100u, 0x20100101u, 0x20200100u, 0x20200101u})
    EXPECT_TRUE(r.sawTag(tag)) << std::hex << tag;
  EXPECT_EQ(r.topLevelCount(), 2);
}

// Notes whose sub-directory entry leads back to the note itself.
struct LoopCase {
  const char* what;
  const char* make;
  NoteBuilder note;
  // Where the note's offsets count from: kLead for the Olympus notes, 0 for those with file
  // offsets. It must fit the offset in the note, or the entry would lead elsewhere and form no
  // loop.
  long long base;
};

std::vector<LoopCase> loopCases() {
  std::vector<LoopCase> cases;
  NoteBuilder oly(true);
  oly.header(cat(bytesOf(std::string("OLYMPUS\0II", 10)), {3, 0}));
  oly.entry({0x2010, 4, 1, {}, true, 0});  // offset 0 from the note: the note
  cases.push_back({"Olympus sub-directory", "OLYMPUS IMAGING CORP.", oly, kLead});
  NoteBuilder oly7(true);
  oly7.header(cat(bytesOf(std::string("OLYMPUS\0II", 10)), {3, 0}));
  // A count of 40 bytes does not fit in the entry's four, so the 0 in the value field is taken as
  // an offset and leads back to the note.
  oly7.entry({0x2010, 7, 40, {}, true, 0});
  cases.push_back({"Olympus type-7 sub-directory", "OLYMPUS IMAGING CORP.", oly7, kLead});
  NoteBuilder sony(false);
  sony.entry({0xB028, 4, 1, {}, true, (uint32_t)kLead});  // absolute: the note
  cases.push_back({"Sony 0xB028", "SONY", sony, 0});
  NoteBuilder kodak(false);
  kodak.entry({0xFF00, 4, 1, {}, true, (uint32_t)kLead});
  // Without this second entry the note would not be taken for a Kodak directory, which needs at
  // least two, and 0xFF00 would not be followed.
  kodak.entry({0x0001, 3, 1, u16s(false, {1})});
  cases.push_back({"Kodak 0xFF00", "EASTMAN KODAK COMPANY", kodak, 0});
  return cases;
}

TEST(MakernoteDispatcher, ANoteThatLeadsBackToItselfEndsWithCorruptData) {
  for (const LoopCase& c : loopCases()) {
    NoteRun r(placeNote(c.note, kLead, c.base), c.make);
    EXPECT_EQ(r.parse(kLead, 0, 0x4D4D), CORVID_EXC_CORRUPT_DATA) << c.what;
    // The error path has to restore the order as well. The Olympus notes show it, being
    // little-endian under a big-endian caller.
    EXPECT_EQ(r->unpacker_data.byte_order, 0x4D4D) << c.what;
  }
}

// Has the signature pthread_create asks for. Failures are counted through the pointer, and the
// test that started the thread checks the number after joining it.
void* runLoops(void* failures) {
  for (const LoopCase& c : loopCases()) {
    NoteRun r(placeNote(c.note, kLead, c.base), c.make);
    if (r.parse(kLead, 0, 0x4D4D) != CORVID_EXC_CORRUPT_DATA) ++*static_cast<int*>(failures);
  }
  return nullptr;
}

TEST(MakernoteDispatcher, ASelfReferenceEndsWithCorruptDataOnASmallStack) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  // With 512 KiB the nesting has to be cut off early. Recursion that went too deep would crash the
  // test program rather than add to the failures.
  pthread_attr_setstacksize(&attr, 512 * 1024);
  int failures = 0;
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, &attr, runLoops, &failures), 0);
  // The join must come before the count is read: it makes the thread's writes visible and keeps
  // the local variable alive while the thread uses it.
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
  EXPECT_EQ(failures, 0);
}

TEST(MakernoteDispatcher, TheNestedCallBudgetOfAFileEndsWithCorruptData) {
  NoteRun r(placeNote(threeEntries(true, {}), kLead, 0), "Canon");
  // One call still passes at 1024 and uses up the budget. The second fails although the first has
  // long returned, so the number counts calls over the whole file and not their current depth. The
  // DNG private-data entry point draws on the same budget.
  r->unpacker_data.nested_parse_count = 1024;
  EXPECT_EQ(r.parse(kLead, 0), 0);
  EXPECT_EQ(r.parse(kLead, 0), CORVID_EXC_CORRUPT_DATA);
  EXPECT_EQ(r.parse0xc634(kLead, 0, 2), CORVID_EXC_CORRUPT_DATA);
}

TEST(MakernoteDispatcher, EntriesWithImplausibleCountsAreSkipped) {
  NoteBuilder b(true);
  b.entry({0x0001, 7, 100000, {}, true, 8});       // far past twice the file size
  // The limit is 100 * 1024 * 1024 = 104857600, and this is one more.
  b.entry({0x0002, 1, 104857601, {}, true, 0});    // above the count limit
  // A plain entry after the two bad ones shows that they are passed over singly and do not end the
  // walk.
  b.entry({0x0003, 3, 1, u16s(true, {1})});
  NoteRun r(placeNote(b, kLead, 0), "Canon");
  ASSERT_EQ(r.parse(kLead, 0), 0);
  ASSERT_EQ(r.seen().size(), 1u);
  EXPECT_EQ(r.seen()[0].tag, 3u);
}

TEST(MakernoteDispatcher, SharedTagsSetPreviewSequenceModelAndMultipliers) {
  const bool little = false;
  std::vector<uint8_t> wb(614, 0);
  const auto levels = u16s(false, {512, 384});
  // The two levels are scaled by 256: 512 / 256 = 2.0 for red and 384 / 256 = 1.5 for blue.
  std::copy(levels.begin(), levels.end(), wb.begin() + 176);
  NoteBuilder b(little);
  b.entry({0x0088, 4, 1, u32s(little, {100})});
  b.entry({0x0089, 4, 1, u32s(little, {2000})});
  b.entry({0x0200, 4, 3, u32s(little, {1, 77, 3})});
  b.entry({0xB001, 3, 1, u16s(little, {0x0123})});
  b.entry({0x0F00, 7, (uint32_t)wb.size(), wb});
  b.entry({0x008C, 7, 8, std::vector<uint8_t>(8, 1)});
  // The base 16 is neither the file's start nor the note's, so the preview offset shows whether it
  // was added: 100 + 16 = 116.
  NoteRun r(placeNote(b, kLead, 16), "ACME");
  ASSERT_EQ(r.parse(kLead, 16, 0x4D4D), 0);
  EXPECT_EQ(r->unpacker_data.thumb_offset, 116);
  EXPECT_EQ(r->unpacker_data.thumb_length, 2000u);
  EXPECT_EQ(r->imgdata.exposure.shot_order, 77u);
  EXPECT_EQ(r->unpacker_data.camera_model_id, 0x0123u);
  EXPECT_FLOAT_EQ(r->imgdata.color.camera_multipliers[0], 2.0f);
  EXPECT_FLOAT_EQ(r->imgdata.color.camera_multipliers[2], 1.5f);
  // The record's eight bytes do not fit in the entry, so what is kept is their place in the file,
  // somewhere behind the note's start.
  EXPECT_GT(r->unpacker_data.meta_offset, kLead);
  EXPECT_EQ(r->unpacker_data.byte_order, 0x4D4D);
}

TEST(MakernoteDispatcher, EmbeddedPreviewAndLittleEndianMultipliersOfAnyByteOrder) {
  std::vector<uint8_t> wb(152, 0);
  const auto levels = u32s(true, {600, 256, 400});
  // Three longs from byte 140 end exactly at 152, the size of the record. They are little-endian
  // inside a big-endian note, so the reader has to switch order for them and switch back
  // afterwards.
  std::copy(levels.begin(), levels.end(), wb.begin() + 140);
  NoteBuilder b(false);
  b.entry({0x0081, 7, 16, std::vector<uint8_t>(16, 0xD8)});
  b.entry({0x00A1, 7, (uint32_t)wb.size(), wb});
  NoteRun r(placeNote(b, kLead, 0), "ACME");
  ASSERT_EQ(r.parse(kLead, 0, 0x4D4D), 0);
  // Here the preview is the entry's value itself: the offset is the value's place in the file and
  // the length is its count, 16.
  EXPECT_GT(r->unpacker_data.thumb_offset, kLead);
  EXPECT_EQ(r->unpacker_data.thumb_length, 16u);
  EXPECT_FLOAT_EQ(r->imgdata.color.camera_multipliers[0], 600);
  EXPECT_FLOAT_EQ(r->imgdata.color.camera_multipliers[2], 400);
  EXPECT_EQ(r->unpacker_data.byte_order, 0x4D4D);
  // Samsung keeps another record under that tag.
  NoteRun samsung(placeNote(b, kLead, 0), "Samsung Techwin");
  ASSERT_EQ(samsung.parse(kLead, 0, 0x4D4D), 0);
  EXPECT_EQ(samsung->imgdata.color.camera_multipliers[0], 0.0f);
}

TEST(MakernoteDispatcher, HasselbladCodesAndModelText) {
  NoteBuilder b(true);
  b.entry({17, 3, 1, u16s(true, {4})});
  b.entry({22, 4, 1, u32s(true, {2})});
  b.entry({49, 4, 2, u32s(true, {11, 12})});
  // The text has ten characters and two zero bytes, all counted in the 12; the stored model must
  // end at the first zero.
  b.entry({0x0015, 2, 12, bytesOf(std::string("X1D II 50C\0\0", 12))});
  b.entry({70, 11, 1, {0, 0, 0xC0, 0x3F}});  // 1.5f
  b.entry({69, 4, 1, u32s(true, {9})});
  NoteRun r(placeNote(b, kLead, 0), "Hasselblad", "Hasselblad X1D II 50C");
  r->imgdata.identity.raw_count = 1;
  ASSERT_EQ(r.parse(kLead, 0), 0);
  const corvid_hasselblad_makernotes_t& hb = r->imgdata.makernotes.hasselblad;
  EXPECT_EQ(hb.sensor_code, 4);
  EXPECT_EQ(hb.coating_code, 2);
  EXPECT_EQ(hb.tag49_values[0], 11);
  EXPECT_EQ(hb.tag49_values[1], 12);
  EXPECT_STREQ(hb.makernote_model, "X1D II 50C");
  EXPECT_DOUBLE_EQ(hb.tag70_value, 1.5);
  EXPECT_EQ(hb.tag69_value, 9);
}

// In a camera file's note tag 42 needs no model text before it, only its
// form of twelve signed ratios.
TEST(MakernoteDispatcher, HasselbladRatiosNeedTwelveSignedRatios) {
  const struct {
    uint16_t type;
    uint32_t count;
    bool read;
  } forms[] = {{10, 12, true}, {5, 12, false}, {10, 11, false}, {10, 13, false}};
  // Only the first row has the right form. The others change the type to unsigned ratios or move
  // the count by one, and must leave the values at zero.
  for (const auto& f : forms) {
    SCOPED_TRACE(testing::Message() << "type " << f.type << ", " << f.count << " values");
    std::vector<uint32_t> words;
    for (uint32_t i = 0; i < f.count; i++) {
      // Every ratio has the denominator 4. The first is -5 / 4 = -1.25, which also checks the
      // sign; the last is 4 * 11 / 4 = 11.
      words.push_back(i == 0 ? (uint32_t)-5 : 4 * i);
      words.push_back(4);
    }
    NoteBuilder b(true);
    b.entry({42, f.type, f.count, u32s(true, words)});
    NoteRun r(placeNote(b, kLead, 0), "Hasselblad", "H6D-100c");
    ASSERT_EQ(r.parse(kLead, 0), 0);
    const corvid_hasselblad_makernotes_t& hb = r->imgdata.makernotes.hasselblad;
    EXPECT_DOUBLE_EQ(hb.tag42_values[0], f.read ? -1.25 : 0.0);
    EXPECT_DOUBLE_EQ(hb.tag42_values[11], f.read ? 11.0 : 0.0);
  }
}

// A Kodak note is a plain directory when its first bytes read as one: 2 to
// 127 entries, the first of a type from 1 to 12 and a count up to 255.
TEST(MakernoteDispatcher, KodakNoteIsADirectoryOnlyWhenItsFirstEntryReadsAsOne) {
  const struct {
    uint16_t entries, type;
    uint32_t count;
    const char* make;
    bool directory;
  } cases[] = {
      {2, 3, 1, "EASTMAN KODAK COMPANY", true}, {1, 3, 1, "EASTMAN KODAK COMPANY", false},
      {127, 3, 1, "EASTMAN KODAK COMPANY", true}, {128, 3, 1, "EASTMAN KODAK COMPANY", false},
      {2, 1, 1, "EASTMAN KODAK COMPANY", true}, {2, 0, 1, "EASTMAN KODAK COMPANY", false},
      {2, 12, 1, "EASTMAN KODAK COMPANY", true}, {2, 13, 1, "EASTMAN KODAK COMPANY", false},
      {2, 1, 255, "EASTMAN KODAK COMPANY", true}, {2, 1, 256, "EASTMAN KODAK COMPANY", false},
      {2, 3, 1, "Kodak", true}, {2, 3, 1, "ACME", false},
  };
  // Bytes per value, indexed by the entry type from 0 to 13. Types 0 and 13 are listed because the
  // table of cases uses them just outside the accepted range.
  const unsigned size_of[] = {1, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.entries << " entries, type " << k.type << ", count " << k.count
                                    << ", " << k.make);
    NoteBuilder b(true);
    b.entry({0x0001, k.type, k.count, std::vector<uint8_t>(size_of[k.type] * k.count, 0)});
    // The first entry is already in place, so counting starts at 2; a case of one entry adds
    // nothing here.
    for (uint16_t t = 2; t <= k.entries; t++) b.entry({t, 3, 1, u16s(true, {t})});
    NoteRun r(placeNote(b, kLead, 0), k.make);
    ASSERT_EQ(r.parse(kLead, 0), 0);
    EXPECT_EQ(r->unpacker_data.kodak_ifd_makernote != 0, k.directory);
  }
}

// Tags 69 and 70 belong to the X1D, H6D and A6D bodies alone.
TEST(MakernoteDispatcher, HasselbladTags69And70OfTheirBodiesOnly) {
  const struct {
    const char* model;
    // The refused models differ from accepted ones by a single digit, X2D from X1D and H5D from
    // H6D, so a looser match on the name would show.
    bool read;
  } cases[] = {{"Hasselblad X1D-50c", true}, {"HASSELBLAD H6D-100c", true}, {"Hasselblad A6D-100c", true},
               {"Hasselblad X2D 100C", false}, {"Hasselblad H5D-50c", false}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.model);
    NoteBuilder b(true);
    b.entry({70, 11, 1, {0, 0, 0xC0, 0x3F}});  // 1.5f
    b.entry({69, 4, 1, u32s(true, {9})});
    NoteRun r(placeNote(b, kLead, 0), "Hasselblad", k.model);
    ASSERT_EQ(r.parse(kLead, 0), 0);
    const corvid_hasselblad_makernotes_t& hb = r->imgdata.makernotes.hasselblad;
    EXPECT_DOUBLE_EQ(hb.tag70_value, k.read ? 1.5 : 0.0);
    EXPECT_EQ(hb.tag69_value, k.read ? 9 : 0);
  }
}

// A Samsung DNG's note in the camera file has the Pentax layout; a Samsung
// raw file's note is Samsung's own.
TEST(MakernoteDispatcher, SamsungNoteOfADngIsReadAsAPentaxNote) {
  for (bool dng : {true, false}) {
    SCOPED_TRACE(dng ? "DNG" : "raw file");
    // Both layouts' aperture tags stand in the same note, so the value that arrives tells which
    // reader was chosen: 40 / 10 = 4 for Pentax, 56 / 10 = 5.6 for Samsung.
    NoteBuilder b(true);
    b.entry({0x0013, 3, 1, u16s(true, {40})});          // the Pentax F-number: 4
    b.entry({0xA019, 5, 1, u32s(true, {56, 10})});      // the Samsung one: 5.6
    NoteRun r(placeNote(b, kLead, kLead), "SAMSUNG", "NX1");  // offsets from the note's start
    r->imgdata.identity.dng_version = dng ? 0x01040000 : 0;
    ASSERT_EQ(r.parse(kLead, 0), 0);
    EXPECT_FLOAT_EQ(r->imgdata.lens.makernotes.cur_ap, dng ? 4.0f : 5.6f);
  }
}

TEST(MakernoteDispatcher, KonicaOrientationAndKodakWhiteLevel) {
  // Konica's camera settings (0x0004 at byte 140, 0x0114 at byte 160)
  // give the orientation: "H" upright, "L" and "R" turned; another value
  // or another maker leaves it.
  const struct {
    uint16_t tag;
    int at;
    uint8_t letter;
    const char* make;
    int flip;
  } turns[] = {{0x0004, 140, 82, "KONICA MINOLTA", 5}, {0x0004, 140, 76, "KONICA MINOLTA", 6},
               {0x0004, 140, 72, "KONICA MINOLTA", 0}, {0x0004, 140, 80, "KONICA MINOLTA", -1},
               {0x0114, 160, 82, "KONICA MINOLTA", 5}, {0x0114, 160, 76, "KONICA MINOLTA", 6},
               {0x0114, 140, 82, "KONICA MINOLTA", -1}, {0x0004, 140, 82, "Minolta", -1}};
  for (const auto& t : turns) {
    SCOPED_TRACE(testing::Message() << std::hex << t.tag << std::dec << " byte " << t.at << " " << t.letter
                                    << " " << t.make);
    std::vector<uint8_t> value(200, 0);
    // The setting is a two-byte number with the letter in its low byte, which in big-endian order
    // is the second: byte 141 for a setting at 140.
    value[t.at + 1] = t.letter;  // big-endian
    NoteBuilder konica(false);
    konica.entry({t.tag, 7, (uint32_t)value.size(), value});
    NoteRun k(placeNote(konica, kLead, 0), t.make);
    // Starts at -1 because 0 is a real result, the upright one, and could not be told from a value
    // left alone.
    k->imgdata.sizes.flip = -1;
    ASSERT_EQ(k.parse(kLead, 0, 0x4D4D), 0);
    EXPECT_EQ(k->imgdata.sizes.flip, t.flip);
  }

  // A Kodak note is a plain directory; its 0xFF00 entry leads to another.
  NoteBuilder sub(true);
  sub.entry({0xF90C, 3, 1, u16s(true, {4000})}).entry({0xF90B, 3, 1, u16s(true, {12})});
  std::vector<uint8_t> file(kLead, 0);
  NoteBuilder note(true);
  note.entry({0xFF00, 4, 1, {}, true, 0});
  note.entry({0x0001, 3, 1, u16s(true, {1})});
  file = cat(file, note.build(kLead, 0));
  // This note's offsets count from the file's start, so the file's size before the sub-directory
  // is appended is the offset to store.
  const uint32_t sub_at = (uint32_t)file.size();
  file = cat(file, sub.build(sub_at, 0));
  file.resize(file.size() + 64, 0);
  const auto ptr = u32s(true, {sub_at});
  // Patches the first entry's value field: 2 bytes of entry count and 8 bytes into the entry, that
  // is byte 64 + 10 = 74 of the file.
  std::copy(ptr.begin(), ptr.end(), file.begin() + kLead + 2 + 8);
  NoteRun kodak(file, "EASTMAN KODAK COMPANY");
  ASSERT_EQ(kodak.parse(kLead, 0), 0);
  EXPECT_TRUE(kodak->unpacker_data.kodak_ifd_makernote);
  EXPECT_EQ(kodak->imgdata.color.linear_maximum[3], 4000u);
  EXPECT_EQ(kodak->imgdata.makernotes.kodak.tag_f90c, 4000);
  EXPECT_EQ(kodak->imgdata.makernotes.kodak.tag_f90b, 12);
  EXPECT_TRUE(kodak.sawTag(0xFF00F90Cu));
}

}  // namespace
}  // namespace makernotes_dispatcher_test
