#pragma once
// The comparisons of the apply blocks: integers clamped to 0..999999,
// floats unclamped (a NaN on either side counts as a change), strings
// exactly.
#include <initializer_list>

#include "prefs/base/kmo_prefs_applier.h"

namespace apply_reading {

inline qint32 intOf(const KMO_Prefs& p, const pref_key_t& key) {
  return KMO_PrefsApplier::intOf(p, key);
}
inline bool on(const KMO_Prefs& p, const pref_key_t& key) {
  return intOf(p, key) > 0;
}
inline bool intChanged(const KMO_Prefs& a, const KMO_Prefs& b, const pref_key_t& key) {
  return intOf(a, key) != intOf(b, key);
}
inline bool floatChanged(const KMO_Prefs& a, const KMO_Prefs& b, const pref_key_t& key) {
  const float x = KMO_PrefsApplier::floatOf(a, key);
  const float y = KMO_PrefsApplier::floatOf(b, key);
  return !(x == y);
}
inline QString stringOf(const KMO_Prefs& p, const pref_key_t& key) {
  return KMO_PrefsApplier::stringOf(p, key);
}
inline bool stringChanged(const KMO_Prefs& a, const KMO_Prefs& b, const pref_key_t& key) {
  return stringOf(a, key) != stringOf(b, key);
}
// Whether any of the integer keys changed; the first difference decides.
inline bool anyIntChanged(const KMO_Prefs& a, const KMO_Prefs& b, std::initializer_list<pref_key_t> keys) {
  for (const pref_key_t& key : keys)
    if (intChanged(a, b, key)) return true;
  return false;
}

inline bool anyFloatChanged(const KMO_Prefs& a, const KMO_Prefs& b, std::initializer_list<pref_key_t> keys) {
  for (const pref_key_t& key : keys)
    if (floatChanged(a, b, key)) return true;
  return false;
}
inline bool anyStringChanged(const KMO_Prefs& a, const KMO_Prefs& b, std::initializer_list<pref_key_t> keys) {
  for (const pref_key_t& key : keys)
    if (stringChanged(a, b, key)) return true;
  return false;
}

}  // namespace apply_reading
