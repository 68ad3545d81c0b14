#include "processing/base/half_float.h"

#include <cstring>

float halfToFloat(quint16 half) {
  const quint32 sign = quint32(half & 0x8000) << 16;
  qint32 exponent = (half >> 10) & 0x1F;
  quint32 mantissa = half & 0x3FF;
  quint32 bits;
  if (exponent == 31) {
    // Infinity saturates at the largest half value; not-a-number is zero.
    bits = mantissa ? 0u : sign | 0x477FE000u;
  } else if (exponent == 0) {
    if (mantissa == 0) {
      bits = sign;
    } else {
      exponent = 1;
      while (!(mantissa & 0x400)) {
        mantissa <<= 1;
        exponent--;
      }
      mantissa &= 0x3FF;
      bits = sign | quint32(exponent + 112) << 23 | mantissa << 13;
    }
  } else {
    bits = sign | quint32(exponent + 112) << 23 | mantissa << 13;
  }
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void convertHalf2Float_plain(float* dst, const quint16* src, quint32 n) {
  for (quint32 i = 0; i < n; i++) dst[i] = halfToFloat(src[i]);
}
