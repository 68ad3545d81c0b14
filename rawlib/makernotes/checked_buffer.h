#pragma once
// A reader over a block of bytes already taken out of the file (a maker-note
// record, a private data block). Every read names a byte offset into the
// block and is checked against the block's length before a byte is touched;
// a read outside the block throws CORVID_EXC_END_OF_DATA. It keeps no
// position of its own: callers keep their offsets.
#include <vector>

struct checked_buffer_t {
  short byte_order;  // 0x4949 little-endian, anything else big-endian
  unsigned char* data;
  int length;
  std::vector<unsigned char> storage;  // empty when wrapping foreign memory

  // Owned, zeroed storage of length bytes plus 64 bytes of slack that reads
  // never reach. A length of -64 gives no storage and a null data pointer.
  checked_buffer_t(short order, int len);
  // Wraps memory the caller owns; nothing is copied. The buffer must not
  // outlive that memory.
  checked_buffer_t(short order, unsigned char* dd, int ss);
  checked_buffer_t(const checked_buffer_t&) = delete;
  checked_buffer_t& operator=(const checked_buffer_t&) = delete;

  unsigned char operator[](int offset) const;
  void checkoffset(int offset) const;
  unsigned short sget2(int offset) const;
  unsigned sget4(int offset) const;
  double sgetreal(int type, int offset) const;
  // One 12-byte directory entry at `offset`: 0 read (offset advanced),
  // -1 the entry does not fit, -2 its out-of-line value lies beyond the
  // block (offset not advanced, value offset written).
  int tiff_sget(unsigned save, long long& offset, unsigned* tag_id, unsigned* tag_type,
                long long* tag_dataoffset, unsigned* tag_datalen, int* tag_dataunitlen) const;

 private:
  // Throws unless 0 <= offset and offset + extent < length (strict on both
  // sides; an extent of 0 checks the offset alone).
  void check(long long offset, long long extent) const;
};
