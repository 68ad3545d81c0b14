#include "processing/kernels/slice_converters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/support/processing/slice_fixtures.h"
#include "vocab/cpu_features.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace kernels_slice_converters_test {

namespace {

using kmo::test::OwnedSlice;

// A linear converter given no buffer of its kinds, or a tile without
// pixels, leaves the slices it was handed as they were and counts nothing;
// a tile with pixels is converted (the stale bytes go).
TEST(LinearSlices, NoDataOrNoTileLeavesTheSlicesAlone) {
  kmo_detect_cpu();
  std::vector<quint16> pixels(16 * 16 * 4, 1000);
  const float black[4] = {0, 0, 0, 0};
  std::vector<uchar> codeTable(65536, 7);
  struct case_t {
    const char* what;
    bool withData;
    QRect outer;
    bool converted;
  } cases[] = {{"a tile of data", true, QRect(0, 0, 8, 8), true},
               {"no buffer of a linear kind", false, QRect(0, 0, 8, 8), false},
               {"a tile without columns", true, QRect(0, 0, 0, 8), false},
               {"a tile of negative width", true, QRect(4, 0, -3, 8), false},
               {"a tile without rows", true, QRect(0, 0, 8, 0), false}};
  using converter_t = void (*)(const raw_source_t&, const slice_job_t&);
  std::vector<converter_t> converters{l2slice};
  if (kmo_isAVX2()) converters.push_back(l2slice_avx);
  for (converter_t convert : converters)
    for (const case_t& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << (convert == l2slice ? " (plain)" : " (AVX2)"));
      raw_source_t src;
      src.mono16 = pixels.data();  // not a linear kind
      if (c.withData) src.ushort4 = reinterpret_cast<const quint16(*)[4]>(pixels.data());
      src.pitch = 16 * 4 * sizeof(quint16);
      OwnedSlice floats(8, PIXEL_FLOAT4), codes(8, PIXEL_BYTE4);
      std::memset(floats->data, 0x5A, floats.bytes());
      std::memset(codes->data, 0x5A, codes.bytes());
      const std::vector<uchar> staleFloats = floats.copy(), staleCodes = codes.copy();
      std::vector<hist_t<4>> bins(256);
      slice_job_t job;
      job.outer = c.outer;
      job.floats = &*floats;
      job.codes = &*codes;
      job.black = black;
      job.inner = QRect(0, 0, 8, 8);
      job.bins = bins.data();
      job.codeTable = codeTable.data();
      convert(src, job);
      EXPECT_EQ(floats.copy() != staleFloats, c.converted);
      EXPECT_EQ(codes.copy() != staleCodes, c.converted);
      quint32 counted = 0;
      for (const hist_t<4>& b : bins)
        for (int k = 0; k < 4; ++k) counted += b.c[k];
      EXPECT_EQ(counted, c.converted ? 7u * 7u * 4u : 0u);
      if (c.converted) {
        EXPECT_EQ(floats.floats()[0], 1000.0f);
        EXPECT_EQ(static_cast<const uchar*>(codes->data)[0], 7);
      }
    }
}

}  // namespace

}  // namespace kernels_slice_converters_test
