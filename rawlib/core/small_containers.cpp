// Small and old containers recognised by their own headers, and the probes
// that tell look-alike headerless files apart by their bytes.
#include <cstring>

#include "rawlib/core/corvid_class.h"

int Corvid::nikon_e2100() {
  Corvid_abstract_datastream* in = internal_data.input;
  in->seek(0, SEEK_SET);
  unsigned char t[12];
  for (int i = 0; i < 1024; i++) {
    memset(t, 0, sizeof t);
    in->read(t, 1, 12);
    if ((((t[4] & t[2] & t[7] & t[9]) >> 4) & t[1] & t[6] & t[8] & t[11] & 3) != 3) return 0;
  }
  return 1;
}

int Corvid::nikon_e995() {
  Corvid_abstract_datastream* in = internal_data.input;
  int histo[256] = {};
  in->seek(-2000, SEEK_END);
  for (int i = 0; i < 2000; i++) {
    const int b = in->get_char();
    if (b >= 0 && b < 256) histo[b]++;
  }
  const unsigned char often[] = {0x00, 0x55, 0xAA, 0xFF};
  for (unsigned char b : often)
    if (histo[b] < 200) return 0;
  return 1;
}

int Corvid::minolta_z2() {
  Corvid_abstract_datastream* in = internal_data.input;
  unsigned char tail[424] = {};
  in->seek(-(long long)sizeof tail, SEEK_END);
  in->read(tail, 1, sizeof tail);
  int nonzero = 0;
  for (unsigned char b : tail)
    if (b) nonzero++;
  return nonzero > 20;
}

int Corvid::canon_s2is() {
  Corvid_abstract_datastream* in = internal_data.input;
  for (int row = 0; row < 100; row++) {
    in->seek(row * 3340 + 3284, SEEK_SET);
    if (in->get_char() > 15) return 1;
  }
  return 0;
}

void Corvid::nikon_3700() {
  Corvid_abstract_datastream* in = internal_data.input;
  unsigned char dp[24] = {};
  in->seek(3072, SEEK_SET);
  in->read(dp, 1, 24);
  const int bits = (dp[8] & 3) << 4 | (dp[20] & 3);
  struct {
    int bits;
    unsigned maker;
    const char* make;
    const char* model;
  } const table[] = {{0x00, 49, "Pentax", "Optio 33WR"},
                     {0x03, 43, "Nikon", "E3200"},
                     {0x32, 43, "Nikon", "E3700"},
                     {0x33, 45, "Olympus", "C-740UZ"}};
  for (const auto& r : table)
    if (bits == r.bits) {
      setMakeFromIndex(r.maker);
      snprintf(imgdata.identity.make, sizeof imgdata.identity.make, "%s", r.make);
      snprintf(imgdata.identity.model, sizeof imgdata.identity.model, "%s", r.model);
    }
}
