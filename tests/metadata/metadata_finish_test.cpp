#include <gtest/gtest.h>

#include <QFile>
#include <QPixmap>
#include <QSharedPointer>

#include <atomic>
#include <cstdlib>
#include <vector>

#include "metadata/kmo_metadata_rw.h"
#include "metadata/kmo_thumb_color_transform.h"
#include "metadata/metadata_cache_item.h"
#include "metadata/thumb_sizes.h"
#include "processing/output_colorspace.h"
#include "tests/metadata/thumb_test_support.h"

using namespace kmo::test;

namespace {

QByteArray iccResource(const char* name) {
  kmo_initIccResources();
  QFile file(QString::fromLatin1(name));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An image of one grey level with one brighter pixel at its far corner. At
// 10 x 10 (threshold 1) the bright pixel sets the level m, one more than
// its value; at 20 x 10 (threshold 2) the grey level does.
QImage darkImage(int level, int brightest, int width = 10) {
  QImage image(width, 10, QImage::Format_RGB32);
  image.fill(qRgb(level, level, level));
  image.setPixel(width - 1, 9, qRgb(brightest, brightest, brightest));
  return image;
}

// The level of a grey pixel after brightening; its three colours stay equal.
int brightened(QImage image, int x = 0, int y = 0) {
  KMO_MetadataRW::processImage(image.bits(), image.width(), image.height(), unsigned(image.bytesPerLine()));
  const QRgb p = image.pixel(x, y);
  EXPECT_EQ(qGreen(p), qRed(p));
  EXPECT_EQ(qBlue(p), qRed(p));
  return qRed(p);
}

thumb_sizes_t sizesOf(QSize thumb, QSize second) {
  thumb_sizes_t sizes;
  sizes.thumbSize = thumb;
  sizes.secondSize = second;
  sizes.decodeSize = thumb;
  return sizes;
}

QImage gradient(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb((x * 5) & 255, (y * 7) & 255, (x + y) & 255));
  return image;
}

}  // namespace

// A thumbnail one pixel wide or one pixel high is brightened as any other:
// 100 pixels of level 32 and one of 63 at the far end give m = 64.
TEST(ThumbBrightening, OnePixelWideAndOnePixelHighThumbnailsBrighten) {
  for (const QSize size : {QSize(1, 100), QSize(100, 1)}) {
    SCOPED_TRACE(size.width());
    QImage image(size, QImage::Format_RGB32);
    image.fill(qRgb(32, 32, 32));
    image.setPixel(size.width() - 1, size.height() - 1, qRgb(63, 63, 63));
    EXPECT_EQ(brightened(image), 174);
  }
}

TEST(ThumbBrightening, DarkThumbnailsBrightenBelowLevel155) {
  // m = 154: e = (154/255)^2.2 = 0.3297, brightened; m = 155: e = 0.334, left.
  EXPECT_GT(brightened(darkImage(100, 153)), 100);
  EXPECT_EQ(brightened(darkImage(100, 154)), 100);
  // m = 64: e = 0.0478 < 0.125, exponent 0.25: level 32 becomes
  // 255 x (0.0104 / 0.0478)^0.25 = 174 (with 1/2.2 it would be 127).
  EXPECT_EQ(brightened(darkImage(32, 63)), 174);
  EXPECT_EQ(brightened(darkImage(32, 63), 9, 9), 252);
  // Every pixel of every row is mapped once: the first and last of a middle
  // row and the one before the brightest.
  EXPECT_EQ(brightened(darkImage(32, 63), 0, 5), 174);
  EXPECT_EQ(brightened(darkImage(32, 63), 9, 4), 174);
  EXPECT_EQ(brightened(darkImage(32, 63), 8, 9), 174);
  // m = 33 from the grey level: 255 still maps to 255.
  EXPECT_GT(brightened(darkImage(32, 255, 20)), 200);
  EXPECT_EQ(brightened(darkImage(32, 255, 20), 19, 9), 255);
  EXPECT_FLOAT_EQ(KMO_MetadataRW::rgb2lin(255), 1.0f);
}

TEST(ThumbColorTransform, ConvertsOnlyWithAKindOfZeroOrMoreAndKeepsAnEqualTransform) {
  const QByteArray srgb = iccResource(":/icc/SRGB.icc");
  ASSERT_FALSE(srgb.isEmpty());
  KMO_ThumbColorTransform t;
  EXPECT_NE(t.pqProfile, nullptr);
  t.createTransform(1, -1, QByteArray(), srgb);
  EXPECT_EQ(t.transform, nullptr);
  t.createTransform(2, 0, QByteArray(), srgb);
  ASSERT_NE(t.transform, nullptr);
  const cmsHTRANSFORM kept = t.transform;
  t.createTransform(3, 0, QByteArray(), srgb);
  EXPECT_EQ(t.transform, kept);
  EXPECT_EQ(t.generation, 3);

  // A destination that is no profile leaves no transform, and a later good
  // request builds one again.
  t.createTransform(4, 0, QByteArray(), QByteArray("not a profile"));
  EXPECT_EQ(t.transform, nullptr);
  EXPECT_EQ(t.kind, -1);
  t.createTransform(5, 0, QByteArray(), srgb);
  EXPECT_NE(t.transform, nullptr);
}

