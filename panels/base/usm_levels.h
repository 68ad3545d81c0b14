#pragma once
// The screen-sharpening levels the bottom bar's sharpening button steps
// through: -1 off, 0 the first sharpening setting, 1 the second.
class KMO_Prefs;

struct kmo_usm_levels_t {
  int highest = -1;  // the highest level the preferences allow
  int start = -1;    // the level a newly shown image starts at
};

kmo_usm_levels_t usmLevels(const KMO_Prefs& prefs);
