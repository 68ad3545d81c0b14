#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "decode/jpeg_decompressor.h"
#include "exif/exif_table.h"
#include "processing/raw_processor.h"
#include "tests/support/decode/image_writers.h"
#include "vocab/kmo_prefs.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace processing_raw_processor_jpeg_test {

namespace {

using kmo::test::JpegRecipe;
using kmo::test::makeJpeg;

// A cache item that holds a copy of the bytes, as the cache maps a file.
void fillItem(JpegItem& item, const std::vector<uint8_t>& bytes, const QString& name) {
  item.fileName = name;
  item.fileBuffer = static_cast<quint8*>(std::malloc(bytes.size()));
  std::memcpy(item.fileBuffer, bytes.data(), bytes.size());
  item.fileBytes = item.fileBufferSize = static_cast<quint32>(bytes.size());
}

// A cache item the cache decoded ahead: a 20 x 50 bitmap of grey 0x80 at
// half the file's 40 x 100 pixels; false when it has no memory.
bool fillPrefetched(JpegItem& item) {
  item.fileName = QStringLiteral("/x/pre.jpg");
  unaligned_data_t& b = item.image.bitmap;
  b.width = 20;
  b.height = 50;
  b.pitch = 128;
  b.bytesPerPixel = 4;
  b.scale = 2.0f;
  b.sourceWidth = 40;
  b.sourceHeight = 100;
  if (!b.ensureCapacity()) return false;
  std::memset(b.data, 0x80, size_t(b.pitch) * b.height);
  item.image.color.flags = RGBCI_JPEG | RGBCI_EXIF_PARSED;
  return true;
}

class JpegReaderTest : public testing::Test {
 protected:
  KMO_Prefs prefs;
  KMO_RawProcessor p{&prefs};
  QSize size{-1, -1};

  QSize slicedSize(int index) const {
    const sliced_descr_t& d = p.images[index].sliced.descr;
    return QSize(int(d.width), int(d.height));
  }

