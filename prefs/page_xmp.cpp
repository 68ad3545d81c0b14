// The XMP, Ratings & labels and Exposure, Contrast, WB pages.
#include "prefs/kmo_prefs_dialog.h"

void KMO_Prefs_Dialog::Constructor_xmp() {}
