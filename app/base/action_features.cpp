/*
 * Packs preferences into one bit set. One of two exclusive bits is chosen first, the table of
 * switches adds its bits, and a single clamped preference supplies the last two.
 */
#include "app/base/action_features.h"

#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"

namespace {

// Switches that add their bit when the preference is above 0.
const struct {
  const pref_key_t& key;
  qint32 bit;
} kSwitchFeatures[] = {
    {pref_key::EnableLargeJumps, FEATURE_LARGE_JUMPS},
    {pref_key::EnableQuickSubfolderOps, FEATURE_QUICK_SUBFOLDER_OPS},
    {pref_key::KMOOwnSelectionMode, FEATURE_OWN_SELECTION},
};

}  // namespace

qint32 makeFeaturesFromSettings(const KMO_Prefs& prefs) {
  qint32 set = prefInt(prefs, pref_key::SingleFileKeysAsBatch) > 0 ? FEATURE_KEYS_AS_BATCH : FEATURE_SINGLE_FILE_KEYS;
  for (const auto& f : kSwitchFeatures)
    if (prefInt(prefs, f.key) > 0) set |= f.bit;
  const qint32 benchmark = prefClamped(prefs, pref_key::BenchmarkModeEnabled);
  // The two bits are tested independently, so 0x21 would set both features and 0x2 neither.
  if (benchmark & 0x1) set |= FEATURE_BENCHMARK;
  if (benchmark & 0x20) set |= FEATURE_BENCHMARK_EXTRA;
  return set;
}
