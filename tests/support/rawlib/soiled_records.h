#pragma once
// An object whose per-file records hold what no file would leave: every
// byte of the sizes, identity, colour, exposure, unpacker and output
// records and of the parsed directories set to one value, the blocks they
// point to left out. What a reset sets it must set whatever was there
// before; the fields it does not name keep the value.
#include <cstring>

#include "rawlib/corvid.h"

namespace kmo::test {

inline void soilPerFileRecords(Corvid& c, unsigned char fill) {
  corvid_data_t& d = c.imgdata;
  memset(&d.sizes, fill, sizeof d.sizes);
  memset(&d.identity, fill, sizeof d.identity);
  memset(&d.color, fill, sizeof d.color);
  memset(&d.exposure, fill, sizeof d.exposure);
  memset(&c.unpacker_data, fill, sizeof c.unpacker_data);
  memset(&c.internal_output_params, fill, sizeof c.internal_output_params);
  memset(c.ifds, fill, sizeof c.ifds);
  d.identity.xmp_data = nullptr;
  d.color.profile = nullptr;
  for (tiff_ifd_t& ifd : c.ifds) ifd.strip_offsets = ifd.strip_byte_counts = nullptr;
  c.internal_data.profile_offset = c.internal_data.toffset = 0x1234;
  c.load_raw = &Corvid::unpacked_load_raw;
  c.data_error_log.note(77, "an earlier file's error");
}

// Back to the cleared records a fresh object holds, so that it is destroyed
// as one.
inline void cleanPerFileRecords(Corvid& c) {
  soilPerFileRecords(c, 0);
  c.internal_data.profile_offset = c.internal_data.toffset = 0;
  c.load_raw = nullptr;
  c.data_error_log.clear();
  c.recycle();
}

}  // namespace kmo::test
