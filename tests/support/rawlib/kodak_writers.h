#pragma once
// Test encoders of the Kodak raw formats: 65000 blocks (coded or raw) and
// the CFA, YCbCr and RGB rows built from them, compression 262 strips,
// DC120, C330 and C603 rows, and the uncompressed multi-channel preview.
#include <cstdint>
#include <vector>

namespace kmo::test {

// One 65000 block of `values` (differences for a coded block, at most 12
// significant bits each). Coded blocks hold lengths, then the bit units the
// decoder will read. A raw block holds plain 12-bit values in groups of 8
// (big-endian words); the first value must be 0xD00 or more so that its
// first byte reads as a length above 12.
std::vector<uint8_t> kodak65000_block(const std::vector<int>& values, bool raw = false);

// CFA rows (compression 65000): each row in blocks of up to 256 columns with
// two predictors by column parity. raw_blocks: every block stored raw.
std::vector<uint8_t> kodak65000_rows(const std::vector<uint16_t>& pixels, int width, int height,
                                     bool raw_blocks = false);

// YCbCr rows (height even): luma of each pixel, and cb, cr per 2 x 2 cell
// (cell index (row / 2) * (width / 2) + col / 2); blocks of 128 columns.
std::vector<uint8_t> kodak_ycbcr_rows(const std::vector<int>& luma, const std::vector<int>& cb,
                                      const std::vector<int>& cr, int width, int height);

// RGB rows: three values per pixel, blocks of 256 pixels.
std::vector<uint8_t> kodak_rgb_rows(const std::vector<uint16_t>& rgb, int width, int height);

// Compression 262 with 8-bit pixels: a strip offset table (big-endian, at
// the data start) and one coded strip per 32 rows. Pixels use the decoder's
// chessboard predictors.
std::vector<uint8_t> kodak262_file(const std::vector<uint8_t>& pixels, int raw_width,
                                   int raw_height);

// DC120 rows of 848 bytes that give `pixels` (width 848 or less per row).
std::vector<uint8_t> kodak_dc120_rows(const std::vector<uint8_t>& pixels, int width, int height);

// C330 rows: Y0 Cb Y1 Cr groups of raw_width x 2 bytes; with skip, 32 rows of
// filler follow every 32nd row. ycc holds (Y, Cb, Cr) per pixel; Cb and Cr
// are taken from the even pixel of each pair.
std::vector<uint8_t> kodak_c330_rows(const std::vector<uint8_t>& ycc, int raw_width, int width,
                                     int height, bool skip);

// C603 row pairs of raw_width x 3 bytes: even luma, chroma pairs, odd luma.
std::vector<uint8_t> kodak_c603_rows(const std::vector<uint8_t>& ycc, int raw_width, int width,
                                     int height);

}  // namespace kmo::test

namespace kmo::test {

// A RADC stream whose every block holds raw values: per group of four rows
// three 6-bit multipliers, then per pass the tree codes of raw blocks (table
// 1's "11111111" first, table 8's "110" after) and four raw tokens of
// value_bits bits (5, or 6 when the file says 243 bits per pixel) per
// block. width is a multiple of 4. Token tops come from `seed`.
std::vector<uint8_t> kodak_radc_raw_blocks(int width, int height, int mul, int value_bits,
                                           unsigned seed);

}  // namespace kmo::test

#include "tests/support/rawlib/loader_samples.h"

namespace kmo::test {
// One decodable input per Kodak loader, for the loader table entries
// starting at `index` in this order: RADC, JPEG, DC120, C330, C603, 262,
// 65000, YCbCr, RGB, preview.
void add_kodak_samples(std::vector<LoaderSample>& out, uint8_t& index);
}  // namespace kmo::test
