/*
 * Turns one directory entry of a raw file into an EXIF_Entry and stores it in the table under its
 * tag. exif_entry_parser picks a reader by type: integers go to ints, fractions and floating-point
 * values to reals, strings to text and type 7 data to bytes. Multi-byte values are read as plain
 * bytes and assembled by sget2, sget4 or assemble8, so the result does not depend on the byte
 * order of the host.
 */
#include "decode/exif_entry_parser.h"

#include <cstring>
#include <vector>

#include "exif/exif_entry.h"
#include "rawlib/core/datastream.h"

namespace {

constexpr quint32 kLittleEndian = 0x4949;
constexpr qint32 kUserComment = 37510;
constexpr int kMaxCount = 65536;
constexpr int kUserCommentHeader = 8;

// count x unit bytes from the stream into a buffer filled with `fill`
// beforehand, so that the bytes a short read misses keep the fill value.
// The buffer is one byte longer than the value (a terminating zero or 0xFF).
std::vector<quint8> readValueBytes(Corvid_abstract_datastream* s, int count, int unit, quint8 fill) {
  const size_t size = size_t(count) * size_t(unit);
  std::vector<quint8> buffer(size + 1, fill);
  s->read(buffer.data(), 1, size);
  return buffer;
}

// Shifts the most significant byte in first, so little-endian input is walked from p[7] down to
// p[0].
quint64 assemble8(quint32 order, const quint8* p) {
  quint64 v = 0;
  for (int i = 0; i < 8; i++) {
    const int index = order == kLittleEndian ? 7 - i : i;
    v = v << 8 | p[index];
  }
  return v;
}

// A zero denominator gives 0 instead of an infinity or NaN.
double ratio(double numerator, double denominator) {
  return denominator == 0 ? 0.0 : numerator / denominator;
}

void readBytesWithGetChar(Corvid_abstract_datastream* s, int count, bool isSigned, EXIF_Entry& e) {
  e.ints.reserve(count);
  for (int i = 0; i < count; i++) {
    const int c = s->get_char();
    // The inner casts keep the low byte and sign-extend it, so 0xFE becomes -2 for type 6.
    e.ints.append(isSigned ? qint32(qint8(quint8(c))) : c);
  }
}

void readDoubles(Corvid_abstract_datastream* s, quint32 order, int count, EXIF_Entry& e) {
  e.reals.reserve(count);
  for (int i = 0; i < count; i++) {
    quint8 bytes[8];
    for (quint8& b : bytes) b = quint8(s->get_char());
    const quint64 bits = assemble8(order, bytes);
    double d;
    // Copying the bits turns the assembled integer into a double without breaking the aliasing
    // rules.
    memcpy(&d, &bits, sizeof d);
    e.reals.append(d);
  }
}

void readNumbers(Corvid_abstract_datastream* s, quint32 order, int type, int count, EXIF_Entry& e) {
  switch (type) {
    case 3:
    case 8: {
      const std::vector<quint8> b = readValueBytes(s, count, 2, 0xFF);
      for (int i = 0; i < count; i++) {
        const quint16 v = sget2(order, &b[2 * i]);
        // Type 8 is the signed form: 0xFFFE becomes -2, while type 3 keeps 65534.
        e.ints.append(type == 8 ? qint32(qint16(v)) : qint32(v));
      }
      break;
    }
    case 4:
    case 9: {
      const std::vector<quint8> b = readValueBytes(s, count, 4, 0xFF);
      for (int i = 0; i < count; i++) e.ints.append(qint32(sget4(order, &b[4 * i])));
      break;
    }
    case 5:
    case 10: {
      const std::vector<quint8> b = readValueBytes(s, count, 8, 0xFF);
      for (int i = 0; i < count; i++) {
        // Each fraction takes eight bytes, numerator first: 1 followed by 250 gives 0.004. Type 10
        // reinterprets both halves as signed before dividing.
        const quint32 n = sget4(order, &b[8 * i]), d = sget4(order, &b[8 * i + 4]);
        e.reals.append(type == 5 ? ratio(n, d) : ratio(qint32(n), qint32(d)));
      }
      break;
    }
    case 11: {
      const std::vector<quint8> b = readValueBytes(s, count, 4, 0xFF);
      for (int i = 0; i < count; i++) {
        const quint32 bits = sget4(order, &b[4 * i]);
        float f;
        memcpy(&f, &bits, sizeof f);
        e.reals.append(f);
      }
      break;
    }
    // An unknown type adds no values, yet the caller still stores the entry with its tag, type and
    // count.
    default:
      break;
  }
}

// UTF-16 units after the header up to a zero unit or the end of the value;
// a byte-order mark decides their order, little-endian without one.
QString unicodeText(const quint8* p, int bytes) {
  bool little = true;
  if (bytes >= 2 && ((p[0] == 0xFE && p[1] == 0xFF) || (p[0] == 0xFF && p[1] == 0xFE))) {
    // FF FE means little-endian. The mark is then skipped so that it does not become the first
    // character.
    little = p[0] == 0xFF;
    p += 2;
    bytes -= 2;
  }
  QString text;
  // Requiring a whole pair leaves out an odd last byte: five bytes give at most two units.
  for (int i = 0; i + 1 < bytes; i += 2) {
    const ushort unit = little ? ushort(p[i] | p[i + 1] << 8) : ushort(p[i] << 8 | p[i + 1]);
    if (!unit) break;
    text.append(QChar(unit));
  }
  return text;
}

// A UserComment whose character code says ASCII or UNICODE becomes text.
// buffer holds count value bytes and one zero byte.
void recogniseUserComment(const std::vector<quint8>& buffer, int count, EXIF_Entry& e) {
  // The buffer is one byte longer than the value, so this asks for a count of at least 8. That
  // makes the comparisons below stay inside it and keeps count - kUserCommentHeader from going
  // negative.
  if (buffer.size() < kUserCommentHeader + 1) return;
  const char* p = reinterpret_cast<const char*>(buffer.data());
  if (memcmp(p, "ASCII\0\0\0", kUserCommentHeader) == 0) {
    // The type changes to that of a string, while e.bytes keeps the raw value the caller has
    // already put there.
    e.type = 2;
    e.text = QString::fromLatin1(p + kUserCommentHeader, int(buffer.size()) - kUserCommentHeader);
  } else if (memcmp(p, "UNICODE\0", kUserCommentHeader) == 0) {
    e.type = 2;
    e.text = unicodeText(buffer.data() + kUserCommentHeader, count - kUserCommentHeader);
  }
}

}  // namespace

