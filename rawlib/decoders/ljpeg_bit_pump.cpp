/*
 * Hands out bits most significant first: peek tops up a 64-bit buffer when it holds too few and
 * returns the upper ones, and consume drops them. Once the data ends or a marker appears, the byte
 * pump stops for good and zeros stand in, counted apart from real bits. The window pump never
 * refills.
 */
#include "rawlib/decoders/ljpeg_bit_pump.h"

namespace {

uint64_t low_bits(int n) { return n >= 64 ? ~0ULL : (1ULL << n) - 1; }

}  // namespace

void BitPumpJpeg::append(uint32_t bits, int n, bool real) {
  buffer = buffer << n | bits;
  bit_count += n;
  // Once the pump has stopped no data follows, so made-up bits are always
  // the last ones appended.
  if (!real) made_up += n;
}

void BitPumpJpeg::fill() {
  if (stopped) return;
  if (pos + 4 <= size && data[pos] != 0xFF && data[pos + 1] != 0xFF && data[pos + 2] != 0xFF &&
      data[pos + 3] != 0xFF) {
    append((uint32_t)data[pos] << 24 | (uint32_t)data[pos + 1] << 16 |
               (uint32_t)data[pos + 2] << 8 | data[pos + 3],
           32, true);
    pos += 4;
    return;
  }
  for (int k = 0; k < 4 && !stopped; k++) {
    if (pos >= size) {
      stopped = true;
      append(0, 8, false);
      break;
    }
    const unsigned char b = data[pos++];
    if (b != 0xFF) {
      append(b, 8, true);
    } else if (pos < size && data[pos] == 0x00) {
      pos++;
      append(0xFF, 8, true);
    } else {
      stopped = true;
      append(0, 8, false);
    }
  }
}

uint32_t BitPumpJpeg::peek(int n) {
  if (bit_count < n) fill();
  // A stopping fill adds a single zero byte, which may be too few. Fewer than 32 bits are held
  // here, so 32 more still fit.
  if (bit_count < n) append(0, 32, false);
  return (uint32_t)((buffer >> (bit_count - n)) & low_bits(n));
}

void BitPumpJpeg::consume(int n) {
  if (n > bit_count) return;
  bit_count -= n;
  buffer &= low_bits(bit_count);
}

uint32_t PseudoPump::peek(int n) {
  if (n <= bit_count) return (uint32_t)((buffer >> (bit_count - n)) & low_bits(n));
  // Holding the bits 101, a peek of 5 pads by 2 and returns 10100.
  const int pad = n - (bit_count > 0 ? bit_count : 0);
  const uint64_t held = bit_count > 0 ? buffer & low_bits(bit_count) : 0;
  return (uint32_t)((held << pad) & low_bits(n));
}

void PseudoPump::consume(int n) {
  bit_count -= n;
  if (bit_count > 0) buffer &= low_bits(bit_count);
}
