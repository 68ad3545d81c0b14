#include <QFile>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "decode/kmo_jpeg_reader.h"
#include <tiffio.h>
#include "decode/kmo_jpeg_reader_result.h"
#include "exif/exif_pseudo_keys.h"
#include "tests/support/decode/file_bytes.h"
#include "decode/jpeg_decompressor.h"
#include "tests/support/decode/image_writers.h"
#include "tests/support/decode/jpeg_encoder.h"
#include "tests/support/rawlib/tiff_builder.h"
#include "vocab/file_type_detector.h"

namespace {

using kmo::test::JpegRecipe;

class JpegReader : public testing::Test {
 protected:
  QString save(const char* name, const std::vector<uint8_t>& bytes) {
    return kmo::test::writeBytes(dir.filePath(name), bytes);
  }
  QTemporaryDir dir;
  KMO_JPEG_Reader reader{0, nullptr};
  JpegItem item;
};

TEST_F(JpegReader, ALargeJpegIsReducedByDctScalingToItsBudget) {
  const QString path = save("big.jpg", kmo::test::makeJpeg({6000, 4000, 1, {}, {}}));
  ASSERT_EQ(reader.fileReaderProc(path, &item, 12, true), 0);
  const unaligned_data_t& b = item.image.bitmap;
  EXPECT_EQ(b.width, 3750);
  EXPECT_EQ(b.height, 2500);
  EXPECT_EQ(b.pitch, 3750 * 4);
  EXPECT_EQ(b.scale, 1.6f);
  EXPECT_EQ(b.sourceWidth, 6000);
  EXPECT_EQ(b.sourceHeight, 4000);
  EXPECT_EQ(b.data[4 * 100 + 3], 255);
}

TEST_F(JpegReader, XmpPacketDropsItsIdentifierAndGainsAZero) {
  // 1000 bytes of segment data: 29 of identifier and 971 of packet.
  const QString path = save("x.jpg", kmo::test::makeJpeg({16, 16, 3, {{0xE1, kmo::test::xmpSegment(971)}}, {}}));
  ASSERT_EQ(reader.fileReaderProc(path, &item, 10, true), 0);
  const QByteArray& xmp = item.image.meta.xmp;
  ASSERT_EQ(xmp.size(), 972);
  EXPECT_EQ(xmp.at(971), '\0');
  EXPECT_EQ(xmp.left(3), QByteArray("abc"));
}

// Only an APP1 segment opening with the XMP namespace is the packet: an
// EXIF segment before it, long enough to hold one, is passed over, and so is
// one of fewer than 32 bytes.
TEST_F(JpegReader, TheXmpPacketIsTheFirstSegmentNamedAsOne) {
  std::vector<uint8_t> exif = {'E', 'x', 'i', 'f', 0, 0};
  exif.resize(64, 'z');
  const QString path = save(
      "x.jpg", kmo::test::makeJpeg({16, 16, 3, {{0xE1, exif}, {0xE1, kmo::test::xmpSegment(2)}, {0xE1, kmo::test::xmpSegment(40)}}, {}}));
  ASSERT_EQ(reader.fileReaderProc(path, &item, 10, true), 0);
  const QByteArray& xmp = item.image.meta.xmp;
  ASSERT_EQ(xmp.size(), 41);
  EXPECT_EQ(xmp.left(3), QByteArray("abc"));
}

TEST_F(JpegReader, WithoutExifTheFileTagsAreStillThere) {
  const QString path = save("n.jpg", kmo::test::makeJpeg({16, 16, 3, {}, {}}));
  ASSERT_EQ(reader.fileReaderProc(path, &item, 10, true), 0);
  EXPECT_TRUE(item.image.color.flags & RGBCI_JPEG);
  EXPECT_FALSE(item.image.color.flags & RGBCI_EXIF_PARSED);
  EXPECT_FALSE(item.image.meta.exif.tags.isEmpty());
}

TEST_F(JpegReader, GreyWithAProfileIsMarkedGrey) {
  const QString withIcc = save("g1.jpg", kmo::test::makeJpeg({8, 8, 1, {}, std::vector<uint8_t>(200, 7)}));
  const QString without = save("g2.jpg", kmo::test::makeJpeg({8, 8, 1, {}, {}}));
  ASSERT_EQ(reader.fileReaderProc(withIcc, &item, 10, true), 0);
  EXPECT_TRUE(item.image.color.flags & RGBCI_GRAY);
  EXPECT_EQ(item.image.color.iccProfile.size(), 200);
  EXPECT_FALSE(item.image.color.flags & RGBCI_ICC);
  ASSERT_EQ(reader.fileReaderProc(without, &item, 10, true), 0);
  EXPECT_FALSE(item.image.color.flags & RGBCI_GRAY);
}

TEST_F(JpegReader, DispatchByTypeAndLimit) {
  file_type_detector::init_HEIC("HEIC");
  const QString jpeg = save("a.jpg", kmo::test::makeJpeg({8, 8, 3, {}, {}}));
  const QString png = save("a.png", kmo::test::makePng({4, 4, 8, 2, {}, {}, {}}));
  const QString text = save("a.txt", {'h', 'e', 'l', 'l', 'o'});
  const QString heic = save("a.heic", {0, 0, 0, 24, 'f', 't', 'y', 'p'});
  const QString tiff = save("a.tif", {'I', 'I', 42, 0, 8, 0, 0, 0});
  const QString empty = save("empty.jpg", {});
  // Folders that carry an image's name: readable, yet no file opens.
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder.jpg"));
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder.txt"));
  struct Case {
    QString path;
    int limit, result;
    quint32 fileBytes;
    int width;
  } cases[] = {
      {png, 0, 4, 0, 0},     {tiff, 0, 4, 0, 0},     {jpeg, 0, 0, quint32(QFileInfo(jpeg).size()), 0},
      {text, 5, 0, 5, 0},    {png, 5, 0, 0, 4},      {heic, 0, 0, 8, 0},
      {dir.filePath("none.jpg"), 5, 1, 0, 0}, {empty, 5, 4, 0, 0},
      {dir.filePath("folder.jpg"), 5, 3, 0, 0}, {dir.filePath("folder.txt"), 5, 3, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString() + " " + std::to_string(c.limit));
    item.fileBytes = 0;
    EXPECT_EQ(reader.fileReaderProc(c.path, &item, c.limit, false), c.result);
    EXPECT_EQ(item.fileBytes, c.fileBytes);
    EXPECT_EQ(item.image.bitmap.width, c.width);
  }
  EXPECT_EQ(reader.fileReaderProc(heic, &item, 5, false), 0);
  EXPECT_EQ(item.image.decodeResult, 1);
  EXPECT_EQ(reader.fileReaderProc(png, nullptr, 5, false), 2);
  EXPECT_EQ(reader.fileReaderProc(QString(), &item, 5, false), 2);
  reader.runFlag = 0;
  EXPECT_EQ(reader.fileReaderProc(png, &item, 5, false), 4);
  EXPECT_EQ(reader.fileReaderProc(text, &item, 5, false), 4);
}

// The PNG and TIFF decoders called on a slot that still holds another
// image's colour record and metadata start from an empty one: nothing of
// the earlier image (its profile, primaries, flags, orientation, EXIF or
// XMP) stays with the new one.
TEST_F(JpegReader, PngAndTiffDecodesStartFromAnEmptyColourRecord) {
  const QString png = save("a.png", kmo::test::makePng({4, 4, 8, 2, {}, {}, {}}));
  const QString tiff = dir.filePath("a.tif");
  ASSERT_TRUE(kmo::test::writeTiffWithSubIfds(tiff.toStdString(), 8, 6, {}));
  const auto dirty = [this] {
    item.image.color.flags = RGBCI_JPEG | RGBCI_EXIF_PARSED | RGBCI_XMP;
    item.image.color.iccProfile = QByteArray("an earlier profile");
    item.image.color.exifBlock = QByteArray("an earlier EXIF block");
    item.image.color.gamma = 2.2f;
    item.image.color.redX = 0.64f;
    item.image.color.orientation = 6;
    item.image.color.imageSize = QSize(4000, 3000);
    item.image.meta.xmp = QByteArray("<x:xmpmeta/>");
    item.image.meta.text = QStringLiteral("an earlier text");
    item.image.meta.block = QByteArray("an earlier block");
  };
  const struct {
    QString path;
    int width;
  } cases[] = {{png, 4}, {tiff, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    dirty();
    const int result = c.width == 4 ? reader.allocateAndDecodePNG(&item, c.path, 5)
                                    : reader.allocateAndDecodeTIFF(&item, c.path, 5);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(item.image.bitmap.width, c.width);
    EXPECT_FALSE(item.image.color.flags & RGBCI_JPEG);
    EXPECT_FALSE(item.image.color.flags & RGBCI_EXIF_PARSED);
    EXPECT_TRUE(item.image.color.iccProfile.isEmpty());
    EXPECT_TRUE(item.image.color.exifBlock.isEmpty());
    EXPECT_EQ(item.image.color.gamma, 0.0f);
    EXPECT_EQ(item.image.color.redX, 0.0f);
    EXPECT_EQ(item.image.color.orientation, 0);
    EXPECT_NE(item.image.color.imageSize, QSize(4000, 3000));
    EXPECT_TRUE(item.image.meta.xmp.isEmpty());
    EXPECT_TRUE(item.image.meta.text.isEmpty());
    EXPECT_TRUE(item.image.meta.block.isEmpty());
  }
}

// A new reader is colour managed: float samples come out linear, without the
// 1/2.2 curve, until a conversion asks for the curve.
TEST_F(JpegReader, ANewReaderGivesFloatSamplesWithoutTheCurve) {
  const float half[3] = {0.5f, 0.5f, 0.5f};
  std::vector<uint8_t> data(sizeof half);
  std::memcpy(data.data(), half, sizeof half);
  kmo::test::TiffBuilder b;
  b.addIfd().setImage(1, 1, 32, 3, 2, data).add(339, kmo::test::TiffBuilder::SHORT, {3, 3, 3});
  const QString path = save("float.tif", b.build());
  EXPECT_FALSE(reader.conversion()->useGammaTable);
  ASSERT_EQ(reader.allocateAndDecodeTIFF(&item, path, 5), 0);
  const quint8* p = item.image.bitmap.data;
  EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), (std::vector<int>{127, 127, 127, 255}));
  reader.setConversion(LAB2RGB_data_t::getLabAndFloatConversionData(0, false, false), false);
  ASSERT_EQ(reader.allocateAndDecodeTIFF(&item, path, 5), 0);
  p = item.image.bitmap.data;
  EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), (std::vector<int>{185, 185, 185, 255}));
}

