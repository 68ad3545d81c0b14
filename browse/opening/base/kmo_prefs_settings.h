#pragma once
// The settings store read through the opening road's settings port.
#include "app/base/kmo_prefs.h"
#include "browse/opening/base/kmo_settings_port.h"

class KMO_PrefsSettings : public KMO_SettingsPort {
 public:
  explicit KMO_PrefsSettings(const KMO_Prefs& prefs) : prefs_(prefs) {}
  int intSetting(const char* key) const override;

 private:
  const KMO_Prefs& prefs_;
};
