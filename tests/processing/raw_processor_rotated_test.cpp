#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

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

// The index of the first byte where two buffers differ, or -1.
long firstDifference(const void* a, const void* b, size_t bytes) {
  const uchar* x = static_cast<const uchar*>(a);
  const uchar* y = static_cast<const uchar*>(b);
  for (size_t i = 0; i < bytes; ++i)
    if (x[i] != y[i]) return static_cast<long>(i);
  return -1;
}

// A sensor, the tile of the layout a slice covers and the slice sides.
struct PlacementCase {
  const char* name;
  int L, F, rawWidth, rawHeight, left, top;
  QRect outer;
  int side, planeSide;
};

TEST(RotatedLayout, EverySliceFloatIsTheMappedSampleOrZeroWhateverTheSliceHeld) {
  const PlacementCase cases[] = {
      {"whole layout, one row per sample pair", 1, 12, 18, 40, 3, 1, QRect(0, 0, 48, 48), 48, 48},
      {"whole layout, two samples per row", 0, 13, 30, 24, 2, 0, QRect(0, 0, 48, 48), 48, 48},
      {"inner tile", 1, 12, 18, 40, 3, 1, QRect(10, 8, 16, 16), 16, 16},
      {"inner tile", 0, 13, 30, 24, 2, 0, QRect(9, 14, 16, 16), 16, 16},
      {"last tile, smaller than its slice", 0, 13, 30, 24, 2, 0, QRect(24, 24, 11, 7), 16, 16},
      {"last tile, smaller than its slice", 1, 12, 18, 40, 3, 1, QRect(21, 20, 9, 13), 16, 16},
      {"buffer narrower than the sensor", 1, 20, 14, 30, 4, 0, QRect(0, 0, 32, 32), 32, 32},
      {"buffer narrower than the sensor", 0, 20, 26, 12, 1, 0, QRect(0, 0, 32, 32), 32, 32},
      {"one-float plane smaller", 0, 13, 30, 24, 2, 0, QRect(4, 4, 32, 32), 32, 20},
      {"one-float plane larger", 1, 12, 18, 40, 3, 1, QRect(6, 2, 16, 16), 16, 24},
      {"tile beyond the sensor", 1, 12, 18, 40, 3, 1, QRect(100, 100, 16, 16), 16, 16},
      {"tile left of the sensor's top corner", 1, 20, 24, 44, 2, 2, QRect(0, 0, 8, 8), 8, 8},
      {"tile left of the sensor's left corner", 0, 20, 42, 20, 2, 0, QRect(0, 0, 8, 8), 8, 8},
  };
  const float black[4] = {100, 50, 120, 60};
  std::mt19937 rng(5);
  for (const PlacementCase& t : cases) {
    SCOPED_TRACE(testing::Message() << t.name << ", L " << t.L);
    DecodedRaw raw;
    raw.make16(t.rawWidth, t.rawHeight, t.left, t.top);
    for (quint16& v : raw.samples16) v = static_cast<quint16>(rng() % 16000);
    const raw_source_t src = kmo_rawSourceOf(&raw, rggb);
    const QSize rawSize(t.rawWidth, t.rawHeight);

    // Every sample the sensor has, placed by the forward mapping.
    std::vector<float> floats(static_cast<size_t>(t.side) * t.side * 4, 0.0f);
    std::vector<float> plane(static_cast<size_t>(t.planeSide) * t.planeSide, 0.0f);
    const int R = t.rawHeight - 2 * t.top;
    const int E = t.left & ~1;
    const int columns = std::min(t.L == 0 ? 2 * t.F : t.F, t.rawWidth - E);
    for (int row = 0; row < R; ++row)
      for (int col = 0; col < columns; ++col) {
        int r, c;
        kmo_rotatedPosition(t.F, t.L, row, col, r, c);
        if (!t.outer.contains(c, r)) continue;
        const int x = c - t.outer.left(), y = r - t.outer.top();
        const int k = colourAt(rggb, r, c);
        const float s = raw.samples16[static_cast<size_t>(row + t.top) * t.rawWidth + E + col];
        const float v = s > black[k] ? s - black[k] : 0.0f;
        if (x < t.side && y < t.side) floats[(static_cast<size_t>(y) * t.side + x) * 4 + k] = v;
        if (x < t.planeSide && y < t.planeSide) plane[static_cast<size_t>(y) * t.planeSide + x] = v;
      }

    // Both slices lie in buffers with a guard of stale bytes behind them.
    constexpr size_t guard = 4096;
    const size_t floatBytes = floats.size() * sizeof(float), planeBytes = plane.size() * sizeof(float);
    std::vector<uchar> floatMemory(floatBytes + guard, 0xCD), planeMemory(planeBytes + guard, 0xCD);
    data_slice_t S2, plane3;
    S2.size = t.side, S2.type = PIXEL_FLOAT4, S2.data = floatMemory.data();
    plane3.size = t.planeSide, plane3.type = PIXEL_FLOAT1, plane3.data = planeMemory.data();
    fr2slice(src, rawSize, rggb, t.F, t.L, t.outer, &S2, &plane3, black);
    EXPECT_EQ(firstDifference(S2.data, floats.data(), floatBytes), -1) << "four-float slice";
    EXPECT_EQ(firstDifference(plane3.data, plane.data(), planeBytes), -1) << "one-float plane";
    const std::vector<uchar> untouched(guard, 0xCD);
    EXPECT_EQ(firstDifference(floatMemory.data() + floatBytes, untouched.data(), guard), -1) << "behind the slice";
    EXPECT_EQ(firstDifference(planeMemory.data() + planeBytes, untouched.data(), guard), -1) << "behind the plane";
  }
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

// The inline rounding of levels gives what std::nearbyint gives: every
// eighth of a level over the whole range, halves either way, the floats
// right beside the halves and the ends.
TEST(LinInterpolate, NearestLevelIsNearbyintOverTheWholeRange) {
  std::vector<float> levels = {0.0f, std::nextafter(0.0f, 1.0f), 0.49999997f, 65534.5f, 65535.0f};
  for (int eighths = 0; eighths <= 65535 * 8; eighths++) levels.push_back(eighths / 8.0f);
  for (int whole = 0; whole < 65535; whole += 97) {
    const float half = whole + 0.5f;
    levels.push_back(std::nextafter(half, 0.0f));
    levels.push_back(std::nextafter(half, 65536.0f));
  }
  int wrong = 0;
  for (float v : levels)
    if (kmo_nearestLevel(v) != static_cast<int>(std::nearbyint(v)) && wrong++ < 5) ADD_FAILURE() << v;
  EXPECT_EQ(wrong, 0);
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

// Slices of a layout with W = 40 and F = 14 whose pixels hold data of
// their own: the codes the two passes leave are the same over a slice that
// held earlier codes as over a cleared one.
TEST(LinInterpolate, CodesOfEarlierDataNeverShowThroughAroundThePasses) {
  struct Case {
    const char* name;
    QRect outer;
    int side;
    unsigned ring;
  };
  const Case cases[] = {
      {"top left tile, corners outside the layout", QRect(0, 0, 16, 16), 16, 1},
      {"tile on the layout's middle", QRect(12, 12, 16, 16), 16, 1},
      {"tile holding the layout's left point", QRect(0, 6, 16, 16), 16, 1},
      {"last tile, smaller than its slice", QRect(32, 30, 8, 10), 16, 1},
      {"tile whose rows the layout hardly covers", QRect(24, 0, 16, 4), 16, 1},
      {"whole layout in one slice", QRect(0, 0, 40, 40), 48, 1},
      {"wider ring", QRect(12, 12, 16, 16), 16, 3},
  };
  const int W = 40, F = 14;
  std::vector<uchar> table(65536);
  for (int v = 0; v < 65536; ++v) table[v] = static_cast<uchar>(1 + v % 250);  // code 0 only where cleared
  std::mt19937 rng(9);
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    OwnedSlice floats(t.side, PIXEL_FLOAT4);
    for (int i = 0; i < t.side * t.side * 4; ++i) floats.floats()[i] = static_cast<float>(rng() % 6000);
    const std::vector<uchar> before = floats.copy();
    const QRect inner(2, 2, t.outer.width() - 4, t.outer.height() - 4);
    code_item_t cells[16][16];
    fill_codes(cells, t.side, rggb);

    OwnedSlice cleared(t.side, PIXEL_BYTE4), stale(t.side, PIXEL_BYTE4);
    std::memset(stale->data, 0xCD, stale.bytes());
    code_histogram_t clearedHist, staleHist;
    border_interpolate(t.ring, W, t.outer, F, rggb, 4, &*floats, &*cleared, inner, clearedHist.bins.data(),
                       table.data());
    lin_interpolate_area(cells, W, t.outer, F, &*floats, &*cleared, inner, clearedHist.bins.data(), table.data());

    std::memcpy(floats->data, before.data(), before.size());
    clear_unreached_codes(t.ring, W, t.outer, F, &*floats, &*stale);
    border_interpolate(t.ring, W, t.outer, F, rggb, 4, &*floats, &*stale, inner, staleHist.bins.data(),
                       table.data());
    lin_interpolate_area(cells, W, t.outer, F, &*floats, &*stale, inner, staleHist.bins.data(), table.data());

    const long at = firstDifference(stale->data, cleared->data, stale.bytes());
    EXPECT_EQ(at, -1) << "pixel " << (at / 4) % t.side << "," << at / 4 / t.side;
    EXPECT_TRUE(staleHist == clearedHist);
  }
}

// Without float samples neither pass runs, so every code of the slice, in
// the rows given, is cleared: no float slice at all, or one whose memory
// was never allocated.
TEST(LinInterpolate, WithoutFloatSamplesEveryCodeIsCleared) {
  const int side = 16;
  data_slice_t unallocated;
  unallocated.type = PIXEL_FLOAT4;
  unallocated.size = side;
  const data_slice_t* const cases[] = {nullptr, &unallocated};
  for (const data_slice_t* floats : cases) {
    SCOPED_TRACE(floats ? "unallocated floats" : "no floats");
    OwnedSlice codes(side, PIXEL_BYTE4);
    std::memset(codes->data, 0xCD, codes.bytes());
    clear_unreached_codes(1, 40, QRect(12, 12, side, side), 14, floats, &*codes, 3, 9);
    const uchar* bytes = static_cast<const uchar*>(codes->data);
    for (int i = 0; i < side; ++i)
      for (int b = 0; b < 4 * side; ++b)
        ASSERT_EQ(bytes[i * 4 * side + b], (i >= 3 && i < 9) ? 0 : 0xCD) << "row " << i << " byte " << b;
  }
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

TEST_F(RotatedFileTest, PlanesThatHeldAnEarlierFileConvertExactlyAsClearedOnes) {
  SubImage_sliced& s = p->images[0].sliced;
  const int planes[] = {PLANE_FLOAT, PLANE_CODES, PLANE_RAW};
  for (int L : {0, 1}) {
    SCOPED_TRACE(testing::Message() << "L " << L);
    raw.unpacker_data.fuji_layout = L;
    float black[4] = {300, 200, 300, 200};
    std::vector<std::vector<uchar>> expected;
    code_histogram_t histogram;
    for (int fill : {0x00, 0xCD}) {
      for (int plane : planes)
        for (const data_slice_t& slice : s.planes[plane].slices)
          std::memset(slice.data, fill, static_cast<size_t>(slice.size) * slice.rowBytes());
      ASSERT_EQ(p->fr2slices(&raw, black, true), 0);
      std::vector<std::vector<uchar>> got;
      for (int plane : planes)
        for (const data_slice_t& slice : s.planes[plane].slices) {
          const uchar* d = static_cast<const uchar*>(slice.data);
          got.emplace_back(d, d + static_cast<size_t>(slice.size) * slice.rowBytes());
        }
      if (fill == 0x00) {
        expected = got;
        histogram = p->images[0].histogram;
        continue;
      }
      ASSERT_EQ(got.size(), expected.size());
      for (size_t i = 0; i < got.size(); ++i) {
        const long at = firstDifference(got[i].data(), expected[i].data(), got[i].size());
        EXPECT_EQ(at, -1) << "plane " << planes[i / s.descr.tileCount()] << " tile " << i % s.descr.tileCount();
      }
      EXPECT_TRUE(p->images[0].histogram == histogram);
    }
  }
}

// The bytes of every slice of the planes of image 0.
template <typename Planes>
std::vector<std::vector<uchar>> planeBytes(const SubImage_sliced& s, const Planes& planes) {
  std::vector<std::vector<uchar>> bytes;
  for (int plane : planes)
    for (const data_slice_t& slice : s.planes[plane].slices) {
      const uchar* d = static_cast<const uchar*>(slice.data);
      bytes.emplace_back(d, d + static_cast<size_t>(slice.size) * slice.rowBytes());
    }
  return bytes;
}

// A rotated sensor and the slices of its upright layout.
struct BandCase {
  const char* name;
  int L, F, rawWidth, rawHeight, left, top, W, side;
  bool rawPlane;
};

// On several workers the slices are cut into bands of rows; the planes and
// the histogram are those of one worker, which converts each slice whole,
// to the byte: grids whose corner tiles lie outside the diamond and whose
// edge tiles hold its tips, odd sensor and layout sizes, slice sides whose
// bands have an odd number of rows and a shorter last band, both layouts,
// the one-float plane on and off. Each run starts from other stale bytes.
using RotatedBands = kmo::test::ProcessorFixture;

TEST_F(RotatedBands, ManyWorkersGiveTheOneWorkerPlanesAndHistogram) {
  const BandCase cases[] = {
      {"5 x 5 tiles, bands of 2 rows", 1, 40, 44, 160, 4, 0, 118, 40, true},
      {"3 x 3 tiles, bands of 3 rows, the last of 1", 0, 31, 66, 152, 2, 1, 181, 88, true},
      {"2 x 2 tiles, odd sensor, bands of 4 rows", 1, 37, 41, 151, 3, 0, 113, 112, false},
      {"3 x 3 tiles, sensor wider than the buffer", 0, 45, 70, 91, 2, 0, 135, 64, false},
      {"one slice", 1, 20, 22, 60, 2, 0, 50, 72, true},
  };
  const int planes[] = {PLANE_FLOAT, PLANE_CODES, PLANE_RAW};
  std::mt19937 rng(4);
  for (const BandCase& t : cases) {
    SCOPED_TRACE(testing::Message() << t.name << ", L " << t.L << (t.rawPlane ? ", one-float plane" : ""));
    p->images[0].sliced.release(p->sliceMemory);
    p = std::make_unique<KMO_RawProcessor>(&prefs);
    p->sliceMemory.sliceSize = t.side;
    raw.make16(t.rawWidth, t.rawHeight, t.left, t.top);
    for (quint16& v : raw.samples16) v = static_cast<quint16>(rng() % 16384);
    raw.imgdata.identity.filters = rggb;
    raw.internal_output_params.fuji_width = static_cast<ushort>(t.F);
    raw.unpacker_data.fuji_layout = static_cast<ushort>(t.L);
    raw.imgdata.sizes.image_width = static_cast<ushort>(t.W);
    SubImage_sliced& s = p->images[0].sliced;
    s.descr = sliced_descr_t(t.F, false, t.side, t.W, t.W, 1.0f);
    const int n = s.descr.tileCount();
    ASSERT_EQ(s.planes[PLANE_FLOAT].allocate_std(p->sliceMemory, t.side, n, PIXEL_FLOAT4), 0);
    ASSERT_EQ(s.planes[PLANE_CODES].allocate_std(p->sliceMemory, t.side, n, PIXEL_BYTE4), 0);
    if (t.rawPlane) {
      ASSERT_EQ(s.planes[PLANE_RAW].allocate_std(p->sliceMemory, t.side, n, PIXEL_FLOAT1), 0);
    }
    float black[4] = {300, 200, 310, 210};
    std::vector<std::vector<uchar>> one;
    code_histogram_t oneHistogram;
    for (int workers : {1, 8}) {
      for (int plane : planes)
        for (const data_slice_t& slice : s.planes[plane].slices)
          std::memset(slice.data, workers == 1 ? 0x00 : 0xCD, static_cast<size_t>(slice.size) * slice.rowBytes());
      KMO_RawProcessor::setMaxParallel(workers);
      ASSERT_EQ(p->fr2slices(&raw, black, t.rawPlane), 0);
      const std::vector<std::vector<uchar>> got = planeBytes(s, planes);
      if (workers == 1) {
        one = got;
        oneHistogram = p->images[0].histogram;
        continue;
      }
      ASSERT_EQ(got.size(), one.size());
      for (size_t i = 0; i < got.size(); ++i) {
        const long at = firstDifference(got[i].data(), one[i].data(), got[i].size());
        EXPECT_EQ(at, -1) << "plane " << planes[i / n] << " tile " << i % n << " byte " << at;
      }
      EXPECT_TRUE(p->images[0].histogram == oneHistogram);
    }
  }
}

// The road lays a rotated sensor out upright and converts it; the plane of
// one float a sample is filled and stamped with the others only when the
// GPU's rotated rendering asks for it.
TEST_F(RotatedFileTest, TheRoadFillsThePerSamplePlaneOnlyForTheRotatedRendering) {
  p->fujiWidth = 40;
  p->sizes.image_width = 118;
  p->sizes.image_height = 118;
  for (quint32 flags : {quint32(KIND_ROTATED3), quint32(KIND_ROTATED4), 0u}) {
    SCOPED_TRACE(flags);
    SubImage_sliced& s = p->images[0].sliced;
    s.release(p->sliceMemory);
    p->procData.flags = flags;
    EXPECT_GE(p->allocateSlicedData(&raw), 1.0f);
    const int n = s.descr.tileCount();
    EXPECT_EQ(n, 9);  // 118 pixels a side in tiles of 64
    EXPECT_FLOAT_EQ(s.descr.angle, 45.0f);
    EXPECT_EQ(s.planes[PLANE_CODES].slices.size(), n);
    EXPECT_EQ(s.planes[PLANE_FLOAT].slices.size(), n);
    EXPECT_NE(s.planes[PLANE_CODES].generation, 0u);
    EXPECT_EQ(s.planes[PLANE_FLOAT].generation, s.planes[PLANE_CODES].generation);
    if (flags) {
      ASSERT_EQ(s.planes[PLANE_RAW].slices.size(), n);
      EXPECT_EQ(s.planes[PLANE_RAW].generation, s.planes[PLANE_CODES].generation);
    } else {
      EXPECT_TRUE(s.planes[PLANE_RAW].slices.isEmpty());
      EXPECT_EQ(s.planes[PLANE_RAW].generation, 0u);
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