  // A JPEG over several tile rows and columns of the processor's tiles, one
  // a tile row high, and a portrait one shown under raw flip 6 (turned:
  // code 5), each handed to `check` with 1 and 8 jobs.
  struct SlicingCase {
    const char* what;
    int width, height;
    int flip;
    uint expectedFlip;
  };
  template <typename Check>
  void forEachSlicingCase(Check&& check) {
    const int tile = p.sliceMemory.sliceSize;
    const SlicingCase cases[] = {
        {"upright, three tile rows", 2 * tile + 37, 2 * tile + 301, 0, 0},
        {"upright, one tile row", tile + 5, 9, 0, 0},
        {"turned", tile / 2 + 3, tile + 41, 6, 5},
    };
    const int before = KMO_RawProcessor::maxParallelJobs();
    for (const SlicingCase& c : cases)
      for (int jobs : {1, 8}) {
        SCOPED_TRACE(testing::Message() << c.what << ", jobs " << jobs);
        KMO_RawProcessor::setMaxParallel(jobs);
        check(c, makeJpeg({c.width, c.height, 3, {}, {}}));
      }
    KMO_RawProcessor::setMaxParallel(before);
  }
};

TEST(CalcXflip, FollowsTheRawOrientationAndTheReferenceAspects) {
  struct Case {
    const char* what;
    int flip;
    float refA;
    bool analyze;
    int refO;
    float refB;
    int jpegOrientation;  // 0: no tag
    int w, h;
    int expected;
  } cases[] = {
      {"external landscape JPEG, orientation 1, raw orientation 6", 0, 0.75f, true, 6, 0.66f, 1, 600, 400, 5},
      {"external JPEG, raw orientation 8", 0, 0.75f, true, 8, 0.66f, 1, 600, 400, 6},
      {"same orientation: nothing to turn", 0, 0.75f, true, 6, 0.66f, 6, 600, 400, 0},
      // The turn of each orientation, mirrored or not, against a tagged JPEG.
      {"raw orientation 5 is a quarter turn", 0, 0.75f, true, 5, 0.66f, 1, 600, 400, 5},
      {"raw orientation 7 is three quarter turns", 0, 0.75f, true, 7, 0.66f, 1, 600, 400, 6},
      {"raw orientation 4 is a half turn", 0, 0.75f, true, 4, 0.66f, 1, 600, 400, 3},
      {"raw orientation 2 is no turn", 0, 0.75f, true, 2, 0.66f, 1, 600, 400, 0},
      {"JPEG orientation 7 against raw orientation 8", 0, 0.75f, true, 8, 0.66f, 7, 600, 400, 0},
      {"JPEG orientation 5 against raw orientation 3", 0, 0.75f, true, 3, 0.66f, 5, 600, 400, 5},
      {"half turn of an untagged preview, analysed", 3, 0.66f, true, 3, 0.75f, 0, 600, 400, 3},
      {"half turn of an untagged preview, not analysed", 3, 0.66f, false, 3, 0.75f, 0, 600, 400, 0},
      {"landscape preview of a portrait-flipped raw", 6, 0.66f, false, 6, 0.75f, 0, 600, 400, 0},
      {"portrait preview of a landscape data size, flip 6", 6, 0.66f, false, 6, 0.75f, 0, 400, 600, 5},
      {"portrait preview, untagged, analysed, raw orientation 6", 0, 0.75f, true, 6, 0.66f, 0, 400, 600, 5},
      {"zero width JPEG", 6, 0.66f, false, 6, 0.75f, 0, 0, 600, 0},
      // Without a raw orientation the flip alone turns the preview.
      {"no raw orientation, half-turn flip, analysed", 3, 0.66f, true, 0, 0.75f, 0, 600, 400, 3},
      {"raw orientation 1, half-turn flip, analysed", 3, 0.66f, true, 1, 0.75f, 0, 600, 400, 0},
      // Untagged and analysed: the preview's aspect against the references.
      {"portrait preview, untagged, analysed, raw orientation 8", 0, 0.75f, true, 8, 0.66f, 0, 400, 600, 6},
      {"square preview, quarter turn, portrait reference", 0, 0.75f, true, 6, 0.66f, 0, 500, 500, 5},
      {"square preview, quarter turn, landscape reference", 0, 0.75f, true, 6, 1.3f, 0, 500, 500, 5},
      {"square preview, quarter turn, square reference", 0, 0.75f, true, 6, 1.0f, 0, 500, 500, 0},
      {"square preview, half turn, portrait first reference", 0, 0.66f, true, 3, 1.0f, 0, 500, 500, 3},
      {"square preview, half turn, landscape first reference", 0, 1.3f, true, 3, 1.0f, 0, 500, 500, 0},
      {"landscape preview, half turn, portrait second reference", 0, 1.3f, true, 3, 0.66f, 0, 600, 400, 3},
      {"portrait preview, half turn, landscape second reference", 0, 0.75f, true, 3, 1.3f, 0, 400, 600, 0},
      // Aspects exactly at the portrait limit 0.9 count as landscape.
      {"tagged quarter turn, reference at the portrait limit", 0, 0.75f, true, 6, 0.9f, 1, 600, 400, 0},
      {"square preview, quarter turn, reference at the portrait limit", 0, 0.75f, true, 6, 0.9f, 0, 500, 500, 0},
      {"preview at the portrait limit, quarter turn, portrait reference", 0, 0.75f, true, 6, 0.66f, 0, 1000, 900, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    JPEG_Meta_data meta;
    if (c.jpegOrientation) exif_item_set_int(meta.exif.tags, 274, c.jpegOrientation);
    EXPECT_EQ(KMO_RawProcessor::calc_xflip(c.flip, c.refA, c.analyze, c.refO, c.refB, meta, c.w, c.h), c.expected);
  }
}

TEST_F(JpegReaderTest, DecodesAtOnceIntoSlicesWithTheFileSize) {
  JpegItem item;
  fillItem(item, makeJpeg({40, 30, 3, {}, {}}), QStringLiteral("/x/a.jpg"));
  ASSERT_EQ(p.roadTimes.decoded, -1.0f);
  p.readJpegData(&item, 1, item.fileName, 0, size, 0.75f, false, 0, 0.75f, false);
  EXPECT_GE(p.roadTimes.decoded, 0.0f);  // decoded here
  EXPECT_EQ(p.images[1].flags & 0x043u, 0x043u);
  EXPECT_FALSE(p.images[1].flags & SUBIMAGE_ON_DEMAND);
  EXPECT_EQ(size, QSize(40, 30));
  EXPECT_EQ(slicedSize(1), QSize(40, 30));
  EXPECT_NE(p.images[1].sliced.planes[PLANE_RGBA].generation, 0u);
  EXPECT_EQ(p.images[1].name, item.fileName);
  EXPECT_EQ(p.images[1].histogram.bins.size(), 256);
}

TEST_F(JpegReaderTest, OnDemandKeepsTheReducedScaleAndUnpacksToIt) {
  JpegItem item;
  fillItem(item, makeJpeg({64, 64, 3, {}, {}}), QStringLiteral("/x/b.jpg"));
  p.maxJpegPixels = 64 * 64 / 4;  // n = 4: a decode at half size
  p.readJpegData(&item, 2, item.fileName, 0, size, 0.75f, false, 0, 0.75f, true);
  SubImage_data& image = p.images[2];
  EXPECT_EQ(image.flags & (0x043u | SUBIMAGE_ON_DEMAND), 0x043u | SUBIMAGE_ON_DEMAND);
  EXPECT_EQ(image.scaleNum, 4);
  EXPECT_EQ(image.scaleDenom, 8);
  EXPECT_FLOAT_EQ(image.scale, 2.0f);
  EXPECT_EQ(image.onDemandLength, item.fileBytes);
  EXPECT_GE(image.onDemandCapacity, item.fileBytes + 4194304u);
  item.release(0);  // the kept copy is the processor's own

  ASSERT_TRUE(p.unpackOnDemandImage(2));
  EXPECT_FALSE(image.flags & SUBIMAGE_ON_DEMAND);
  EXPECT_EQ(slicedSize(2), QSize(32, 32));
  EXPECT_FLOAT_EQ(image.scale, 2.0f);
  EXPECT_TRUE(p.unpackOnDemandImage(2)) << "a decoded image has nothing to unpack";
  EXPECT_TRUE(p.unpackOnDemandImage(1)) << "an empty slot has nothing to unpack";
}

// The kept bytes' buffer is reused while it holds the next file, up to its
// last byte, and grows with room to spare once it does not.
TEST_F(JpegReaderTest, TheKeptBufferIsReusedWhileTheNextFileFits) {
  const quint32 slack = 4194304;
  SubImage_data& image = p.images[1];
  const struct {
    quint32 length;
    quint32 capacity;
    bool sameBuffer;
  } steps[] = {
      {100, 100 + slack, false},
      {100 + slack, 100 + slack, true},  // exactly the capacity
      {10, 100 + slack, true},
      {101 + slack, 101 + 2 * slack, false},  // one byte past it
  };
  const uchar* before = nullptr;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.length);
    std::vector<uint8_t> bytes(step.length);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 7 + step.length);
    JpegItem item;
    fillItem(item, bytes, QStringLiteral("/x/kept.jpg"));
    ASSERT_TRUE(p.saveOnDemandData(&item, 1, 3));
    EXPECT_EQ(image.onDemandCapacity, step.capacity);
    if (step.sameBuffer) EXPECT_EQ(image.onDemandBuffer, before);
    before = image.onDemandBuffer;
    EXPECT_EQ(image.onDemandData, image.onDemandBuffer);
    EXPECT_EQ(image.onDemandLength, step.length);
    EXPECT_EQ(image.onDemandMode, 3);
    EXPECT_TRUE(image.flags & SUBIMAGE_ON_DEMAND);
    EXPECT_EQ(std::memcmp(image.onDemandData, bytes.data(), bytes.size()), 0);
    item.release(0);
  }
}

