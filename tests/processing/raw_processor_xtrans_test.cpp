#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "processing/kernels/xtrans_kernels.h"
#include "processing/raw_processor.h"
#include "processing/raw_source.h"
#include "tests/support/processing/processor_fixture.h"
#include "tests/support/processing/slice_fixtures.h"
#include "vocab/cpu_features.h"
#include "vocab/kmo_prefs.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace processing_raw_processor_xtrans_test {

namespace {

// G G R G G B / G G B G G R / B R G R B G / G G B G G R / G G R G G B / R B G B R G
constexpr char xtrans[6][6] = {{1, 1, 0, 1, 1, 2}, {1, 1, 2, 1, 1, 0}, {2, 0, 1, 0, 2, 1},
                               {1, 1, 2, 1, 1, 0}, {1, 1, 0, 1, 1, 2}, {0, 2, 1, 2, 0, 1}};

TEST(XTransWeights, CornersWeighTwiceAsMuchAsEdges) {
  lin_coeffs2_t coeffs[36];
  fujixt_lin_interpolate_coeffs(xtrans, coeffs);
  // Red (0, 2): blue at the corners (-1, -1) and (-1, +1) and the edge (+1, 0).
  const lin_coeffs2_t& red = coeffs[2];
  EXPECT_EQ(red.colour, 0);
  EXPECT_EQ(red.weights[4][0], 1.0f);
  EXPECT_FLOAT_EQ(red.weights[0][2], 0.4f);
  EXPECT_FLOAT_EQ(red.weights[2][2], 0.4f);
  EXPECT_FLOAT_EQ(red.weights[7][2], 0.2f);
  for (int n : {1, 3, 4, 5, 6, 8}) EXPECT_EQ(red.weights[n][2], 0.0f) << n;

  // A green with red only at its left and right edges.
  char stripes[6][6];
  std::memset(stripes, 1, sizeof stripes);
  stripes[0][0] = stripes[0][2] = stripes[0][4] = 0;
  fujixt_lin_interpolate_coeffs(stripes, coeffs);
  const lin_coeffs2_t& green = coeffs[1];
  EXPECT_EQ(green.weights[3][0], 0.5f);
  EXPECT_EQ(green.weights[5][0], 0.5f);
  for (int n = 0; n < 9; ++n) EXPECT_EQ(green.weights[n][2], 0.0f) << "no blue around: 0";
}

TEST(XTransBlack, MeanOfTheColoursBlackLevels) {
  const float black[4] = {100, 200, 300, 1000};
  EXPECT_EQ(kmo_xtransBlack(black, 3), 200.0f);
  EXPECT_EQ(kmo_xtransBlack(black, 0), 0.0f);
}

// An edge slice converts only its top-left part: the rest holds zeros and
// level-0 codes whatever the slice's memory held before, and the converted
// part is the same as in a cleared slice.
TEST(XTransFullSlice, TheSliceOutsideTheConvertedPartIsClearedWhateverItHeld) {
  constexpr int S = 16, w = 11, h = 7;
  std::vector<quint16> image(size_t(w) * h);
  for (size_t i = 0; i < image.size(); ++i) image[i] = quint16(300 + (i * 37) % 900);
  raw_source_t src;
  src.filters = 9;
  src.pitch = w * sizeof(quint16);
  src.mono16 = image.data();
  uchar table[65536];
  for (int i = 0; i < 65536; ++i) table[i] = uchar(7 + i / 257);

  struct slices_t {
    std::vector<float> raw = std::vector<float>(S * S), floats = std::vector<float>(S * S * 4);
    std::vector<uchar> codes = std::vector<uchar>(S * S * 4);
    data_slice_t rawPlane, floatPlane, codePlane;
    explicit slices_t(uchar fill) {
      std::memset(raw.data(), fill, raw.size() * sizeof(float));
      std::memset(floats.data(), fill, floats.size() * sizeof(float));
      std::memset(codes.data(), fill, codes.size());
      rawPlane = {SLICE_USED, PIXEL_FLOAT1, S, 0, raw.data()};
      floatPlane = {SLICE_USED, PIXEL_FLOAT4, S, 0, floats.data()};
      codePlane = {SLICE_USED, PIXEL_BYTE4, S, 0, codes.data()};
    }
  };
  slices_t cleared(0), dirty(0xAB);
  for (slices_t* s : {&cleared, &dirty}) {
    std::vector<hist_t<4>> bins(256);
    kmo_xtransFullSlice(src, xtrans, QRect(0, 0, w, h), QSize(w, h), &s->rawPlane, &s->floatPlane,
                        &s->codePlane, 100.0f, QRect(0, 0, w, h), bins.data(), table);
  }
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      const size_t at = (size_t(y) * S + x) * 4;
      const bool converted = x < w && y < h;
      for (int k = 0; k < 4; ++k) {
        ASSERT_EQ(dirty.floats[at + k], converted ? cleared.floats[at + k] : 0.0f) << x << "," << y;
        ASSERT_EQ(dirty.codes[at + k], converted ? cleared.codes[at + k] : table[0]) << x << "," << y;
      }
    }
}

