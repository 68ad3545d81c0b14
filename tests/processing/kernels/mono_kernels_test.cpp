#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "processing/kernels/mono_kernels.h"
#include "tests/support/processing/slice_fixtures.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace kernels_mono_kernels_test {

namespace {

using kmo::test::Avx2Switch;
using kmo::test::OwnedSlice;

constexpr quint32 sentinel = 0xDEADBEEF;

// Renders an outer rectangle of w x h levels with the chosen variant into
// a slice of the given side prefilled with the sentinel. A slice's rows
// follow each other directly, so on a side that is not a multiple of eight
// most rows start off a 16- and a 32-byte boundary.
std::vector<quint32> render(bool avx2, int side, int w, int h, const float* levels,
                            const std::vector<quint32>& curve) {
  OwnedSlice in(side, PIXEL_FLOAT1), out(side, PIXEL_BYTE4);
  std::memcpy(in.floats(), levels, in.bytes());
  std::fill(out.words(), out.words() + side * side, sentinel);
  const QRect outer(1008, 2016, w, h);
  if (avx2)
    g2bwprocess_avx(outer, &*in, &*out, curve.data());
  else
    g2bwprocess(outer, &*in, &*out, curve.data());
  return std::vector<quint32>(out.words(), out.words() + side * side);
}

TEST(G2bwprocess, PlainAndAvx2AgreeOnValidPixelsAndOnlyAvx2PadsTheEdges) {
  Avx2Switch guard;
  KMO_NEED_AVX2();
  std::mt19937 rng(4);
  std::vector<float> levels(64 * 64);
  kmo::test::fillRandom(levels.data(), levels.size(), rng, 65535.0f);
  std::vector<quint32> curve(65536);
  for (quint32& c : curve) c = rng();
  const struct {
    int side, w, h;
  } cases[] = {{64, 64, 64}, {64, 37, 29}, {64, 62, 61}, {64, 5, 1}, {61, 61, 61}, {61, 40, 13}, {63, 9, 63}};
  for (const auto& c : cases) {
    const int side = c.side, w = c.w, h = c.h;
    SCOPED_TRACE(testing::Message() << w << "x" << h << " in a slice of " << side);
    const std::vector<quint32> plain = render(false, side, w, h, levels.data(), curve);
    const std::vector<quint32> avx = render(true, side, w, h, levels.data(), curve);
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) {
        const quint32 a = plain[y * side + x], b = avx[y * side + x];
        if (y < h && x < w) {
          const float v = levels[y * side + x];
          const int index = !(v > 0) ? 0 : v < 65535 ? static_cast<int>(v) : 65535;
          ASSERT_EQ(a, curve[index]) << x << "," << y;
          ASSERT_EQ(b, a) << x << "," << y;
          continue;
        }
        ASSERT_EQ(a, sentinel) << "the plain rendering wrote outside the image at " << x << "," << y;
        const int sx = std::min(x, w - 1), sy = std::min(y, h - 1);
        const bool padded = x < w + 4 && y < h + 4;
        ASSERT_EQ(b, padded ? plain[sy * side + sx] : sentinel) << x << "," << y;
      }
  }
}

}  // namespace
}  // namespace kernels_mono_kernels_test
