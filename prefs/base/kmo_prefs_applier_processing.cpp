// The apply blocks of colour management, caches, decoding and XMP.
#include "prefs/base/apply_processing_blocks.h"
#include "prefs/base/kmo_prefs_applier.h"
#include "prefs/base/kmo_prefs_applier_port.h"

void KMO_PrefsApplier::applyColorManagement() {
  // Overwrites the flag on every accepted run, so a true left by an earlier run cannot reach the
  // thumbnail profile step.
  colorMapsRegenerated = apply_colour_management(snapshot, port.prefs(), port.colourPort(), marks_);
}

void KMO_PrefsApplier::applyScreenSharpening() {
  apply_screen_sharpening(snapshot, port.prefs(), port.colourPort(), marks_);
}

// Called without the snapshot, unlike the blocks around it, so its arguments carry no old values.
void KMO_PrefsApplier::applyCorvidFlags() { apply_corvid_flags(port.prefs(), port.cachePort(), marks_); }

void KMO_PrefsApplier::applyGPUColorRefresh() {
  apply_gpu_colour_refresh(snapshot, port.prefs(), port.colourPort(), marks_);
}

void KMO_PrefsApplier::applyColorData() { apply_colour_data(snapshot, port.prefs(), port.colourPort(), marks_); }

void KMO_PrefsApplier::applyCacheSizesAndThumbProfile() {
  apply_metadata_cache_sizes(snapshot, port.prefs(), port.cachePort());
  // Depends on applyColorManagement having run earlier in applyBlocks(); called before it, this
  // would see the flag of the previous run, or false on the first.
  apply_thumbnail_profile(snapshot, port.prefs(), colorMapsRegenerated, port.colourPort());
}

void KMO_PrefsApplier::applyJpegOpenModes() {
  apply_jpeg_open_modes(snapshot, port.prefs(), port.cachePort(), marks_);
}

void KMO_PrefsApplier::applyBrowseModeActions() { apply_browse_mode_actions(port.prefs(), port.browseActionsPort()); }

void KMO_PrefsApplier::applyBLEAndDecoding() {
  apply_ble_and_decoding(snapshot, port.prefs(), port.colourPort(), marks_);
}

// Is given no marks to set, so it has no part in the follow-up work of finish().
void KMO_PrefsApplier::applyCacheParallelism() { apply_cache_parallelism(snapshot, port.prefs(), port.cachePort()); }

// No port is passed, so a reopen or redisplay has to be requested through marks_.
void KMO_PrefsApplier::applyCameraCrop() { apply_camera_crop(snapshot, port.prefs(), marks_); }

void KMO_PrefsApplier::applyXMPSettings() { apply_xmp_settings(snapshot, port.prefs(), port.xmpPort(), marks_); }