TEST_F(JpegReaderTest, CorruptKeptBytesAreDroppedAndStayKept) {
  std::vector<uint8_t> bytes = makeJpeg({64, 64, 3, {}, {}});
  JpegItem item;
  fillItem(item, bytes, QStringLiteral("/x/c.jpg"));
  p.readJpegData(&item, 1, item.fileName, 0, size, 0.75f, false, 0, 0.75f, true);
  ASSERT_TRUE(p.images[1].flags & SUBIMAGE_ON_DEMAND);
  // Everything after the start-of-image marker overwritten.
  std::memset(p.images[1].onDemandData + 2, 0x00, bytes.size() - 2);
  EXPECT_FALSE(p.unpackOnDemandImage(1));
  EXPECT_EQ(p.images[1].flags & (SUBIMAGE_DECODED | SUBIMAGE_ON_DEMAND), 0u);
  EXPECT_NE(p.images[1].onDemandData, nullptr);
}

TEST_F(JpegReaderTest, OnlyADecodedImageHeldOnDemandWithItsBytesIsUnpacked) {
  struct Case {
    const char* name;
    int index;
    quint32 flags;
    bool withBytes;
    bool answer;
    quint32 flagsAfter;
  } cases[] = {
      {"no such slot below", -1, SUBIMAGE_PRESENT | SUBIMAGE_ON_DEMAND, true, true, SUBIMAGE_PRESENT | SUBIMAGE_ON_DEMAND},
      {"no such slot above", 3, SUBIMAGE_PRESENT | SUBIMAGE_ON_DEMAND, true, true, SUBIMAGE_PRESENT | SUBIMAGE_ON_DEMAND},
      {"nothing decoded", 1, SUBIMAGE_EXISTS | SUBIMAGE_ON_DEMAND, true, true, SUBIMAGE_EXISTS | SUBIMAGE_ON_DEMAND},
      {"decoded whole already", 1, SUBIMAGE_PRESENT, true, true, SUBIMAGE_PRESENT},
      {"held without its bytes", 1, SUBIMAGE_PRESENT | SUBIMAGE_ON_DEMAND, false, false, SUBIMAGE_EXISTS | 0x002u},
      {"HEIF bytes that do not decode", 2, SUBIMAGE_PRESENT | SUBIMAGE_ON_DEMAND | SUBIMAGE_HEIF_BYTES, true, false,
       SUBIMAGE_EXISTS | 0x002u | SUBIMAGE_HEIF_BYTES},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    p.clearData();
    SubImage_data& image = p.images[std::clamp(c.index, 0, 2)];
    image.flags = c.flags;
    uchar byte = 0;
    image.onDemandData = c.withBytes ? &byte : nullptr;
    image.onDemandLength = c.withBytes ? 1 : 0;
    EXPECT_EQ(p.unpackOnDemandImage(c.index), c.answer);
    EXPECT_EQ(image.flags, c.flagsAfter);
    image.onDemandData = nullptr;
    image.onDemandLength = 0;
  }
}

