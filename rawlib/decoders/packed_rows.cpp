#include "rawlib/decoders/packed_rows.h"

#include <cstdint>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define CORVID_X86 1
#endif

#include "rawlib/core/cpu_features.h"

// Two samples in three bytes.
void corvid_unpack_12_plain(const unsigned char* b, unsigned short* out, unsigned count) {
  const unsigned pairs = count / 2;
  for (unsigned k = 0; k < pairs; k++, b += 3) {
    out[2 * k] = (unsigned short)(b[0] << 4 | b[1] >> 4);
    out[2 * k + 1] = (unsigned short)((b[1] & 15) << 8 | b[2]);
  }
  if (count & 1) out[count - 1] = (unsigned short)(b[0] << 4 | b[1] >> 4);
}

#ifdef CORVID_X86
// Sixteen samples (24 bytes) a step: each 128-bit half takes 12 bytes and
// shuffles every sample's two bytes into a 16-bit word, high byte first
// in the file; even samples are the word's top 12 bits, odd ones its low
// 12. Loads reach 4 bytes past the 24, within the 8 the caller provides.
__attribute__((target("avx2"))) void corvid_unpack_12_avx2(const unsigned char* b, unsigned short* out,
                                                           unsigned count) {
  const __m256i order = _mm256_setr_epi8(1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10,  //
                                         1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10);
  const __m256i low12 = _mm256_set1_epi16(0x0FFF);
  unsigned k = 0;
  for (; k + 16 <= count; k += 16, b += 24) {
    const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 12));
    const __m256i words = _mm256_shuffle_epi8(_mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1), order);
    const __m256i v = _mm256_blend_epi16(_mm256_srli_epi16(words, 4), _mm256_and_si256(words, low12), 0xAA);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k), v);
  }
  corvid_unpack_12_plain(b, out + k, count - k);
}
#else
void corvid_unpack_12_avx2(const unsigned char* b, unsigned short* out, unsigned count) {
  corvid_unpack_12_plain(b, out, count);
}
#endif

// Other widths: each sample is cut from the big-endian 64-bit word at its
// first byte, so the loop has no carried state.
void corvid_unpack_msb_row(const unsigned char* b, unsigned short* out, unsigned count, int bits) {
  if (bits == 12) {
    if (corvid_has_avx2())
      corvid_unpack_12_avx2(b, out, count);
    else
      corvid_unpack_12_plain(b, out, count);
    return;
  }
  const uint64_t mask = (1u << bits) - 1;
  for (unsigned k = 0; k < count; k++) {
    const uint64_t pos = (uint64_t)k * bits;
    uint64_t word;
    std::memcpy(&word, b + (pos >> 3), 8);
    word = __builtin_bswap64(word);
    out[k] = (unsigned short)((word >> (64 - bits - (pos & 7))) & mask);
  }
}
