// The Sony pad cipher of the SR2 private directory, the SRF maker-note
// directories and the oldest raw data. A 128-word pad is generated from a
// 32-bit key; every data word is XORed with the next pad word, which is
// itself made from two earlier ones. The pad holds the big-endian byte image
// of each generated number, and the data are XORed byte by byte, so the
// result depends only on the bytes, never on the host's order or alignment.
#include <cstring>

#include "rawlib/core/corvid_class.h"
#include "rawlib/decoders/scratch.h"

namespace {

constexpr unsigned kKeyMultiplier = 48828125u;

void store_be(unsigned& word, unsigned v) {
  const unsigned char b[4] = {(unsigned char)(v >> 24), (unsigned char)(v >> 16),
                              (unsigned char)(v >> 8), (unsigned char)v};
  std::memcpy(&word, b, 4);
}

}  // namespace

void Corvid::sony_decrypt(unsigned* data, int len, int start, int key) {
  unsigned* pad = decoder_scratch->sony_pad;
  unsigned& pos = decoder_scratch->sony_pad_pos;
  if (start) {
    unsigned k = (unsigned)key;
    for (int p = 0; p < 4; p++) pad[p] = k = k * kKeyMultiplier + 1;
    pad[3] = pad[3] << 1 | (pad[0] ^ pad[2]) >> 31;
    for (int p = 4; p < 127; p++)
      pad[p] = (pad[p - 4] ^ pad[p - 2]) << 1 | (pad[p - 3] ^ pad[p - 1]) >> 31;
    for (int p = 0; p < 127; p++) store_be(pad[p], pad[p]);
    pos = 127;
  }
  unsigned char* bytes = reinterpret_cast<unsigned char*>(data);
  for (int i = 0; i < len; i++, pos++) {
    const unsigned w = pad[(pos + 1) & 127] ^ pad[(pos + 65) & 127];
    pad[pos & 127] = w;
    unsigned char wb[4];
    std::memcpy(wb, &w, 4);
    for (int b = 0; b < 4; b++) bytes[4 * i + b] ^= wb[b];
  }
}
