// Rows of floating-point DNG data. The byte differences, the byte planes
// and the 16- and 32-bit conversions run sixteen values a step with SSE2
// (every x86-64 processor has it); 24-bit values and the values past the
// last whole step go one at a time, by the same rules.
#include "rawlib/decoders/dng_float_rows.h"

#include <libdeflate.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The bits of the 32-bit float a smaller IEEE-style float stands for: an
// infinity becomes the largest finite value of its own format, a NaN zero, a
// subnormal is normalised.
template <int ExpBits, int MantBits>
unsigned small_float_to_float_bits(unsigned v) {
  constexpr int kMaxExponent = (1 << ExpBits) - 1;
  constexpr int kRebias = 127 - ((1 << (ExpBits - 1)) - 1);
  constexpr unsigned kMantissa = (1u << MantBits) - 1;
  const unsigned sign = (v >> (ExpBits + MantBits) & 1) << 31;
  int exponent = (int)(v >> MantBits & kMaxExponent);
  unsigned mantissa = v & kMantissa;
  if (exponent == kMaxExponent)
    return mantissa ? 0 : sign | (unsigned)(kMaxExponent - 1 + kRebias) << 23 | kMantissa << (23 - MantBits);
  if (exponent == 0) {
    if (!mantissa) return sign;
    exponent = 1;
    while (!(mantissa & (kMantissa + 1))) {
      mantissa <<= 1;
      exponent--;
    }
    mantissa &= kMantissa;
  }
  return sign | (unsigned)(exponent + kRebias) << 23 | mantissa << (23 - MantBits);
}

}  // namespace

unsigned corvid_half_to_float_bits(unsigned h) { return small_float_to_float_bits<5, 10>(h); }

unsigned corvid_fp24_to_float_bits(unsigned v) { return small_float_to_float_bits<7, 16>(v); }

