#pragma once
// The opening road's settings and extension tables read straight from the
// preferences store, at the moment of use.
#include "browse/opening/base/kmo_extension_tables_port.h"
#include "browse/opening/base/kmo_settings_port.h"

class KMO_Prefs;

class KMO_PrefsSettings : public KMO_SettingsPort, public KMO_ExtensionTablesPort {
 public:
  explicit KMO_PrefsSettings(const KMO_Prefs& prefs) : prefs_(prefs) {}

  int intValue(const pref_key_t& key, int def) override;
  QString stringValue(const pref_key_t& key) override;
  extFileListInfo_t buildFileExtData() override;

 private:
  const KMO_Prefs& prefs_;
};
