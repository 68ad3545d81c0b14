// Nikon compressed NEF data round-trip through every code tree with the
// curve read from the linearisation block; YCbCr pairs and scanner rows
// decode as the formats define; cut inputs end cleanly.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/bit_writers.h"
#include "tests/support/rawlib/loader_fixture.h"
#include "tests/support/rawlib/nikon_writer.h"
#include "tests/support/samples.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace decoders_nikon_classic_test {

namespace {

using namespace kmo::test;

constexpr int kW = 24, kH = 8;

// A compressed NEF case: the block, the tree its data are coded with, and
// the curve the loader must apply (from the block's points, or preset).
struct TreeCase {
  const char* name;
  int bits;
  uint8_t ver0, ver1;
  int points;     // curve points in the block
  int split;      // split row (0: none)
  int tree;       // tree of the first rows
  int limit;      // values stay below it
  bool little;
};

// The block's points: rising by more than the spacing, so no entries repeat.
std::vector<uint16_t> curve_points(int n) {
  std::vector<uint16_t> p((size_t)n);
  const int rise = n == 65 ? 1000 : n < 65 ? 1500 : 3;
  for (int i = 0; i < n; i++) p[(size_t)i] = (uint16_t)(5 + i * rise);
  return p;
}

// The curve the block defines: spread points linearly interpolated
// between, or the points themselves.
std::vector<unsigned> expected_curve(const TreeCase& k, const std::vector<uint16_t>& p,
                                     const std::vector<unsigned>& preset) {
  if (k.ver0 == 0x46) return preset;
  std::vector<unsigned> c = preset;
  if (k.ver0 == 0x44 && (k.ver1 == 0x20 || k.ver1 == 0x40)) {
    unsigned max = 1u << k.bits, step = max / (unsigned)(k.points - 1);
    if (k.ver1 == 0x40) step /= 4, max /= 4;
    for (unsigned i = 0; i < max; i++) {
      const unsigned a = p[i / step], b = p[i / step + 1], r = i % step;
      c[i] = ((step - r) * a + r * b) / step;
    }
    c[max] = p.back();
  } else {
    for (size_t i = 0; i < p.size(); i++) c[i] = p[i];
  }
  return c;
}

// A preset curve (what identification left): three times the index.
std::vector<unsigned> preset_curve() {
  std::vector<unsigned> c(65536);
  for (unsigned i = 0; i < 65536; i++) c[i] = std::min(3 * i + 7, 65535u);
  return c;
}

struct NefRun {
  LoaderFixture fx;
  std::vector<uint16_t> values;  // as coded (lossy trees move some)
  int shifted = 0;
};

// Writes the block at the start of the file and the coded rows after it,
// reads the curve as opening does and runs the loader.
int run_nef(NefRun& run, const TreeCase& k, std::vector<uint16_t> values, int rows = kH) {
  NikonBlock block;
  block.ver0 = k.ver0;
  block.ver1 = k.ver1;
  block.predictors[0][0] = 100, block.predictors[0][1] = 200;
  block.predictors[1][0] = 300, block.predictors[1][1] = 400;
  block.points = curve_points(k.points);
  block.split_row = (uint16_t)k.split;
  std::vector<uint8_t> file = block.bytes(k.little);
  const long long data_offset = (long long)file.size();
  NikonTreeWriter writer(k.tree, k.split, block.predictors);
  const std::vector<uint8_t> coded = writer.encode(values, kW, rows, k.limit);
  file.insert(file.end(), coded.begin(), coded.end());
  run.values = values;
  run.shifted = writer.shifted_symbols();

  LoaderFixture& fx = run.fx;
  fx.geometry(kW, rows);
  fx.sample_bits(k.bits);
  fx.little_endian(k.little);
  Corvid& c = fx.corvid();
  const std::vector<unsigned> preset = preset_curve();
  for (unsigned i = 0; i < 65536; i++) c.imgdata.color.curve[i] = (uint16_t)preset[i];
  fx.file(file, data_offset);
  c.unpacker_data.meta_offset = 0;
  fx.attach();
  c.nikon_read_curve();
  return fx.run(&Corvid::nikon_load_raw);
}

const TreeCase kTreeCases[] = {
    {"12-bit lossy, split", 12, 0x44, 0x20, 33, 4, 0, 4000, false},
    {"14-bit lossy, split", 14, 0x44, 0x20, 65, 5, 3, 16000, true},
    {"12-bit lossless", 12, 0x46, 0x20, 0, 0, 2, 4096, false},
    {"14-bit lossless", 14, 0x46, 0x20, 0, 0, 5, 16384, true},
    {"14-bit lossy, long header, full table", 14, 0x49, 0x20, 16384, 0, 3, 16384, false},
    {"12-bit lossy, quarter range, split", 12, 0x44, 0x40, 17, 3, 0, 1000, true},
};

TEST(NikonLoadRaw, EveryTreeRoundTripsThroughTheBlocksCurve) {
  for (const TreeCase& k : kTreeCases) {
    NefRun run;
    ASSERT_EQ(run_nef(run, k, values((size_t)kW * kH, k.bits, 40 + k.tree)), CORVID_SUCCESS)
        << k.name << " kind " << run.fx.kind();
    EXPECT_EQ(run.fx.data_errors(), 0) << k.name;
    const std::vector<unsigned> curve =
        expected_curve(k, curve_points(k.points), preset_curve());
    std::vector<uint16_t> want;
    for (uint16_t v : run.values) want.push_back((uint16_t)curve[v]);
    EXPECT_EQ(run.fx.raw_rows(kH, kW), want) << k.name;
    // The rows after the split are coded with the second tree's shift symbols.
    if (k.split) {
      EXPECT_GT(run.shifted, 0) << k.name;
    }
  }
}

TEST(NikonLoadRaw, AKeptBufferShowsNothingOfAnEarlierImage) {
  // Rows below the image height are not coded: they come out cleared.
  NefRun run;
  ASSERT_EQ(run_nef(run, kTreeCases[3], values((size_t)kW * kH, 14, 3)), CORVID_SUCCESS);
  std::vector<uint16_t> want = run.fx.raw_rows(kH, kW);
  std::fill(want.begin() + (size_t)(kH - 2) * kW, want.end(), 0);
  run.fx.corvid().imgdata.sizes.height = kH - 2;
  ASSERT_EQ(run.fx.rerun_over_stale(&Corvid::nikon_load_raw, 0xA5A5), CORVID_EXC_NONE);
  EXPECT_EQ(run.fx.raw_rows(kH, kW), want);
}

TEST(NikonLoadRaw, LosslessBlocksLeaveTheCurveAlone) {
  NefRun run;
  run_nef(run, kTreeCases[3], values((size_t)kW * kH, 14, 2));
  const std::vector<unsigned> preset = preset_curve();
  for (unsigned i = 0; i < 65536; i += 97) ASSERT_EQ(run.fx.corvid().imgdata.color.curve[i], preset[i]);
}

TEST(NikonLoadRaw, ValuesAtOrAboveTheCurvesTopAreCountedAndDecodingGoesOn) {
  // The 12-bit quarter-range curve ends at 1024: 1023 is the last value
  // before the split; after it values up to 1024 + 15 pass. From a row of
  // zeros the jumps code exactly in either tree.
  struct Case {
    int row, value, errors;
  } cases[] = {{1, 1023, 0}, {1, 1024, 1}, {5, 1039, 0}, {5, 1040, 1}};
  for (const Case& k : cases) {
    std::vector<uint16_t> v((size_t)kW * kH, 0);
    v[(size_t)k.row * kW + 7] = (uint16_t)k.value;
    TreeCase tc = kTreeCases[5];
    tc.limit = 1100;
    NefRun run;
    ASSERT_EQ(run_nef(run, tc, v), CORVID_SUCCESS) << k.value;
    ASSERT_EQ(run.values[(size_t)k.row * kW + 7], k.value);
    EXPECT_EQ(run.fx.data_errors(), k.errors) << "row " << k.row << " value " << k.value;
    EXPECT_EQ(run.fx.raw(kH - 1, kW - 1), run.fx.corvid().imgdata.color.curve[0]);
  }
}

TEST(NikonLoadRaw, RepeatedCurveEndLowersTheTop) {
  // Lossless 12-bit with a preset curve flat from 4000 on: the top is 4001.
  for (int value : {4000, 4001}) {
    std::vector<uint16_t> v((size_t)kW * kH, 10);
    v[30] = (uint16_t)value;
    NefRun run;
    LoaderFixture& fx = run.fx;
    // run_nef presets the curve; flatten its end before the loader runs.
    NikonBlock block;
    block.ver0 = 0x46;
    std::vector<uint8_t> file = block.bytes(false);
    const long long offset = (long long)file.size();
    NikonTreeWriter writer(2, 0, block.predictors);
    const std::vector<uint8_t> coded = writer.encode(v, kW, kH, 4096);
    file.insert(file.end(), coded.begin(), coded.end());
    fx.geometry(kW, kH);
    fx.sample_bits(12);
    for (unsigned i = 0; i < 65536; i++) fx.corvid().imgdata.color.curve[i] = (uint16_t)std::min(i, 4000u);
    fx.file(file, offset);
    ASSERT_EQ(fx.run(&Corvid::nikon_load_raw), CORVID_SUCCESS);
    EXPECT_EQ(fx.data_errors(), value == 4001 ? 1 : 0) << value;
  }
}

TEST(NikonLoadRaw, NothingToDecodeIsCorruptData) {
  LoaderFixture fx;
  fx.geometry(0, 4);
  fx.file(std::vector<uint8_t>(600, 0));
  EXPECT_EQ(fx.run(&Corvid::nikon_load_raw), CORVID_IO_ERROR);
  EXPECT_EQ(fx.kind(), CORVID_EXC_CORRUPT_DATA);
}

// ---- YCbCr pairs ----

TEST(NikonYuv, PairsBecomeRgbThroughTheCurveDividedByTheMultipliers) {
  struct Pair {
    int y0, y1, cb, cr;
  } pairs[] = {{2048, 2048, 0, 0}, {1000, 3000, 300, -200}, {4000, 4095, 0, 2000}, {0, 10, -2000, 0}};
  const int w = 8, h = 1;
  std::vector<uint8_t> file;
  for (const Pair& p : pairs) put_nikon_yuv_pair(file, p.y0, p.y1, p.cb, p.cr);
  LoaderFixture fx;
  fx.geometry(w, h);
  fx.pattern(0, 3);
  Corvid& c = fx.corvid();
  for (unsigned i = 0; i < 65536; i++) c.imgdata.color.curve[i] = (uint16_t)std::min(i * 16, 65535u);
  const float multipliers[4] = {2.f, 0.0005f, 0.25f, 0.f};  // divisors 2, 1 (too small), 0.25
  std::copy(multipliers, multipliers + 4, c.imgdata.color.camera_multipliers);
  fx.file(file);
  ASSERT_EQ(fx.run(&Corvid::nikon_yuv_load_raw), CORVID_SUCCESS) << fx.kind();
  const float divisor[3] = {2.f, 1.f, 0.25f};
  for (int col = 0; col < w; col++) {
    const Pair& p = pairs[col / 2];
    const float y = (float)(col & 1 ? p.y1 : p.y0);
    const int rgb[3] = {(int)(y + 1.370705f * p.cr), (int)(y - 0.337633f * p.cb - 0.698001f * p.cr),
                        (int)(y + 1.732446f * p.cb)};
    for (int k = 0; k < 3; k++) {
      const float v = (float)(std::min(std::max(rgb[k], 0), 4095) * 16) / divisor[k];
      EXPECT_EQ(fx.pixel(0, col)[k], (uint16_t)std::min(v, 65535.f)) << "column " << col << " colour " << k;
    }
  }
  // Mid grey without chroma: every colour is the curve at 2048 over its divisor.
  EXPECT_EQ(fx.pixel(0, 0)[0], 2048 * 16 / 2);
  EXPECT_EQ(fx.pixel(0, 0)[1], 2048 * 16);
  EXPECT_EQ(fx.pixel(0, 0)[2], 65535);  // 2048 x 16 x 4 saturates
}

TEST(NikonYuv, OddWidthTakesTheLastPairsFirstLuma) {
  std::vector<uint8_t> file;
  put_nikon_yuv_pair(file, 100, 200, 0, 0);
  put_nikon_yuv_pair(file, 300, 400, 0, 0);
  LoaderFixture fx;
  fx.geometry(3, 1);
  fx.pattern(0, 3);
  fx.file(file);
  ASSERT_EQ(fx.run(&Corvid::nikon_yuv_load_raw), CORVID_SUCCESS);
  EXPECT_EQ(fx.pixel(0, 2)[1], 300);
  EXPECT_EQ(fx.data_errors(), 0);
}

// ---- film-scanner rows ----

TEST(NikonCoolscan, ThreeColourWordsMapThroughALinearCurve) {
  const int w = 6, h = 3;
  const auto v = values((size_t)w * h * 3, 16, 7);
  std::vector<uint8_t> file;
  for (uint16_t x : v) file.push_back((uint8_t)(x >> 8)), file.push_back((uint8_t)x);
  LoaderFixture fx;
  fx.geometry(w, h);
  fx.pattern(0, 3);
  fx.sample_bits(16);
  fx.file(file);
  ASSERT_EQ(fx.run(&Corvid::nikon_coolscan_load_raw), CORVID_SUCCESS) << fx.kind();
  for (int r = 0; r < h; r++)
    for (int c = 0; c < w; c++) {
      for (int k = 0; k < 3; k++) ASSERT_EQ(fx.pixel(r, c)[k], v[(size_t)(r * w + c) * 3 + k]);
      ASSERT_EQ(fx.pixel(r, c)[3], 0);
    }
}

TEST(NikonCoolscan, EightBitSamplesThroughTheGammaCurve) {
  // Entry i of the curve is 65536 x (i / 255)^gamma; mode 2 divides by 255.
  struct Case {
    float gamma;
    int mode;
    uint8_t sample;
    uint16_t want;
  } cases[] = {
      {1.f, 2, 0, 0},      {1.f, 2, 128, 129},   {1.f, 2, 255, 257}, {1.f, 0, 128, 32896},
      {2.f, 0, 51, 2621},  {2.f, 0, 255, 65535}, {0.f, 0, 128, 32896},  // not a gamma: linear
      {NAN, 0, 51, 13107},
  };
  for (const Case& k : cases) {
    LoaderFixture fx;
    fx.geometry(4, 1, 3, 1);  // the column past the width is cleared
    fx.sample_bits(8);
    fx.corvid().imgdata.options.coolscan_nef_gamma = k.gamma;
    fx.corvid().unpacker_data.coolscan_mode = k.mode;
    fx.file({k.sample, k.sample, k.sample, 0xEE});
    ASSERT_EQ(fx.run(&Corvid::nikon_coolscan_load_raw), CORVID_SUCCESS) << fx.kind();
    EXPECT_EQ(fx.raw(0, 1), k.want) << "gamma " << k.gamma << " mode " << k.mode << " sample " << (int)k.sample;
    EXPECT_EQ(fx.raw(0, 3), 0);
  }
}

TEST(NikonColourLoaders, WithoutTheirBufferAreCorruptData) {
  for (bool yuv : {true, false}) {
    LoaderFixture fx;
    fx.geometry(4, 2);
    fx.pattern(0, 3);
    fx.file(std::vector<uint8_t>(64, 0));
    fx.attach();
    Corvid& c = fx.corvid();
    int kind = CORVID_EXC_NONE;
    try {
      yuv ? c.nikon_yuv_load_raw() : c.nikon_coolscan_load_raw();
    } catch (Corvid_exceptions e) {
      kind = e;
    }
    EXPECT_EQ(kind, CORVID_EXC_CORRUPT_DATA) << (yuv ? "yuv" : "coolscan");
  }
}

// ---- cut inputs ----

TEST(NikonClassicLoaders, CutInputsEndWithEndOfDataOrCountedErrors) {
  struct Input {
    const char* name;
    std::vector<uint8_t> file;
    long long data_offset;
    int width, height, bits;
    bool colour;
    Corvid::loader_fn loader;
  };
  std::vector<Input> inputs;
  {
    NikonBlock block;
    block.points = curve_points(33);
    block.split_row = 4;
    std::vector<uint8_t> file = block.bytes(false);
    const long long offset = (long long)file.size();
    std::vector<uint16_t> v = values((size_t)kW * kH, 12, 3);
    const std::vector<uint8_t> coded = NikonTreeWriter(0, 4, block.predictors).encode(v, kW, kH, 4000);
    file.insert(file.end(), coded.begin(), coded.end());
    inputs.push_back({"compressed", file, offset, kW, kH, 12, false, &Corvid::nikon_load_raw});
  }
  {
    std::vector<uint8_t> file;
    for (int i = 0; i < 4 * 8; i++) put_nikon_yuv_pair(file, i * 100, i * 50, i - 16, 16 - i);
    inputs.push_back({"yuv", file, 0, 8, 8, 12, true, &Corvid::nikon_yuv_load_raw});
  }
  for (int bits : {8, 16})
    inputs.push_back({bits == 8 ? "coolscan 8-bit" : "coolscan 16-bit",
                      std::vector<uint8_t>((size_t)8 * 6 * 3 * (bits / 8), 0x5A), 0, 8, 6, bits, true,
                      &Corvid::nikon_coolscan_load_raw});
  auto setup = [](LoaderFixture& fx, const Input& in, std::vector<uint8_t> file) {
    fx.geometry(in.width, in.height);
    fx.sample_bits(in.bits);
    if (in.colour) fx.pattern(0, 3);
    fx.file(std::move(file), in.data_offset);
  };
  for (const Input& in : inputs) {
    {  // whole: decodes cleanly
      LoaderFixture fx;
      setup(fx, in, in.file);
      EXPECT_EQ(fx.run(in.loader), CORVID_SUCCESS) << in.name;
      EXPECT_EQ(fx.data_errors(), 0) << in.name;
    }
    // Cut inside the coded data (the compressed block stays whole).
    std::vector<uint8_t> data(in.file.begin() + in.data_offset, in.file.end());
    for (const auto& cut : cut_points(data, 3)) {
      std::vector<uint8_t> file(in.file.begin(), in.file.begin() + in.data_offset);
      file.insert(file.end(), cut.begin(), cut.end());
      LoaderFixture fx;
      setup(fx, in, file);
      const int r = fx.run(in.loader);
      const bool ended = r == CORVID_IO_ERROR && fx.kind() == CORVID_EXC_END_OF_DATA;
      const bool counted = r == CORVID_SUCCESS && fx.data_errors() > 0;
      EXPECT_TRUE(ended || counted) << in.name << " cut at " << cut.size() << ": code " << r
                                    << ", kind " << fx.kind();
    }
  }
}

// ---- camera files ----

TEST(NikonLoadRaw, CutCameraFileEndsWithAnErrorCodeOrCountedErrors) {
  // The D70 sample keeps its metadata; its compressed data are cut away.
  KMO_NEED_SAMPLES();
  Corvid c(0);
  ASSERT_EQ(c.open_file(samplePath("nikon/Nikon.nef").c_str()), CORVID_SUCCESS);
  ASSERT_EQ(c.loader_id(), corvid_loader_id::nikon);
  const int r = c.unpack();
  EXPECT_TRUE(r != CORVID_SUCCESS || c.unpacker_data.data_error_count > 0) << r;
}

}  // namespace

}  // namespace decoders_nikon_classic_test
