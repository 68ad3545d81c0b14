#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>

#include "processing/kernels/lin_interpolate.h"
#include "processing/kernels/rotated_kernels.h"
#include "processing/raw_processor.h"
#include "processing/raw_source.h"
#include "tests/support/processing/processor_fixture.h"
#include "tests/support/processing/slice_fixtures.h"
#include "vocab/cpu_features.h"
#include "vocab/kmo_prefs.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace processing_raw_processor_rotated_test {

namespace {

using kmo::test::DecodedRaw;
using kmo::test::OwnedSlice;

constexpr quint32 rggb = 0x94949494;

int colourAt(quint32 filters, int r, int c) {
  return static_cast<int>((filters >> ((((r & 7) * 2) + (c & 1)) * 2)) & 3);
}

// The layout position that holds a sample, from a slice covering the
// whole small layout.
struct Landing {
  int row, col, r, c;
};

TEST(RotatedLayout, SamplesLandAtTheirMappedPositionsForBothLayouts) {
  const Landing zero[] = {{0, 0, 3, 0}, {0, 1, 3, 1}, {0, 2, 2, 1}, {1, 0, 4, 1}};
  const Landing one[] = {{0, 0, 3, 0}, {0, 1, 2, 1}, {1, 0, 3, 1}, {2, 0, 4, 1}};
  for (int L : {0, 1}) {
    SCOPED_TRACE(L);
    DecodedRaw raw;
    raw.make16(12, 8, 3, 1);  // left margin 3 is used as 2
    raw.imgdata.raw.raw_image = raw.samples16.data();
    const raw_source_t src = kmo_rawSourceOf(&raw, rggb);
    for (const Landing& l : L == 0 ? zero : one)
      raw.samples16[static_cast<size_t>(l.row + 1) * 12 + 2 + l.col] = static_cast<quint16>(1000 + 10 * l.row + l.col);
    OwnedSlice floats(16, PIXEL_FLOAT4), plane3(16, PIXEL_FLOAT1);
    std::fill(plane3.floats(), plane3.floats() + 256, 77.0f);
    const float black[4] = {0, 0, 0, 0};
    fr2slice(src, QSize(12, 8), rggb, 4, L, QRect(0, 0, 16, 16), &*floats, &*plane3, black);
    for (const Landing& l : L == 0 ? zero : one) {
      SCOPED_TRACE(testing::Message() << l.row << "," << l.col);
      const float expected = 1000.0f + 10 * l.row + l.col;
      const float* px = floats.floats() + 4 * (l.r * 16 + l.c);
      for (int k = 0; k < 4; ++k) EXPECT_EQ(px[k], k == colourAt(rggb, l.r, l.c) ? expected : 0.0f);
      EXPECT_EQ(plane3.floats()[l.r * 16 + l.c], expected);
    }
    // Positions no sample reaches hold 0 in both planes, whatever they held.
    EXPECT_EQ(plane3.floats()[15 * 16 + 15], 0.0f);
    EXPECT_EQ(floats.floats()[4 * (15 * 16 + 15)], 0.0f);
  }
}

TEST(RotatedLayout, SamplesAtOrBelowBlackGiveZeroAndNoRowsOnlyClear) {
  DecodedRaw raw;
  raw.make16(8, 4, 0, 0, 500);
  const raw_source_t src = kmo_rawSourceOf(&raw, rggb);
  OwnedSlice floats(16, PIXEL_FLOAT4);
  const float black[4] = {600, 400, 600, 400};
  fr2slice(src, QSize(8, 4), rggb, 4, 0, QRect(0, 0, 16, 16), &*floats, nullptr, black);
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 16; ++c) {
      const float* px = floats.floats() + 4 * (r * 16 + c);
      const int k = colourAt(rggb, r, c);
      ASSERT_TRUE(px[k] == 0.0f || px[k] == 100.0f);
      if (px[k] == 100.0f) {
        ASSERT_EQ(k % 2, 1);
      }
    }
  std::fill(floats.floats(), floats.floats() + 16 * 16 * 4, 9.0f);
  raw.imgdata.sizes.top_margin = 2;  // R = 0
  fr2slice(kmo_rawSourceOf(&raw, rggb), QSize(8, 4), rggb, 4, 0, QRect(0, 0, 16, 16), &*floats, nullptr, black);
  for (int i = 0; i < 16 * 16 * 4; ++i) ASSERT_EQ(floats.floats()[i], 0.0f);
}

TEST(LinInterpolate, TableWeightsAndWrapOfThePatternRows) {
  code_item_t table[16][16];
  fill_codes(table, 100, rggb);
  // Red at (0, 0): greens at the four edges weigh 2, blues at the corners 1;
  // row -1 reads pattern row 7 (blue-green), so the corners above are blue.
  const code_item_t& red = table[0][0];
  EXPECT_EQ(red.colour, 0);
  EXPECT_EQ(red.count, 8);
  EXPECT_EQ(red.entries[0].offset, -101);
  EXPECT_EQ(red.entries[0].colour, 2);
  EXPECT_EQ(red.entries[0].weight, 1.0f);
  EXPECT_EQ(red.entries[1].colour, 1);
  EXPECT_EQ(red.entries[1].weight, 2.0f);
  EXPECT_FLOAT_EQ(red.factors[1], 1.0f / 8);
  EXPECT_FLOAT_EQ(red.factors[2], 1.0f / 4);
  EXPECT_EQ(red.factors[0], 1.0f);
  EXPECT_EQ(red.factors[3], 0.0f);  // no fourth colour around: interpolates to 0
}

