// CR3 (CRX) raw data: synthetic samples from the test encoder decode to
// their source exactly, across plane layouts, encoding types, wavelet levels
// and tile grids; corrupt and truncated data ends with an error.
#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <functional>
#include <random>

#include "rawlib/core/errors.h"
#include "tests/support/rawlib/bit_writers.h"
#include "tests/support/rawlib/crx_harness.h"
#include "tests/support/rawlib/crx_threaded.h"
#include "tests/support/rawlib/loader_fixture.h"

namespace kmo::test::crx {
namespace {

// Plane offsets (row, column) in each 2 x 2 cell, by layout.
const int kOffsets[4][4][2] = {{{0, 0}, {0, 1}, {1, 0}, {1, 1}},
                               {{0, 1}, {0, 0}, {1, 1}, {1, 0}},
                               {{1, 0}, {1, 1}, {0, 0}, {0, 1}},
                               {{1, 1}, {1, 0}, {0, 1}, {0, 0}}};

// Smooth ramps, flat patches (runs) and noise, within [lo, hi].
Plane makePlane(int w, int h, int lo, int hi, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> noise(lo, hi);
  Plane p((size_t)w * h);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      int v;
      if ((x / 7 + y / 5) % 3 == 0)
        v = (lo + hi) / 2;
      else if ((x / 7 + y / 5) % 3 == 1)
        v = lo + (x * 37 + y * 11) % (hi - lo + 1);
      else
        v = noise(rng);
      p[(size_t)y * w + x] = v;
    }
  return p;
}

int32_t clampi(int64_t v, int64_t lo, int64_t hi) { return (int32_t)std::min(std::max(v, lo), hi); }

// The raw image the planes must give.
std::vector<uint16_t> expected(const Options& o, int pw, int ph, const std::vector<Plane>& planes) {
  const int W = o.planes == 4 ? 2 * pw : pw, H = o.planes == 4 ? 2 * ph : ph;
  std::vector<uint16_t> raw((size_t)W * H, 0xABCD);
  const int b = o.bits;
  for (int r = 0; r < ph; r++)
    for (int c = 0; c < pw; c++) {
      const size_t at = (size_t)r * pw + c;
      uint16_t out[4] = {};
      if (o.encoding == 3) {
        const int m = o.bits;
        const int32_t top = (1 << m) - 1;
        const int32_t Y = (int16_t)planes[0][at], Cb = (int16_t)planes[1][at], D = (int16_t)planes[2][at],
                      Cr = (int16_t)planes[3][at];
        const int32_t base = Y * 1024 + (1024 << (m - 1));
        const int32_t R = base + 1510 * Cr, B = base + 1927 * Cb;
        const int32_t g = base - 168 * Cb - 585 * Cr;
        const int32_t G = (g < 0 ? -2 : 2) * (int32_t)((std::abs(g) + 512) >> 10);
        out[0] = (uint16_t)(R < -512 ? 0 : std::min((R + 512) >> 10, top));
        out[1] = (uint16_t)(G + D < -1 ? 0 : std::min((G + D + 1) >> 1, top));
        out[2] = (uint16_t)(G - D < -1 ? 0 : std::min((G - D + 1) >> 1, top));
        out[3] = (uint16_t)(B < -512 ? 0 : std::min((B + 512) >> 10, top));
      } else {
        for (int p = 0; p < o.planes; p++) {
          const int64_t v = planes[p][at];
          out[p] = o.encoding == 1 ? (uint16_t)(int16_t)clampi(v, -(1 << (b - 1)), (1 << (b - 1)) - 1)
                                   : (uint16_t)clampi(v + (1 << (b - 1)), 0, (1 << b) - 1);
        }
      }
      if (o.planes == 1) {
        raw[at] = out[0];
        continue;
      }
      for (int p = 0; p < 4; p++) {
        const int* d = kOffsets[o.cfa][p];
        raw[(size_t)(2 * r + d[0]) * W + 2 * c + d[1]] = out[p];
      }
    }
  return raw;
}

// Decodes the sample `s` of `o` at pw x ph: it must decode to `want` with
// no damaged plane.
::testing::AssertionResult decodesTo(const Options& o, int pw, int ph, const Sample& s,
                                     const std::vector<uint16_t>& want) {
  CrxRun<> run;
  run.setup(headerFor(o, pw, ph, s.header_block_size), s.bytes);
  if (const int kind = run.go(); kind != CORVID_EXC_NONE)
    return ::testing::AssertionFailure() << "the decode failed with error kind " << kind;
  if (const int damaged = run.corvid.unpacker_data.data_error_count)
    return ::testing::AssertionFailure() << damaged << " damaged plane(s)";
  size_t wrong = 0;
  for (size_t i = 0; i < want.size() && i < run.raw.size(); i++) wrong += run.raw[i] != want[i];
  if (run.raw.size() != want.size() || wrong)
    return ::testing::AssertionFailure() << wrong << " samples differ";
  return ::testing::AssertionSuccess();
}

// Makes the band whose 12-byte header starts at `band` all filler: its
// header keeps its size and marks every byte of it as padding.
void makeBandFiller(uint8_t* band) {
  const uint32_t size = (uint32_t)band[4] << 24 | band[5] << 16 | band[6] << 8 | band[7];
  band[9] = uint8_t((band[9] & 0xF8) | (size >> 16));
  band[10] = uint8_t(size >> 8);
  band[11] = uint8_t(size);
}

std::vector<Plane> planesFor(const Options& o, int pw, int ph, unsigned seed) {
  std::vector<Plane> planes;
  for (int p = 0; p < o.planes; p++) {
    if (o.encoding == 3)
      planes.push_back(p == 0 ? makePlane(pw, ph, -3000, 3000, seed + p) : makePlane(pw, ph, -900, 900, seed + p));
    else
      planes.push_back(makePlane(pw, ph, -(1 << (o.bits - 1)), (1 << (o.bits - 1)) - 1, seed + p));
  }
  return planes;
}

struct RoundTrip {
  const char* name;
  Options o;
  int pw, ph;
};

Options v200(Options o) {
  o.version = 0x200;
  o.filler = 3;
  return o;
}

TEST(CanonCrx, SyntheticSamplesDecodeToTheirSourceExactly) {
  const RoundTrip cases[] = {
      {"layout 0, type 0, 2x2 tiles", opts(4, 14, 0, 0, 0, 26, 24), 50, 46},
      {"layout 1, type 1, 2x2 tiles", opts(4, 14, 1, 1, 0, 26, 24), 50, 46},
      {"layout 2, type 3, 2x2 tiles", opts(4, 14, 3, 2, 0, 26, 24), 50, 46},
      {"layout 3, type 0, unpredicted", opts(4, 12, 0, 3, 0, 26, 24, false), 50, 46},
      {"one plane, 8 bits", opts(1, 8, 0, 0, 0, 30, 23), 60, 45},
      {"1 level, even size", opts(4, 14, 0, 0, 1), 40, 32},
      {"2 levels, odd size", opts(4, 14, 1, 1, 2), 45, 37},
      {"3 levels, type 3", opts(4, 14, 3, 2, 3), 53, 42},
      {"3 levels, odd size", opts(4, 12, 0, 3, 3), 47, 39},
      {"version 0x200 headers, filler", v200(opts(4, 14, 0, 1, 0, 26, 24)), 50, 46},
      // Levels over 2x2 tiles: each tile's bands carry its neighbours' edge
      // coefficients; the last tiles have other sizes modulo 8.
      {"1 level, 2x2 tiles", opts(4, 14, 0, 0, 1, 24, 24), 47, 46},
      {"2 levels, 2x1 tiles", opts(4, 14, 1, 1, 2, 32, 0), 57, 48},
      {"3 levels, 2x1 tiles, type 3", opts(4, 14, 3, 2, 3, 32, 0), 59, 61},
      {"3 levels, 2x1 tiles, odd remainders", opts(4, 12, 0, 3, 3, 32, 0), 62, 47},
      {"3 levels, 3x1 tiles", opts(4, 14, 0, 0, 3, 24, 0), 70, 40},
      // Many tiles: each plane's working memory is reused from tile to
      // tile, so the grid never fills the table of tracked blocks.
      {"3 levels, 12x1 tiles", opts(4, 14, 0, 1, 3, 24, 0), 286, 30},
      {"3 levels, 16x1 tiles, type 3", opts(4, 14, 3, 2, 3, 24, 0), 383, 26},
      {"16x1 tiles, unpredicted", opts(4, 12, 0, 3, 0, 24, 0, false), 384, 23},
  };
  unsigned seed = 1;
  for (const RoundTrip& t : cases) {
    SCOPED_TRACE(t.name);
    const std::vector<Plane> planes = planesFor(t.o, t.pw, t.ph, seed++);
    CrxRun<> run;
    ASSERT_EQ(run.run(t.o, t.pw, t.ph, planes), CORVID_EXC_NONE);
    EXPECT_EQ(run.corvid.unpacker_data.data_error_count, 0);
    const std::vector<uint16_t> want = expected(t.o, t.pw, t.ph, planes);
    ASSERT_EQ(run.raw.size(), want.size());
    size_t wrong = 0;
    for (size_t i = 0; i < want.size(); i++) wrong += run.raw[i] != want[i];
    EXPECT_EQ(wrong, 0u);
  }
}

// A tile with a neighbour to its right carries extra coefficients of that
// neighbour in each band, as many as its level count and its width modulo 8
// ask: every remainder at every level count, on one plane and on four (where
// the second tile then starts off the wavelet lattice for odd widths).
TEST(CanonCrx, TilesOfEveryWidthModuloEightDecodeAcrossTheirEdge) {
  for (int levels = 1; levels <= 3; levels++)
    for (int r = 0; r < 8; r++)
      for (const bool four : {false, true}) {
        const int tw = 24 + r, pw = tw + 22 + r % 3, ph = 23 + r;
        const Options o = four ? opts(4, 14, 1, r % 4, levels, tw, 0) : opts(1, 8, 0, 0, levels, tw, 0);
        SCOPED_TRACE(testing::Message() << levels << " levels, tiles " << tw << " wide of " << pw << " x " << ph
                                        << ", " << o.planes << " planes");
        const std::vector<Plane> planes = planesFor(o, pw, ph, 100 + 16 * levels + 2 * r + four);
        CrxRun<> run;
        ASSERT_EQ(run.run(o, pw, ph, planes), CORVID_EXC_NONE);
        EXPECT_EQ(run.corvid.unpacker_data.data_error_count, 0);
        const std::vector<uint16_t> want = expected(o, pw, ph, planes);
        ASSERT_EQ(run.raw.size(), want.size());
        size_t wrong = 0;
        for (size_t i = 0; i < want.size(); i++) wrong += run.raw[i] != want[i];
        EXPECT_EQ(wrong, 0u);
      }
}

// The loader writes into a raw image kept from an earlier file (the
// harness fills it with 0xABCD): raw rows or columns past the planes read 0.
TEST(CanonCrx, RawSamplesThePlanesDoNotReachReadZero) {
  struct Case {
    const char* name;
    Options o;
    int extra_rows, extra_cols;
  } cases[] = {
      {"two raw rows below four planes", opts(4, 14, 0, 0, 0, 26, 24), 2, 0},
      {"an odd raw width: a column beside four planes", opts(4, 14, 1, 1, 0, 26, 24), 0, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const int pw = 50, ph = 46;
    const std::vector<Plane> planes = planesFor(k.o, pw, ph, 3);
    const Sample sample = encodeSample(k.o, pw, ph, planes);
    CrxRun<> run;
    run.setup(headerFor(k.o, pw, ph, sample.header_block_size), sample.bytes);
    const int W = run.width, H = run.height;
    run.width += k.extra_cols;
    run.height += k.extra_rows;
    // The raw rows must be as wide as the header says.
    run.corvid.crx_header[0].width = run.width;
    ASSERT_EQ(run.go(), CORVID_EXC_NONE);
    const std::vector<uint16_t> want = expected(k.o, pw, ph, planes);
    size_t wrong = 0;
    for (int r = 0; r < run.height; r++)
      for (int c = 0; c < run.width; c++) {
        const uint16_t v = r < H && c < W ? want[(size_t)r * W + c] : 0;
        wrong += run.raw[(size_t)r * run.width + c] != v;
      }
    EXPECT_EQ(wrong, 0u);
  }
}

// The codec alone, from the sample in memory into a view: the loader's
// output for the same sample; a sample cut short fails or counts its
// damaged planes, and writes nothing outside the view.
TEST(CanonCrx, CodecDecodesASampleFromMemory) {
  const RoundTrip cases[] = {
      {"layout 1, type 1, 2x2 tiles", opts(4, 14, 1, 1, 0, 26, 24), 50, 46},
      {"3 levels, type 3", opts(4, 14, 3, 2, 3), 53, 42},
      {"one plane, 8 bits", opts(1, 8, 0, 0, 0, 30, 23), 60, 45},
  };
  unsigned seed = 40;
  for (const RoundTrip& t : cases) {
    SCOPED_TRACE(t.name);
    const std::vector<Plane> planes = planesFor(t.o, t.pw, t.ph, seed++);
    const Sample s = encodeSample(t.o, t.pw, t.ph, planes);
    CrxRun<> parsed;
    parsed.setup(headerFor(t.o, t.pw, t.ph, s.header_block_size), s.bytes);
    const crx_data_header_t hdr = parsed.corvid.crx_header[0];
    const size_t pitch = (size_t)hdr.width + 3;
    std::vector<uint16_t> out(pitch * hdr.height, 0xABCD);
    const corvid_plane_view<uint16_t> whole(out.data(), pitch, hdr.height);
    int errors = 0;
    ASSERT_EQ(crxDecodeSample(hdr, s.bytes.data(), s.bytes.size(), whole.sub(0, 0, hdr.height, hdr.width), &errors),
              0);
    EXPECT_EQ(errors, 0);
    const std::vector<uint16_t> want = expected(t.o, t.pw, t.ph, planes);
    size_t wrong = 0;
    for (size_t r = 0; r < (size_t)hdr.height; r++)
      for (size_t c = 0; c < pitch; c++)
        wrong += out[r * pitch + c] != (c < (size_t)hdr.width ? want[r * hdr.width + c] : 0xABCD);
    EXPECT_EQ(wrong, 0u);
    for (size_t cut = s.header_block_size; cut < s.bytes.size(); cut += 1 + (s.bytes.size() - cut) / 3) {
      std::vector<uint16_t> part((size_t)hdr.width * hdr.height, 0);
      int cut_errors = 0;
      const int r = crxDecodeSample(hdr, s.bytes.data(), cut,
                                    corvid_plane_view<uint16_t>(part.data(), hdr.width, hdr.height), &cut_errors);
      EXPECT_TRUE(r != 0 || cut_errors > 0) << cut;
    }
  }
}

TEST(CanonCrx, QuantisedWaveletSamplesDecodeThroughTheirStepTables) {
  // Version 0x200: a 16-byte tile header with coded quantisation parameters,
  // step tables per level (rows averaged for the coarser levels, columns
  // by the level shift) and long band headers with a multiplier.
  for (int levels : {1, 2, 3}) {
    SCOPED_TRACE(testing::Message() << levels << " levels");
    Options o = v200(opts(4, 14, levels == 2 ? 3 : 0, levels - 1, levels));
    const int pw = 45, ph = 37, qw = 6, qh = 19;
    std::mt19937 rng(40 + levels);
    std::uniform_int_distribution<int> q(2, 28);
    o.qp.resize((size_t)qw * qh);
    for (int32_t& v : o.qp) v = q(rng);
    o.qp[3] = 60;  // one code past the short form
    const std::vector<Plane> planes = planesFor(o, pw, ph, 90 + levels);
    const Sample s = encodeSample(o, pw, ph, planes);
    ASSERT_EQ(s.rebuilt.size(), 4u);
    EXPECT_NE(s.rebuilt[0], planes[0]);  // the steps did quantise
    CrxRun<> run;
    run.setup(headerFor(o, pw, ph, s.header_block_size), s.bytes);
    ASSERT_EQ(run.go(), CORVID_EXC_NONE);
    const std::vector<uint16_t> want = expected(o, pw, ph, s.rebuilt);
    size_t wrong = 0;
    for (size_t i = 0; i < want.size(); i++) wrong += run.raw[i] != want[i];
    EXPECT_EQ(wrong, 0u);
  }
}

TEST(CanonCrx, RoundedLinesDecodeToWhatTheCoderRebuilt) {
  // Rounded deltas are lossy: the decoder must give the coder's own
  // reconstruction, which stays within the mask's reach of the source.
  for (int mask : {1, 2, 4}) {
    for (int layout : {0, 3}) {
      SCOPED_TRACE(testing::Message() << "mask " << mask << " layout " << layout);
      Options o = opts(4, 14, 0, layout, 0, 26, 24);
      o.rounding = mask;
      const std::vector<Plane> planes = planesFor(o, 51, 47, 60 + mask);
      const Sample s = encodeSample(o, 51, 47, planes);
      ASSERT_EQ(s.rebuilt.size(), 4u);
      int32_t worst = 0;
      for (int p = 0; p < 4; p++)
        for (size_t i = 0; i < planes[p].size(); i++)
          worst = std::max(worst, std::abs(s.rebuilt[p][i] - planes[p][i]));
      EXPECT_LE(worst, 2 * mask + 1);
      CrxRun<> run;
      run.setup(headerFor(o, 51, 47, s.header_block_size), s.bytes);
      ASSERT_EQ(run.go(), CORVID_EXC_NONE);
      const std::vector<uint16_t> want = expected(o, 51, 47, s.rebuilt);
      size_t wrong = 0;
      for (size_t i = 0; i < want.size(); i++) wrong += run.raw[i] != want[i];
      EXPECT_EQ(wrong, 0u);
    }
  }
}

// Rounded lines where a run of flat samples stops one short of the line's
// end: the last sample is coded alone after the run.
TEST(CanonCrx, RoundedRunsEndingBesideTheLastSampleDecodeToWhatTheCoderRebuilt) {
  for (int mask : {1, 4}) {
    for (int pw : {26, 27}) {
      SCOPED_TRACE(testing::Message() << "mask " << mask << ", width " << pw);
      Options o = opts(1, 8, 0, 0, 0);
      o.rounding = mask;
      const int ph = 24;
      Plane flat((size_t)pw * ph, 17);
      for (int r = 0; r < ph; r++) flat[(size_t)r * pw + pw - 1] = (r & 1) ? -90 : 100 + r;
      const Sample s = encodeSample(o, pw, ph, {flat});
      ASSERT_EQ(s.rebuilt.size(), 1u);
      EXPECT_TRUE(decodesTo(o, pw, ph, s, expected(o, pw, ph, s.rebuilt)));
    }
  }
}

// The band reader's bits: no bits for a count of 0 or below, at most 32 for
// a larger count, first bit highest; zeros counted up to the next one, and
// zeros that run to the end of the band's data are the end of the data.
TEST(CanonCrx, BandBitsAreTakenHighestFirstAndZerosPastTheEndAreTheEnd) {
  const Bytes data = {0xA5, 0x3C, 0xFF, 0x00, 0x12, 0x34, 0x56, 0x78, 0x00, 0x00, 0x00, 0x00};
  CrxImage image{};
  Corvid_buffer_datastream in(data.data(), data.size());
  image.input = &in;
  CrxBandParam* param = nullptr;
  ASSERT_EQ(crxParamInit(&image, &param, 0, (int64_t)data.size(), 4, 1, true, 0), 0);
  CrxBitstream* bs = &param->bit_stream;
  EXPECT_EQ(crxBitstreamGetBits(bs, 0), 0u);
  EXPECT_EQ(crxBitstreamGetBits(bs, 4), 0xAu);
  EXPECT_EQ(crxBitstreamGetBits(bs, -3), 0u);
  EXPECT_EQ(crxBitstreamGetBits(bs, 40), 0x53CFF001u);
  EXPECT_EQ(crxBitstreamGetBits(bs, 3), 0x1u);
  EXPECT_EQ(crxBitstreamGetZeros(bs), 3u);  // the 0 left of 0x2, the 00 of 0x34; the one is taken
  EXPECT_EQ(crxBitstreamGetBits(bs, 4), 0xAu);
  EXPECT_EQ(crxBitstreamGetBits(bs, 20), 0x2B3C0u);
  int kind = CORVID_EXC_NONE;
  try {
    crxBitstreamGetZeros(bs);  // only zeros are left
  } catch (Corvid_exceptions e) {
    kind = e;
  }
  EXPECT_EQ(kind, CORVID_EXC_END_OF_DATA);
  crxFreeImageData(&image);
}

TEST(CanonCrx, BandCoderRoundTripsEdgeWidths) {
  // Width 1 (last-column step only), width 2, long runs and large codes.
  for (int w : {1, 2, 3, 40}) {
    for (bool pred : {true, false}) {
      SCOPED_TRACE(testing::Message() << "width " << w << (pred ? " predicted" : " unpredicted"));
      Plane v((size_t)w * 6, 0);
      for (int i = 0; i < w * 6; i++) v[i] = (i % 9 == 4) ? (i * 7919) % 200000 - 100000 : 0;
      Bytes coded = encodeBand(v, w, 6, pred);
      CrxImage image{};
      Corvid_buffer_datastream in(coded.data(), coded.size());
      image.input = &in;
      CrxBandParam* param = nullptr;
      ASSERT_EQ(crxParamInit(&image, &param, 0, (int64_t)coded.size(), w, 6, pred, 0), 0);
      std::vector<int32_t> line(w);
      for (int row = 0; row < 6; row++) {
        ASSERT_EQ(crxDecodeLine(param, line.data()), 0);
        EXPECT_TRUE(std::equal(line.begin(), line.end(), v.begin() + row * w));
      }
      EXPECT_EQ(crxDecodeLine(param, line.data()), -1);  // past the last line
      crxFreeImageData(&image);
    }
  }
}

int usedSlots(const CrxImage& image) {
  int n = 0;
  for (const auto& slot : image.alloc_table) n += slot != nullptr;
  return n;
}

// The image's table of tracked blocks: blocks asked zeroed are zeroed (the
// allocator's fresh memory is filled here), every slot but the last is
// handed out, the last keeps the block that found the table full (owned
// until the image is released) and every claim from then on is refused;
// a released image has every slot back.
TEST(CanonCrxMemory, TheTableHandsOutItsSlotsThenRefusesWithTheLastBlockKept) {
  CrxImage image{};
  std::vector<void*> blocks;
  mallopt(M_PERTURB, 0x5A);
  for (int i = 0; i < CRX_ALLOC_SLOTS - 1; i++) blocks.push_back(crxAlloc(&image, 24, true));
  mallopt(M_PERTURB, 0);
  bool zeroed = true;
  for (void* b : blocks) {
    ASSERT_NE(b, nullptr);
    const uint8_t* bytes = (const uint8_t*)b;
    zeroed = zeroed && std::all_of(bytes, bytes + 24, [](uint8_t v) { return v == 0; });
  }
  EXPECT_TRUE(zeroed);
  std::sort(blocks.begin(), blocks.end());
  EXPECT_EQ(std::unique(blocks.begin(), blocks.end()), blocks.end());
  EXPECT_EQ(usedSlots(image), CRX_ALLOC_SLOTS - 1);
  for (int attempt = 0; attempt < 2; attempt++) {
    SCOPED_TRACE(attempt);
    int kind = CORVID_EXC_NONE;
    try {
      crxAlloc(&image, 24, false);
    } catch (Corvid_exceptions e) {
      kind = e;
    }
    EXPECT_EQ(kind, CORVID_EXC_POOL_FULL);
    EXPECT_EQ(usedSlots(image), CRX_ALLOC_SLOTS);
  }
  crxFreeImageData(&image);
  EXPECT_EQ(usedSlots(image), 0);
  EXPECT_NE(crxAlloc(&image, 24, false), nullptr);
  EXPECT_EQ(usedSlots(image), 1);
  crxFreeImageData(&image);
}

// A sample of w x h samples encoded with `o` (planes drawn from `seed`),
// read from memory into an image record that is released at the end.
struct LaidOutSample {
  LaidOutSample(const Options& o, int w, int h, int seed)
      : s(encodeSample(o, w, h, planesFor(o, w, h, seed))), raw(size_t(w) * h, 0), in(s.bytes.data(), s.bytes.size()) {
    run.setup(headerFor(o, w, h, s.header_block_size), s.bytes);
    hdr = run.corvid.crx_header[0];
    image.input = &in;
  }
  ~LaidOutSample() { crxFreeImageData(&image); }
  int layOut() {
    return crxSetupImageData(&hdr, &image, raw.data(), 0, (int64_t)s.bytes.size(), s.bytes.data(),
                             s.header_block_size);
  }
  Sample s;
  CrxRun<> run;
  crx_data_header_t hdr{};
  std::vector<uint16_t> raw;
  Corvid_buffer_datastream in;
  CrxImage image{};
};

// The planes are laid out only over an output at least as large as they
// are: a row or a column short is refused; a larger output is fine.
TEST(CanonCrxMemory, PlanesAreLaidOutOnlyOverAnOutputTheyFit) {
  struct Layout {
    const char* name;
    Options o;
    int w, h;
    int fit_w, fit_h;  // the smallest output the planes fit
  };
  const Layout layouts[] = {{"one plane", opts(1, 8, 0, 0, 2, 24, 0), 46, 30, 46, 30},
                            {"one plane, two levels", opts(1, 12, 0, 0, 2, 26, 24), 50, 46, 50, 46}};
  const struct {
    int dw, dh;
    int result;
  } outputs[] = {{0, 0, 0}, {0, -1, -1}, {-1, 0, -1}, {-1, -1, -1}, {1, 2, 0}};
  for (const Layout& l : layouts)
    for (const auto& k : outputs) {
      const int ow = l.fit_w + k.dw, oh = l.fit_h + k.dh;
      SCOPED_TRACE(testing::Message() << l.name << ", output " << ow << "x" << oh);
      LaidOutSample sample(l.o, l.w, l.h, 3);
      std::vector<uint16_t> out((size_t)ow * oh);
      EXPECT_EQ(crxSetupImageData(&sample.hdr, &sample.image, corvid_plane_view<uint16_t>(out.data(), ow, oh), 0,
                                  (int64_t)sample.s.bytes.size(), sample.s.bytes.data(),
                                  sample.s.header_block_size),
                k.result);
    }
}

// Releasing one plane's band memory gives back the blocks of its working
// memory and readers only (the image's own records stay), leaves its bands
// without buffers or readers, and the plane can be laid out again.
TEST(CanonCrxMemory, ReleasedBandMemoryReturnsItsBlocksAndCanBeLaidOutAgain) {
  LaidOutSample sample(opts(1, 8, 0, 0, 2, 24, 0), 46, 30, 21);
  ASSERT_EQ(sample.layOut(), 0);
  CrxImage& image = sample.image;
  const int records = usedSlots(image);
  CrxPlaneComp* comp = image.tiles[0].comps;
  for (int round = 0; round < 2; round++) {
    SCOPED_TRACE(round);
    ASSERT_EQ(crxSetupSubbandData(&image, comp, &image.tiles[0], 0, 1), 0);
    EXPECT_NE(comp->comp_buffer, nullptr);
    EXPECT_NE(comp->wavelets, nullptr);
    // one block of lines and rings, one reader per band with data
    EXPECT_EQ(usedSlots(image), records + 1 + image.subband_count);
    crxFreeSubbandData(&image, comp);
    EXPECT_EQ(usedSlots(image), records);
    EXPECT_EQ(comp->comp_buffer, nullptr);
    EXPECT_EQ(comp->wavelets, nullptr);
    const CrxPlaneMemory& mem = image.plane_memory[0][1];
    EXPECT_EQ(mem.block, nullptr);
    EXPECT_EQ(mem.block_size, 0u);
    EXPECT_TRUE(std::all_of(mem.params, mem.params + CRX_MAX_SUBBANDS, [](CrxBandParam* p) { return !p; }));
    for (int b = 0; b < image.subband_count; b++) {
      EXPECT_EQ(comp->subbands[b].band_param, nullptr);
      EXPECT_EQ(comp->subbands[b].band_buffer, nullptr);
      EXPECT_EQ(comp->subbands[b].band_size, 0);
    }
  }
}

// Tiles are at least 22 samples a side, the last of a row or column too: a
// frame whose last tile would be narrower or lower is refused.
TEST(CanonCrxMemory, AFrameWhoseLastTileIsUnder22SamplesIsRefused) {
  const struct {
    int width, height, result;
  } cases[] = {{22 + 21, 30, -1}, {30, 22 + 21, -1}, {22 + 21, 22 + 21, -1}, {30, 24, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    LaidOutSample sample(opts(1, 8, 0, 0, 1), 30, 24, 5);
    if (c.result != 0) {
      sample.hdr.tile_width = sample.hdr.tile_height = 22;
      sample.hdr.width = c.width;
      sample.hdr.height = c.height;
    }
    EXPECT_EQ(sample.layOut(), c.result);
  }
}

// Working memory is kept per plane and per part of a plane: a plane or part
// number outside the image's table is refused with no buffer laid out.
TEST(CanonCrxMemory, BandMemoryOutsideThePlaneAndPartTableIsRefused) {
  LaidOutSample sample(opts(1, 8, 0, 0, 1), 30, 24, 5);
  ASSERT_EQ(sample.layOut(), 0);
  CrxImage& image = sample.image;
  CrxPlaneComp* comp = image.tiles[0].comps;
  const struct {
    int plane, part, result;
  } cases[] = {{0, 0, 0},  {0, CRX_MAX_PLANE_PARTS - 1, 0}, {0, CRX_MAX_PLANE_PARTS, -1}, {0, -1, -1},
               {CRX_MAX_PLANES - 1, 0, 0}, {CRX_MAX_PLANES, 0, -1}, {-1, 0, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "plane " << c.plane << ", part " << c.part);
    comp->comp_number = (int8_t)c.plane;
    comp->comp_buffer = (uint8_t*)1;
    EXPECT_EQ(crxSetupSubbandData(&image, comp, &image.tiles[0], 0, c.part), c.result);
    if (c.result)
      EXPECT_EQ(comp->comp_buffer, nullptr);
    else
      EXPECT_EQ(comp->comp_buffer, image.plane_memory[c.plane][c.part].block);
  }
}

TEST(CanonCrx, CorruptOrTruncatedDataEndsWithAnError) {
  const Options o = opts(4, 14, 0, 0, 0, 26, 24);
  const std::vector<Plane> planes = planesFor(o, 50, 46, 7);
  const Sample good = encodeSample(o, 50, 46, planes);
  const cr3::CrxHeader h = headerFor(o, 50, 46, good.header_block_size);

  {  // filler larger than the band: corrupt
    Sample s = good;
    s.bytes[12 + 12 + 8 + 1] |= 0x07;  // first band header, high filler bits
    corvid_clear_failure();
    CrxRun<> run;
    run.setup(h, s.bytes);
    EXPECT_EQ(run.go(), CORVID_EXC_CORRUPT_DATA);
    char reason[160];
    corvid_noted_failure().format(reason, sizeof reason);
    EXPECT_STREQ(reason, "CRX: tile and plane headers do not fit the image at 0x10");
  }
  for (int less : {0, 1}) {  // the data said to end inside the header block: a data error
    SCOPED_TRACE(less);
    CrxRun<> run;
    run.setup(h, good.bytes);
    run.corvid.unpacker_data.data_size = good.header_block_size - less;
    run.go();
    if (!less) {
      EXPECT_EQ(run.corvid.unpacker_data.data_error_count, 0);
      continue;
    }
    ASSERT_GT(run.corvid.unpacker_data.data_error_count, 0);
    EXPECT_STREQ(run.corvid.data_error_log.first[0].text, "CRX: header block larger than the data");
  }
  {  // band data all zeros: the zero count runs out of data
    Sample s = good;
    std::fill(s.bytes.begin() + s.header_block_size, s.bytes.end(), 0);
    CrxRun<> run;
    run.setup(h, s.bytes);
    EXPECT_EQ(run.go(), CORVID_EXC_END_OF_DATA);
  }
  {  // track index outside the table
    CrxRun<> run;
    run.setup(h, good.bytes);
    run.corvid.crx_track_selected = 16;
    EXPECT_NE(run.go(), CORVID_EXC_NONE);
  }
  {  // a header block claimed larger than the file: no huge allocation first
    cr3::CrxHeader big = h;
    big.header_block = 0x7FFFFFF0;
    CrxRun<> run;
    run.setup(big, good.bytes);
    EXPECT_EQ(run.go(), CORVID_EXC_END_OF_DATA);
  }
  {  // tile rows with two or more levels: the coarser levels' bands hold one
     // row less than the streaming transform asks for; the planes fail
     // cleanly and are counted as data errors
    const Options t = opts(4, 14, 0, 0, 2, 32, 24);
    CrxRun<> run;
    EXPECT_EQ(run.run(t, 57, 48, planesFor(t, 57, 48, 5)), CORVID_EXC_NONE);
    EXPECT_EQ(run.corvid.unpacker_data.data_error_count, 4);
  }
  for (const Bytes& cut : cut_points(good.bytes, 5))  // truncated samples, planes in order and at once
    for (unsigned threads : {1u, 4u}) {
      CrxRun<> run;
      run.corvid.imgdata.options.dng_tile_threads = threads;
      run.setup(h, cut);
      run.corvid.unpacker_data.data_size = (long long)good.bytes.size();
      const int kind = run.go();
      EXPECT_TRUE(kind != CORVID_EXC_NONE || run.corvid.unpacker_data.data_error_count > 0);
    }
  {  // more than 255 tile columns are refused
    CrxImage image{};
    crx_data_header_t hh{};
    hh.width = 256 * 22;
    hh.height = 22;
    hh.tile_width = 22;
    hh.tile_height = 22;
    hh.plane_count = 1;
    uint8_t block[4] = {};
    std::vector<uint16_t> raw(4);
    EXPECT_EQ(crxSetupImageData(&hh, &image, raw.data(), 0, 0, block, 4), -1);
  }
}

// The track's header must fit the raw image: the same width, no more rows
// (a taller raw image is fine), a track inside the table and a header block.
TEST(CanonCrx, HeadersThatDoNotFitTheRawImageAreRefusedWithTheirReason) {
  const Options o = opts(4, 14, 0, 0, 0, 26, 24);
  const std::vector<Plane> planes = planesFor(o, 50, 46, 7);
  const Sample good = encodeSample(o, 50, 46, planes);
  const cr3::CrxHeader h = headerFor(o, 50, 46, good.header_block_size);
  struct Case {
    const char* name;
    std::function<void(CrxRun<>&)> change;
    const char* reason;  // nullptr: decodes
  };
  const std::vector<Case> cases = {
      {"as it is", [](CrxRun<>&) {}, nullptr},
      {"a taller raw image", [](CrxRun<>& r) { r.height++; }, nullptr},
      {"a wider raw image", [](CrxRun<>& r) { r.width++; }, "CRX: image 100x92 does not fit the raw size"},
      {"a narrower raw image", [](CrxRun<>& r) { r.width--; }, "CRX: image 100x92 does not fit the raw size"},
      {"a shorter raw image", [](CrxRun<>& r) { r.height--; }, "CRX: image 100x92 does not fit the raw size"},
      {"a header of no width", [](CrxRun<>& r) { r.corvid.crx_header[0].width = 0; },
       "CRX: image 0x92 does not fit the raw size"},
      {"a header of no height", [](CrxRun<>& r) { r.corvid.crx_header[0].height = 0; },
       "CRX: image 100x0 does not fit the raw size"},
      {"track -1", [](CrxRun<>& r) { r.corvid.crx_track_selected = -1; },
       "CRX: track -1 outside the track table"},
      {"track 16", [](CrxRun<>& r) { r.corvid.crx_track_selected = 16; },
       "CRX: track 16 outside the track table"},
      {"8-bit data of encoding 3",
       [](CrxRun<>& r) {
         r.corvid.crx_header[0].encoding_type = 3;
         r.corvid.crx_header[0].bits_per_sample = 8;
       },
       "CRX: 8-bit data with encoding 3"},
      {"no header block", [](CrxRun<>& r) { r.corvid.crx_header[0].header_block_size = 0; },
       "CRX: no header block or no raw buffer at 0x10"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    corvid_clear_failure();
    CrxRun<> run;
    run.setup(h, good.bytes);
    k.change(run);
    const int kind = run.go();
    if (!k.reason) {
      EXPECT_EQ(kind, CORVID_EXC_NONE);
      EXPECT_EQ(run.corvid.unpacker_data.data_error_count, 0);
      EXPECT_EQ(run.corvid.imgdata.color.maximum, (1u << 14) - 1);  // the white level of 14 bits
      continue;
    }
    EXPECT_EQ(kind, CORVID_EXC_CORRUPT_DATA);
    char reason[160];
    corvid_noted_failure().format(reason, sizeof reason);
    EXPECT_STREQ(reason, k.reason);
  }
}

// The codec taken on its own checks the header it is given: bit depths it
// cannot decode (no bits, or a type-3 median depth of none or more than the
// 16-bit output) are refused before anything is written.
TEST(CanonCrx, CodecRefusesBitDepthsItCannotDecode) {
  struct Case {
    const char* what;
    Options o;
    int bits, median;  // the header's values given to the codec
  };
  const Case cases[] = {
      {"type 0 without bits", opts(4, 14, 0, 0, 0, 26, 24), 0, 0},
      {"type 1 without bits", opts(4, 14, 1, 1, 0, 26, 24), 0, 0},
      {"type 3 without median bits", opts(4, 14, 3, 2, 0, 26, 24), 14, 0},
      {"type 3 with 17 median bits", opts(4, 14, 3, 2, 0, 26, 24), 14, 17},
  };
  unsigned seed = 60;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const Sample s = encodeSample(k.o, 50, 46, planesFor(k.o, 50, 46, seed++));
    CrxRun<> parsed;
    parsed.setup(headerFor(k.o, 50, 46, s.header_block_size), s.bytes);
    crx_data_header_t hdr = parsed.corvid.crx_header[0];
    hdr.bits_per_sample = k.bits;
    hdr.median_bits = k.median;
    std::vector<uint16_t> out((size_t)hdr.width * hdr.height, 0xABCD);
    int errors = 0;
    EXPECT_EQ(crxDecodeSample(hdr, s.bytes.data(), s.bytes.size(),
                              corvid_plane_view<uint16_t>(out.data(), hdr.width, hdr.height), &errors),
              -1);
    EXPECT_EQ(std::count(out.begin(), out.end(), 0xABCD), (long)out.size());
  }
}

// Hostile band headers: a quantisation parameter of 200 scales every
// coefficient past the int range. The inverse transform's sums wrap at 32
// bits like the dequantised values (none of this is undefined behaviour, so
// sanitizer builds run it through) and the output stays in the bit range.
TEST(CanonCrx, CoefficientsScaledPastTheIntRangeDecodeWithoutOverflow) {
  const RoundTrip cases[] = {
      {"3 levels, odd size", opts(4, 14, 0, 0, 3), 45, 37},
      {"3 levels, even size", opts(4, 14, 0, 0, 3), 40, 32},
      {"1 level, 2x2 tiles", opts(4, 14, 0, 0, 1, 24, 24), 47, 46},
  };
  unsigned seed = 70;
  for (const RoundTrip& t : cases) {
    SCOPED_TRACE(t.name);
    Sample s = encodeSample(t.o, t.pw, t.ph, planesFor(t.o, t.pw, t.ph, seed++));
    int patched = 0;
    for (uint32_t at = 0; at + 12 <= s.header_block_size; at++)
      if (s.bytes[at] == 0xFF && s.bytes[at + 1] == 0x03 && s.bytes[at + 2] == 0 && s.bytes[at + 3] == 8) {
        const unsigned qp = 200;
        s.bytes[at + 8] = (uint8_t)((s.bytes[at + 8] & 0xF0) | qp >> 5);
        s.bytes[at + 9] = (uint8_t)((s.bytes[at + 9] & 0x07) | (qp & 31) << 3);
        patched++;
      }
    ASSERT_GT(patched, 4);
    CrxRun<> parsed;
    parsed.setup(headerFor(t.o, t.pw, t.ph, s.header_block_size), s.bytes);
    const crx_data_header_t hdr = parsed.corvid.crx_header[0];
    std::vector<uint16_t> out((size_t)hdr.width * hdr.height, 0xABCD);
    int errors = 0;
    EXPECT_EQ(crxDecodeSample(hdr, s.bytes.data(), s.bytes.size(),
                              corvid_plane_view<uint16_t>(out.data(), hdr.width, hdr.height), &errors),
              0);
    EXPECT_EQ(errors, 0);
    EXPECT_LT(*std::max_element(out.begin(), out.end()), 1 << 14);
  }
}

TEST(CanonCrx, LevelZeroTileWithoutDataIsWrittenAsZeros) {
  Options o = opts(4, 14, 0, 0, 0, 26, 24);
  const std::vector<Plane> planes = planesFor(o, 50, 46, 3);
  Sample s = encodeSample(o, 50, 46, planes);
  // Tile 0, plane 0, band 0: the whole band is filler.
  makeBandFiller(s.bytes.data() + 12 + 12);
  CrxRun<> run;
  run.setup(headerFor(o, 50, 46, s.header_block_size), s.bytes);
  ASSERT_EQ(run.go(), CORVID_EXC_NONE);
  EXPECT_EQ(run.raw[0], 8192);                  // zero coefficient of tile 0
  EXPECT_EQ(run.raw[2 * 26], (uint16_t)(planes[0][26] + 8192));  // tile 1 goes on
}

// A band whose header asks for it changes its quantisation parameter at the
// start of each line and scales that line's coefficients by the step of the
// parameter, which stops at 0 (a step of 0) when a change takes it below.
TEST(CanonCrx, BandsQuantisedLineByLineScaleEachLineByItsStep) {
  const int32_t pattern[] = {0, 8, 6, -3, 12, -30, 2, 0, 18, -20, 1, 1, -2, 9};
  struct Case {
    int levels, band;
  } cases[] = {{1, 1}, {1, 3}, {2, 2}, {2, 4}, {3, 9}};
  const int pw = 30, ph = 24;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.levels << " levels, band " << c.band);
    Options o = opts(1, 8, 0, 0, c.levels);
    o.line_quant_band = c.band;
    const std::vector<Plane> planes = planesFor(o, pw, ph, 40 + c.band);
    const Bands bands = forward53(planes[0], pw, ph, c.levels);
    for (int r = 0; r < bands.heights[c.band]; r++) o.line_quant.push_back(pattern[r % 14]);
    const Sample s = encodeSample(o, pw, ph, planes);
    ASSERT_EQ(s.rebuilt.size(), 1u);
    const std::vector<uint16_t> want = expected(o, pw, ph, s.rebuilt);
    EXPECT_TRUE(decodesTo(o, pw, ph, s, want));
    EXPECT_FALSE(want == expected(o, pw, ph, planes));  // the steps did change the plane
  }
}

// The parameter's changes are coded with an adaptive code length, which may
// grow to 7 bits and no further: a line whose change takes it past is damage
// (the plane is counted once as damaged). Changes below 0 keep the step at 0.
TEST(CanonCrx, LineQuantisationCodesMayGrowToSevenBitsAndNoFurther) {
  const int pw = 30, ph = 24;
  for (const bool too_long : {false, true}) {
    SCOPED_TRACE(too_long ? "a length of 8" : "a length of 7");
    Options o = opts(1, 8, 0, 0, 1);
    o.line_quant_band = 2;
    // Changes of -100 take the length to 7 and hold it there; -200 then
    // takes it to 8 and holds it.
    o.line_quant.assign(12, -100);
    if (too_long) std::fill(o.line_quant.begin() + 4, o.line_quant.end(), -200);
    const std::vector<Plane> planes = planesFor(o, pw, ph, 77);
    const Sample s = encodeSample(o, pw, ph, planes);
    CrxRun<> run;
    run.setup(headerFor(o, pw, ph, s.header_block_size), s.bytes);
    run.file.resize(run.file.size() + CRX_BUFFER_SIZE + 256, 0);  // the file goes on past the sample
    ASSERT_EQ(run.go(), CORVID_EXC_NONE);
    if (!too_long) {
      EXPECT_EQ(run.corvid.unpacker_data.data_error_count, 0);
      EXPECT_TRUE(run.raw == expected(o, pw, ph, s.rebuilt));
    } else {
      EXPECT_EQ(run.corvid.unpacker_data.data_error_count, 1);
    }
  }
}

// With wavelet levels too, a band whose data is all filler holds zero
// coefficients: the plane is what the inverse transform makes of the other
// bands, whichever band (the low-pass one or a high-pass one) is empty.
TEST(CanonCrx, WaveletBandWithoutDataDecodesAsZeroCoefficients) {
  const Options o = opts(1, 8, 0, 0, 2);
  const int pw = 37, ph = 29;
  const std::vector<Plane> planes = planesFor(o, pw, ph, 12);
  for (int empty : {0, 1, 3, 6}) {
    SCOPED_TRACE(testing::Message() << "band " << empty << " empty");
    Sample s = encodeSample(o, pw, ph, planes);
    // One tile, one plane: the band headers follow the tile and plane headers.
    makeBandFiller(s.bytes.data() + 12 + 12 + 12 * empty);
    Bands bands = forward53(planes[0], pw, ph, 2);
    std::fill(bands.bands[empty].begin(), bands.bands[empty].end(), 0);
    EXPECT_TRUE(decodesTo(o, pw, ph, s, expected(o, pw, ph, {inverse53(bands, pw, ph, 2)})));
  }
}

// The band coder's run steps: a run continued by a one bit grows by the
// step of the run parameter, which then rises; a run broken off by a zero
// bit takes its remainder in as many bits as the step has, and the
// parameter falls back by one.
const int32_t kRunStep[32] = {1,  1,  1,  1,  2,  2,  2,   2,   4,   4,   4,    4,    8,    8,    8,     8,
                              16, 16, 32, 32, 64, 64, 128, 128, 256, 512, 1024, 2048, 4096, 8192, 16384, 32768};
int runRemainderBits(int32_t step) { return __builtin_ctz((uint32_t)step); }

// A band of zero lines, each one run over the whole line. With `bad` a
// line, that line starts with a run broken off one step short of the line's
// end whose remainder claims more columns than are left: the decoder
// refuses the line without reading on; the next read takes the zero line
// that follows as the same line. With `exact`, the remainder of that run
// reaches the line's end exactly instead: the line is that one run.
Bytes zeroBandWithOverrun(int width, int height, int bad, bool exact = false) {
  MsbBitWriter out;
  int S = 0;
  for (int line = 0; line < height; line++) {
    if (line == bad) {
      out.put(1, 1);
      int32_t n = 1;
      while (n + kRunStep[S] < width) {
        out.put(1, 1);
        n += kRunStep[S];
        if (S < 31) S++;
      }
      out.put(0, 1);
      const int bits = runRemainderBits(kRunStep[S]);
      if (exact) {
        EXPECT_LT(width - n, 1 << bits) << "no broken run of this width reaches its end";
        out.put((uint32_t)(width - n), bits);
        if (S > 0) S--;
        continue;
      }
      EXPECT_GT(n + (1 << bits) - 1, width) << "no run of this width overruns";
      out.put((1u << bits) - 1, bits);
      if (S > 0) S--;
    }
    out.put(1, 1);
    for (int32_t n = 1;;) {
      out.put(1, 1);
      n += kRunStep[S];
      if (n > width) break;
      if (S < 31) S++;
      if (n == width) break;
    }
  }
  out.flush(true);
  return out.bytes();
}

// A band line the entropy coder refuses fails the plane wherever the
// wavelet stream asks for it: the first lines taken when the transform
// starts, the pairs of the streaming transform, the last line of an odd
// height, in the low-pass band or a high-pass one, at either level. The
// same band of zero lines without the bad run decodes, and a refused line
// is never taken as decoded. A run broken off whose remainder reaches the
// line's end exactly is a whole line.
TEST(CanonCrx, ABandLineTheCoderRefusesFailsItsPlaneWhereverTheTransformTakesIt) {
  struct Case {
    int levels, pw, band, bad;  // bad: the refused line of the band, -1 none
    bool exact = false;         // the line's run reaches its end: not refused
  } cases[] = {
      {1, 29, 0, 1, true}, {1, 29, 0, 4, true}, {1, 29, 2, 3, true}, {2, 57, 0, 3, true},
      {1, 29, 0, -1}, {1, 29, 0, 0},  {1, 29, 0, 1}, {1, 29, 0, 2}, {1, 29, 0, 5}, {1, 29, 0, 11},
      {1, 29, 1, -1}, {1, 29, 1, 0},  {1, 29, 1, 1}, {1, 29, 1, 11},
      {1, 29, 2, -1}, {1, 29, 2, 1},  {1, 29, 2, 3}, {1, 29, 3, -1}, {1, 29, 3, 0}, {1, 29, 3, 4},
      {2, 57, 0, -1}, {2, 57, 0, 0},  {2, 57, 0, 1}, {2, 57, 0, 3}, {2, 57, 0, 5},
      {2, 57, 4, -1}, {2, 57, 4, 2},  {2, 57, 4, 11}, {2, 57, 6, 2},
  };
  const int ph = 23;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.levels << " levels, band " << c.band << ", line " << c.bad
                                    << (c.exact ? ", a run to its end" : ""));
    const Options o = opts(1, 8, 0, 0, c.levels);
    const std::vector<Plane> planes = planesFor(o, c.pw, ph, 90 + c.band);
    Sample s = encodeSample(o, c.pw, ph, planes);
    Bands bands = forward53(planes[0], c.pw, ph, c.levels);
    ASSERT_LT(c.bad, bands.heights[c.band]);
    const Bytes coded = zeroBandWithOverrun(bands.widths[c.band], bands.heights[c.band], c.bad, c.exact);
    // One tile, one plane: the band headers follow the tile and plane
    // headers, the bands' data the header block, in band order.
    size_t at = s.header_block_size;
    uint32_t size = 0;
    for (int b = 0; b <= c.band; b++) {
      const uint8_t* h = s.bytes.data() + 12 + 12 + 12 * b;
      at += size;
      size = (uint32_t)h[4] << 24 | h[5] << 16 | h[6] << 8 | h[7];
    }
    ASSERT_LE(coded.size(), size);
    std::fill(s.bytes.begin() + (long)at, s.bytes.begin() + (long)(at + size), 0xFF);
    std::copy(coded.begin(), coded.end(), s.bytes.begin() + (long)at);
    std::fill(bands.bands[c.band].begin(), bands.bands[c.band].end(), 0);
    const std::vector<uint16_t> want = expected(o, c.pw, ph, {inverse53(bands, c.pw, ph, c.levels)});
    if (c.bad < 0 || c.exact) {
      EXPECT_TRUE(decodesTo(o, c.pw, ph, s, want));
      continue;
    }
    CrxRun<> run;
    run.setup(headerFor(o, c.pw, ph, s.header_block_size), s.bytes);
    run.file.resize(run.file.size() + CRX_BUFFER_SIZE + 256, 0);  // the file goes on past the sample
    EXPECT_EQ(run.go(), CORVID_EXC_NONE);
    EXPECT_EQ(run.corvid.unpacker_data.data_error_count, 1);
  }
}

}  // namespace
}  // namespace kmo::test::crx

