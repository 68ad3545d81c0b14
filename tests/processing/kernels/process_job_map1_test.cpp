#include "processing/kernels/sliced_kernels.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/processing/slice_fixtures.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace kernels_process_job_map1_test {

namespace {

using kmo::test::Avx2Switch;
using kmo::test::KernelParams;
using kmo::test::OwnedSlice;
using kmo::test::ScalarTransform;

constexpr int side = 48;  // slices of any side render alike; small ones keep the tests quick
constexpr quint32 mosaicCodes[] = {0x4B4B4B4B, 0xB4B4B4B4, 0xE1E1E1E1, 0x1E1E1E1E};

// Four-float slices: pixel (x, y) of the output from pixel (x, y).
void referenceFourFloat(const ScalarTransform& t, bool three, const float* in, quint32* out,
                        const QSize& valid, const uchar* lut, int columns, int firstColumn = 0) {
  for (int y = 0; y < valid.height(); ++y)
    for (int x = firstColumn; x < columns; ++x)
      out[y * side + x] = t.rgba(in + 4 * (y * side + x), three, lut);
}

// Mosaic slices: one output pixel per 2x2 cell, the channel of each site
// from the filters code; a missing last row or column is mirrored.
void referenceMosaic(const ScalarTransform& t, quint32 filters, bool three, const float* in, quint32* out,
                     int outSide, const QSize& valid, const uchar* lut) {
  const int w = valid.width(), h = valid.height();
  for (int y = 0; y < h; y += 2) {
    const int y2 = y + 1 < h ? y + 1 : std::max(y - 1, 0);
    for (int x = 0; x < w; x += 2) {
      const int x2 = x + 1 < w ? x + 1 : std::max(x - 1, 0);
      float v[4];
      kmo::test::gatherCell(filters, in, side, y, y2, x, x2, v);
      out[(y / 2) * outSide + x / 2] = t.rgba(v, three, lut);
    }
  }
}

// The rotated layout: the diamond of each row is rendered and every other
// pixel of the valid area turns opaque black, whatever the slice held before.
void referenceRotated(const ScalarTransform& t, bool three, const float* in, quint32* out, const QSize& valid,
                      const uchar* lut, const QRect& tile, int D, int W) {
  for (int y = 0; y < valid.height(); ++y) {
    for (int x = 0; x < valid.width(); ++x) out[y * side + x] = 0xFF000000u;
    const int row = tile.top() + y;
    const int u = std::abs(row - (D - 1));
    int v = row < W - D + 1 ? row + D - 1 : 2 * W - D + 1 - row;
    if (v >= W) v = W - 1;
    if (u > tile.right() || v <= u || v < tile.left()) continue;
    const int begin = std::max(0, u - tile.left());
    const int end = std::min(std::min(tile.right(), v) - tile.left() + 1, valid.width());
    for (int x = begin; x < end; ++x) out[y * side + x] = t.rgba(in + 4 * (y * side + x), three, lut);
  }
}

struct RenderCase {
  const char* what;
  quint32 filters;
  uint colours;
  KMO_PixelType type;
  QSize valid;
  int D = 0, W = 0;
  QRect tile = QRect();
};

struct Rendered {
  std::vector<uchar> plain, avx2, expected;
  int plainRendered = -1, avx2Rendered = -1;  // what each call answered
};

Rendered render(const RenderCase& c, unsigned seed) {
  std::mt19937 rng(seed);
  const KernelParams p(rng);
  const ScalarTransform t(p.wb, p.scale, p.matrix);
  const bool mosaic = c.type == PIXEL_FLOAT1;
  const int outSide = mosaic ? side / 2 : side;
  OwnedSlice in(side, c.type), out(outSide, PIXEL_BYTE4);
  kmo::test::fillRandom(in.floats(), in.bytes() / 4, rng, p.scale);
  for (size_t i = 0; i < out.bytes() / 4; ++i) out.words()[i] = static_cast<quint32>(rng());
  const std::vector<uchar> before = out.copy();

  Rendered r;
  std::vector<quint32> expected(out.bytes() / 4);
  std::memcpy(expected.data(), before.data(), before.size());
  const bool three = c.colours == 3 && c.filters >= 1000;
  if (mosaic)
    referenceMosaic(t, c.filters, three, in.floats(), expected.data(), outSide, c.valid, p.lut.data());
  else if (c.D != 0 && c.filters >= 1000)
    referenceRotated(t, three, in.floats(), expected.data(), c.valid, p.lut.data(), c.tile, c.D, c.W);
  else
    referenceFourFloat(t, three, in.floats(), expected.data(), c.valid, p.lut.data(), c.valid.width());
  r.expected.resize(before.size());
  std::memcpy(r.expected.data(), expected.data(), before.size());

  Avx2Switch::plain();
  r.plainRendered = processJob_map1(c.filters, c.colours, *in, &*out, p.wb, p.scale, p.matrix, p.lut.data(),
                                    c.valid, c.tile, c.D, c.W);
  r.plain = out.copy();
  if (Avx2Switch::available()) {
    std::memcpy(out->data, before.data(), before.size());
    Avx2Switch::avx2();
    r.avx2Rendered = processJob_map1(c.filters, c.colours, *in, &*out, p.wb, p.scale, p.matrix, p.lut.data(),
                                     c.valid, c.tile, c.D, c.W);
    r.avx2 = out.copy();
  }
  return r;
}

std::vector<RenderCase> renderCases() {
  std::vector<RenderCase> cases = {
      {"three colours, greens averaged", 0xB4B4B4B4, 3, PIXEL_FLOAT4, QSize(45, 37)},
      {"four colours", 0x1E1E1E1E, 4, PIXEL_FLOAT4, QSize(48, 48)},
      {"other Bayer pattern, three colours", 0x94949494, 3, PIXEL_FLOAT4, QSize(1, 1)},
      {"X-Trans as four channels", 9, 3, PIXEL_FLOAT4, QSize(33, 40)},
      {"linear as four channels", 0, 3, PIXEL_FLOAT4, QSize(47, 3)},
      {"rotated, three colours", 0x94949494, 3, PIXEL_FLOAT4, QSize(48, 48), 40, 120, QRect(20, 10, 48, 48)},
      {"rotated, four colours, odd size", 0x94949494, 4, PIXEL_FLOAT4, QSize(41, 45), 40, 120,
       QRect(60, 70, 48, 48)},
      {"rotated, tip of the diamond", 0x94949494, 3, PIXEL_FLOAT4, QSize(48, 48), 30, 70,
       QRect(0, 0, 48, 48)},
  };
  for (quint32 code : mosaicCodes)
    for (uint colours : {3u, 4u})
      for (QSize valid : {QSize(48, 48), QSize(47, 45), QSize(9, 1), QSize(1, 7)})
        cases.push_back({"mosaic", code, colours, PIXEL_FLOAT1, valid});
  return cases;
}

TEST(ProcessJobMap1, EveryKernelEqualsTheScalarDefinitionAndTheAvx2VariantEqualsThePlainOne) {
  const Avx2Switch cpu;
  unsigned seed = 1;
  for (const RenderCase& c : renderCases()) {
    SCOPED_TRACE(testing::Message() << c.what << " filters 0x" << std::hex << c.filters << std::dec
                                    << " colours " << c.colours << " valid " << c.valid.width() << "x"
                                    << c.valid.height());
    const Rendered r = render(c, seed++);
    EXPECT_TRUE(r.plain == r.expected);
    EXPECT_EQ(r.plainRendered, 1);  // a rendered slice is answered as rendered
    if (!r.avx2.empty()) {
      EXPECT_TRUE(r.avx2 == r.plain);
      EXPECT_EQ(r.avx2Rendered, 1);
    }
  }
  KMO_NEED_AVX2();
}

TEST(ProcessJobMap1, LayoutsWithoutAKernelLeaveTheOutputAsItWas) {
  const Avx2Switch cpu;
  // The mosaic kernel takes every fitting one-float slice (and draws
  // nothing for a pattern it has no reading of); the other layouts are
  // refused before any kernel runs.
  const struct {
    RenderCase c;
    int answer;
  } rows[] = {
      {{"mosaic with an unknown code", 0x94949494, 3, PIXEL_FLOAT1, QSize(48, 48)}, 1},
      {{"mosaic with two colours", 0xB4B4B4B4, 2, PIXEL_FLOAT1, QSize(48, 48)}, 1},
      {{"four-float with two colours", 0xB4B4B4B4, 2, PIXEL_FLOAT4, QSize(48, 48)}, 0},
      {{"rotated with one colour", 0x94949494, 1, PIXEL_FLOAT4, QSize(48, 48), 40, 120, QRect(20, 10, 48, 48)},
       0},
      {{"mosaic data read as four floats", 0, 3, PIXEL_FLOAT1, QSize(48, 48)}, 0},
      {{"half floats", 0xB4B4B4B4, 3, PIXEL_HALF4, QSize(48, 48)}, 0},
  };
  for (const auto& row : rows) {
    const RenderCase& c = row.c;
    SCOPED_TRACE(c.what);
    std::mt19937 rng(7);
    const KernelParams p(rng);
    OwnedSlice in(side, c.type), out(side, PIXEL_BYTE4);
    std::memset(out->data, 0x5A, out.bytes());
    const std::vector<uchar> before = out.copy();
    for (bool avx2 : {false, true}) {
      avx2 ? Avx2Switch::avx2() : Avx2Switch::plain();
      EXPECT_EQ(processJob_map1(c.filters, c.colours, *in, &*out, p.wb, p.scale, p.matrix, p.lut.data(),
                                c.valid, c.tile, c.D, c.W),
                row.answer);
      EXPECT_TRUE(out.copy() == before);
    }
  }
}

TEST(ProcessJobMap1, SaturationAlphaAndClampsFollowTheTransform) {
  const Avx2Switch cpu;
  // Equal coefficients: every channel's multiplier is 65535 / scale, so the
  // scale itself saturates; a negative matrix result gives lut[0].
  const float wb[4] = {2, 2, 2, 2};
  const float scale = 1000;
  const float matrix[3][4] = {{1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, 2, 0}};
  std::vector<uchar> lut(65536);
  for (int i = 0; i < 65536; ++i) lut[i] = static_cast<uchar>(i >> 8);
  lut[0] = 7;
  lut[65535] = 250;
  OwnedSlice in(side, PIXEL_FLOAT4), out(side, PIXEL_BYTE4);
  const float pixel[4] = {1000, 500, 600, 0};  // red at scale, blue past full scale after the matrix
  std::memcpy(in.floats(), pixel, sizeof pixel);
  for (bool avx2 : {false, true}) {
    avx2 ? Avx2Switch::avx2() : Avx2Switch::plain();
    processJob_map1(0, 4, *in, &*out, wb, scale, matrix, lut.data(), QSize(1, 1), QRect(), 0, 0);
    const uchar* px = static_cast<const uchar*>(out->data);
    EXPECT_EQ(px[0], 250);  // 1000 x 65.535 = 65535
    EXPECT_EQ(px[1], 7);    // negative: level 0
    EXPECT_EQ(px[2], 250);  // 2 x 39321 clamps at 65535
    EXPECT_EQ(px[3], 255);
  }
}

}  // namespace
}  // namespace kernels_process_job_map1_test
