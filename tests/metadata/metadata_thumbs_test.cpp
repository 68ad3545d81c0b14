#include <gtest/gtest.h>

#include <QDir>
#include <QPixmap>
#include <QSharedPointer>
#include <QTemporaryDir>
#include <QTransform>

#include <atomic>
#include <cstdlib>
#include <chrono>
#include <thread>
#include <vector>

#include "decode/corvid_data_wrapper.h"
#include "decode/kmo_h265_engine.h"
#include "metadata/kmo_exifxmp_item.h"
#include "metadata/kmo_metadata_rw.h"
#include "metadata/metadata_cache_item.h"
#include "metadata/metadata_db_cache_item.h"
#include "metadata/thread_control.h"
#include "metadata/thumb_decode_steps.h"
#include "metadata/thumbs_db_cache_params.h"
#include "tests/decode/libjpeg_reference.h"
#include "tests/metadata/thumb_test_support.h"
#include "tests/support/decode/jpeg_encoder.h"
#include "tests/support/decode/heif_writer.h"
#include "tests/support/decode/image_writers.h"
#include "tests/support/log_capture.h"
#include "tests/support/metadata/metadata_files.h"
#include "tests/support/rawlib/generated_raw.h"
#include "tests/support/samples.h"
#include "vocab/file_type_detector.h"

using namespace kmo::test;

namespace {

class MetadataThumbs : public ::testing::Test {
 protected:
  void SetUp() override {
    publishThumbnailDefaults();
    kmo_setThreadedPixmapsForTest(1);
  }
  void TearDown() override { kmo_setThreadedPixmapsForTest(-1); }

  QSharedPointer<MetadataCacheItem> decode(const MetadataQueueItem& job) {
    return reader.decodeFile(job, run);
  }

  QTemporaryDir dir;
  KMO_MetadataRW reader{0};
  std::atomic<int> run{1};
};

QSize pixmapSize(const SharedPixmap& pixmap) {
  return pixmap ? pixmap->size() : QSize();
}

// A smooth picture with a red top-left quarter: where the red lands tells
// the turn, and any way of scaling it gives nearly the same pixels.
QImage redCornerGradient(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x)
      row[x] = x < width / 4 && y < height / 4
                   ? qRgb(230, 30, 30)
                   : qRgb(40 + 150 * x / width, 60 + 150 * y / height, 180 - 120 * x / width);
  }
  return image;
}

std::vector<uint8_t> rgbRowsOf(const QImage& image) {
  std::vector<uint8_t> rows;
  rows.reserve(size_t(image.width()) * size_t(image.height()) * 3);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y);
      rows.insert(rows.end(), {uint8_t(qRed(c)), uint8_t(qGreen(c)), uint8_t(qBlue(c))});
    }
  return rows;
}

std::vector<uint8_t> jpegOf(const QImage& image) {
  const QByteArray bytes = encoded(image, "JPG", 95);
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// The mean difference of the colour bytes of two images of one size; 255
// when the sizes differ.
double meanDifference(const QImage& a, const QImage& b) {
  if (a.size() != b.size() || a.isNull()) return 255;
  double sum = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
    }
  return sum / (3.0 * a.width() * a.height());
}

}  // namespace

TEST(ThumbDecodeSteps, JpegScaleCoversTheDecodeSizeWithATwentyPixelMargin) {
  struct Case {
    int width, height;
    QSize decode;
    int eighths;
  };
  const Case cases[] = {
      {6000, 4000, {800, 800}, 2},  // 1500 x 1000
      {6000, 4000, {750, 500}, 2},  // 1/8 gives exactly 750 x 500: one eighth more
      {160, 120, {320, 320}, 8},    // a small preview decodes whole
      {6000, 4000, {1600, 1600}, 4}, {6000, 4000, {780, 400}, 2},  // 750 < 780
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " into " << c.decode.width() << "x"
                                    << c.decode.height());
    EXPECT_EQ(kmo_jpegScaleEighths(c.width, c.height, c.decode), c.eighths);
  }
}

// A bitmap is sampled every n pixels, one step less when either side would
// come within twenty pixels of the decode size.
TEST(ThumbDecodeSteps, BitmapSampleStepKeepsATwentyPixelMarginOnEachSide) {
  struct Case {
    int width, height;
    QSize decode;
    int step;
  };
  const Case cases[] = {
      {1000, 480, {100, 100}, 3},  // 480 / 4 is exactly 120: one step less
      {480, 1000, {100, 100}, 3},  // the same on the other side
      {1000, 484, {100, 100}, 4},  // 121 clears the margin
      {484, 1000, {100, 100}, 4},
      {240, 240, {120, 120}, 1},   // two would reach the margin: every pixel
      {50, 50, {100, 100}, 1},     // smaller than the decode size
      {1000, 1000, {0, 0}, 999},   // an empty decode size counts as one pixel
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " into " << c.decode.width() << "x"
                                    << c.decode.height());
    EXPECT_EQ(kmo_bitmapSampleStep(c.width, c.height, c.decode), c.step);
  }
}

TEST(ThumbDecodeSteps, AnImageWithOneSideOfTheDecodeSizeIsCopiedElseFitted) {
  QImage wide(800, 300, QImage::Format_RGB32);
  wide.fill(Qt::gray);
  const QImage copied = kmo_fitDecodedImage(wide, QSize(800, 800), false);
  EXPECT_EQ(copied.size(), QSize(800, 300));
  EXPECT_NE(copied.constBits(), wide.constBits());
  EXPECT_EQ(kmo_fitDecodedImage(wide, QSize(400, 400), false).size(), QSize(400, 150));
  EXPECT_EQ(kmo_fitDecodedImage(QImage(160, 120, QImage::Format_RGB32), QSize(320, 320), false).size(),
            QSize(320, 240));
}

TEST(ThumbDecodeSteps, FittingATallImageAndAnEmptyDecodeSize) {
  QImage tall(300, 800, QImage::Format_RGB32);
  tall.fill(Qt::gray);
  const QImage copied = kmo_fitDecodedImage(tall, QSize(800, 800), false);
  EXPECT_EQ(copied.size(), QSize(300, 800));
  EXPECT_NE(copied.constBits(), tall.constBits());
  EXPECT_EQ(kmo_fitDecodedImage(tall, QSize(400, 400), true).size(), QSize(150, 400));
  EXPECT_TRUE(kmo_fitDecodedImage(tall, QSize(0, 400), false).isNull());
  EXPECT_TRUE(kmo_fitDecodedImage(tall, QSize(400, 0), false).isNull());
}

