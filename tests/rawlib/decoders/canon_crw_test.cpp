// Canon CRW: synthetic streams coded with each table set decode exactly,
// with and without low bits; the PowerShot 600 rows come in even-then-odd
// order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/crw_writer.h"
#include "tests/support/rawlib/loader_fixture.h"
#include "tests/support/samples.h"

namespace {

using namespace kmo::test;

std::vector<uint16_t> pixels(size_t n, int bits, unsigned seed) {
  std::vector<uint16_t> v(n);
  for (size_t i = 0; i < n; i++) {
    seed = seed * 1664525u + 1013904223u;
    v[i] = (uint16_t)((seed >> 9) & ((1u << bits) - 1));
  }
  return v;
}

TEST(CanonCrw, EveryTableSetDecodesItsStreamExactly) {
  // 64 x 10: the second band has two rows, so one whole block.
  const int W = 64, H = 10;
  for (int set = 0; set < 3; set++)
    for (bool lowbits : {false, true}) {
      std::vector<uint16_t> want = pixels((size_t)W * H, lowbits ? 12 : 10, 3 + set);
      // Flat runs at the end of the first band's blocks end them early.
      for (int i = 440; i < 512; i++) want[i] = want[439];
      LoaderFixture fx;
      fx.geometry(W, H);
      fx.corvid().unpacker_data.compression = set;
      fx.file(crw_file(want, W, H, set, lowbits));
      ASSERT_EQ(fx.run(&Corvid::canon_load_raw), CORVID_SUCCESS) << set << " kind " << fx.kind();
      EXPECT_EQ(fx.raw_rows(H, W), want) << "set " << set << (lowbits ? " with" : " without") << " low bits";
      EXPECT_EQ(fx.data_errors(), 0);
      EXPECT_EQ(fx.corvid().imgdata.color.maximum, lowbits ? 0xFFFFu : 1023u);
      EXPECT_EQ(fx.corvid().canon_has_lowbits(), lowbits ? 1 : 0);
    }
}

TEST(CanonCrw, PredictorsRestartAtEveryRowAndTheWidestSensorLiftsLowValues) {
  // 96 columns: rows start inside blocks; 9 columns: a row starts on an odd
  // position of a block (and the band's last 8 samples are not coded).
  // 2672 columns with low bits: a combined value below 512 comes out 2
  // higher.
  struct Case {
    int width, height;
    bool lowbits;
  } cases[] = {{96, 12, false}, {9, 8, false}, {2672, 8, true}};
  for (const Case& k : cases) {
    const std::vector<uint16_t> stored = pixels((size_t)k.width * k.height, k.lowbits ? 12 : 10, 9);
    std::vector<uint16_t> want = stored;
    if (k.width == 9) std::fill(want.begin() + 64, want.end(), 0);
    if (k.width == 2672)
      for (uint16_t& v : want) v = (uint16_t)(v < 512 ? v + 2 : v);
    LoaderFixture fx;
    fx.geometry(k.width, k.height);
    fx.file(crw_file(stored, k.width, k.height, 0, k.lowbits));
    ASSERT_EQ(fx.run(&Corvid::canon_load_raw), CORVID_SUCCESS) << k.width << " kind " << fx.kind();
    EXPECT_EQ(fx.raw_rows(k.height, k.width), want) << k.width;
  }
}

TEST(CanonCrw, AKeptBufferShowsNothingOfAnEarlierImage) {
  // 96 x 9: the last band's one row holds one whole block and 32 samples
  // that are not coded (with low bits, those hold their low bits only).
  for (bool lowbits : {false, true}) {
    const int W = 96, H = 9;
    LoaderFixture fx;
    fx.geometry(W, H);
    fx.file(crw_file(pixels((size_t)W * H, lowbits ? 12 : 10, 21), W, H, 1, lowbits));
    ASSERT_EQ(fx.run(&Corvid::canon_load_raw), CORVID_SUCCESS);
    const std::vector<uint16_t> first = fx.raw_rows(H, W);
    EXPECT_LT(first[(size_t)8 * W + 64], 4) << "not coded";
    ASSERT_EQ(fx.rerun_over_stale(&Corvid::canon_load_raw, 0xA5A5), CORVID_EXC_NONE);
    EXPECT_EQ(fx.raw_rows(H, W), first) << (lowbits ? "with" : "without") << " low bits";
  }
}

TEST(CanonCrw, ShortStreamsEndWithEndOfData) {
  const std::vector<uint16_t> want = pixels(64 * 8, 10, 1);
  std::vector<uint8_t> file = crw_file(want, 64, 8, 0, false);
  file.resize(600);
  LoaderFixture fx;
  fx.geometry(64, 8);
  fx.file(file);
  EXPECT_EQ(fx.run(&Corvid::canon_load_raw), CORVID_IO_ERROR);
  EXPECT_EQ(fx.kind(), CORVID_EXC_END_OF_DATA);
}

TEST(CanonPowershot600, RowsComeEvenFirstThenOdd) {
  for (int height : {5, 4}) {
    const std::vector<uint16_t> want = pixels((size_t)896 * height, 10, 7 + height);
    LoaderFixture fx;
    fx.geometry(896, height);
    fx.file(powershot600_rows(want, height));
    ASSERT_EQ(fx.run(&Corvid::canon_600_load_raw), CORVID_SUCCESS) << fx.kind();
    EXPECT_EQ(fx.raw_rows(height, 896), want) << height << " rows";
  }
}

TEST(CanonPowershot600, NarrowRawAreaTakesTheRowsFirstColumns) {
  const std::vector<uint16_t> full = pixels((size_t)896 * 3, 10, 2);
  LoaderFixture fx;
  fx.geometry(100, 3);
  fx.file(powershot600_rows(full, 3));
  ASSERT_EQ(fx.run(&Corvid::canon_600_load_raw), CORVID_SUCCESS) << fx.kind();
  for (int r = 0; r < 3; r++)
    for (int c = 0; c < 100; c++) ASSERT_EQ(fx.raw(r, c), full[(size_t)r * 896 + c]);
}

}  // namespace
