// The QuickTake 100 loader on hand-computed pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/loader_fixture.h"

namespace {

using kmo::test::LoaderFixture;

TEST(QuickTake100LoadRaw, ClampedGreenAndSharpenedRedBlueGoThroughTheCurve) {
  // A 4 x 1 image. Green: 128 + 89 = 217, then (217 + 2 x 217 + 217) / 4
  // + 89 = 306, clamped to 255. Red/blue: 128 + 8 = 136, then 136 + 8 =
  // 144. Sharpening: (217 + 4 x 136 + 255) / 2 - 256 = 252, and
  // (255 + 4 x 144 + 255) / 2 - 256 = 287, clamped to 255. The curve maps
  // 217, 252, 255 to 598, 989, 1023. Bits: green codes 15, 15; red/blue 3, 3.
  LoaderFixture fx;
  fx.geometry(4, 1);
  fx.file({0xFF, 0xF0});
  ASSERT_EQ(fx.run(&Corvid::quicktake_100_load_raw), CORVID_SUCCESS);
  EXPECT_EQ(fx.raw_rows(1, 4), (std::vector<uint16_t>{598, 989, 1023, 1023}));
  EXPECT_EQ(fx.corvid().imgdata.color.maximum, 1023u);
  EXPECT_EQ(fx.data_errors(), 0);
}

TEST(QuickTake100LoadRaw, FlatNeighbourhoodStaysFlatThroughTheSharpening) {
  // Codes: green 8 (+2) then 7 (-2); red/blue 2 (+2) then 1 (-2).
  // Green 130, then (130 + 2 x 130 + 130) / 4 - 2 = 128; red/blue
  // 128 + 2 = 130, then (130 + 130) / 2 - 2 = 128. Sharpening:
  // (130 + 4 x 130 + 128) / 2 - 256 = 133, and a centre of 128 between
  // neighbours of 128 stays 128. The curve maps 130, 133, 128 to 192, 199,
  // 188.
  LoaderFixture fx;
  fx.geometry(4, 1);
  fx.file({0x87, 0x90});
  ASSERT_EQ(fx.run(&Corvid::quicktake_100_load_raw), CORVID_SUCCESS);
  EXPECT_EQ(fx.raw_rows(1, 4), (std::vector<uint16_t>{192, 199, 188, 188}));
}

// Codes over the largest frame: pseudo-random ones, and flat greens (steps
// of -2 and +2) under pseudo-random red and blue, whose neighbourhoods then
// take every sharpness. Between them they reach every green step, every
// red and blue step of each sharpness and each of the curve's 256 rising
// levels; each frame is held against the digest of its reference run, and
// shows every level of the curve.
TEST(QuickTake100LoadRaw, LargestFramesOfEveryKindOfCodeAsTheReferenceSays) {
  const size_t green_bytes = 320 * 480 / 2, rb_bytes = 2 * 240 * 320 / 4;
  auto noise = [](size_t n, uint32_t seed) {
    std::vector<uint8_t> b(n);
    for (uint8_t& v : b) {
      seed = seed * 1664525u + 1013904223u;
      v = (uint8_t)(seed >> 24);
    }
    return b;
  };
  std::vector<uint8_t> flat(green_bytes, 0x78);
  const std::vector<uint8_t> rb = noise(rb_bytes + 64, 5);
  flat.insert(flat.end(), rb.begin(), rb.end());
  const struct {
    const char* what;
    std::vector<uint8_t> data;
    uint64_t digest;
    size_t fewest_levels;
  } cases[] = {
      {"pseudo-random codes", noise(green_bytes + rb_bytes + 64, 3), 0x3db9a78109af9803ull, 256},
      {"flat greens", flat, 0x5ad6843c7f875d23ull, 256},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    LoaderFixture fx;
    fx.geometry(640, 480);
    fx.file(k.data);
    ASSERT_EQ(fx.run(&Corvid::quicktake_100_load_raw), CORVID_SUCCESS) << fx.kind();
    uint64_t digest = 1469598103934665603ull;
    std::vector<bool> seen(1024);
    size_t levels = 0;
    for (uint16_t v : fx.raw_rows(480, 640)) {
      digest = (digest ^ v) * 1099511628211ull;
      ASSERT_LT(v, 1024);
      levels += !seen[v];
      seen[v] = true;
    }
    EXPECT_GE(levels, k.fewest_levels);
    EXPECT_EQ(digest, k.digest) << std::hex << "digest 0x" << digest << std::dec << ", " << levels << " levels";
  }
}

TEST(QuickTake100LoadRaw, ImageLargerThan640By480IsCorrupt) {
  for (auto [w, h] : {std::pair{641, 8}, std::pair{8, 481}}) {
    LoaderFixture fx;
    fx.geometry(w, h);
    fx.file(std::vector<uint8_t>(64, 0));
    EXPECT_NE(fx.run(&Corvid::quicktake_100_load_raw), CORVID_SUCCESS);
    EXPECT_EQ(fx.kind(), CORVID_EXC_CORRUPT_DATA) << w << "x" << h;
  }
}

TEST(QuickTake100LoadRaw, DataCutShortEndAsEndOfData) {
  LoaderFixture fx;
  fx.geometry(16, 8);
  fx.file({0x12, 0x34});
  EXPECT_EQ(fx.run(&Corvid::quicktake_100_load_raw), CORVID_IO_ERROR);
  EXPECT_EQ(fx.kind(), CORVID_EXC_END_OF_DATA);
}

}  // namespace
