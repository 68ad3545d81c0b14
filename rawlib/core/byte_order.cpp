// Byte-order readers and TIFF value reading.
#include <cctype>
#include <cmath>
#include <cstring>

#include "rawlib/core/corvid_class.h"

// Bytes per value, indexed by TIFF type. A rational (5 or 10) counts 8 because it is two 4-byte
// integers; entry 0 also serves types outside the range.
const int Corvid::tagtype_dataunit_bytes[20] = {1, 1, 1, 2, 4, 8, 1, 1, 2, 4,
                                                8, 4, 8, 4, 2, 8, 8, 8, 8, 8};

extern "C" int corvid_tagtype_dataunit_bytes(int tagtype) {
  if (tagtype < 0 || tagtype > 19) tagtype = 0;
  return Corvid::tagtype_dataunit_bytes[tagtype];
}

static inline int unit_bytes_of(unsigned type) {
  return Corvid::tagtype_dataunit_bytes[type < 19 ? type : 0];
}

// ---- static twins ----

unsigned short corvid_sget2_static(short order, const unsigned char* s) {
  // Only 0x4949 selects little-endian; any other order value reads big-endian. Bytes 12 34 (hex)
  // give 0x3412 or 0x1234.
  if (order == 0x4949) return (unsigned short)(s[0] | s[1] << 8);
  return (unsigned short)(s[0] << 8 | s[1]);
}

unsigned corvid_sget4_static(short order, const unsigned char* s) {
  // The top byte is cast before its shift because a value of 0x80 or more would not fit a signed
  // int.
  if (order == 0x4949) return s[0] | s[1] << 8 | s[2] << 16 | (unsigned)s[3] << 24;
  return (unsigned)s[0] << 24 | s[1] << 16 | s[2] << 8 | s[3];
}

// Copying the bytes reinterprets them without breaking the aliasing rules, which a pointer cast
// would do.
static float bits_to_float(unsigned u) {
  float f;
  memcpy(&f, &u, sizeof f);
  return f;
}

// The caller must provide as many bytes as the type needs: 8 for types 5, 10 and 12. Types without
// a case yield the first byte.
double corvid_sgetreal_static(short order, int type, const unsigned char* s) {
  unsigned num, den;
  switch (type) {
    case 3: return (unsigned short)corvid_sget2_static(order, s);
    case 4: return corvid_sget4_static(order, s);
    case 5:
      num = corvid_sget4_static(order, s);
      den = corvid_sget4_static(order, s + 4);
      // A zero denominator counts as 1, so 7/0 reads as 7.
      if (!den) den = 1;
      return (double)num / (double)den;
    case 8: return (signed short)corvid_sget2_static(order, s);
    case 9: return (signed int)corvid_sget4_static(order, s);
    case 10: {
      int n = (int)corvid_sget4_static(order, s);
      int d = (int)corvid_sget4_static(order, s + 4);
      if (!d) d = 1;
      return (double)n / (double)d;
    }
    case 11: return bits_to_float(corvid_sget4_static(order, s));
    case 12: {
      unsigned char b[8];
      // Bytes 1, 0 read as a short equal 1 only on a little-endian host. The double is reversed
      // only when host and file order differ.
      const bool host_le = (*(const unsigned short*)"\1\0" == 1);
      const bool file_le = order == 0x4949;
      for (int i = 0; i < 8; i++) b[i] = s[(file_le == host_le) ? i : 7 - i];
      double d;
      memcpy(&d, b, 8);
      return d;
    }
    default: return s[0];
  }
}

float corvid_int_to_float(int i) { return bits_to_float((unsigned)i); }

// ---- readers from the stream ----

unsigned short Corvid::get2() {
  // The preset bytes make a read that stores nothing come out as 0xFFFF.
  unsigned char str[2] = {0xff, 0xff};
  internal_data.input->read(str, 1, 2);
  return sget2(str);
}

unsigned Corvid::get4() {
  unsigned char str[4] = {0xff, 0xff, 0xff, 0xff};
  internal_data.input->read(str, 1, 4);
  return sget4(str);
}

unsigned Corvid::getint(int type) { return type == 3 ? get2() : get4(); }

// Follows the same type rules as corvid_sgetreal_static but consumes the stream, advancing by the
// width of the type.
double Corvid::getreal(int type) {
  switch (type) {
    case 3: return (unsigned short)get2();
    case 4: return (unsigned int)get4();
    case 5: {
      // Two statements fix the order of the reads; within one division the compiler could fetch
      // the denominator first.
      unsigned num = get4();
      unsigned den = get4();
      if (!den) den = 1;
      return (double)num / (double)den;
    }
    case 8: return (signed short)get2();
    case 9: return (signed int)get4();
    case 10: {
      int num = (int)get4();
      int den = (int)get4();
      if (!den) den = 1;
      return (double)num / (double)den;
    }
    case 11: return bits_to_float(get4());
    case 12: {
      unsigned char b[8];
      const bool host_le = (*(const unsigned short*)"\1\0" == 1);
      const bool file_le = unpacker_data.byte_order == 0x4949;
      for (int i = 0; i < 8; i++) {
        int c = internal_data.input->get_char();
        b[(file_le == host_le) ? i : 7 - i] = (unsigned char)c;
      }
      double d;
      memcpy(&d, b, 8);
      return d;
    }
    default: return internal_data.input->get_char();
  }
}

void Corvid::read_shorts(unsigned short* pixel, unsigned count) {
  // A short read is reported through derror, and if that returns, the byte swap still covers the
  // full count.
  if ((unsigned)internal_data.input->read(pixel, 2, count) < count) derror("16-bit values end early");
  if (unpacker_data.byte_order != 0x4949) corvid_swab(pixel, (size_t)count * 2);
}

