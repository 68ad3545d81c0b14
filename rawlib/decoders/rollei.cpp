// Rollei raw data: 10-bit values packed 8 to 10 bytes, five of each group
// going to the first run of the image and three to the second.
#include "rawlib/core/corvid_class.h"

void Corvid::rollei_load_raw() {
  const corvid_image_sizes_t& S = imgdata.sizes;
  if (S.raw_width >= 32768 || S.raw_height >= 32768)
    corvid_fail(CORVID_EXC_BAD_FILE, -1, "Rollei: size %ux%u above the largest", S.raw_width, S.raw_height);
  const unsigned long long limit = (unsigned long long)(S.raw_height + 7) * S.raw_width;
  unsigned long long first = 0;
  unsigned long long second = (unsigned long long)S.raw_width * S.raw_height * 5 / 8;
  unsigned short* raw = imgdata.raw.raw_image;
  auto store = [&](unsigned long long& at, unsigned v) {
    if (at < limit)
      raw[at] = (unsigned short)(v & 0x3FF);
    else
      derror("Rollei: value past the image");
    at++;
  };
  unsigned char b[10];
  unsigned acc = 0;
  // The data have no length of their own: they end with the stream.
  while (internal_data.input->read(b, 1, 10) == 10) {
    checkCancel();
    for (int i = 0; i < 10; i += 2) {
      store(first, (unsigned)(b[i] << 8 | b[i + 1]));
      acc = acc << 6 | b[i] >> 2;
    }
    store(second, acc >> 20);
    store(second, acc >> 10);
    store(second, acc);
  }
  imgdata.color.maximum = 0x3FF;
}
