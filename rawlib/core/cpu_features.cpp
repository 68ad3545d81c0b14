#include "rawlib/core/cpu_features.h"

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
  static const bool has = __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("movbe");
  return has;
#else
  return false;
#endif
}
