#pragma once
// Sums and differences of 32-bit values that wrap as two's-complement
// numbers. Hostile data can push a decoder's running values (predictors,
// wavelet coefficients) past the int range, where the plain operators are
// undefined; these give the machine's wrapped result there, and exactly the
// plain result everywhere else.
#include <cstdint>

inline int32_t wrap_add(int32_t a, int32_t b) {
  return (int32_t)((uint32_t)a + (uint32_t)b);
}
inline int32_t wrap_sub(int32_t a, int32_t b) {
  return (int32_t)((uint32_t)a - (uint32_t)b);
}
