/*
 * Works out worker and parallel-read counts for a folder from integer preferences. A matching
 * volume override with both counts above zero decides both; otherwise each count follows its own
 * general rule, with separate limits for network and removable drives. The drive type comes
 * through a callback that each rule calls for itself.
 */
#include "window/base/fetcher_limits.h"
#include "vocab/pref_keys.h"

#include <algorithm>

namespace {

constexpr qint32 kCountLimit = 999999;
constexpr int kRemovable = 2;
constexpr int kNetwork = 3;
constexpr int kOptical = 4;

qint32 clampedCount(const fetcher_pref_t& pref, const pref_key_t& key) {
  // Preferences arrive as raw integers: -5 becomes 0 and 2000000 becomes 999999.
  return std::clamp(pref(key), 0, kCountLimit);
}

bool removableKind(int type) { return type == kRemovable || type == kOptical; }

int generalWorkers(const fetcher_pref_t& pref, const fetcher_drive_t& driveType) {
  int n = clampedCount(pref, pref_key::ThumbnailPrefetchThreads2);
  const bool networkLimit = pref(pref_key::MetadataFetchNetworkLimit) > 0;
  const bool removableLimit = pref(pref_key::MetadataFrefetchRemovableLimit) > 0;
  if (!networkLimit && !removableLimit) return n;
  const int type = driveType();
  // The drive's value replaces the general count, so it can also raise it: general 4 and removable
  // 8 give 8. generalReads takes the smaller of the two instead.
  if (removableKind(type) && removableLimit) n = clampedCount(pref, pref_key::MetadataFetchRemovableValue);
  if (type == kNetwork && networkLimit) n = clampedCount(pref, pref_key::MetadataFetchNetworkValue);
  return n;
}

int generalReads(const fetcher_pref_t& pref, const fetcher_drive_t& driveType) {
  const int p = pref(pref_key::ParallelPrefetchGenericExtendEnable) > 0
                    ? clampedCount(pref, pref_key::ParallelPrefetchGenericExtendTo)
                    : clampedCount(pref, pref_key::ParallelPrefetchGeneric);
  const int type = driveType();
  if (type == kNetwork && pref(pref_key::ParallelPrefetchNetworkLimit) > 0)
    return std::min(p, int(clampedCount(pref, pref_key::ParallelPrefetchNetworkValue)));
  if (pref(pref_key::ParallelPrefetchRemovableLimit) > 0 && removableKind(type))
    return std::min(p, int(clampedCount(pref, pref_key::ParallelPrefetchRemovableValue)));
  return p;
}

}  // namespace

int matchingVolumeLimit(const QString& folder, const QList<fetcher_volume_limit_t>& limits) {
  const QString lowered = folder.toLower();
  int best = -1;
  int bestLength = -1;
  for (int i = 0; i < limits.size(); ++i) {
    QString prefix = limits[i].volumeName.toLower();
    // The slash makes a prefix end at a folder boundary: "/mnt/a" matches "/mnt/a/x" but not
    // "/mnt/ab/x".
    if (!prefix.endsWith(QLatin1Char('/'))) prefix += QLatin1Char('/');
    if (prefix.size() > bestLength && lowered.startsWith(prefix)) {
      best = i;
      bestLength = prefix.size();
    }
  }
  return best;
}

fetcher_limits_t fetcherLimits(const QString& folder, const QList<fetcher_volume_limit_t>& limits,
                               const fetcher_pref_t& pref, const fetcher_drive_t& driveType) {
  if (pref(pref_key::VolumeSpecificSettingsEnable) > 0) {
    const int winner = matchingVolumeLimit(folder, limits);
    // A winner with either count at zero or below is ignored as a whole, and no shorter matching
    // override is tried in its place.
    if (winner >= 0 && limits[winner].fileReads > 0 && limits[winner].metadataThreads > 0)
      return {limits[winner].metadataThreads, limits[winner].fileReads, winner};
  }
  fetcher_limits_t result;
  result.workers = generalWorkers(pref, driveType);
  result.parallelReads = generalReads(pref, driveType);
  return result;
}

// With 8 ideal threads a request of 40 gives 16 and a request of 0 gives 1.
int workerCountToRun(int requested, int idealThreads) { return std::max(1, std::min(requested, 2 * idealThreads)); }