TEST_F(JpegReaderTest, AnUnreadableJpegLeavesOnlyTheFileFlag) {
  JpegItem item;
  fillItem(item, std::vector<uint8_t>(100, 0x42), QStringLiteral("/x/bad.jpg"));
  p.readJpegData(&item, 1, item.fileName, 0, size, 0.75f, false, 0, 0.75f, false);
  EXPECT_EQ(p.images[1].flags, SUBIMAGE_EXISTS);
}

TEST_F(JpegReaderTest, ReadsTheXmpPacketOfAnApp1SegmentLongerThan31Bytes) {
  struct Case {
    size_t packetBytes;  // after the 29-byte identifier
    int expected;
  } cases[] = {{3, 4}, {2, 0}, {100, 101}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.packetBytes);
    JpegItem item;
    JpegRecipe recipe{16, 16, 3, {}, {}};
    recipe.segments.push_back({0xE1, kmo::test::xmpSegment(c.packetBytes)});
    fillItem(item, makeJpeg(recipe), QStringLiteral("/x/xmp.jpg"));
    p.readJpegData(&item, 1, item.fileName, 0, size, 0.75f, false, 0, 0.75f, false);
    ASSERT_EQ(p.imageMeta[1].xmp.size(), c.expected);
    if (c.expected) EXPECT_EQ(p.imageMeta[1].xmp.back(), '\0');
  }
}

