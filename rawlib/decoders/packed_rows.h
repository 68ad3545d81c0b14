#pragma once
// Rows of samples packed first bit highest, cut from their bytes without a
// bit reader.
#include <cstddef>

// Unpacks `count` samples of `bits` bits (1 to 16) stored first bit highest
// from a row of bytes that has at least 8 readable bytes past the samples.
// Uses the processor's vector variant where one exists.
void corvid_unpack_msb_row(const unsigned char* b, unsigned short* out, unsigned count, int bits);

// The two variants of the 12-bit loop (same contract, bits fixed at 12);
// the vector one only where the processor has AVX2.
void corvid_unpack_12_plain(const unsigned char* b, unsigned short* out, unsigned count);
void corvid_unpack_12_avx2(const unsigned char* b, unsigned short* out, unsigned count);

// The bytes of a row of `count` samples of `bits` bits starting on a byte.
inline size_t corvid_packed_row_bytes(size_t count, int bits) {
  return (count * (size_t)bits + 7) / 8;
}
