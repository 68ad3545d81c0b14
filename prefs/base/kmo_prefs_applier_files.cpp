// The apply blocks of GPU options, file types, thumbnails, image limits, tone and exposure marks.
#include "prefs/base/kmo_prefs_applier.h"

void KMO_PrefsApplier::applyGPUOptions() {}
void KMO_PrefsApplier::applyRotationAndXMPPanel() {}
void KMO_PrefsApplier::applyThumbnailsAndPairing() {}
void KMO_PrefsApplier::applyFileTypeSupport() {}
void KMO_PrefsApplier::applyHEIFThumbnails() {}
void KMO_PrefsApplier::applySyncUpload() {}
void KMO_PrefsApplier::applyExtensionLists() {}
void KMO_PrefsApplier::applyShaderSelection() {}
void KMO_PrefsApplier::applyProcessingButtons() {}
void KMO_PrefsApplier::applyImageSizeLimits() {}
void KMO_PrefsApplier::applyToneAndColor() {}
void KMO_PrefsApplier::applyThumbnailDatabase() {}
void KMO_PrefsApplier::applyExposureMarks() {}
void KMO_PrefsApplier::applyRawExtensionsChanged() {}
