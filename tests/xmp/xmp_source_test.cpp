#include "xmp/xmp_source.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <new>

#include <QFile>
#include <QMutexLocker>
#include <QTemporaryDir>

#include "tests/support/decode/file_bytes.h"
#include "tests/support/decode/image_writers.h"
#include "tests/support/xmp/foreign_sidecar.h"
#include "tests/support/xmp/xmp_fixtures.h"
#include "vocab/kmo_prefs.h"
#include "xmp/xmp_config_from_settings.h"
#include "xmp/xmp_namespaces.h"
#include "xmp/xmp_read.h"
#include "xmp/xmp_serializer.h"
#include "xmp/xmp_tree.h"
#include "xmp/xmp_write.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace xmp_xmp_source_test {

namespace {

// A JPEG file with another program's XMP beside an EXIF segment whose TIFF
// header the toolkit's JPEG handler cannot read.
std::vector<uint8_t> jpegWithUnreadableExif() {
  kmo::test::JpegRecipe recipe;
  const char exif[] = "Exif\0\0M\0-*\0\0\0\x08\0\0";
  recipe.segments.push_back({0xE1, std::vector<uint8_t>(exif, exif + sizeof exif - 1)});
  recipe.segments.push_back(
      {0xE1, kmo::test::xmpApp1(kmo::test::foreignSidecar("xmp:Rating=\"2\" xmp:Label=\"Green\""))});
  return kmo::test::makeJpeg(recipe);
}

QString textOf(const KMO_XmpTree& tree, const char* ns, const char* name) {
  QString value;
  return tree.getText(ns, name, value) == xmp_get_t::found ? value : QStringLiteral("-");
}

// The XMP of a JPEG file is read, and kept by a write, whatever its other
// segments hold: an EXIF segment the toolkit cannot read does not hide the
// XMP segment beside it.
TEST(XmpSource, AJpegsXmpIsReadAndKeptBesideExifTheToolkitCannotRead) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("a.jpg"));
  ASSERT_FALSE(kmo::test::writeBytes(path, jpegWithUnreadableExif()).isEmpty());
  const KMO_XMPWConfig config = makeXMPConfigFromSettings(KMO_Prefs(), 1);

  XMPData read;
  EXPECT_TRUE(readXmpData(path, QByteArray(), read, XMPF_ALL_READ, config, nullptr, nullptr));
  EXPECT_EQ(read.rating, 2);

  KMO_XMPWConfig intoJpeg = config;
  intoJpeg.flags |= XMPW_WRITE_JPEG;
  XMPData data;
  data.rating = 5;
  ASSERT_EQ(writeXMPData(path, QString(), QByteArray(), data, XMPF_RATING, intoJpeg, nullptr, nullptr, nullptr),
            XMPR_WRITTEN);
  KMO_XmpTree tree;
  QDateTime date;
  {
    QMutexLocker lock(&xmpSerialisingLock);
    ASSERT_TRUE(readXMPFile(tree, nullptr, path, QByteArray(), date, nullptr, nullptr, nullptr, config.flags));
  }
  EXPECT_EQ(textOf(tree, xmp_basic_namespace_uri, "Rating"), "5");
  EXPECT_EQ(textOf(tree, xmp_basic_namespace_uri, "Label"), "Green");
  EXPECT_EQ(textOf(tree, kmo::test::foreign_xmp_namespace_uri, "Keep"), "kept value");
}

// Extended XMP whose parts declare what the file holds is still read by
// the toolkit's JPEG handler, which joins it to the file's packet.
TEST(XmpSource, AJpegsSoundExtendedXmpIsRead) {
  const QByteArray extended = QByteArray(R"(<x:xmpmeta xmlns:x="adobe:ns:meta/">
 <rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
  <rdf:Description rdf:about="" xmlns:other="http://example.com/other/1.0/" other:Extended="joined value"/>
 </rdf:RDF>
</x:xmpmeta>)");
  kmo::test::JpegRecipe recipe;
  const QByteArray attributes = QByteArray("xmlns:xmpNote=\"http://ns.adobe.com/xmp/note/\" xmpNote:HasExtendedXMP=\"") +
                                kmo::test::kExtendedXmpGuid + "\" xmp:Rating=\"2\"";
  recipe.segments.push_back({0xE1, kmo::test::xmpApp1(kmo::test::foreignSidecar(attributes.constData()))});
  const QByteArray part = kmo::test::extendedXmpHeader(quint32(extended.size()), 0) + extended;
  recipe.segments.push_back({0xE1, std::vector<uint8_t>(part.begin(), part.end())});
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("a.jpg"));
  ASSERT_FALSE(kmo::test::writeBytes(path, kmo::test::makeJpeg(recipe)).isEmpty());
  KMO_XmpTree tree;
  QDateTime date;
  {
    QMutexLocker lock(&xmpSerialisingLock);
    ASSERT_TRUE(readXMPFile(tree, nullptr, path, QByteArray(), date, nullptr, nullptr, nullptr,
                            makeXMPConfigFromSettings(KMO_Prefs(), 1).flags));
  }
  EXPECT_EQ(textOf(tree, xmp_basic_namespace_uri, "Rating"), "2");
  EXPECT_EQ(textOf(tree, kmo::test::foreign_xmp_namespace_uri, "Extended"), "joined value");
}

