#pragma once
// The process-wide generation counter of sliced data. A plane whose slices
// were rewritten takes a fresh value; GPU textures upload again when the
// value they were made from differs, and never take 0 as current.
#include <QtGlobal>

class KMO_DataGenerator {
 public:
  // Returns the counter and increments it, atomically, from any thread. The
  // first call returns 1; no call returns 0 before the counter wraps.
  static quint32 dataGeneration();
};