TEST_F(JpegReader, AFileBeyondTheBuffersThirtyTwoBitsIsAFailedRead) {
  QFile big(dir.filePath("big.bin"));
  ASSERT_TRUE(big.open(QIODevice::WriteOnly));
  ASSERT_TRUE(big.resize(qint64(0xFFFFFFFF) - 1000));  // sparse: no disk used
  big.close();
  EXPECT_EQ(reader.fileReaderProc(big.fileName(), &item, 5, false), 3);
  EXPECT_EQ(item.fileBytes, 0u);
  EXPECT_EQ(item.fileBuffer, nullptr);
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KMO_JPEG_READER_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define KMO_JPEG_READER_SANITIZED 1
#endif
#endif

#ifndef KMO_JPEG_READER_SANITIZED
// Reads `path` with room for only a few tens of megabytes more than the
// process holds; exits 0 when the read failed without a buffer or bytes.
[[noreturn]] void readWithLittleMemory(const QString& path) {
  long pages = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
    std::fclose(f);
  }
  const rlim_t limit = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (64u << 20);
  const rlimit r{limit, limit};
  setrlimit(RLIMIT_AS, &r);
  KMO_JPEG_Reader reader{0, nullptr};
  JpegItem item;
  const int result = reader.fileReaderProc(path, &item, 5, false);
  std::_Exit(result == 3 && item.fileBuffer == nullptr && item.fileBytes == 0 ? 0 : 3);
}
#endif

