#pragma once
// Floating-point TIFF samples (16-bit half, 24-bit and 32-bit IEEE) to
// 32-bit floats clamped to 0..1.
#include <QtGlobal>

// A 24-bit float (three bytes, low first: 16 mantissa bits, 7 exponent bits
// with bias 63, the sign in the top bit) as a 32-bit float. Not-a-number
// gives 0, an infinity the format's largest value with its sign.
float float24ToFloat(const quint8* bytes);

// Converts `rows` rows of `samplesPerRow` samples of `bits` bits (16, 24 or
// 32). Source row i starts i * stride * bits / 8 bytes into raw, target row
// i at i * stride floats into floats; 32-bit samples are clamped in place in
// raw (floats is not used). Half floats use the processor's conversion
// instructions where it has them. Every value ends clamped to 0..1 with
// not-a-number as 0.
void unpackFloatSamples(quint8* raw, float* floats, int bits, int rows, int samplesPerRow, int stride);

// Clamps n values to 0..1, four at a time and the rest one by one;
// not-a-number gives 0.
void clampUnitFloats(float* values, qint64 n);
