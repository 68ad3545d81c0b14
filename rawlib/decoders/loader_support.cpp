// Small services shared by the loaders.
#include <cstring>

#include "rawlib/core/corvid_class.h"

void Corvid::zero_raw_rows(unsigned from_row) {
  const corvid_image_sizes_t& S = imgdata.sizes;
  // Leaving when from_row reaches raw_height also keeps the row count below from wrapping round.
  if (!imgdata.raw.raw_image || from_row >= S.raw_height) return;
  std::memset(imgdata.raw.raw_image + (size_t)from_row * S.raw_width, 0,
              (size_t)(S.raw_height - from_row) * S.raw_width * sizeof(unsigned short));
}

void Corvid::require_raw_size(const char* format) const {
  if (!imgdata.sizes.raw_width || !imgdata.sizes.raw_height)
    corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "%s: raw size of 0", format);
}

size_t Corvid::read_or_derror(void* buffer, size_t size, size_t count) {
  // Read bytes, not items: some streams count a partial item as read.
  const size_t want = size * count;
  const int got = internal_data.input->read(buffer, 1, want);
  const size_t n = got < 0 ? 0 : (size_t)got;
  if (n < want) {
    // The missing tail reads as zeros, not as what the buffer held before.
    std::memset(static_cast<char*>(buffer) + n, 0, want - n);
    derror("raw data ends early");
  }
  // Whole items only: 7 bytes of 2-byte items count as 3, and a size of 0 returns 0 without
  // dividing.
  return size ? n / size : 0;
}

void Corvid::read_shorts_cleared(unsigned short* pixel, unsigned count) {
  read_or_derror(pixel, 2, count);
  if (unpacker_data.byte_order != 0x4949) corvid_swab(pixel, (size_t)count * 2);
}

bool Corvid::is_visible(int row, int col) const {
  const corvid_image_sizes_t& S = imgdata.sizes;
  // A position before the margin wraps to a huge unsigned value, so one comparison checks both
  // bounds: row 3 with top_margin 10 becomes 4294967289.
  return (unsigned)(row - S.top_margin) < S.height && (unsigned)(col - S.left_margin) < S.width;
}
