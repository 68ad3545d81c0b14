#pragma once
// SMaL file layouts for the loader tests and the fuzz corpus. The coded
// data itself is arbitrary bytes: there is no encoder of the range coder.
#include <cstdint>
#include <utility>
#include <vector>

namespace kmo::test {

// Version 9: a 96-byte header (table offset and count at 67, hole mask at
// 78, closing data offset at 88, little-endian), the table of (first pixel,
// data offset) pairs at 96, then `data`. Offsets in `segments` count from
// the start of `data`; the closing offset is the end of the file.
std::vector<uint8_t> smal_v9_file(const std::vector<std::pair<uint32_t, uint32_t>>& segments,
                                  uint8_t holes, const std::vector<uint8_t>& data);

// Version 6: a 32-byte header whose 16-bit value at 16 gives the data start
// (32 here), then `data`.
std::vector<uint8_t> smal_v6_file(const std::vector<uint8_t>& data);

}  // namespace kmo::test

#include "tests/support/rawlib/loader_samples.h"

namespace kmo::test {
// Version 6 and 9 inputs (loader table entries from `index`), their data
// cut to what the decoder reads so that any shorter input runs out.
void add_smal_samples(std::vector<LoaderSample>& out, uint8_t& index);
}  // namespace kmo::test
