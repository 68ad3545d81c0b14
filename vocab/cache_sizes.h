#pragma once
// Sizes of the image caches and decoder pools, derived from the preferences
// and the machine.
#include <QtGlobal>

class KMO_Prefs;

// The memory in whole GiB, rounded up.
qint64 memoryGiB(qint64 memoryMiB);

// The number of parallel prefetch decoders of a cache with `budget` slots:
// "ParallelPrefetchGeneric" (raised to "ParallelPrefetchGenericExtendTo"
// when extending is on), at most half the budget, at least 1.
int parallel_prefetch_generic_count(int budget, const KMO_Prefs& prefs);

// The most slots the memory allows: 40 raw and 50 non-RAW below 17 GiB,
// else 5 x GiB - 40 and 5 x GiB - 30.
int rawCacheSlotCap(qint64 memoryMiB);
int jpegCacheSlotCap(qint64 memoryMiB);
// "RawCacheSize2" within the cap, at least 4; "JpegCacheSize2" within the
// cap, at least 2.
int rawCacheSlots(const KMO_Prefs& prefs, qint64 memoryMiB);
int jpegCacheSlots(const KMO_Prefs& prefs, qint64 memoryMiB);

// "CoolscanNEFGamma" / 100, limited to 1.0..3.0.
float coolscanGamma(const KMO_Prefs& prefs);

// The pools of the H.265 engine, in the engine constructor's order.
struct H265PoolSizes {
  int pool1Threads = 1;
  int pool2Threads = 1;
  int pool2Size = 1;
  int pool3Size = 1;
  int startThreshold = 0;
};
H265PoolSizes h265PoolSizes(const KMO_Prefs& prefs, int idealThreads);
