#pragma once
// Loader-table inputs of the Pentax, pixel-shift, Samsung, Rollei, Minolta
// RD175 and QuickTake 100 loaders, and what their setups cannot carry.
#include <cstdint>
#include <vector>

#include "tests/support/rawlib/loader_samples.h"

namespace kmo::test {

// Pentax: the code table at strip_step. Samsung first layout: the row
// offset table at strip_step. Pixel shift: strip_count frames of 16-bit
// values, strip_step bytes apart, loaded by the unpacked loader. RD175: the
// fixed 1534 x 986 raw area.
void pentax_prepare(Corvid& c, const LoaderSetup& s, const std::vector<uint8_t>& data);
void samsung1_prepare(Corvid& c, const LoaderSetup& s, const std::vector<uint8_t>& data);
void pentax_4shot_prepare(Corvid& c, const LoaderSetup& s, const std::vector<uint8_t>& data);
void rd175_prepare(Corvid& c, const LoaderSetup& s, const std::vector<uint8_t>& data);

// The inputs, in table order from `index`: Pentax, pixel shift, Samsung 1,
// 2 and 3, Rollei, RD175, QuickTake 100.
void add_pentax_samsung_samples(std::vector<LoaderSample>& out, uint8_t& index);

}  // namespace kmo::test
