// X-Trans data at half size: a flat field gives a flat image, the all-green
// blocks taking red and blue from their neighbours on every column,
// the first and last included.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "processing/kernels/xtrans_kernels.h"
#include "processing/raw_source.h"
#include "tests/support/processing/slice_fixtures.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace kernels_xtrans_half_test {

namespace {

using kmo::test::OwnedSlice;

constexpr char pattern[6][6] = {{1, 1, 0, 1, 1, 2}, {1, 1, 2, 1, 1, 0}, {2, 0, 1, 0, 2, 1},
                                {1, 1, 2, 1, 1, 0}, {1, 1, 0, 1, 1, 2}, {0, 2, 1, 2, 0, 1}};

TEST(XTransHalfSlice, AFlatFieldGivesTheSameLevelAndCodeInEveryColourOfEveryPixel) {
  constexpr int imageW = 48, imageH = 36, side = 32;
  constexpr quint16 level = 3000;
  constexpr float black = 100.0f;
  const std::vector<quint16> samples(size_t(imageW) * imageH, level);
  raw_source_t src;
  src.mono16 = samples.data();
  src.pitch = imageW * sizeof(quint16);
  std::vector<uchar> table(65536);
  for (size_t v = 0; v < table.size(); ++v) table[v] = uchar(v >> 8);
  const uchar flatCode = table[size_t(level - black)];
  // One output column (2 and 3 wide, in a row of all-green blocks: with no
  // neighbour the column borrows nothing), two (4 wide), a last column that
  // is an all-green one (8, 14), lies beside one (10) or after one (12);
  // tiles at the image origin and inside.
  for (const QRect& outer : {QRect(2, 0, 2, 12), QRect(4, 6, 3, 12), QRect(0, 0, 4, 12), QRect(0, 0, 8, 12),
                             QRect(0, 0, 10, 12), QRect(6, 12, 12, 18), QRect(12, 6, 14, 24)}) {
    SCOPED_TRACE(std::to_string(outer.x()) + "," + std::to_string(outer.y()) + " " +
                 std::to_string(outer.width()) + "x" + std::to_string(outer.height()));
    OwnedSlice floats(side, PIXEL_FLOAT4), codes(side, PIXEL_BYTE4);
    std::memset(floats->data, 0x5A, floats.bytes());
    std::memset(codes->data, 0x5A, codes.bytes());
    std::vector<hist_t<4>> bins(256);
    const int cols = outer.width() / 2, rows = outer.height() / 2;
    fxt2float_half_job(src, pattern, outer, &*floats, &*codes, black, QRect(0, 0, cols, rows), bins.data(),
                       table.data());
    for (int d = 0; d < rows; ++d)
      for (int j = 0; j < cols; ++j) {
        const float* px = floats->row<float>(d) + 4 * j;
        const uchar* code = codes->row<uchar>(d) + 4 * j;
        for (int k = 0; k < 3; ++k) {
          ASSERT_EQ(px[k], float(level) - black) << "row " << d << " column " << j << " colour " << k;
          ASSERT_EQ(code[k], flatCode) << "row " << d << " column " << j << " colour " << k;
        }
        ASSERT_EQ(px[3], 0.0f);
        ASSERT_EQ(code[3], table[0]);
      }
    // The inner rectangle leaves its last row and column uncounted.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(bins[flatCode].c[k], quint32((rows - 1) * (cols - 1))) << k;
  }
}

}  // namespace

}  // namespace kernels_xtrans_half_test