// The JPEG file of a packet that names its extended XMP and one part of
// that extended XMP whose header declares a whole of `whole` bytes (0: its
// own size).
QByteArray jpegWithExtendedXmp(quint32 whole) {
  const QByteArray extended = QByteArray(R"(<x:xmpmeta xmlns:x="adobe:ns:meta/">
 <rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
  <rdf:Description rdf:about="" xmlns:other="http://example.com/other/1.0/" other:Extended="joined value"/>
 </rdf:RDF>
</x:xmpmeta>)");
  const QByteArray attributes = QByteArray("xmlns:xmpNote=\"http://ns.adobe.com/xmp/note/\" xmpNote:HasExtendedXMP=\"") +
                                kmo::test::kExtendedXmpGuid + "\" xmp:Rating=\"2\"";
  kmo::test::JpegRecipe recipe;
  recipe.segments.push_back({0xE1, kmo::test::xmpApp1(kmo::test::foreignSidecar(attributes.constData()))});
  const QByteArray part = kmo::test::extendedXmpHeader(whole ? whole : quint32(extended.size()), 0) + extended;
  recipe.segments.push_back({0xE1, std::vector<uint8_t>(part.begin(), part.end())});
  const std::vector<uint8_t> bytes = kmo::test::makeJpeg(recipe);
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
}

const QByteArray kExtendedXmpId("http://ns.adobe.com/xmp/extension/\0", 35);

// Where the segment holding the part of extended XMP ends.
int endOfExtendedXmp(const QByteArray& jpeg) {
  const int at = jpeg.indexOf(kExtendedXmpId);
  return at - 2 + ((uchar(jpeg[at - 2]) << 8) | uchar(jpeg[at - 1]));
}

// An APP9 segment of `payload`.
QByteArray app9(const QByteArray& payload) {
  return QByteArray("\xFF\xE9", 2) + char((payload.size() + 2) >> 8) + char((payload.size() + 2) & 0xFF) + payload;
}

// The file's head up to its part of extended XMP, then `payload` in APP9
// segments of the largest size, and a lone 0xFF byte: a file cut short
// whose segments do not walk to the end, though the toolkit reads it.
QByteArray cutJpeg(const QByteArray& jpeg, const QByteArray& payload = QByteArray()) {
  QByteArray out = jpeg.left(endOfExtendedXmp(jpeg));
  for (int at = 0; at < payload.size(); at += 0xFFFD) {
    out += app9(payload.mid(at, 0xFFFD));
  }
  return out + '\xFF';
}

// Filler that puts `header` across the end of the file's first block of
// 1 MiB, `before` of its bytes in that block, when the filler follows
// the head of `jpeg`.
QByteArray acrossFirstBlock(const QByteArray& jpeg, const QByteArray& header, int before) {
  const int head = endOfExtendedXmp(jpeg);
  // Each segment of filler adds 4 bytes of marker and length before its payload.
  int fill = (1 << 20) - before - head;
  fill -= 4 * ((fill + 0xFFFC) / 0x10001);
  QByteArray filler(fill, 'x');
  filler += header;
  return filler + QByteArray(100, 'y');
}

// The rating and the joined extended value the file's XMP reads with.
std::pair<QString, QString> readRatingAndExtended(const QByteArray& bytes) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("a.jpg"));
  {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return {"unwritten", ""};
  }
  KMO_XmpTree tree;
  QDateTime date;
  QMutexLocker lock(&xmpSerialisingLock);
  if (!readXMPFile(tree, nullptr, path, QByteArray(), date, nullptr, nullptr, nullptr,
                   makeXMPConfigFromSettings(KMO_Prefs(), 1).flags))
    return {"unread", ""};
  return {textOf(tree, xmp_basic_namespace_uri, "Rating"),
          textOf(tree, kmo::test::foreign_xmp_namespace_uri, "Extended")};
}

