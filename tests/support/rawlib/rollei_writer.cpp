/*
 * Packs each group of eight 10-bit values into ten bytes, five from the first five eighths of the
 * image and three from the rest.
 */
#include "tests/support/rawlib/rollei_writer.h"

#include <stdexcept>

namespace kmo::test {

std::vector<uint8_t> rollei_groups(const std::vector<uint16_t>& image) {
  if (image.size() % 8) throw std::runtime_error("a Rollei image holds groups of 8 values");
  const size_t groups = image.size() / 8, second = image.size() * 5 / 8;
  std::vector<uint8_t> out;
  for (size_t g = 0; g < groups; g++) {
    // With 16 values the second run starts at 10, so group 0 carries values 0 to 4 and 10 to 12.
    const uint32_t tail = (uint32_t)(image[second + 3 * g] & 0x3FF) << 20 |
                          (uint32_t)(image[second + 3 * g + 1] & 0x3FF) << 10 |
                          (image[second + 3 * g + 2] & 0x3FF);
    for (int i = 0; i < 5; i++) {
      const uint16_t v = image[5 * g + i] & 0x3FF;
      // The 30-bit tail is split into five 6-bit pieces, highest first, each sitting above the ten
      // bits of a leading value.
      const uint8_t high = (uint8_t)((tail >> (24 - 6 * i)) & 0x3F);
      out.push_back((uint8_t)(high << 2 | v >> 8));
      out.push_back((uint8_t)v);
    }
  }
  return out;
}

}  // namespace kmo::test
