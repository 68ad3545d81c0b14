#pragma once
// The set of enabled action features: an action or submenu that requires
// feature bits is offered only when all of them are in the set.
#include <QtGlobal>

class KMO_Prefs;

enum KMO_Feature : qint32 {
  FEATURE_SINGLE_FILE_KEYS = 0x1,  // single-file keys act on the shown file
  FEATURE_LARGE_JUMPS = 0x2,
  FEATURE_KEYS_AS_BATCH = 0x4,     // single-file keys act on the selection
  FEATURE_QUICK_SUBFOLDER_OPS = 0x8,
  FEATURE_OWN_SELECTION = 0x10,
  FEATURE_BENCHMARK = 0x20,
  FEATURE_BENCHMARK_EXTRA = 0x40,
};

// Exactly one of 0x1 and 0x4 is always set; the defaults give 0x1E.
qint32 makeFeaturesFromSettings(const KMO_Prefs& prefs);
