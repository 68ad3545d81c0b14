#pragma once
// A bounded view of an EXIF segment read in one byte order. Positions and
// sizes are 64-bit, so an offset taken from the file plus a size can never
// wrap around past a bounds test.
#include <cstdint>

#include "rawlib/corvid.h"

struct ExifBytes {
  const unsigned char* data;
  uint64_t length;
  bool little;

  bool fits(uint64_t pos, uint64_t size) const { return pos <= length && size <= length - pos; }
  short order() const { return little ? 0x4949 : 0x4D4D; }
  // The caller has tested fits(pos, 2) or fits(pos, 4).
  uint16_t u16(uint64_t pos) const { return corvid_sget2_static(order(), data + pos); }
  uint32_t u32(uint64_t pos) const { return corvid_sget4_static(order(), data + pos); }
};
