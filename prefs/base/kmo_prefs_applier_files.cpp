// The apply blocks of GPU options, file types, thumbnails, image limits, tone and exposure marks.
#include "prefs/base/kmo_prefs_applier.h"
#include "prefs/base/kmo_prefs_applier_port.h"
#include "prefs/base/kmo_prefs_apply_files.h"

// run() may have called GPUDowngrade() before this, so the live preferences passed here can differ
// from what was chosen in the dialog.
void KMO_PrefsApplier::applyGPUOptions() {
  applyGPUOptionsBlock(snapshot, port.prefs(), port.displayPort(), marks_);
}

// No snapshot is passed, so the block gets no old values to compare with and is called after every
// accepted dialog.
void KMO_PrefsApplier::applyRotationAndXMPPanel() { applyRotationAndXMPPanelBlock(port.prefs(), port.thumbnailPort()); }

void KMO_PrefsApplier::applyThumbnailsAndPairing() {
  applyThumbnailsAndPairingBlock(snapshot, port.prefs(), port.thumbnailPort(), port.fileTypesPort(), marks_);
}

void KMO_PrefsApplier::applyFileTypeSupport() { applyFileTypeSupportBlock(snapshot, port.prefs(), marks_); }

void KMO_PrefsApplier::applyHEIFThumbnails() {
  applyHEIFThumbnailsBlock(snapshot, port.prefs(), port.thumbnailPort(), port.displayPort(), marks_);
}

void KMO_PrefsApplier::applySyncUpload() { applySyncUploadBlock(port.prefs(), port.displayPort()); }

// Called after applyFileTypeSupport and before applyRawExtensionsChanged. All three share marks_,
// so a folder reload requested by more than one of them still happens once, in finish().
void KMO_PrefsApplier::applyExtensionLists() {
  applyExtensionListsBlock(snapshot, port.prefs(), port.fileTypesPort(), marks_);
}

void KMO_PrefsApplier::applyShaderSelection() {
  applyShaderSelectionBlock(snapshot, port.prefs(), port.displayPort(), marks_);
}

// Receives neither set of preferences, only the display port, and is given no marks to set.
void KMO_PrefsApplier::applyProcessingButtons() { applyProcessingButtonsBlock(port.displayPort()); }

// marks_ is not handed over, so this block cannot request follow-up work from finish() that way.
void KMO_PrefsApplier::applyImageSizeLimits() {
  applyImageSizeLimitsBlock(snapshot, port.prefs(), port.rawProcessorsPort(), port.fileTypesPort());
}

void KMO_PrefsApplier::applyToneAndColor() {
  applyToneAndColorBlock(snapshot, port.prefs(), port.rawProcessorsPort(), marks_);
}

void KMO_PrefsApplier::applyThumbnailDatabase() {
  applyThumbnailDatabaseBlock(snapshot, port.prefs(), port.thumbDBPort());
}

void KMO_PrefsApplier::applyExposureMarks() {
  applyExposureMarksBlock(snapshot, port.prefs(), port.rawProcessorsPort(), marks_);
}

void KMO_PrefsApplier::applyRawExtensionsChanged() { applyRawExtensionsChangedBlock(snapshot, port.prefs(), marks_); }
