#include "prefs/base/prefs_par_limits.h"

QMap<int, int> prefsParLimits(const KMO_Prefs&) { return {}; }