// ---- readers from memory ----

unsigned short Corvid::sget2(const unsigned char* s) const {
  return corvid_sget2_static(unpacker_data.byte_order, s);
}

unsigned Corvid::sget4(const unsigned char* s) const {
  return corvid_sget4_static(unpacker_data.byte_order, s);
}

unsigned short Corvid::sget2Rev(const unsigned char* s) const {
  // The mirror of sget2: 0x4D4D reads little-endian here, anything else big-endian.
  if (unpacker_data.byte_order == 0x4D4D) return (unsigned short)(s[0] | s[1] << 8);
  return (unsigned short)(s[0] << 8 | s[1]);
}

double Corvid::sgetreal(int type, const unsigned char* s) const {
  return corvid_sgetreal_static(unpacker_data.byte_order, type, s);
}

float Corvid::int_to_float(int i) const { return bits_to_float((unsigned)i); }

// ---- directory entries ----

void Corvid::tiff_get(long long base, unsigned* tag, unsigned* type, unsigned* len,
                      long long* save) {
  // An entry is 12 bytes: tag, type, count, then a 4-byte value or offset. Save receives the start
  // of the next entry, and the caller must seek there after using the value.
  Corvid_abstract_datastream* in = internal_data.input;
  long long pos = in->tell();
  long long fsize = in->size();
  if (fsize < 12 || (fsize - pos) < 12)
    corvid_fail(CORVID_EXC_END_OF_DATA, pos, "TIFF: entry past the end of the file");
  *tag = get2();
  *type = get2();
  *len = get4();
  *save = in->tell() + 4;
  // Up to 4 bytes sit in the entry itself: two shorts leave the stream at the value, three shorts
  // (6 bytes) move it to the offset plus base.
  if (*len * (unsigned)unit_bytes_of(*type) > 4) in->seek(get4() + base, SEEK_SET);
}

int Corvid::tiff_sget(unsigned save, const unsigned char* buf, unsigned buf_len,
                      long long* tag_offset, unsigned* tag_id, unsigned* tag_type,
                      long long* tag_dataoffset, unsigned* tag_datalen, int* tag_dataunitlen) {
  // Returns -1 with nothing written when the entry does not fit. A return of -2 leaves the outputs
  // set but tag_offset unmoved; only success advances it by 12.
  if (*tag_offset < 0 || (*tag_offset + 12) > (long long)buf_len) return -1;
  const unsigned char* pos = buf + *tag_offset;
  *tag_id = sget2(pos);
  pos += 2;
  *tag_type = sget2(pos);
  pos += 2;
  *tag_datalen = sget4(pos);
  pos += 4;
  *tag_dataunitlen = unit_bytes_of(*tag_type);
  if (*tag_datalen * (unsigned)*tag_dataunitlen <= 4) {
    *tag_dataoffset = *tag_offset + 8;
  } else {
    *tag_dataoffset = (long long)(unsigned)(sget4(pos) - save);
    if ((*tag_dataoffset + *tag_datalen) > (long long)buf_len) return -2;
  }
  *tag_offset += 12;
  return 0;
}

// ---- small operations ----

int Corvid::getwords(char* line, char* words[], int maxwords, int maxlen) {
  // A length of 0 (or less) would write before the line; nothing to split
  // then.
  if (!line || maxlen <= 0 || maxwords <= 0) return 0;
  // Splitting happens in place: words point into line, so they live only as long as it does. The
  // last byte of maxlen is given up to the terminator.
  line[maxlen - 1] = 0;
  // isspace is undefined for negative values, so the characters are read as unsigned.
  unsigned char* p = reinterpret_cast<unsigned char*>(line);
  int nwords = 0;
  while (1) {
    while (isspace(*p)) p++;
    if (*p == '\0') return nwords;
    words[nwords++] = reinterpret_cast<char*>(p);
    while (!isspace(*p) && *p != '\0') p++;
    if (*p == '\0') return nwords;
    *p++ = '\0';
    if (nwords >= maxwords) return nwords;
  }
}

int Corvid::stread(char* buf, size_t len, Corvid_abstract_datastream* fp) {
  if (len > 0 && buf && fp) {
    int r = fp->read(buf, 1, len);
    // The last byte is overwritten even after a full read, so the returned count can include a
    // character that was replaced.
    buf[len - 1] = 0;
    return r;
  }
  return 0;
}

int Corvid::find_ifd_by_offset(long long o) {
  int n = unpacker_data.ifd_count;
  // The search covers at most the first 10 directories, however large ifd_count is.
  if (n > 10) n = 10;
  for (int i = 0; i < n; i++)
    if (ifds[i].offset == o) return i;
  return -1;
}

// Canon area: four 16-bit values a, b, c, d packed with 16-bit fields, from
// low to high, b, a, d, c.
unsigned long long Corvid::get_CanonArea() {
  // Separate initialisers keep the stream order. Values 1, 2, 3, 4 give 0x0003000400010002; the
  // 64-bit type is needed for the shifts by 32 and 48.
  unsigned long long a = get2(), b = get2(), c = get2(), d = get2();
  return b | (a << 16) | (d << 32) | (c << 48);
}

float Corvid::canonConvertAperture(unsigned short in) {
  if (in == 0xffe0 || in == 0x7fff) return 0.0f;
  // The input counts 64ths of a power of two: 128 gives exponent 2 and aperture 4. Exponents above
  // 64 return 0, like the two special codes.
  double e = in / 64.0;
  if (e > 64.0) return 0.0f;
  return (float)pow(2.0, e);
}