TEST(ThumbDecodeSteps, TurnOfEachOrientation) {
  const int turns[] = {0, 0, 0, 180, 180, 90, 90, 270, 270, 0};
  for (int o = 0; o < 10; ++o) EXPECT_EQ(kmo_orientationRotation(o), turns[o]) << o;
}

// A bitmap preview of the raw decoder (grey or RGB, packed rows) becomes
// B, G, R, opaque rows of a pitch with room for one pixel more, rounded to
// four pixels; too little data or too short a pitch converts nothing.
TEST(ThumbDecodeSteps, ABitmapPreviewBecomesRgb32Rows) {
  const struct {
    int width;
    qint64 pitch;
  } pitches[] = {{0, 16}, {1, 16}, {3, 16}, {4, 32}, {5, 32}, {8, 48}};
  for (const auto& c : pitches) EXPECT_EQ(kmo_bitmapThumbPitch(c.width), c.pitch) << c.width;

  for (int colors : {1, 3}) {
    SCOPED_TRACE(colors);
    const int w = 3, h = 2;
    std::vector<char> data(size_t(w * h * colors));
    for (size_t i = 0; i < data.size(); ++i) data[i] = char(10 + i);
    corvid_thumbnail_t thumb{};
    thumb.width = w;
    thumb.height = h;
    thumb.colors = colors;
    thumb.data = data.data();
    thumb.length = unsigned(data.size());
    const qint64 pitch = kmo_bitmapThumbPitch(w);
    std::vector<uchar> out(size_t(pitch * h), 0);
    ASSERT_TRUE(kmo_bitmapThumbToRGB32(thumb, out.data(), pitch));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        const uchar* s = reinterpret_cast<const uchar*>(data.data()) + (y * w + x) * colors;
        const uchar* d = out.data() + y * pitch + x * 4;
        EXPECT_EQ(d[0], s[colors - 1]);  // blue
        EXPECT_EQ(d[1], s[colors / 2]);  // green
        EXPECT_EQ(d[2], s[0]);           // red
        EXPECT_EQ(d[3], 255);
      }
    EXPECT_EQ(out[size_t(w * 4)], 0) << "nothing beyond the row";
    thumb.length -= 1;
    EXPECT_FALSE(kmo_bitmapThumbToRGB32(thumb, out.data(), pitch));
    thumb.length += 1;
    EXPECT_FALSE(kmo_bitmapThumbToRGB32(thumb, out.data(), w * 4 - 1));
    EXPECT_TRUE(kmo_bitmapThumbToRGB32(thumb, out.data(), w * 4));
    thumb.data = nullptr;
    EXPECT_FALSE(kmo_bitmapThumbToRGB32(thumb, out.data(), pitch));
  }
}

TEST(ThumbDecodeSteps, AStoredOrientationGivesWayToXmpUnlessKept) {
  EXPECT_EQ(kmo_storedThumbOrientation(6, 8), 8);
  EXPECT_EQ(kmo_storedThumbOrientation(0x106, 8), 6);
  EXPECT_EQ(kmo_storedThumbOrientation(6, 0), 6);
  EXPECT_EQ(kmo_storedThumbOrientation(0x206, 3), 3);
}

// libjpeg has no CMYK-to-RGB conversion: CMYK files are read as CMYK and
// converted, not failed.
TEST_F(MetadataThumbs, ACmykJpegGivesAThumbnail) {
  JpegRecipe recipe;
  recipe.width = 64;
  recipe.height = 48;
  recipe.components = 4;
  const QString path = writeFile(dir, "cmyk.jpg", bytesOf(makeJpeg(recipe)));
  const auto item = decode(thumbJob(path, QSize(40, 40)));
  ASSERT_EQ(item->flags, MDI_THUMB);
  // Fitted to 40 x 30; its width meets the thumbnail's: one pixel less.
  EXPECT_EQ(pixmapSize(item->thumbnail), QSize(39, 29));
}

TEST_F(MetadataThumbs, ALargeJpegDecodesAtTwoEighthsAndIsScaledToTheThumbnail) {
  JpegRecipe recipe;
  recipe.width = 6000;
  recipe.height = 4000;
  const QString path = writeFile(dir, "big.jpg", bytesOf(makeJpeg(recipe)));
  // Thumbnails of JPEG files go to the database whatever they cost: the
  // stored row is the image as decoded and fitted.
  const qint64 storeAll = qint64(TDB_USE | TDB_JPEG_90 | TDB_JPEG_FILES) << 32;
  KMO_RuntimeConfig::instance().set(GP_THUMB_DB, KMO_GlobalParamsItem(storeAll));
  thumbWriterQueue.clear();
  const auto item = decode(thumbJob(path, QSize(800, 800)));
  ASSERT_EQ(item->flags, MDI_THUMB);
  // Decoded 1500 x 1000, fitted to 800 x 533; its width meets the
  // thumbnail's, which therefore shrinks by one pixel: 799 x 532.
  EXPECT_EQ(pixmapSize(item->thumbnail), QSize(799, 532));
  EXPECT_EQ(pixmapSize(item->secondThumbnail), QSize(400, 266));
  ThumbsDBCache_params request;
  ASSERT_TRUE(thumbWriterQueue.try_pop(request));
  EXPECT_EQ(request.kind, TDB_STORE);
  EXPECT_EQ(request.item.file.filePath(), path);
  ASSERT_FALSE(request.thumb.isNull());
  EXPECT_EQ(QSize(request.thumb->width, request.thumb->height), QSize(800, 533));
  EXPECT_EQ(request.thumb->compression, MDB_JPEG_90);
  EXPECT_EQ(request.thumb->nativeOrientation, 1);

  // A negative least decode time never stores.
  KMO_RuntimeConfig::instance().set(GP_THUMB_DB, KMO_GlobalParamsItem(storeAll | 0xFFFFFFFFll));
  EXPECT_EQ(decode(thumbJob(path, QSize(800, 800)))->flags, MDI_THUMB);
  EXPECT_FALSE(thumbWriterQueue.try_pop(request));
}