TEST_F(JpegReaderTest, APrefetchedBitmapIsSlicedWithoutDecoding) {
  JpegItem item;
  ASSERT_TRUE(fillPrefetched(item));
  p.readJpegData(&item, 1, item.fileName, 0, size, 0.75f, false, 0, 0.75f, false);
  EXPECT_EQ(p.roadTimes.decoded, -1.0f);  // the cache decoded it
  EXPECT_EQ(p.images[1].flags, 0x043u | SUBIMAGE_FILE_INFO | SUBIMAGE_METADATA);
  EXPECT_EQ(size, QSize(40, 100));
  EXPECT_EQ(slicedSize(1), QSize(20, 50));
  EXPECT_FLOAT_EQ(p.images[1].scale, 2.0f);
  EXPECT_EQ(p.images[1].histogram.bins[0x80].c[0], 1000u);
}

// Without slice memory an image decoded at once, or one the cache decoded
// ahead, is no more than its file: nothing is shown of it.
TEST_F(JpegReaderTest, WithoutSliceMemoryAJpegIsOnlyItsFile) {
  p.sliceMemory.allocateBlock = [](std::size_t) -> void* { return nullptr; };
  JpegItem whole;
  fillItem(whole, makeJpeg({40, 30, 3, {}, {}}), QStringLiteral("/x/a.jpg"));
  p.readJpegData(&whole, 1, whole.fileName, 0, size, 0.75f, false, 0, 0.75f, false);
  EXPECT_EQ(p.images[1].flags, SUBIMAGE_EXISTS);
  EXPECT_NE(p.images[1].name, whole.fileName);

  JpegItem ahead;
  ASSERT_TRUE(fillPrefetched(ahead));
  p.readJpegData(&ahead, 2, ahead.fileName, 0, size, 0.75f, false, 0, 0.75f, false);
  EXPECT_EQ(p.images[2].flags, SUBIMAGE_EXISTS);
  EXPECT_NE(p.images[2].name, ahead.fileName);
  p.sliceMemory.allocateBlock = &sliced_memory_manager::scalableBlock;
}

// The JPEG decoded whole into a bitmap by libjpeg, as RGBA rows without
// padding; empty when it did not decode.
std::vector<uchar> decodedWhole(const std::vector<uint8_t>& bytes, QSize& size) {
  KMO_JpegDecompressor jpeg;
  if (!jpeg.readHeader(bytes.data(), bytes.size())) return {};
  jpeg.cinfo.out_color_space = JCS_EXT_RGBA;
  if (!jpeg.start()) return {};
  size = QSize(int(jpeg.cinfo.output_width), int(jpeg.cinfo.output_height));
  std::vector<uchar> rgba(size_t(size.width()) * size.height() * 4);
  for (int y = 0; y < size.height(); ++y)
    if (!jpeg.readRow(&rgba[size_t(y) * size.width() * 4])) return {};
  return rgba;
}

// Image 1 of the processor against the whole decode sliced at once under
// `flip`: the same layout, pixels and histogram.
void expectTheWholeCut(const KMO_RawProcessor& p, const std::vector<uint8_t>& bytes, uint flip) {
  QSize size;
  std::vector<uchar> rgba = decodedWhole(bytes, size);
  ASSERT_FALSE(rgba.empty());
  sliced_memory_manager m(p.sliceMemory.sliceSize);
  sliced_image_t plane;
  sliced_descr_t whole;
  code_histogram_t counts;
  ASSERT_EQ(
      plane.allocateAndReadRGBAHist(whole, m, size, rgba.data(), uint(size.width()) * 4, flip, counts, false),
      0);
  const SubImage_data& image = p.images[1];
  const sliced_descr_t& d = image.sliced.descr;
  ASSERT_EQ(d.tileRects, whole.tileRects);
  for (int i = 0; i < d.tileCount(); ++i) {
    const QRect& r = d.tileRects[i];
    for (int y = 0; y < r.height(); ++y)
      ASSERT_EQ(std::memcmp(image.sliced.planes[PLANE_RGBA].slices[i].row<const uchar>(y),
                            plane.slices[i].row<const uchar>(y), size_t(r.width()) * 4),
                0)
          << "tile " << i << " row " << y;
  }
  EXPECT_TRUE(image.histogram == counts);
}