namespace {

inline float bits_to_float(unsigned bits) {
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

// The larger of m and v; NaN never wins.
inline float running_max(float m, float v) {
  return v > m ? v : m;
}

inline float value_of(unsigned v, int bytes) {
  if (bytes == 2) return bits_to_float(corvid_half_to_float_bits(v));
  if (bytes == 3) return bits_to_float(corvid_fp24_to_float_bits(v));
  return bits_to_float(v);
}

// Value k of a row of byte planes (plane 0 the most significant), N apart.
inline float planar_value(const unsigned char* row, int bytes, size_t plane, size_t k) {
  unsigned v = 0;
  for (int p = 0; p < bytes; p++) v = v << 8 | row[p * plane + k];
  return value_of(v, bytes);
}

// bytes[i] += bytes[i - d] for i from d to n - 1, in that order.
void undo_differences_plain(unsigned char* b, size_t from, size_t n, size_t d) {
  for (size_t i = from; i < n; i++) b[i] = (unsigned char)(b[i] + b[i - d]);
}

#if defined(__SSE2__)

inline __m128i select(__m128i mask, __m128i yes, __m128i no) {
  return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

// The float bits of four half floats (the low 16 bits of each lane), by
// the rules of corvid_half_to_float_bits: a subnormal half is its mantissa
// times 2^-24, exact in float arithmetic on normal numbers.
inline __m128i half_to_float_bits4(__m128i h) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i em = _mm_and_si128(h, _mm_set1_epi32(0x7FFF));
  const __m128i exponent = _mm_and_si128(h, _mm_set1_epi32(0x7C00));
  const __m128i sign = _mm_slli_epi32(_mm_and_si128(h, _mm_set1_epi32(0x8000)), 16);
  const __m128i normal = _mm_add_epi32(_mm_slli_epi32(em, 13), _mm_set1_epi32(112 << 23));
  const __m128i small = _mm_castps_si128(_mm_mul_ps(_mm_cvtepi32_ps(em), _mm_set1_ps(0x1p-24f)));
  const __m128i top = _mm_cmpeq_epi32(exponent, _mm_set1_epi32(0x7C00));
  const __m128i nan = _mm_andnot_si128(_mm_cmpeq_epi32(_mm_and_si128(h, _mm_set1_epi32(0x3FF)), zero), top);
  __m128i v = select(_mm_cmpeq_epi32(exponent, zero), small, normal);
  v = _mm_or_si128(select(top, _mm_set1_epi32(0x477FE000), v), sign);
  return _mm_andnot_si128(nan, v);
}

// Stores the floats of eight 16-bit values (halves) at out, or of four
// 32-bit values, and folds them into the lanes' largest values.
inline void put_halves(__m128i words, float* out, __m128& maximum) {
  const __m128i zero = _mm_setzero_si128();
  const __m128 lo = _mm_castsi128_ps(half_to_float_bits4(_mm_unpacklo_epi16(words, zero)));
  const __m128 hi = _mm_castsi128_ps(half_to_float_bits4(_mm_unpackhi_epi16(words, zero)));
  _mm_storeu_ps(out, lo);
  _mm_storeu_ps(out + 4, hi);
  // maxps takes its second operand unless the first is greater: NaN never wins.
  maximum = _mm_max_ps(hi, _mm_max_ps(lo, maximum));
}

inline void put_floats(__m128i bits, float* out, __m128& maximum) {
  const __m128 v = _mm_castsi128_ps(bits);
  _mm_storeu_ps(out, v);
  maximum = _mm_max_ps(v, maximum);
}

// The largest of the lanes and m, NaN never winning.
inline float lanes_max(__m128 lanes, float m) {
  alignas(16) float v[4];
  _mm_store_ps(v, lanes);
  for (float x : v) m = running_max(m, x);
  return m;
}

inline __m128i load(const unsigned char* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// The running sum of every d-th byte inside one block of 16 (d a power of
// two up to 16): byte i plus bytes i - d, i - 2d, ... of the block.
template <int D>
inline __m128i block_sums(__m128i v) {
  if constexpr (D <= 1) v = _mm_add_epi8(v, _mm_slli_si128(v, 1));
  if constexpr (D <= 2) v = _mm_add_epi8(v, _mm_slli_si128(v, 2));
  if constexpr (D <= 4) v = _mm_add_epi8(v, _mm_slli_si128(v, 4));
  if constexpr (D <= 8) v = _mm_add_epi8(v, _mm_slli_si128(v, 8));
  return v;
}

// The block's last d bytes repeated over the whole block: what every byte
// of the next block adds.
template <int D>
inline __m128i carry_of(__m128i v) {
  if constexpr (D == 16) return v;
  if constexpr (D == 8) return _mm_unpackhi_epi64(v, v);
  if constexpr (D == 4) return _mm_shuffle_epi32(v, 0xFF);
  if constexpr (D == 1) v = _mm_unpackhi_epi8(v, v);
  v = _mm_shufflehi_epi16(v, 0xFF);
  return _mm_unpackhi_epi64(v, v);
}

template <int D>
void undo_differences_blocks(unsigned char* b, size_t n) {
  __m128i carry = _mm_setzero_si128();
  size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m128i v = _mm_add_epi8(block_sums<D>(load(b + i)), carry);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(b + i), v);
    carry = carry_of<D>(v);
  }
  undo_differences_plain(b, i < D ? D : i, n, D);
}

#endif  // __SSE2__

void undo_differences(unsigned char* b, size_t n, size_t d) {
#if defined(__SSE2__)
  switch (d) {
    case 1:
      return undo_differences_blocks<1>(b, n);
    case 2:
      return undo_differences_blocks<2>(b, n);
    case 4:
      return undo_differences_blocks<4>(b, n);
    case 8:
      return undo_differences_blocks<8>(b, n);
    case 16:
      return undo_differences_blocks<16>(b, n);
    default:
      break;
  }
#endif
  undo_differences_plain(b, d, n, d);
}

// Values [0, count) of a row of byte planes N apart into out; the largest
// of them from 0.
float planes_to_floats(const unsigned char* row, int bytes, size_t plane, size_t count, float* out) {
  size_t k = 0;
  float maximum = 0;
#if defined(__SSE2__)
  // Steps of sixteen values inside the first plane (value k of plane p is
  // at p x N + k, and only values below N lie in every plane).
  const size_t whole = count < plane ? count : plane;
  __m128 lanes = _mm_setzero_ps();
  if (bytes == 2) {
    for (; k + 16 <= whole; k += 16) {
      const __m128i hi = load(row + k), lo = load(row + plane + k);
      put_halves(_mm_unpacklo_epi8(lo, hi), out + k, lanes);
      put_halves(_mm_unpackhi_epi8(lo, hi), out + k + 8, lanes);
    }
  } else if (bytes == 4) {
    for (; k + 16 <= whole; k += 16) {
      const __m128i p0 = load(row + k), p1 = load(row + plane + k), p2 = load(row + 2 * plane + k),
                    p3 = load(row + 3 * plane + k);
      const __m128i low_lo = _mm_unpacklo_epi8(p3, p2), high_lo = _mm_unpacklo_epi8(p1, p0);
      const __m128i low_hi = _mm_unpackhi_epi8(p3, p2), high_hi = _mm_unpackhi_epi8(p1, p0);
      put_floats(_mm_unpacklo_epi16(low_lo, high_lo), out + k, lanes);
      put_floats(_mm_unpackhi_epi16(low_lo, high_lo), out + k + 4, lanes);
      put_floats(_mm_unpacklo_epi16(low_hi, high_hi), out + k + 8, lanes);
      put_floats(_mm_unpackhi_epi16(low_hi, high_hi), out + k + 12, lanes);
    }
  }
  maximum = lanes_max(lanes, maximum);
#endif
  for (; k < count; k++) {
    out[k] = planar_value(row, bytes, plane, k);
    maximum = running_max(maximum, out[k]);
  }
  return maximum;
}

}  // namespace

