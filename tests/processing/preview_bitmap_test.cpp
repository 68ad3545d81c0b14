/*
 * Checks the memory layout of preview bitmaps: first the row pitch in bytes for given widths, then
 * the fields and buffer size that preparing a bitmap leaves behind, and its refusal of sizes
 * without pixels.
 */
#include "processing/preview_bitmap.h"

#include <gtest/gtest.h>

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace processing_preview_bitmap_test {

namespace {

TEST(PreviewBitmap, RowsAreWholeBlocksKeptOffMultiplesOf4096) {
  const struct {
    // Width 160 takes 640 bytes and still gains a 128-byte block, giving 768; width 992 would land
    // on 4096 that way, so it gets 64 more.
    int width, pitch;
  } cases[] = {{1, 128}, {31, 128}, {32, 256}, {160, 768}, {992, 4160}, {1024, 4224}, {2016, 8256}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(kmo_previewPitch(c.width), c.pitch);
  }
}

TEST(PreviewBitmap, PreparedForFourBytesAPixelAtScaleOneAndRefusedWithoutPixels) {
  unaligned_data_t bitmap;
  bitmap.scale = 0.25f;
  bitmap.bytesPerPixel = 3;
  ASSERT_TRUE(kmo_preparePreviewBitmap(bitmap, 100, 30));
  EXPECT_EQ(bitmap.width, 100);
  EXPECT_EQ(bitmap.height, 30);
  EXPECT_EQ(bitmap.pitch, 512);
  EXPECT_EQ(bitmap.bytesPerPixel, 4);
  EXPECT_EQ(bitmap.scale, 1.0f);
  ASSERT_NE(bitmap.data, nullptr);
  EXPECT_GE(bitmap.capacity, 512u * 30u);
  for (const auto& size : {std::pair<int, int>{0, 5}, {5, 0}, {-1, 5}}) {
    SCOPED_TRACE(testing::Message() << size.first << "x" << size.second);
    unaligned_data_t other;
    EXPECT_FALSE(kmo_preparePreviewBitmap(other, size.first, size.second));
    EXPECT_EQ(other.width, 0);
  }
}

}  // namespace

}  // namespace processing_preview_bitmap_test
