#pragma once
// Settings as the raw processor reads them at the moment of use: an absent
// integer is 0 and an absent float 1.0; option values are clamped to
// 0..999999. A processor without settings reads the absent values.
#include <QString>
#include <algorithm>

#include "vocab/kmo_prefs.h"
#include "vocab/pref_key_t.h"

inline int kmo_prefInt(const KMO_Prefs* prefs, const pref_key_t& key) {
  return prefs ? prefs->ints.value(key, 0) : 0;
}

inline int kmo_prefOption(const KMO_Prefs* prefs, const pref_key_t& key) {
  return std::clamp(kmo_prefInt(prefs, key), 0, 999999);
}

inline float kmo_prefFloat(const KMO_Prefs* prefs, const pref_key_t& key) {
  return prefs ? prefs->floats.value(key, 1.0f) : 1.0f;
}
