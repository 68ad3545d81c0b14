#include "rawlib/core/cpu_features.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

bool corvid_has_avx2() {
#if defined(__x86_64__) || defined(__i386__)
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
#else
  return false;
#endif
}

bool corvid_has_bmi2_movbe() {
#if defined(__x86_64__) || defined(__i386__)
  // MOVBE is read from CPUID leaf 1 (ECX bit 22): not every compiler's
  // __builtin_cpu_supports knows it.
  static const bool has = __builtin_cpu_supports("bmi2") && [] {
    unsigned a = 0, b = 0, c = 0, d = 0;
    return __get_cpuid(1, &a, &b, &c, &d) && (c & bit_MOVBE) != 0;
  }();
  return has;
#else
  return false;
#endif
}
