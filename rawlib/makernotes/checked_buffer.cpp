// Bounds-checked reads from a block of bytes in memory.
#include "rawlib/makernotes/checked_buffer.h"

#include "rawlib/core/corvid_class.h"
#include "rawlib/core/corvid_const.h"

checked_buffer_t::checked_buffer_t(short order, int len)
    : byte_order(order), data(nullptr), length(len), storage((size_t)((long long)len + 64)) {
  if (!storage.empty()) data = storage.data();
}

checked_buffer_t::checked_buffer_t(short order, unsigned char* dd, int ss)
    : byte_order(order), data(dd), length(ss) {}

void checked_buffer_t::check(long long offset, long long extent) const {
  if (offset < 0 || offset >= length || (extent && offset + extent >= length))
    corvid_fail(CORVID_EXC_END_OF_DATA, -1, "maker note: read at %lld (+%lld) past its %d bytes", offset,
                extent, length);
}

unsigned char checked_buffer_t::operator[](int offset) const {
  check(offset, 0);
  return data[offset];
}

void checked_buffer_t::checkoffset(int offset) const { check(offset, 0); }

unsigned short checked_buffer_t::sget2(int offset) const {
  check(offset, 2);
  return corvid_sget2_static(byte_order, data + offset);
}

unsigned checked_buffer_t::sget4(int offset) const {
  check(offset, 4);
  return corvid_sget4_static(byte_order, data + offset);
}

double checked_buffer_t::sgetreal(int type, int offset) const {
  check(offset, corvid_tagtype_dataunit_bytes(type));
  return corvid_sgetreal_static(byte_order, type, data + offset);
}

int checked_buffer_t::tiff_sget(unsigned save, long long& offset, unsigned* tag_id,
                                unsigned* tag_type, long long* tag_dataoffset,
                                unsigned* tag_datalen, int* tag_dataunitlen) const {
  const long long at = offset;
  if (at < 0 || at + 12 > length) return -1;
  *tag_id = sget2((int)at);
  *tag_type = sget2((int)at + 2);
  *tag_datalen = sget4((int)at + 4);
  *tag_dataunitlen = corvid_tagtype_dataunit_bytes((int)*tag_type);
  if ((unsigned)*tag_dataunitlen * *tag_datalen < 5) {
    *tag_dataoffset = at + 8;
  } else {
    *tag_dataoffset = (long long)(unsigned)(sget4((int)at + 8) - save);
    if (*tag_dataoffset + (long long)*tag_datalen > length) return -2;
  }
  offset = at + 12;
  return 0;
}
