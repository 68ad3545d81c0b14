// The File Handling, File operations and Removable media pages.
#include "prefs/kmo_prefs_dialog.h"

void KMO_Prefs_Dialog::Constructor_filehandling() {}
void KMO_Prefs_Dialog::Constructor_copymove() {}

void KMO_Prefs_Dialog::hideFolderSelectors_ex(bool) {}
