// Pages whose controls are not part of the dialog yet: their builders add
// nothing and their enablers have nothing to set.
#include "prefs/kmo_prefs_dialog.h"

void KMO_Prefs_Dialog::Constructor_filehandling() {}
void KMO_Prefs_Dialog::Constructor_copymove() {}
void KMO_Prefs_Dialog::Constructor_subfolders() {}
void KMO_Prefs_Dialog::Constructor_rawplusjpeg() {}
void KMO_Prefs_Dialog::Constructor_xmp() {}
void KMO_Prefs_Dialog::Constructor_extprog() {}
void KMO_Prefs_Dialog::Constructor_perf() {}

void KMO_Prefs_Dialog::jpegKeyActivator() {}
void KMO_Prefs_Dialog::hideFolderSelectors_ex(bool) {}
void KMO_Prefs_Dialog::enableEmptyLines() {}
