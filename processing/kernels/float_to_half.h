#pragma once
// Float data to IEEE half floats for the GPU upload.
#include <QtGlobal>

// Converts n floats from src into n half floats at dst (typed as floats, it
// receives 16-bit values), eight at a time with cache-bypassing stores,
// rounding to nearest (ties to even). With scale 0.5 or more every value is
// first multiplied by 0.98, so that 65535 stays below the largest half
// float; below 0.5 values are converted unchanged. dst and src are 16-byte
// aligned; values after the last full group of eight are converted one by
// one.
// Uses the half-float conversion instructions: call only when they exist.
void convertFloat2Half_128aligned(float* dst, float* src, uint n, float scale);