// A file the buffer's count can hold but memory cannot is a failed read,
// with nothing read into a buffer that is not there.
TEST(JpegReaderDeathTest, ABufferThatCannotGrowIsAFailedRead) {
#ifdef KMO_JPEG_READER_SANITIZED
  GTEST_SKIP() << "an address-space limit does not mix with sanitizers";
#else
  QTemporaryDir dir;
  QFile big(dir.filePath("big.bin"));
  ASSERT_TRUE(big.open(QIODevice::WriteOnly));
  ASSERT_TRUE(big.resize(qint64(1) << 30));  // sparse: no disk used
  big.close();
  EXPECT_EXIT(readWithLittleMemory(big.fileName()), ::testing::ExitedWithCode(0), "");
#endif
}

TEST_F(JpegReader, ABackgroundReadQueuesItsResult) {
  std::atomic<int> running{0};
  KMO_JPEG_Reader background(3, &running);
  const QString text = save("q.txt", {'x'});
  background.readFile(text, 7, &item, 5);
  KMO_JPEG_Reader_Result_t result;
  ASSERT_TRUE(jpegResultQueue.try_pop(result));
  EXPECT_EQ(result.kind, 1);
  EXPECT_EQ(result.file, text);
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.thread, 3);
  EXPECT_EQ(result.dataindex, 7);
  EXPECT_EQ(result.flags, 0u);
  EXPECT_EQ(running.load(), 0);
}

