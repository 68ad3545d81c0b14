/*
 * Derives damaged variants of a byte string from one seeded generator; the order of the draws is
 * part of the result, so an added or moved draw changes the variants that follow.
 */
#include "tests/support/rawlib/mutator.h"

namespace kmo::test {

std::vector<uint8_t> Mutator::flipBytes(const std::vector<uint8_t>& input, int count) {
  std::vector<uint8_t> out = input;
  if (out.empty()) return out;
  static const uint8_t edges[] = {0x00, 0xFF, 0x7F, 0x80, 0x01, 0xFE};
  // Places are drawn with repeats, so two flips can cancel out and a variant can equal its input.
  for (int i = 0; i < count; i++) {
    size_t at = std::uniform_int_distribution<size_t>(0, out.size() - 1)(rng_);
    if (rng_() & 1)
      out[at] ^= uint8_t(1u << (rng_() & 7));
    else
      out[at] = edges[rng_() % sizeof edges];
  }
  return out;
}

std::vector<uint8_t> Mutator::truncate(const std::vector<uint8_t>& input) {
  if (input.empty()) return input;
  // The top is size - 1, so a one-byte input always becomes empty.
  size_t len = std::uniform_int_distribution<size_t>(0, input.size() - 1)(rng_);
  return std::vector<uint8_t>(input.begin(), input.begin() + (long)len);
}

std::vector<uint8_t> Mutator::mutate(const std::vector<uint8_t>& input) {
  if (rng_() % 5 == 0) return truncate(input);
  return flipBytes(input, 1 + int(rng_() % 8));
}

}  // namespace kmo::test
