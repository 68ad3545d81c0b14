#include "browse/filelist/base/file_cache_settings.h"

#include <algorithm>

#include "app/base/interface_state.h"
#include "vocab/kmo_prefs.h"

int fileArrivalDelay(KMO_Prefs& prefs) {
  migrateFileArrivalDelay(prefs);
  return std::clamp<qint32>(prefs.ints.value(QStringLiteral("FileArrivalDelay")), 100, 50000);
}

float directoryRefreshPeriod(const KMO_Prefs& prefs) {
  return prefs.floats.value(QStringLiteral("DirectoryRefreshPeriod"), 1.0f);
}

unsigned fileJoinFlags(const KMO_Prefs& prefs) {
  return (prefs.ints.value(QStringLiteral("JoinRawAndJpeg")) > 0 ? 1u : 0u) +
         (prefs.ints.value(QStringLiteral("HEICJoinRAW")) > 0 ? 2u : 0u);
}
