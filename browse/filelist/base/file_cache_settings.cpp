/*
 * Reads the file-name cache's settings from the preferences; only the arrival delay may write to
 * them.
 */
#include "browse/filelist/base/file_cache_settings.h"

#include <algorithm>

#include "app/base/interface_state.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

int fileArrivalDelay(KMO_Prefs& prefs) {
  // Must come before the clamp, which would turn a stored 5 into 100 ms instead of 5000.
  migrateFileArrivalDelay(prefs);
  return std::clamp<qint32>(prefs.ints.value(pref_key::FileArrivalDelay), 100, 50000);
}

float directoryRefreshPeriod(const KMO_Prefs& prefs) {
  return prefs.floats.value(pref_key::DirectoryRefreshPeriod, 1.0f);
}

unsigned fileJoinFlags(const KMO_Prefs& prefs) {
  return (prefs.ints.value(pref_key::JoinRawAndJpeg) > 0 ? 1u : 0u) +
         (prefs.ints.value(pref_key::HEICJoinRAW) > 0 ? 2u : 0u);
}
