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

  // The store's file ("corvid-llc/Kelmora.conf" under the user's
  // configuration folder), as every KMO_Settings opens it.
  static QString storeFile();
  // Readies the store before its first use in a run. Its folder and file
  // are made the user's alone (0700 and 0600, vocab/private_files.h). A
  // file that is no settings file at all (it cannot be read, or holds not
  // one valid group) is set aside under another name, with one line in the
  // log, so that the run starts from the default settings and the old file
  // can still be looked at. The path it was set aside as, or empty.
  static QString prepareStore();
};
