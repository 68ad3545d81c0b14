// The pixel size of a JPEG read from its header alone, and the answer for
// data that holds no readable header.
#include "metadata/jpeg_size.h"

#include <gtest/gtest.h>

#include "tests/support/decode/image_writers.h"

namespace {

using kmo::test::JpegRecipe;

TEST(JpegSize, ReadsWidthAndHeightFromTheHeader) {
  JpegRecipe recipe;
  recipe.width = 123;
  recipe.height = 45;
  const std::vector<uint8_t> jpeg = kmo::test::makeJpeg(recipe);
  const qint64 packed = kmo_jpegSize(jpeg.data(), int(jpeg.size()));
  EXPECT_EQ(kmo_jpegSizeWidth(packed), 123);
  EXPECT_EQ(kmo_jpegSizeHeight(packed), 45);
  // The height fills the upper 32 bits and the width the lower ones: 45 * 4294967296 + 123 =
  // 193273528443.
  EXPECT_EQ(packed, (qint64(45) << 32) | 123);
}

TEST(JpegSize, NoReadableHeaderGivesMinusOneInBothHalves) {
  const std::vector<uint8_t> jpeg = kmo::test::makeJpeg(JpegRecipe());
  const std::vector<uint8_t> noise(256, 0x5A);
  // A real pointer, so that the size of 0 alone has to cause the refusal. In the same way the null
  // pointer comes with a positive size and the negative size with a valid JPEG.
  const uchar empty[1] = {0};
  const struct {
    const char* name;
    const uchar* data;
    int size;
  } cases[] = {
      {"empty buffer", empty, 0},
      {"null data", nullptr, 100},
      {"negative size", jpeg.data(), -5},
      {"start of image only", jpeg.data(), 2},
      {"cut before the frame header", jpeg.data(), 20},
      {"not a JPEG", noise.data(), int(noise.size())},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const qint64 packed = kmo_jpegSize(c.data, c.size);
    // Both halves are checked, so a caller can recognise the failure from either the width or the
    // height.
    EXPECT_EQ(kmo_jpegSizeWidth(packed), -1);
    EXPECT_EQ(kmo_jpegSizeHeight(packed), -1);
  }
}

}  // namespace
