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

bool corvid_has_bmi2_lzcnt_movbe() {
#if defined(__x86_64__) || defined(__i386__)
  // MOVBE is read from CPUID leaf 1 (ECX bit 22) and LZCNT from leaf
  // 0x80000001 (ECX bit 5): not every compiler's __builtin_cpu_supports
  // knows them.
  static const bool has = __builtin_cpu_supports("bmi2") && [] {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_MOVBE)) return false;
    return __get_cpuid(0x80000001u, &a, &b, &c, &d) && (c & bit_LZCNT) != 0;
  }();
  return has;
#else
  return false;
#endif
}
