/*
 * Checks how a JPEG preview becomes a four-byte-per-pixel bitmap, from row pitch to the scale
 * chosen under a pixel limit. The JPEGs are generated in memory, and the tests read back the
 * fields that the decoder fills in. A bitmap can be passed in again, and a failed decode then
 * clears its description but not its memory block.
 */
#include <gtest/gtest.h>

#include "decode/preview_jpeg.h"
#include "decode/unaligned_data.h"
#include "tests/support/rawlib/dng_writers.h"

namespace {

TEST(PreviewJpeg, PitchIsWholeBlocksMovedOffMultiplesOf4096) {
  const struct {
    // For 992 pixels, 3968 bytes go up to the next 128-byte step, 4096; as a multiple of 4096 that
    // gains 64 more, giving 4160.
    qint32 width, pitch;
  } cases[] = {{1024, 4224}, {992, 4160}, {1, 128}, {2016, 8256}, {160, 768}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(previewPitch(c.width), c.pitch);
  }
}

TEST(PreviewJpeg, DecodesToRgbaRowsWithOpaqueAlpha) {
  const std::vector<uint8_t> jpeg = kmo::test::encode_baseline_jpeg(992, 24, 3, 5);
  unaligned_data_t bitmap;
  ASSERT_TRUE(decodePreviewJpeg(bitmap, jpeg.data(), jpeg.size(), 1 << 20));
  EXPECT_EQ(bitmap.width, 992);
  EXPECT_EQ(bitmap.height, 24);
  EXPECT_EQ(bitmap.pitch, 4160);
  EXPECT_EQ(bitmap.bytesPerPixel, 4);
  EXPECT_EQ(bitmap.scale, 1.0f);
  EXPECT_EQ(bitmap.sourceWidth, 0);
  EXPECT_EQ(bitmap.capacity, 4160u * 24u + 1047552u);
  for (int row : {0, 23})
    for (int x : {0, 991}) EXPECT_EQ(bitmap.data[row * bitmap.pitch + 4 * x + 3], 255);
}

TEST(PreviewJpeg, APixelLimitDecodesAtAReducedScale) {
  const std::vector<uint8_t> jpeg = kmo::test::encode_baseline_jpeg(640, 480, 1, 2);
  unaligned_data_t bitmap;
  // 307200 pixels against 80000: 3/8 keeps 43200, 4/8 would keep 76800.
  ASSERT_TRUE(decodePreviewJpeg(bitmap, jpeg.data(), jpeg.size(), 80000));
  // The scale is source size over decoded size, 640 / 320. The 76800 pixels kept are within the
  // limit of 80000.
  EXPECT_EQ(bitmap.scale, 2.0f);
  EXPECT_EQ(bitmap.width, 320);
  EXPECT_EQ(bitmap.height, 240);
}

TEST(PreviewJpeg, BrokenDataLeavesAnEmptyBitmapWithItsBlock) {
  const std::vector<uint8_t> good = kmo::test::encode_baseline_jpeg(64, 64, 3, 1);
  unaligned_data_t bitmap;
  ASSERT_TRUE(decodePreviewJpeg(bitmap, good.data(), good.size(), 1 << 20));
  // Remembered to show that a failure neither frees nor replaces the block.
  void* block = bitmap.memory;
  const std::vector<uint8_t> cut(good.begin(), good.begin() + 40);
  const std::vector<uint8_t> notJpeg(200, 0x42);
  for (const auto* data : {&cut, &notJpeg}) {
    EXPECT_FALSE(decodePreviewJpeg(bitmap, data->data(), data->size(), 1 << 20));
    EXPECT_EQ(bitmap.width, 0);
    EXPECT_EQ(bitmap.height, 0);
    EXPECT_EQ(bitmap.pitch, 0);
    EXPECT_EQ(bitmap.bytesPerPixel, 1);
    EXPECT_EQ(bitmap.memory, block);
  }
}

}  // namespace
