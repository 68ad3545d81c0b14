#include "xmp/jpeg_segments.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "tests/support/decode/file_bytes.h"
#include "tests/support/xmp/xmp_fixtures.h"
#include "vocab/kmo_prefs.h"
#include "xmp/xmp_config_from_settings.h"
#include "xmp/xmp_file.h"
#include "xmp/xmp_namespaces.h"
#include "xmp/xmp_write.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace xmp_jpeg_segments_test {

namespace {

using kmo::test::xmpPacket;

// The APP1 segment of a packet with `fill` fill bytes before its marker.
QByteArray xmpSegmentWithFill(const QByteArray& packet, int fill) {
  return QByteArray(fill, '\xFF') + jpeg_xmp_segment(packet);
}

// A JPEG file of the test writer with `extra` put in before its first
// table.
QByteArray jpegWith(const QByteArray& extra) {
  const std::vector<uint8_t> j = kmo::test::jpegWithXmp();
  const QByteArray file(reinterpret_cast<const char*>(j.data()), int(j.size()));
  QList<jpeg_segment_t> segments;
  EXPECT_TRUE(jpeg_segments(file, segments));
  QByteArray out;
  bool placed = false;
  for (const jpeg_segment_t& s : segments) {
    if (s.marker == 0xDB && !placed) out += extra;
    placed = placed || s.marker == 0xDB;
    out += s.bytes;
  }
  return out;
}

int xmpSegmentsIn(const QByteArray& file) {
  QList<jpeg_segment_t> segments;
  EXPECT_TRUE(jpeg_segments(file, segments));
  int count = 0;
  for (const jpeg_segment_t& s : segments) count += jpeg_segment_is_xmp(s);
  return count;
}

// Fill bytes may stand before any marker. The XMP segment behind them is the
// file's XMP all the same: it is the one a write replaces, so that no reader
// finds the old rating beside the new one.
TEST(JpegSegments, AnXmpSegmentBehindFillBytesIsReplacedByTheWrite) {
  for (int fill : {1, 3}) {
    SCOPED_TRACE(fill);
    const QByteArray file = jpegWith(xmpSegmentWithFill(xmpPacket({{"xmp:Rating", "1"}}), fill));
    QList<jpeg_segment_t> segments;
    ASSERT_TRUE(jpeg_segments(file, segments));
    EXPECT_EQ(xmpSegmentsIn(file), 1);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.jpg"));
    ASSERT_FALSE(kmo::test::writeBytes(path, file).isEmpty());
    KMO_XMPWConfig config = makeXMPConfigFromSettings(KMO_Prefs(), 1);
    config.flags |= XMPW_WRITE_JPEG;
    XMPData data;
    data.rating = 4;
    ASSERT_EQ(writeXMPData(path, QString(), QByteArray(), data, XMPF_RATING, config, nullptr, nullptr, nullptr),
              XMPR_WRITTEN);
    const QByteArray written = kmo::test::readBytes(path);
    EXPECT_EQ(xmpSegmentsIn(written), 1);
    EXPECT_EQ(jpegWith(QByteArray()), [&] {
      QList<jpeg_segment_t> parts;
      jpeg_segments(written, parts);
      QByteArray rest;
      for (const jpeg_segment_t& s : parts)
        if (!jpeg_segment_is_xmp(s)) rest += s.bytes;
      return rest;
    }()) << "the image data changed";
    KMO_XmpFile reader;
    KMO_XmpTree tree;
    ASSERT_TRUE(reader.open(path, XMP_FILE_READ_SMART));
    ASSERT_EQ(reader.getXmp(tree), xmp_get_t::found);
    int32_t rating = 0;
    EXPECT_EQ(tree.getInt(xmp_basic_namespace_uri, "Rating", rating), xmp_get_t::found);
    EXPECT_EQ(rating, 4);
  }
}

// An end-of-image marker before any scan ends the segments the write may
// touch; everything from it on (here the whole image) stays byte for byte.
TEST(JpegSegments, WhatFollowsAnEarlyEndOfImageStaysByteForByte) {
  const QByteArray image = jpegWith(QByteArray());
  const QByteArray file = QByteArray("\xFF\xD8\xFF\xFE\x00\x06note\xFF\xD9", 12) + image.mid(2);
  QList<jpeg_segment_t> segments;
  ASSERT_TRUE(jpeg_segments(file, segments));
  QByteArray joined;
  for (const jpeg_segment_t& s : segments) joined += s.bytes;
  EXPECT_EQ(joined, file);

  const QByteArray segment = jpeg_xmp_segment(xmpPacket({{"xmp:Rating", "3"}}));
  const QByteArray written = jpeg_with_xmp_segment(segments, segment);
  const int at = written.indexOf(segment);
  ASSERT_GE(at, 0);
  EXPECT_EQ(written.left(at) + written.mid(at + segment.size()), file);
}

using kmo::test::extendedXmpHeader;

// A part of extended XMP fits when its header declares a whole the file can
// hold and a place inside that whole; a header cut by the end of a stretch
// is judged with the next one, and at the end of the file does not fit.
TEST(JpegSegments, ExtendedXmpFitsOnlyWhereItsHeaderDeclaresWhatTheFileHolds) {
  const QByteArray around(40, 'x');
  const struct {
    const char* what;
    QByteArray data;
    qint64 fileSize;
    bool atEnd, fits;
  } cases[] = {
      {"no extended XMP", around, 1000, true, true},
      {"a whole inside the file", around + extendedXmpHeader(900, 0) + around, 1000, true, true},
      {"its last part", around + extendedXmpHeader(1000, 1000) + around, 1000, true, true},
      {"a whole beyond the file", around + extendedXmpHeader(1001, 0) + around, 1000, true, false},
      {"a whole of nearly 4 GB", around + extendedXmpHeader(0xA5A5A5A5, 0) + around, 1000, true, false},
      {"an offset beyond the whole", around + extendedXmpHeader(500, 501) + around, 1000, true, false},
      {"a sound part, then one beyond the file",
       extendedXmpHeader(10, 0) + around + extendedXmpHeader(0xFFFFFFFF, 0), 1000, true, false},
      {"a header cut by the end of a stretch", around + extendedXmpHeader(1001, 0).left(50), 1000, false, true},
      {"a header cut by the end of the file", around + extendedXmpHeader(100, 0).left(50), 1000, true, false},
  };
  for (const auto& c : cases) EXPECT_EQ(jpeg_extended_xmp_fits(c.data, c.fileSize, c.atEnd), c.fits) << c.what;
}

}  // namespace

}  // namespace xmp_jpeg_segments_test

