/*
 * AVX2 counts as present only when two detector flags and an atomic switch, on at start, agree;
 * FC16 ignores that switch.
 */
#include "app/base/cpu_features.h"

#include <atomic>

#include "app/base/feature_detector.h"

namespace {
std::atomic<int> avx2Switch{1};
}

void kmo_detect_cpu() { _features.detect_host(); }

bool kmo_isFC16() { return _features.HW_FC16; }

bool kmo_isAVX2() {
  return avx2Switch.load(std::memory_order_relaxed) != 0 && _features.HW_AVX2 && _features.OS_AVX;
}

void kmo_setAVX2Switch(int value) { avx2Switch.store(value, std::memory_order_relaxed); }
