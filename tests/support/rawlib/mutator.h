#pragma once
// Seeded mutation of test files: byte flips, byte overwrites with edge
// values, and truncations. The same seed always gives the same variants.
#include <cstdint>
#include <random>
#include <vector>

namespace kmo::test {

class Mutator {
 public:
  explicit Mutator(uint32_t seed) : rng_(seed) {}
  // One variant of the input: a truncation (one case in five) or 1 to 8
  // flipped or overwritten bytes.
  std::vector<uint8_t> mutate(const std::vector<uint8_t>& input);
  // Flips one bit at each of `count` random places.
  std::vector<uint8_t> flipBytes(const std::vector<uint8_t>& input, int count);
  // Cuts the input at a random length below its size.
  std::vector<uint8_t> truncate(const std::vector<uint8_t>& input);

 private:
  std::mt19937 rng_;
};

}  // namespace kmo::test
