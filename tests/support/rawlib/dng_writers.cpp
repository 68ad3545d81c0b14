/*
 * Encodes lists of values as the byte strings found in raw files: tiles behind an offset table,
 * bit-packed rows, JPEG streams, an opcode list and float tiles. Nothing is kept between calls.
 * Both float tile writers convert their samples through float_to_stored, and dct_frame assembles
 * its stream from segment and put_category. Input sizes are not checked, so callers must pass
 * whole rows and tiles.
 */
#include "tests/support/rawlib/dng_writers.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <jpeglib.h>
#include <zlib.h>

#include "tests/support/rawlib/bit_writers.h"

namespace kmo::test {

namespace {

void put32(std::vector<uint8_t>& out, uint32_t v, bool little) {
  for (int i = 0; i < 4; i++) out.push_back((uint8_t)(v >> (little ? 8 * i : 24 - 8 * i)));
}

// Writes the bit length of d as a Huffman code, then that many bits, with 2^len - 1 added to
// negative values. For 5 the bits are 101 and for -5 they are 010 (-5 + 7 = 2), both in category
// 3; zero has no further bits.
void put_category(MsbBitWriter& w, const HuffmanWriter& table, int d) {
  int len = 0;
  for (int a = d < 0 ? -d : d; a; a >>= 1) len++;
  table.put(w, len);
  if (len) w.put((uint32_t)(d < 0 ? d + (1 << len) - 1 : d) & ((1u << len) - 1), len);
}

// The length counts its own two bytes but not the marker. It has 16 bits, so a body may hold at
// most 65533 bytes.
void segment(std::vector<uint8_t>& out, uint8_t marker, const std::vector<uint8_t>& body) {
  out.push_back(0xFF);
  out.push_back(marker);
  out.push_back((uint8_t)((body.size() + 2) >> 8));
  out.push_back((uint8_t)(body.size() + 2));
  out.insert(out.end(), body.begin(), body.end());
}

}  // namespace

std::vector<uint8_t> tile_file(const std::vector<std::vector<uint8_t>>& tiles, bool little) {
  std::vector<uint8_t> out;
  // The first tile starts right behind the table: two tiles of 10 and 6 bytes get the offsets 8
  // and 18.
  uint32_t at = (uint32_t)(4 * tiles.size());
  for (const auto& t : tiles) {
    put32(out, at, little);
    at += (uint32_t)t.size();
  }
  for (const auto& t : tiles) out.insert(out.end(), t.begin(), t.end());
  return out;
}

std::vector<uint8_t> packed_rows(const std::vector<uint16_t>& values, int per_row, int bits,
                                 bool little) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i < values.size(); i += per_row) {
    if (bits == 16) {
      for (int k = 0; k < per_row; k++) {
        const uint16_t v = values[i + k];
        out.push_back((uint8_t)(little ? v : v >> 8));
        out.push_back((uint8_t)(little ? v >> 8 : v));
      }
      continue;
    }
    // A new writer for each row makes it end on a whole byte: three 10-bit values are 30 bits and
    // take 4 bytes. The little flag has no effect at these widths.
    MsbBitWriter w;
    for (int k = 0; k < per_row; k++) w.put(values[i + k], bits);
    w.flush(false);
    out.insert(out.end(), w.bytes().begin(), w.bytes().end());
  }
  return out;
}

std::vector<uint8_t> dct_frame(int width, int lines, const std::vector<int>& dc) {
  std::vector<uint8_t> out = {0xFF, 0xD8};
  std::vector<uint8_t> dqt = {0x10};
  for (int i = 0; i < 64; i++) {
    dqt.push_back(0);
    dqt.push_back(1);
  }
  segment(out, 0xDB, dqt);
  const HuffmanDefinition dc_def = ljpeg_category_table();
  HuffmanDefinition ac_def;
  // The AC table has a single one-bit code, for symbol 0, which ends a block right after its DC
  // value.
  ac_def.counts[0] = 1;
  ac_def.symbols = {0x00};
  std::vector<uint8_t> dht = {0x00};
  const std::vector<uint8_t> dc_bytes = dc_def.bytes(), ac_bytes = ac_def.bytes();
  dht.insert(dht.end(), dc_bytes.begin(), dc_bytes.end());
  dht.push_back(0x10);
  dht.insert(dht.end(), ac_bytes.begin(), ac_bytes.end());
  segment(out, 0xC4, dht);
  segment(out, 0xC1, {8, (uint8_t)(lines >> 8), (uint8_t)lines, (uint8_t)(width >> 8), (uint8_t)width,
                      1, 1, 0x11, 0});
  segment(out, 0xDA, {1, 1, 0x00, 0, 63, 0});
  MsbBitWriter w(true);
  const HuffmanWriter dc_codes(dc_def), ac_codes(ac_def);
  // Differences start from 16384 instead of zero, and a reader must begin with the same number: a
  // first value of 16386 is coded as 2.
  int pred = 16384;
  for (int value : dc) {
    put_category(w, dc_codes, value - pred);
    pred = value;
    ac_codes.put(w, 0x00);
  }
  w.flush(true);
  out.insert(out.end(), w.bytes().begin(), w.bytes().end());
  out.push_back(0xFF);
  out.push_back(0xD9);
  return out;
}

