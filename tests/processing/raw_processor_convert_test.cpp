/*
 * Runs the raw conversion that turns decoder buffers into float and code slices, and compares
 * every output byte and histogram bin with a slow reference computed straight from the definition.
 * A conversion case fills random buffers with makeImage, points the fake decoder at one of them
 * with use, and allocates sentinel-filled slices with layout. The expectation is then built from
 * the same buffers, tile layout and code table, the conversion runs, and check compares the two.
 * That order matters, since use and layout depend on the sizes and storage makeImage sets. The CPU
 * feature mask, the AVX2 switch and the parallel limit are process-wide, so tests put them back
 * afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "processing/kernels/slice_converters.h"
#include "processing/raw_processor.h"
#include "tests/support/processing/slice_fixtures.h"
#include "vocab/cpu_features.h"
#include "vocab/feature_detector.h"
#include "vocab/kmo_prefs.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace processing_raw_processor_convert_test {

namespace {

using kmo::test::OwnedSlice;

constexpr int tile = 64;  // small tiles: many of them, with odd last ones
// Each of these codes names four different colours in a 2x2 block, so a block fills all four code
// channels. The reference selects its full-size one-float layout by exact membership in this list.
constexpr quint32 mosaicCodes[] = {0x4B4B4B4B, 0xB4B4B4B4, 0xE1E1E1E1, 0x1E1E1E1E};
constexpr uchar sentinel = 0xCD;

// A decoder object whose loader can claim to be a Phase One one.
class TestDecoder : public CorvidData_wrapper {
 public:
  TestDecoder() : CorvidData_wrapper(0, nullptr, 0, nullptr, 2.2f, nullptr) {}
  // The buffer pointers set by use() belong to the fixture's vectors. This body runs before the
  // base destructor, which therefore finds no buffers to deal with.
  ~TestDecoder() override { std::memset(&imgdata.raw, 0, sizeof imgdata.raw); }
  int is_phaseone_compressed() override { return phaseOne; }
  bool phaseOne = false;
};

// A processor feature mask: the host's, or one without SSE4.1 and AVX2.
class FeatureMask {
 public:
  // Detecting again on scope exit restores the host's features even when a failed ASSERT leaves
  // the test early.
  ~FeatureMask() { kmo_detect_cpu(); }
  static void host() { kmo_detect_cpu(); }
  static void withoutSse41() {
    struct NoSse41 : FeatureDetector::cpu_probe {
      void cpuid(int out[4], int leaf) const override {
        // Leaf 0 reports the highest supported leaf. Answering 1 leaves leaf 7, where AVX2 is
        // announced, out of range.
        out[0] = leaf == 0 ? 1 : 0;
        out[1] = out[2] = out[3] = 0;
        if (leaf == 1) {
          out[2] = 1;        // SSE3
          out[3] = 3 << 25;  // SSE, SSE2
        }
      }
      // Zero means the operating system has enabled no extended register state, which rules out
      // AVX as well.
      uint64_t xgetbv(unsigned) const override { return 0; }
    };
    cpuFeatures.detect(NoSse41());
  }
};

// Each site takes two bits, and the pattern repeats after 8 rows and 2 columns. For 0xB4B4B4B4 the
// low byte is 10110100 in binary, so row 0 has colours 0 1 and row 1 has 3 2; row 1, column 0
// shifts by 4 and reads 3.
int colourAt(quint32 filters, int row, int col) {
  return static_cast<int>((filters >> ((((row * 2) & 14) | (col & 1)) * 2)) & 3);
}

// Samples at or below black become 0. With black 505.5, sample 506 gives 0.5 and sample 500 gives
// 0.
float ref16(quint16 s, float b) {
  const float f = s;
  return f > b ? f - b : 0.0f;
}

// The result stays within 0 to 65535 because callers cast it to an index into the code table; NaN
// also becomes 0. With scale 40000 and black 512, an input of 2.0 gives 79488 and is cut to 65535,
// while 0.01 gives about -112 and becomes 0.
float refFloat(float f, float scale, float b) {
  const float m = f * scale;
  const float v = m - b;
  if (std::isnan(v) || v < 0) return 0.0f;
  return v > 65535.0f ? 65535.0f : v;
}

// The expected content of one tile's slices and the counts it adds.
struct Expected {
  std::vector<uchar> floats, codes;
};

class ConvertTest : public testing::Test {
 protected:
  void SetUp() override {
    kmo_detect_cpu();
    parallelBefore = KMO_RawProcessor::maxParallelJobs();
    p = std::make_unique<KMO_RawProcessor>(&prefs);
    raw = std::make_unique<TestDecoder>();
  }
  void TearDown() override {
    // The slices refer to storage held by owned, which is destroyed before p because it is
    // declared later. Clearing them here leaves the processor without references to released
    // memory.
    p->images[0].sliced.planes[PLANE_FLOAT].slices.clear();
    p->images[0].sliced.planes[PLANE_CODES].slices.clear();
    kmo_setAVX2Switch(1);
    KMO_RawProcessor::setMaxParallel(parallelBefore);
  }

  // A W x H image inside buffers with margins, random data around the
  // black levels in every buffer kind.
  void makeImage(quint32 filters, int colours, int W, int H, unsigned seed) {
    p->identity.filters = filters;
    p->identity.colors = colours;
    width = W;
    height = H;
    corvid_data_t& d = raw->imgdata;
    d.sizes.top_margin = 3;
    d.sizes.left_margin = 5;
    // The left and right margins differ, as do the top and bottom ones, so an offset taken from
    // the wrong side reads other samples. For W = 157 a row holds 169 elements.
    rowElements = W + 5 + 7;
    const int rows = H + 3 + 2;
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> nearBlack(480, 560), any(0, 65535), pick(0, 9);
    // About seven samples in ten fall in 480 to 560, on both sides of the black levels used, so
    // clamping to 0 is hit often. The rest cover the full 16-bit range.
    const auto sample16 = [&] { return static_cast<quint16>(pick(rng) < 7 ? nearBlack(rng) : any(rng)); };
    mono16.resize(static_cast<size_t>(rows) * rowElements);
    for (quint16& s : mono16) s = sample16();
    monoFloat.resize(mono16.size());
    kmo::test::fillRandom(monoFloat.data(), monoFloat.size(), rng, 1.5f);
    ushort4.resize(mono16.size() * 4);
    for (quint16& s : ushort4) s = sample16();
    ushort3.resize(mono16.size() * 3);
    for (quint16& s : ushort3) s = sample16();
    float4.resize(mono16.size() * 4);
    kmo::test::fillRandom(float4.data(), float4.size(), rng, 1.5f);
    float3.resize(mono16.size() * 3);
    kmo::test::fillRandom(float3.data(), float3.size(), rng, 1.5f);
  }
  // Points the decoder at the buffers of one kind; the pitch in bytes.
  void use(void* buffer, size_t elementBytes) {
    corvid_raw_buffers_t& b = raw->imgdata.raw;
    // Clearing first leaves exactly one source set, because the conversion chooses its input by
    // which pointers are present. The buffer argument is recognised by address, so it must be the
    // current data() of one of the fixture's vectors.
    std::memset(&b, 0, sizeof b);
    // elementBytes is the size of a whole pixel, not of one channel: 169 elements per row give 338
    // bytes for mono16 and 2704 for float4.
    raw->imgdata.sizes.raw_pitch = static_cast<unsigned>(rowElements * elementBytes);
    if (buffer == mono16.data()) b.raw_image = mono16.data();
    if (buffer == monoFloat.data()) b.float_image = monoFloat.data();
    if (buffer == ushort4.data()) b.color4_image = reinterpret_cast<quint16(*)[4]>(ushort4.data());
    if (buffer == ushort3.data()) b.color3_image = reinterpret_cast<quint16(*)[3]>(ushort3.data());
    if (buffer == float4.data()) b.float4_image = reinterpret_cast<float(*)[4]>(float4.data());
    if (buffer == float3.data()) b.float3_image = reinterpret_cast<float(*)[3]>(float3.data());
  }
  // The layout and slices of image 0, every byte set to the sentinel.
  void layout(bool halfFloat4, bool fullFloat1) {
    SubImage_sliced& s = p->images[0].sliced;
    s.descr = sliced_descr_t(0, false, tile, width, height, 1.0f);
    owned.clear();
    s.planes[PLANE_FLOAT].slices.clear();
    s.planes[PLANE_CODES].slices.clear();
    for (int i = 0; i < s.descr.tileCount(); ++i) {
      // Three shapes are possible: full-size single floats with half-size codes, half-size
      // four-float pixels with half-size codes, or both planes at full size when neither flag is
      // set. The choice must match the reference the test uses, or the compared byte counts
      // differ.
      const bool half = halfFloat4 || fullFloat1;
      owned.push_back(std::make_unique<OwnedSlice>(halfFloat4 ? tile / 2 : tile,
                                                   fullFloat1 ? PIXEL_FLOAT1 : PIXEL_FLOAT4));
      owned.push_back(std::make_unique<OwnedSlice>(half ? tile / 2 : tile, PIXEL_BYTE4));
      // Each tile adds two slices to owned, floats first and codes second, so these are the last
      // two entries.
      for (size_t k = owned.size() - 2; k < owned.size(); ++k)
        std::memset((*owned[k])->data, sentinel, owned[k]->bytes());
      s.planes[PLANE_FLOAT].slices << **owned[owned.size() - 2];
      s.planes[PLANE_CODES].slices << **owned.back();
    }
  }
  const quint16* row16(const std::vector<quint16>& b, int y, int channels) const {
    // Skips the 3 margin rows and 5 margin columns, so index 0 is the first channel of the first
    // visible pixel. Both offsets are multiplied by the channel count.
    return b.data() + static_cast<size_t>(y + 3) * rowElements * channels + 5 * channels;
  }
  const float* rowF(const std::vector<float>& b, int y, int channels) const {
    return b.data() + static_cast<size_t>(y + 3) * rowElements * channels + 5 * channels;
  }
  // Value of mosaic sample (image row r, column c).
  float mosaicValue(bool from16, int r, int c, float b, float scale) const {
    // The scale applies to float sources only; 16-bit samples just lose their black level.
    return from16 ? ref16(row16(mono16, r, 1)[c], b) : refFloat(rowF(monoFloat, r, 1)[c], scale, b);
  }

  // Expected slices of every tile and the histogram, from the definition.
  std::vector<Expected> expectMosaic(bool from16, const float* black, float scale, code_histogram_t& hist) {
    // Reads the tile layout and the code table from the processor, so layout() has to run first.
    const sliced_descr_t& d = p->images[0].sliced.descr;
    const quint32 filters = p->identity.filters;
    const uchar* table = p->procData.codeTable.constData();
    std::vector<Expected> out;
    const bool fourCodes = kmo_test_isMosaic2x2(filters);
    for (int i = 0; i < d.tileCount(); ++i) {
      const QRect o = d.tileRects[i], in = d.halfInnerRects[i];
      const int w = o.width(), h = o.height();
      Expected e;
      const int fs = fourCodes ? tile : tile / 2, cs = tile / 2;
      // The reference also starts as sentinel bytes. Anything the conversion writes outside the
      // area defined below therefore shows up as a difference.
      e.floats = std::vector<uchar>(static_cast<size_t>(fs) * fs * (fourCodes ? 4 : 16), sentinel);
      e.codes = std::vector<uchar>(static_cast<size_t>(cs) * cs * 4, sentinel);
      float* F = reinterpret_cast<float*>(e.floats.data());
      const auto countIn = [&](int cx, int cy) {
        // QRect::right() is left + width - 1, so the strict comparison leaves out the rectangle's
        // last column, and bottom() likewise its last row. With left 0 and width 31, columns 0 to
        // 29 count.
        return in.left() <= cx && cx < in.right() && in.top() <= cy && cy < in.bottom();
      };
      if (fourCodes) {
        for (int y = 0; y < h; y += 2) {
          // The last row of an odd height has no row below and pairs with the one above: for h =
          // 29, y = 28 takes row 27. The partner is odd either way, which is why its colours are
          // looked up as row 1. A tile needs at least two rows and two columns for this.
          const int pr = y < h - 1 ? y + 1 : y - 1;
          for (int x = 0; x < w; ++x) {
            F[y * fs + x] =
                mosaicValue(from16, o.top() + y, o.left() + x, black[colourAt(filters, y, x)], scale);
            F[pr * fs + x] =
                mosaicValue(from16, o.top() + pr, o.left() + x, black[colourAt(filters, 1, x)], scale);
          }
          for (int x = 0; x < w; x += 2) {
            // An odd last column borrows its left neighbour in the same way, so the four sites
            // still carry four different colours and every code channel is set.
            const int q = x < w - 1 ? x + 1 : x - 1;
            uchar* px = e.codes.data() + 4 * ((y / 2) * cs + x / 2);
            for (const auto& site :
                 {std::make_pair(y, x), std::make_pair(y, q), std::make_pair(pr, x), std::make_pair(pr, q)}) {
              const float v = F[site.first * fs + site.second];
              px[colourAt(filters, site.first, site.second)] = table[static_cast<int>(v)];
            }
            // Codes are written for the whole tile, but only pixels inside the inner rectangle
            // enter the histogram, once per channel.
            if (countIn(x / 2, y / 2))
              for (int k = 0; k < 4; ++k) ++hist.bins[px[k]].c[k];
          }
        }
      } else {
        for (int y = 0; y < h; ++y) {
          const int r = o.top() + y;
          const int c0 = colourAt(filters, r, 0), c1 = colourAt(filters, r, 1);
          // Clears a pixel only on the first row of its block; doing it on the second would wipe
          // the colours just stored. An odd last row has no second row, so its pixels keep only
          // that row's two colours.
          for (int j = 0; y % 2 == 0 && 2 * j < w - 1; ++j) {
            // Colours the block lacks: 0, and the code of level 0.
            std::fill(F + 4 * ((y / 2) * fs + j), F + 4 * ((y / 2) * fs + j) + 4, 0.0f);
            if (countIn(j, y / 2)) std::fill_n(e.codes.data() + 4 * ((y / 2) * cs + j), 4, table[0]);
          }
          // Only whole column pairs count: for w = 29, j runs from 0 to 13 and column 28 is
          // dropped.
          for (int j = 0; 2 * j < w - 1; ++j) {
            const float v0 = mosaicValue(from16, r, o.left() + 2 * j, black[c0], scale);
            const float v1 = mosaicValue(from16, r, o.left() + 2 * j + 1, black[c1], scale);
            float* px = F + 4 * ((y / 2) * fs + j);
            // Both rows of a block write to the same pixel, so a colour present in both keeps the
            // lower row's value. With 0x16161616 colour 1 ends up as the sample at row 1, column
            // 0.
            px[c0] = v0;
            px[c1] = v1;
            // Unlike the four-colour case, codes outside the inner rectangle are not written at
            // all and must still hold the sentinel.
            if (!countIn(j, y / 2)) continue;
            uchar* code = e.codes.data() + 4 * ((y / 2) * cs + j);
            code[c0] = table[static_cast<int>(v0)];
            code[c1] = table[static_cast<int>(v1)];
            // Counting happens per sample, so a colour found in both rows of a block is counted
            // twice, including the code that the lower row then replaces.
            ++hist.bins[code[c0]].c[c0];
            ++hist.bins[code[c1]].c[c1];
          }
        }
      }
      out.push_back(std::move(e));
    }
    return out;
  }

  std::vector<Expected> expectLinear(int channels, bool isFloat, const float* black, float scale,
                                     code_histogram_t& hist) {
    const sliced_descr_t& d = p->images[0].sliced.descr;
    const uchar* table = p->procData.codeTable.constData();
    std::vector<Expected> out;
    for (int i = 0; i < d.tileCount(); ++i) {
      const QRect o = d.tileRects[i], in = d.innerRects[i];
      Expected e;
      e.floats = std::vector<uchar>(static_cast<size_t>(tile) * tile * 16, sentinel);
      e.codes = std::vector<uchar>(static_cast<size_t>(tile) * tile * 4, sentinel);
      float* F = reinterpret_cast<float*>(e.floats.data());
      for (int y = 0; y < o.height(); ++y)
        for (int x = 0; x < o.width(); ++x) {
          float* px = F + 4 * (y * tile + x);
          uchar* code = e.codes.data() + 4 * (y * tile + x);
          for (int k = 0; k < 4; ++k) {
            const int c = o.left() + x;
            if (isFloat) {
              // A missing fourth channel is treated as sample 0. Its black level is positive in
              // the test, so it comes out as 0.0 with the code of level 0.
              const float s = k < channels ? rowF(channels == 4 ? float4 : float3, o.top() + y,
                                                  channels)[c * channels + k]
                                           : 0.0f;
              px[k] = refFloat(s, scale, black[k]);
            } else {
              const quint16 s = k < channels ? row16(channels == 4 ? ushort4 : ushort3, o.top() + y,
                                                     channels)[c * channels + k]
                                             : 0;
              px[k] = ref16(s, black[k]);
            }
            code[k] = table[static_cast<int>(px[k])];
          }
          // Codes cover the full tile here, while counting is limited to the inner rectangle and
          // to channels the source really has.
          if (in.left() <= x && x < in.right() && in.top() <= y && y < in.bottom())
            for (int k = 0; k < channels; ++k) ++hist.bins[code[k]].c[k];
        }
      out.push_back(std::move(e));
    }
    return out;
  }

  static bool kmo_test_isMosaic2x2(quint32 f) {
    for (quint32 m : mosaicCodes)
      if (m == f) return true;
    return false;
  }

  // Compares every tile's slices and the histogram with the expectation.
  void check(const std::vector<Expected>& expected, const code_histogram_t& hist) {
    const SubImage_sliced& s = p->images[0].sliced;
    ASSERT_EQ(static_cast<int>(expected.size()), s.planes[PLANE_FLOAT].slices.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      SCOPED_TRACE(i);
      const data_slice_t& f = s.planes[PLANE_FLOAT].slices[static_cast<int>(i)];
      const data_slice_t& c = s.planes[PLANE_CODES].slices[static_cast<int>(i)];
      // The comparison is bitwise, so results that are merely close fail. The conversion must
      // round exactly as the reference does.
      ASSERT_EQ(std::memcmp(f.data, expected[i].floats.data(), expected[i].floats.size()), 0);
      ASSERT_EQ(std::memcmp(c.data, expected[i].codes.data(), expected[i].codes.size()), 0);
    }
    EXPECT_TRUE(p->images[0].histogram.bins == hist.bins);
    EXPECT_EQ(p->images[0].histogram.count, 0);
  }

  // Declared before p, which holds its address, so that it is destroyed after it.
  KMO_Prefs prefs;
  std::unique_ptr<KMO_RawProcessor> p;
  std::unique_ptr<TestDecoder> raw;
  int width = 0, height = 0, rowElements = 0, parallelBefore = 0;
  std::vector<quint16> mono16, ushort4, ushort3;
  std::vector<float> monoFloat, float4, float3;
  std::vector<std::unique_ptr<OwnedSlice>> owned;
};

// The row-pair bodies this processor can run, each with the feature mask
// that selects it.
std::vector<kmo_row_pair_variant> rowPairVariants() {
  std::vector<kmo_row_pair_variant> v = {kmo_row_pair_variant::plain};
  // An earlier select() may have left the reduced mask in place, which would hide bodies the host
  // can run.
  FeatureMask::host();
  if (cpuFeatures.HW_SSE41) v.push_back(kmo_row_pair_variant::sse41);
  if (kmo::test::Avx2Switch::available()) v.push_back(kmo_row_pair_variant::avx2);
  return v;
}

void select(kmo_row_pair_variant v) {
  // Starts from the host's features each time, so the outcome does not depend on the body selected
  // before. The mask is reduced only for the plain body.
  FeatureMask::host();
  kmo_setAVX2Switch(v == kmo_row_pair_variant::avx2);
  if (v == kmo_row_pair_variant::plain) FeatureMask::withoutSse41();
  // A fatal failure here returns from select() only; the calling test carries on with its
  // conversion.
  ASSERT_EQ(kmo_rowPairVariant(), v);
}

// In order on one thread, and on workers in runs of rows (the last tile
// row and column of odd size: a run of one row pairs with the row above).
TEST_F(ConvertTest, EveryRowPairBodyEqualsTheDefinitionOnOddSizes) {
  FeatureMask restore;
  const float black[4] = {512.0f, 505.5f, 530.0f, 498.0f};
  for (const int workers : {1, 8})
    for (kmo_row_pair_variant v : rowPairVariants())
      for (quint32 filters : mosaicCodes)
        for (const bool from16 : {true, false}) {
          SCOPED_TRACE(testing::Message()
                       << workers << " " << int(v) << " " << std::hex << filters << " " << from16);
          KMO_RawProcessor::setMaxParallel(workers);
          makeImage(filters, 3, 157, 93, filters ^ from16);
          use(from16 ? static_cast<void*>(mono16.data()) : monoFloat.data(), from16 ? 2 : 4);
          layout(false, true);
          // Makes sure that the run with 8 workers really takes the parallel path and the run with
          // 1 does not.
          ASSERT_EQ(KMO_RawProcessor::canMultitask(p->images[0].sliced.descr.tileCount()), workers > 1);
          select(v);
          code_histogram_t hist;
          const auto expected = expectMosaic(from16, black, 40000.0f, hist);
          // A fresh copy for each run keeps the constant levels the same, whatever the call does
          // with its argument.
          float blacks[4] = {black[0], black[1], black[2], black[3]};
          ASSERT_EQ(p->bayer2slices(raw.get(), blacks, 40000.0f), 0);
          check(expected, hist);
        }
}

TEST_F(ConvertTest, The16BitBufferWinsAndPhaseOneBlackIsZero) {
  FeatureMask restore;
  makeImage(0xB4B4B4B4, 3, 130, 70, 7);
  use(mono16.data(), 2);
  raw->imgdata.raw.float_image = monoFloat.data();  // also present, not used
  layout(false, true);
  float black[4] = {512, 512, 512, 512};
  code_histogram_t hist;
  // The scale of 3 must have no effect, because the reference ignores it for 16-bit samples.
  auto expected = expectMosaic(true, black, 3.0f, hist);
  ASSERT_EQ(p->bayer2slices(raw.get(), black, 3.0f), 0);
  check(expected, hist);
  raw->phaseOne = true;
  layout(false, true);
  const float zero[4] = {};
  code_histogram_t zeroHist;
  expected = expectMosaic(true, zero, 1.0f, zeroHist);
  // The caller still passes 512 as black, yet the expected result subtracts nothing. The histogram
  // must also match this run alone, so counts from the first conversion may not carry over.
  ASSERT_EQ(p->bayer2slices(raw.get(), black, 1.0f), 0);
  check(expected, zeroHist);
}

// The slices hold stale bytes before the conversion: a colour no sample
// of a block has (colour 3 of these three-colour codes) comes out 0 with
// the code of level 0, never as what the slice held for an earlier image.
TEST_F(ConvertTest, OtherFilterCodesFillHalfSizeFourFloatPixels) {
  // 0x16161616: colours 2 1 / 1 0, green in both rows of a block.
  for (quint32 filters : {0x16161616u, 0x94949494u, 0x61616161u})
    for (const bool from16 : {true, false}) {
      SCOPED_TRACE(testing::Message() << std::hex << filters << " " << from16);
      makeImage(filters, 3, 151, 99, filters + from16);
      use(from16 ? static_cast<void*>(mono16.data()) : monoFloat.data(), from16 ? 2 : 4);
      layout(true, false);
      // Colour 3 does not occur in these codes, so its black level plays no part in the expected
      // values.
      float black[4] = {500, 510, 520, 0};
      code_histogram_t hist;
      const auto expected = expectMosaic(from16, black, 30000.0f, hist);
      ASSERT_EQ(p->bayer2slices(raw.get(), black, 30000.0f), 0);
      check(expected, hist);
    }
}

TEST_F(ConvertTest, EveryLinearVariantEqualsTheDefinition) {
  const struct {
    int channels;
    bool isFloat;
  } kinds[] = {{4, true}, {3, true}, {4, false}, {3, false}};
  for (const bool avx2 : {false, true}) {
    if (avx2 && !kmo::test::Avx2Switch::available()) continue;
    for (const auto& k : kinds) {
      SCOPED_TRACE(testing::Message() << avx2 << " " << k.channels << " " << k.isFloat);
      makeImage(0, k.channels, 141, 77, k.channels * 2 + k.isFloat);
      if (k.isFloat)
        use(k.channels == 4 ? float4.data() : float3.data(), 4 * k.channels);
      else
        use(k.channels == 4 ? static_cast<void*>(ushort4.data()) : ushort3.data(), 2 * k.channels);
      layout(false, false);
      // The switch is left as the last variant set it; TearDown turns it on again, even after a
      // failed assertion.
      kmo_setAVX2Switch(avx2);
      float black[4] = {512, 500, 530, 520};
      code_histogram_t hist;
      const auto expected = expectLinear(k.channels, k.isFloat, black, 45000.0f, hist);
      ASSERT_EQ(p->linear2slices(raw.get(), black, 45000.0f), 0);
      check(expected, hist);
      if (k.channels == 3) {
        // Channel 3 is 0.0 and never counted.
        const float* f = static_cast<const float*>(p->images[0].sliced.planes[PLANE_FLOAT].slices[0].data);
        EXPECT_EQ(f[3], 0.0f);
        for (const hist_t<4>& bin : p->images[0].histogram.bins) EXPECT_EQ(bin.c[3], 0u);
      }
    }
  }
}

TEST_F(ConvertTest, SerialAndParallelHistogramsAreEqual) {
  makeImage(0xE1E1E1E1, 3, 400, 300, 3);
  use(mono16.data(), 2);
  float black[4] = {512, 512, 512, 512};
  layout(false, true);
  KMO_RawProcessor::setMaxParallel(1);
  ASSERT_EQ(p->bayer2slices(raw.get(), black, 1.0f), 0);
  // Copied by value, because the second conversion replaces the processor's histogram.
  const code_histogram_t serial = p->images[0].histogram;
  layout(false, true);
  KMO_RawProcessor::setMaxParallel(8);
  ASSERT_TRUE(KMO_RawProcessor::canMultitask(p->images[0].sliced.descr.tileCount()));
  ASSERT_EQ(p->bayer2slices(raw.get(), black, 1.0f), 0);
  EXPECT_TRUE(serial.bins == p->images[0].histogram.bins);
  // Every inner code pixel counted once: a quarter of the image, per channel.
  quint64 total = 0;
  for (const hist_t<4>& b : serial.bins) total += b.c[0];
  quint64 inner = 0;
  for (const QRect& r : p->images[0].sliced.descr.halfInnerRects)
    inner += static_cast<quint64>(r.width() - 1) * (r.height() - 1);
  EXPECT_EQ(total, inner);
}

TEST_F(ConvertTest, WithoutASourceNothingIsWritten) {
  makeImage(0xB4B4B4B4, 3, 100, 100, 1);
  use(float4.data(), 16);  // a linear buffer only
  layout(false, true);
  // A planted count that must survive both refused conversions, along with the sentinel bytes in
  // the slices.
  p->images[0].histogram.bins[7].c[0] = 42;
  float black[4] = {};
  EXPECT_EQ(p->bayer2slices(raw.get(), black, 1.0f), 3);
  // The opposite mismatch: a mosaic buffer offered to the linear conversion.
  use(mono16.data(), 2);
  EXPECT_EQ(p->linear2slices(raw.get(), black, 1.0f), 3);
  EXPECT_EQ(p->images[0].histogram.bins[7].c[0], 42u);
  EXPECT_EQ(static_cast<const uchar*>(p->images[0].sliced.planes[PLANE_FLOAT].slices[0].data)[0], sentinel);
  // No tiles: an empty histogram.
  p->images[0].sliced.descr.reset();
  // With a valid source but no tiles the call succeeds and still replaces the histogram, so the
  // planted 42 has to be gone. All 256 bins, one for each code byte, remain.
  EXPECT_EQ(p->bayer2slices(raw.get(), black, 1.0f), 0);
  for (const hist_t<4>& b : p->images[0].histogram.bins) EXPECT_EQ(b.c[0], 0u);
  EXPECT_EQ(p->images[0].histogram.bins.size(), 256);
}

TEST(ConvertFeatures, TheSse41BodyNeverRunsWithoutSse41) {
  FeatureMask restore;
  FeatureMask::withoutSse41();
  // The switch asks for AVX2 while the mask offers neither AVX2 nor SSE4.1, so selection has to
  // fall back to the plain body.
  kmo_setAVX2Switch(1);
  EXPECT_FALSE(cpuFeatures.HW_SSE41);
  EXPECT_EQ(kmo_rowPairVariant(), kmo_row_pair_variant::plain);
  FeatureMask::host();
  kmo_setAVX2Switch(0);
  EXPECT_EQ(kmo_rowPairVariant(),
            cpuFeatures.HW_SSE41 ? kmo_row_pair_variant::sse41 : kmo_row_pair_variant::plain);
  // This test has no fixture whose TearDown would turn the switch on again.
  kmo_setAVX2Switch(1);
}

}  // namespace
}  // namespace processing_raw_processor_convert_test