// The toolkit's JPEG handler is given a file only when no part of extended
// XMP in it declares a whole the file cannot hold. It joins the extended
// XMP of a file that walks; a refused file that walks has its packet read
// from the segment alone. A file whose segments walk is judged up to its
// scan (what the picture data holds does not count); a file that does not
// walk is judged whole, block by block, so that a header across the end of
// a block is judged with its end; the toolkit reads such a file cut short,
// while this side cannot (an unwrapped packet is not found by a scan).
TEST(XmpSource, TheToolkitReadsAJpegOnlyWhenItsExtendedXmpFitsTheFile) {
  const QByteArray sound = jpegWithExtendedXmp(0);
  const QByteArray tooLong = jpegWithExtendedXmp(0x7FFFFFF0);
  const QByteArray fitting = kmo::test::extendedXmpHeader(1000, 0);
  const QByteArray huge = kmo::test::extendedXmpHeader(0x7FFFFFF0, 0);
  const auto insertedAt = [](QByteArray jpeg, int at, const QByteArray& what) { return jpeg.insert(at, what); };
  // Segments before the scan that fill more than the first block of 1 MiB.
  QByteArray longHead = sound, longHeadTooLong = tooLong;
  for (QByteArray* jpeg : {&longHead, &longHeadTooLong})
    for (int i = 0; i < 20; ++i) jpeg->insert(2, QByteArray("\xFF\xE9\xFF\xFF", 4) + QByteArray(0xFFFD, char('a' + i)));
  const QByteArray eoi("\xFF\xD9", 2);
  struct Case {
    const char* what;
    QByteArray bytes;
    const char* rating;
    const char* extended;
  } cases[] = {
      {"a sound part", sound, "2", "joined value"},
      {"a whole beyond the file", tooLong, "2", "-"},
      {"a sound part behind a head of several blocks", longHead, "2", "joined value"},
      {"a whole beyond the file behind a head of several blocks", longHeadTooLong, "2", "-"},
      {"a header of a whole beyond the file in the picture data", insertedAt(sound, sound.size() - 2, huge), "2",
       "joined value"},
      {"a header of a whole beyond the file in the picture data behind a head of several blocks",
       insertedAt(longHead, longHead.size() - 2, huge), "2", "joined value"},
      {"an end of image before any scan", insertedAt(sound, endOfExtendedXmp(sound), eoi), "2", "joined value"},
      {"a header cut by an end of image before any scan",
       insertedAt(sound, endOfExtendedXmp(sound), app9(fitting.left(50)) + eoi), "2", "-"},
      {"a whole beyond the file before an end of image before any scan",
       insertedAt(tooLong, endOfExtendedXmp(tooLong), eoi), "2", "-"},
      {"a cut file", cutJpeg(sound), "2", "-"},
      {"a cut file with a whole beyond it", cutJpeg(tooLong), "-", "-"},
      {"a cut file with a huge header across a block's end", cutJpeg(sound, acrossFirstBlock(sound, huge, 40)), "-",
       "-"},
      {"a cut file with a fitting header across a block's end", cutJpeg(sound, acrossFirstBlock(sound, fitting, 40)),
       "2", "-"},
      {"a cut file with a huge header that ends its first block", cutJpeg(sound, acrossFirstBlock(sound, huge, 75)),
       "-", "-"},
      {"a cut file with a huge header 74 bytes before its first block's end",
       cutJpeg(sound, acrossFirstBlock(sound, huge, 74)), "-", "-"},
      {"a cut file ending in a cut header", cutJpeg(sound, QByteArray(10, 'x') + fitting.left(50)), "-", "-"},
      {"a cut file with a huge header in its last block", cutJpeg(sound, QByteArray(10, 'x') + huge + "z"), "-", "-"},
  };
  for (const Case& c : cases) {
    const auto [rating, extended] = readRatingAndExtended(c.bytes);
    EXPECT_EQ(rating, c.rating) << c.what;
    EXPECT_EQ(extended, c.extended) << c.what;
  }
}

// An address-space limit does not mix with the sanitizers' own mappings.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KMO_XMP_SOURCE_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define KMO_XMP_SOURCE_SANITIZED 1
#endif
#endif