quint16 sget2(quint32 order, const quint8* p) {
  return order == kLittleEndian ? quint16(p[0] | p[1] << 8) : quint16(p[0] << 8 | p[1]);
}

quint32 sget4(quint32 order, const quint8* p) {
  return order == kLittleEndian
             ? quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24
             : quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
}

quint16 get2(Corvid_abstract_datastream* s, quint32 order) {
  quint8 b[2] = {0xFF, 0xFF};
  s->read(b, 1, 2);
  return sget2(order, b);
}

quint32 get4(Corvid_abstract_datastream* s, quint32 order) {
  quint8 b[4] = {0xFF, 0xFF, 0xFF, 0xFF};
  s->read(b, 1, 4);
  return sget4(order, b);
}

float getfloat(Corvid_abstract_datastream* s, quint32 order) {
  const quint32 bits = get4(s, order);
  float f;
  // If the stream yields nothing, the bits are still 0xFFFFFFFF, which is a NaN.
  memcpy(&f, &bits, sizeof f);
  return f;
}

void exif_entry_parser(void* data, int tag, int type, int count, unsigned int byteOrder,
                       void* stream, long long) {
  auto* table = static_cast<EXIF_Table*>(data);
  auto* s = static_cast<Corvid_abstract_datastream*>(stream);
  // The count is bounded before it sizes a buffer; the largest one that passes is 65536 * 8 + 1
  // bytes.
  if (!table || !s || count <= 0 || count > kMaxCount) return;
  EXIF_Entry e;
  // Bits 16 to 19 survive the mask: 0x29003 stays apart from 0x9003, whereas 0x109003 becomes
  // 0x9003.
  e.tag = tag & 0xFFFFF;
  e.type = type;
  e.count = count;
  switch (type) {
    case 1:
    case 6:
      readBytesWithGetChar(s, count, type == 6, e);
      break;
    case 2: {
      const std::vector<quint8> b = readValueBytes(s, count, 1, 0);
      // The conversion stops at the first zero byte; the extra one in the buffer ends a string
      // that fills its whole count.
      e.text = QString::fromLatin1(reinterpret_cast<const char*>(b.data()));
      break;
    }
    case 7: {
      const std::vector<quint8> b = readValueBytes(s, count, 1, 0);
      // The size includes the added zero, so e.bytes is one byte longer than e.count.
      e.bytes = QByteArray(reinterpret_cast<const char*>(b.data()), int(b.size()));
      if (e.tag == kUserComment) recogniseUserComment(b, count, e);
      break;
    }
    case 12:
      readDoubles(s, byteOrder, count, e);
      break;
    default:
      readNumbers(s, byteOrder, type, count, e);
      break;
  }
  table->insert(e.tag, e);
}
