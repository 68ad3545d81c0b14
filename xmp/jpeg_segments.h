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

// Whether every part of extended XMP in `data` declares a whole of at most
// `fileSize` bytes with its own place inside it. The parts are looked for
// wherever their signature stands, as a lenient reader may find them.
// `data` may be a stretch of the file: a part whose header runs past its
// end is judged with the next stretch, or, at the end of the file
// (`atEnd`), found not to fit.
bool jpeg_extended_xmp_fits(const QByteArray& data, qint64 fileSize, bool atEnd);
// The bytes a stretch of a file keeps for the next one, so that every
// header of extended XMP is seen whole in one of them.
constexpr int kJpegExtendedXmpHeaderBytes = 35 + 32 + 8;

// The APP1 segment that carries `packet`; empty when the packet is too
// large for one segment.
QByteArray jpeg_xmp_segment(const QByteArray& packet);

// The file with its XMP segments replaced by `xmpSegment`, which takes the
// place of the first old one, or follows the leading APP0 and APP1
// segments when there was none. Every other segment stays byte for byte.
QByteArray jpeg_with_xmp_segment(const QList<jpeg_segment_t>& segments, const QByteArray& xmpSegment);
