/*
 * Halves a square texture again and again, reading each finished level back from the chain as the
 * source of the next. The inner loop has a vector form and a plain one that must give equal bytes.
 * The memory class keeps one block that successive uploads can reuse.
 */
#include "render/base/mip_chain.h"

#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Rounds a half up, so 2 and 3 give 3. _mm_avg_epu8 rounds the same way, which keeps both loops in
// step.
inline uint8_t average(unsigned a, unsigned b) {
  return static_cast<uint8_t>((a + b + 1) >> 1);
}

// One level from the level above: `edge` is the edge of `from`.
void halve(const uint8_t* from, int edge, uint8_t* to) {
  const int half = edge / 2;
  const size_t rowBytes = static_cast<size_t>(edge) * 4;
  for (int y = 0; y < half; ++y) {
    const uint8_t* top = from + static_cast<size_t>(2 * y) * rowBytes;
    const uint8_t* bottom = top + rowBytes;
    uint8_t* out = to + static_cast<size_t>(y) * half * 4;
    int x = 0;
#if defined(__SSE2__)
    // Four texels of the level at a time: the even and odd texels of eight
    // texels of each row are averaged, then the two rows.
    for (; x + 4 <= half; x += 4) {
      const __m128 t0 = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(top + x * 8)));
      const __m128 t1 = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(top + x * 8 + 16)));
      const __m128 b0 = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + x * 8)));
      const __m128 b1 =
          _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + x * 8 + 16)));
      // Gathers texels 0, 2, 4, 6 and texels 1, 3, 5, 7 of the row, so that each byte average
      // pairs horizontal neighbours.
      const __m128i upper = _mm_avg_epu8(_mm_castps_si128(_mm_shuffle_ps(t0, t1, _MM_SHUFFLE(2, 0, 2, 0))),
                                         _mm_castps_si128(_mm_shuffle_ps(t0, t1, _MM_SHUFFLE(3, 1, 3, 1))));
      const __m128i lower = _mm_avg_epu8(_mm_castps_si128(_mm_shuffle_ps(b0, b1, _MM_SHUFFLE(2, 0, 2, 0))),
                                         _mm_castps_si128(_mm_shuffle_ps(b0, b1, _MM_SHUFFLE(3, 1, 3, 1))));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x * 4), _mm_avg_epu8(upper, lower));
    }
#endif
    // Does whole rows without SSE2; with it, only the levels whose edge is 2 or 1 get here, as
    // larger powers of two divide by four.
    for (; x < half; ++x)
      for (int c = 0; c < 4; ++c) {
        const size_t left = static_cast<size_t>(x) * 8 + c;
        out[x * 4 + c] = average(average(top[left], top[left + 4]), average(bottom[left], bottom[left + 4]));
      }
  }
}

}  // namespace

bool kmo_mipChainBuildable(int edge) {
  return edge >= 2 && (edge & (edge - 1)) == 0;
}

size_t kmo_mipChainBytes(int edge) {
  size_t bytes = 0;
  // For edge 8 the levels 4, 2 and 1 add 64 + 16 + 4 = 84 bytes; edge 1 gives 0.
  for (size_t e = static_cast<size_t>(edge) / 2; e >= 1; e /= 2) bytes += e * e * 4;
  return bytes;
}

void kmo_buildMipChain(const uint8_t* level0, int edge, uint8_t* chain) {
  const uint8_t* from = level0;
  for (int e = edge; e >= 2; e /= 2) {
    halve(from, e, chain);
    from = chain;
    chain += static_cast<size_t>(e / 2) * (e / 2) * 4;
  }
}

uint8_t* mip_chain_memory_t::take(size_t bytes) {
  if (block && size >= bytes) return block.get();
  // The old block goes before the new one is requested, so the two never exist together and old
  // contents are lost. A failed allocation leaves `size` at 0.
  block.reset();
  size = 0;
  block.reset(new (std::nothrow) uint8_t[bytes]);
  if (block) size = bytes;
  return block.get();
}

void mip_chain_memory_t::release() {
  if (size <= kKeptBytes) return;
  block.reset();
  size = 0;
}