// A thumbnail of a still image goes to the database only when its decode
// took at least the least time set: never, with a least time of minutes.
TEST_F(MetadataThumbs, AStillImageThumbnailIsStoredOnlyAfterTheLeastDecodeTime) {
  PngRecipe recipe;
  recipe.width = 96;
  recipe.height = 64;
  const QString path = writeFile(dir, "still.png", bytesOf(makePng(recipe)));
  for (const qint64 leastMs : {qint64(0), qint64(600000)}) {
    SCOPED_TRACE(leastMs);
    KMO_RuntimeConfig::instance().set(GP_THUMB_DB, KMO_GlobalParamsItem((qint64(TDB_USE) << 32) | leastMs));
    thumbWriterQueue.clear();
    EXPECT_TRUE(decode(thumbJob(path, QSize(48, 48)))->flags & MDI_THUMB);
    ThumbsDBCache_params request;
    const bool stored = thumbWriterQueue.try_pop(request);
    EXPECT_EQ(stored, leastMs == 0);
    if (stored) EXPECT_EQ(request.kind, TDB_STORE);
  }
}

// A still image's thumbnail stored compressed keeps its colours: the
// stored JPEG, read back, shows the pixels of the thumbnail it was made of.
TEST_F(MetadataThumbs, AStillImageThumbnailStoredAsJpegKeepsItsColours) {
  PngRecipe recipe;
  recipe.width = 96;
  recipe.height = 64;
  for (uint32_t i = 0; i < recipe.width * recipe.height; ++i) recipe.rows.insert(recipe.rows.end(), {200, 60, 20});
  const QString path = writeFile(dir, "orange.png", bytesOf(makePng(recipe)));
  for (const unsigned quality : {unsigned(TDB_JPEG_90), unsigned(TDB_JPEG_30)}) {
    SCOPED_TRACE(quality);
    KMO_RuntimeConfig::instance().set(GP_THUMB_DB, KMO_GlobalParamsItem(qint64(TDB_USE | quality) << 32));
    thumbWriterQueue.clear();
    EXPECT_TRUE(decode(thumbJob(path, QSize(48, 48)))->flags & MDI_THUMB);
    ThumbsDBCache_params request;
    ASSERT_TRUE(thumbWriterQueue.try_pop(request));
    ASSERT_FALSE(request.thumb.isNull());
    EXPECT_EQ(request.thumb->compression, quality == TDB_JPEG_90 ? MDB_JPEG_90 : MDB_JPEG_30);
    const QImage stored = QImage::fromData(request.thumb->thumbnail, "JPEG");
    ASSERT_FALSE(stored.isNull());
    EXPECT_EQ(stored.size(), QSize(request.thumb->width, request.thumb->height));
    const QColor centre = stored.pixelColor(stored.width() / 2, stored.height() / 2);
    EXPECT_NEAR(centre.red(), 200, 16);
    EXPECT_NEAR(centre.green(), 60, 16);
    EXPECT_NEAR(centre.blue(), 20, 16);
  }
}

