/*
 * Checks the dispatcher that turns slice pixels into per-channel level histograms against a scalar
 * recount. A table of cases supplies layouts, rectangles and random inputs; the recount picks the
 * pixels or mosaic cells, gets three levels for each and bins them. The plain variant must equal
 * that recount and the AVX2 variant must equal the plain one. A second test uses constant pixels
 * to pin down the outer bins and the margins of the rotated layout by number.
 */
#include "processing/kernels/sliced_kernels.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/processing/slice_fixtures.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace kernels_calc_hist_map1_test {

namespace {

using kmo::test::Avx2Switch;
using kmo::test::KernelParams;
using kmo::test::OwnedSlice;
using kmo::test::ScalarTransform;

constexpr int side = 48;
// The reference counts one-float slices for these four codes alone; with another code it expects
// an empty histogram.
constexpr quint32 mosaicCodes[] = {0x4B4B4B4B, 0xB4B4B4B4, 0xE1E1E1E1, 0x1E1E1E1E};

// Eight neighbouring levels share a bin, so level 65535 falls into 65535 >> 3 = 8191. The total
// rises once per pixel or cell, not once per channel.
void count(level_histogram_t& h, const int l[3]) {
  ++h.bins[l[0] >> 3].c[0];
  ++h.bins[l[1] >> 3].c[1];
  ++h.bins[l[2] >> 3].c[2];
  ++h.count;
}

// Both column ends are included, and a last below first counts nothing. Coordinates are those of
// the slice, hence the row stride of side pixels.
void referenceFourFloat(level_histogram_t& h, const ScalarTransform& t, bool three, const float* in, int y,
                        int first, int last) {
  for (int x = first; x <= last; ++x) {
    int l[3];
    t.levels(in + 4 * (y * side + x), three, l);
    count(h, l);
  }
}

// Unsupported combinations return the empty histogram, which the kernel has to match as well.
level_histogram_t reference(const ScalarTransform& t, uint colours, quint32 filters, KMO_PixelType type,
                            const float* in, const QRect& inner, const QRect& tile, int D, int W) {
  level_histogram_t h;
  if (type == PIXEL_FLOAT1) {
    if (colours != 3 && colours != 4) return h;
    bool known = false;
    for (quint32 code : mosaicCodes) known |= code == filters;
    if (!known) return h;
    for (int y = inner.top(); y <= inner.bottom(); y += 2) {
      // A cell cut off by the rectangle's last row borrows the row before it, which may lie
      // outside the rectangle. At row 0 there is none, so the row pairs with itself; columns
      // follow the same rule.
      const int y2 = y < inner.bottom() ? y + 1 : std::max(y - 1, 0);
      for (int x = inner.left(); x <= inner.right(); x += 2) {
        const int x2 = x < inner.right() ? x + 1 : std::max(x - 1, 0);
        float v[4];
        kmo::test::gatherCell(filters, in, side, y, y2, x, x2, v);
        int l[3];
        t.levels(v, colours == 3, l);
        count(h, l);
      }
    }
    return h;
  }
  if (D != 0) {
    if (colours != 3 && colours != 4) return h;
    for (int y = inner.top(); y <= inner.bottom(); ++y) {
      // The diamond's bounds depend on the row in the whole layout, while y counts from the top of
      // the tile.
      const int row = tile.top() + y;
      const int lo = std::abs(row - (D - 1)) + 16;
      int hi = (row < W - D + 1 ? row + D - 1 : 2 * W - D + 1 - row) - 16;
      if (hi >= W) hi = W - 1;
      // Skips rows whose span misses the tile or has shrunk to nothing. With D = 20 and W = 40,
      // row 16 gives lo = hi = 19 and is left out.
      if (lo > tile.right() || hi <= lo || hi < tile.left()) continue;
      const int first = std::max(inner.left(), std::max(0, lo - tile.left()));
      // The added one counts the column after hi too, unless the rectangle ends first. For D = 40,
      // W = 120, a tile at 50,40 and y = 8: row 48 gives lo 25 and hi 71, so slice columns run
      // from 8 to 71 - 50 + 1 = 22.
      const int last = std::min(std::min(tile.right(), hi) - tile.left() + 1, inner.right());
      referenceFourFloat(h, t, colours == 3, in, y, first, last);
    }
    return h;
  }
  // Codes below 1000, such as 0 and 9, take the four-channel path even when three colours are
  // given.
  const bool three = filters >= 1000 && colours == 3;
  if (filters >= 1000 && colours != 3 && colours != 4) return h;
  for (int y = inner.top(); y <= inner.bottom(); ++y)
    referenceFourFloat(h, t, three, in, y, inner.left(), inner.right());
  return h;
}

// D = 0 selects the unrotated layouts, for which the reference ignores W and tile.
struct HistCase {
  const char* what;
  quint32 filters;
  uint colours;
  KMO_PixelType type;
  QRect inner;
  int D = 0, W = 0;
  QRect tile = QRect();
};

std::vector<HistCase> histCases() {
  std::vector<HistCase> cases = {
      {"three colours", 0xB4B4B4B4, 3, PIXEL_FLOAT4, QRect(QPoint(8, 8), QPoint(44, 46))},
      {"four colours", 0xE1E1E1E1, 4, PIXEL_FLOAT4, QRect(QPoint(0, 0), QPoint(47, 47))},
      {"X-Trans as four channels", 9, 3, PIXEL_FLOAT4, QRect(QPoint(0, 8), QPoint(32, 40))},
      {"linear as four channels", 0, 3, PIXEL_FLOAT4, QRect(QPoint(8, 0), QPoint(8, 0))},
      {"empty inner rectangle", 0xB4B4B4B4, 3, PIXEL_FLOAT4, QRect(QPoint(10, 10), QPoint(9, 20))},
      {"rotated, three colours", 0x94949494, 3, PIXEL_FLOAT4, QRect(QPoint(0, 0), QPoint(47, 47)), 40, 120,
       QRect(20, 10, 48, 48)},
      {"rotated, four colours", 0x94949494, 4, PIXEL_FLOAT4, QRect(QPoint(8, 8), QPoint(40, 39)), 40, 120,
       QRect(50, 40, 48, 48)},
      {"rotated, spans of 33 columns or fewer", 0x94949494, 3, PIXEL_FLOAT4,
       QRect(QPoint(0, 0), QPoint(47, 47)), 20, 40, QRect(0, 0, 48, 48)},
      {"mosaic with an unknown code", 0x94949494, 3, PIXEL_FLOAT1, QRect(QPoint(0, 0), QPoint(47, 47))},
      {"half floats", 0xB4B4B4B4, 3, PIXEL_HALF4, QRect(QPoint(0, 0), QPoint(47, 47))},
  };
  // The second rectangle has 39 columns and 37 rows, so both borrowing rules apply; the third is a
  // single pixel in row 0, which pairs with itself.
  for (quint32 code : mosaicCodes)
    for (uint colours : {3u, 4u})
      for (QRect inner : {QRect(QPoint(0, 0), QPoint(47, 47)), QRect(QPoint(8, 8), QPoint(46, 44)),
                          QRect(QPoint(8, 0), QPoint(8, 0)), QRect(QPoint(0, 8), QPoint(31, 13))})
        cases.push_back({"mosaic", code, colours, PIXEL_FLOAT1, inner});
  return cases;
}

TEST(CalcHistMap1, EveryKernelCountsAsTheScalarDefinitionAndTheAvx2VariantAsThePlainOne) {
  const Avx2Switch cpu;
  unsigned seed = 100;
  for (const HistCase& c : histCases()) {
    SCOPED_TRACE(testing::Message() << c.what << " filters 0x" << std::hex << c.filters << std::dec
                                    << " colours " << c.colours << " inner " << c.inner.left() << ","
                                    << c.inner.top() << " - " << c.inner.right() << "," << c.inner.bottom());
    // Each case gets its own repeatable data. Seeds follow the order of the list, so inserting a
    // case changes the inputs of those after it.
    std::mt19937 rng(seed++);
    const KernelParams p(rng);
    OwnedSlice in(side, c.type);
    if (c.type == PIXEL_FLOAT1 || c.type == PIXEL_FLOAT4)
      kmo::test::fillRandom(in.floats(), in.bytes() / 4, rng, p.scale);
    // Half-float slices stay unfilled because nothing in them may be counted, whatever they hold.
    const level_histogram_t expected =
        c.type == PIXEL_HALF4 ? level_histogram_t()
                              : reference(ScalarTransform(p.wb, p.scale, p.matrix), c.colours, c.filters,
                                          c.type, in.floats(), c.inner, c.tile, c.D, c.W);
    Avx2Switch::plain();
    const level_histogram_t plain =
        calcHist_map1(c.colours, c.filters, *in, p.wb, p.scale, p.matrix, c.inner, c.tile, c.D, c.W);
    // Compared separately so that a failure prints both totals, which the whole comparison below
    // would not show.
    EXPECT_EQ(plain.count, expected.count);
    EXPECT_TRUE(plain == expected);
    if (Avx2Switch::available()) {
      Avx2Switch::avx2();
      EXPECT_TRUE(calcHist_map1(c.colours, c.filters, *in, p.wb, p.scale, p.matrix, c.inner, c.tile, c.D,
                                c.W) == plain);
    }
  }
  // Placed last so that the plain comparisons of every case have already run.
  KMO_NEED_AVX2();
}

TEST(CalcHistMap1, ExtremeLevelsLandInTheOuterBinsAndTheRotatedMarginsAreNeverCounted) {
  const Avx2Switch cpu;
  const float wb[4] = {1, 1, 1, 1};
  // Passes the first and third channels through and negates the second, so its 100 becomes -100
  // and must land in bin 0.
  const float matrix[3][4] = {{1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, 1, 0}};
  OwnedSlice in(side, PIXEL_FLOAT4);
  for (int i = 0; i < side * side; ++i) {
    float* px = in.floats() + 4 * i;
    px[0] = 2e9f;                                     // full scale
    px[1] = 100;                                      // negative after the matrix
    px[2] = std::numeric_limits<float>::quiet_NaN();  // saturates
  }
  for (bool avx2 : {false, true}) {
    avx2 ? Avx2Switch::avx2() : Avx2Switch::plain();
    // Five columns by three rows give 15 pixels, all alike, so each channel's whole count must sit
    // in one bin.
    const level_histogram_t h = calcHist_map1(4, 0, *in, wb, 65535, matrix, QRect(0, 0, 5, 3), QRect(), 0, 0);
    EXPECT_EQ(h.count, 15);
    EXPECT_EQ(h.bins[8191].c[0], 15u);
    EXPECT_EQ(h.bins[0].c[1], 15u);
    EXPECT_EQ(h.bins[8191].c[2], 15u);

    // A sensor 20 wide in a layout 120 wide: row 19 spans columns 0..38, of
    // which 16..23 are counted (the 16 leftmost and the 15 rightmost not).
    const level_histogram_t r = calcHist_map1(4, 0x94949494, *in, wb, 65535, matrix, QRect(0, 19, 48, 1),
                                              QRect(0, 0, 48, 48), 20, 120);
    EXPECT_EQ(r.count, 8);
  }
}

}  // namespace
}  // namespace kernels_calc_hist_map1_test
