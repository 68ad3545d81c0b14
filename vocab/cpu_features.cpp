#include "vocab/cpu_features.h"

#include <atomic>

#include "vocab/feature_detector.h"

#include <cstdlib>

namespace {
std::atomic<int> avx2Switch{1};

// The host processor as it is, except that it reports no SSE3 (leaf 1, ECX
// bit 0): the test switch for the refusal of such processors.
class no_sse3_probe : public FeatureDetector::cpu_probe {
 public:
  void cpuid(int out[4], int leaf) const override {
    FeatureDetector::host_probe().cpuid(out, leaf);
    if (leaf == 1) out[2] &= ~1;
  }
  uint64_t xgetbv(unsigned index) const override { return FeatureDetector::host_probe().xgetbv(index); }
};

}  // namespace

void kmo_detect_cpu() {
  const char* withoutSSE3 = std::getenv(kmo_cpu_without_sse3_variable);
  if (withoutSSE3 && *withoutSSE3 && *withoutSSE3 != '0')
    cpuFeatures.detect(no_sse3_probe());
  else
    cpuFeatures.detect_host();
}

bool kmo_isFC16() { return cpuFeatures.HW_FC16; }

bool kmo_isAVX2() {
  return avx2Switch.load(std::memory_order_relaxed) != 0 && cpuFeatures.HW_AVX2 && cpuFeatures.OS_AVX;
}

void kmo_setAVX2Switch(int value) { avx2Switch.store(value, std::memory_order_relaxed); }
