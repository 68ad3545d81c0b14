/*
 * Reads three preferences, each on when above 0; with sharpening switched off, both levels keep
 * the struct's default of -1.
 */
#include "panels/base/usm_levels.h"

#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

kmo_usm_levels_t usmLevels(const KMO_Prefs& prefs) {
  const auto on = [&prefs](const pref_key_t& key) { return prefs.ints.value(key) > 0; };
  kmo_usm_levels_t levels;
  if (!on(pref_key::OnScreenUSMEnable)) return levels;
  levels.highest = on(pref_key::OnScreenUSM2Enable) ? 1 : 0;
  levels.start = on(pref_key::OnScreenUSMMode) ? 0 : -1;
  return levels;
}
