// SMaL loaders. No encoder of the range coder exists, so the tests pin the
// median and the hole filling exactly, and the segment decoder's bounds,
// determinism and end-of-segment rule on arbitrary data.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/bit_writers.h"
#include "tests/support/rawlib/loader_fixture.h"
#include "tests/support/rawlib/smal_writers.h"

namespace kmo::test {
namespace {

constexpr uint16_t kUntouched = 0xBEEF;  // no 8-bit sample equals it

std::vector<uint8_t> noise(size_t n, unsigned seed) {
  std::vector<uint8_t> b;
  for (uint16_t v : values(n, 8, seed)) b.push_back((uint8_t)v);
  return b;
}

// A Corvid whose raw image is a test buffer with guard values around it.
struct DirectRaw {
  Corvid c;
  std::vector<uint16_t> buf;
  std::vector<uint8_t> file;
  std::unique_ptr<Corvid_buffer_datastream> stream;
  static constexpr size_t kGuard = 16;
  DirectRaw(int w, int h, std::vector<uint8_t> bytes = {}) : file(std::move(bytes)) {
    c.imgdata.sizes.raw_width = c.imgdata.sizes.width = (uint16_t)w;
    c.imgdata.sizes.raw_height = c.imgdata.sizes.height = (uint16_t)h;
    buf.assign((size_t)w * h + 2 * kGuard, kUntouched);
    c.imgdata.raw.raw_image = buf.data() + kGuard;
    stream.reset(new Corvid_buffer_datastream(file.data(), file.size()));
    c.internal_data.input = stream.get();
    c.set_dataerror_handler(nullptr, nullptr);
  }
  ~DirectRaw() {
    c.imgdata.raw.raw_image = nullptr;
    c.internal_data.input = nullptr;
  }
  uint16_t& at(int r, int col) { return c.imgdata.raw.raw_image[(size_t)r * c.imgdata.sizes.raw_width + col]; }
  bool guards_intact() const {
    for (size_t i = 0; i < kGuard; i++)
      if (buf[i] != kUntouched || buf[buf.size() - 1 - i] != kUntouched) return false;
    return true;
  }
};

TEST(SmalMedian4, DropsTheExtremesAndHalvesTheRest) {
  struct Case {
    int p[4];
    int median;
  };
  const Case cases[] = {{{1, 2, 3, 4}, 2}, {{4, 3, 2, 1}, 2}, {{5, 5, 5, 5}, 5},
                        {{0, 100, 50, 51}, 50}, {{255, 0, 0, 255}, 127}, {{9, 1, 9, 1}, 5}};
  Corvid c;
  for (const Case& k : cases) {
    int p[4] = {k.p[0], k.p[1], k.p[2], k.p[3]};
    EXPECT_EQ(c.median4(p), k.median) << k.p[0] << " " << k.p[1] << " " << k.p[2] << " " << k.p[3];
  }
}

TEST(SmalFillHoles, HoleRowsTakeMediansOrMeansOfTheirNeighbours) {
  const int h = 12;
  // Mask bit (r - 12) & 7: bit 0 marks row 4, bit 2 row 6. Alone, row 4
  // takes medians from rows 2 and 6; with both, each takes row means. Bits
  // 5 and 6 mark rows 1, 2, 9 and 10: of them only the third row and the
  // third last are filled. A width of 10
  // puts the median columns' end on a column of the step, one of 12 the
  // mean columns' end.
  // The second picture changes much faster down than across, so a row
  // mean and a median of the four neighbours differ.
  for (int steep : {0, 1})
  for (int w : {10, 12})
  for (int holes : {1, 1 | 4, 0x60}) {
    DirectRaw d(w, h);
    for (int r = 0; r < h; r++)
      for (int col = 0; col < w; col++)
        d.at(r, col) = (uint16_t)(steep ? (r * r * 97) % 1000 + col : r * 10 + col * 3 + (r * col) % 7);
    const std::vector<uint16_t> before(d.buf);
    auto hole = [&](int r) { return (holes >> ((r - h) & 7)) & 1; };
    d.c.fill_holes(holes);
    auto old = [&](int r, int col) { return (int)before[DirectRaw::kGuard + (size_t)r * w + col]; };
    auto med = [](int a, int b, int c, int e) {
      int p[4] = {a, b, c, e};
      Corvid x;
      return x.median4(p);
    };
    for (int r = 0; r < h; r++)
      for (int col = 0; col < w; col++) {
        int want = old(r, col);
        if (r >= 2 && r < h - 2 && hole(r)) {
          if (col % 4 == 1 && col < w - 1)
            want = med(old(r - 1, col - 1), old(r - 1, col + 1), old(r + 1, col - 1), old(r + 1, col + 1));
          if (col % 4 == 2 && col < w - 2)
            want = (hole(r - 2) || hole(r + 2))
                       ? (old(r, col - 2) + old(r, col + 2)) >> 1
                       : med(old(r, col - 2), old(r, col + 2), old(r - 2, col), old(r + 2, col));
        }
        EXPECT_EQ(d.at(r, col), want) << holes << " at " << r << "," << col;
      }
  }
}

TEST(SmalFillHoles, ImagesBelowFiveRowsAreLeftUnchanged) {
  DirectRaw d(8, 4);
  for (size_t i = 0; i < 32; i++) d.c.imgdata.raw.raw_image[i] = (uint16_t)i;
  const std::vector<uint16_t> before(d.buf);
  d.c.fill_holes(0xFF);
  EXPECT_EQ(d.buf, before);
}

TEST(SmalSegment, DecodesOnlyItsOwnPixelsDeterministically) {
  const int w = 16, h = 8;
  const std::vector<uint8_t> data = noise(4096, 7);
  std::vector<uint16_t> first;
  for (int pass = 0; pass < 2; pass++) {
    DirectRaw d(w, h, data);
    unsigned seg[2][2] = {{20, 0}, {90, (unsigned)data.size()}};
    d.c.smal_decode_segment(seg, 0);
    for (int i = 0; i < w * h; i++) {
      const uint16_t v = d.c.imgdata.raw.raw_image[i];
      if (i < 20 || i >= 90)
        EXPECT_EQ(v, kUntouched) << i;
      else
        EXPECT_LT(v, 256) << i;
    }
    EXPECT_TRUE(d.guards_intact());
    EXPECT_EQ(d.c.imgdata.color.maximum, 255u);
    if (pass == 0)
      first = d.buf;
    else
      EXPECT_EQ(d.buf, first);
  }
}

TEST(SmalSegment, EndPastTheImageIsLimitedAndStartPastItIsCorrupt) {
  const std::vector<uint8_t> data = noise(4096, 8);
  {
    DirectRaw d(8, 4, data);
    unsigned seg[2][2] = {{30, 0}, {1000, (unsigned)data.size()}};
    d.c.smal_decode_segment(seg, 0);
    EXPECT_EQ(seg[1][0], 32u);  // written back
    EXPECT_TRUE(d.guards_intact());
    EXPECT_LT(d.c.imgdata.raw.raw_image[31], 256);
  }
  {
    DirectRaw d(8, 4, data);
    unsigned seg[2][2] = {{33, 0}, {40, (unsigned)data.size()}};
    int kind = CORVID_EXC_NONE;
    try {
      d.c.smal_decode_segment(seg, 0);
    } catch (Corvid_exceptions e) {
      kind = e;
    }
    EXPECT_EQ(kind, CORVID_EXC_CORRUPT_DATA);
    EXPECT_TRUE(d.guards_intact());
  }
}

TEST(SmalSegment, NearItsEndOffsetDifferencesAreZero) {
  const std::vector<uint8_t> data = noise(512, 9);
  DirectRaw d(8, 4, data);
  // The end offset lies before the data: every difference is 0, so every
  // pixel repeats the starting predictors.
  unsigned seg[2][2] = {{0, 0}, {32, 1}};
  d.c.smal_decode_segment(seg, 0);
  for (int i = 0; i < 32; i++) EXPECT_EQ(d.c.imgdata.raw.raw_image[i], 0) << i;
}

TEST(SmalSegment, EvenPixelsOfHoleRowsSkipTheNextTwo) {
  const int w = 8, h = 4;
  const std::vector<uint8_t> data = noise(4096, 10);
  DirectRaw d(w, h, data);
  // Mask bit (1 - 4) & 7 = 5 marks row 1.
  unsigned seg[2][2] = {{0, 0}, {(unsigned)(w * h), (unsigned)data.size()}};
  d.c.smal_decode_segment(seg, 1 << 5);
  for (int col = 0; col < w; col++) {
    EXPECT_NE(d.at(0, col), kUntouched) << col;
    // Pixels 8 and 12 are even: each skips the two after it.
    EXPECT_EQ(d.at(1, col) == kUntouched, col % 4 == 1 || col % 4 == 2) << col;
  }
  EXPECT_TRUE(d.guards_intact());
}

TEST(SmalLoaders, Version9TableOf255SegmentsAndVersion6DecodeInBounds) {
  const int w = 40, h = 20;
  const std::vector<uint8_t> data = noise(8192, 11);
  std::vector<std::pair<uint32_t, uint32_t>> segs;
  for (uint32_t i = 0; i < 255; i++) segs.push_back({i * 3, i * 32});
  struct Case {
    const char* what;
    Corvid::loader_fn loader;
    std::vector<uint8_t> file;
    bool every_pixel;  // false: hole rows keep some pixels of the buffer
  };
  const Case cases[] = {{"v9", &Corvid::smal_v9_load_raw, smal_v9_file(segs, 0, data), true},
                        {"v9 holes", &Corvid::smal_v9_load_raw, smal_v9_file(segs, 0x11, data), false},
                        {"v6", &Corvid::smal_v6_load_raw, smal_v6_file(data), true}};
  for (const Case& k : cases) {
    std::vector<uint16_t> first;
    for (int pass = 0; pass < 2; pass++) {
      LoaderFixture fx;
      fx.geometry(w, h);
      fx.little_endian(true);
      fx.file(k.file);
      const int r = fx.run(k.loader);
      // The data may run out before the last pixel: then the load ends
      // with the end-of-data code, never with anything else.
      ASSERT_TRUE(r == CORVID_SUCCESS || fx.kind() == CORVID_EXC_END_OF_DATA) << k.what << " " << fx.kind();
      if (r != CORVID_SUCCESS) continue;
      if (!k.every_pixel) continue;
      const std::vector<uint16_t> px = fx.raw_rows(h, w);
      for (uint16_t v : px) ASSERT_LT(v, 256) << k.what;
      if (pass == 0)
        first = px;
      else
        EXPECT_EQ(px, first) << k.what;
    }
  }
}

// A version 9 file that marks hole rows has them filled once its segments
// are decoded: on every hole row, each pixel of the columns 1 mod 4 is the
// median of its four diagonal neighbours, each of the columns 2 mod 4 the
// median of the pixels two away (no row two away being a hole).
TEST(SmalLoaders, Version9HoleRowsAreFilledFromTheirNeighbours) {
  const int w = 40, h = 20, holes = 0x11;  // every fourth row
  std::vector<std::pair<uint32_t, uint32_t>> segs;
  for (uint32_t i = 0; i < 4; i++) segs.push_back({i * 200, i * 2048});
  LoaderFixture fx;
  fx.geometry(w, h);
  fx.little_endian(true);
  fx.file(smal_v9_file(segs, (uint8_t)holes, noise(8192, 12)));
  const std::vector<uint16_t> px = fx.run_over(&Corvid::smal_v9_load_raw, h, w, 0x7777);
  ASSERT_EQ(fx.kind(), CORVID_EXC_NONE);
  auto at = [&](int r, int c) { return (int)px[(size_t)r * w + c]; };
  auto median4 = [](int a, int b, int c, int d) {
    return (a + b + c + d - std::min({a, b, c, d}) - std::max({a, b, c, d})) >> 1;
  };
  int filled_rows = 0;
  for (int r = 2; r < h - 2; r++) {
    if (!((holes >> ((r - h) & 7)) & 1)) continue;
    filled_rows++;
    for (int c = 1; c < w - 1; c += 4)
      EXPECT_EQ(at(r, c), median4(at(r - 1, c - 1), at(r - 1, c + 1), at(r + 1, c - 1), at(r + 1, c + 1)))
          << r << "," << c;
    for (int c = 2; c < w - 2; c += 4)
      EXPECT_EQ(at(r, c), median4(at(r, c - 2), at(r, c + 2), at(r - 2, c), at(r + 2, c))) << r << "," << c;
  }
  EXPECT_EQ(filled_rows, 4);
}

}  // namespace
}  // namespace kmo::test
