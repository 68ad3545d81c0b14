/*
 * Each read goes to the referenced preferences store, so that store must outlive this object.
 */
#include "browse/opening/base/kmo_prefs_settings.h"

#include "browse/filelist/base/file_ext_tables.h"
#include "vocab/kmo_prefs.h"

int KMO_PrefsSettings::intValue(const pref_key_t& key, int def) {
  return prefs_.ints.value(key, def);
}

QString KMO_PrefsSettings::stringValue(const pref_key_t& key) {
  return prefs_.strings.value(key);
}

// Without the leading `::` the member's own name would hide the free function.
extFileListInfo_t KMO_PrefsSettings::buildFileExtData() { return ::buildFileExtData(prefs_); }
