#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "processing/kernels/xtrans_kernels.h"
#include "processing/raw_source.h"
#include "tests/support/processing/slice_fixtures.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace kernels_xtrans_full_test {

namespace {

using kmo::test::Avx2Switch;
using kmo::test::OwnedSlice;

constexpr int side = 64, imageW = 90, imageH = 84;
constexpr char pattern[6][6] = {{1, 1, 0, 1, 1, 2}, {1, 1, 2, 1, 1, 0}, {2, 0, 1, 0, 2, 1},
                                {1, 1, 2, 1, 1, 0}, {1, 1, 0, 1, 1, 2}, {0, 2, 1, 2, 0, 1}};

struct converted_t {
  std::vector<uchar> raw, floats, codes;
  std::vector<hist_t<4>> bins = std::vector<hist_t<4>>(256);
};

// One full-size slice of `outer` from the image, into slices that held
// other data before.
converted_t convert(const raw_source_t& src, const QRect& outer, const uchar* table) {
  OwnedSlice raw(side, PIXEL_FLOAT1), floats(side, PIXEL_FLOAT4), codes(side, PIXEL_BYTE4);
  for (OwnedSlice* s : {&raw, &floats, &codes}) std::memset((*s)->data, 0x5A, s->bytes());
  converted_t r;
  const QRect inner(1, 1, std::max(outer.width() - 2, 0), std::max(outer.height() - 2, 0));
  kmo_xtransFullSlice(src, pattern, outer, outer.size(), &*raw, &*floats, &*codes, 260.0f, inner, r.bins.data(),
                      table);
  r.raw = raw.copy();
  r.floats = floats.copy();
  r.codes = codes.copy();
  return r;
}

// The AVX2 interpolation gives the plain kernel's floats, codes and counts
// to the bit: full and edge slices, widths that leave 0 to 7 columns after
// the last vector, origins at every pattern phase, levels below the black
// level, at the top of the range and in between.
TEST(XTransFullSlice, Avx2InterpolationIsThePlainOneToTheBit) {
  Avx2Switch guard;
  KMO_NEED_AVX2();
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> level(0, 65535), pick(0, 9);
  std::vector<quint16> image(size_t(imageW) * imageH);
  for (quint16& v : image) {
    const int p = pick(rng);
    v = quint16(p == 0 ? 65535 : p == 1 ? level(rng) % 300 : level(rng));
  }
  raw_source_t src;
  src.filters = 9;
  src.pitch = imageW * sizeof(quint16);
  src.mono16 = image.data();
  std::vector<uchar> table(65536);
  for (uchar& c : table) c = uchar(rng());

  const QRect cases[] = {QRect(0, 0, 64, 64),  QRect(6, 12, 64, 64), QRect(18, 6, 37, 29), QRect(1, 5, 64, 61),
                         QRect(3, 2, 10, 9),   QRect(24, 18, 11, 3), QRect(5, 7, 12, 4),   QRect(0, 0, 9, 5),
                         QRect(12, 0, 16, 16), QRect(2, 4, 17, 8),   QRect(4, 1, 3, 3),    QRect(0, 0, 40, 2)};
  for (const QRect& outer : cases) {
    SCOPED_TRACE(testing::Message() << outer.x() << "," << outer.y() << " " << outer.width() << "x"
                                    << outer.height());
    Avx2Switch::plain();
    const converted_t plain = convert(src, outer, table.data());
    Avx2Switch::avx2();
    const converted_t avx2 = convert(src, outer, table.data());
    EXPECT_TRUE(avx2.raw == plain.raw);
    EXPECT_TRUE(avx2.floats == plain.floats);
    EXPECT_TRUE(avx2.codes == plain.codes);
    for (int b = 0; b < 256; ++b)
      for (int k = 0; k < 4; ++k) ASSERT_EQ(avx2.bins[b].c[k], plain.bins[b].c[k]) << b << " " << k;
  }
}

}  // namespace

}  // namespace kernels_xtrans_full_test
