#pragma once
// IEEE half-precision samples to 32-bit floats.
#include <QtGlobal>

// One half float: not-a-number gives +0.0, an infinity the largest half
// value (±65504), subnormals are normalised, other values convert exactly.
float halfToFloat(quint16 half);

// n half floats from src to floats at dst, one at a time (any processor).
void convertHalf2Float_plain(float* dst, const quint16* src, quint32 n);

// n half floats from src to floats at dst; no alignment needed. Groups of
// four go through the processor's half-float conversion instructions, the
// rest one by one as halfToFloat does. Call only when the processor has them
// (kmo_isFC16()).
void convertHalf2Float_128(float* dst, const quint16* src, quint32 n);
