#pragma once
// The XMP configuration the preferences describe.
#include "xmp/kmo_xmpw_config.h"

class KMO_Prefs;

// A new configuration from the preferences, one generation after
// `previousGeneration`. Its processing-settings text is left empty.
KMO_XMPWConfig makeXMPConfigFromSettings(const KMO_Prefs& prefs, int previousGeneration);
