#pragma once
// Inputs of the compressed RAF codec driver: a byte of flags (bit 0 a
// Bayer layout instead of X-Trans, bit 1 lossy, bits 2-3 the sample bits:
// 12, 14, 16, 14), a byte of lines (1 to 4 after folding), two bytes of
// strip width (1 to 768 after folding), for a lossy strip one quantisation
// base per line, then the strip's bytes. The codec runs on its own: no
// file, no library object; through both builds of its line decoder, which
// must agree.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "rawlib/core/errors.h"
#include "rawlib/decoders/fuji_compressed.h"
#include "tests/support/rawlib/fuji_encoder.h"

namespace kmo::fuzz::fuji_codec {

constexpr size_t kHeader = 4;
constexpr unsigned kFilters = 0x94949494;  // the test encoder's Bayer colours

inline std::vector<uint8_t> header_bytes(bool bayer, bool lossy, int bits, int lines, int width) {
  const int code = bits == 12 ? 0 : bits == 16 ? 2 : 1;
  return {(uint8_t)((bayer ? 1 : 0) | (lossy ? 2 : 0) | code << 2), (uint8_t)(lines - 1),
          (uint8_t)((width - 1) >> 8), (uint8_t)(width - 1)};
}

inline void run(const uint8_t* data, size_t size) {
  if (size < kHeader) return;
  fuji_strip_format f;
  f.xtrans = !(data[0] & 1);
  f.lossless = !(data[0] & 2);
  static const int kBits[4] = {12, 14, 16, 14};
  f.sample_bits = kBits[(data[0] >> 2) & 3];
  f.line_count = data[1] % 4 + 1;
  f.filters = kFilters;
  std::memcpy(f.xtrans_pattern, kmo::test::fuji::kXtrans, sizeof f.xtrans_pattern);
  const int width = (data[2] << 8 | data[3]) % kFujiStripWidth + 1;
  size_t at = kHeader;
  std::vector<uint8_t> bases;
  if (!f.lossless) {
    if (size - at < (size_t)f.line_count) return;
    bases.assign(data + at, data + at + f.line_count);
    at += f.line_count;
  }
  // The strip gets its own copy so that a read past its end is caught.
  const std::vector<uint8_t> strip(data + at, data + size);
  // Both builds of the line decoder must end alike and leave the same
  // samples.
  std::vector<uint16_t> out[2];
  int ended[2];
  const FujiLineSteps was = fuji_line_steps;
  for (const FujiLineSteps steps : {FUJI_LINES_PORTABLE, FUJI_LINES_BIT_OPS}) {
    fuji_line_steps = steps;
    out[steps].assign((size_t)width * 6 * f.line_count, 0);
    try {
      ended[steps] = fuji_decode_strip_bytes(f, strip.data(), strip.size(), bases.empty() ? nullptr : bases.data(),
                                             corvid_plane_view<uint16_t>(out[steps].data(), width, 6 * f.line_count));
    } catch (Corvid_exceptions) {
      ended[steps] = -1;  // data that end inside a line
    }
  }
  fuji_line_steps = was;
  if (ended[0] != ended[1] || out[0] != out[1]) __builtin_trap();
}

}  // namespace kmo::fuzz::fuji_codec
