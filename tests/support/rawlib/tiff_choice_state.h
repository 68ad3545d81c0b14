#pragma once
// The state identification leaves before the loader choice of a TIFF-based
// raw: the body's names, one three-colour mosaic frame whose data starts at
// byte 1024, and the data fields of the first directory and the unpacker.
#include <cstdio>

#include "rawlib/corvid.h"

namespace kmo::test {

struct TiffChoiceFrame {
  const char* make;
  const char* model;
  bool dng;
  int compression, bits, samples, photometric;
  long long bytes;  // the data's size
  long long width, height;
};

inline void setTiffChoiceState(Corvid& c, const TiffChoiceFrame& f) {
  corvid_identity_t& I = c.imgdata.identity;
  snprintf(I.make, sizeof I.make, "%s", f.make);
  snprintf(I.model, sizeof I.model, "%s", f.model);
  I.dng_version = f.dng ? 0x1040000 : 0;
  I.raw_count = 1;
  I.colors = 3;
  I.filters = 0x94949494;
  c.imgdata.sizes.raw_width = (unsigned short)f.width;
  c.imgdata.sizes.raw_height = (unsigned short)f.height;
  unpacker_data_t& U = c.unpacker_data;
  U.compression = f.compression;
  U.sample_bits = f.bits;
  U.raw_samples = f.samples;
  U.data_size = f.bytes;
  U.data_offset = 1024;
  tiff_ifd_t& d = c.ifds[0];
  d.compression = f.compression;
  d.bits = f.bits;
  d.samples = f.samples;
  d.photometric = f.photometric;
  d.bytes = f.bytes;
}

}  // namespace kmo::test