// The reader keeps its read buffer from file to file: a smaller file, or a
// cut one, after a larger decodes as a fresh reader decodes it.
TEST_F(JpegReader, AKeptReadBufferDecodesEachFileAsAFreshReaderDoes) {
  const std::vector<uint8_t> large = kmo::test::makeJpeg({320, 200, 3, {}, {}});
  const QString big = save("large.jpg", large);
  const QString small = save("small.jpg", kmo::test::makeJpeg({40, 24, 3, {}, {}}));
  const QString cut = save("cut.jpg", std::vector<uint8_t>(large.begin(), large.begin() + large.size() * 3 / 5));
  for (const QString& path : {big, small, cut, big}) {
    SCOPED_TRACE(path.toStdString());
    ASSERT_EQ(reader.fileReaderProc(path, &item, 10, true), 0);
    KMO_JPEG_Reader fresh{1, nullptr};
    JpegItem expected;
    ASSERT_EQ(fresh.fileReaderProc(path, &expected, 10, true), 0);
    const unaligned_data_t& a = item.image.bitmap;
    const unaligned_data_t& b = expected.image.bitmap;
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    ASSERT_GT(a.height, 0);
    for (int y = 0; y < a.height; ++y)
      ASSERT_EQ(std::memcmp(a.data + size_t(y) * a.pitch, b.data + size_t(y) * b.pitch, size_t(a.width) * 4), 0)
          << "row " << y;
  }
}

