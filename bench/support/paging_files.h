#pragma once
// The raw files the paging benchmarks page through: 24-megapixel (6000 x
// 4000) lossless-JPEG DNGs made by the test encoders, a Bayer mosaic or an
// X-Trans mosaic (6 x 6 colour pattern), 14-bit, in tiles of 256 x 256 with
// two values a group, as cameras write them.
#include <cstdint>
#include <vector>

namespace kmo::bench {

constexpr int kPagingWidth = 6000, kPagingHeight = 4000;

// The bytes of one file; `seed` varies the noise.
std::vector<uint8_t> pagingDng(bool xtrans, unsigned seed);

}  // namespace kmo::bench
