#pragma once
// Test encoders of DNG raw data: tile offset tables, packed rows,
// transform-coded lossless-JPEG frames, baseline JPEG tiles made with
// libjpeg, MapPolynomial opcode lists and floating-point tiles (plain or
// Deflate with the byte-plane predictors).
#include <cstdint>
#include <vector>

namespace kmo::test {

// A table of one 32-bit offset per tile, then the tiles; offsets from the
// start of the returned bytes.
std::vector<uint8_t> tile_file(const std::vector<std::vector<uint8_t>>& tiles, bool little);

// Rows of per_row values: 16-bit words in the byte order, else bits-wide
// values most significant bit first, each row starting on a byte boundary.
std::vector<uint8_t> packed_rows(const std::vector<uint16_t>& values, int per_row, int bits,
                                 bool little);

// A one-component 0xFFC1 frame of width x lines whose 8 x 8 blocks (in
// frame order) hold only a DC coefficient of the given values; quantiser 1.
std::vector<uint8_t> dct_frame(int width, int lines, const std::vector<int>& dc);

// A baseline JPEG of width x height with 1 or 3 components, a gradient
// with some noise, shifted by `seed`, made by libjpeg.
std::vector<uint8_t> encode_baseline_jpeg(int width, int height, int components, int seed);

// A big-endian opcode list with one MapPolynomial opcode for `plane`.
std::vector<uint8_t> map_polynomial_list(uint32_t plane, const std::vector<double>& coefficients);

// Floating-point samples of `bits` (16, 24, 32) as stored: value bits of
// each float, which must be exact at that width.
uint32_t float_to_stored(float value, int bits);

// One tile of tile_width x tile_height x samples floats, stored plainly in
// the byte order (24-bit values sign byte first in big-endian files).
std::vector<uint8_t> plain_float_tile(const std::vector<float>& values, int bits, bool little);

// The same as a Deflate tile with byte planes per row and the forward byte
// differences of predictor factor f (1, 2 or 4).
std::vector<uint8_t> deflate_float_tile(const std::vector<float>& values, int tile_width,
                                        int tile_height, int samples, int bits, int f);

}  // namespace kmo::test
