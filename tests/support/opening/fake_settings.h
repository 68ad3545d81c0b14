#pragma once
// Integer settings held in a table; a key the test did not set reads as
// its default.
#include <QHash>

#include "browse/opening/base/kmo_settings_port.h"

namespace kmo::test {

class FakeSettings : public KMO_SettingsPort {
 public:
  int intValue(const QString& key, int def) override { return values.value(key, def); }
  QString stringValue(const QString& key) override { return strings.value(key); }
  QHash<QString, int> values;
  QHash<QString, QString> strings;
};

}  // namespace kmo::test
