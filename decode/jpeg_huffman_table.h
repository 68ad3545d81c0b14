#pragma once
// A baseline JPEG Huffman table made ready for fast decoding, built by
// libjpeg's rules: a table libjpeg refuses is refused here too, and a code
// libjpeg takes for no code is none here. The JPEG decoders of this folder
// share it.
#include <cstdint>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace kmo_jpeg {

// Bits the look-up tables take in one step.
constexpr int kFastBits = 12;
// The advance before a walk's last code where no code fits: past any
// position in a block.
constexpr int kNoWalk = 127;

struct HuffmanTable {
  // Codes up to kFastBits long: (length << 8) | symbol, 0 for longer codes.
  uint16_t fast[1 << kFastBits];
  // Walks of whole AC codes that fit in kFastBits: bits used (bits 0-5),
  // coefficient advance of all codes (bits 8-15), 64 more when the last
  // one ends the block, and of all but the last code (from bit 24; kNoWalk
  // where not even one code fits).
  uint32_t walk[1 << kFastBits];
  // AC codes whose extra bits fit in kFastBits too, for decoding values:
  // bits used, run, kind (1 value, 2 run of sixteen, 3 end of block) and
  // the value in the top 16 bits; 0 for longer codes. For a DC table,
  // DC codes whose extra bits fit: bits used and the difference in the
  // top 16 bits.
  uint32_t value[1 << kFastBits];
  int32_t maxcode[18];
  int32_t valoffset[18];
  uint8_t symbols[256];
};

// Builds `t` from a table libjpeg read; false for what libjpeg refuses
// (more codes than the lengths allow, DC symbols above 15) and for a table
// without codes.
bool buildHuffmanTable(const JHUFF_TBL& h, bool dc, HuffmanTable& t);

// The index in `tables` of the DC (ac false) or AC table a component of
// the scan uses, built there on its first use: built[ac][n] holds the
// index of table number n, -1 until it is built. -1 when the component
// names a table the stream lacks or one that does not build.
int componentTable(const jpeg_decompress_struct& cinfo, const jpeg_component_info& info, bool ac,
                   int built[2][NUM_HUFF_TBLS], std::vector<HuffmanTable>& tables);

// The value of `s` extra bits (the top bits of w), sign-extended as JPEG does.
inline int extendBits(uint64_t w, int s) {
  const int v = int(w >> (64 - s));
  return v < (1 << (s - 1)) ? v - (1 << s) + 1 : v;
}

// The code at the top of w: (length << 8) | symbol, or -1 when the bits
// are no code of the table.
inline int decodeSymbol(const HuffmanTable& t, uint64_t w) {
  const uint16_t e = t.fast[w >> (64 - kFastBits)];
  if (e) return e;
  for (int l = kFastBits + 1; l <= 16; ++l) {
    const int32_t code = int32_t(w >> (64 - l));
    if (code <= t.maxcode[l]) return (l << 8) | t.symbols[(t.valoffset[l] + code) & 0xFF];
  }
  return -1;
}

}  // namespace kmo_jpeg