TEST(ThumbColorTransform, APQThumbnailWithoutADestinationBecomesSRGB) {
  KMO_ThumbColorTransform t;
  uchar pixels[8] = {0, 0, 0, 255, 128, 128, 128, 255};
  EXPECT_TRUE(t.transformPQ(pixels, pixels, 2));
  EXPECT_EQ(pixels[3], 255);
  EXPECT_GT(pixels[4], pixels[0]);
}

// A clear drops the transforms and both profiles: a PQ thumbnail then goes
// into sRGB again, as in a reader that never had a display profile, not
// into the display profile of before; the intent is forgotten, and the same
// request as before the clear builds its transform again.
TEST(ThumbColorTransform, AClearDropsTheTransformsAndThePQDestination) {
  QByteArray wide = iccResource(":/icc/ProPhoto22D65.icc");
  ASSERT_GT(wide.size(), 68);
  wide[67] = 1;  // relative colorimetric in the header
  const uchar source[8] = {40, 200, 90, 255, 180, 60, 30, 255};
  const auto pq = [&](KMO_ThumbColorTransform& t) {
    std::vector<uchar> out(8, 0);
    EXPECT_TRUE(t.transformPQ(source, out.data(), 2));
    return out;
  };
  KMO_ThumbColorTransform fresh;
  const std::vector<uchar> intoSrgb = pq(fresh);

  KMO_ThumbColorTransform t;
  t.createTransform(1, 0, QByteArray(), wide);
  ASSERT_NE(t.transform, nullptr);
  EXPECT_EQ(t.intent, 1);
  const std::vector<uchar> intoWide = pq(t);
  EXPECT_NE(intoWide, intoSrgb);

  t.clear(false);
  EXPECT_EQ(t.transform, nullptr);
  EXPECT_EQ(t.pqTransform, nullptr);
  EXPECT_EQ(t.sourceProfile, nullptr);
  EXPECT_EQ(t.destinationProfile, nullptr);
  EXPECT_EQ(t.kind, -1);
  EXPECT_EQ(t.intent, 0);
  EXPECT_NE(t.pqProfile, nullptr);
  EXPECT_EQ(pq(t), intoSrgb);

  t.createTransform(2, 0, QByteArray(), wide);
  ASSERT_NE(t.transform, nullptr);
  EXPECT_EQ(t.kind, 0);
  EXPECT_EQ(t.intent, 1);
  // Its PQ transform was made for sRGB: a new transform drops it, and PQ
  // goes into the display profile again.
  EXPECT_EQ(t.pqTransform, nullptr);
  EXPECT_EQ(pq(t), intoWide);

  // No transform asked: the profiles and the keys go, and PQ goes into
  // sRGB again.
  t.createTransform(3, -1, QByteArray(), wide);
  EXPECT_EQ(t.transform, nullptr);
  EXPECT_EQ(t.pqTransform, nullptr);
  EXPECT_EQ(t.destinationProfile, nullptr);
  EXPECT_EQ(t.intent, 0);
  EXPECT_TRUE(t.sourceKey.isEmpty());
  EXPECT_TRUE(t.destinationKey.isEmpty());
  EXPECT_EQ(pq(t), intoSrgb);
}

class ThumbFinishing : public ::testing::Test {
 protected:
  void SetUp() override { publishThumbnailDefaults(); }
  void TearDown() override { kmo_setThreadedPixmapsForTest(-1); }

  QSharedPointer<MetadataCacheItem> finish(QImage image, QSize thumb, QSize second, float ratio) {
    QSharedPointer<MetadataCacheItem> item(new MetadataCacheItem);
    reader.finalImageProcess(false, 0, ratio, item, sizesOf(thumb, second), QTransform(), 1, false,
                             MetadataQueueItem(), image);
    return item;
  }

  KMO_MetadataRW reader{0};
};

TEST_F(ThumbFinishing, AnSRGBToSRGBTransformMovesNoPixelByMoreThanOne) {
  kmo_setThreadedPixmapsForTest(1);
  const QByteArray srgb = iccResource(":/icc/SRGB.icc");
  KMO_RuntimeConfig& config = KMO_RuntimeConfig::instance();
  config.set(GP_PROFILE_KIND, KMO_GlobalParamsItem(0));
  config.set(GP_DISPLAY_PROFILE, KMO_GlobalParamsItem(srgb));
  config.raiseGeneration(GP_PROFILE_GENERATION);
  const QImage source = gradient(64, 48);
  const auto item = finish(source, QSize(64, 48), QSize(32, 24), 1.0f);
  const QImage shown = item->thumbnail->toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shown.size(), source.size());
  int worst = 0;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      const QRgb a = source.pixel(x, y), b = shown.pixel(x, y);
      worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                        std::abs(qBlue(a) - qBlue(b))});
    }
  EXPECT_LE(worst, 1);
}

