// The interface pages (sections 8, 9 and 11): the nine values the dialog
// previews at once, and the dialog and menu font sizes.
#include "prefs/kmo_prefs_dialog.h"

void KMO_Prefs_Dialog::Constructor_interface1() {}

void KMO_Prefs_Dialog::Constructor_interface2() {}

void KMO_Prefs_Dialog::bgChanged() {}