// An 8 x 8 slice of a layout with W = 8 and F = 4: row 0 holds no layout
// pixel, row 3 covers columns 0 to 5 and row 5 columns 2 to 6.
TEST(LinInterpolate, InnerCodesRoundRingCodesTruncateAndUnreachedRowsStayUntouched) {
  OwnedSlice floats(8, PIXEL_FLOAT4), codes(8, PIXEL_BYTE4);
  std::mt19937 rng(3);
  for (int i = 0; i < 8 * 8 * 4; ++i) floats.floats()[i] = static_cast<float>(rng() % 4000) + 0.25f * (rng() % 4);
  const std::vector<uchar> before = floats.copy();
  std::memset(codes->data, 0xCD, codes.bytes());
  std::vector<uchar> table(65536);
  for (int v = 0; v < 65536; ++v) table[v] = static_cast<uchar>(v % 251);
  const QRect outer(0, 0, 8, 8), inner(0, 0, 8, 8);
  code_histogram_t hist;
  border_interpolate(1, 8, outer, 4, rggb, 4, &*floats, &*codes, inner, hist.bins.data(), table.data());
  code_item_t cells[16][16];
  fill_codes(cells, 8, rggb);
  lin_interpolate_area(cells, 8, outer, 4, &*floats, &*codes, inner, hist.bins.data(), table.data());

  const float* was = reinterpret_cast<const float*>(before.data());
  const auto at = [&](int x, int y) { return floats.floats() + 4 * (y * 8 + x); };
  const auto code = [&](int x, int y) { return static_cast<const uchar*>(codes->data) + 4 * (y * 8 + x); };
  for (int x = 0; x < 8; ++x) {
    for (int k = 0; k < 4; ++k) EXPECT_EQ(at(x, 0)[k], was[4 * x + k]) << "row 0 is outside the layout";
    EXPECT_EQ(code(x, 0)[0], 0xCD);
  }
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const int f = colourAt(rggb, y, x);
      EXPECT_EQ(at(x, y)[f], was[4 * (y * 8 + x) + f]) << "own colour changed at " << x << "," << y;
    }
  // Inside the ring, row 5: columns 2..5 are interpolated (rounded codes),
  // column 1 lies left of the layout and keeps its data and code.
  for (int x = 2; x <= 5; ++x)
    for (int k = 0; k < 4; ++k)
      EXPECT_EQ(code(x, 5)[k], table[static_cast<int>(std::nearbyint(at(x, 5)[k]))]) << x << " " << k;
  for (int k = 0; k < 4; ++k) EXPECT_EQ(at(1, 5)[k], was[4 * (5 * 8 + 1) + k]);
  EXPECT_EQ(code(1, 5)[0], 0xCD);
  // Ring pixels of a reached row: truncated codes.
  for (int k = 0; k < 4; ++k) EXPECT_EQ(code(0, 3)[k], table[static_cast<int>(at(0, 3)[k])]) << k;
}

// A rotated file of F = 40 (L = 1) with random samples, converted through
// the whole road over a grid of small slices.
class RotatedFileTest : public kmo::test::ProcessorFixture {
 protected:
  void SetUp() override {
    ProcessorFixture::SetUp();
    p->identity.filters = rggb;
    p->identity.colors = 3;
    raw.make16(44, 160, 4, 0);
    raw.imgdata.identity.filters = rggb;
    raw.internal_output_params.fuji_width = 40;
    raw.unpacker_data.fuji_layout = 1;
    raw.imgdata.sizes.image_width = 118;
    std::mt19937 rng(2);
    for (quint16& s : raw.samples16) s = static_cast<quint16>(200 + rng() % 16000);
    SubImage_sliced& s = p->images[0].sliced;
    s.descr = sliced_descr_t(0, false, 64, 118, 118, 1.0f);
    const int n = s.descr.tileCount();
    ASSERT_EQ(s.planes[PLANE_FLOAT].allocate_std(p->sliceMemory, 64, n, PIXEL_FLOAT4), 0);
    ASSERT_EQ(s.planes[PLANE_CODES].allocate_std(p->sliceMemory, 64, n, PIXEL_BYTE4), 0);
    ASSERT_EQ(s.planes[PLANE_RAW].allocate_std(p->sliceMemory, 64, n, PIXEL_FLOAT1), 0);
    for (int plane : {PLANE_FLOAT, PLANE_CODES, PLANE_RAW})
      for (const data_slice_t& slice : s.planes[plane].slices)
        std::memset(slice.data, 0xCD, static_cast<size_t>(slice.size) * slice.rowBytes());
  }
};

TEST_F(RotatedFileTest, NothingOfAnEarlierFileShowsAndHistogramsDoNotDependOnThreads) {
  float black[4] = {100, 100, 100, 100};
  const code_histogram_t serial = serialEqualsParallel([&] { return p->fr2slices(&raw, black, true); });
  quint64 total = 0;
  for (const auto& bin : serial.bins) total += bin.c[0];
  EXPECT_GT(total, 0u);

  const SubImage_sliced& s = p->images[0].sliced;
  for (int i = 0; i < s.descr.tileCount(); ++i) {
    const data_slice_t& codes = s.planes[PLANE_CODES].slices.at(i);
    const data_slice_t& plane3 = s.planes[PLANE_RAW].slices.at(i);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        ASSERT_NE(codes.row<quint32>(y)[x], 0xCDCDCDCDu) << "tile " << i << " " << x << "," << y;
        const float v = plane3.row<float>(y)[x];
        ASSERT_TRUE(v >= 0.0f && v <= 65535.0f) << "tile " << i << " " << x << "," << y;
      }
  }
}

TEST_F(RotatedFileTest, RefusesAFileWithoutOneColourData) {
  raw.imgdata.raw.raw_image = nullptr;
  float black[4] = {};
  EXPECT_EQ(p->fr2slices(&raw, black, false), 3);
}

}  // namespace
}  // namespace processing_raw_processor_rotated_test
