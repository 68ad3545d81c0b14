// Reading one directory entry of an EXIF segment into the table.
#include <cstring>

#include "exif/exif_bytes.h"
#include "exif/exif_info.h"

namespace {

// At up to 8 bytes per value this limits one entry to 400000 bytes and keeps the int casts of
// counts in range.
constexpr uint32_t kMaxValueCount = 50000;
constexpr qint32 kUserComment = 37510;

// Bytes per value of TIFF types 0 to 13; any other type counts one byte.
int elementSize(uint32_t type) {
  // The digit at index t is the size of type t: type 3 takes 2 bytes, types 5, 10 and 12 take 8.
  static const char sizes[] = "11124811248484";
  return type <= 13 ? sizes[type] - '0' : 1;
}

// u32 already applies the byte order within each half; here only the halves are ordered, the
// second being the high one in little-endian data.
uint64_t u64(const ExifBytes& b, uint64_t pos) {
  const uint64_t first = b.u32(pos), second = b.u32(pos + 4);
  return b.little ? (second << 32 | first) : (first << 32 | second);
}

double rationalAt(const ExifBytes& b, uint64_t pos, bool isSigned) {
  const uint32_t num = b.u32(pos), den = b.u32(pos + 4);
  if (isSigned) return double(int32_t(num)) / double(int32_t(den));
  return den ? double(num) / double(den) : 0.0;
}

// The caller must have checked that count values of this type fit at pos, since the byte cases
// read through p directly. Values are appended, so e must start out empty.
void readValues(const ExifBytes& b, uint64_t pos, uint32_t type, uint32_t count, EXIF_Entry& e) {
  const unsigned char* p = b.data + pos;
  switch (type) {
    case 1:
      for (uint32_t i = 0; i < count; i++) e.ints.append(p[i]);
      break;
    case 2:
      // strnlen stops at the first zero byte or at count, so a text without a terminator stays
      // within its field.
      e.text = QString::fromLatin1(reinterpret_cast<const char*>(p), int(strnlen((const char*)p, count)));
      break;
    case 3:
      for (uint32_t i = 0; i < count; i++) e.ints.append(b.u16(pos + 2 * i));
      break;
    case 4:
    case 9:
      for (uint32_t i = 0; i < count; i++) e.ints.append(int32_t(b.u32(pos + 4 * i)));
      break;
    case 5:
    case 10:
      for (uint32_t i = 0; i < count; i++) e.reals.append(rationalAt(b, pos + 8 * i, type == 10));
      break;
    case 6:
      for (uint32_t i = 0; i < count; i++) e.ints.append(int8_t(p[i]));
      break;
    case 7:
      e.bytes = QByteArray(reinterpret_cast<const char*>(p), int(count));
      e.bytes.append('\0');
      break;
    case 8:
      for (uint32_t i = 0; i < count; i++) e.ints.append(int16_t(b.u16(pos + 2 * i)));
      break;
    case 11:
      for (uint32_t i = 0; i < count; i++) {
        const uint32_t bits = b.u32(pos + 4 * i);
        float f;
        memcpy(&f, &bits, 4);
        e.reals.append(f);
      }
      break;
    case 12:
      for (uint32_t i = 0; i < count; i++) {
        const uint64_t bits = u64(b, pos + 8 * i);
        double d;
        memcpy(&d, &bits, 8);
        e.reals.append(d);
      }
      break;
    default:  // 0, 13 and unknown types keep no values
      break;
  }
}

// UTF-16 text after the 8-byte character code, little-endian unless a
// byte-order mark says otherwise, up to a zero unit or the end.
QString unicodeComment(const QByteArray& value) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(value.constData()) + 8;
  // Counts whole 16-bit units after the code, so an odd last byte is dropped: 8 + 5 bytes give n =
  // 2.
  int n = (value.size() - 8) / 2;
  bool little = true;
  if (n > 0 && ((p[0] == 0xFE && p[1] == 0xFF) || (p[0] == 0xFF && p[1] == 0xFE))) {
    little = p[0] == 0xFF;
    p += 2;
    n--;
  }
  QString text;
  for (int i = 0; i < n; i++) {
    const char16_t unit = little ? char16_t(p[2 * i] | p[2 * i + 1] << 8) : char16_t(p[2 * i] << 8 | p[2 * i + 1]);
    if (!unit) break;
    text.append(QChar(unit));
  }
  return text;
}

// A UserComment whose character code says ASCII or UNICODE becomes text;
// its bytes stay as read.
void recogniseUserComment(EXIF_Entry& e) {
  // The zero byte added by readValues counts here, so 9 means that the full 8-byte code is
  // present, which the comparisons and the offset of 8 below rely on.
  if (e.bytes.size() < 9) return;
  // Cuts the added zero byte off again, so that it does not end up in the text.
  const QByteArray value = e.bytes.left(e.count);
  if (memcmp(e.bytes.constData(), "ASCII\0\0\0", 8) == 0) {
    e.type = 2;
    e.text = QString::fromLatin1(value.constData() + 8, value.size() - 8);
  } else if (memcmp(e.bytes.constData(), "UNICODE\0", 8) == 0) {
    e.type = 2;
    e.text = unicodeComment(value);
  }
}

}  // namespace

double parseEXIFRational(const unsigned char* p, bool littleEndian) {
  return rationalAt(ExifBytes{p, 8, littleEndian}, 0, false);
}

// Returns the table key, or 0 when the entry or its value does not fit the data or the count is
// too large; the table is then unchanged.
qint32 EXIFInfo::parseIFEntry(const unsigned char* data, unsigned entryOffset, bool littleEndian, unsigned base,
                              unsigned length, unsigned& valueOffsetOut, unsigned keyOffset) {
  const ExifBytes b{data, length, littleEndian};
  if (!data || !b.fits(entryOffset, 12)) return 0;
  const uint32_t tag = b.u16(entryOffset), type = b.u16(entryOffset + 2);
  const uint32_t count = b.u32(entryOffset + 4), field = b.u32(entryOffset + 8);
  const qint32 key = qint32(tag + keyOffset);
  valueOffsetOut = field;
  if (count > kMaxValueCount) return 0;

  const uint64_t size = uint64_t(count) * elementSize(type);
  uint64_t pos;
  // Values of up to 4 bytes sit in the entry's own last field, longer ones at base + field. Type
  // 13 is always taken as an offset, which reaches the caller through valueOffsetOut, as
  // readValues stores nothing for it.
  if (type == 13 || size > 4) {
    pos = uint64_t(base) + field;
    if (!b.fits(pos, size)) return 0;
  } else {
    pos = entryOffset + 8;
    valueOffsetOut = 0;
    if (!b.fits(base, size)) return 0;
  }

  EXIF_Entry e;
  e.tag = key;
  e.type = qint32(type);
  e.count = qint32(count);
  readValues(b, pos, type, count, e);
  if (key == kUserComment && keyOffset == 0 && type == 7) recogniseUserComment(e);
  // A repeated key replaces the earlier entry.
  tags.insert(key, e);
  return key;
}
