// The Special browse modes and File formats pages.
#include "prefs/kmo_prefs_dialog.h"

void KMO_Prefs_Dialog::Constructor_subfolders() {}
void KMO_Prefs_Dialog::Constructor_rawplusjpeg() {}

void KMO_Prefs_Dialog::jpegKeyActivator() {}
