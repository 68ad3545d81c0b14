/*
 * Builds one complete maker note for each of four makers and runs mutated copies of a note through
 * the parser. The builders collect entries in a NoteBuilder and let place() set the note behind
 * its lead bytes, together with the base its offsets count from. expect_mutations_end_cleanly
 * parses the untouched note first, then the seeded variants, and checks the error, the byte order
 * and the allocations after each parse.
 */
#include "tests/support/rawlib/pentax_family_notes.h"

#include <gtest/gtest.h>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/mutator.h"

namespace kmo::test {

namespace {

// The explicit length keeps embedded and trailing zero bytes, which a plain C string would lose.
std::vector<uint8_t> str(const char* s, size_t n) { return bytesOf(std::string(s, n)); }

// Bytes rise by 3 and wrap at 256, so neighbouring bytes differ and a read from the wrong place
// shows.
std::vector<uint8_t> filled(size_t n, uint8_t first) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; i++) v[i] = (uint8_t)(first + 3 * i);
  return v;
}

// The base used to lay out the offsets is also the one returned for the parser, so the two must
// stay equal. It is the note's first byte for base_is_note, otherwise the start of the file.
FamilyNote place(const NoteBuilder& b, const char* make, const char* model, bool base_is_note,
                 long long lead) {
  const long long base = base_is_note ? lead : 0;
  return {make, model, placeNote(b, lead, base), base};
}

}  // namespace

// Values are turned into bytes before the builder sees them, so each u16s and u32s call must get
// the same `le` as the builder, here big-endian to agree with the MM in the header.
FamilyNote pentax_note(long long lead) {
  const bool le = false;
  NoteBuilder b(le);
  b.header(cat(str("PENTAX \0", 8), bytesOf("MM")));
  std::vector<uint8_t> lens_info(91, 0);
  lens_info[1] = 0x05, lens_info[3] = 0x10, lens_info[4] = 0x22;
  lens_info[21] = 0x4A, lens_info[22] = 0x58;
  std::vector<uint8_t> temps = u16s(le, {2, 48190, 0, 9000, 7000, 49190, 0, 8000, 6000});
  std::vector<uint8_t> lens_name(64, 0);
  const std::string name = "smc PENTAX-DA 18-55mm";
  // The name starts at byte 12 and takes 21 of the 64 bytes; the zeros after it end the string.
  std::copy(name.begin(), name.end(), lens_name.begin() + 12);
  // An entry is tag, type, count and value bytes, the count being in units of the type: nine
  // values of type 8 are 18 bytes, while type 7 counts bytes.
  b.entry({0x0005, 4, 1, u32s(le, {77430})})
      .entry({0x0008, 3, 1, u16s(le, {2})})
      .entry({0x000D, 3, 1, u16s(le, {16})})
      .entry({0x000E, 3, 2, u16s(le, {5, 7})})
      .entry({0x000F, 3, 1, u16s(le, {0x0800})})
      .entry({0x0013, 3, 1, u16s(le, {56})})
      .entry({0x0014, 3, 1, u16s(le, {12})})
      .entry({0x0017, 3, 1, u16s(le, {1})})
      .entry({0x001D, 4, 1, u32s(le, {3500})})
      .entry({0x0034, 7, 4, {0, 1, 0, 0}})
      .entry({0x0037, 3, 1, u16s(le, {0})})
      .entry({0x003F, 1, 2, {4, 252}})
      .entry({0x0047, 6, 1, {31}})
      .entry({0x004D, 6, 1, {0xFA}})
      .entry({0x005C, 7, 4, {0, 1, 0, 0}})
      .entry({0x0069, 7, 4, {1, 2, 0, 0}})
      .entry({0x007E, 4, 1, u32s(le, {15520})})
      .entry({0x0200, 3, 4, u16s(le, {512, 513, 514, 515})})
      .entry({0x0201, 3, 4, u16s(le, {9000, 8192, 8192, 12000})})
      .entry({0x0203, 8, 9, u16s(le, {8192, 0, 0, 0, 8192, 0, 0, 0, (uint16_t)-8192})})
      .entry({0x0205, 7, 20, filled(20, 1)})
      .entry({0x0207, 7, 91, lens_info})
      .entry({0x020D, 3, 4, u16s(le, {9100, 8192, 8192, 12100})})
      .entry({0x0215, 7, 20, cat(std::vector<uint8_t>(16, 0), u32s(le, {4123456}))})
      .entry({0x0220, 7, 24, std::vector<uint8_t>(24, 1)})
      .entry({0x0221, 7, (uint32_t)temps.size(), temps})
      .entry({0x0229, 2, 8, str("4123456\0", 8)})
      .entry({0x0239, 7, 64, lens_name});
  return place(b, "PENTAX", "PENTAX K-3", true, lead);
}

