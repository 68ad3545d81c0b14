/*
 * Turns rows of 16-, 24- or 32-bit float samples into floats limited to 0..1. unpackFloatSamples
 * walks the rows: 32-bit samples are limited in place in raw, while the others are unpacked into
 * floats and limited there, so the caller must read the result from the buffer that fits the
 * depth.
 */
#include "decode/tiff_float_samples.h"

#include <cstring>

#include <emmintrin.h>

#include "processing/base/half_float.h"
#include "vocab/cpu_features.h"

namespace {

float fromBits(quint32 bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void unpackHalfRow(const quint8* raw, float* out, int n) {
  // Rows of a strip or tile need not be 2-byte aligned inside libtiff's buffer.
  quint16 halves[256];
  // Goes through the fixed buffer in pieces: 600 samples take 256, 256 and 88.
  for (int done = 0; done < n;) {
    const int chunk = qMin(n - done, 256);
    std::memcpy(halves, raw + 2 * qint64(done), size_t(chunk) * 2);
    if (kmo_isFC16()) convertHalf2Float_128(out + done, halves, quint32(chunk));
    else convertHalf2Float_plain(out + done, halves, quint32(chunk));
    done += chunk;
  }
}

void unpack24Row(const quint8* raw, float* out, int n) {
  for (int i = 0; i < n; i++) out[i] = float24ToFloat(raw + 3 * qint64(i));
}

}  // namespace

// Little-endian layout: 16 mantissa bits, 7 exponent bits with bias 63, then the sign. Bytes 00 00
// 3F have exponent 63, which becomes 127 in a float: 1.0.
float float24ToFloat(const quint8* bytes) {
  const quint32 sign = quint32(bytes[2] & 0x80) << 24;
  qint32 exponent = bytes[2] & 0x7F;
  quint32 mantissa = quint32(bytes[0]) | quint32(bytes[1]) << 8;
  // Not-a-number becomes 0, and infinity the largest finite 24-bit value with its sign kept.
  if (exponent == 0x7F) return mantissa ? 0.0f : fromBits(sign | quint32(126 - 63 + 127) << 23 | 0xFFFFu << 7);
  if (exponent == 0) {
    if (mantissa == 0) return fromBits(sign);
    // A subnormal is shifted until its leading 1 reaches bit 16, which is then dropped as implied.
    // Mantissa 0x8000 takes one shift and ends at exponent 0, that is 2^-63. Even mantissa 1 ends
    // at -15, still a normal float.
    exponent = 1;
    while (!(mantissa & 0x10000)) {
      mantissa <<= 1;
      exponent--;
    }
    mantissa &= 0xFFFF;
  }
  return fromBits(sign | quint32(exponent - 63 + 127) << 23 | mantissa << 7);
}

void clampUnitFloats(float* values, qint64 n) {
  qint64 i = 0;
  const __m128 zero = _mm_setzero_ps();
  const __m128 one = _mm_set1_ps(1.0f);
  for (; i + 4 <= n; i += 4) {
    // max(v, 0) answers 0 for not-a-number (the second operand is returned).
    const __m128 v = _mm_loadu_ps(values + i);
    _mm_storeu_ps(values + i, _mm_min_ps(_mm_max_ps(v, zero), one));
  }
  for (; i < n; i++) {
    const float v = values[i];
    // Written so that not-a-number fails the first comparison and gives 0, as in the vector loop.
    values[i] = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
  }
}

void unpackFloatSamples(quint8* raw, float* floats, int bits, int rows, int samplesPerRow, int stride) {
  for (int r = 0; r < rows; r++) {
    // stride counts samples, not bytes: row 2 at stride 100 and 24 bits starts at byte 600. Only
    // samplesPerRow samples of each row are converted.
    quint8* source = raw + qint64(r) * stride * bits / 8;
    if (bits == 32) {
      clampUnitFloats(reinterpret_cast<float*>(source), samplesPerRow);
      continue;
    }
    float* target = floats + qint64(r) * stride;
    if (bits == 16) unpackHalfRow(source, target, samplesPerRow);
    else unpack24Row(source, target, samplesPerRow);
    clampUnitFloats(target, samplesPerRow);
  }
}
