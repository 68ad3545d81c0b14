#include "rawlib/decoders/ljpeg_huff_table.h"

#include <cstring>

#include "rawlib/decoders/ljpeg_bit_pump.h"

namespace {

constexpr int kCacheBits = 13;
constexpr uint64_t kCacheValid = 1ULL << 32;

}  // namespace

void HuffTable::initval(unsigned* b, unsigned* v, bool skip16) {
  std::memcpy(bits, b, sizeof bits);
  std::memcpy(huffval, v, sizeof huffval);
  bits[0] = 0;
  skip_after_16 = skip16;
  code_bits = 0;
  for (unsigned len = 1; len <= 16; len++)
    if (bits[len]) code_bits = len;
  lookup.assign((size_t)1 << code_bits, 0);
  // Canonical codes fill consecutive ranges; an over-full definition stops
  // at the end of the table.
  size_t at = 0, symbol = 0;
  for (unsigned len = 1; len <= code_bits; len++)
    for (unsigned k = 0; k < bits[len] && symbol < 256; k++, symbol++) {
      const size_t span = (size_t)1 << (code_bits - len);
      const uint32_t entry = len << 16 | (huffval[symbol] & 0xFF) << 8;
      for (size_t i = 0; i < span && at < lookup.size(); i++) lookup[at++] = entry;
    }
  cache.assign((size_t)1 << kCacheBits, 0);
  for (uint32_t w = 0; w < cache.size(); w++) {
    PseudoPump window(w, kCacheBits);
    bool matched = false;
    const int diff = slow(window, matched);
    const int used = kCacheBits - window.bit_count;
    // Only whole differences inside the window, of a code that exists.
    if (matched && window.bit_count >= 0)
      cache[w] = kCacheValid | (uint64_t)used << 16 | (uint16_t)(int16_t)diff;
  }
  ready = true;
}

int HuffTable::decode_slow(BitPump& pump) const {
  bool matched = false;
  return slow(pump, matched);
}

int HuffTable::slow(BitPump& pump, bool& matched) const {
  const uint32_t entry = code_bits ? lookup[pump.peek((int)code_bits) & (lookup.size() - 1)] : 0;
  const int len = (int)(entry >> 16);
  matched = len > 0;
  if (!matched) return 0;  // no code matches: nothing is consumed
  pump.consume(len);
  const int c = (entry >> 8) & 0xFF;
  if (c == 0) return 0;
  if (c == 16) {
    if (skip_after_16) pump.consume(16);
    return -32768;
  }
  // No difference needs more than 16 bits: a larger category reads none.
  if (c > 16) return 0;
  const int r = (int)pump.peek(c);
  pump.consume(c);
  return (r & (1 << (c - 1))) ? r : r - (1 << c) + 1;
}

int HuffTable::decode(BitPump& pump) const {
  const uint64_t e = cache[pump.peek(kCacheBits)];
  if (e & kCacheValid) {
    pump.consume((int)((e >> 16) & 0xFF));
    return (int16_t)(uint16_t)(e & 0xFFFF);
  }
  return decode_slow(pump);
}
