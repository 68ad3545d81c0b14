/*
 * Start-up rules written as functions of their arguments alone: they keep no state and change no
 * preference, so the caller has to store or act on what they return. The load report is a set of
 * bits that tells which preferences were not stored and whether this is a first run or a version
 * change.
 */
#include "app/base/startup_decisions.h"

#include <algorithm>
#include <cstring>

#include "vocab/kmo_prefs.h"

bool pref_value_t::operator==(const pref_value_t& other) const {
  // Compares the text of the keys, since equal literals need not share an address.
  return std::strcmp(key, other.key) == 0 && value == other.value;
}

QVector<pref_value_t> firstRunGpuDefaults(quint32 loadReport, qint32 resampleAdvancedLimit, int graphicsMode,
                                          bool halfFloat, bool goodRenderer) {
  // Stays empty when no bit asks for a default and the limit is above 1, which leaves stored
  // choices alone.
  QVector<pref_value_t> values;
  if (loadReport & KMO_Prefs::NoGPUProcessing)
    values.append({"GPUProcessing2", (graphicsMode == 2 || graphicsMode == 3) && halfFloat && goodRenderer ? 1 : 0});
  if ((loadReport & KMO_Prefs::NoResampleAdvancedLimit) || resampleAdvancedLimit <= 1)
    values.append({"ResampleAdvancedLimit", goodRenderer ? 100 : 50});
  if (loadReport & KMO_Prefs::NoDownsampleMode) values.append({"DownsampleMode", goodRenderer ? 3 : 1});
  if (loadReport & KMO_Prefs::NoResampleMode) values.append({"ResampleMode", goodRenderer ? 2 : 1});
  return values;
}

bool gpuRenderingPossible(qint32 gpuProcessing, qint32 gpuMemoryUsage, bool floatTextures) {
  return gpuProcessing > 0 && gpuMemoryUsage > 1 && floatTextures;
}

int metadataWorkerCount(qint32 setting, int idealThreads) {
  const int wanted = std::clamp<qint32>(setting, 0, 999999);
  // The outer max gives one worker even for a setting of 0 or an unknown thread count. With 4
  // threads a setting of 16 gives 8.
  return std::max(1, std::min(wanted, 2 * std::max(idealThreads, 0)));
}

startup_notice_t startupNotice(quint32 loadReport, bool haveTips, qint32 tipsShowAtStartup, bool tipsWasOpened) {
  // Tested first, so a first run stays silent even if a version bit is also set.
  if (loadReport & KMO_Prefs::FirstRun) return startup_notice_t::none;
  if (loadReport & (KMO_Prefs::Version104To105 | KMO_Prefs::Version104To106 | KMO_Prefs::Version104To200))
    return startup_notice_t::whatsNew;
  if (!haveTips || tipsShowAtStartup <= 0) return startup_notice_t::none;
  return tipsWasOpened ? startup_notice_t::tipsOff : startup_notice_t::tips;
}

bool startInGrid(qint32 startInGridMode, qint32 rememberGridMode, bool lastModeWasGrid) {
  if (startInGridMode > 0) return true;
  return rememberGridMode > 0 && lastModeWasGrid;
}
