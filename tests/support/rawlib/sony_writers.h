#pragma once
// Test encoders of the Sony formats: the pad cipher's key stream, ARW 2
// blocks, ARW 1 columns, the first format's enciphered file, and YCbCr
// lossless-JPEG tiles in the 4:2:2 and 4:2:0 block orders.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kmo::test {

// The key stream of the Sony pad cipher: `words` words as the bytes that a
// data byte sequence is XORed with.
std::vector<uint8_t> sony_key_stream(uint32_t key, size_t words);
// XORs data (whole words) with the stream, continuing at word `skip`.
void sony_xor(std::vector<uint8_t>& data, uint32_t key, size_t skip = 0);

// One ARW 2 block: the largest and smallest pixel with their indices, and
// the 7-bit deltas of the other 14 pixels in index order.
struct Arw2Block {
  uint16_t max = 0, min = 0;
  int imax = 0, imin = 1;
  uint8_t delta[14] = {};
};
// The block's 16 bytes in little-endian order.
std::vector<uint8_t> arw2_block_bytes(const Arw2Block& b);

// ARW 1: the raw image (width x height) coded column by column from the
// last column, even rows then (for an even height) odd rows, as differences
// of one running sum; values outside the rows the decoder visits are ignored.
std::vector<uint8_t> arw1_columns(const std::vector<uint16_t>& raw, int width, int height);

// A file of the first Sony format: key area at 200896, the key block at
// 164600, rows of 14-bit big-endian values enciphered with the second key
// from data_offset on.
struct SonySrfFile {
  std::vector<uint8_t> bytes;
  long long data_offset = 0;
};
SonySrfFile sony_srf_file(const std::vector<uint16_t>& raw, int width, int height,
                          uint32_t key1, uint32_t key2);

// One YCbCr tile as a lossless-JPEG stream (frame 0xFFC3, three components,
// the first sampled 2 x v_samp). y is width x height; cb and cr hold one
// value per block (width / 2 x height / v_samp).
std::vector<uint8_t> sony_ycc_tile(const std::vector<uint16_t>& y, const std::vector<uint16_t>& cb,
                                   const std::vector<uint16_t>& cr, int width, int height,
                                   int v_samp, int precision = 15);

// The byte substitution's inverse: the enciphered byte of a plain byte.
uint8_t sony_encipher_byte(uint8_t plain);

// An SRF maker note of a DSC-F828 or DSC-V3 (big-endian), standing at file
// offset `start` (below 200896) and reaching past the key area: its first
// directory points to the second (enciphered with key1 from the key area),
// whose tag 0 gives key2 for the third. The third directory's entries are
// given as (tag, type, value) with inline values. With empty_second the
// second directory holds no entry, so the third is enciphered with key 0.
struct SrfEntry {
  uint16_t tag, type;
  uint32_t value;
};
std::vector<uint8_t> sony_srf_note(uint32_t start, uint32_t key1, uint32_t key2,
                                   const std::vector<SrfEntry>& third, bool empty_second = false);

}  // namespace kmo::test
