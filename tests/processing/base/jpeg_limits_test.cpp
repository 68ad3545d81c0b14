/*
 * Checks how a JPEG's decoding scale is chosen in eighths so that the picture keeps within a pixel
 * limit, and the factor returned with it.
 */
#include "processing/base/jpeg_limits.h"

#include <gtest/gtest.h>

namespace {

struct LimitCase {
  unsigned width, height;
  qint64 maxPixels;
  unsigned scaleNum;  // 0: left unchanged
  float factor;
};

TEST(AdjustJpegLimits, PicksTheLargestScaleThatFits) {
  const LimitCase cases[] = {
      {6000, 4000, 24000000, 0, 1.0f},          // fits exactly: unchanged
      {6000, 4000, 12 * 1048576, 5, 1.6f},      // 25/64 of 24 MP fits in 12 MP
      {6000, 4000, 23999999, 7, 8.0f / 7.0f},   // one pixel over: 49/64
      {6000, 4000, 1500000, 2, 4.0f},           // 4/64 is exactly 1.5 MP
      {6000, 4000, 1000, 1, 8.0f},              // nothing fits: 1/8 anyway
      {1024, 683, 0, 1, 8.0f},
  };
  // For 6000 x 4000 and 12582912 pixels, 6/8 gives 13500000, too many, and 5/8 gives 9375000, so 5
  // is chosen with factor 8/5.
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " limit " << c.maxPixels);
    jpeg_decompress_struct cinfo{};
    cinfo.image_width = c.width;
    cinfo.image_height = c.height;
    // Starting from zero shows whether the function wrote the scale at all.
    cinfo.scale_num = 0;
    cinfo.scale_denom = 0;
    EXPECT_FLOAT_EQ(adjust_jpeg_limits(cinfo, c.maxPixels), c.factor);
    EXPECT_EQ(cinfo.scale_num, c.scaleNum);
    EXPECT_EQ(cinfo.scale_denom, c.scaleNum ? 8u : 0u);
  }
}

}  // namespace
