#pragma once
// The settings the opening road reads at the moment of use.
#include <QString>

class KMO_SettingsPort {
 public:
  virtual ~KMO_SettingsPort() = default;
  // An integer setting; `def` when it is not stored.
  virtual int intValue(const QString& key, int def) = 0;
  // A text setting; empty when it is not stored.
  virtual QString stringValue(const QString& key) = 0;
};
