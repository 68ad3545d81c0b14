#pragma once
// Inputs of the lossless-JPEG codec driver: a byte of flags (bit 0 a DNG of
// version 1.4, bit 1 one of version 1.0, bit 2 interlaced rows, bit 3 an
// image 3984 columns wide), two bytes of image width (1 to 1024 after
// folding) and one of height (1 to 64), three 16-bit slice values, then the
// stream (start of image, header segments, scan). The header is read from
// memory and the codec decodes the scan onto the image by the layout: no
// file, no library object. Flag bit 4 decodes the scan on threads as well
// and stops on a difference from the row decoder; bit 5 cuts the scan into
// 32 stretches for them instead of 8.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "rawlib/core/errors.h"
#include "rawlib/decoders/ljpeg_codec.h"

namespace kmo::fuzz::ljpeg {

constexpr size_t kHeader = 10;

inline std::vector<uint8_t> header_bytes(uint8_t flags, int width, int height,
                                         const unsigned short (&slices)[3]) {
  std::vector<uint8_t> out = {flags, (uint8_t)((width - 1) >> 8), (uint8_t)(width - 1),
                              (uint8_t)(height - 1)};
  for (unsigned short s : slices) {
    out.push_back((uint8_t)(s >> 8));
    out.push_back((uint8_t)s);
  }
  return out;
}

inline void run(const uint8_t* data, size_t size) {
  if (size < kHeader) return;
  const unsigned flags = data[0];
  const unsigned dng = (flags & 1) ? 0x01040000 : (flags & 2) ? 0x01000300 : 0;
  const int width = (flags & 8) ? 3984 : (data[1] << 8 | data[2]) % 1024 + 1, height = data[3] % 64 + 1;
  ljpeg_layout layout;
  for (int i = 0; i < 3; i++) layout.slices[i] = (unsigned short)(data[4 + 2 * i] << 8 | data[5 + 2 * i]);
  layout.interlaced = flags & 4;
  layout.height = height;
  // The stream gets its own copy so that a read past its end is caught.
  const std::vector<uint8_t> stream(data + kHeader, data + size);
  jhead jh;
  ljpeg_owned_tables tables;
  const size_t at = ljpeg_read_header(stream.data(), stream.size(), dng != 0, &jh, tables);
  if (!at || (long long)jh.lines * jh.line_width * jh.components > (1 << 20)) return;
  std::vector<uint16_t> image((size_t)width * height);
  try {
    ljpeg_decode_scan(ljpeg_scan::of(jh, dng, 0), layout, stream.data() + at, stream.size() - at,
                      corvid_plane_view<uint16_t>(image.data(), width, height));
  } catch (Corvid_exceptions) {
    // a component without a table, or slices that leave the image
  }
  // With flag bit 4, the scan is also decoded on threads: a scan they take
  // gives exactly the rows of the row decoder.
  if (!(flags & 16)) return;
  const ljpeg_scan scan = ljpeg_scan::of(jh, dng, 0);
  struct rows_t {
    size_t n;
    std::vector<uint16_t> values;
    static void put(void* ctx, int jrow, const uint16_t* row) {
      rows_t& r = *static_cast<rows_t*>(ctx);
      std::copy(row, row + r.n, r.values.begin() + (long)((size_t)jrow * r.n));
    }
  };
  rows_t serial{scan.row_values(), std::vector<uint16_t>(scan.row_values() * (size_t)scan.lines)};
  rows_t threaded = serial;
  try {
    const bool whole = ljpeg_decode_rows(scan, stream.data() + at, stream.size() - at, &rows_t::put, &serial) == 0;
    if (ljpeg_decode_rows_parallel(scan, stream.data() + at, stream.size() - at, &rows_t::put, &threaded, nullptr,
                                   2, (flags & 32) ? 32 : 8) &&
        (!whole || threaded.values != serial.values))
      __builtin_trap();
  } catch (Corvid_exceptions) {
    // a component without a table
  }
}

}  // namespace kmo::fuzz::ljpeg
