#pragma once
// Maker notes of Pentax, Ricoh, Samsung and Leica bodies built as the
// cameras write them (headers, byte orders, offsets), one full note per
// maker, and the seeded mutation run the four makers' tests share.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/rawlib/makernote_fixture.h"

namespace kmo::test {

// Where a note sits in the files these builders make.
constexpr long long kFamilyNoteLead = 16;

struct FamilyNote {
  std::string make, model;
  std::vector<uint8_t> file;  // `lead` bytes of filler, then the note
  long long base;             // what the dispatcher gets as base
};

// Each note starts `lead` bytes into its file.
// "PENTAX " header, big-endian, K-3 style entries.
FamilyNote pentax_note(long long lead = kFamilyNoteLead);
// "Ricoh" header, little-endian like the DNG around it, a GXR with a lens unit.
FamilyNote ricoh_note(long long lead = kFamilyNoteLead);
// No header, little-endian, NX style with value offsets.
FamilyNote samsung_note(long long lead = kFamilyNoteLead);
// "LEICA" header of code 0x0300 with a 0x3400 directory, little-endian like
// the DNG around it.
FamilyNote leica_note(long long lead = kFamilyNoteLead);

// Runs `variants` seeded mutations of the note (at kFamilyNoteLead) through
// the camera-file dispatcher: each ends with success or an error kind of the library, the
// caller's byte order comes back, and no buffer outlives the note except the
// kept AF data. Failures are reported with gtest assertions.
void expect_mutations_end_cleanly(const FamilyNote& note, uint32_t seed, int variants);

}  // namespace kmo::test
