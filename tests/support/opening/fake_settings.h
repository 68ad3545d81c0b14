#pragma once
// Integer settings held in a table; a key the test did not set reads as
// its default. Every read's default must be the preference's own default
// (those the machine sets apart): a fallback that drifted from the
// preferences table fails the test that read it.
#include <QHash>
#include <QSet>
#include <gtest/gtest.h>

#include "browse/opening/base/kmo_settings_port.h"
#include "vocab/kmo_prefs.h"

namespace kmo::test {

class FakeSettings : public KMO_SettingsPort {
 public:
  int intValue(const pref_key_t& key, int def) override {
    const KMO_Prefs& prefs = preferenceDefaults();
    if (prefs.ints.contains(key) && !machineKeys().contains(key))
      EXPECT_EQ(def, prefs.ints.value(key)) << "the default read for " << qPrintable(key);
    return values.value(key, def);
  }
  QString stringValue(const pref_key_t& key) override { return strings.value(key); }
  QHash<QString, int> values;
  QHash<QString, QString> strings;

 private:
  static const KMO_Prefs& preferenceDefaults() {
    static const KMO_Prefs prefs;
    return prefs;
  }
  // The keys whose defaults follow the machine's memory and cores.
  static const QSet<QString>& machineKeys() {
    static const QSet<QString> keys = [] {
      QMap<QString, qint32> small = preferenceDefaults().ints, large = small;
      KMO_Prefs::applyMachineRules(small, {2048, 1, 1, 1});
      KMO_Prefs::applyMachineRules(large, {256 * 1024, 64, 32, 64});
      QSet<QString> differing;
      for (auto it = small.cbegin(); it != small.cend(); ++it)
        if (large.value(it.key()) != it.value() || preferenceDefaults().ints.value(it.key()) != it.value())
          differing.insert(it.key());
      return differing;
    }();
    return keys;
  }
};

}  // namespace kmo::test
