#pragma once
// Preferences as the values derived from them read them: an absent integer
// is 0, a clamped one is limited to 0..999999, an absent text is empty.
#include <QString>

#include <algorithm>

#include "vocab/kmo_prefs.h"
#include "vocab/pref_key_t.h"

inline qint32 prefInt(const KMO_Prefs& prefs, const pref_key_t& key) {
  return prefs.ints.value(key, 0);
}

inline qint32 prefClamped(const KMO_Prefs& prefs, const pref_key_t& key) {
  return std::clamp<qint32>(prefInt(prefs, key), 0, 999999);
}

inline QString prefText(const KMO_Prefs& prefs, const pref_key_t& key) {
  return prefs_string_value(prefs, key);
}
