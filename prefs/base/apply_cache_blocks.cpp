// Decoder option bits, metadata-cache limits, the JPEG opening switch and
// the image caches' slot and parallel-decode counts.
#include <algorithm>

#include "app/base/corvid_flags.h"
#include "prefs/base/apply_block_reading.h"
#include "prefs/base/apply_processing_blocks.h"
#include "prefs/base/cache_apply_port.h"
#include "vocab/cache_sizes.h"
#include "vocab/pref_keys.h"

using namespace apply_reading;

namespace {

// The floors are applied after the memory cap, so they hold even when the cap or the preference is
// lower.
constexpr int kRawBudgetFloor = 4;
constexpr int kJpegBudgetFloor = 1;

// Both caches share these three keys, so a change in one of them recomputes the raw and the JPEG
// thread counts.
bool parallelPrefetchChanged(const KMO_Prefs& old, const KMO_Prefs& now) {
  return anyIntChanged(old, now,
                       {pref_key::ParallelPrefetchGeneric, pref_key::ParallelPrefetchGenericExtendEnable,
                        pref_key::ParallelPrefetchGenericExtendTo});
}

}  // namespace

// Compares with the option word in use rather than with old preferences, so a change in what
// `disableRawAllowed` answers is noticed too. An equal word leaves port and marks alone.
void apply_corvid_flags(const KMO_Prefs& now, KMO_CacheApplyPort& port, KMO_PrefsApplyMarks& marks) {
  const quint32 bits = corvidFlags(now, port.disableRawAllowed());
  if (bits == port.rawOptionWord()) return;
  marks.reloadFolder = true;
  port.setRawOptionWord(bits);
  marks.reopenRaw = true;
}

// The budget is converted to KB: a setting of 200 becomes 204800. The clamp of `intOf` to 999999
// keeps the product within 32 bits.
void apply_metadata_cache_sizes(const KMO_Prefs& old, const KMO_Prefs& now, KMO_CacheApplyPort& port) {
  if (intChanged(old, now, pref_key::ThumbnailCacheSize2))
    port.setThumbnailBudgetKB(intOf(now, pref_key::ThumbnailCacheSize2) * 1024);
  if (intChanged(old, now, pref_key::MetadataCacheSize))
    port.setMetadataEntryLimit(intOf(now, pref_key::MetadataCacheSize));
}

void apply_jpeg_open_modes(const KMO_Prefs& old, const KMO_Prefs& now, KMO_CacheApplyPort& port,
                           KMO_PrefsApplyMarks& marks) {
  // Sent on every call; only a real change in one of the three keys below asks for the image to be
  // reopened.
  port.setInternalJpegOpenMode(on(now, pref_key::InternalJpegOpenMode));
  if (anyIntChanged(old, now,
                    {pref_key::InternalJpegOpenMode, pref_key::ExternalJpegOpenMode,
                     pref_key::AnalyzeExternalJpegOrientation}))
    marks.reopenRaw = true;
}

void apply_cache_parallelism(const KMO_Prefs& old, const KMO_Prefs& now, KMO_CacheApplyPort& port) {
  const bool prefetch = parallelPrefetchChanged(old, now);
  const bool raw = intChanged(old, now, pref_key::RawCacheSize2);
  // The cache gets the size as set; the memory cap below only limits the budget for the thread
  // count.
  if (raw) port.setRawCacheSize(intOf(now, pref_key::RawCacheSize2));
  if (raw || prefetch) {
    const int cap = rawCacheSlotCap(port.systemMemoryMiB());
    // With a cap of 10, a size of 20 gives a budget of 10, a size of 7 stays 7 and a size of 2 is
    // raised to 4.
    const int budget = std::max(std::min(intOf(now, pref_key::RawCacheSize2), cap), kRawBudgetFloor);
    port.setRawThreading(parallel_prefetch_generic_count(budget, now));
  }
  const bool jpeg = intChanged(old, now, pref_key::JpegCacheSize2);
  if (jpeg) port.setJpegCacheSize(intOf(now, pref_key::JpegCacheSize2));
  if (jpeg || prefetch) {
    const int cap = jpegCacheSlotCap(port.systemMemoryMiB());
    // Same steps with the lower floor: a size of 0 still leaves a budget of 1.
    const int budget = std::max(std::min(intOf(now, pref_key::JpegCacheSize2), cap), kJpegBudgetFloor);
    port.setJpegThreading(parallel_prefetch_generic_count(budget, now));
  }
}
