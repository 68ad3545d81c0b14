/*
 * Turns the distance between two rows into a prefetch direction, measured against a reach that is
 * worked out separately from the settings and the streak. The direction itself reads no setting,
 * and the opening delay depends on neither.
 */
#include "browse/opening/base/thumb_open_direction.h"

#include <QDebug>

#include <algorithm>
#include <cstdlib>

#include "browse/opening/base/kmo_settings_port.h"
#include "vocab/pref_keys.h"

int thumbPrefetchReach(KMO_SettingsPort& settings, int prefetchStreak) {
  const int generic = settings.clampedValue(pref_key::ParallelPrefetchGeneric, 1);
  if (settings.intValue(pref_key::ParallelPrefetchGenericExtendEnable, 1) <= 0) return generic;
  const int extendTo = settings.clampedValue(pref_key::ParallelPrefetchGenericExtendTo, 1);
  // The streak may be negative (paging backwards); its size counts.
  const long long streak = std::llabs(static_cast<long long>(prefetchStreak));
  // With a generic reach of 2, an extension to 6 and a streak of -3, the result is 2 + min(4, 3) =
  // 5. An extension limit below the generic reach adds nothing.
  return generic + int(std::min<long long>(std::max(extendTo - generic, 0), streak));
}

int thumbOpenDirection(int currentRow, int newRow, int reach) {
  if (currentRow < 0 || newRow < 0) return 0;
  const int sign = newRow > currentRow ? 1 : -1;
  const long long step = std::llabs(static_cast<long long>(newRow) - currentRow);
  if (step == 0) return 0;
  // Tested before the near-file case, so with a reach of 1 even a step of 2 turns prefetch off.
  // With a reach of 5, going from row 10 to 14 prefetches around the file.
  if (step > reach) {
    qDebug() << "Random walk detected in dir:" << sign << "step" << step << "disabling prefetch";
    return KMO_RANDOM_WALK_DIRECTION;
  }
  if (step > 2) {
    qDebug() << "We're going to near file:" << step << "prefetch around";
    return 0;
  }
  qDebug() << "We're going to next file:" << step << "prefetch to" << sign;
  return sign;
}

// The outer clamp decides the result: -1 gives 10 and 800 gives 500.
int thumbOpenDelayMs(int setting) { return std::clamp(std::clamp(setting, 0, 999999), 10, 500); }
