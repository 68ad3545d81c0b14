#pragma once
// Test encoder of Rollei raw data: groups of 10 bytes carrying five 10-bit
// values of the image's first run and three of its second.
#include <cstdint>
#include <vector>

namespace kmo::test {

// The image's values (a multiple of 8) as groups.
std::vector<uint8_t> rollei_groups(const std::vector<uint16_t>& image);

}  // namespace kmo::test
