// Small services shared by the loaders.
#include <cstring>

#include "rawlib/core/corvid_class.h"

void Corvid::zero_raw_rows(unsigned from_row) {
  const corvid_image_sizes_t& S = imgdata.sizes;
  if (!imgdata.raw.raw_image || from_row >= S.raw_height) return;
  std::memset(imgdata.raw.raw_image + (size_t)from_row * S.raw_width, 0,
              (size_t)(S.raw_height - from_row) * S.raw_width * sizeof(unsigned short));
}
