#include "browse/opening/base/kmo_prefs_settings.h"

int KMO_PrefsSettings::intSetting(const char* key) const { return prefs_.ints.value(QString::fromLatin1(key), 0); }
