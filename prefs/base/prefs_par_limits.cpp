/*
 * Condenses the prefetch preferences into a map of nine integers, the last of them the processor
 * count from the machine. Entries 2 to 6 each depend on a switch preference: above 0 the paired
 * value is taken, otherwise a fallback.
 */
#include "prefs/base/prefs_par_limits.h"

#include <QThread>
#include <algorithm>

#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

QMap<int, int> prefsParLimits(const KMO_Prefs& prefs) {
  // A missing key reads as 0, so an absent switch counts as off, and a stored negative becomes 0.
  // The value -1 therefore appears only as the fallback of entries 3 and 5.
  const auto value = [&prefs](const QString& key) { return std::clamp(prefs.ints.value(key, 0), 0, 999999); };
  const int metadataThreads = value(pref_key::ThumbnailPrefetchThreads2);
  const int generic = value(pref_key::ParallelPrefetchGeneric);
  QMap<int, int> limits;
  limits.insert(0, metadataThreads);
  limits.insert(1, generic);
  limits.insert(2, value(pref_key::ParallelPrefetchGenericExtendEnable) > 0
                       ? value(pref_key::ParallelPrefetchGenericExtendTo)
                       : generic);
  limits.insert(3, value(pref_key::ParallelPrefetchRemovableLimit) > 0
                       ? value(pref_key::ParallelPrefetchRemovableValue)
                       : -1);
  // Metadata fetching falls back to the general metadata thread count instead of -1.
  limits.insert(4, value(pref_key::MetadataFrefetchRemovableLimit) > 0
                       ? value(pref_key::MetadataFetchRemovableValue)
                       : metadataThreads);
  limits.insert(5, value(pref_key::ParallelPrefetchNetworkLimit) > 0
                       ? value(pref_key::ParallelPrefetchNetworkValue)
                       : -1);
  limits.insert(6, value(pref_key::MetadataFetchNetworkLimit) > 0 ? value(pref_key::MetadataFetchNetworkValue)
                                                                  : metadataThreads);
  limits.insert(7, value(pref_key::PrefetchDepth2));
  limits.insert(8, QThread::idealThreadCount());
  return limits;
}
