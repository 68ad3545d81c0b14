/*
 * Turns preferences, a memory size and an ideal thread count into cache slots, decoder counts and
 * a gamma factor. Slot counts flow from MiB through memoryGiB to a cap, which then limits the
 * user's preference. Nothing is stored between calls, so a changed preference shows up at the next
 * call.
 */
#include "vocab/cache_sizes.h"

#include <algorithm>

#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"

namespace {

constexpr int kMinRawSlots = 4;
constexpr int kMinJpegSlots = 2;

// A pool preference below 1 means "choose for this machine".
bool automatic(const KMO_Prefs& prefs, const pref_key_t& key) {
  return prefInt(prefs, key) < 1;
}

}  // namespace

// Adding 1023 before the division rounds up: 16385 MiB becomes 17 GiB, while 16384 stays 16.
qint64 memoryGiB(qint64 memoryMiB) { return (memoryMiB + 1023) / 1024; }

int parallel_prefetch_generic_count(int budget, const KMO_Prefs& prefs) {
  int g = prefClamped(prefs, pref_key::ParallelPrefetchGeneric);
  if (prefInt(prefs, pref_key::ParallelPrefetchGenericExtendEnable) > 0)
    g = std::max(g, std::min<int>(prefInt(prefs, pref_key::ParallelPrefetchGenericExtendTo), 999999));
  // This limit comes after the extension, so extending can't exceed half the slots. A budget of 1
  // yields 0 here, which the return raises to 1.
  g = std::min(g, budget / 2);
  return g <= 0 ? 1 : g;
}

int rawCacheSlotCap(qint64 memoryMiB) {
  const qint64 gib = memoryGiB(memoryMiB);
  // 17 GiB gives 45 slots and 32 GiB gives 120.
  return gib < 17 ? 40 : int(5 * gib - 40);
}

int jpegCacheSlotCap(qint64 memoryMiB) {
  const qint64 gib = memoryGiB(memoryMiB);
  return gib < 17 ? 50 : int(5 * gib - 30);
}

int rawCacheSlots(const KMO_Prefs& prefs, qint64 memoryMiB) {
  return std::max(kMinRawSlots,
                  std::min<int>(prefClamped(prefs, pref_key::RawCacheSize2), rawCacheSlotCap(memoryMiB)));
}

int jpegCacheSlots(const KMO_Prefs& prefs, qint64 memoryMiB) {
  return std::max(kMinJpegSlots,
                  std::min<int>(prefClamped(prefs, pref_key::JpegCacheSize2), jpegCacheSlotCap(memoryMiB)));
}

float coolscanGamma(const KMO_Prefs& prefs) {
  return float(std::clamp<qint32>(prefClamped(prefs, pref_key::CoolscanNEFGamma), 100, 300)) / 100.0f;
}

H265PoolSizes h265PoolSizes(const KMO_Prefs& prefs, int ideal) {
  // The outer max keeps the depth at 1 even when `ideal` is 0.
  const int pd = std::max(1, std::min<int>(prefClamped(prefs, pref_key::PrefetchDepth2), 2 * ideal));
  const int tp =
      std::max(1, std::min<int>(prefClamped(prefs, pref_key::ThumbnailPrefetchThreads2), 2 * ideal));
  H265PoolSizes s;
  s.pool1Threads = automatic(prefs, pref_key::HEICDecoderPool1Threads)
                       ? ideal
                       : prefClamped(prefs, pref_key::HEICDecoderPool1Threads);
  if (automatic(prefs, pref_key::HEICDecoderPool2Threads))
    s.pool2Threads = ideal > 15 ? 8 : ideal >= 8 ? 4 : 2;
  else
    s.pool2Threads = prefClamped(prefs, pref_key::HEICDecoderPool2Threads);
  // With tp 4, pd 10 and ideal 4, the larger request of 10 is cut to 8.
  s.pool2Size = automatic(prefs, pref_key::HEICDecoderPool2Size)
                    ? std::max(1, std::min(std::max(tp, pd), 2 * ideal))
                    : prefClamped(prefs, pref_key::HEICDecoderPool2Size);
  s.pool3Size = automatic(prefs, pref_key::HEICDecoderPool3Size)
                    ? std::max(1, std::min(tp, ideal))
                    : prefClamped(prefs, pref_key::HEICDecoderPool3Size);
  s.startThreshold = std::min<int>(prefClamped(prefs, pref_key::HEICDecoderStartThreshold), 4);
  return s;
}
