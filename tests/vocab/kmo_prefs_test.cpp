// Machine-dependent defaults and the safe-graphics downgrade.
#include "vocab/kmo_prefs.h"

#include <gtest/gtest.h>

#include "vocab/feature_detector.h"
#include "vocab/pref_keys.h"
#include "vocab/prefs_default_tables.h"

namespace {

// A key listed twice would keep its last value and count once, because insert replaces an existing
// entry.
QMap<QString, qint32> tableInts() {
  QMap<QString, qint32> ints;
  for (size_t i = 0; i < kIntDefaultsCount; ++i) ints.insert(kIntDefaults[i].key, kIntDefaults[i].value);
  return ints;
}

// The rows fit these rules. The second machine number caps depth at 20 and thumbThreads at 8, and
// fetch is half of thumbThreads. The generic count steps 1, 2, 4, 8 as the third number passes 4,
// 8 and 16, and limited is that count held to two. For {32768, 3, 9, 12}, extendTo is half of 12,
// cut to 3, and fetch is 3 / 2 = 1.
TEST(PrefsMachineRules, SizeCachesAndThreadsFromTheMachine) {
  const struct {
    KMO_Prefs::machine_t machine;
    int raw, jpeg, depth, generic, extendTo, limited, thumbThreads, fetch;
  } cases[] = {
      {{8192, 8, 4, 8}, 12, 20, 8, 1, 4, 1, 8, 4},
      {{32768, 20, 10, 20}, 40, 40, 20, 4, 10, 2, 8, 4},
      {{8193, 8, 4, 8}, 20, 30, 8, 1, 4, 1, 8, 4},   // rounds up to 9 GiB
      {{8192, 1, 4, 8}, 12, 20, 1, 1, 1, 1, 1, 0},   // one thread
      {{1, 8, 4, 8}, 12, 20, 8, 1, 4, 1, 8, 4},      // failed memory query
      {{65536, 64, 32, 64}, 40, 40, 20, 8, 16, 2, 8, 4},
      {{18432, 8, 4, 8}, 20, 30, 8, 1, 4, 1, 8, 4},         // exactly 18 GiB stays in the middle step
      {{18433, 40, 17, 34}, 40, 40, 20, 8, 16, 2, 8, 4},    // 17 cores, 34 logical: the wide step
      {{32768, 20, 16, 33}, 40, 40, 20, 4, 16, 2, 8, 4},    // 16 cores, 33 logical: still halved
      {{32768, 3, 9, 12}, 40, 40, 3, 3, 3, 2, 3, 1},        // three in parallel is already limited to two
      {{32768, 8, 5, 8}, 40, 40, 8, 2, 4, 2, 8, 4},         // five cores
      {{32768, 6, 8, 12}, 40, 40, 6, 2, 6, 2, 6, 3},        // eight cores
  };
  for (const auto& c : cases) {
    auto ints = tableInts();
    KMO_Prefs::applyMachineRules(ints, c.machine);
    SCOPED_TRACE(c.machine.memoryMiB);
    EXPECT_EQ(ints[pref_key::RawCacheSize2], c.raw);
    EXPECT_EQ(ints[pref_key::JpegCacheSize2], c.jpeg);
    EXPECT_EQ(ints[pref_key::PrefetchDepth2], c.depth);
    EXPECT_EQ(ints[pref_key::ParallelPrefetchGeneric], c.generic);
    EXPECT_EQ(ints[pref_key::ParallelPrefetchGenericExtendTo], c.extendTo);
    EXPECT_EQ(ints[pref_key::ParallelPrefetchNetworkValue], c.limited);
    EXPECT_EQ(ints[pref_key::ParallelPrefetchRemovableValue], c.limited);
    EXPECT_EQ(ints[pref_key::ThumbnailPrefetchThreads2], c.thumbThreads);
    EXPECT_EQ(ints[pref_key::MetadataFetchNetworkValue], c.fetch);
    EXPECT_EQ(ints[pref_key::MetadataFetchRemovableValue], c.fetch);
    // The rules may only overwrite keys the table already holds. Reading a missing key through
    // QMap's [] inserts it, so a lost key also shows up here as a wrong size.
    EXPECT_EQ(ints.size(), 379);
  }
}

TEST(PrefsMachineRules, HighSpeedXTransOnlyWithoutUsableVectorUnits) {
  FeatureDetector::cpu_x86 f;
  f.HW_AVX = true;  // the OS does not save the AVX state
  f.HW_SSE41 = true;
  // With AVX unusable, SSE4.1 alone turns the default off at 4 but not at 2. Usable AVX turns it
  // off even at 1, and with neither it stays on at 16.
  EXPECT_EQ(KMO_Prefs::highSpeedXTransDefault(f, 2), 1);
  EXPECT_EQ(KMO_Prefs::highSpeedXTransDefault(f, 4), 0);
  f.OS_AVX = true;
  EXPECT_EQ(KMO_Prefs::highSpeedXTransDefault(f, 1), 0);
  EXPECT_EQ(KMO_Prefs::highSpeedXTransDefault(FeatureDetector::cpu_x86(), 16), 1);
}

TEST(PrefsDefaults, ConstructorFillsEveryTable) {
  KMO_Prefs prefs;
  EXPECT_EQ(prefs.ints.size(), 379);
  EXPECT_EQ(prefs.floats.size(), 17);
  EXPECT_EQ(prefs.strings.size(), 17);
  EXPECT_TRUE(prefs.volumeSettings.isEmpty());
  EXPECT_EQ(prefs.strings[pref_key::XmpCustomLabel5], "To Do");
  EXPECT_FLOAT_EQ(prefs.floats[pref_key::AdobeBLEOverrideValue13], 0.75f);
  // These values depend on the machine running the test, so only a lower bound can be checked; 12
  // is the smallest raw cache in the rows above.
  EXPECT_GE(prefs.ints[pref_key::RawCacheSize2], 12);
  EXPECT_GE(KMO_Prefs::systemMemory(), 1);
}

TEST(PrefsDefaults, GpuDowngradeSetsOnlyTheUnsafeValues) {
  KMO_Prefs prefs;
  prefs.setInt(pref_key::GPUProcessing2, 3);
  prefs.setInt(pref_key::DownsampleMode, 3);
  prefs.setInt(pref_key::ResampleMode, 2);
  prefs.setInt(pref_key::GpuMemoryUsage, 2);
  // Processing drops to 0 and memory use to 1, while downsample mode 3 and resample mode 2
  // survive. The second round shows that modes 2 and 1 are the ones reset to 0.
  prefs.GPUDowngrade();
  EXPECT_EQ(prefs.ints[pref_key::GPUProcessing2], 0);
  EXPECT_EQ(prefs.ints[pref_key::DownsampleMode], 3);
  EXPECT_EQ(prefs.ints[pref_key::ResampleMode], 2);
  EXPECT_EQ(prefs.ints[pref_key::GpuMemoryUsage], 1);

  prefs.setInt(pref_key::DownsampleMode, 2);
  prefs.setInt(pref_key::ResampleMode, 1);
  prefs.GPUDowngrade();
  EXPECT_EQ(prefs.ints[pref_key::DownsampleMode], 0);
  EXPECT_EQ(prefs.ints[pref_key::ResampleMode], 0);
}

TEST(PrefsFloatEncoding, TruncatesTowardZeroAndSaturates) {
  // The product has to be rounded to float before truncation: 0.7f is slightly below 0.7, so in
  // double it gives 699.99999 and would be stored as 699.
  EXPECT_EQ(prefs_float_to_stored(0.7f), 700);
  EXPECT_EQ(prefs_float_to_stored(-0.3333f), -333);
  EXPECT_EQ(prefs_float_to_stored(1.9999f), 1999);
  // Converting an out-of-range float or a NaN to an integer is undefined in C++, so these inputs
  // need their own handling before the cast.
  EXPECT_EQ(prefs_float_to_stored(1e12f), INT32_MAX);
  EXPECT_EQ(prefs_float_to_stored(-1e12f), INT32_MIN);
  EXPECT_EQ(prefs_float_to_stored(std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(prefs_stored_to_float(700), 0.7f);
}

}  // namespace