namespace kmo::test::crx {
namespace {

TEST(CanonCrxThreaded, PlanesDecodedAtOnceGiveTheSerialOutput) {
  const RoundTrip cases[] = {
      {"type 0, 2x2 tiles", opts(4, 14, 0, 1, 0, 26, 24), 50, 46},
      {"type 3, 3 levels", opts(4, 14, 3, 2, 3), 53, 42},
      {"type 1, 2 levels", opts(4, 14, 1, 0, 2), 45, 37},
      {"3 levels, 16x1 tiles", opts(4, 14, 0, 0, 3, 32, 0), 509, 28},
      // One plane: its tiles go as runs side by side.
      {"one plane, 3x2 tiles", opts(1, 14, 0, 0, 0, 24, 24), 70, 46},
  };
  unsigned seed = 40;
  for (const RoundTrip& t : cases) {
    SCOPED_TRACE(t.name);
    const std::vector<Plane> planes = planesFor(t.o, t.pw, t.ph, seed++);
    CrxRun<> serial;
    CrxRun<PlaneThreadsCorvid> threaded;
    CrxRun<> own;  // the library's own loop on four threads
    own.corvid.imgdata.options.dng_tile_threads = 4;
    ASSERT_EQ(serial.run(t.o, t.pw, t.ph, planes), CORVID_EXC_NONE);
    ASSERT_EQ(threaded.run(t.o, t.pw, t.ph, planes), CORVID_EXC_NONE);
    ASSERT_EQ(own.run(t.o, t.pw, t.ph, planes), CORVID_EXC_NONE);
    EXPECT_TRUE(serial.raw == threaded.raw);
    EXPECT_TRUE(serial.raw == own.raw);
  }
}

// One 30 x 24 tile of four planes whose every band starts with a run that
// overruns its line: twelve steps to 29 of 30 columns, then 3 extra bits of
// 7. The planes fail in their first line.
Sample overrunningPlanes(const Options& o) {
  Sample s = encodeSample(o, 30, 24, planesFor(o, 30, 24, 9));
  const Bytes bad = {0xFF, 0xFB, 0x80, 0x00};
  s.bytes.resize(s.header_block_size);
  s.bytes[4] = 0, s.bytes[5] = 0, s.bytes[6] = 0, s.bytes[7] = 16;  // tile size
  for (int k = 0; k < 4; k++) {
    uint8_t* plane = s.bytes.data() + 12 + 24 * k;
    plane[4] = plane[5] = plane[6] = 0, plane[7] = 4;  // plane size
    plane[16] = plane[17] = plane[18] = 0, plane[19] = 4;  // band size
    plane[21] &= 0xF8, plane[22] = plane[23] = 0;  // no filler
    s.bytes.insert(s.bytes.end(), bad.begin(), bad.end());
  }
  // More file after the sample: a data error at the end of the file would
  // be an end of data instead.
  s.bytes.insert(s.bytes.end(), 64, 0);
  return s;
}

TEST(CanonCrxThreaded, FailedPlanesAreCountedOnceEach) {
  const Options o = opts(4, 14, 0, 0, 0);
  const Sample s = overrunningPlanes(o);
  const Bytes& sample = s.bytes;
  for (bool threaded : {false, true}) {
    SCOPED_TRACE(threaded ? "threaded" : "serial");
    CrxRun<> serial;
    CrxRun<PlaneThreadsCorvid> parallel;
    const cr3::CrxHeader h = headerFor(o, 30, 24, s.header_block_size);
    {  // the library's own loop: on one thread, then on four
      CrxRun<> own;
      own.corvid.imgdata.options.dng_tile_threads = threaded ? 4 : 1;
      own.setup(h, sample);
      EXPECT_EQ(own.go(), CORVID_EXC_NONE);
      EXPECT_EQ(own.corvid.unpacker_data.data_error_count, 4);
      // What the failed planes did not write reads 0, not the earlier image.
      EXPECT_EQ(std::count(own.raw.begin(), own.raw.end(), 0xABCD), 0);
    }
    int kind, errors;
    if (threaded) {
      parallel.setup(h, sample);
      kind = parallel.go();
      errors = parallel.corvid.unpacker_data.data_error_count;
    } else {
      serial.setup(h, sample);
      kind = serial.go();
      errors = serial.corvid.unpacker_data.data_error_count;
    }
    EXPECT_EQ(kind, CORVID_EXC_NONE);
    EXPECT_EQ(errors, 4);
  }
}

// Colour-difference planes that fail in their first line: what they did
// not write converts as coefficient 0, not as whatever the planes' buffer
// held before. The buffer's fresh memory is filled with a known byte here,
// as a block reused from an earlier image would hold old samples.
TEST(CanonCrxThreaded, FailedColourDifferencePlanesConvertAsZeroCoefficients) {
  const Options o = opts(4, 14, 3, 2, 0);
  const Sample s = overrunningPlanes(o);
  std::vector<Plane> zeros = planesFor(o, 30, 24, 9);
  for (Plane& p : zeros) std::fill(p.begin(), p.end(), 0);
  const std::vector<uint16_t> want = expected(o, 30, 24, zeros);
  for (int threads : {1, 4}) {
    SCOPED_TRACE(threads);
    CrxRun<> run;
    run.corvid.imgdata.options.dng_tile_threads = threads;
    run.setup(headerFor(o, 30, 24, s.header_block_size), s.bytes);
    mallopt(M_PERTURB, 0x5A);
    const int kind = run.go();
    mallopt(M_PERTURB, 0);
    EXPECT_EQ(kind, CORVID_EXC_NONE);
    EXPECT_EQ(run.corvid.unpacker_data.data_error_count, 4);
    EXPECT_TRUE(run.raw == want);
  }
}

}  // namespace
}  // namespace kmo::test::crx

