/*
 * Runs the raw processor's white balance measuring on small synthetic images and compares the
 * multipliers with hand-worked values. A test builds image 0 with image(), gives it values with
 * fill(), and then calls either autoEntry(), which refills the preset table and returns entry 2,
 * or setCustomWB(), whose result lands in entry 4. image() has to come first, as fill() writes
 * into the slices it made and takes mosaic colours from the filters it stored. Two tests bypass
 * the processor and call the slice jobs directly on a single tile.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "processing/kernels/auto_wb_jobs.h"
#include "processing/raw_processor.h"
#include "tests/support/log_capture.h"
#include "tests/support/processing/slice_fixtures.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace processing_raw_processor_auto_wb_test {

namespace {

using kmo::test::OwnedSlice;

// Edge of a slice in pixels and also its row stride, so narrower tiles at the image's border still
// step by 64.
constexpr int tile = 64;
constexpr float white = 10000.0f;

// Reads a 2-bit colour from a pattern of eight rows by two columns. For 0xB4B4B4B4 the low byte
// gives 0, 1 on even rows and 3, 2 on odd rows; 0x94949494 gives 0, 1 and 1, 2, so it has no
// colour 3.
int colourAt(quint32 filters, int row, int col) {
  return static_cast<int>((filters >> ((((row * 2) & 14) | (col & 1)) * 2)) & 3);
}

class AutoWbTest : public testing::Test {
 protected:
  void SetUp() override {
    p = std::make_unique<KMO_RawProcessor>(&prefs);
    p->procData.whiteLevel = white;
    std::strcpy(p->identity.normalized_make, "Maker");
    std::strcpy(p->identity.normalized_model, "Model");
    const float shot[4] = {2.0f, 1.0f, 1.5f, 1.0f}, day[4] = {1.8f, 1.0f, 1.6f, 1.0f};
    std::memcpy(p->colorData.camera_multipliers, shot, sizeof shot);
    std::memcpy(p->colorData.pre_multipliers, day, sizeof day);
  }
  // The list's entries point into memory held by owned, which is destroyed before p because it is
  // declared after it. Emptying the list here means p's destructor finds no entry whose memory is
  // gone.
  void TearDown() override { p->images[0].sliced.planes[PLANE_FLOAT].slices.clear(); }
  // Image 0 as W x H data in own slices: four floats per pixel (linear or
  // half-size Bayer) or one float per mosaic pixel.
  void image(quint32 filters, int colours, int W, int H, KMO_PixelType type, float aspect = 1.0f) {
    p->identity.filters = filters;
    p->identity.colors = colours;
    SubImage_sliced& s = p->images[0].sliced;
    s.descr = sliced_descr_t(0, false, tile, W, H, aspect);
    owned.clear();
    s.planes[PLANE_FLOAT].slices.clear();
    for (int i = 0; i < s.descr.tileCount(); ++i) {
      owned.push_back(std::make_unique<OwnedSlice>(tile, type));
      s.planes[PLANE_FLOAT].slices << **owned.back();
    }
  }
  // Sets every value from f(image x, image y, channel or colour).
  template <typename F>
  void fill(F&& f) {
    const SubImage_sliced& s = p->images[0].sliced;
    for (int i = 0; i < s.descr.tileCount(); ++i) {
      const QRect o = s.descr.tileRects[i];
      OwnedSlice& slice = *owned[static_cast<size_t>(i)];
      // In a mosaic slice the colour comes from the position inside the tile, while f still
      // receives image coordinates.
      const bool mosaic = slice->type == PIXEL_FLOAT1;
      for (int y = 0; y < o.height(); ++y)
        for (int x = 0; x < o.width(); ++x) {
          if (mosaic)
            slice.floats()[y * tile + x] = f(o.left() + x, o.top() + y, colourAt(p->identity.filters, y, x));
          else
            for (int k = 0; k < 4; ++k)
              slice.floats()[4 * (y * tile + x) + k] = f(o.left() + x, o.top() + y, k);
        }
    }
  }
  QVector<float> autoEntry() {
    p->calcAutoWB(xmp_whitebalance_t());
    return p->wbTable[2].multipliers;
  }

  KMO_Prefs prefs;
  std::unique_ptr<KMO_RawProcessor> p;
  std::vector<std::unique_ptr<OwnedSlice>> owned;
};

TEST_F(AutoWbTest, GrayWorldIsTheReciprocalOfTheChannelMeans) {
  image(0, 3, 200, 150, PIXEL_FLOAT4);
  // The reciprocals are scaled so that the smallest of the first three becomes 1: 400 / 100 = 4
  // and 400 / 200 = 2. The fourth has no say in the scale with three colours and drops to 400 /
  // 800 = 0.5.
  const float colour[4] = {100, 200, 400, 800};
  fill([&](int, int, int k) { return colour[k]; });
  EXPECT_EQ(autoEntry(), QVector<float>({4.0f, 2.0f, 1.0f, 0.5f}));
  // A four-colour camera normalises over all four.
  p->identity.colors = 4;
  EXPECT_EQ(autoEntry(), QVector<float>({8.0f, 4.0f, 2.0f, 1.0f}));
  // The fixed slots.
  EXPECT_EQ(p->wbTable[0].multipliers, QVector<float>({2.0f, 1.0f, 1.5f, 1.0f}));
  EXPECT_EQ(p->wbTable[1].multipliers, QVector<float>({1.8f, 1.0f, 1.6f, 1.0f}));
  // The camera's own balance needs each of its first three multipliers
  // above 0.001.
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const float kept = p->colorData.camera_multipliers[k];
    p->colorData.camera_multipliers[k] = 0.001f;
    autoEntry();
    EXPECT_TRUE(p->wbTable[0].multipliers.isEmpty());
    p->colorData.camera_multipliers[k] = 0.0011f;
    autoEntry();
    EXPECT_EQ(p->wbTable[0].multipliers.size(), 4);
    // Put back so that the next turn has just one channel at the limit.
    p->colorData.camera_multipliers[k] = kept;
  }
  p->colorData.camera_multipliers[3] = 0.0f;
  autoEntry();
  EXPECT_EQ(p->wbTable[0].multipliers, QVector<float>({2.0f, 1.0f, 1.5f, 0.0f}));
}

TEST_F(AutoWbTest, AnAllNearWhiteCentreGivesOnes) {
  image(0, 3, 200, 150, PIXEL_FLOAT4);
  fill([&](int x, int y, int k) {
    // The centre leaves out a tenth on each side: 20 of 200 columns, 15 of 150 rows. The border
    // holds unequal, usable values, so a result of exact ones shows that it was not measured and
    // that an empty measurement yields ones.
    const bool centre = x >= 20 && x < 180 && y >= 15 && y < 135;
    return centre ? (k == 1 ? white - 25.0f : 50.0f) : 300.0f + k;
  });
  EXPECT_EQ(autoEntry(), QVector<float>(4, 1.0f));
}

TEST_F(AutoWbTest, ANearWhitePixelRemovesItsWholeBlock) {
  OwnedSlice four(tile, PIXEL_FLOAT4), mosaic(tile, PIXEL_FLOAT1);
  for (size_t i = 0; i < four.bytes() / 4; ++i) four.floats()[i] = 100.0f;
  for (size_t i = 0; i < mosaic.bytes() / 4; ++i) mosaic.floats()[i] = 100.0f;
  const QRect piece(0, 0, tile, tile);
  // The jobs put four channel sums in entries 0 to 3 and the matching counts in 4 to 7.
  float before[8] = {}, after[8] = {};
  calcAutoWB_slice_job_float4(&*four, white, piece, before);
  EXPECT_EQ(before[4], 63.0f * 63.0f);  // the last row and column are not read
  four.floats()[4 * (10 * tile + 10) + 2] = white - 25.0f;
  calcAutoWB_slice_job_float4(&*four, white, piece, after);
  // One channel at 9975 costs its whole 8 x 8 block: 3969 - 64 = 3905 samples remain.
  EXPECT_EQ(after[4], before[4] - 64.0f);
  // The bright value must be missing from the sum too, or the mean would no longer be exactly 100.
  EXPECT_EQ(after[2], after[6] * 100.0f);

  float m0[8] = {}, m1[8] = {};
  calcAutoWB_slice_job_float1(0xB4B4B4B4, &*mosaic, white, piece, m0);
  EXPECT_EQ(m0[4], 31.0f * 3 * 4);  // row pairs x blocks across x groups
  // The 31 * 3 * 4 = 372 groups each add 200 to colour 0, which makes 74400.
  EXPECT_EQ(m0[0], m0[4] * 2 * 100.0f);
  mosaic.floats()[10 * tile + 10] = white;
  calcAutoWB_slice_job_float1(0xB4B4B4B4, &*mosaic, white, piece, m1);
  EXPECT_EQ(m1[4], m0[4] - 32.0f);  // the 16 x 16 block: 8 row pairs of 4 groups
  for (int k = 4; k < 8; ++k) EXPECT_EQ(m1[k], m1[4]);
}

TEST_F(AutoWbTest, TheRotatedLayoutReadsOnlyInsideItsDiamond) {
  const int D = 40, Wi = 64;
  OwnedSlice s(tile, PIXEL_FLOAT4);
  for (int y = 0; y < tile; ++y)
    for (int x = 0; x < tile; ++x) {
      // With D = 40 the diamond starts as the single column 39 in row 0, spans columns 0 to 50 in
      // row 39 and ends with 24 to 26 in row 63. Pixels outside hold 1e9, far above white, and
      // must not reach the sums.
      const int first = std::abs(y - (D - 1));
      const int last = y < Wi - D + 1 ? D - 1 + y : 2 * Wi - (D - 1) - y;
      for (int k = 0; k < 4; ++k)
        s.floats()[4 * (y * tile + x) + k] = (x >= first && x <= last) ? 10.0f : 1e9f;
    }
  const QRect all(0, 0, tile, tile);
  float r[8] = {}, r2[8] = {};
  calcAutoWB_slice_job_float4_fujir(&*s, white, all, r, all, D, Wi, 0);
  ASSERT_GT(r[4], 0.0f);
  EXPECT_EQ(r[0], 10.0f * r[4]);
  // A negative value discards its block as well.
  bool placed = false;
  // This 8 x 8 block lies wholly inside the diamond, so discarding it takes away the full 64
  // samples.
  for (int y = 32; y < 40 && !placed; ++y)
    for (int x = 32; x < 40 && !placed; ++x)
      if (s.floats()[4 * (y * tile + x)] == 10.0f) {
        s.floats()[4 * (y * tile + x) + 3] = -1.0f;
        placed = true;
      }
  calcAutoWB_slice_job_float4_fujir(&*s, white, all, r2, all, D, Wi, 0);
  EXPECT_EQ(r2[4], r[4] - 64.0f);
}

TEST_F(AutoWbTest, SignificantAnalogBalanceOpensAsShotAndDropsTheCustomEntry) {
  image(0, 3, 200, 150, PIXEL_FLOAT4);
  fill([](int, int, int k) { return 100.0f + k; });
  prefs.ints[pref_key::WBNextCamera] = 2;
  prefs.ints[pref_key::KeepSampledWB] = 1;
  autoEntry();
  EXPECT_EQ(p->wbIndex, 2);
  p->setCustomWB(QVector<float>{1.0f, 2.0f, 3.0f});
  // Entry 4 has to be the selected one here, otherwise the next run could not show that the
  // selection survives.
  p->setWBmode(4, false);
  autoEntry();
  EXPECT_EQ(p->wbIndex, 4);  // the same camera keeps its custom entry
  // One calibration factor of 0.5 among ones is enough to count as significant: it overrides both
  // preferences set above.
  p->wbCalibAuto = {0.5f, 1.0f, 1.0f, 1.0f};
  autoEntry();
  EXPECT_EQ(p->wbIndex, 0);
  EXPECT_TRUE(p->wbTable[4].multipliers.isEmpty());
}

TEST_F(AutoWbTest, AppliedWhiteBalanceIsDividedOutOfPresetsNotOfAuto) {
  image(0, 3, 200, 150, PIXEL_FLOAT4);
  fill([](int, int, int k) { return 100.0f + k; });
  // Division by these factors turns as-shot red into 2 / 0.5 = 4 and daylight blue into 1.6 / 0.25
  // = 6.4. Flag 0x02 does this for daylight only and 0x08 for both, while 0x12 does it for neither
  // although it contains 0x02.
  p->wbCalibCCT = {0.5f, 1.0f, 0.25f, 1.0f};
  const struct {
    int flags;
    bool asShot, daylight;
  } cases[] = {{0x02, false, true}, {0x08, true, true}, {0x12, false, false}, {0x00, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    p->colorData.as_shot_wb_applied = c.flags;
    const QVector<float> autoWb = autoEntry();
    EXPECT_FLOAT_EQ(p->wbTable[0].multipliers[0], c.asShot ? 4.0f : 2.0f);
    EXPECT_FLOAT_EQ(p->wbTable[1].multipliers[2], c.daylight ? 6.4f : 1.6f);
    EXPECT_EQ(p->wbTable[2].multipliers, autoWb);
    EXPECT_EQ(p->wbTable.last().multipliers, QVector<float>(4, 1.0f));  // UniWB untouched
  }
}

// A slice whose memory could not be had is passed over: the others measure.
TEST_F(AutoWbTest, ASliceWithoutMemoryIsPassedOver) {
  for (KMO_PixelType type : {PIXEL_FLOAT4, PIXEL_FLOAT1}) {
    SCOPED_TRACE(type);
    image(type == PIXEL_FLOAT1 ? 0x94949494 : 0, 3, 200, 150, type);
    const float colour[4] = {100, 200, 400, 200};
    fill([&](int, int, int k) { return colour[k]; });
    // Only the list's copy of the slice loses its pointer; owned[0] keeps the memory. The
    // remaining tiles hold the same colours, so the expected ratios do not change.
    p->images[0].sliced.planes[PLANE_FLOAT].slices[0].data = nullptr;
    const QVector<float> m = autoEntry();
    ASSERT_EQ(m.size(), 4);
    EXPECT_FLOAT_EQ(m[0], 4.0f);
    EXPECT_FLOAT_EQ(m[1], 2.0f);
    EXPECT_FLOAT_EQ(m[2], 1.0f);
  }
}

TEST_F(AutoWbTest, NoSlicesLeaveTheTableAlone) {
  LogCapture log;
  // An odd value no measurement would give, so that an untouched entry can be told from a
  // recomputed one.
  p->wbTable[2].multipliers = {9.0f};
  p->calcAutoWB(xmp_whitebalance_t());
  EXPECT_EQ(p->wbTable[2].multipliers, QVector<float>({9.0f}));
  EXPECT_TRUE(log.contains(QStringLiteral("calcAutoWB: no slices passed, giving up")));
  EXPECT_FALSE(p->setCustomWB(QPointF(10, 10), 4));
  EXPECT_TRUE(log.contains(QStringLiteral("setCustomWB: no slices passed, giving up")));
}

// The custom multipliers of the data in [x0, x0 + n) x [y0, y0 + n) of
// tile 0, from the definition.
QVector<float> expectedCustom(const OwnedSlice& s, bool mosaic, quint32 filters, int colours, int x0, int y0,
                              int n) {
  // Tile coordinates serve as image coordinates below, so the square must lie inside the first 64
  // x 64 pixels.
  double sum[4] = {}, count[4] = {};
  const float* f = const_cast<OwnedSlice&>(s).floats();
  for (int y = y0; y < y0 + n; ++y)
    for (int x = x0; x < x0 + n; ++x) {
      if (mosaic) {
        const int c = colourAt(filters, y, x);
        sum[c] += f[y * tile + x];
        count[c] += 1;
      } else {
        for (int k = 0; k < 4; ++k) {
          sum[k] += f[4 * (y * tile + x) + k];
          count[k] += 1;
        }
      }
    }
  float m[4];
  // Count over sum is the reciprocal of the mean; a channel without data gets 0 instead of a
  // division by zero.
  for (int c = 0; c < 4; ++c) m[c] = sum[c] > 0.0001 ? static_cast<float>(count[c] / sum[c]) : 0.0f;
  // Each of the first three channels needs data, and the fourth too for four colours, because a
  // zero here would become the divisor below.
  float smallest = std::min({m[0], m[1], m[2]});
  if (colours == 4) smallest = std::min(smallest, m[3]);
  return {m[0] / smallest, m[1] / smallest, m[2] / smallest, m[3] / smallest};
}

void expectNear(const QVector<float>& a, const QVector<float>& b) {
  ASSERT_EQ(a.size(), b.size());
  // The tolerance is relative, one part in ten thousand of the expected value, so an expected 0
  // would demand an exact match.
  for (int k = 0; k < a.size(); ++k) EXPECT_NEAR(a[k], b[k], 1e-4f * b[k]) << k;
}

TEST_F(AutoWbTest, SampledSquaresAreDoubledOnMosaicDataAndMovedInsideAtTheBorder) {
  // A fixed seed repeats the same noise on each run, and noise makes a square at the wrong place
  // or of the wrong size give other means.
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> value(50.0f, 5000.0f);
  // Mosaic data: radius 4 samples 17 x 17 pixels.
  image(0xB4B4B4B4, 3, 150, 120, PIXEL_FLOAT1);
  fill([&](int, int, int) { return value(rng); });
  ASSERT_TRUE(p->setCustomWB(QPointF(40.3, 30.7), 4));
  // The point is cut to (40, 30) and the radius doubled to 8, so the square starts at 32, 22 and
  // is 2 * 8 + 1 = 17 wide.
  const QVector<float> wide = expectedCustom(*owned[0], true, 0xB4B4B4B4, 3, 32, 22, 17);
  expectNear(p->wbTable[4].multipliers, wide);
  const QVector<float> narrow = expectedCustom(*owned[0], true, 0xB4B4B4B4, 3, 36, 26, 9);
  EXPECT_NE(p->wbTable[4].multipliers, narrow);
  // Four-float data: 9 x 9, clamped into the image at its corner.
  image(0, 3, 150, 120, PIXEL_FLOAT4);
  fill([&](int, int, int) { return value(rng); });
  // The square would start at -2, -1. It is shifted to 0, 0 and keeps its full 9 x 9 size rather
  // than being cut.
  ASSERT_TRUE(p->setCustomWB(QPointF(2, 3), 4));
  expectNear(p->wbTable[4].multipliers, expectedCustom(*owned[0], false, 0, 3, 0, 0, 9));
  // Monochrome images have no custom white balance.
  p->identity.colors = 1;
  EXPECT_FALSE(p->setCustomWB(QPointF(20, 20), 4));
}

TEST_F(AutoWbTest, SampledPointsOfWidePixelsMapBackToTheData) {
  std::mt19937 rng(4);
  std::uniform_real_distribution<float> value(50.0f, 5000.0f);
  image(0, 3, 150, 120, PIXEL_FLOAT4, 2.0f);
  fill([&](int, int, int) { return value(rng); });
  // Shown x 80 of a view twice as wide is data x 40.
  ASSERT_TRUE(p->setCustomWB(QPointF(80, 30), 2));
  // 80 / 2 = 40, and radius 2 then covers columns 38 to 42 and rows 28 to 32, undoubled as this is
  // not mosaic data.
  expectNear(p->wbTable[4].multipliers, expectedCustom(*owned[0], false, 0, 3, 38, 28, 5));
  // Tall pixels: y is scaled by the aspect.
  image(0, 3, 150, 120, PIXEL_FLOAT4, 0.5f);
  fill([&](int, int, int) { return value(rng); });
  ASSERT_TRUE(p->setCustomWB(QPointF(40, 60), 2));
  expectNear(p->wbTable[4].multipliers, expectedCustom(*owned[0], false, 0, 3, 38, 28, 5));
  // A rotated sensor of diagonal width 61 is shown turned by 45 degrees:
  // shown (49.4975, 7.4954) is data (40.3, 30.3). A width of 1 is no
  // rotated sensor: the point is taken as it is.
  image(0, 3, 150, 120, PIXEL_FLOAT4);
  fill([&](int, int, int) { return value(rng); });
  p->fujiWidth = 61;
  // Divided by the square root of 2 the shown point is (35, 5.3). Data x is 35 + 5.3 = 40.3 and
  // data y is 5.3 - 35 + 60 = 30.3, where 60 is the width less one.
  ASSERT_TRUE(p->setCustomWB(QPointF(49.4975, 7.4954), 2));
  expectNear(p->wbTable[4].multipliers, expectedCustom(*owned[0], false, 0, 3, 38, 28, 5));
  p->fujiWidth = 1;
  ASSERT_TRUE(p->setCustomWB(QPointF(40.3, 30.3), 2));
  expectNear(p->wbTable[4].multipliers, expectedCustom(*owned[0], false, 0, 3, 38, 28, 5));
  p->fujiWidth = 0;
}

TEST_F(AutoWbTest, ASampleWithoutDataInAChannelGivesNoCustomEntry) {
  image(0, 3, 150, 120, PIXEL_FLOAT4);
  fill([](int, int, int k) { return k == 1 ? 0.0f : 100.0f; });
  // Filled beforehand so that the check below proves a failed sample clears an earlier entry.
  p->wbTable[4].multipliers = {1.0f, 1.0f, 1.0f, 1.0f};
  EXPECT_FALSE(p->setCustomWB(QPointF(30, 30), 2));
  EXPECT_TRUE(p->wbTable[4].multipliers.isEmpty());
  // A fourth channel without data only matters for four-colour cameras.
  fill([](int, int, int k) { return k == 3 ? 0.0f : 100.0f; });
  EXPECT_TRUE(p->setCustomWB(QPointF(30, 30), 2));
  EXPECT_EQ(p->wbTable[4].multipliers, QVector<float>({1.0f, 1.0f, 1.0f, 0.0f}));
  p->identity.colors = 4;
  EXPECT_FALSE(p->setCustomWB(QPointF(30, 30), 2));
}

}  // namespace
}  // namespace processing_raw_processor_auto_wb_test
