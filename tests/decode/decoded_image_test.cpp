#include <gtest/gtest.h>

#include "decode/decoded_image.h"

TEST(DecodedImage, NewRecordIsEmpty) {
  decoded_image_t image;
  EXPECT_EQ(image.bitmap.memory, nullptr);
  EXPECT_EQ(image.bitmap.bytesPerPixel, 1);
  EXPECT_FALSE(image.color.imageSize.isValid());
}
