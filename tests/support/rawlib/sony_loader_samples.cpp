/*
 * Builds small inputs for the Sony loaders and carries their extra settings from a LoaderSetup
 * into the decoder object. The prepare functions reuse general setup fields, so a sample fills
 * those fields in the meaning its own function gives them. The samples take consecutive loader
 * indexes through the caller's counter, which makes the order of the blocks part of the result.
 */
#include "tests/support/rawlib/sony_loader_samples.h"

#include <climits>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/bit_writers.h"
#include "tests/support/rawlib/ljpeg_encoder.h"
#include "tests/support/rawlib/sony_writers.h"

namespace kmo::test {

void sony_tiles_prepare(Corvid& c, const LoaderSetup& s, const std::vector<uint8_t>&) {
  c.unpacker_data.tile_width = s.slices[0];
  // Length 0 turns into INT_MAX, a tile length that the rows do not reach.
  c.unpacker_data.tile_length = s.slices[1] ? s.slices[1] : INT_MAX;
  c.unpacker_data.data_size = s.strip_step;
}

void sony_arw2_prepare(Corvid& c, const LoaderSetup& s, const std::vector<uint8_t>&) {
  c.imgdata.options.specials = s.load_flags & 0x0F;
}

void sony_arq_prepare(Corvid& c, const LoaderSetup& s, const std::vector<uint8_t>&) {
  if (s.load_flags & 4) c.imgdata.options.options |= 4;
  c.imgdata.color.maximum = 4095;
}

namespace {

void put32be(std::vector<uint8_t>& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back((uint8_t)(v >> s));
}

LoaderSetup sony(uint8_t index, uint16_t w, uint8_t h) {
  LoaderSetup s;
  s.loader = index;
  s.raw_width = w;
  s.raw_height = h;
  return s;
}

}  // namespace

void add_sony_samples(std::vector<LoaderSample>& out, uint8_t& i) {
  {  // the first format, its key area absent: both keys come from missing bytes
    const uint16_t w = 16;
    const uint8_t h = 6;
    const std::vector<uint16_t> v = values((size_t)w * h, 14, 60);
    // A missing key area reads as 0xFF bytes for the first key; the key block
    // is zeros, deciphered with it.
    std::vector<uint8_t> block(40, 0);
    // Zeros XORed with the stream leave the stream itself, so its bytes 22 to 25 become the second
    // key, lowest byte first.
    sony_xor(block, 0xFFFFFFFFu);
    const uint32_t key2 = (uint32_t)block[22] | block[23] << 8 | block[24] << 16 | (uint32_t)block[25] << 24;
    std::vector<uint8_t> rows;
    for (uint16_t x : v) rows.push_back((uint8_t)(x >> 8)), rows.push_back((uint8_t)x);
    sony_xor(rows, key2);
    out.push_back({sony(i++, w, h), rows});
  }
  {
    const uint16_t w = 12;
    const uint8_t h = 8;
    out.push_back({sony(i++, w, h), arw1_columns(values((size_t)w * h, 12, 61), w, h)});
  }
  {  // two rows of four blocks, little-endian
    LoaderSetup s = sony(i++, 64, 2);
    s.options = 1;
    std::vector<uint8_t> data;
    const std::vector<uint16_t> r = values(8 * 16, 7, 62);
    for (int b = 0; b < 8; b++) {
      Arw2Block k;
      k.min = (uint16_t)(100 + 50 * b);
      k.max = (uint16_t)(k.min + 300);
      // The index pairs run from 0 and 5 up to 7 and 12, so they never coincide and 14 pixels are
      // left for the deltas.
      k.imax = b % 16;
      k.imin = (b + 5) % 16;
      for (int d = 0; d < 14; d++) k.delta[d] = (uint8_t)r[b * 16 + d];
      const std::vector<uint8_t> bytes = arw2_block_bytes(k);
      data.insert(data.end(), bytes.begin(), bytes.end());
    }
    out.push_back({s, data});
  }
  {  // 20 x 12 in 8 x 8 tiles of four components
    LoaderSetup s = sony(i++, 20, 12);
    s.slices[0] = 8;
    s.slices[1] = 8;
    std::vector<std::vector<uint8_t>> tiles;
    // Three tiles across and two down cover 20 x 12, the outer ones reaching past the edge. 4 x 4
    // samples of four components are the 64 values of one 8 x 8 tile.
    for (int t = 0; t < 6; t++) {
      LjpegParams p;
      p.width = 4;
      p.height = 4;
      p.components = 4;
      tiles.push_back(encode_ljpeg(p, values(64, 12, 63 + t)));
    }
    std::vector<uint8_t> data;
    // Offsets count from the start of the data, so the first tile follows the six 4-byte entries,
    // at 24.
    uint32_t at = 4 * (uint32_t)tiles.size();
    for (const auto& t : tiles) put32be(data, at), at += (uint32_t)t.size();
    for (const auto& t : tiles) data.insert(data.end(), t.begin(), t.end());
    out.push_back({s, data});
  }
  {  // YCbCr 4:2:0, two 8 x 4 tiles
    LoaderSetup s = sony(i++, 16, 4);
    s.options = 2;
    s.slices[0] = 8;
    s.slices[1] = 4;
    std::vector<std::vector<uint8_t>> tiles;
    for (int t = 0; t < 2; t++)
      tiles.push_back(sony_ycc_tile(values(32, 14, 70 + t), values(8, 14, 72 + t),
                                    values(8, 14, 74 + t), 8, 4, 2));
    std::vector<uint8_t> data;
    // Two offsets and two byte counts take 16 bytes; the counts begin at 8, the value strip_step
    // gets below.
    uint32_t at = 16;
    for (const auto& t : tiles) put32be(data, at), at += (uint32_t)t.size();
    for (const auto& t : tiles) put32be(data, (uint32_t)t.size());
    for (const auto& t : tiles) data.insert(data.end(), t.begin(), t.end());
    s.strip_step = 8;
    out.push_back({s, data});
  }
  {  // four-shot pixels, big-endian
    LoaderSetup s = sony(i++, 6, 4);
    s.options = 2;
    std::vector<uint8_t> data;
    for (uint16_t x : values(6 * 4 * 4, 12, 76)) data.push_back((uint8_t)(x >> 8)), data.push_back((uint8_t)x);
    out.push_back({s, data});
  }
}

}  // namespace kmo::test
