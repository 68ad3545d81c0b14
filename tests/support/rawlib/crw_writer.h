#pragma once
// Test encoders of Canon CRW data (the format's table sets, optional low
// bits) and PowerShot 600 rows.
#include <cstdint>
#include <vector>

namespace kmo::test {

// A CRW file whose raw data are `pixels` (width x height, every band of
// eight rows a whole number of 64-value blocks): with low bits the values are 12-bit and their two low bits go to
// the low-bit area at byte 26; without, they are 10-bit. The coded data
// start where the loader looks for them.
std::vector<uint8_t> crw_file(const std::vector<uint16_t>& pixels, int width, int height, int set,
                              bool lowbits);

// PowerShot 600 data: 896 10-bit pixels a row, even rows first.
std::vector<uint8_t> powershot600_rows(const std::vector<uint16_t>& pixels, int height);

}  // namespace kmo::test
