#include "prefs/base/prefs_par_limits.h"

#include <QThread>
#include <algorithm>

#include "vocab/kmo_prefs.h"

QMap<int, int> prefsParLimits(const KMO_Prefs& prefs) {
  const auto value = [&prefs](const char* key) {
    return std::clamp(prefs.ints.value(QLatin1String(key), 0), 0, 999999);
  };
  const int metadataThreads = value("ThumbnailPrefetchThreads2");
  const int generic = value("ParallelPrefetchGeneric");
  QMap<int, int> limits;
  limits.insert(0, metadataThreads);
  limits.insert(1, generic);
  limits.insert(2, value("ParallelPrefetchGenericExtendEnable") > 0 ? value("ParallelPrefetchGenericExtendTo") : generic);
  limits.insert(3, value("ParallelPrefetchRemovableLimit") > 0 ? value("ParallelPrefetchRemovableValue") : -1);
  limits.insert(4, value("MetadataFrefetchRemovableLimit") > 0 ? value("MetadataFetchRemovableValue") : metadataThreads);
  limits.insert(5, value("ParallelPrefetchNetworkLimit") > 0 ? value("ParallelPrefetchNetworkValue") : -1);
  limits.insert(6, value("MetadataFetchNetworkLimit") > 0 ? value("MetadataFetchNetworkValue") : metadataThreads);
  limits.insert(7, value("PrefetchDepth2"));
  limits.insert(8, QThread::idealThreadCount());
  return limits;
}
