#pragma once
// The JPEG-style bit reader of the Huffman and bit-packed loaders, kept
// inline so the decoders' inner loops can use it without a call;
// Corvid::getbithuff is the same reader out of line.
//
// nbits 1..25 without a table: the next nbits, most significant first. With
// a look-up table T (entry 0 = its code length L): nbits = L, table = T + 1
// reads one symbol and consumes its code's length. nbits < 0 resets, 0 or
// above 25 returns 0. Bytes are read one at a time; with ff_stuffing, FF 00
// is a data FF and FF followed by anything else stops the filling. Past the
// data zero bits are handed out; the first over-read is a data error.
#include "rawlib/core/corvid_class.h"
#include "rawlib/decoders/scratch.h"

inline unsigned corvid_getbithuff(Corvid& corvid, int nbits, const unsigned short* table) {
  if (nbits > 25) return 0;
  corvid_bitreader_state_t& s = corvid.decoder_scratch->getbits;
  if (nbits < 0) {
    s = corvid_bitreader_state_t{0, 0, 0};
    return 0;
  }
  if (nbits == 0 || s.bits_left < 0) return 0;
  if (s.bits_left < nbits) {
    Corvid_abstract_datastream* in = corvid.internal_data.input;
    const int stuffing = corvid.unpacker_data.ff_stuffing;
    while (!s.marker_stop && s.bits_left < nbits) {
      const int c = in->get_char();
      if (c < 0) break;
      if (c == 0xFF && stuffing && in->get_char() != 0) {
        s.marker_stop = 1;
        break;
      }
      s.bit_buffer = (s.bit_buffer << 8) | (unsigned)c;
      s.bits_left += 8;
    }
  }
  unsigned v = s.bits_left == 0 ? 0 : (s.bit_buffer << (32 - s.bits_left)) >> (32 - nbits);
  if (table) {
    const unsigned e = table[v];
    s.bits_left -= (int)(e >> 8);
    v = e & 0xFF;
  } else {
    s.bits_left -= nbits;
  }
  if (s.bits_left < 0) corvid.derror();
  return v;
}
