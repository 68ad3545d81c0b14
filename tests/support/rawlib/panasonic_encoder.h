#pragma once
// Test encoders of the Panasonic RW2 encodings: C8 strips (a prefix-free set
// of 17 category codes, fields written from the least significant bit of
// each byte, quads in the order 0, 2, 1, 3, predictors carried across row
// pairs from the first quad), C6 and C7 pages, the 14-pixel delta blocks and
// the 16-byte groups of encoding 5, both in 16 KiB blocks rotated by the
// load flags.
#include <array>
#include <cstdint>
#include <vector>

#include "rawlib/corvid.h"

namespace kmo::test::pana {

// ---- C8 ----
struct C8Codes {
  std::array<uint16_t, 17> length{};  // bits, 0..16
  std::array<uint16_t, 17> value{};   // the code's bits, right-aligned
  std::array<uint16_t, 17> shift{};   // low bits dropped per category
};
// Canonical codes of lengths 3,3,3,3,3,4,4,5,5,6,6,7,7,8,8,9,9 (category
// order), shift 0: windows starting with 1111111110... match no code.
C8Codes c8_default_codes();

struct C8Image {
  std::vector<uint8_t> file;  // `lead` bytes, then every strip
  pana8_tags_t tags{};
};
// Encodes `values` (height rows of width values, each at most max_value)
// into strips of the given widths; every code has shift 0, so the round
// trip is exact. Strips start at byte `lead` of the file, one after another.
C8Image encode_c8(const std::vector<uint16_t>& values, int width, int height,
                  const std::vector<int>& strip_widths, const C8Codes& codes,
                  uint16_t max_value = 0xFFFF, std::array<uint16_t, 4> initial = {0, 0, 0, 0},
                  size_t lead = 0);

// ---- C6 and C7 ----
// One C6 page from its fields in layout order: 14 fields (14-bit layout) or
// 18 (12-bit layout); fields wider than their slot are cut.
std::array<uint8_t, 16> c6_page(bool twelve, const std::vector<unsigned>& fields);
// The stored values of a C6 page's fields, per the format's rules.
std::vector<uint16_t> c6_values(bool twelve, const std::vector<unsigned>& fields);
// Random fields of a page: the two full pixels non-zero, codes 0..3.
std::vector<unsigned> c6_random_fields(bool twelve, unsigned seed);
// One C7 page: 9 values of 14 bits or 10 of 12 bits.
std::array<uint8_t, 16> c7_page(int bits, const std::vector<uint16_t>& values);

// ---- classic Panasonic ----
// Buffer-order bytes (consecutive 16 KiB blocks) laid out in file order for
// the block rotation k (load flags).
std::vector<uint8_t> rotate_blocks(const std::vector<uint8_t>& buffer_order, unsigned k);
// Random 14-pixel delta blocks (width a multiple of 14): returns the
// buffer-order stream and fills `values` with the decoded frame (12-bit
// values, at most 4095).
std::vector<uint8_t> delta_blocks(int width, int height, unsigned seed,
                                  std::vector<uint16_t>& values);
// Encoding 5: groups of 9 (14-bit) or 10 (12-bit) values per 16 bytes,
// buffer order. Values past the last column fill the group with zeros.
std::vector<uint8_t> encoding5_groups(const std::vector<uint16_t>& values, int width, int height,
                                      int bits);

}  // namespace kmo::test::pana
