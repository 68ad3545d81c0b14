#pragma once
// The per-user settings store of the application (on Linux the INI file
// "corvid-llc/Kelmora.conf" under the configuration folder).
#include <QSettings>

class KMO_Settings : public QSettings {
 public:
  // The store at its top level.
  KMO_Settings();
  // The store with `group` entered; an empty name stays at the top level.
  explicit KMO_Settings(const char* group);
  ~KMO_Settings() override;

  static const char* const organizationName;  // "corvid-llc"
  static const char* const applicationName;   // "Kelmora"
};
