#include "processing/kernels/auto_wb_jobs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

#include "tests/support/processing/slice_fixtures.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace kernels_auto_wb_jobs_test {

namespace {

using kmo::test::OwnedSlice;

constexpr int side = 64;
constexpr float white = 4000.0f;

// The block rule one value at a time: every value of the block is checked,
// then the values are added channel by channel in row and column order.
bool referenceBlock(const data_slice_t* s, int x0, int x1, int y0, int y1, bool refuseNegative, float block[8]) {
  const float T = white - 25.0f;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      for (int k = 0; k < 4; ++k) {
        const float v = s->row<float>(y)[4 * x + k];
        if (v >= T || (refuseNegative && v < 0.0f)) return false;
      }
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      for (int k = 0; k < 4; ++k) {
        block[k] += s->row<float>(y)[4 * x + k];
        block[4 + k] += 1.0f;
      }
  return true;
}

void reference(const data_slice_t* s, const QRect& piece, float* result) {
  for (int by = piece.top(); by <= piece.bottom() - 7; by += 8)
    for (int bx = piece.left(); bx <= piece.right() - 7; bx += 8) {
      float block[8] = {};
      if (referenceBlock(s, bx, std::min(bx + 8, piece.right()), by, std::min(by + 8, piece.bottom()), false, block))
        for (int k = 0; k < 8; ++k) result[k] += block[k];
    }
}

void referenceRotated(const data_slice_t* s, const QRect& piece, float* result, const QRect& outer, int D, int Wi,
                      int margin) {
  for (int by = piece.top(); by <= piece.bottom() - 7; by += 8) {
    const int R = outer.top() + by;
    const int left = margin + std::abs(R - (D - 1));
    int right = (R < Wi - D + 1 ? (D - 1) + R : 2 * Wi - (D - 1) - R) - margin;
    right = std::min({right, Wi - 1, outer.right()});
    if (left > outer.right() || left >= right || right < outer.left()) continue;
    const int first = std::max({piece.left(), left - outer.left(), 0});
    const int lastStart = std::min(right - outer.left(), piece.right()) - 7;
    for (int bx = first; bx <= lastStart; bx += 8) {
      float block[8] = {};
      if (referenceBlock(s, bx, bx + 8, by, by + 8, true, block))
        for (int k = 0; k < 8; ++k) result[k] += block[k];
    }
  }
}

// The block jobs give the one-value-at-a-time sums and counts to the bit:
// pieces of every shape, blocks left out for a value at the threshold, above
// it, negative (rotated layout) or not a number (counted, not refused).
TEST(AutoWbJobs, FourFloatBlocksSumAsTheValueByValueRule) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> level(0.0f, white * 0.9f);
  std::uniform_int_distribution<int> pick(0, 999);
  OwnedSlice s(side, PIXEL_FLOAT4);
  for (size_t i = 0; i < s.bytes() / 4; ++i) {
    const int p = pick(rng);
    s.floats()[i] = p == 0   ? white - 25.0f
                    : p == 1 ? 1e30f
                    : p == 2 ? -3.0f
                    : p == 3 ? std::numeric_limits<float>::quiet_NaN()
                             : level(rng);
  }
  const QRect pieces[] = {QRect(0, 0, side, side), QRect(3, 5, 37, 29), QRect(8, 8, 9, 9),
                          QRect(1, 0, 15, 60),     QRect(0, 2, 64, 9),  QRect(20, 30, 44, 34)};
  for (const QRect& piece : pieces) {
    SCOPED_TRACE(testing::Message() << piece.x() << "," << piece.y() << " " << piece.width() << "x"
                                    << piece.height());
    float got[8] = {}, want[8] = {};
    calcAutoWB_slice_job_float4(&*s, white, piece, got);
    reference(&*s, piece, want);
    EXPECT_EQ(std::memcmp(got, want, sizeof got), 0);
    EXPECT_GT(want[4], 0.0f);
    for (const int D : {24, 40}) {
      float rotated[8] = {}, expected[8] = {};
      const QRect outer(piece.x() * 2, piece.y(), side, side);
      calcAutoWB_slice_job_float4_fujir(&*s, white, piece, rotated, outer, D, 80, 2);
      referenceRotated(&*s, piece, expected, outer, D, 80, 2);
      EXPECT_EQ(std::memcmp(rotated, expected, sizeof rotated), 0) << D;
    }
  }
}

}  // namespace

}  // namespace kernels_auto_wb_jobs_test