TEST_F(ThumbFinishing, PixmapsCarryARatioAboveOneAndAHalfInBothPixmapModes) {
  for (int threaded : {1, 0}) {
    kmo_setThreadedPixmapsForTest(threaded);
    for (float ratio : {2.0f, 1.5f}) {
      SCOPED_TRACE(testing::Message() << "threaded " << threaded << ", ratio " << ratio);
      const auto item = finish(gradient(200, 100), QSize(100, 100), QSize(50, 50), ratio);
      if (!threaded) {
        EXPECT_TRUE(item->thumbnail.isNull());
        EXPECT_EQ(item->thumbnailImage.size(), QSize(100, 50));
        item->adoptImages();
        EXPECT_TRUE(item->thumbnailImage.isNull());
      }
      ASSERT_FALSE(item->thumbnail.isNull());
      ASSERT_FALSE(item->secondThumbnail.isNull());
      EXPECT_EQ(item->thumbnail->size(), QSize(100, 50));
      EXPECT_EQ(item->secondThumbnail->size(), QSize(50, 25));
      const qreal expected = ratio > 1.5f ? 2.0 : 1.0;
      EXPECT_EQ(item->thumbnail->devicePixelRatio(), expected);
      EXPECT_EQ(item->secondThumbnail->devicePixelRatio(), expected);
    }
  }
}

TEST_F(ThumbFinishing, AThumbnailFromAReusedBufferOwnsItsPixels) {
  kmo_setThreadedPixmapsForTest(0);
  QImage buffer(40, 30, QImage::Format_RGB32);
  buffer.fill(Qt::red);
  QImage overBuffer(buffer.bits(), 40, 30, buffer.bytesPerLine(), QImage::Format_RGB32);
  const auto item = finish(overBuffer, QSize(40, 30), QSize(20, 15), 1.0f);
  buffer.fill(Qt::blue);
  EXPECT_TRUE(isRed(item->thumbnailImage.pixel(5, 5)));
}

// The thumbnail is turned, brightened when asked, scaled smoothly when the
// high-quality setting asks or the image is under three thumbnail widths
// (else fast), and the second thumbnail scaled smoothly from it.
TEST_F(ThumbFinishing, TurnBrighteningAndScalingFollowTheOrientationAndTheSettings) {
  kmo_setThreadedPixmapsForTest(0);
  const struct {
    const char* what;
    QSize image;
    int angle;
    bool highQuality, brighten;
    bool smooth;
  } cases[] = {
      {"just under three widths", {299, 150}, 0, false, false, true},
      {"three widths", {300, 150}, 0, false, false, false},
      {"three widths, high quality", {300, 150}, 0, true, false, true},
      {"turned, judged by the width before the turn", {150, 300}, 90, false, false, true},
      {"turned the other way", {300, 150}, 270, false, false, false},
      {"brightened", {120, 80}, 0, false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    KMO_RuntimeConfig& config = KMO_RuntimeConfig::instance();
    config.set(GP_METADATA_OPTIONS, KMO_GlobalParamsItem(c.highQuality ? int(MDO_HQ_THUMBNAILS) : 0));
    config.set(GP_THUMB_OPTIONS, KMO_GlobalParamsItem(c.brighten ? 0x2 : 0));
    QImage source = gradient(c.image.width(), c.image.height());
    // Dark enough for the brightening to move it.
    for (int y = 0; y < source.height(); ++y)
      for (int x = 0; x < source.width(); ++x) {
        const QRgb p = source.pixel(x, y);
        source.setPixel(x, y, qRgb(qRed(p) / 4, qGreen(p) / 4, qBlue(p) / 4));
      }
    QTransform turn;
    turn.rotate(c.angle);
    QImage expected = source.copy();
    if (c.brighten)
      KMO_MetadataRW::processImage(expected.bits(), expected.width(), expected.height(),
                                   unsigned(expected.bytesPerLine()));
    expected = expected.transformed(turn, Qt::SmoothTransformation)
                   .scaled(QSize(100, 100), Qt::KeepAspectRatio,
                           c.smooth ? Qt::SmoothTransformation : Qt::FastTransformation);
    const QImage expectedSecond = expected.scaled(QSize(40, 40), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QSharedPointer<MetadataCacheItem> item(new MetadataCacheItem);
    QImage input = source.copy();
    reader.finalImageProcess(false, 0, 1.0f, item, sizesOf(QSize(100, 100), QSize(40, 40)), turn, 1, false,
                             MetadataQueueItem(), input);
    EXPECT_EQ(item->thumbnailImage.size(), expected.size());
    EXPECT_TRUE(item->thumbnailImage.convertToFormat(QImage::Format_RGB32) ==
                expected.convertToFormat(QImage::Format_RGB32));
    EXPECT_TRUE(item->secondThumbnailImage.convertToFormat(QImage::Format_RGB32) ==
                expectedSecond.convertToFormat(QImage::Format_RGB32));
  }
}
