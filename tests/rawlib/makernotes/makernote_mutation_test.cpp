// Seeded mutations of maker notes of every header form, through both
// dispatchers: each variant ends with success or an error kind of the
// library, the caller's byte order comes back, and a note read to its end
// keeps no buffer. Run on its own under a time limit (see CMakeLists.txt).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/rawlib/makernote_fixture.h"
#include "tests/support/rawlib/mutator.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace makernotes_makernote_mutation_test {

namespace {

using kmo::test::bytesOf;
using kmo::test::Mutator;
using kmo::test::NoteBuilder;
using kmo::test::NoteRun;
using kmo::test::placeNote;
using kmo::test::u16s;
using kmo::test::u32s;

// Feeds damaged copies of hand-built maker notes to the two dispatchers and checks how each run
// ends. seeds() describes the notes, noteOf() builds the directory of one, and the test places it
// in a file image, mutates that image and parses it through the entry point the seed names. The
// same kLead has to go into the placed file, the parse calls and the offsets noteOf() writes,
// because it is where the note starts in the file.
constexpr long long kLead = 16;
// Mutated copies per seed; the loop also runs variant 0, the unmutated note, so each seed is
// parsed 801 times.
constexpr int kVariants = 800;

// Camera goes through parse(); Private1 and Private2 go through parse0xc634() with 1 or 2 as its
// third argument.
enum class Via { Camera, Private1, Private2 };

struct Seed {
  const char* what;
  const char* make;
  const char* model;
  Via via;
  // Byte order of the directory and its values; the test hands the parser the opposite order as
  // the caller's.
  bool little;
  std::vector<uint8_t> header;
  // True when value offsets count from the note's first byte, false when they count from the start
  // of the file.
  bool base_is_note;
  bool ctmd = false;
};

using kmo::test::cat;

// The length is explicit because the headers and texts hold zero bytes, at which a plain C string
// would end.
std::vector<uint8_t> str(const char* s, size_t n) { return bytesOf(std::string(s, n)); }

// A note with a sub-directory (the first value after the directory), an
// entry that leads to it in the maker's way, and entries of the tags the
// dispatchers read themselves.
NoteBuilder noteOf(const Seed& s) {
  const bool le = s.little;
  NoteBuilder sub(le);
  sub.entry({0x0100, 3, 1, u16s(le, {1})}).entry({0xF90C, 3, 1, u16s(le, {900})});
  sub.entry({0x0101, 4, 2, u32s(le, {7, 8})});
  const std::vector<uint8_t> sub_bytes = sub.build(0, 0);
  // Must equal the number of b.entry() calls below, since the sub-directory's position is computed
  // from it before the note is built.
  const int entries = 12;
  // Header, 2-byte entry count, 12 bytes per entry and the 4-byte link to the next directory. With
  // the 12-byte OLYMPUS header this gives 12 + 2 + 144 + 4 = 162.
  const long long sub_in_note = (long long)s.header.size() + 2 + 12 * entries + 4;
  const uint32_t to_sub = (uint32_t)(s.base_is_note ? sub_in_note : kLead + sub_in_note);
  NoteBuilder b(le);
  b.header(s.header);
  // Stays the first entry whose value is too long to fit inline: its bytes then land right after
  // the directory, where the pointers below lead.
  b.entry({0x7777, 7, (uint32_t)sub_bytes.size(), sub_bytes});
  b.entry({0x2010, 4, 1, {}, true, to_sub});
  // This pointer and the next count from the file start whatever the seed's base: for the OLYMPUS
  // seed they hold 16 + 162 = 178, while 0x2010 holds 162.
  b.entry({0xB028, 4, 1, {}, true, (uint32_t)(kLead + sub_in_note)});
  b.entry({0xFF00, 4, 1, {}, true, (uint32_t)(kLead + sub_in_note)});
  // The same directory again, this time as the entry's own value instead of behind a pointer.
  b.entry({0x2020, 7, (uint32_t)sub_bytes.size(), sub_bytes});
  b.entry({0x000D, 7, 20, std::vector<uint8_t>(20, 3)});
  b.entry({0x0010, 4, 1, u32s(le, {0x80000250u})});
  b.entry({0x0015, 2, 10, str("H6D-100c\0\0", 10)});
  b.entry({0x0088, 4, 1, u32s(le, {40})});
  b.entry({0x2011, 3, 2, u16s(le, {512, 300})});
  b.entry({0x0200, 4, 3, u32s(le, {1, 2, 3})});
  b.entry({0x0015 + 6, 2, 10, str("X1D/5 0\0\0\0", 10)});
  return b;
}

std::vector<Seed> seeds() {
  std::vector<Seed> s;
  for (bool le : {true, false}) {
    const auto mark = bytesOf(le ? "II" : "MM");
    s.push_back({"OLYMPUS", "OLYMPUS IMAGING CORP.", "E-M1", Via::Camera, le,
                 cat(cat(str("OLYMPUS\0", 8), mark), {3, 0}), true});
    s.push_back({"OM SYSTEM", "OM Digital Solutions", "OM-1", Via::Camera, le,
                 cat(cat(str("OM SYSTEM\0\0\0", 12), mark), {4, 0}), true});
    s.push_back({"PENTAX", "PENTAX", "K-3", Via::Camera, le, cat(str("PENTAX \0", 8), mark), true});
    s.push_back({"CMT3", "Canon", "EOS R6", Via::Camera, le,
                 cat(cat(bytesOf("CMT3"), mark), cat({0x2A, 0}, u32s(le, {8}))), false});
    s.push_back({"timed metadata", "Canon", "EOS R6", Via::Camera, le,
                 cat(mark, cat({0x2A, 0}, u32s(le, {8}))), false, true});
    s.push_back({"OLYMPUS in private data", "OLYMPUS IMAGING CORP.", "E-500", Via::Private2, le,
                 cat(cat(str("OLYMPUS\0", 8), mark), {3, 0}), true});
    s.push_back({"OM SYSTEM in private data", "OM Digital Solutions", "OM-1", Via::Private2, le,
                 cat(cat(str("OM SYSTEM\0\0\0", 12), mark), {4, 0}), true});
    s.push_back({"PENTAX in private data", "PENTAX", "K-x", Via::Private1, le,
                 cat(str("PENTAX \0", 8), mark), true});
    s.push_back({"SAMSUNG in private data", "SAMSUNG", "NX1", Via::Private1, le,
                 cat(str("SAMSUNG\0", 8), mark), true});
  }
  s.push_back({"SONY", "SONY", "ILCE-7", Via::Camera, true, str("SONY DSC \0\0\0", 12), false});
  s.push_back({"Panasonic", "Panasonic", "DMC-LX3", Via::Camera, true, str("Panasonic\0\0\0", 12),
               false});
  // The header closes with 12, its own length (8 letters and 4 bytes), so the directory follows it
  // directly.
  s.push_back({"FUJIFILM", "FUJIFILM", "X-T1", Via::Camera, true,
               cat(bytesOf("FUJIFILM"), u32s(true, {12})), true});
  s.push_back({"OLYMP", "OLYMPUS OPTICAL", "C8080WZ", Via::Camera, false, str("OLYMP\0\1\0", 8),
               false});
  s.push_back({"LEICA header", "Minox", "DCC", Via::Camera, false, str("LEICA\0\0\0", 8), false});
  s.push_back({"Ricoh", "RICOH", "GR", Via::Camera, false, str("Ricoh\0\0\0", 8), false});
  s.push_back({"AOC", "ASAHI", "Optio", Via::Camera, false, str("AOC\0MM", 6), false});
  s.push_back({"QVC", "CASIO", "QV", Via::Camera, false, str("QVC\0\0\0", 6), false});
  s.push_back({"KC scan", "Konica", "Q-M100", Via::Camera, false, str("KC00000000", 10), false});
  s.push_back({"MLY scan", "Minolta", "DiMAGE", Via::Camera, false, str("MLY0000000", 10), false});
  // The second-letter test tells SAMSUNG from SONY: of these makes, only SAMSUNG gets offsets that
  // count from the note.
  for (const char* make : {"Canon", "SONY", "EASTMAN KODAK COMPANY", "SAMSUNG", "Hasselblad",
                           "KONICA MINOLTA", "Hasselblad"})
    s.push_back({"no header", make, make[0] == 'H' ? "Hasselblad X1D" : "", Via::Camera, false, {},
                 make[0] == 'S' && make[1] == 'A'});
  for (const char* make : {"Canon", "SAMSUNG", "Hasselblad", "SONY", "FUJIFILM"})
    s.push_back({"no header in private data", make, "", Via::Private2, false, {},
                 make[0] == 'S' && make[1] == 'A'});
  return s;
}

TEST(MakernoteMutation, DamagedNotesOfEveryHeaderFormEndCleanly) {
  // One mutator serves all seeds in turn, so adding or reordering seeds, or changing kVariants,
  // also changes the damage later seeds receive.
  Mutator mutator(20261213);
  for (const Seed& seed : seeds()) {
    // The base given here has to agree with the one noteOf() used for 0x2010, or the clean note
    // would point elsewhere.
    const std::vector<uint8_t> clean = placeNote(noteOf(seed), kLead, seed.base_is_note ? kLead : 0);
    NoteRun r(clean, seed.make, seed.model);
    for (int v = 0; v <= kVariants; v++) {
      r.reset(v ? mutator.mutate(clean) : clean);
      r->unpacker_data.ctmd_record_flag = seed.ctmd;
      r->unpacker_data.data_offset = 1 << 20;  // lets the white-balance scans run
      // Counted after the reset and before the parse, so the difference below belongs to this
      // variant alone.
      const int before = r->tracked_allocation_count();
      // A little-endian note gets MM as the caller's order and a big-endian one II, so a note's
      // own order left behind shows up in the check below.
      const short caller = seed.little ? 0x4D4D : 0x4949;
      int error = 0;
      // Camera and Private2 pass 0 as the second argument even for seeds with base_is_note;
      // Private1 passes the note's start.
      switch (seed.via) {
        case Via::Camera: error = r.parse(kLead, 0, caller); break;
        case Via::Private1: error = r.parse0xc634(kLead, kLead, 1, caller); break;
        case Via::Private2: error = r.parse0xc634(kLead, 0, 2, caller); break;
      }
      ASSERT_TRUE(error == 0 || error == CORVID_EXC_END_OF_DATA ||
                  error == CORVID_EXC_CORRUPT_DATA)
          << seed.what << " " << seed.make << " variant " << v << " kind " << error;
      ASSERT_EQ(r->unpacker_data.byte_order, caller) << seed.what << " variant " << v;
      // A parse that stopped with an error is not held to the buffer count.
      if (!error) {
        // Only the kept records (AF data, the Z block) outlive the note.
        const int kept = r->imgdata.makernotes.common.afcount +
                         (r->imgdata.makernotes.nikon.z_block != nullptr);
        // With two AF records and a Z block kept, for example, the count must be before + 3.
        ASSERT_EQ(r->tracked_allocation_count(), before + kept) << seed.what << " variant " << v;
      }
      // The check above also accepts two error kinds; the undamaged note has to succeed, or its
      // mutations would start from a note that was never read through.
      if (!v) {
        EXPECT_EQ(error, 0) << seed.what << " " << seed.make;
      }
    }
  }
}

}  // namespace
}  // namespace makernotes_makernote_mutation_test
