// Fujifilm uncompressed loaders: 14-bit packed rows and the two-exposure
// rows of the cameras that store both exposures side by side.
#include <algorithm>
#include <vector>

#include "rawlib/core/corvid_class.h"

namespace {

// Four 14-bit values packed big-endian into seven bytes.
inline void unpack_14bit_group(const unsigned char* s, unsigned short* out) {
  out[0] = (unsigned short)(s[0] << 6 | s[1] >> 2);
  out[1] = (unsigned short)((s[1] & 3) << 12 | s[2] << 4 | s[3] >> 4);
  out[2] = (unsigned short)((s[3] & 0x0F) << 10 | s[4] << 2 | s[5] >> 6);
  out[3] = (unsigned short)((s[5] & 0x3F) << 8 | s[6]);
}

}  // namespace

void Corvid::fuji_14bit_load_raw() {
  const corvid_image_sizes_t& S = imgdata.sizes;
  const unsigned row_bytes = 7u * S.raw_width / 4;
  const unsigned n = S.raw_pitch ? S.raw_pitch / 2 : S.raw_width;
  std::vector<unsigned char> buf(row_bytes + 4);
  for (unsigned row = 0; row < S.raw_height; row++) {
    const int got = internal_data.input->read(buf.data(), 1, row_bytes);
    const unsigned bytes = got > 0 ? (unsigned)got : 0;
    for (unsigned w = 0; w + 4 <= bytes; w += 4) {
      std::swap(buf[w], buf[w + 3]);
      std::swap(buf[w + 1], buf[w + 2]);
    }
    unsigned short* out = imgdata.raw.raw_image + (size_t)row * n;
    const unsigned limit = std::min(bytes, row_bytes);
    // Whole 28-byte runs of 16 values when the read ended on one, else
    // seven-byte groups of 4; a group is decoded only when all its bytes
    // were read and all its values fit in the row.
    const unsigned group = bytes % 28 == 0 ? 28 : 7, values = group == 28 ? 16 : 4;
    for (unsigned at = 0, col = 0; at + group <= limit && col + values <= n; at += group, col += values)
      for (unsigned g = 0; g < group; g += 7) unpack_14bit_group(&buf[at + g], out + col + g / 7 * 4);
  }
}

void Corvid::unpacked_load_raw_fuji_f700s20() {
  const corvid_image_sizes_t& S = imgdata.sizes;
  const unsigned width = S.raw_width;
  unsigned base = 0;
  if (imgdata.identity.raw_count == 2 && imgdata.options.shot_select) {
    internal_data.input->seek(-2LL * width, SEEK_CUR);
    base = width;
  }
  const size_t pitch = S.raw_pitch ? S.raw_pitch / 2 : width;
  std::vector<unsigned short> record(2 * (size_t)width);
  for (unsigned row = 0; row < S.raw_height; row++) {
    read_shorts_cleared(record.data(), 2 * width);
    std::copy(record.begin() + base, record.begin() + base + width,
              imgdata.raw.raw_image + (size_t)row * pitch);
  }
}