// Offsets count from the start of the file here, so the lens unit's pointer depends on where the
// finished note ends.
FamilyNote ricoh_note(long long lead) {
  const bool le = true;  // the byte order of the DNG around it
  // The lens unit: "[Ricoh Camera Info]", an entry count, two entries; the
  // second (44) points at four records after the note.
  auto lens_unit = [&](uint32_t records_at) {
    // The unit is 20 + 2 + 12 + 12 = 46 bytes, the count given for entry 0x2001; adding an entry
    // here means changing that count.
    std::vector<uint8_t> v = str("[Ricoh Camera Info]\0", 20);
    v = cat(v, u16s(le, {2}));
    v = cat(v, cat(u16s(le, {3, 3}), cat(u32s(le, {1}), u32s(le, {0}))));
    v = cat(v, cat(u16s(le, {44, 7}), cat(u32s(le, {64}), u32s(le, {records_at}))));
    return v;
  };
  auto build = [&](uint32_t records_at) {
    NoteBuilder b(le);
    b.header(str("Ricoh\0\0\0", 8));
    b.entry({0x0005, 7, 16, bytesOf("00000000ABCD1234")})
        .entry({0x1001, 3, 1, u16s(le, {2})})
        .entry({0x1002, 3, 1, u16s(le, {1})})
        .entry({0x1017, 3, 1, u16s(le, {2})})
        .entry({0x1500, 5, 1, u32s(le, {285, 10})})
        .entry({0x1601, 4, 1, u32s(le, {4992})})
        .entry({0x2001, 7, 46, lens_unit(records_at)});
    return b;
  };
  // The first pass only measures the file. The pointer is four bytes whatever its value, so the
  // second pass has the same size and `at` stays right.
  FamilyNote n = place(build(0), "RICOH", "GXR", false, lead);
  const uint32_t at = (uint32_t)n.file.size();
  n = place(build(at), "RICOH", "GXR", false, lead);
  // Four records of 16 bytes make the 64 bytes that entry 44 announces. They must be appended
  // directly after the note, since `at` is its end.
  std::vector<uint8_t> records = cat(cat(str("RL3\0\0\0\0\0\0\0\0\0\0\0\0\0", 16),
                                         str("LIDA12-3456789\0\0", 16)),
                                     cat(str("SID12345678901\0\0", 16), str("XX\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 16)));
  n.file = cat(n.file, records);
  return n;
}

FamilyNote samsung_note(long long lead) {
  const bool le = true;
  NoteBuilder b(le);
  // Other lists below are chosen to go with these numbers: 1001, 2002, 3003, 1504 less 1, 2, 3, 4
  // are 1000, 2000, 3000, 1500, and in 0xA030 511 + 1 is 512 and 254 + 2 is 256. Change them
  // together.
  const std::vector<uint32_t> o = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  b.entry({0x0001, 7, 4, bytesOf("0100")})
      .entry({0x0002, 4, 1, u32s(le, {0x2000})})
      .entry({0x0003, 4, 1, u32s(le, {0x5001038})})
      .entry({0x0043, 10, 1, u32s(le, {325, 10})})
      .entry({0xA002, 2, 12, str("R2ZF9001234\0", 12)})
      .entry({0xA003, 3, 2, u16s(le, {20, 0})})
      .entry({0xA010, 4, 8, u32s(le, {0, 0, 5546, 3714, 0, 0, 5472, 3648})})
      .entry({0xA011, 3, 1, u16s(le, {1})})
      .entry({0xA019, 5, 1, u32s(le, {56, 10})})
      .entry({0xA01A, 4, 1, u32s(le, {300})})
      .entry({0xA020, 4, 11, u32s(le, o)})
      .entry({0xA021, 4, 4, u32s(le, {1001, 2002, 3003, 1504})})
      .entry({0xA022, 4, 4, u32s(le, {1005, 4102, 4103, 4104})})
      .entry({0xA025, 4, 1, u32s(le, {4095})})
      .entry({0xA028, 4, 4, u32s(le, {129, 130, 131, 132})})
      .entry({0xA030, 4, 9, u32s(le, {511, 254, 253, 252, 507, 250, 249, 248, 503})});
  return place(b, "SAMSUNG", "NX1", true, lead);
}

// The inner directory is built first because the outer entry needs its bytes and their number.
FamilyNote leica_note(long long lead) {
  const bool le = true;  // the file's byte order, as in a DNG
  // The 0x3400 directory is a value of its own; its offsets count from the
  // note's first byte like the note's.
  NoteBuilder sub(le);
  sub.entry({0x3402, 11, 1, u32s(le, {0x41F00000})})  // 30.0
      .entry({0x3405, 4, 1, u32s(le, {4 * 23 + 1})})
      .entry({0x3406, 11, 1, u32s(le, {0x40B33333})});  // 5.6
  NoteBuilder b(le);
  b.header(str("LEICA\0\x03\x00", 8));
  b.entry({0x0300, 2, 8, str("M9 test\0", 8)});
  // The sub-directory bytes hold no out-of-line values, so their place
  // does not matter.
  const std::vector<uint8_t> dir = sub.build(0, 0);
  b.entry({0x3400, 7, (uint32_t)dir.size(), dir});
  return place(b, "Leica Camera AG", "M9 Digital Camera", true, lead);
}

// Expects a note built with the default lead, as the parse starts at kFamilyNoteLead. The first
// failed ASSERT ends the whole run; the same seed repeats the same variants.
void expect_mutations_end_cleanly(const FamilyNote& note, uint32_t seed, int variants) {
  Mutator mutator(seed);
  NoteRun r(note.file, note.make, note.model);
  for (int v = 0; v <= variants; v++) {
    // Each variant is mutated from the original note, so changes do not pile up. Variant 0 is the
    // note itself, which makes variants + 1 parses.
    r.reset(v ? mutator.mutate(note.file) : note.file);
    // Taken after the reset, so that only what this parse allocates is counted.
    const int before = r->tracked_allocation_count();
    const short caller = 0x4949;
    const int error = r.parse(kFamilyNoteLead, note.base, caller);
    ASSERT_TRUE(error == 0 || error == CORVID_EXC_END_OF_DATA || error == CORVID_EXC_CORRUPT_DATA)
        << note.make << " variant " << v << " kind " << error;
    // Checked after failed parses too: a note that switches to its own byte order, such as the
    // big-endian Pentax one, must switch back on every way out.
    ASSERT_EQ(r->unpacker_data.byte_order, caller) << note.make << " variant " << v;
    if (!error) {
      // After a success, exactly one tracked buffer per AF record may remain. The count is not
      // checked when the parse failed.
      ASSERT_EQ(r->tracked_allocation_count(), before + r->imgdata.makernotes.common.afcount)
          << note.make << " variant " << v;
    }
    // The untouched note must parse without error, or the mutations would exercise little beyond
    // an early rejection.
    if (!v) {
      EXPECT_EQ(error, 0) << note.make;
    }
  }
}

}  // namespace kmo::test
