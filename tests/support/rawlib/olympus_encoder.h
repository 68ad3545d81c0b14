#pragma once
// Test encoders of Olympus ORF data: the 14-bit code, mirrored from a
// parameter set (the encoder keeps the decoder's context to choose k and
// the prediction), and the classic adaptive code.
#include <cstdint>
#include <utility>
#include <vector>

#include "tests/support/rawlib/makernote_fixture.h"

class Corvid;

namespace kmo::test::oly {

struct Params14 {
  int tail_bits = 0, flat_shift = 4, pred_init = 0, diff_mode = 0, diff_shift = 15,
      run_reset_shift = 4, run_limit = 2, k_base_long = 0, k_sub_long = 2, k_base_short = 1,
      k_sub_short = 2, k_max = 12, unary_max = 12, header_bytes = 2;
  // Take the escape (and its skipped bit) for every photosite coded with
  // k >= 15, which reads no high bits.
  bool escape_at_k15 = false;
};

// The maker-note values a parser would have stored.
void apply(Corvid& corvid, const Params14& p, unsigned valid_bits = 14);

// Header and bit stream of a frame of `width` x `height` values (below
// 2^16), padded so the decoder never reads past it.
std::vector<uint8_t> encode14(const std::vector<uint16_t>& values, int width, int height,
                              const Params14& p);

// Seven lead bytes and the classic code of 12-bit values, every column
// visible.
std::vector<uint8_t> encode_classic(const std::vector<uint16_t>& values, int width, int height);

// An Olympus maker note: "OLYMPUS\0" and the byte-order mark, or the
// twelve-byte "OM SYSTEM" header; the main directory's entries, then one
// sub-directory per (tag, entries), linked by type-4 offsets counted from
// the note's first byte, or held inside type-7 entries (`inline_subdirs`;
// their values must then fit in their entries).
using SubDir = std::pair<uint16_t, std::vector<NoteEntry>>;
std::vector<uint8_t> olympus_note(bool om_system, bool little, const std::vector<NoteEntry>& main,
                                  const std::vector<SubDir>& subdirs, bool inline_subdirs = false);

// An ORF-like TIFF: IFD0 with make, model and a 16-bit CFA raw image whose
// one strip is `raw_data`, an EXIF directory with `note` as its maker note.
std::vector<uint8_t> olympus_file(const std::string& make, const std::string& model, int width,
                                  int height, const std::vector<uint8_t>& raw_data,
                                  const std::vector<uint8_t>& note);

}  // namespace kmo::test::oly
