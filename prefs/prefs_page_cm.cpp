// The Color Management page (section 18).
#include "prefs/kmo_prefs_dialog.h"

void KMO_Prefs_Dialog::Constructor_cm() {}
