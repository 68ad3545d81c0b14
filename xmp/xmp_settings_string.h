#pragma once
// The one-line text of the settings that shaped a rendering, stored with
// every write of this program's own processing values (corvid:KMOS): the
// baseline exposure, automatic exposure, white-balance carry-over, contrast,
// forced black-and-white display, colour management and XMP options.
#include <QString>

class KMO_Prefs;

// What the text takes from the main view's raw processor.
struct xmp_processor_state_t {
  bool holdsImage = false;      // raw data, embedded preview or external JPEG held
  float fullBLE = 0.0f;         // the shown image's baseline exposure (EV)
  int internalProfile = 0;      // the internal-profile choice (0 without colour management)
  int cameraProfileIndex = -1;  // the camera's own internal profile, -1 when it has none
};

// "BLE:…;AE:…;WB:…;CNTR:…;FBW:…;CM:…;XMP:…": integer settings clamped to
// 0..999999, reals with two decimals, an absent real setting counting as 1.
QString makeXMPSettingsString(const KMO_Prefs& prefs, const xmp_processor_state_t& processor);
