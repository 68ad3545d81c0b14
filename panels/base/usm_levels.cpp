#include "panels/base/usm_levels.h"

#include "vocab/kmo_prefs.h"

kmo_usm_levels_t usmLevels(const KMO_Prefs& prefs) {
  const auto on = [&prefs](const char* key) { return prefs.ints.value(QString::fromLatin1(key)) > 0; };
  kmo_usm_levels_t levels;
  if (!on("OnScreenUSMEnable"))
    return levels;
  levels.highest = on("OnScreenUSM2Enable") ? 1 : 0;
  levels.start = on("OnScreenUSMMode") ? 0 : -1;
  return levels;
}