// A damaged JPEG file of 1,135 bytes, as the XMP fuzz driver made it: parts
// of extended XMP around a packet that names them, one behind a marker
// byte that is no marker, one whose header declares a whole of 2.7 GB, and
// a last segment that runs past the end of the file. The toolkit's JPEG
// handler makes room for that declared whole.
QByteArray jpegWithOverlongExtendedXmp() {
  QByteArray bytes;
  const auto add = [&bytes](const auto& text) { bytes.append(text, int(sizeof text - 1)); };
  add("\xff\xd8\xff\xff\xff\xff\xff\xe1\x00\xaehttp://ns.adobe.com/xmp/extension/\x00""04B9E48040A30A630871");
  add("3BD1E4223B41\x00\x00\x02\n\x00\x00\x01\xa9in</pdf:Producer>\n  <pdf:Title>PDF Title</pdf:Title>\n </");
  add("rdf:Description>\n</rdf:RDF>\n</x:xmpmet\x9e\xc1\xf5\x00\xe1\x01\xbfhttp://ns.adobe.com/xap/1.0/\x00");
  add("<?xpacket begin='\xef\xbb\xbf' id='W5M0MpCehiHzreSzNTczkc9d'?>\n<x:xmpmeta xmlns:x='adobe:ns:meta/' ");
  add("x:xmptk='Other toolkit 5.600 '>\n<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n");
  add("\n <rdf:Description rdf:about=''\n  xmlns:xmpNote='http://ns.adobe.com/xmp/note/'>\n  <xmpNote:HasEx");
  add("tendedXMP>04B9E48040A30A6308713BD1E4223B41</xmpNote:\x01xsExtendedXMP>\n </rdf:Description>\n</rdf:R");
  add("DF>\n</x:xmpmeta>\n<?xpacket end='w'?>\xff\xe1\x01\xf6http://ns.adobe.com/xmp/extension/\x00""04B9");
  bytes += QByteArray(93, '\xa5');
  add("80A6308713BD1E42pNote:HasExtendedXMP>04B9E48040A30A6308E4223B41</xmpNote:\x01xsExtendedXMP>\n </rdf:");
  add("Description>\n</rdff:x:xmpmeta>\n<?xpacket end='w'?>\xff\xe1nsion/\x00""04B9E48040A30A6308713BD1E422");
  add("3B41\x00\x00\x02\n\x00\x00\x00\x00<x:xmpmeta xmln=:dx'saobe:ns:meta/' x:xmptk='Other toolkit 5.600 '");
  add(">\n<");
  bytes += QByteArray(33, 'D');
  add("\xff\xc0\x00\x11\x08\x00\x08\x00\x08\x03\x01Q\x00\x02\x11\x01\x03\x11\x01\xff\xc4\x00K\x00\x01\x01");
  add("\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00");
  add("\x00\xff\xda\x00\x0c\x03\x01\x00\x02\x11\x03\x11\x00?\x00\xb3\x00\x1f\xff\xd9");
  return bytes;
}

#ifndef KMO_XMP_SOURCE_SANITIZED
// Reads the file's XMP with room for only a few tens of megabytes more than
// the process holds; exits 0 when the read ended as `expected` did, 7 when
// it asked for memory it could not have (a library that catches the
// failure cannot hide it).
[[noreturn]] void readWithLittleMemory(const QString& path, const KMO_XMPWConfig& config, bool expectedOk,
                                       const XMPData& expected) {
  // Large blocks come from fresh mappings, which the limit below refuses.
  mallopt(M_MMAP_THRESHOLD, 64 * 1024);
  long pages = 0;
  if (FILE* f = fopen("/proc/self/statm", "r")) {
    if (fscanf(f, "%ld", &pages) != 1) pages = 0;
    fclose(f);
  }
  const rlim_t limit = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (64u << 20);
  const rlimit r{limit, limit};
  setrlimit(RLIMIT_AS, &r);
  std::set_new_handler([] { std::_Exit(7); });
  XMPData read;
  const bool ok = readXmpData(path, QByteArray(), read, XMPF_ALL_READ, config, nullptr, nullptr);
  std::_Exit(ok == expectedOk && read.rating == expected.rating && read.label == expected.label ? 0 : 3);
}
#endif

// What a JPEG file's extended XMP declares does not decide how much memory
// its read takes: a declared whole the file cannot hold is not made room
// for, and the read ends alike on a machine without the gigabytes.
TEST(XmpSourceDeathTest, AJpegsXmpIsReadWhateverItsExtendedXmpDeclares) {
#ifdef KMO_XMP_SOURCE_SANITIZED
  GTEST_SKIP() << "an address-space limit does not mix with sanitizers";
#else
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("a.jpg"));
  const QByteArray bytes = jpegWithOverlongExtendedXmp();
  ASSERT_EQ(bytes.size(), 1135);
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
  }
  const KMO_XMPWConfig config = makeXMPConfigFromSettings(KMO_Prefs(), 1);
  XMPData read;
  const bool ok = readXmpData(path, QByteArray(), read, XMPF_ALL_READ, config, nullptr, nullptr);
  EXPECT_EXIT(readWithLittleMemory(path, config, ok, read), ::testing::ExitedWithCode(0), "");
#endif
}

}  // namespace

}  // namespace xmp_xmp_source_test