float corvid_float_predictor_row(unsigned char* bytes, size_t width, int samples, int factor, int value_bytes,
                                 float* out) {
  const size_t d = (size_t)samples * factor;
  const size_t plane = width / factor * factor * samples;
  undo_differences(bytes, width / factor * value_bytes * d, d);
  return planes_to_floats(bytes, value_bytes, plane, width * samples, out);
}

float corvid_plain_float_row(const unsigned char* p, int bytes, bool little, size_t n, size_t keep,
                             float* out, float maximum) {
  size_t k = 0;
#if defined(__SSE2__)
  __m128 lanes = _mm_set1_ps(maximum);
  if (bytes == 2) {
    for (; k + 8 <= keep; k += 8) {
      __m128i w = load(p + 2 * k);
      if (!little) w = _mm_or_si128(_mm_slli_epi16(w, 8), _mm_srli_epi16(w, 8));
      put_halves(w, out + k, lanes);
    }
  } else if (bytes == 4) {
    for (; k + 4 <= keep; k += 4) {
      __m128i w = load(p + 4 * k);
      if (!little) {
        w = _mm_or_si128(_mm_slli_epi16(w, 8), _mm_srli_epi16(w, 8));
        w = _mm_shufflehi_epi16(_mm_shufflelo_epi16(w, 0xB1), 0xB1);
      }
      put_floats(w, out + k, lanes);
    }
  }
  maximum = lanes_max(lanes, maximum);
#endif
  for (p += (size_t)bytes * k; k < n; k++, p += bytes) {
    unsigned w = 0;
    for (int i = 0; i < bytes; i++) w = w << 8 | p[little ? bytes - 1 - i : i];
    const float v = value_of(w, bytes);
    if (k < keep) out[k] = v;
    maximum = running_max(maximum, v);
  }
  return maximum;
}

int corvid_inflate(const unsigned char* in, size_t in_size, unsigned char* out, size_t room,
                   size_t* written) {
  // One decompressor a thread, made on first use: tiles inflate on several.
  struct release_t {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
  };
  thread_local std::unique_ptr<libdeflate_decompressor, release_t> inflater(libdeflate_alloc_decompressor());
  if (inflater &&
      libdeflate_zlib_decompress(inflater.get(), in, in_size, out, room, written) == LIBDEFLATE_SUCCESS)
    return Z_OK;
  // A stream it refuses (damaged, or longer than the room), or no memory
  // for it: zlib's own answer, with the bytes zlib writes.
  uLongf length = (uLongf)room;
  const int result = uncompress(out, &length, in, (uLong)in_size);
  *written = (size_t)length;
  return result;
}
