#pragma once
// The preferences the opening road reads, at the moment of use.
#include <QString>

class KMO_OpeningSettingsPort {
 public:
  virtual ~KMO_OpeningSettingsPort() = default;
  // The integer setting, or `fallback` when it is not set.
  virtual int intSetting(const QString& key, int fallback) const = 0;
  // The text setting; empty when it is not set.
  virtual QString stringSetting(const QString& key) const = 0;
};
