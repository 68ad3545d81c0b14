#pragma once
// The option word of the raw decoder objects, derived from the preferences.
#include <QtGlobal>

class KMO_Prefs;

// `disableRawAllowed` is the main window's switch: cleared by "-enableraw"
// on the command line, it keeps raw decoding on whatever the preferences say.
quint32 corvidFlags(const KMO_Prefs& prefs, bool disableRawAllowed);
