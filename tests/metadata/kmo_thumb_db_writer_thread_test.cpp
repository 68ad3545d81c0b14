#include <QImage>
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include <jpeglib.h>

#include "metadata/kmo_thumb_db_writer_thread.h"

namespace {

// A 40 x 30 image in B, G, R, A order with rows padded to 176 bytes.
constexpr unsigned kWidth = 40, kHeight = 30, kPitch = 176;

std::vector<uchar> testPixels() {
  std::vector<uchar> pixels(kPitch * kHeight, 0);
  for (unsigned y = 0; y < kHeight; ++y)
    for (unsigned x = 0; x < kWidth; ++x) {
      uchar* p = &pixels[y * kPitch + x * 4];
      p[0] = uchar(x * 6);
      p[1] = uchar(y * 8);
      p[2] = 200;
      p[3] = 255;
    }
  return pixels;
}

}  // namespace

TEST(ThumbDBWriterPixmap2Cache, CompressionFollowsTheFlags) {
  std::vector<uchar> pixels = testPixels();
  struct Case {
    unsigned flags;
    qint32 compression;
  };
  for (const Case& c : {Case{0x0, 0}, Case{0x8, 1}, Case{0x4, 2}, Case{0xC, 1}}) {
    SCOPED_TRACE(c.flags);
    SharedMetadataDBCacheItem item =
        KMO_ThumbDBWriterThread::pixmap2Cache(pixels.data(), kWidth, kHeight, kPitch, JCS_EXT_BGRA, c.flags, 0x106);
    ASSERT_FALSE(item.isNull());
    EXPECT_EQ(item->id, -1);
    EXPECT_EQ(item->compression, c.compression);
    EXPECT_EQ(item->nativeOrientation, 0x106);
    EXPECT_EQ(item->width, int(kWidth));
    EXPECT_EQ(item->height, int(kHeight));
    EXPECT_EQ(item->pitch, int(kPitch));
    if (c.compression == 0) {
      EXPECT_EQ(item->thumbnail, QByteArray(reinterpret_cast<const char*>(pixels.data()), int(pixels.size())));
      continue;
    }
    const QImage decoded = QImage::fromData(item->thumbnail, "JPEG");
    ASSERT_EQ(decoded.size(), QSize(kWidth, kHeight));
    const QRgb centre = decoded.pixel(20, 15);
    EXPECT_NEAR(qRed(centre), 200, c.compression == 1 ? 6 : 20);
    EXPECT_NEAR(qGreen(centre), 120, c.compression == 1 ? 6 : 20);
  }
}

TEST(ThumbDBWriterPixmap2Cache, AnEncoderErrorOrUnusableRowsGiveNoRecord) {
  // Wider than a JPEG may be: the encoder fails and hands control back.
  std::vector<uchar> wide(70000 * 4, 128);
  EXPECT_TRUE(KMO_ThumbDBWriterThread::pixmap2Cache(wide.data(), 70000, 1, 70000 * 4, JCS_EXT_BGRA, 0x8, 1).isNull());
  std::vector<uchar> pixels = testPixels();
  EXPECT_TRUE(KMO_ThumbDBWriterThread::pixmap2Cache(pixels.data(), kWidth, kHeight, kPitch, 9999, 0x8, 1).isNull());
  EXPECT_TRUE(KMO_ThumbDBWriterThread::pixmap2Cache(pixels.data(), kWidth, kHeight, 100, JCS_EXT_BGRA, 0x8, 1).isNull());
  EXPECT_TRUE(KMO_ThumbDBWriterThread::pixmap2Cache(nullptr, kWidth, kHeight, kPitch, JCS_EXT_BGRA, 0x0, 1).isNull());
  // The same object still encodes afterwards.
  EXPECT_FALSE(KMO_ThumbDBWriterThread::pixmap2Cache(pixels.data(), kWidth, kHeight, kPitch, JCS_EXT_BGRA, 0x4, 1).isNull());
}
