#include "browse/opening/base/kmo_prefs_settings.h"

#include "browse/filelist/base/file_ext_tables.h"
#include "vocab/kmo_prefs.h"

int KMO_PrefsSettings::intValue(const QString& key, int def) { return prefs_.ints.value(key, def); }

QString KMO_PrefsSettings::stringValue(const QString& key) { return prefs_.strings.value(key); }

extFileListInfo_t KMO_PrefsSettings::buildFileExtData() { return ::buildFileExtData(prefs_); }
