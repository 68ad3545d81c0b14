#pragma once
// The input of the compressed NEF codec driver: a 13-byte header (flags,
// width, height, the four predictors), then the coded rows.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kmo::fuzz::nikon_codec {

constexpr size_t kHeaderBytes = 13;

struct Header {
  bool fourteen = false;  // 14 bits, else 12
  bool lossy = false;     // the lossy tree and, from `split` on, the next one; else the lossless tree
  int split = 0;
  int width = 2, height = 1;
  uint16_t predictors[2][2] = {};
};

// Flags byte (bit 0: 14 bits; bit 1: lossy, bits 2-7 the split row less
// one), width and height (16-bit big-endian, kept to 2..512 and 1..512),
// four 16-bit big-endian predictors.
inline Header parse(const uint8_t* p) {
  Header h;
  h.fourteen = p[0] & 1;
  h.lossy = p[0] & 2;
  h.split = h.lossy ? 1 + (p[0] >> 2) : 0;
  h.width = 2 + ((p[1] << 8 | p[2]) % 511);
  h.height = 1 + ((p[3] << 8 | p[4]) % 512);
  for (int i = 0; i < 4; i++) h.predictors[i / 2][i % 2] = (uint16_t)(p[5 + 2 * i] << 8 | p[6 + 2 * i]);
  return h;
}

inline std::vector<uint8_t> header_bytes(bool fourteen, int split, int width, int height,
                                         const uint16_t predictors[2][2]) {
  std::vector<uint8_t> b(kHeaderBytes, 0);
  b[0] = (uint8_t)((fourteen ? 1 : 0) | (split ? 2 | (split - 1) << 2 : 0));
  b[1] = (uint8_t)((width - 2) >> 8), b[2] = (uint8_t)(width - 2);
  b[3] = (uint8_t)((height - 1) >> 8), b[4] = (uint8_t)(height - 1);
  for (int i = 0; i < 4; i++) {
    b[5 + 2 * i] = (uint8_t)(predictors[i / 2][i % 2] >> 8);
    b[6 + 2 * i] = (uint8_t)predictors[i / 2][i % 2];
  }
  return b;
}

}  // namespace kmo::fuzz::nikon_codec
