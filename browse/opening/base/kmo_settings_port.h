#pragma once
// The preferences as the opening road reads them: integer settings by key,
// read at the moment of use.
#include <QtGlobal>

#include <algorithm>

class KMO_SettingsPort {
 public:
  virtual ~KMO_SettingsPort() = default;
  // The integer setting of `key`; 0 for a key that is not known.
  virtual int intSetting(const char* key) const = 0;

  // The setting clamped to 0..999999 (a negative value counts as 0), as
  // counts, sizes, modes and limits are used.
  int clampedSetting(const char* key) const { return std::clamp(intSetting(key), 0, 999999); }
};
