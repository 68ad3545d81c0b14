#pragma once
// The settings the opening road reads at the moment of use.
#include <QString>

#include <algorithm>

#include "vocab/pref_key_t.h"

class KMO_SettingsPort {
 public:
  virtual ~KMO_SettingsPort() = default;
  // An integer setting; `def` when it is not stored.
  virtual int intValue(const pref_key_t& key, int def) = 0;
  // A text setting; empty when it is not stored.
  virtual QString stringValue(const pref_key_t& key) = 0;
  // The setting clamped to 0..999999 (a negative value counts as 0), as
  // counts, sizes, modes and limits are used.
  int clampedValue(const pref_key_t& key, int def) { return std::clamp(intValue(key, def), 0, 999999); }
};