class XTransTest : public kmo::test::ProcessorFixture {
 protected:
  void SetUp() override {
    ProcessorFixture::SetUp();
    raw.imgdata.identity.filters = 9;
    raw.imgdata.identity.colors = 3;
    std::memcpy(raw.imgdata.identity.xtrans, xtrans, sizeof xtrans);
  }
  void layout(int W, int H, bool half) {
    SubImage_sliced& s = p->images[0].sliced;
    s.descr = sliced_descr_t(0, false, 64, W, H, 1.0f);
    const int n = s.descr.tileCount();
    const int side = half ? 32 : 64;
    ASSERT_EQ(s.planes[PLANE_FLOAT].allocate_std(p->sliceMemory, side, n, PIXEL_FLOAT4), 0);
    ASSERT_EQ(s.planes[PLANE_CODES].allocate_std(p->sliceMemory, side, n, PIXEL_BYTE4), 0);
    if (!half) {
      ASSERT_EQ(s.planes[PLANE_RAW].allocate_std(p->sliceMemory, 64, n, PIXEL_FLOAT1), 0);
    }
  }
  const float* pixel(int i, int x, int y) const {
    return p->images[0].sliced.planes[PLANE_FLOAT].slices.at(i).row<float>(y) + 4 * x;
  }
};

TEST_F(XTransTest, HalfSizeTakesTheLaterCellAndFillsAllGreenBlocksFromTheirNeighbours) {
  raw.make16(20, 16, 2, 1);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 18; ++x) raw.at16(y, x) = static_cast<quint16>(1000 + 100 * y + x);
  layout(14, 12, true);  // seven output columns: pixel 6 is the last
  float black[4] = {10, 10, 10, 10};
  ASSERT_EQ(p->fxt2slices(&raw, black, true), 0);
  const auto level = [&](int y, int x) { return static_cast<float>(raw.at16(y, x)) - 10.0f; };
  // Block (0, 2..3): red (0, 2), blue (1, 2), greens (0, 3) and (1, 3).
  EXPECT_EQ(pixel(0, 1, 0)[0], level(0, 2));
  EXPECT_EQ(pixel(0, 1, 0)[1], level(1, 3));
  EXPECT_EQ(pixel(0, 1, 0)[2], level(1, 2));
  EXPECT_EQ(pixel(0, 1, 0)[3], 0.0f);
  // All-green blocks on output rows 0 and 3: pixel 0 copies its right
  // neighbour, pixel 3 takes the mean of both; pixel 6, the row's last, copies its left one.
  for (int d : {0, 3}) {
    SCOPED_TRACE(d);
    EXPECT_EQ(pixel(0, 0, d)[1], level(2 * d + 1, 1));
    EXPECT_EQ(pixel(0, 0, d)[0], pixel(0, 1, d)[0]);
    EXPECT_EQ(pixel(0, 0, d)[2], pixel(0, 1, d)[2]);
    EXPECT_EQ(pixel(0, 3, d)[0], (pixel(0, 2, d)[0] + pixel(0, 4, d)[0]) * 0.5f);
    EXPECT_EQ(pixel(0, 3, d)[2], (pixel(0, 2, d)[2] + pixel(0, 4, d)[2]) * 0.5f);
    EXPECT_EQ(pixel(0, 6, d)[0], pixel(0, 5, d)[0]);
    EXPECT_EQ(pixel(0, 6, d)[2], pixel(0, 5, d)[2]);
  }
  // Output row 1 has no all-green blocks: nothing is filled.
  EXPECT_EQ(pixel(0, 0, 1)[0], level(2, 1));
}

TEST_F(XTransTest, FullSizeInterpolatesWithTheWeightsAndNeverCountsTheFirstRow) {
  raw.make16(124, 30, 0, 0);
  std::mt19937 rng(7);
  for (quint16& s : raw.samples16) s = static_cast<quint16>(rng() % 20000);
  layout(120, 24, false);  // slices side by side
  float black[4] = {50, 50, 50, 0};
  const code_histogram_t serial = serialEqualsParallel([&] { return p->fxt2slices(&raw, black, false); });

  const auto level = [&](int y, int x) { return std::max(0.0f, static_cast<float>(raw.at16(y, x)) - 50.0f); };
  lin_coeffs2_t coeffs[36];
  fujixt_lin_interpolate_coeffs(xtrans, coeffs);
  for (int y = 1; y < 23; ++y)
    for (int x = 1; x < 35; ++x) {
      const lin_coeffs2_t& rec = coeffs[(y % 6) * 6 + x % 6];
      for (int k = 0; k < 3; ++k) {
        float sum = 0.0f;
        for (int n = 0; n < 9; ++n) sum += level(y - 1 + n / 3, x - 1 + n % 3) * rec.weights[n][k];
        ASSERT_EQ(pixel(0, x, y)[k], sum) << x << "," << y << " colour " << k;
      }
    }
  // Ring pixel (0, 0), green: its own sample; red and blue the means of the
  // window's cells inside the slice.
  EXPECT_EQ(pixel(0, 0, 0)[1], level(0, 0));
  EXPECT_EQ(pixel(0, 0, 0)[0], 0.0f);  // no red in rows 0..1, columns 0..1
  EXPECT_EQ(pixel(0, 5, 0)[0], level(1, 5));

  const sliced_descr_t& descr = p->images[0].sliced.descr;
  ASSERT_GT(descr.tileCount(), 1);
  quint64 expected = 0;
  for (int i = 0; i < descr.tileCount(); ++i) {
    const QRect inner = descr.innerRects.at(i);
    const QSize size = descr.tileSizes.at(i);
    const int rows = std::min(inner.bottom(), size.height() - 1) - std::max(inner.top(), 1);
    const int cols = std::min(inner.right(), size.width()) - std::max(inner.left(), 0);
    expected += static_cast<quint64>(rows) * cols;
  }
  for (int k = 0; k < 3; ++k) {
    quint64 total = 0;
    for (const auto& bin : serial.bins) total += bin.c[k];
    EXPECT_EQ(total, expected) << k;
  }
}

