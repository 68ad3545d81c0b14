// The apply blocks of colour management, caches, decoding and XMP.
#include "prefs/base/kmo_prefs_applier.h"

void KMO_PrefsApplier::applyColorManagement() {}
void KMO_PrefsApplier::applyScreenSharpening() {}
void KMO_PrefsApplier::applyCorvidFlags() {}
void KMO_PrefsApplier::applyGPUColorRefresh() {}
void KMO_PrefsApplier::applyColorData() {}
void KMO_PrefsApplier::applyCacheSizesAndThumbProfile() {}
void KMO_PrefsApplier::applyJpegOpenModes() {}
void KMO_PrefsApplier::applyBrowseModeActions() {}
void KMO_PrefsApplier::applyBLEAndDecoding() {}
void KMO_PrefsApplier::applyCacheParallelism() {}
void KMO_PrefsApplier::applyCameraCrop() {}
void KMO_PrefsApplier::applyXMPSettings() {}
