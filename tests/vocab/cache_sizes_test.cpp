// Image cache slots, prefetch decoders, the Coolscan gamma and the H.265
// pools derived from the preferences and the machine.
#include "vocab/cache_sizes.h"

#include <gtest/gtest.h>

#include "vocab/kmo_prefs.h"

namespace {

// Memory sizes are counted in MiB here, so one GiB is 1024 units and not a byte count.
constexpr qint64 kGiB = 1024;

// Builds preferences holding just the listed keys. Any key left out stays unset, so the function
// under test applies its own default.
KMO_Prefs with(std::initializer_list<std::pair<const char*, qint32>> values) {
  KMO_Prefs prefs;
  for (const auto& [key, value] : values) prefs.ints.insert(pref_key_t(QString::fromLatin1(key)), value);
  return prefs;
}

// Asking for 500 slots exposes the memory cap. The raw caps in these rows grow by 5 per GiB above
// 16: 40 + 1 x 5 = 45 and 40 + 16 x 5 = 120, with 10 more for JPEG. Asking for 2 or 0 exposes the
// minimum, 4 raw and 2 JPEG slots. A size of 1 is handled like 16 GiB.
TEST(CacheSizes, SlotsAreCappedByMemoryAndKeepTheirMinimum) {
  const struct {
    qint64 memoryMiB;
    qint32 wanted;
    int raw, jpeg;
  } cases[] = {
      {16 * kGiB, 500, 40, 50},   {32 * kGiB, 500, 120, 130}, {16 * kGiB + 1, 500, 45, 55},  // 17 GiB rounded up
      {32 * kGiB, 2, 4, 2},       {32 * kGiB, 0, 4, 2},       {1, 500, 40, 50},  // memory unknown
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.memoryMiB << " MiB, " << c.wanted);
    const KMO_Prefs prefs = with({{"RawCacheSize2", c.wanted}, {"JpegCacheSize2", c.wanted}});
    EXPECT_EQ(rawCacheSlots(prefs, c.memoryMiB), c.raw);
    EXPECT_EQ(jpegCacheSlots(prefs, c.memoryMiB), c.jpeg);
  }
}

// The extension can raise the count but not lower it: 6 with an extension to 3 and a budget of 8
// still gives 4, the half budget. With 2, an extension to 7 and a budget of 20, the result is 7,
// below the half of 10. Zero, negative values and a budget of 1 all end at one decoder.
TEST(CacheSizes, ParallelPrefetchIsHalfTheBudgetAtMost) {
  const struct {
    qint32 generic, extend, extendTo;
    int budget, expected;
  } cases[] = {
      {6, 0, 0, 8, 4}, {6, 1, 3, 8, 4}, {2, 1, 7, 20, 7}, {6, 0, 0, 1, 1}, {0, 0, 0, 8, 1}, {-3, 1, -5, 8, 1},
      // Either preference counts up to 999999 decoders.
      {2000000, 0, 0, 4000000, 999999}, {2, 1, 2000000, 4000000, 999999},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.generic << " " << c.extend << " " << c.extendTo << " " << c.budget);
    const KMO_Prefs prefs = with({{"ParallelPrefetchGeneric", c.generic},
                                  {"ParallelPrefetchGenericExtendEnable", c.extend},
                                  {"ParallelPrefetchGenericExtendTo", c.extendTo}});
    EXPECT_EQ(parallel_prefetch_generic_count(c.budget, prefs), c.expected);
  }
}

// The preference stores hundredths, so 250 means 2.5. A stored 0 is raised to 1.0 and 1000, which
// would be 10.0, is lowered to 3.0.
TEST(CacheSizes, CoolscanGammaIsLimitedTo1To3) {
  const std::pair<qint32, float> cases[] = {{0, 1.0f}, {250, 2.5f}, {1000, 3.0f}, {220, 2.2f}};
  for (const auto& [stored, gamma] : cases) {
    SCOPED_TRACE(stored);
    EXPECT_FLOAT_EQ(coolscanGamma(with({{"CoolscanNEFGamma", stored}})), gamma);
  }
}

// A stored 0 means automatic for the thread counts and pool sizes. Going from 12 processors to 4
// changes the third pool from 8 to 4, while the second stays at 8 because its cap is 2 x 4.
TEST(CacheSizes, H265PoolsFollowTheProcessorWhenNotSet) {
  const KMO_Prefs automatic = with({{"HEICDecoderPool1Threads", 0}, {"HEICDecoderPool2Threads", 0},
                                    {"HEICDecoderPool2Size", 0}, {"HEICDecoderPool3Size", 0},
                                    {"PrefetchDepth2", 6}, {"ThumbnailPrefetchThreads2", 8},
                                    {"HEICDecoderStartThreshold", 2}});
  const H265PoolSizes twelve = h265PoolSizes(automatic, 12);
  EXPECT_EQ(twelve.pool1Threads, 12);
  EXPECT_EQ(twelve.pool2Threads, 4);
  EXPECT_EQ(twelve.pool2Size, 8);
  EXPECT_EQ(twelve.pool3Size, 8);
  EXPECT_EQ(twelve.startThreshold, 2);
  EXPECT_EQ(h265PoolSizes(automatic, 16).pool2Threads, 8);
  const H265PoolSizes four = h265PoolSizes(automatic, 4);
  EXPECT_EQ(four.pool2Threads, 2);
  EXPECT_EQ(four.pool2Size, 8);  // at most twice the processors
  EXPECT_EQ(four.pool3Size, 4);  // at most the processors

  // Values above zero are taken as stored, whatever the processor count. The start threshold is
  // the exception, as 9 comes out as 4.
  const H265PoolSizes set = h265PoolSizes(with({{"HEICDecoderPool1Threads", 3}, {"HEICDecoderPool2Threads", 5},
                                                {"HEICDecoderPool2Size", 7}, {"HEICDecoderPool3Size", 9},
                                                {"HEICDecoderStartThreshold", 9}}),
                                          12);
  EXPECT_EQ(set.pool1Threads, 3);
  EXPECT_EQ(set.pool2Threads, 5);
  EXPECT_EQ(set.pool2Size, 7);
  EXPECT_EQ(set.pool3Size, 9);
  EXPECT_EQ(set.startThreshold, 4);
  // A threshold below zero starts decoding at once.
  EXPECT_EQ(h265PoolSizes(with({{"HEICDecoderStartThreshold", -2}}), 12).startThreshold, 0);
}

}  // namespace
