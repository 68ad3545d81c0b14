#pragma once
// The raw image cache, as far as its decoder objects call it.
class KMO_CorvidMultiCache {
 public:
  void processingDone(int idx);
};
