#pragma once
// Integer preferences by key, as the main window reads them: a key that is
// not set reads 0.
#include <QString>

class KMO_IntSettingsPort {
 public:
  virtual ~KMO_IntSettingsPort() = default;
  virtual int intSetting(const QString& key) const = 0;
};
