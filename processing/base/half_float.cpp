/*
 * Widens half-precision samples by working out each float's bit pattern as an integer and copying
 * those bits unchanged into a float.
 */
#include "processing/base/half_float.h"

#include <cstring>

#include "rawlib/core/float_bits.h"

float halfToFloat(quint16 half) {
  const quint32 bits = corvid_half_to_float_bits(half);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void convertHalf2Float_plain(float* dst, const quint16* src, quint32 n) {
  for (quint32 i = 0; i < n; i++) dst[i] = halfToFloat(src[i]);
}
