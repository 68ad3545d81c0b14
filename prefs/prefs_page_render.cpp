// The Image Display pages (sections 14 to 17).
#include "prefs/kmo_prefs_dialog.h"

void KMO_Prefs_Dialog::Constructor_render() {}