// A decode with a progress publishes its header, every row and its end; a
// read that never reaches the rows still ends, failed, for whoever waits.
TEST_F(JpegReader, ADecodeEndsItsProgressWhateverTheFile) {
  const QString jpeg = save("p.jpg", kmo::test::makeJpeg({48, 37, 3, {}, {}}));
  const QString text = save("p.txt", {'x'});
  const QString notJpeg = save("bad.jpg", {'n', 'o', 't', ' ', 'j', 'p', 'e', 'g'});
  struct Case {
    QString path;
    KMO_DecodeProgress::State end;
    int rows;
  } cases[] = {
      {jpeg, KMO_DecodeProgress::Done, 37},
      {notJpeg, KMO_DecodeProgress::Failed, 0},
      {text, KMO_DecodeProgress::Failed, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    item.progress = std::make_shared<KMO_DecodeProgress>();
    reader.readFile(c.path, 2, &item, 10);
    EXPECT_EQ(item.progress->state(), c.end);
    if (c.rows) EXPECT_TRUE(item.progress->waitForRow(c.rows - 1));
    // The header is announced to the cache before the decode's result.
    std::vector<int> kinds;
    KMO_JPEG_Reader_Result_t result;
    while (jpegResultQueue.try_pop(result)) {
      EXPECT_EQ(result.dataindex, 2);
      kinds.push_back(result.kind);
    }
    EXPECT_EQ(kinds, c.rows ? std::vector<int>({2, 1}) : std::vector<int>({1}));
  }
}

// A decode for display takes the processor's threads: its bitmap is
// libjpeg's, row for row, whether the stream decodes on threads or is left
// to libjpeg (cut, damaged); its rows reach the progress in order.
TEST_F(JpegReader, ADisplayDecodeGivesLibjpegsRows) {
  const std::vector<uint8_t> plain = kmo::test::encodeJpeg({1200, 803, 3, 2, 2, 90, 0, false}, 2);
  std::vector<uint8_t> damaged = plain;
  damaged[damaged.size() / 2] ^= 0x10;
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"plain.jpg", plain},
      {"restarts.jpg", kmo::test::encodeJpeg({1001, 640, 3, 2, 1, 80, 63, true}, 3)},
      {"grey.jpg", kmo::test::encodeJpeg({900, 700, 1, 1, 1, 95, 0, false}, 4)},
      {"cut.jpg", std::vector<uint8_t>(plain.begin(), plain.begin() + long(plain.size() * 2 / 3))},
      {"damaged.jpg", damaged},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KMO_JpegDecompressor jpeg;
    ASSERT_TRUE(jpeg.readHeader(c.bytes.data(), c.bytes.size()));
    jpeg.cinfo.out_color_space = JCS_EXT_RGBA;
    ASSERT_TRUE(jpeg.start());
    const size_t rowBytes = size_t(jpeg.cinfo.output_width) * 4;
    std::vector<uint8_t> expected(rowBytes * jpeg.cinfo.output_height);
    for (size_t y = 0; y < jpeg.cinfo.output_height; ++y) ASSERT_TRUE(jpeg.readRow(&expected[y * rowBytes]));

    const QString path = save(c.name, c.bytes);
    const auto expectLibjpegsRows = [&](const unaligned_data_t& b) {
      ASSERT_EQ(size_t(b.width) * 4, rowBytes);
      ASSERT_EQ(b.height, int(jpeg.cinfo.output_height));
      for (int y = 0; y < b.height; ++y)
        ASSERT_EQ(std::memcmp(b.data + size_t(y) * b.pitch, &expected[size_t(y) * rowBytes], rowBytes), 0)
            << "row " << y;
    };
    item.progress = std::make_shared<KMO_DecodeProgress>();
    ASSERT_EQ(reader.fileReaderProc(path, &item, 100, true), 0);
    expectLibjpegsRows(item.image.bitmap);
    EXPECT_EQ(item.progress->state(), KMO_DecodeProgress::Done);
    EXPECT_TRUE(item.progress->waitForRow(item.image.bitmap.height - 1));
    // Decoded ahead on the reader's one thread, into a new slot: the same
    // rows from the first on.
    JpegItem ahead;
    ASSERT_EQ(reader.fileReaderProc(path, &ahead, 100, false), 0);
    SCOPED_TRACE("decoded ahead");
    expectLibjpegsRows(ahead.image.bitmap);
  }
}

// A stop request once the header is out ends the decode on threads before
// its last row: the progress ends failed and the read reports the stop.
TEST_F(JpegReader, AStoppedDisplayDecodeEndsItsProgressFailed) {
  const QString path = save("stop.jpg", kmo::test::encodeJpeg({1600, 1200, 3, 2, 2, 90, 0, false}, 5));
  item.progress = std::make_shared<KMO_DecodeProgress>();
  item.progress->onHeader = [this] { reader.runFlag = 0; };
  EXPECT_EQ(reader.fileReaderProc(path, &item, 100, true), 4);
  EXPECT_EQ(item.progress->state(), KMO_DecodeProgress::Failed);
  EXPECT_FALSE(item.progress->waitForRow(item.image.bitmap.height - 1));
}

}  // namespace