// Where a quarter of a JPEG covers the thumbnail and its codes are dense,
// a layout the reduced-scale decoder takes is decoded at three eighths by
// it (libjpeg's quarter would turn nearly every code into a value); sparse
// codes and other layouts are decoded at a quarter by libjpeg. The stored
// row, the decoded image fitted, is exactly one of the two.
TEST_F(MetadataThumbs, ADenseJpegAQuarterCoversDecodesAtThreeEighthsWhereTheReducedDecoderTakesIt) {
  const qint64 storeRows = qint64(TDB_USE | TDB_JPEG_FILES) << 32;
  KMO_RuntimeConfig::instance().set(GP_THUMB_DB, KMO_GlobalParamsItem(storeRows));
  const struct {
    int h, v, quality;
    bool dense;  // 1.5 bits a pixel or more
    unsigned eighths;
  } cases[] = {{2, 1, 90, true, 3}, {1, 1, 90, true, 3}, {2, 2, 90, true, 2}, {2, 1, 5, false, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE("sampling " + std::to_string(c.h) + "x" + std::to_string(c.v) + " quality " +
                 std::to_string(c.quality));
    const int width = 1600, height = 1200;
    const std::vector<uint8_t> jpeg = encodeJpeg({width, height, 3, c.h, c.v, c.quality, 0, false});
    ASSERT_EQ(2 * 8 * qint64(jpeg.size()) >= 3 * qint64(width) * height, c.dense);
    const QString path =
        writeFile(dir, QStringLiteral("quarter%1%2-%3.jpg").arg(c.h).arg(c.v).arg(c.quality), bytesOf(jpeg));
    thumbWriterQueue.clear();
    const MetadataQueueItem job = thumbJob(path, QSize(256, 256));
    ASSERT_EQ(decode(job)->flags, MDI_THUMB);
    ThumbsDBCache_params request;
    ASSERT_TRUE(thumbWriterQueue.try_pop(request));
    ASSERT_FALSE(request.thumb.isNull());
    const MetadataDBCacheItem& row = *request.thumb;
    ASSERT_EQ(row.compression, MDB_RAW_ROWS);

    const DecodedJpeg reference = libjpegDecode(jpeg, JCS_EXT_BGRA, 8, c.eighths);
    ASSERT_TRUE(reference.ok);
    const QImage decoded(reference.pixels.data(), reference.width, reference.height, 4 * reference.width,
                         QImage::Format_RGB32);
    thumb_sizes_t sizes;
    computeThumbSizes(sizes, job, true, unsigned(storeRows >> 32), 1.0f);
    const QImage expected = kmo_fitDecodedImage(decoded, sizes.decodeSize, false);
    const QImage stored(reinterpret_cast<const uchar*>(row.thumbnail.constData()), row.width, row.height,
                        row.pitch, QImage::Format_RGB32);
    EXPECT_TRUE(stored == expected);
  }
}

TEST_F(MetadataThumbs, ASmallPreviewIsEnlargedAndTheThumbnailSizeDropsByOne) {
  JpegRecipe recipe;
  recipe.width = 160;
  recipe.height = 120;
  const QString path = writeFile(dir, "small.jpg", bytesOf(makeJpeg(recipe)));
  const auto item = decode(thumbJob(path, QSize(320, 320)));
  ASSERT_EQ(item->flags, MDI_THUMB);
  EXPECT_EQ(pixmapSize(item->thumbnail), QSize(319, 239));
}

TEST_F(MetadataThumbs, ClearingTheRunFlagDuringALargeJpegAsksForARetry) {
  JpegRecipe recipe;
  recipe.width = 6000;
  recipe.height = 4000;
  const QString path = writeFile(dir, "large.jpg", bytesOf(makeJpeg(recipe)));
  // Decoded whole (the thumbnail is as large as the image), the rows take
  // long enough for the flag to drop between two of them; a machine fast
  // enough to finish first gets a shorter delay.
  const MetadataQueueItem job = thumbJob(path, QSize(6000, 4000));
  unsigned flags = 0;
  for (int delayMs : {20, 5, 1}) {
    run = 1;
    std::thread stopper([this, delayMs] {
      std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
      run = 0;
    });
    const auto item = decode(job);
    stopper.join();
    flags = item->flags;
    ASSERT_TRUE(flags == MDI_THUMB || flags == MDI_THUMB_RETRY) << std::hex << flags;
    if (flags == MDI_THUMB_RETRY) {
      EXPECT_TRUE(item->thumbnail.isNull());
      break;
    }
  }
  EXPECT_EQ(flags, MDI_THUMB_RETRY);
}

TEST_F(MetadataThumbs, AStoredRowIsShownWithTheOrientationChosenForIt) {
  MetadataDBCacheItem row;
  row.thumbnail = encoded(redOverBlue(80, 60), "JPG");
  row.width = 80;
  row.height = 60;
  const MetadataQueueItem job = thumbJob(dir.filePath("stored.jpg"), QSize(200, 200));
  struct Case {
    int nativeOrientation, xmpOrientation;
    bool redOnLeft;  // 8 turns the top to the left, 6 to the right
  };
  for (const Case& c : {Case{6, 8, true}, Case{0x106, 8, false}, Case{6, 0, false}}) {
    SCOPED_TRACE(testing::Message() << std::hex << c.nativeOrientation << " with XMP " << c.xmpOrientation);
    row.nativeOrientation = c.nativeOrientation;
    QSharedPointer<MetadataCacheItem> item(new MetadataCacheItem);
    const int orientation = kmo_storedThumbOrientation(row.nativeOrientation, c.xmpOrientation);
    ASSERT_EQ(reader.decodeJPEG(nullptr, 0, &row, -1, job, orientation, 1.0f, -1, 0.75f, item, run, 0, false),
              MDT_DONE);
    const QImage shown = item->thumbnail->toImage();
    ASSERT_GT(shown.height(), shown.width());
    const int y = shown.height() / 2;
    EXPECT_EQ(isRed(shown.pixel(2, y)), c.redOnLeft);
    EXPECT_EQ(isRed(shown.pixel(shown.width() - 3, y)), !c.redOnLeft);
  }
}

// A stored 80 x 60 row shown in thumbnails of several shapes, upright,
// turned by its orientation or by the extra turn of the raw it previews:
// an image that meets the thumbnail along a side as it is shown comes out
// a pixel smaller than the thumbnail.
TEST_F(MetadataThumbs, AStoredRowIsFittedToTheThumbnailAsItIsShown) {
  MetadataDBCacheItem row;
  row.thumbnail = encoded(redOverBlue(80, 60), "JPG");
  row.width = 80;
  row.height = 60;
  const struct {
    QSize thumb;
    int orientation, extraRotation;
    QSize shown;
  } cases[] = {
      {{80, 200}, 1, 0, {79, 59}},  {{200, 60}, 1, 0, {78, 59}}, {{60, 200}, 1, 0, {59, 44}},
      {{60, 200}, 6, 0, {60, 80}},  {{200, 80}, 6, 0, {60, 80}}, {{80, 200}, 6, 0, {80, 106}},
      {{80, 200}, 6, 90, {79, 59}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.thumb.width() << "x" << c.thumb.height() << " orientation "
                                    << c.orientation << " turned " << c.extraRotation);
    QSharedPointer<MetadataCacheItem> item(new MetadataCacheItem);
    ASSERT_EQ(reader.decodeJPEG(nullptr, 0, &row, -1, thumbJob(dir.filePath("stored.jpg"), c.thumb),
                                c.orientation, 1.0f, 6, 0.75f, item, run, c.extraRotation, false),
              MDT_DONE);
    EXPECT_EQ(pixmapSize(item->thumbnail), c.shown);
  }
}

// A preview already upright for a turned raw image (its shape the turned
// raw's) loses the raw's turn again: the shown picture keeps the raw's
// shape, never turned twice.
TEST_F(MetadataThumbs, APreviewUprightForATurnedRawIsTurnedBack) {
  struct Case {
    const char* what;
    int width, height;
    int rawOrientation;
    float rawAspect;
    bool tallShown;
    bool redOnLeft;  // else red on top
  } cases[] = {
      {"a wide preview of a tall raw", 80, 60, 6, 1.5f, true, true},
      {"a tall preview of a wide raw", 60, 80, 6, 0.75f, false, true},
      {"a wide preview of a wide raw", 80, 60, 6, 0.75f, false, false},
      {"a tall preview of a tall raw", 60, 80, 6, 1.5f, true, false},
      {"a wide preview of a raw that is not turned", 80, 60, 1, 1.5f, false, false},
      {"a wide preview of a square raw", 80, 60, 6, 1.0f, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MetadataDBCacheItem row;
    row.thumbnail = encoded(redOverBlue(c.width, c.height), "JPG");
    row.width = c.width;
    row.height = c.height;
    QSharedPointer<MetadataCacheItem> item(new MetadataCacheItem);
    ASSERT_EQ(reader.decodeJPEG(nullptr, 0, &row, -1, thumbJob(dir.filePath("stored.jpg"), QSize(200, 200)),
                                1, 1.0f, c.rawOrientation, c.rawAspect, item, run, 0, false),
              MDT_DONE);
    const QImage shown = item->thumbnail->toImage();
    EXPECT_EQ(shown.height() > shown.width(), c.tallShown);
    if (c.redOnLeft) {
      const int y = shown.height() / 2;
      EXPECT_TRUE(isRed(shown.pixel(2, y)));
      EXPECT_FALSE(isRed(shown.pixel(shown.width() - 3, y)));
    } else {
      const int x = shown.width() / 2;
      EXPECT_TRUE(isRed(shown.pixel(x, 2)));
      EXPECT_FALSE(isRed(shown.pixel(x, shown.height() - 3)));
    }
  }
}

TEST_F(MetadataThumbs, AStoredRowOfRawPixelsShorterThanItsSizesFailsWithoutPixmaps) {
  MetadataDBCacheItem row;
  row.compression = MDB_RAW_ROWS;
  row.width = 8;
  row.height = 4;
  row.pitch = 32;
  row.thumbnail = QByteArray(64, '\x7f');
  QSharedPointer<MetadataCacheItem> item(new MetadataCacheItem);
  EXPECT_EQ(reader.decodeJPEG(nullptr, 0, &row, -1, thumbJob(dir.filePath("r.jpg"), QSize(100, 100)), 1, 1.0f,
                              -1, 0.75f, item, run, 0, false),
            MDT_FAILED);
  EXPECT_TRUE(item->thumbnail.isNull());
}

TEST_F(MetadataThumbs, ShortBrokenAndMissingFilesEndWithTheirCodes) {
  JpegRecipe recipe;
  recipe.width = 64;
  recipe.height = 48;
  const QByteArray jpeg = bytesOf(makeJpeg(recipe));
  const QString tiny = writeFile(dir, "tiny.cr2", QByteArray(15, 'x'));
  const QString least = writeFile(dir, "least.cr2", QByteArray(16, 'x'));
  const QString cutHeader = writeFile(dir, "header.jpg", jpeg.left(100));
  const QString cut = writeFile(dir, "cut.jpg", jpeg.left(jpeg.size() / 2));
  const QString notJpeg = writeFile(dir, "noise.jpg", QByteArray(4000, '\x42'));
  const QString noRaw = writeFile(dir, "noise.nef", QByteArray(4000, '\x42'));
  struct Case {
    QString path;
    unsigned flags;
  };
  LogCapture log;
  const Case cases[] = {
      {tiny, MDI_THUMB_NOFILE},
      {least, MDI_THUMB_RETRY},  // sixteen bytes are worth a try
      {cutHeader, MDI_THUMB_FAILED},
      {cut, MDI_THUMB},  // a cut JPEG shows what it holds, the rest filled
      {notJpeg, MDI_THUMB_FAILED},
      {noRaw, MDI_THUMB_FAILED},
      {dir.filePath("gone.cr2"), MDI_MISSING},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    EXPECT_EQ(decode(thumbJob(c.path, QSize(100, 100)))->flags, c.flags);
  }
  EXPECT_FALSE(log.contains(QStringLiteral("thumbnailReader")));
  const auto missing = decode(thumbJob(dir.filePath("gone.cr2"), QSize(100, 100), MDQ_MASK_METADATA_THUMB));
  EXPECT_EQ(missing->flags, MDI_MISSING);
  EXPECT_TRUE(missing->exif.isNull());
}

TEST_F(MetadataThumbs, AnEmptyBitmapThumbnailIsQueuedForRetry) {
  const QString path = writeFile(dir, "x.dng", QByteArray(64, 'x'));
  corvid_thumbnail_t& thumb = reader.rawDecoder()->imgdata.thumbnail;
  thumb.format = 2;
  thumb.width = 160;
  thumb.height = 0;
  thumb.colors = 3;
  thumb.length = 0;
  thumb.data = nullptr;
  QSharedPointer<MetadataCacheItem> item(new MetadataCacheItem);
  LogCapture log;
  EXPECT_EQ(reader.decodeBitmapThumb(thumbJob(path, QSize(100, 100)), 1, 1, 0.75f, 1.0f, item), MDT_RETRY);
  EXPECT_TRUE(log.contains(QStringLiteral("queue thumbnail for retry")));
  EXPECT_TRUE(log.contains(path));

  // A thumbnail whose bytes fall short of its rows is not read past them.
  QByteArray bytes(160 * 10 * 3 - 1, '\x10');
  thumb.height = 10;
  thumb.length = unsigned(bytes.size());
  thumb.data = bytes.data();
  EXPECT_EQ(reader.decodeBitmapThumb(thumbJob(path, QSize(100, 100)), 1, 1, 0.75f, 1.0f, item), MDT_FAILED);
  thumb.length = 160 * 10 * 3;
  bytes.append('\x10');
  thumb.data = bytes.data();
  EXPECT_EQ(reader.decodeBitmapThumb(thumbJob(path, QSize(100, 100)), 1, 1, 0.75f, 1.0f, item), MDT_DONE);
  EXPECT_EQ(pixmapSize(item->thumbnail), QSize(100, 6));
  thumb = corvid_thumbnail_t();
}

TEST_F(MetadataThumbs, APngThumbnailJobAddsAFileInformationRecord) {
  const QString path = writeFile(dir, "p.png", encoded(redOverBlue(120, 90), "PNG"));
  const auto item = decode(thumbJob(path, QSize(60, 60)));
  EXPECT_EQ(item->flags, MDI_THUMB | MDI_FILEINFO_ONLY);
  ASSERT_FALSE(item->exif.isNull());
  EXPECT_EQ(pixmapSize(item->thumbnail), QSize(60, 45));
  EXPECT_TRUE(isRed(item->thumbnail->toImage().pixel(30, 5)));
}

TEST_F(MetadataThumbs, ATiffThumbnailComesFromItsBestDirectory) {
  const QString path = dir.filePath("t.tif");
  ASSERT_TRUE(writeTiffWithSubIfds(path.toStdString(), 1200, 900, {{300, 225}}));
  const auto item = decode(thumbJob(path, QSize(200, 200)));
  EXPECT_EQ(item->flags, MDI_THUMB);
  EXPECT_EQ(pixmapSize(item->thumbnail), QSize(200, 150));
}

// A TIFF's own orientation turns its thumbnail: 1 to 8 as they say, any
// other as upright; the row stored for it keeps that orientation, upright
// written as 1.
TEST_F(MetadataThumbs, ATiffThumbnailIsTurnedByItsOwnOrientation) {
  struct Case {
    int orientation;
    bool portrait;
    int stored;
  };
  KMO_RuntimeConfig::instance().set(GP_THUMB_DB, KMO_GlobalParamsItem(qint64(TDB_USE) << 32));
  for (const Case& c : {Case{0, false, 1}, Case{1, false, 1}, Case{3, false, 3}, Case{5, true, 5},
                        Case{6, true, 6}, Case{8, true, 8}, Case{9, false, 1}}) {
    SCOPED_TRACE(c.orientation);
    ExifValues values;
    values.orientation = c.orientation;
    const QString path = writeFile(dir, QStringLiteral("o%1.tif").arg(c.orientation), bytesOf(rgbTiff(300, 200, values)));
    ASSERT_FALSE(path.isEmpty());
    thumbWriterQueue.clear();
    const auto item = decode(thumbJob(path, QSize(200, 200)));
    EXPECT_EQ(item->flags, MDI_THUMB);
    EXPECT_EQ(pixmapSize(item->thumbnail), c.portrait ? QSize(133, 200) : QSize(200, 133));
    ThumbsDBCache_params request;
    ASSERT_TRUE(thumbWriterQueue.try_pop(request));
    ASSERT_FALSE(request.thumb.isNull());
    EXPECT_EQ(request.thumb->nativeOrientation, c.stored | MDB_KEEP_ORIENTATION);
  }
}

namespace {

// A 64 x 64 primary image, with a 64 x 64 thumbnail item when asked.
QByteArray heifFile(bool withThumb, const char* brand = "heic") {
  HeifFile f;
  f.majorBrand = brand;
  f.items.push_back(hvc1Item(1, "tile8_0", 64, 64));
  if (withThumb) {
    f.items.push_back(hvc1Item(2, "tile8_1", 64, 64));
    f.references.push_back({"thmb", 2, {1}});
  }
  const Bytes bytes = heifFileBytes(f);
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
}

}  // namespace

TEST_F(MetadataThumbs, AHeifThumbnailComesFromItsThumbnailItemOrItsPrimaryWithinTheLimit) {
  KMO_H265_Engine engine{2, 2, 2, 2, 1};
  file_type_detector::init_HEIC(QStringLiteral("heic"));
  struct Case {
    const char* what;
    QByteArray file;
    int previewMpix;
    unsigned flags;
  };
  const Case cases[] = {
      {"thumbnail item", heifFile(true), 100, MDI_THUMB},
      {"primary image", heifFile(false), 100, MDI_THUMB},
      {"primary over the limit", heifFile(false), 0, MDI_THUMB_TOOBIG},
      {"the general brand, from its thumbnail item", heifFile(true, "mif1"), 100, MDI_THUMB},
      {"the general brand, from its primary image", heifFile(false, "mif1"), 100, MDI_THUMB},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set_image_size_limits(100, 100, 100, 100, 1, c.previewMpix, 100, 10);
    const auto item = decode(thumbJob(writeFile(dir, "h.heic", c.file), QSize(48, 48)));
    EXPECT_EQ(item->flags, c.flags);
    if (c.flags == MDI_THUMB) {
      EXPECT_EQ(pixmapSize(item->thumbnail), QSize(48, 48));
    }
  }
}

// Without pixmaps made on the reader's thread the thumbnails are handed over
// as images, in the 32-bit layout the display draws whatever layout the
// decoder gave (the HEIF engine gives bytes in RGBA order).
TEST_F(MetadataThumbs, StillImageThumbnailsAreHandedOverAsRgb32Images) {
  KMO_H265_Engine engine{2, 2, 2, 2, 1};
  file_type_detector::init_HEIC(QStringLiteral("heic"));
  set_image_size_limits(100, 100, 100, 100, 1, 100, 100, 10);
  kmo_setThreadedPixmapsForTest(0);
  const std::pair<const char*, QByteArray> files[] = {
      {"p.png", encoded(redOverBlue(120, 90), "PNG")},
      {"h.heic", heifFile(true)},
  };
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    const auto item = decode(thumbJob(writeFile(dir, name, bytes), QSize(48, 48)));
    EXPECT_TRUE(item->flags & MDI_THUMB);
    EXPECT_TRUE(item->thumbnail.isNull());
    ASSERT_FALSE(item->thumbnailImage.isNull());
    EXPECT_EQ(item->thumbnailImage.format(), QImage::Format_RGB32);
    EXPECT_FALSE(item->secondThumbnailImage.isNull());
    EXPECT_EQ(item->secondThumbnailImage.format(), QImage::Format_RGB32);
  }
}

// A camera-less HEIF of the general brand without a thumbnail item, as the
// display shows it: its thumbnail is made from its 1280 x 854 image.
TEST_F(MetadataThumbs, AGeneralBrandHeifWithoutThumbnailItemGetsOneFromItsImage) {
  KMO_NEED_SAMPLES();
  KMO_H265_Engine engine{2, 2, 2, 2, 1};
  file_type_detector::init_HEIC(QStringLiteral("heic"));
  set_image_size_limits(100, 100, 100, 100, 1, 100, 100, 10);
  const auto item =
      decode(thumbJob(QString::fromStdString(samplePath("heif/example.heic")), QSize(160, 160)));
  EXPECT_EQ(item->flags, MDI_THUMB);
  const QSize shown = pixmapSize(item->thumbnail);
  EXPECT_GT(shown.width(), shown.height()) << shown.width() << "x" << shown.height();
}

namespace {

// Whether this process still holds the file: an open descriptor or a
// mapping of it.
bool heldByThisProcess(const QString& path) {
  const QString target = QFileInfo(path).canonicalFilePath();
  const QDir fds(QStringLiteral("/proc/self/fd"));
  for (const QFileInfo& fd : fds.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot))
    if (fd.symLinkTarget() == target) return true;
  QFile maps(QStringLiteral("/proc/self/maps"));
  if (!maps.open(QIODevice::ReadOnly)) return false;
  return QString::fromLocal8Bit(maps.readAll()).contains(target);
}

}  // namespace