std::vector<uint8_t> encode_baseline_jpeg(int width, int height, int components, int seed) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  // Given a null pointer and size 0, libjpeg allocates the buffer itself and leaves it to the
  // caller to free. Both variables are final after jpeg_finish_compress, so the copy is taken
  // there.
  jpeg_mem_dest(&cinfo, &mem, &size);
  cinfo.image_width = (JDIMENSION)width;
  cinfo.image_height = (JDIMENSION)height;
  cinfo.input_components = components;
  cinfo.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 90, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<uint8_t> row((size_t)width * components);
  while (cinfo.next_scanline < cinfo.image_height) {
    const int y = (int)cinfo.next_scanline;
    for (int x = 0; x < width; x++)
      for (int c = 0; c < components; c++)
        row[(size_t)x * components + c] =
            (uint8_t)((seed + 9 * x + 5 * y + 60 * c + (((unsigned)x * 2654435761u ^ (unsigned)y * 40503u) >> 9 & 31)) & 255);
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&cinfo, &r, 1);
  }
  jpeg_finish_compress(&cinfo);
  std::vector<uint8_t> out(mem, mem + size);
  jpeg_destroy_compress(&cinfo);
  std::free(mem);
  return out;
}

std::vector<uint8_t> map_polynomial_list(uint32_t plane, const std::vector<double>& coefficients) {
  std::vector<uint8_t> out;
  put32(out, 1, false);
  // Three coefficients give 36 + 24 = 60 bytes. The degree is written as the count less one, so
  // there must be at least one coefficient.
  const uint32_t bytes = 9 * 4 + 8 * (uint32_t)coefficients.size();  // area, degree, coefficients
  for (uint32_t v : {8u, 0x01030000u, 0u, bytes, 0u, 0u, 0xFFFFu, 0xFFFFu, plane, 1u, 1u, 1u,
                     (uint32_t)coefficients.size() - 1})
    put32(out, v, false);
  for (double c : coefficients) {
    uint64_t bits;
    std::memcpy(&bits, &c, 8);
    put32(out, (uint32_t)(bits >> 32), false);
    put32(out, (uint32_t)bits, false);
  }
  return out;
}

uint32_t float_to_stored(float value, int bits) {
  uint32_t f;
  std::memcpy(&f, &value, 4);
  if (bits == 32) return f;
  const uint32_t sign = f >> 31;
  const int exponent = (int)(f >> 23 & 255);
  const uint32_t mantissa = f & 0x7FFFFF;
  if (bits == 16) {
    if (!exponent) return sign << 15;
    // Moves the exponent bias from 127 to 15. For 1.5 the exponent 127 becomes 15 and the mantissa
    // 0x400000 becomes 0x200, stored as 0x3E00. A value that would lose mantissa bits or leave the
    // normal range throws instead of being rounded.
    const int e = exponent - 112;
    if (e < 1 || e > 30 || (mantissa & 0x1FFF)) throw std::runtime_error("not a half value");
    return sign << 15 | (uint32_t)e << 10 | mantissa >> 13;
  }
  if (!exponent) return sign << 23;
  // The bias here is 63 and the mantissa has 16 bits, so 1.5 is stored as 0x3F8000.
  const int e = exponent - 64;
  if (e < 1 || e > 126 || (mantissa & 0x7F)) throw std::runtime_error("not a 24-bit value");
  return sign << 23 | (uint32_t)e << 16 | mantissa >> 7;
}

std::vector<uint8_t> plain_float_tile(const std::vector<float>& values, int bits, bool little) {
  const int b = bits / 8;
  std::vector<uint8_t> out;
  for (float v : values) {
    const uint32_t s = float_to_stored(v, bits);
    for (int i = 0; i < b; i++) out.push_back((uint8_t)(s >> (little ? 8 * i : 8 * (b - 1 - i))));
  }
  return out;
}

std::vector<uint8_t> deflate_float_tile(const std::vector<float>& values, int tile_width,
                                        int tile_height, int samples, int bits, int f) {
  const int b = bits / 8;
  const size_t n = (size_t)tile_width * samples, plane = (size_t)(tile_width / f * f) * samples;
  std::vector<uint8_t> raw;
  for (int r = 0; r < tile_height; r++) {
    std::vector<uint8_t> row(n * b, 0);
    for (size_t k = 0; k < n; k++) {
      const uint32_t s = float_to_stored(values[r * n + k], bits);
      for (int p = 0; p < b; p++) row[p * plane + k] = (uint8_t)(s >> (8 * (b - 1 - p)));
    }
    const size_t d = (size_t)samples * f;
    // Goes backwards so that row[i - d] still holds its original byte when it is subtracted. One
    // sample, 32 columns, 32 bits and f = 4 give d = 4: bytes 127 down to 4 become differences and
    // 0 to 3 stay as they are.
    for (size_t i = (size_t)(tile_width / f) * b * d; i-- > d;) row[i] = (uint8_t)(row[i] - row[i - d]);
    raw.insert(raw.end(), row.begin(), row.end());
  }
  uLongf size = compressBound((uLong)raw.size());
  std::vector<uint8_t> out(size);
  compress(out.data(), &size, raw.data(), (uLong)raw.size());
  out.resize(size);
  return out;
}

}  // namespace kmo::test
