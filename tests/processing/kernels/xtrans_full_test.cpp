#include <gtest/gtest.h>

#include <climits>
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


// A flat scene (each colour one level above black) comes out flat: the
// ring's plain means, the weighted inner pixels, the raw plane less black,
// codes of every level and of level 0 in byte 3, the inner counts, and
// zeros and level-0 codes where the slice holds no part of the area (it
// held other data before). A ring corner whose 2 x 2 window lacks a colour
// gets 0 for it.
TEST(XTransFullSlice, AFlatSceneGivesItsLevelsEverywhere) {
  const int levels[3] = {1200, 2400, 3600};
  const float black = 260.0f;  // the level convert() takes
  std::vector<quint16> image(size_t(imageW) * imageH);
  for (int y = 0; y < imageH; ++y)
    for (int x = 0; x < imageW; ++x) image[size_t(y) * imageW + x] = quint16(levels[int(pattern[y % 6][x % 6])]);
  raw_source_t src;
  src.filters = 9;
  src.pitch = imageW * sizeof(quint16);
  src.mono16 = image.data();
  std::vector<uchar> table(65536);
  for (int v = 0; v < 65536; ++v) table[size_t(v)] = uchar(v / 256 + 1);

  for (const bool avx2 : {false, true}) {
    SCOPED_TRACE(avx2);
    Avx2Switch guard;
    if (avx2 && !Avx2Switch::available()) continue;
    avx2 ? Avx2Switch::avx2() : Avx2Switch::plain();
    const QRect outer(6, 12, 23, 17);
    const converted_t r = convert(src, outer, table.data());
    const auto* raw = reinterpret_cast<const float*>(r.raw.data());
    const auto* floats = reinterpret_cast<const float*>(r.floats.data());
    int counted[3] = {0, 0, 0};
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) {
        const size_t i = size_t(y) * side + x;
        const bool inside = x < outer.width() && y < outer.height();
        if (inside) {
          ASSERT_EQ(raw[i], float(levels[int(pattern[(outer.y() + y) % 6][(outer.x() + x) % 6])]) - black);
        }
        for (int k = 0; k < 4; ++k) {
          float want = 0.0f;
          if (inside && k < 3) {
            bool present = false;
            for (int row = std::max(0, y - 1); row <= std::min(outer.height() - 1, y + 1); ++row)
              for (int col = std::max(0, x - 1); col <= std::min(outer.width() - 1, x + 1); ++col)
                present = present || pattern[(outer.y() + row) % 6][(outer.x() + col) % 6] == k;
            want = present ? float(levels[k]) - black : 0.0f;
          }
          ASSERT_NEAR(floats[4 * i + k], want, 0.01f) << x << "," << y << " colour " << k;
          const uchar code = k < 3 && want > 0 ? table[size_t(want - 1)] : table[0];
          ASSERT_EQ(r.codes[4 * i + k], code) << x << "," << y << " colour " << k;
        }
      }
    for (int b = 0; b < 256; ++b)
      for (int k = 0; k < 3; ++k) counted[k] += int(r.bins[b].c[k]);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(counted[k], 20 * 14) << k;  // the inner rectangle less its last row and column
      EXPECT_EQ(r.bins[table[size_t(levels[k] - black - 1)]].c[k], 20u * 14u) << k;
    }
  }
}

// The sample step of a full-size slice leaves a missing or empty plane
// alone and writes only the rows asked for.
TEST(XTransFullSlice, SamplesGoOnlyToTheRowsAskedFor) {
  std::vector<quint16> image(size_t(imageW) * imageH, 1000);
  raw_source_t src;
  src.filters = 9;
  src.pitch = imageW * sizeof(quint16);
  src.mono16 = image.data();
  fujiXT2float1_job(src, QRect(0, 0, 8, 8), nullptr, 0.0f);
  data_slice_t empty;
  empty.size = side;
  empty.type = PIXEL_FLOAT1;
  empty.data = nullptr;
  fujiXT2float1_job(src, QRect(0, 0, 8, 8), &empty, 0.0f);
  OwnedSlice raw(side, PIXEL_FLOAT1);
  fujiXT2float1_job(src, QRect(0, 0, 20, 10), &*raw, 100.0f, 3, 5);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 21; ++x)
      EXPECT_EQ(raw.floats()[y * side + x], (y == 3 || y == 4) && x < 20 ? 900.0f : 0.0f) << x << "," << y;
}

