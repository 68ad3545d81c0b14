#include "rawlib/decoders/ljpeg_huff_table.h"

#include <cstring>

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
    // The window's bits followed by zeros, more than a difference can use.
    uint8_t bytes[8] = {(uint8_t)(w >> (kCacheBits - 8)), (uint8_t)(w << (16 - kCacheBits))};
    corvid_bits::jpeg_bytes plain;
    plain.stuffed = false;
    ljpeg_bits window(corvid_bits::byte_span(bytes, sizeof bytes), plain);
    bool matched = false;
    const int diff = slow(window, matched);
    const int used = 64 - window.count;
    // Only whole differences inside the window, of a code that exists.
    if (matched && used <= kCacheBits)
      cache[w] = kCacheValid | (uint64_t)used << 16 | (uint16_t)(int16_t)diff;
  }
  ready = true;
}

int HuffTable::decode_slow(ljpeg_bits& bits) const {
  bool matched = false;
  return slow(bits, matched);
}

int HuffTable::slow(ljpeg_bits& pump, bool& matched) const {
  const uint32_t entry = code_bits ? lookup[pump.peek((int)code_bits) & (lookup.size() - 1)] : 0;
  const int len = (int)(entry >> 16);
  matched = len > 0;
  if (!matched) return 0;  // no code matches: nothing is consumed
  pump.skip(len);
  const int c = (entry >> 8) & 0xFF;
  if (c == 0) return 0;
  if (c == 16) {
    if (skip_after_16) pump.get(16);
    return -32768;
  }
  // No difference needs more than 16 bits: a larger category reads none.
  if (c > 16) return 0;
  const int r = (int)pump.get(c);
  return (r & (1 << (c - 1))) ? r : r - (1 << c) + 1;
}

int HuffTable::decode(ljpeg_bits& bits) const {
  const uint64_t e = cache[bits.peek(kCacheBits)];
  if (e & kCacheValid) {
    bits.skip((int)((e >> 16) & 0xFF));
    return (int16_t)(uint16_t)(e & 0xFFFF);
  }
  return decode_slow(bits);
}