TEST_F(MetadataThumbs, ARawFileShowsItsEmbeddedPreviewOrItsPairedJpegWhenAsked) {
  KMO_NEED_GENERATORS();
  const std::string dng = makeDng("metadata_thumb_preview", "--size 512x340 --variant a");
  ASSERT_FALSE(dng.empty());
  const QString raw = QString::fromStdString(dng);
  const QString paired = writeFile(dir, "pair.jpg", encoded(redOverBlue(100, 100), "JPG"));
  const QString wide = writeFile(dir, "wide.jpg", encoded(redOverBlue(160, 100), "JPG"));
  const QString empty = writeFile(dir, "empty.jpg", QByteArray());
  struct Case {
    const char* what;
    int thumbOptions;
    QString pair;
    QSize shown;
    unsigned flags = MDI_THUMB;
  };
  const Case cases[] = {
      {"embedded preview (a bitmap)", 0, paired, {200, 132}},
      {"paired JPEG only without a preview", 0x1, paired, {200, 132}},
      {"paired JPEG always", 0x4, paired, {199, 199}},  // its width meets the thumbnail's
      {"no pair to use", 0x4, QString(), {200, 132}},
      {"a wide paired JPEG", 0x4, wide, {199, 124}},
      {"a wide paired JPEG turned by its own orientation", 0xC, wide, {199, 124}},
      {"an empty paired JPEG gives no thumbnail", 0x4, empty, {}, MDI_THUMB_NOFILE},
      {"the maker-note rotation switched off", 0x10, QString(), {200, 132}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KMO_RuntimeConfig::instance().set(GP_THUMB_OPTIONS, KMO_GlobalParamsItem(c.thumbOptions));
    const auto item = decode(thumbJob(raw, QSize(200, 200), MDQ_THUMB, c.pair));
    EXPECT_EQ(item->flags, c.flags);
    EXPECT_EQ(pixmapSize(item->thumbnail), c.shown);
    // The read lets go of the raw file and of its pair, whichever way the
    // thumbnail went.
    EXPECT_FALSE(heldByThisProcess(raw));
    if (!c.pair.isEmpty()) EXPECT_FALSE(heldByThisProcess(c.pair));
  }
  KMO_RuntimeConfig::instance().set(GP_THUMB_OPTIONS, KMO_GlobalParamsItem(0));
}

TEST_F(MetadataThumbs, ARawFilesHeifPreviewIsDecodedAsHdrOrFailsWithoutPixels) {
  KMO_H265_Engine engine{2, 2, 2, 2, 1};
  const QString path = writeFile(dir, "x.cr3", QByteArray(64, 'x'));
  corvid_thumbnail_t& thumb = reader.rawDecoder()->imgdata.thumbnail;
  struct Case {
    const char* what;
    Bytes buffer;
    int code;
  };
  const Case cases[] = {
      {"a 10-bit preview", cr3PreviewBuffer("preview10_1620x1080", 1620, 1080), MDT_DONE},
      {"an 8-bit preview the decoder does not take", cr3PreviewBuffer("tile8_0", 64, 64), MDT_FAILED},
      {"no data", Bytes(), MDT_NO_THUMB},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes buffer = c.buffer;
    thumb.format = 6;
    thumb.data = buffer.empty() ? nullptr : reinterpret_cast<char*>(buffer.data());
    thumb.length = unsigned(buffer.size());
    QSharedPointer<MetadataCacheItem> item(new MetadataCacheItem);
    EXPECT_EQ(reader.decodeHeifPreview(thumbJob(path, QSize(160, 160)), 1, 1.0f, item, run), c.code);
    // 1620 x 1072 once the bottom rows are dropped.
    if (c.code == MDT_DONE) {
      EXPECT_EQ(pixmapSize(item->thumbnail), QSize(160, 105));
    }
  }
  thumb = corvid_thumbnail_t();
}

TEST_F(MetadataThumbs, FilesCutShortEndWithOneThumbnailOutcome) {
  KMO_H265_Engine engine{2, 2, 2, 2, 1};
  file_type_detector::init_HEIC(QStringLiteral("heic"));
  const QString tiffPath = dir.filePath("whole.tif");
  ASSERT_TRUE(writeTiffWithSubIfds(tiffPath.toStdString(), 600, 400, {{150, 100}}));
  QFile tiffFile(tiffPath);
  ASSERT_TRUE(tiffFile.open(QIODevice::ReadOnly));
  JpegRecipe recipe;
  recipe.width = 320;
  recipe.height = 240;
  const struct {
    const char* suffix;
    QByteArray whole;
  } kinds[] = {
      {"jpg", bytesOf(makeJpeg(recipe))},
      {"png", encoded(redOverBlue(320, 240), "PNG")},
      {"tif", tiffFile.readAll()},
      {"heic", heifFile(true)},
  };
  for (const auto& kind : kinds) {
    for (int percent : {3, 30, 60, 97}) {
      SCOPED_TRACE(testing::Message() << kind.suffix << " cut to " << percent << "%");
      const QByteArray cut = kind.whole.left(qMax(16, kind.whole.size() * percent / 100));
      const QString path = writeFile(dir, QStringLiteral("cut%1.%2").arg(percent).arg(kind.suffix), cut);
      const unsigned flags = decode(thumbJob(path, QSize(100, 100), MDQ_MASK_METADATA_THUMB))->flags;
      EXPECT_EQ(qPopulationCount(flags & MDI_THUMB_ALL), 1) << std::hex << flags;
    }
  }
}

TEST_F(MetadataThumbs, ARawFileThumbnailReadsNoMoreOfItsPreviewsThanItShowsAndStaysTheSamePicture) {
  const QImage picture = redCornerGradient(2400, 1600);
  const std::vector<uint8_t> rows = rgbRowsOf(picture);
  const std::vector<uint8_t> large = jpegOf(picture);
  const std::vector<uint8_t> covering = jpegOf(picture.scaled(1200, 800, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  const std::vector<uint8_t> small = jpegOf(picture.scaled(640, 427, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  std::vector<uint8_t> broken(covering.size(), 0x5A);
  // Another picture, told apart from the first by where its red corner is.
  const QImage other = picture.mirrored(false, true);
  const std::vector<uint8_t> otherLarge = jpegOf(other);
  const std::vector<uint8_t> justCovering = jpegOf(picture.scaled(400, 267, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  const std::vector<uint8_t> otherShape = jpegOf(other.scaled(640, 480, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  struct Case {
    const char* what;
    std::vector<DngPreview> previews;
    int orientation;
    QSize shown;
  };
  const Case cases[] = {
      {"a full-size bitmap in strips, every n-th row read", {{2400, 1600, {}, rows, 7}}, 1, {256, 170}},
      {"the same bitmap turned", {{2400, 1600, {}, rows, 0}}, 6, {170, 256}},
      {"the smallest JPEG that covers the thumbnail",
       {{2400, 1600, large}, {640, 427, small}, {1200, 800, covering}}, 1, {255, 170}},
      {"the smallest JPEG that covers the thumbnail, not the largest", {{2400, 1600, otherLarge}, {400, 267, justCovering}},
       1, {255, 169}},
      {"a smaller JPEG of another shape is passed over", {{2400, 1600, large}, {640, 480, otherShape}}, 1,
       {255, 169}},
      {"the same JPEGs turned", {{2400, 1600, large}, {640, 427, small}, {1200, 800, covering}}, 8, {170, 255}},
      {"a smaller JPEG that does not decode leaves the largest", {{2400, 1600, large}, {1200, 800, broken}}, 1,
       {255, 169}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExifValues values;
    values.orientation = c.orientation;
    values.make = "Kelmora";
    values.model = "Preview One";
    const QString path = writeFile(dir, QStringLiteral("previews.dng"), bytesOf(dngWithPreviews(c.previews, values)));
    const auto item = decode(thumbJob(path, QSize(256, 256)));
    EXPECT_EQ(item->flags, MDI_THUMB);
    ASSERT_TRUE(item->thumbnail);
    const QImage shown = item->thumbnail->toImage();
    ASSERT_EQ(shown.size(), c.shown);
    const int turn = c.orientation == 6 ? 90 : c.orientation == 8 ? 270 : 0;
    const QImage expected = picture.transformed(QTransform().rotate(turn))
                                .scaled(c.shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_LT(meanDifference(shown, expected), 4.0);
  }
}

namespace {

// One reader decodes file after file into the buffers it keeps: a large
// JPEG preview, a smaller one, the large one cut inside its preview, a
// bitmap preview and the large one again each give the outcome and pixels
// that a fresh reader gives.
TEST_F(MetadataThumbs, PreviewsDecodedOneAfterAnotherOnOneReaderGiveAFreshReadersPixels) {
  const QImage picture = redCornerGradient(2400, 1600);
  ExifValues values;
  values.orientation = 1;
  values.make = "Kelmora";
  values.model = "Preview One";
  const QByteArray large = bytesOf(dngWithPreviews({{2400, 1600, jpegOf(picture)}}, values));
  const QImage smaller = picture.scaled(640, 427, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  const QImage bitmap = picture.scaled(600, 400, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  const struct {
    const char* what;
    QByteArray file;
  } cases[] = {
      {"a large JPEG preview", large},
      {"a smaller JPEG preview", bytesOf(dngWithPreviews({{640, 427, jpegOf(smaller)}}, values))},
      // Cut at the end of its preview: no thumbnail, to be tried again.
      {"the large one cut inside its preview", large.left(large.size() - 2100)},
      {"a bitmap preview", bytesOf(dngWithPreviews({{600, 400, {}, rgbRowsOf(bitmap), 0}}, values))},
      {"the large one again", large},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString path = writeFile(dir, QStringLiteral("one-after-another%1.dng").arg(n++), c.file);
    const MetadataQueueItem job = thumbJob(path, QSize(256, 256));
    const auto item = decode(job);
    KMO_MetadataRW fresh{1};
    const auto expected = fresh.decodeFile(job, run);
    EXPECT_EQ(item->flags, expected->flags);
    ASSERT_EQ(bool(item->thumbnail), bool(expected->thumbnail));
    if (!item->thumbnail) continue;
    EXPECT_EQ(item->thumbnail->toImage(), expected->thumbnail->toImage());
    EXPECT_EQ(item->secondThumbnail->toImage(), expected->secondThumbnail->toImage());
  }
}

}  // namespace

// A still image over the pixel limit of its kind of job is reported as too
// big, and one at the limit is decoded.
// A job for an opened file goes by the full limit, any other by the preview
// limit.
TEST_F(MetadataThumbs, AStillImageOverItsPixelLimitIsTooBigAndOneAtItIsDecoded) {
  const QString png = writeFile(dir, "p.png", encoded(redOverBlue(120, 90), "PNG"));
  const QString tif = dir.filePath("t.tif");
  ASSERT_TRUE(writeTiffWithSubIfds(tif.toStdString(), 120, 90, {}));
  const qint64 pixels = 120 * 90;
  struct Case {
    const char* name;
    QString path;
    int previewKey, fullKey;
    bool opened;
    qint64 previewLimit, fullLimit;
    bool tooBig;
  };
  const Case cases[] = {
      {"png at the preview limit", png, GP_PNG_PREVIEW_LIMIT, GP_PNG_LIMIT, false, pixels, 0, false},
      {"png one past the preview limit", png, GP_PNG_PREVIEW_LIMIT, GP_PNG_LIMIT, false, pixels - 1, 1 << 30, true},
      {"opened png at the full limit", png, GP_PNG_PREVIEW_LIMIT, GP_PNG_LIMIT, true, 0, pixels, false},
      {"opened png one past the full limit", png, GP_PNG_PREVIEW_LIMIT, GP_PNG_LIMIT, true, 1 << 30, pixels - 1,
       true},
      {"tiff at the preview limit", tif, GP_TIFF_PREVIEW_LIMIT, GP_TIFF_LIMIT, false, pixels, 0, false},
      {"tiff one past the preview limit", tif, GP_TIFF_PREVIEW_LIMIT, GP_TIFF_LIMIT, false, pixels - 1, 1 << 30,
       true},
      {"opened tiff one past the full limit", tif, GP_TIFF_PREVIEW_LIMIT, GP_TIFF_LIMIT, true, 1 << 30, pixels - 1,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KMO_RuntimeConfig::instance().set(c.previewKey, KMO_GlobalParamsItem(c.previewLimit));
    KMO_RuntimeConfig::instance().set(c.fullKey, KMO_GlobalParamsItem(c.fullLimit));
    const auto item = decode(thumbJob(c.path, QSize(60, 60), MDQ_THUMB | (c.opened ? MDQ_OPENED : 0u)));
    ASSERT_TRUE(item);
    // A PNG's file information is read before its pixels.
    if (c.path == png) EXPECT_FALSE(item->exif.isNull());
    if (c.tooBig) {
      EXPECT_TRUE(item->flags & MDI_THUMB_TOOBIG) << std::hex << item->flags;
      EXPECT_FALSE(item->flags & (MDI_THUMB | MDI_THUMB_FAILED)) << std::hex << item->flags;
      EXPECT_FALSE(item->thumbnail);
    } else {
      EXPECT_TRUE(item->flags & MDI_THUMB) << std::hex << item->flags;
      EXPECT_EQ(pixmapSize(item->thumbnail), QSize(60, 45));
    }
  }
}
