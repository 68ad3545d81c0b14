#pragma once
// The Nikon loaders' entries in the loader table: their synthetic inputs
// and the fields their setup cannot carry.
#include <vector>

#include "tests/support/rawlib/loader_samples.h"

namespace kmo::test {

// Compressed NEF: the coded rows start the data and the linearisation block
// follows at strip_step; reads the block's curve as opening does.
void nikon_compressed_prepare(Corvid& c, const LoaderSetup& s, const std::vector<uint8_t>& data);
// Scanner rows: 8-bit samples are scaled as the scanner's files ask.
void nikon_coolscan_prepare(Corvid& c, const LoaderSetup& s, const std::vector<uint8_t>& data);
// Appends the compressed, YCbCr and scanner samples, numbering from i.
void add_nikon_samples(std::vector<LoaderSample>& out, uint8_t& i);

}  // namespace kmo::test