namespace {

TEST(JpegSegments, StandaloneMarkersAndFilesWithoutAScanAreTakenApartWhole) {
  const QByteArray app0 = QByteArray::fromHex("ffe000064a464946");
  const QByteArray scan = QByteArray::fromHex("ffda0004aabb") + QByteArray::fromHex("1122ffd9");
  struct Case {
    const char* name;
    QByteArray bytes;
    bool ok;
    std::vector<int> markers;
  } cases[] = {
      {"restart and empty markers before the scan",
       QByteArray::fromHex("ffd8") + app0 + QByteArray::fromHex("ff01ffd3") + scan, true,
       {0xD8, 0xE0, 0x01, 0xD3, 0xDA, 0}},
      {"segments up to the file's end and no scan", QByteArray::fromHex("ffd8") + app0, true, {0xD8, 0xE0}},
      {"one byte after the last segment", QByteArray::fromHex("ffd8") + app0 + QByteArray::fromHex("ff"), false, {}},
      {"a segment longer than the file", QByteArray::fromHex("ffd8ffe10010aabb"), false, {}},
      {"a length below two", QByteArray::fromHex("ffd8ffe10001aabb"), false, {}},
      {"no marker where one belongs", QByteArray::fromHex("ffd8") + app0 + QByteArray::fromHex("00ffda"), false, {}},
      {"not a JPEG", QByteArray::fromHex("ffd9ffe0"), false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A list used for another file before: it holds this file's segments
    // alone.
    QList<jpeg_segment_t> segments = {{0xE5, QByteArray::fromHex("ffe50004aabb")}};
    ASSERT_EQ(jpeg_segments(c.bytes, segments), c.ok);
    if (!c.ok) continue;
    QByteArray joined;
    std::vector<int> markers;
    for (const jpeg_segment_t& s : segments) {
      joined += s.bytes;
      markers.push_back(s.marker);
    }
    EXPECT_EQ(joined, c.bytes);
    EXPECT_EQ(markers, c.markers);
  }
}

}  // namespace

namespace {

// Where a write puts the new XMP segment: in the place of the file's first
// XMP segment (every other one dropped), else behind the leading APP0 and
// APP1 segments, which readers expect first; everything else stays in order.
TEST(JpegSegments, TheNewXmpSegmentTakesTheOldOnesPlaceOrFollowsTheLeadingAppSegments) {
  const QByteArray soi = QByteArray::fromHex("ffd8");
  const QByteArray app0 = QByteArray::fromHex("ffe000064a464946");
  const QByteArray exif = QByteArray::fromHex("ffe10008457869660000");
  const QByteArray app2 = QByteArray::fromHex("ffe2000401ff");
  const QByteArray dqt = QByteArray::fromHex("ffdb000400aa");
  const QByteArray scan = QByteArray::fromHex("ffda0004aabb1122ffd9");
  const QByteArray oldXmp = jpeg_xmp_segment("<old/>");
  const QByteArray newXmp = jpeg_xmp_segment("<new/>");
  const struct {
    const char* what;
    QByteArray file, written;
  } cases[] = {
      {"APP0 and APP1 lead", soi + app0 + exif + dqt + scan, soi + app0 + exif + newXmp + dqt + scan},
      {"APP0 and APP1 in turn", soi + app0 + exif + app0 + app2 + scan, soi + app0 + exif + app0 + newXmp + app2 + scan},
      {"no application segment", soi + dqt + scan, soi + newXmp + dqt + scan},
      {"nothing after the leading segments", soi + app0 + exif, soi + app0 + exif + newXmp},
      {"only the start of the image", QByteArray::fromHex("ffd8ffd9"), soi + newXmp + QByteArray::fromHex("ffd9")},
      {"an old segment behind the tables", soi + app0 + dqt + oldXmp + scan, soi + app0 + dqt + newXmp + scan},
      {"two old segments", soi + oldXmp + exif + dqt + oldXmp + scan, soi + newXmp + exif + dqt + scan},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QList<jpeg_segment_t> segments;
    ASSERT_TRUE(jpeg_segments(c.file, segments));
    EXPECT_EQ(jpeg_with_xmp_segment(segments, newXmp).toHex(), c.written.toHex());
  }
}

// The APP1 segment's length counts itself, the signature and the packet;
// a packet that would need more than the sixteen bits of the length gets no
// segment at all.
TEST(JpegSegments, AnXmpSegmentHoldsItsLengthAndRefusesAPacketPastSixteenBits) {
  const int signature = 29;
  for (int size : {0, 1, 255 - 2 - signature + 1, 0xFFFF - 2 - signature}) {
    SCOPED_TRACE(size);
    const QByteArray packet(size, 'p');
    const QByteArray segment = jpeg_xmp_segment(packet);
    ASSERT_EQ(segment.size(), 2 + 2 + signature + size);
    EXPECT_EQ(segment.left(2).toHex(), "ffe1");
    const int length = (static_cast<unsigned char>(segment[2]) << 8) | static_cast<unsigned char>(segment[3]);
    EXPECT_EQ(length, 2 + signature + size);
    jpeg_segment_t parsed{0xE1, segment};
    EXPECT_TRUE(jpeg_segment_is_xmp(parsed));
    EXPECT_EQ(jpeg_segment_xmp_packet(parsed), packet);
  }
  EXPECT_TRUE(jpeg_xmp_segment(QByteArray(0xFFFF - 2 - signature + 1, 'p')).isEmpty());
  // Other APP segments and extended XMP hold no standard packet.
  EXPECT_TRUE(jpeg_segment_xmp_packet({0xE2, QByteArray::fromHex("ffe2") + jpeg_xmp_segment("<x/>").mid(2)}).isEmpty());
}

}  // namespace
