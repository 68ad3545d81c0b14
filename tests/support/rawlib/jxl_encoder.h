#pragma once
// Lossless JPEG XL codestreams of 16-bit samples, for the DNG tiles of that
// compression.
#include <cstdint>
#include <vector>

namespace kmo::test {

// The codestream of w x h pixels of `channels` (1 or 3) interleaved 16-bit
// samples; empty when the encoder refuses them.
std::vector<uint8_t> encodeJxl(const std::vector<uint16_t>& samples, uint32_t w, uint32_t h, uint32_t channels);

}  // namespace kmo::test
