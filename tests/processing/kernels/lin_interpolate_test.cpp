#include "processing/kernels/lin_interpolate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <random>
#include <vector>

#include "tests/support/processing/slice_fixtures.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace kernels_lin_interpolate_test {

namespace {

using kmo::test::OwnedSlice;

float clampLevel(float v) {
  if (!(v > 0.0f)) return 0.0f;
  return v < 65535.0f ? v : 65535.0f;
}

// The rotated layout's interpolation one colour sum at a time, as the
// definition reads: the neighbours of each colour in table order, then the
// own value, times the colour's factor; codes of the clamped, rounded
// values; counts inside `inner`.
void reference(code_item_t (*table)[16], int W, const QRect& outer, int F, data_slice_t* floats,
               data_slice_t* codes, const QRect& inner, hist_t<4>* bins, const uchar* codeTable) {
  const int h = std::min({outer.height(), floats->size, codes->size});
  const int w = std::min({outer.width(), floats->size, codes->size});
  const int X0 = outer.left();
  float* base = static_cast<float*>(floats->data);
  const int stride = floats->size;
  for (int i = 1; i < h - 1; ++i) {
    int first, end;
    if (!kmo_rotatedLayoutRow(outer.top() + i, W, F, X0, outer.right(), first, end)) continue;
    const int j0 = first - X0 > 0 ? first - X0 : 1;
    uchar* codeRow = codes->row<uchar>(i);
    for (int j = j0; j < end - X0 && j < w - 1; ++j) {
      const code_item_t& cell = table[i & 15][j & 15];
      const qptrdiff at = static_cast<qptrdiff>(i) * stride + j;
      float* P = base + 4 * at;
      float sum[4] = {0, 0, 0, 0};
      for (int e = 0; e < cell.count; ++e) {
        const auto& entry = cell.entries[e];
        sum[entry.colour] += base[4 * (at + entry.offset) + entry.colour] * entry.weight;
      }
      sum[cell.colour] += P[cell.colour];
      uchar* code = codeRow + 4 * j;
      const bool count = inner.left() <= j && j < inner.right() && inner.top() <= i && i < inner.bottom();
      for (int k = 0; k < 4; ++k) {
        P[k] = sum[k] * cell.factors[k];
        code[k] = codeTable[kmo_nearestLevel(clampLevel(P[k]))];
        if (count) ++bins[code[k]].c[k];
      }
    }
  }
}

struct result_t {
  std::vector<uchar> floats, codes;
  std::vector<hist_t<4>> bins = std::vector<hist_t<4>>(256);
};

// The vector kernel gives the definition's floats, codes and counts to the
// bit: slices across the diamond's corners and edges, odd sizes, both
// mosaic phases, levels beyond the range, negative, -0, infinite and not a
// number among ordinary ones.
TEST(LinInterpolate, VectorSumsAreTheColourByColourDefinitionToTheBit) {
  constexpr int side = 48;
  std::mt19937 rng(9);
  std::uniform_real_distribution<float> level(0.0f, 16000.0f);
  std::uniform_int_distribution<int> pick(0, 99);
  std::vector<float> data(size_t(side) * side * 4);
  for (float& v : data) {
    const int p = pick(rng);
    v = p == 0   ? std::numeric_limits<float>::quiet_NaN()
        : p == 1 ? std::numeric_limits<float>::infinity()
        : p == 2 ? -0.0f
        : p == 3 ? -level(rng)
        : p == 4 ? 70000.0f + level(rng)
        : p == 5 ? 0.5f + float(int(level(rng)))
                 : level(rng);
  }
  std::vector<uchar> codeTable(65536);
  for (uchar& c : codeTable) c = uchar(rng());
  struct case_t {
    QRect outer;
    int W, F;
    quint32 filters;
  };
  const case_t cases[] = {{QRect(0, 0, 48, 48), 60, 30, 0x94949494},  {QRect(24, 12, 48, 48), 90, 40, 0x94949494},
                          {QRect(6, 30, 37, 29), 70, 35, 0x16161616}, {QRect(40, 0, 17, 48), 64, 20, 0x61616161},
                          {QRect(0, 50, 48, 9), 100, 48, 0x49494949}, {QRect(3, 3, 5, 3), 16, 8, 0x94949494}};
  for (const case_t& c : cases) {
    SCOPED_TRACE(testing::Message() << c.outer.x() << "," << c.outer.y() << " " << c.outer.width() << "x"
                                    << c.outer.height() << " W " << c.W << " F " << c.F);
    code_item_t table[16][16];
    fill_codes(table, side, c.filters);
    const QRect inner(1, 1, std::max(c.outer.width() - 3, 2), std::max(c.outer.height() - 2, 2));
    result_t got, want;
    for (result_t* r : {&got, &want}) {
      OwnedSlice floats(side, PIXEL_FLOAT4), codes(side, PIXEL_BYTE4);
      std::memcpy(floats->data, data.data(), floats.bytes());
      std::memset(codes->data, 0xCD, codes.bytes());
      (r == &got ? lin_interpolate_area : reference)(table, c.W, c.outer, c.F, &*floats, &*codes, inner,
                                                     r->bins.data(), codeTable.data());
      r->floats = floats.copy();
      r->codes = codes.copy();
    }
    EXPECT_TRUE(got.floats == want.floats);
    EXPECT_TRUE(got.codes == want.codes);
    quint32 counted = 0;
    for (int b = 0; b < 256; ++b)
      for (int k = 0; k < 4; ++k) {
        ASSERT_EQ(got.bins[b].c[k], want.bins[b].c[k]) << b << " " << k;
        counted += want.bins[b].c[k];
      }
    EXPECT_GT(counted, 0u);
  }
}


// A plane of one level in every lane of the mosaic's three colours (the
// fourth lane is not one of them): the ring's means and the inner
// weighted means give the level back, so each code is the code table's
// entry of the level clamped to [0, 65535]. Levels not above 0 (negative,
// -0, minus infinity, not a number) take the entry of 0, levels from 65535
// on the entry of 65535, on both paths. The table sits between guard bytes
// of its own value, so a look-up before or after it shows.
TEST(LinInterpolate, LevelsOutsideTheRangeTakeTheCodesOfItsEnds) {
  constexpr int guard = 1 << 17;
  std::vector<uchar> memory(size_t(65536) + 2 * guard, 0xEE);
  uchar* codeTable = memory.data() + guard;
  for (int v = 0; v < 65536; ++v) codeTable[v] = uchar(1 + v % 200);
  codeTable[0] = 0xF0;
  codeTable[65535] = 0xF1;
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  struct case_t {
    float level;
    int entry;
  };
  const case_t cases[] = {{nan, 0},          {-inf, 0},         {-1e30f, 0},       {-3.0f, 0},
                          {-0.0f, 0},        {0.0f, 0},         {0.25f, 0},        {1.0f, 1},
                          {2.0f, 2},         {65534.0f, 65534}, {65535.0f, 65535}, {65535.25f, 65535},
                          {65536.0f, 65535}, {70000.0f, 65535}, {1e30f, 65535},    {inf, 65535}};
  const quint32 rggb = 0x94949494;
  // Rows 4 to 11 of a layout with W = 16 and F = 8 cover columns 4 to 11.
  const QRect outer(4, 4, 8, 8), inner(0, 0, 8, 8);
  code_item_t cells[16][16];
  fill_codes(cells, 8, rggb);
  for (const case_t& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level);
    OwnedSlice floats(8, PIXEL_FLOAT4), codes(8, PIXEL_BYTE4);
    std::fill(floats.floats(), floats.floats() + 8 * 8 * 4, c.level);
    std::memset(codes->data, 0xCD, codes.bytes());
    std::vector<hist_t<4>> bins(256);
    border_interpolate(1, 16, outer, 8, rggb, 4, &*floats, &*codes, inner, bins.data(), codeTable);
    lin_interpolate_area(cells, 16, outer, 8, &*floats, &*codes, inner, bins.data(), codeTable);
    const uchar want = codeTable[c.entry];
    int wrong = 0;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        for (int k = 0; k < 3; ++k) {
          const uchar got = static_cast<const uchar*>(codes->data)[4 * (y * 8 + x) + k];
          if (got != want && wrong++ < 4) ADD_FAILURE() << x << "," << y << " lane " << k << ": " << int(got);
        }
    EXPECT_EQ(wrong, 0);
    // The ring and the inner pixels but the last row and column are counted.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(bins[want].c[k], 49u) << "lane " << k;
  }
}

}  // namespace

}  // namespace kernels_lin_interpolate_test
