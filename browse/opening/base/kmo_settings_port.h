#pragma once
// The settings the opening road reads at the moment of use.
#include <QString>

#include <algorithm>

class KMO_SettingsPort {
 public:
  virtual ~KMO_SettingsPort() = default;
  // An integer setting; `def` when it is not stored.
  virtual int intValue(const QString& key, int def) = 0;
  // A text setting; empty when it is not stored.
  virtual QString stringValue(const QString& key) = 0;
  // The setting clamped to 0..999999 (a negative value counts as 0), as
  // counts, sizes, modes and limits are used.
  int clampedValue(const QString& key, int def) { return std::clamp(intValue(key, def), 0, 999999); }
};
