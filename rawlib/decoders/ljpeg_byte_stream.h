#pragma once
// A big-endian reader over a block of bytes in memory, the base of the
// memory-block lossless-JPEG decompressor. A read that would pass the end
// throws ByteStreamBE::Exceptions.
#include <cstdint>

class ByteStreamBE {
 public:
  enum Exceptions { kEndOfData = 1 };

  ByteStreamBE(const unsigned char* d, unsigned s) : data(d), size(s), pos(0) {}

  unsigned char get_u8() {
    if (pos >= size) throw kEndOfData;
    return data[pos++];
  }
  unsigned get_u16() {
    const unsigned hi = get_u8();
    return hi << 8 | get_u8();
  }
  unsigned remaining() const { return pos < size ? size - pos : 0; }
  // Advances to the code byte of the next marker (0xFF followed by a byte
  // other than 0x00 and 0xFF); false when fewer than two bytes remain.
  bool skip_to_marker() {
    while (remaining() >= 2) {
      if (data[pos] == 0xFF && data[pos + 1] != 0x00 && data[pos + 1] != 0xFF) {
        pos++;
        return true;
      }
      pos++;
    }
    return false;
  }

  const unsigned char* data;
  unsigned size;
  unsigned pos;
};
