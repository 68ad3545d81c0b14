// The Performance, Thumbnail cache and Slow media pages.
#include "prefs/kmo_prefs_dialog.h"

void KMO_Prefs_Dialog::Constructor_perf() {}
