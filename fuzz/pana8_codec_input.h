#pragma once
// Inputs of the Panasonic C8 codec driver: one byte of strip width and one
// of strip height (each 1 to 64 after folding), the C8 tag record, then the
// strip's bytes. The codec runs on its own: no file, no library object.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "rawlib/decoders/panasonic_c8.h"

namespace kmo::fuzz::pana8 {

constexpr size_t kHeader = 2 + sizeof(pana8_tags_t);

inline std::vector<uint8_t> header_bytes(unsigned width, unsigned height, const pana8_tags_t& tags) {
  std::vector<uint8_t> out(kHeader);
  out[0] = (uint8_t)(width - 1);
  out[1] = (uint8_t)(height - 1);
  std::memcpy(out.data() + 2, &tags, sizeof tags);
  return out;
}

inline void run(const uint8_t* data, size_t size) {
  if (size < kHeader) return;
  const unsigned width = data[0] % 64 + 1, height = data[1] % 64 + 1;
  pana8_tags_t tags;
  std::memcpy(&tags, data + 2, sizeof tags);
  const pana8_param_t param(tags);
  const uint8_t* strip = data + kHeader;
  const size_t bytes = std::min<size_t>(size - kHeader, 0x1FFFFFFF);
  pana8_bufio_t reader(strip, bytes, (uint32_t)(bytes * 8));
  std::vector<uint16_t> out((size_t)width * height);
  param.decode(reader, corvid_plane_view<uint16_t>(out.data(), width, height));
}

}  // namespace kmo::fuzz::pana8