// A TIFF decoded ahead keeps the XMP packet it carries (tag 700), as the
// same TIFF read when it is shown does, whether or not the raw decoder
// finds the file's tags.
TEST_F(JpegReader, ATiffDecodedAheadKeepsItsXmpPacket) {
  const std::string packet = "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF/></x:xmpmeta>";
  kmo::test::TiffBuilder tiff;
  std::vector<uint8_t> pixels(12 * 8 * 3, 0x40);
  tiff.addIfd()
      .setImage(12, 8, 8, 3, 2, pixels)
      .add(274, kmo::test::TiffBuilder::SHORT, {1})
      .addBytes(700, kmo::test::TiffBuilder::BYTE, std::vector<uint8_t>(packet.begin(), packet.end()));
  const QString path = save("packet.tif", tiff.build());
  ASSERT_EQ(reader.fileReaderProc(path, &item, 100, true), 0);
  EXPECT_EQ(item.image.decodeResult, 0);
  EXPECT_EQ(item.image.bitmap.width, 12);
  EXPECT_TRUE(item.image.meta.xmp.startsWith(QByteArray::fromStdString(packet)))
      << item.image.meta.xmp.toStdString();
}

// A TIFF's XMP packet stays with its decoded image whoever reads its tags:
// the raw decoder for a classic TIFF (its tags come along), the TIFF reader
// alone for a BigTIFF, which the raw decoder does not read.
TEST_F(JpegReader, ATiffKeepsItsXmpPacketWhetherOrNotTheRawDecoderReadsItsTags) {
  const char packet[] = "<x:xmpmeta xmlns:x='adobe:ns:meta/'/>";
  const struct {
    const char* name;
    const char* mode;
    bool tagsRead;
  } cases[] = {{"classic.tif", "w", true}, {"big.tif", "w8", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.filePath(c.name);
    TIFF* t = TIFFOpen(QFile::encodeName(path).constData(), c.mode);
    ASSERT_TRUE(t);
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 8);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, 4);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 4);
    TIFFSetField(t, TIFFTAG_ARTIST, "Ann Example");
    TIFFSetField(t, TIFFTAG_XMLPACKET, uint32_t(sizeof packet - 1), packet);
    std::vector<uint8_t> row(8, 90);
    for (uint32_t y = 0; y < 4; ++y) ASSERT_EQ(TIFFWriteScanline(t, row.data(), y, 0), 1);
    TIFFClose(t);
    JpegItem decoded;
    ASSERT_EQ(reader.fileReaderProc(path, &decoded, 100, true), 0);
    EXPECT_EQ(decoded.image.decodeResult, 0);
    EXPECT_EQ(decoded.image.bitmap.width, 8);
    EXPECT_TRUE(decoded.image.meta.xmp.startsWith(QByteArray(packet))) << decoded.image.meta.xmp.toStdString();
    EXPECT_EQ(decoded.image.meta.exif.tags.value(315).text == QStringLiteral("Ann Example"), c.tagsRead);
  }
}

TEST(JpegCmykRows, InkBecomesLightThroughTheBlackEitherWayItIsStored) {
  // Ink values as stored: plain, or inverted as some writers store them.
  struct Case {
    bool inverted;
    unsigned char in[4];
    unsigned char out[3];
  } cases[] = {
      {true, {10, 200, 0, 255}, {10, 200, 0}},
      {true, {255, 255, 255, 128}, {128, 128, 128}},
      {true, {200, 100, 50, 0}, {0, 0, 0}},
      {false, {245, 55, 255, 0}, {10, 200, 0}},
      {false, {0, 0, 0, 127}, {128, 128, 128}},
      {false, {0, 0, 0, 255}, {0, 0, 0}},
  };
  for (bool inverted : {false, true}) {
    // One row of every case of this storage, converted in one call.
    std::vector<unsigned char> row;
    std::vector<const Case*> of;
    for (const Case& c : cases)
      if (c.inverted == inverted) {
        row.insert(row.end(), c.in, c.in + 4);
        of.push_back(&c);
      }
    kmo_jpegCmykRowToRgba(row.data(), int(of.size()), inverted);
    for (size_t i = 0; i < of.size(); ++i) {
      SCOPED_TRACE(testing::Message() << inverted << " " << i);
      EXPECT_EQ(row[4 * i], of[i]->out[0]);
      EXPECT_EQ(row[4 * i + 1], of[i]->out[1]);
      EXPECT_EQ(row[4 * i + 2], of[i]->out[2]);
      EXPECT_EQ(row[4 * i + 3], 255);
    }
  }
}