TEST_F(JpegReaderTest, SlicesAsItDecodesLikeTheWholeDecodeSlicedAfter) {
  forEachSlicingCase([&](const SlicingCase& c, const std::vector<uint8_t>& bytes) {
    JpegItem item;
    fillItem(item, bytes, QStringLiteral("/x/big.jpg"));
    size = QSize(-1, -1);
    p.readJpegData(&item, 1, item.fileName, c.flip, size, 0.66f, false, 6, 0.75f, false);
    ASSERT_EQ(p.images[1].flags & SUBIMAGE_PRESENT, SUBIMAGE_PRESENT);
    EXPECT_NE(p.images[1].sliced.planes[PLANE_RGBA].generation, 0u);
    expectTheWholeCut(p, bytes, c.expectedFlip);
  });
}

// The cache's reader decoding a JPEG while the processor slices it: the
// rows of the whole decode are handed over one by one on another thread,
// as the reader publishes them, up to `rowsBeforeEnd` rows (all: -1) and
// then the decode's end.
struct RowFeeder {
  JpegItem item;
  std::vector<uchar> rgba;
  QSize size;
  std::thread thread;

  RowFeeder(const std::vector<uint8_t>& bytes, int rowsBeforeEnd) {
    item.fileName = QStringLiteral("/x/streamed.jpg");
    item.progress = std::make_shared<KMO_DecodeProgress>();
    rgba = decodedWhole(bytes, size);
    unaligned_data_t& b = item.image.bitmap;
    b.width = size.width();
    b.height = size.height();
    b.pitch = size.width() * 4;
    b.bytesPerPixel = 4;
    b.sourceWidth = size.width();
    b.sourceHeight = size.height();
    b.ensureCapacity();
    item.image.color.flags = RGBCI_JPEG | RGBCI_EXIF_PARSED;
    exif_item_set_int(item.image.meta.exif.tags, 274, 3);
    item.progress->publishHeader();
    const int rows = rowsBeforeEnd < 0 ? size.height() : rowsBeforeEnd;
    thread = std::thread([this, rows] {
      unaligned_data_t& bitmap = item.image.bitmap;
      for (int y = 0; y < rows; ++y) {
        std::memcpy(bitmap.data + size_t(y) * bitmap.pitch, &rgba[size_t(y) * bitmap.pitch], size_t(bitmap.pitch));
        item.progress->publishRows(y + 1, bitmap.height);
        if (y % 64 == 0) std::this_thread::yield();
      }
      item.progress->finish(rows == bitmap.height);
    });
  }
  ~RowFeeder() { thread.join(); }
};

TEST_F(JpegReaderTest, SlicesTheRowsOfADecodeThatRunsOnAnotherThreadLikeTheWholeDecode) {
  forEachSlicingCase([&](const SlicingCase& c, const std::vector<uint8_t>& bytes) {
    RowFeeder feeder(bytes, -1);
    size = QSize(-1, -1);
    p.images[1].flags = 0;
    p.roadTimes.decoded = -1;
    // What a former image of the slot left: a reduced scale and a kept stream.
    p.images[1].scaleNum = 3;
    p.images[1].scaleDenom = 8;
    p.images[1].onDemandLength = 5;
    p.readJpegData(&feeder.item, 1, feeder.item.fileName, c.flip, size, 0.66f, false, 6, 0.75f, false);
    EXPECT_EQ(p.images[1].scaleNum, 1);
    EXPECT_EQ(p.images[1].scaleDenom, 1);
    EXPECT_EQ(p.images[1].onDemandLength, 0);
    EXPECT_GE(p.roadTimes.decoded, 0.0f);
    EXPECT_EQ(feeder.item.progress->state(), KMO_DecodeProgress::Done);
    ASSERT_EQ(p.images[1].flags & SUBIMAGE_PRESENT, SUBIMAGE_PRESENT);
    EXPECT_TRUE(p.images[1].flags & SUBIMAGE_METADATA);
    EXPECT_EQ(exif_item_int(p.imageMeta[1].exif.tags, 274, 0), 3);
    EXPECT_EQ(size, QSize(c.width, c.height));
    EXPECT_EQ(p.images[1].name, feeder.item.fileName);
    EXPECT_NE(p.images[1].sliced.planes[PLANE_RGBA].generation, 0u);
    expectTheWholeCut(p, bytes, c.expectedFlip);
  });
}

