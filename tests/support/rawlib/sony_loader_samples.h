#pragma once
// The Sony loaders' synthetic inputs for the shared loader table, and what
// their setup carries beyond the common fields.
#include <cstdint>
#include <vector>

#include "tests/support/rawlib/loader_samples.h"

namespace kmo::test {

// slices[0] and slices[1] are the tile width and length (length 0: not
// tiled); strip_step is the position of the YCbCr tiles' byte counts.
void sony_tiles_prepare(Corvid& c, const LoaderSetup& s, const std::vector<uint8_t>& data);
// The low four bits of load_flags are the ARW 2 output mode.
void sony_arw2_prepare(Corvid& c, const LoaderSetup& s, const std::vector<uint8_t>& data);
// load_flags bit 2 keeps the stored channel order.
void sony_arq_prepare(Corvid& c, const LoaderSetup& s, const std::vector<uint8_t>& data);

// One input per Sony loader, in the table's order: the first format, ARW 1,
// ARW 2, tiled lossless JPEG, YCbCr tiles, four-shot pixels.
void add_sony_samples(std::vector<LoaderSample>& out, uint8_t& i);

}  // namespace kmo::test
