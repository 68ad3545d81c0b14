#pragma once
// The segments of a JPEG file: its XMP segment is replaced without touching
// the others, and two files are compared segment by segment.
#include <QByteArray>
#include <QList>

struct jpeg_segment_t {
  int marker = 0;    // 0xD8 start of image, 0xE0.. application, 0 what follows the scan header or an early end of image
  QByteArray bytes;  // the whole segment, marker included
};

// The segments up to and including the scan header (or an end of image
// that comes first), then everything after it as one piece; false when the
// data is not a JPEG file or a segment runs past its end.
bool jpeg_segments(const QByteArray& data, QList<jpeg_segment_t>& segments);

// An APP1 segment holding an XMP packet or a part of extended XMP.
bool jpeg_segment_is_xmp(const jpeg_segment_t& segment);

// The packet of an APP1 segment of standard XMP; empty for any other
// segment (extended XMP included).
QByteArray jpeg_segment_xmp_packet(const jpeg_segment_t& segment);

// The APP1 segment that carries `packet`; empty when the packet is too
// large for one segment.
QByteArray jpeg_xmp_segment(const QByteArray& packet);

// The file with its XMP segments replaced by `xmpSegment`, which takes the
// place of the first old one, or follows the leading APP0 and APP1
// segments when there was none. Every other segment stays byte for byte.
QByteArray jpeg_with_xmp_segment(const QList<jpeg_segment_t>& segments, const QByteArray& xmpSegment);