// A flip that reads the image's EXIF (an external JPEG analysed against the
// raw orientation) waits for the decode's end, then turns the image as a
// decoded one is turned.
TEST_F(JpegReaderTest, AFlipThatReadsTheExifWaitsForTheDecodeOnAnotherThread) {
  const int tile = p.sliceMemory.sliceSize;
  const std::vector<uint8_t> bytes = makeJpeg({tile + 200, tile / 2 + 7, 3, {}, {}});
  RowFeeder feeder(bytes, -1);
  size = QSize(-1, -1);
  // Raw orientation 6 against the JPEG's 3: a quarter turn, code 6.
  p.readJpegData(&feeder.item, 2, feeder.item.fileName, 0, size, 0.75f, true, 6, 0.66f, false);
  EXPECT_EQ(feeder.item.progress->state(), KMO_DecodeProgress::Done);
  ASSERT_EQ(p.images[2].flags & SUBIMAGE_PRESENT, SUBIMAGE_PRESENT);
  EXPECT_EQ(QSize(int(p.images[2].sliced.descr.width), int(p.images[2].sliced.descr.height)),
            QSize(tile / 2 + 7, tile + 200));
}

TEST_F(JpegReaderTest, ADecodeOnAnotherThreadThatEndsEarlyLeavesTheImageAbsent) {
  const int tile = p.sliceMemory.sliceSize;
  const std::vector<uint8_t> bytes = makeJpeg({tile + 200, 2 * tile + 100, 3, {}, {}});
  for (int rows : {0, tile + 3, 2 * tile + 99}) {
    SCOPED_TRACE(rows);
    RowFeeder feeder(bytes, rows);
    size = QSize(-1, -1);
    p.images[1].flags = 0;
    p.readJpegData(&feeder.item, 1, feeder.item.fileName, 0, size, 0.75f, false, 0, 0.75f, false);
    EXPECT_EQ(p.images[1].flags, SUBIMAGE_EXISTS);
    EXPECT_EQ(exif_item_int(p.imageMeta[1].exif.tags, 274, 0), 0);
  }
}

// A decode on another thread that ends while the slices find no memory
// shows nothing, yet it did end: the slot keeps the decoded EXIF and size,
// not the file-only record of a failed decode.
TEST_F(JpegReaderTest, ADecodeOnAnotherThreadWithoutSliceMemoryKeepsItsExifButShowsNothing) {
  const int tile = p.sliceMemory.sliceSize;
  const std::vector<uint8_t> bytes = makeJpeg({tile + 20, tile / 2 + 3, 3, {}, {}});
  p.sliceMemory.allocateBlock = [](std::size_t) -> void* { return nullptr; };
  RowFeeder feeder(bytes, -1);
  size = QSize(-1, -1);
  p.roadTimes.decoded = -1;
  p.readJpegData(&feeder.item, 1, feeder.item.fileName, 0, size, 0.75f, false, 0, 0.75f, false);
  p.sliceMemory.allocateBlock = &sliced_memory_manager::scalableBlock;
  EXPECT_EQ(feeder.item.progress->state(), KMO_DecodeProgress::Done);
  EXPECT_EQ(p.images[1].flags, SUBIMAGE_EXISTS);
  EXPECT_NE(p.images[1].name, feeder.item.fileName);
  EXPECT_EQ(exif_item_int(p.imageMeta[1].exif.tags, 274, 0), 3);
  EXPECT_EQ(size, QSize(tile + 20, tile / 2 + 3));
  EXPECT_GE(p.roadTimes.decoded, 0.0f);
}

