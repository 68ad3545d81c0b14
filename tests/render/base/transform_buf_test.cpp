#include "render/base/transform_buf.h"

#include <gtest/gtest.h>

#include <array>

namespace {

std::array<int, 4> pixel(const transform_buf_t& buf, int x, int y) {
  const uchar* p = buf.data + (y * buf.width + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

TEST(TransformBuf, IdentityGridHoldsTwiceEachCellIndex) {
  transform_buf_t buf(1024, 2048);
  buf.init();
  const struct {
    int x, y;
    std::array<int, 4> rgba;
  } cases[] = {
      {0, 0, {0, 0, 0, 255}},          // cell (0, 0, 0)
      {128, 0, {0, 2, 0, 255}},        // r 0, g 1, b 0
      {0, 1, {0, 16, 0, 255}},         // g 8
      {5, 16, {10, 0, 2, 255}},        // r 5, g 0, b 1
      {1023, 2047, {254, 254, 254, 255}},  // cell (127, 127, 127)
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(pixel(buf, c.x, c.y), c.rgba);
  }
}

TEST(TransformBuf, MonochromeGridIsOneBytePerCellPlane) {
  transform_buf_t buf(1024, 2048);
  buf.initBW();
  EXPECT_EQ(buf.data[16 * 1024 + 5], 10);  // r 5, g 0, b 1
  EXPECT_EQ(buf.data[0], 0);
  EXPECT_EQ(buf.data[2048 * 1024 - 1], 254);  // r 127 of the last row
  // The plane covers the first quarter only; the rest keeps its start value.
  EXPECT_EQ(buf.data[2048 * 1024], 255);
}

// The grids made whole are the buffers set to 255 and then filled: the
// identity grid, whose buffer is not set first, leaves no byte unwritten.
TEST(TransformBuf, GridsMadeWholeEqualTheFilledBuffers) {
  transform_buf_t identity(1024, 2048), mono(1024, 2048);
  identity.init();
  mono.initBW();
  const std::unique_ptr<transform_buf_t> madeIdentity = transform_buf_t::identityGrid();
  const std::unique_ptr<transform_buf_t> madeMono = transform_buf_t::monochromeGrid();
  EXPECT_EQ(madeIdentity->width, 1024);
  EXPECT_EQ(madeIdentity->height, 2048);
  EXPECT_TRUE(madeIdentity->bytes == identity.bytes);
  EXPECT_TRUE(madeMono->bytes == mono.bytes);
  EXPECT_EQ(madeIdentity->data, reinterpret_cast<const uchar*>(madeIdentity->bytes.constData()));
}

TEST(TransformBuf, SizedBufferOwnsItsBytesAndStartsAtFullFourthByte) {
  transform_buf_t buf(4, 2);
  EXPECT_EQ(buf.bytes.size(), 4 * 2 * 4);
  EXPECT_EQ(buf.data, reinterpret_cast<const uchar*>(buf.bytes.constData()));
  EXPECT_TRUE(buf.image.isNull());
  for (int i = 3; i < buf.bytes.size(); i += 4) EXPECT_EQ(buf.data[i], 255);
}

TEST(TransformBuf, FileThatDoesNotLoadHasNoSize) {
  transform_buf_t buf(QStringLiteral("/nonexistent/map.png"));
  EXPECT_EQ(buf.width, 0);
  EXPECT_EQ(buf.height, 0);
  EXPECT_EQ(buf.data, nullptr);
  EXPECT_TRUE(buf.bytes.isEmpty());
}

}  // namespace