// Every X-Trans entry leaves its slices as they were when the samples, a
// slice or a slice's memory is missing, whichever one it is.
TEST(XTransSlices, AMissingInputOrSliceWritesNothing) {
  std::vector<quint16> image(size_t(imageW) * imageH, 1000);
  std::vector<uchar> table(65536, 7);
  lin_coeffs2_t coeffs[36];
  fujixt_lin_interpolate_coeffs(pattern, coeffs);
  const QRect outer(0, 0, 12, 12), inner(1, 1, 10, 10);
  enum Missing { NoSamples, NoRaw, EmptyRaw, NoFloats, EmptyFloats, NoCodes, EmptyCodes };
  for (const Missing missing : {NoSamples, NoRaw, EmptyRaw, NoFloats, EmptyFloats, NoCodes, EmptyCodes}) {
    SCOPED_TRACE(int(missing));
    raw_source_t src;
    src.filters = 9;
    src.pitch = imageW * sizeof(quint16);
    src.mono16 = missing == NoSamples ? nullptr : image.data();
    OwnedSlice raw(side, PIXEL_FLOAT1), floats(side, PIXEL_FLOAT4), codes(side, PIXEL_BYTE4);
    for (OwnedSlice* s : {&raw, &floats, &codes}) std::memset((*s)->data, 0x5A, s->bytes());
    const std::vector<uchar> before[3] = {raw.copy(), floats.copy(), codes.copy()};
    data_slice_t emptyRaw = *raw, emptyFloats = *floats, emptyCodes = *codes;
    emptyRaw.data = emptyFloats.data = emptyCodes.data = nullptr;
    data_slice_t* r = missing == NoRaw ? nullptr : missing == EmptyRaw ? &emptyRaw : &*raw;
    data_slice_t* f = missing == NoFloats ? nullptr : missing == EmptyFloats ? &emptyFloats : &*floats;
    data_slice_t* c = missing == NoCodes ? nullptr : missing == EmptyCodes ? &emptyCodes : &*codes;
    std::vector<hist_t<4>> bins(256);
    const bool samplesOnly = missing == NoSamples || missing == NoRaw || missing == EmptyRaw;
    if (samplesOnly) fujiXT2float1_job(src, outer, r, 0.0f);
    if (missing == NoSamples || (!samplesOnly && missing != EmptyRaw))
      fxt2float_half_job(src, pattern, outer, f, c, 0.0f, inner, bins.data(), table.data());
    if (missing != NoSamples) {
      kmo_xtransFullSlice(src, pattern, outer, outer.size(), r, f, c, 0.0f, inner, bins.data(), table.data());
      kmo_xtransFullPlace(src, outer, outer.size(), r, f, c, 0.0f, table.data(), 0, INT_MAX);
      kmo_xtransFullFinish(coeffs, pattern, outer, outer.size(), r, f, c, inner, bins.data(), table.data(), 0,
                           INT_MAX);
      fujixt_border_interpolate_area(1, pattern, outer.topLeft(), outer.size(), r, f, c, table.data());
      fujixt_lin_interpolate_area(coeffs, outer.topLeft(), outer.size(), r, f, c, inner, bins.data(),
                                  table.data());
      if (Avx2Switch::available())
        fujixt_lin_interpolate_area_AVX2(coeffs, outer.topLeft(), outer.size(), r, f, c, inner, bins.data(),
                                         table.data());
    }
    EXPECT_TRUE(raw.copy() == before[0]);
    EXPECT_TRUE(floats.copy() == before[1]);
    EXPECT_TRUE(codes.copy() == before[2]);
    for (const hist_t<4>& b : bins) ASSERT_EQ(b.c[0] + b.c[1] + b.c[2], 0u);
  }
}

}  // namespace

}  // namespace kernels_xtrans_full_test