// A decode on another thread tells the file's size when the reader knows
// both its sides; otherwise the decoded size stands for it.
TEST_F(JpegReaderTest, AStreamedDecodeTellsTheFileSizeOnlyWithBothSides) {
  const struct {
    int sourceWidth, sourceHeight;
    QSize told;
  } cases[] = {{40, 100, QSize(40, 100)}, {40, 0, QSize(20, 50)}, {0, 100, QSize(20, 50)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sourceWidth << "x" << c.sourceHeight);
    JpegItem item;
    ASSERT_TRUE(fillPrefetched(item));
    item.image.bitmap.sourceWidth = c.sourceWidth;
    item.image.bitmap.sourceHeight = c.sourceHeight;
    item.progress = std::make_shared<KMO_DecodeProgress>();
    item.progress->publishHeader();
    item.progress->publishRows(50, 50);
    item.progress->finish(true);
    size = QSize(-1, -1);
    p.images[1].flags = 0;
    p.readJpegData(&item, 1, item.fileName, 0, size, 0.75f, false, 0, 0.75f, false);
    ASSERT_EQ(p.images[1].flags & SUBIMAGE_PRESENT, SUBIMAGE_PRESENT);
    EXPECT_EQ(size, c.told);
    EXPECT_EQ(slicedSize(1), QSize(20, 50));
  }
}

// A decode on another thread that failed before the display looked at the
// slot leaves its partial bitmap behind: it shows as a failed decode, not
// as an image decoded ahead.
TEST_F(JpegReaderTest, ADecodeThatFailedBeforeTheDisplayLookedLeavesTheImageAbsent) {
  JpegItem item;
  ASSERT_TRUE(fillPrefetched(item));
  exif_item_set_int(item.image.meta.exif.tags, 274, 3);
  item.progress = std::make_shared<KMO_DecodeProgress>();
  item.progress->publishHeader();
  item.progress->finish(false);
  p.readJpegData(&item, 1, item.fileName, 0, size, 0.75f, false, 0, 0.75f, false);
  EXPECT_EQ(p.images[1].flags, SUBIMAGE_EXISTS);
  EXPECT_EQ(exif_item_int(p.imageMeta[1].exif.tags, 274, 0), 0);
  EXPECT_NE(p.images[1].name, item.fileName);
}

TEST_F(JpegReaderTest, CutAndDamagedJpegsFailOrDecodeAsLibjpegDoesWhole) {
  const int tile = p.sliceMemory.sliceSize;
  const std::vector<uint8_t> good = makeJpeg({tile + 200, 2 * tile + 100, 3, {}, {}});
  struct Case {
    const char* what;
    size_t keep;      // bytes kept of the file
    size_t damageAt;  // 0: none; else bytes from here on are overwritten
  } cases[] = {
      {"header only", 300, 0},
      {"cut in the first tile row", good.size() / 4, 0},
      {"cut in the last tile row", good.size() - good.size() / 8, 0},
      {"end marker missing", good.size() - 2, 0},
      {"scan damaged midway", good.size(), good.size() / 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes(good.begin(), good.begin() + std::ptrdiff_t(c.keep));
    if (c.damageAt)
      for (size_t i = c.damageAt; i < c.damageAt + 4000 && i + 2 < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 37);
    JpegItem item;
    fillItem(item, bytes, QStringLiteral("/x/cut.jpg"));
    size = QSize(-1, -1);
    p.images[1].flags = 0;
    p.readJpegData(&item, 1, item.fileName, 0, size, 0.75f, false, 0, 0.75f, false);
    QSize wholeSize;
    if (decodedWhole(bytes, wholeSize).empty()) {
      EXPECT_EQ(p.images[1].flags & SUBIMAGE_DECODED, 0u);
      continue;
    }
    ASSERT_EQ(p.images[1].flags & SUBIMAGE_PRESENT, SUBIMAGE_PRESENT);
    expectTheWholeCut(p, bytes, 0);
  }
}

}  // namespace
}  // namespace processing_raw_processor_jpeg_test
