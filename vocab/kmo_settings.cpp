#include "vocab/kmo_settings.h"

const char* const KMO_Settings::organizationName = "corvid-llc";
const char* const KMO_Settings::applicationName = "Kelmora";

KMO_Settings::KMO_Settings() : QSettings(organizationName, applicationName) {}

KMO_Settings::KMO_Settings(const char* group) : KMO_Settings() {
  if (group && *group) beginGroup(QString::fromLatin1(group));
}

KMO_Settings::~KMO_Settings() = default;