// On several workers the slices are cut into bands of rows; the planes and
// the histogram are those of one worker, which converts each slice whole,
// to the byte: half and full size, both interpolation kernels, slice sides
// whose bands have an odd number of rows and a shorter last band, edge tiles
// smaller than their slices. Each run starts from the same stale bytes (the
// one-float plane keeps them beside the converted part).
TEST_F(XTransTest, ManyWorkersGiveTheOneWorkerPlanesAndHistogram) {
  kmo::test::Avx2Switch avx2;
  struct Case {
    const char* name;
    int W, H, side;
    bool half;
  };
  const Case cases[] = {
      {"3 x 2 tiles, bands of 2 rows", 150, 84, 64, false},
      {"bands of 3 rows, the last of 1", 162, 96, 88, false},
      {"one slice, bands of 2 rows", 36, 30, 40, false},
      {"half size, bands of 1 row", 150, 84, 64, true},
      {"half size, bands of 3 rows, the last of 2", 270, 180, 136, true},
  };
  std::mt19937 rng(8);
  for (const Case& t : cases)
    for (bool vector : {false, true}) {
      if (vector && !kmo::test::Avx2Switch::available()) continue;
      SCOPED_TRACE(testing::Message() << t.name << (vector ? ", AVX2" : ", plain"));
      vector ? kmo::test::Avx2Switch::avx2() : kmo::test::Avx2Switch::plain();
      p->images[0].sliced.release(p->sliceMemory);
      p = std::make_unique<KMO_RawProcessor>(&prefs);
      p->sliceMemory.sliceSize = t.side;
      raw.make16(t.W + 4, t.H + 2, 2, 1);
      for (quint16& v : raw.samples16) v = static_cast<quint16>(rng() % 20000);
      SubImage_sliced& s = p->images[0].sliced;
      s.descr = sliced_descr_t(0, false, t.side, t.W, t.H, 1.0f);
      const int n = s.descr.tileCount();
      const int side = t.half ? t.side / 2 : t.side;
      ASSERT_EQ(s.planes[PLANE_FLOAT].allocate_std(p->sliceMemory, side, n, PIXEL_FLOAT4), 0);
      ASSERT_EQ(s.planes[PLANE_CODES].allocate_std(p->sliceMemory, side, n, PIXEL_BYTE4), 0);
      if (!t.half) {
        ASSERT_EQ(s.planes[PLANE_RAW].allocate_std(p->sliceMemory, t.side, n, PIXEL_FLOAT1), 0);
      }
      float black[4] = {60, 50, 70, 0};
      std::vector<std::vector<uchar>> one;
      code_histogram_t oneHistogram;
      for (int workers : {1, 8}) {
        std::vector<std::vector<uchar>> got;
        for (int plane : {PLANE_FLOAT, PLANE_CODES, PLANE_RAW})
          for (const data_slice_t& slice : s.planes[plane].slices)
            std::memset(slice.data, 0xCD, static_cast<size_t>(slice.size) * slice.rowBytes());
        KMO_RawProcessor::setMaxParallel(workers);
        ASSERT_EQ(p->fxt2slices(&raw, black, t.half), 0);
        for (int plane : {PLANE_FLOAT, PLANE_CODES, PLANE_RAW})
          for (const data_slice_t& slice : s.planes[plane].slices) {
            const uchar* d = static_cast<const uchar*>(slice.data);
            got.emplace_back(d, d + static_cast<size_t>(slice.size) * slice.rowBytes());
          }
        if (workers == 1) {
          one = got;
          oneHistogram = p->images[0].histogram;
          continue;
        }
        ASSERT_EQ(got.size(), one.size());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(got[i] == one[i]) << "slice " << i % n << " of plane "
                                                                               << i / n;
        EXPECT_TRUE(p->images[0].histogram == oneHistogram);
      }
    }
}

TEST_F(XTransTest, RefusesAFileWithoutOneColourData) {
  float black[4] = {};
  EXPECT_EQ(p->fxt2slices(&raw, black, true), 3);
}

}  // namespace
}  // namespace processing_raw_processor_xtrans_test
