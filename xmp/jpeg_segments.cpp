/*
 * Cuts a JPEG file into consecutive pieces whose bytes, joined in order, give the input back, so
 * XMP can be exchanged by plain concatenation. jpeg_segments makes the list, and
 * jpeg_with_xmp_segment drops the pieces that jpeg_segment_is_xmp recognises and puts in one built
 * by jpeg_xmp_segment. jpeg_extended_xmp_fits works on raw bytes and needs no list.
 */
#include "xmp/jpeg_segments.h"

namespace {

// The explicit lengths keep the closing NUL, which belongs to the signature and which construction
// from a plain C string would drop.
const QByteArray kXmpId("http://ns.adobe.com/xap/1.0/\0", 29);
const QByteArray kExtendedXmpId("http://ns.adobe.com/xmp/extension/\0", 35);

// Without the cast a signed char would turn 0xFF into -1 and no marker test would match.
int byteAt(const QByteArray& data, int i) { return static_cast<unsigned char>(data[i]); }

// Markers that stand alone, without a length.
bool standalone(int marker) { return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD9); }

// The payload of an application segment: it follows the marker and the
// length, and the segment's bytes keep the fill bytes before its marker.
QByteArray payloadOf(const jpeg_segment_t& segment) {
  int marker = 0;
  while (marker + 1 < segment.bytes.size() && byteAt(segment.bytes, marker + 1) == 0xFF) ++marker;
  // Skips 0xFF, the marker code and two length bytes, counted from the last 0xFF before the code.
  return segment.bytes.mid(marker + 4);
}

}  // namespace

bool jpeg_segments(const QByteArray& data, QList<jpeg_segment_t>& segments) {
  segments.clear();
  if (data.size() < 4 || byteAt(data, 0) != 0xFF || byteAt(data, 1) != 0xD8) return false;
  segments.append({0xD8, data.left(2)});
  int p = 2;
  while (p + 1 < data.size()) {
    if (byteAt(data, p) != 0xFF) return false;
    int marker = byteAt(data, p + 1);
    int start = p;
    while (marker == 0xFF && p + 2 < data.size()) marker = byteAt(data, ++p + 1);  // fill bytes
    if (standalone(marker)) {
      segments.append({marker, data.mid(start, p + 2 - start)});
      p += 2;
      if (marker == 0xD9) {
        // An end of image before any scan: what follows is kept whole.
        if (p < data.size()) segments.append({0, data.mid(p)});
        return true;
      }
      continue;
    }
    if (p + 3 >= data.size()) return false;
    // The length counts its own two bytes but not the marker, so 2 is the least possible: bytes 00
    // 10 give 16, and the segment takes 18 bytes from p.
    const int length = (byteAt(data, p + 2) << 8) | byteAt(data, p + 3);
    if (length < 2 || p + 2 + length > data.size()) return false;
    segments.append({marker, data.mid(start, p + 2 + length - start)});
    p += 2 + length;
    if (marker == 0xDA) {
      segments.append({0, data.mid(p)});
      return true;
    }
  }
  // Without a scan or end marker, the data must stop exactly on a segment boundary; one stray byte
  // makes this false.
  return p == data.size();
}

bool jpeg_segment_is_xmp(const jpeg_segment_t& segment) {
  if (segment.marker != 0xE1) return false;
  const QByteArray payload = payloadOf(segment);
  return payload.startsWith(kXmpId) || payload.startsWith(kExtendedXmpId);
}

bool jpeg_extended_xmp_fits(const QByteArray& data, qint64 fileSize, bool atEnd) {
  const auto be32 = [&data](int at) {
    return (qint64(byteAt(data, at)) << 24) | (byteAt(data, at + 1) << 16) | (byteAt(data, at + 2) << 8) |
           byteAt(data, at + 3);
  };
  for (int at = data.indexOf(kExtendedXmpId); at >= 0; at = data.indexOf(kExtendedXmpId, at + 1)) {
    if (at + kJpegExtendedXmpHeaderBytes > data.size()) {
      if (atEnd) return false;
      continue;
    }
    // After the signature: the packet's GUID, the whole's length, this
    // part's offset in it.
    const qint64 whole = be32(at + kExtendedXmpId.size() + 32), offset = be32(at + kExtendedXmpId.size() + 36);
    if (whole > fileSize || offset > whole) return false;
  }
  return true;
}

QByteArray jpeg_segment_xmp_packet(const jpeg_segment_t& segment) {
  if (segment.marker != 0xE1) return QByteArray();
  const QByteArray payload = payloadOf(segment);
  return payload.startsWith(kXmpId) ? payload.mid(kXmpId.size()) : QByteArray();
}

QByteArray jpeg_xmp_segment(const QByteArray& packet) {
  // Two length bytes and the 29-byte signature leave room for a packet of at most 65504 bytes.
  const int length = 2 + kXmpId.size() + packet.size();
  if (length > 0xFFFF) return QByteArray();
  QByteArray segment;
  segment.append(char(0xFF)).append(char(0xE1)).append(char(length >> 8)).append(char(length & 0xFF));
  return segment + kXmpId + packet;
}

QByteArray jpeg_with_xmp_segment(const QList<jpeg_segment_t>& segments, const QByteArray& xmpSegment) {
  int insertAt = -1;
  for (int i = 0; i < segments.size() && insertAt < 0; ++i)
    if (jpeg_segment_is_xmp(segments[i])) insertAt = i;
  if (insertAt < 0) {
    insertAt = 1;  // after the start of the image
    while (insertAt < segments.size() && (segments[insertAt].marker == 0xE0 || segments[insertAt].marker == 0xE1))
      ++insertAt;
  }
  QByteArray out;
  for (int i = 0; i < segments.size(); ++i) {
    // Tested before the old piece is dropped, since the piece at this index may itself be XMP.
    // Later XMP pieces, extended ones included, vanish without a replacement.
    if (i == insertAt) out += xmpSegment;
    if (!jpeg_segment_is_xmp(segments[i])) out += segments[i].bytes;
  }
  // Reached when the leading application segments run to the end of the list, where the loop never
  // meets insertAt.
  if (insertAt >= segments.size()) out += xmpSegment;
  return out;
}
