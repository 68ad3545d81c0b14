/*
 * Decides from one preference and two times whether an update check is due.
 */
#include "app/base/timeline_settings.h"

#include <algorithm>

#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"

namespace {

constexpr quint64 kUpdateCheckPauseSecs = 6 * 3600;

}  // namespace

bool updateCheckDue(const KMO_Prefs& prefs, quint64 lastCheckSecs, quint64 nowSecs) {
  if (prefInt(prefs, pref_key::UpdatesCheckFrequency) > 0) return false;
  // Adding avoids the unsigned wrap that subtracting a later last check would cause.
  return lastCheckSecs + kUpdateCheckPauseSecs < nowSecs;
}
