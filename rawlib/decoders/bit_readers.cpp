// The JPEG-style bit reader with its Huffman look-up tables, and the packed
// bit buffer of the uncompressed loaders.
#include "rawlib/decoders/bit_readers.h"

#include "rawlib/core/corvid_class.h"
#include "rawlib/decoders/getbithuff.h"

unsigned Corvid::getbithuff(int nbits, const unsigned short* table) {
  return corvid_getbithuff(*this, nbits, table);
}

int Corvid::ph1_bithuff(int nbits, unsigned short* table) {
  unsigned long long& buffer = decoder_scratch->ph1_bit_buffer;
  int& count = decoder_scratch->ph1_bit_count;
  if (nbits == -1) {
    buffer = 0;
    count = 0;
    return 0;
  }
  // Reads past 32 bits would need two refills and lose buffered bits.
  if (nbits <= 0 || nbits > 32) return 0;
  if (count < nbits) {
    buffer = buffer << 32 | get4();
    count += 32;
  }
  const unsigned long long top = count >= 64 ? buffer : buffer << (64 - count);
  const unsigned c = (unsigned)(top >> (64 - nbits));
  if (!table) {
    count -= nbits;
    return (int)c;
  }
  const unsigned entry = table[c];
  count -= (int)(entry >> 8);
  return (int)(entry & 0xff);
}

unsigned short* Corvid::make_decoder_ref(const unsigned char** source) {
  return make_decoder_ref(source, nullptr);
}

unsigned short* Corvid::make_decoder_ref(const unsigned char** source, const unsigned char* end) {
  const unsigned char* count = *source;
  if (end && end - count < 16) return nullptr;
  int max = 16;
  while (max > 0 && !count[max - 1]) max--;
  unsigned symbols = 0;
  for (int i = 0; i < max; i++) symbols += count[i];
  if (end && (unsigned long)(end - count - 16) < symbols) return nullptr;

  const unsigned entries = (1u << max) + 1;
  auto* huff = static_cast<unsigned short*>(calloc(entries, sizeof(unsigned short)));
  huff[0] = (unsigned short)max;
  const unsigned char* sym = count + 16;
  unsigned idx = 1;
  for (int len = 1; len <= max; len++)
    for (int i = 0; i < count[len - 1]; i++, sym++)
      for (unsigned j = 0; j < (1u << (max - len)); j++)
        if (idx < entries) huff[idx++] = (unsigned short)(len << 8 | *sym);
  *source = sym;
  return huff;
}

unsigned short* Corvid::make_decoder(const unsigned char* source) {
  return make_decoder_ref(&source);
}

void corvid_packed_bits_t::refill(Corvid_abstract_datastream* in) {
  {
    uint64_t unit = 0;
    bool short_unit = false;
    for (int i = 0; i < fill_bits; i += 8) {
      const int c = in->get_char();
      if (c < 0)
        short_unit = true;
      else
        unit |= (uint64_t)c << i;
    }
    // A unit is read from its top byte down, so a unit missing any byte
    // hands out made-up bits first.
    if (short_unit) made_up = made_up + fill_bits > 64 ? 64 : made_up + fill_bits;
    buffer = buffer << fill_bits | unit;
    valid += fill_bits;
  }
}
