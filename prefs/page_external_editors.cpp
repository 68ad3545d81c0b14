// The External Editors page.
#include "prefs/kmo_prefs_dialog.h"

void KMO_Prefs_Dialog::Constructor_extprog() {}

void KMO_Prefs_Dialog::enableEmptyLines() {}