namespace kmo::test::crx {
namespace {

// What the codec makes of a sample: its result, the planes it counted as
// damaged and every sample of the raw image (the view's margin included).
struct Decoded {
  int result = 0, errors = 0;
  std::vector<uint16_t> raw;
  bool operator==(const Decoded& o) const { return result == o.result && errors == o.errors && raw == o.raw; }
};

Decoded decodeWith(CrxLineSteps steps, const crx_data_header_t& hdr, const Bytes& bytes) {
  const CrxLineSteps was = crx_line_steps;
  crx_line_steps = steps;
  Decoded d;
  const size_t pitch = (size_t)hdr.width + 2;
  d.raw.assign(pitch * hdr.height, 0xABCD);
  const corvid_plane_view<uint16_t> whole(d.raw.data(), pitch, hdr.height);
  d.result = crxDecodeSample(hdr, bytes.data(), bytes.size(), whole.sub(0, 0, hdr.height, hdr.width), &d.errors);
  crx_line_steps = was;
  return d;
}

// A plane mostly flat (long runs) with rare jumps across the whole range:
// after a run the code parameter is small, so a jump needs an escape code.
Plane spikyPlane(int w, int h, int bits, unsigned seed) {
  std::mt19937 rng(seed);
  const int half = 1 << (bits - 1);
  Plane p((size_t)w * h, 0);
  for (int32_t& v : p)
    if (rng() % 97 == 0) v = (int)(rng() % (2 * half)) - half;
  return p;
}

// The fast steps of the band lines, portable and built for the processor
// (where it has the instructions), give what the general step gives, for
// valid samples (lossless with runs and escape codes, rounded, wavelet
// levels, bands longer than one read buffer) and for the same samples cut
// short, with flipped bits and with random band data: the same results,
// the same counted errors and every sample the same.
TEST(CanonCrxFastLines, FastAndGeneralStepsDecodeAlike) {
  struct Case {
    const char* name;
    Options o;
    int pw, ph;
    bool spiky;
  };
  Options rounded = opts(4, 14, 0, 1, 0, 26, 24);
  rounded.rounding = 2;
  const Case cases[] = {
      {"lossless, 2x2 tiles", opts(4, 14, 0, 0, 0, 26, 24), 50, 46, false},
      {"lossless, one tile longer than a read buffer", opts(4, 14, 0, 2, 0), 330, 240, false},
      {"lossless, spikes after runs", opts(4, 14, 0, 0, 0), 160, 120, true},
      {"one plane, 8 bits", opts(1, 8, 0, 0, 0, 30, 23), 60, 45, false},
      {"rounded", rounded, 51, 47, false},
      {"3 levels", opts(4, 14, 0, 3, 3), 53, 42, false},
      {"unpredicted lines", opts(4, 12, 0, 0, 0, 0, 0, false), 64, 40, false},
  };
  unsigned seed = 90;
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    std::vector<Plane> planes = planesFor(t.o, t.pw, t.ph, seed);
    if (t.spiky)
      for (int p = 0; p < t.o.planes; p++) planes[p] = spikyPlane(t.pw, t.ph, t.o.bits, seed + p);
    const Sample s = encodeSample(t.o, t.pw, t.ph, planes);
    CrxRun<> parsed;
    parsed.setup(headerFor(t.o, t.pw, t.ph, s.header_block_size), s.bytes);
    const crx_data_header_t hdr = parsed.corvid.crx_header[0];

    const Decoded whole = decodeWith(CRX_LINES_GENERAL, hdr, s.bytes);
    EXPECT_EQ(whole.result, 0);
    EXPECT_EQ(whole.errors, 0);
    EXPECT_TRUE(whole == decodeWith(CRX_LINES_FAST_PORTABLE, hdr, s.bytes));
    EXPECT_TRUE(whole == decodeWith(CRX_LINES_FAST, hdr, s.bytes));

    std::mt19937 rng(seed++);
    std::vector<Bytes> variants;
    for (const Bytes& cut : cut_points(s.bytes, 7)) variants.push_back(cut);
    for (int n = 0; n < 24; n++) {  // flipped bits in the coded data
      Bytes b = s.bytes;
      const size_t at = s.header_block_size + rng() % (b.size() - s.header_block_size);
      b[at] ^= (uint8_t)(1u << (rng() % 8));
      variants.push_back(b);
    }
    for (int n = 0; n < 4; n++) {  // random coded data
      Bytes b = s.bytes;
      for (size_t i = s.header_block_size; i < b.size(); i++) b[i] = (uint8_t)rng();
      variants.push_back(b);
    }
    for (size_t v = 0; v < variants.size(); v++) {
      const Decoded general = decodeWith(CRX_LINES_GENERAL, hdr, variants[v]);
      EXPECT_TRUE(general == decodeWith(CRX_LINES_FAST_PORTABLE, hdr, variants[v])) << "variant " << v;
      EXPECT_TRUE(general == decodeWith(CRX_LINES_FAST, hdr, variants[v])) << "variant " << v;
    }
  }
}

TEST(CanonCrxQuantisation, StepsDoubleEverySixAndNegativeParametersClampToZero) {
  const struct {
    int32_t q, step;
  } cases[] = {{-5, 0}, {0, 0}, {3, 0}, {4, 1}, {24, 10}, {35, 36}, {36, 40}, {41, 72}, {47, 144}};
  for (const auto& k : cases) EXPECT_EQ(crxQStep(k.q), k.step) << "q " << k.q;
}

}  // namespace
}  // namespace kmo::test::crx
