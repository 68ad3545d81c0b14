// The GPU Processing page (section 19).
#include "prefs/kmo_prefs_dialog.h"

// The bodies are empty, so calling them in any order or number changes nothing.
void KMO_Prefs_Dialog::Constructor_gpu() {}
void KMO_Prefs_Dialog::bicubicSelected() {}
void KMO_Prefs_Dialog::gpuMemoryChanged() {}
void KMO_Prefs_Dialog::adjustGPUCompatibilitySettings() {}
void KMO_Prefs_Dialog::applyShaderCaps() {}
