#pragma once
// Preferences set by the test; keys it did not set give their fallback.
#include <QHash>
#include <QString>

#include "browse/opening/base/opening_settings_port.h"

namespace kmo::test {

class FakeSettings : public KMO_OpeningSettingsPort {
 public:
  int intSetting(const QString& key, int fallback) const override { return ints.value(key, fallback); }
  QString stringSetting(const QString& key) const override { return strings.value(key); }

  QHash<QString, int> ints;
  QHash<QString, QString> strings;
};

}  // namespace kmo::test
