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
static_assert(kFastBits == 12, "decodeSymbol counts the lengths 13 to 16");
// The advance before a walk's last code where no code fits: past any
// position in a block.
constexpr int kNoWalk = 127;

struct HuffmanTable {
  // Codes up to kFastBits long: (length << 8) | symbol, 0 for longer codes.
  uint16_t fast[1 << kFastBits];
  // Walks of the AC codes that start within kFastBits bits, the last one's
  // extra bits possibly past them: bits used (bits 0-5, up to 27),
  // coefficient advance of all codes (bits 8-15), 64 more when the last
  // one ends the block, and of all but the last code (from bit 24; kNoWalk
  // where not even one code fits).
  uint32_t walk[1 << kFastBits];
  // For an AC table, codes up to kFastBits long, for writing coefficients
  // without a branch on the kind of code: bits used (bits 0-3), the run
  // before the coefficient written (bits 5-8), the advance of the position
  // (bits 9-15: the run and one for a value, 16 for a run of sixteen, 64
  // for the end of the block) and the value (top 16 bits; zero for the two
  // runs, whose zero lands on a coefficient still zero). With bit 4 set the
  // extra bits did not fit: bits 0-3 hold the code's length and bits 16-19
  // the count of extra bits that follow. 0 for longer codes. For a DC
  // table, DC codes whose extra bits fit: bits used and the difference in
  // the top 16 bits.
  uint32_t value[1 << kFastBits];
  // For codes longer than kFastBits: the end of the codes of each length,
  // as the next code of that length placed in the top of 16 bits; every
  // 16-bit value below end[l] and at or above end[l - 1] starts with a
  // code of length l.
  uint32_t end[17];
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
// are no code of the table. The length of a code past the look-up is the
// count of ends its 16 bits reach, without a branch on each length.
inline int decodeSymbol(const HuffmanTable& t, uint64_t w) {
  const uint16_t e = t.fast[w >> (64 - kFastBits)];
  if (e) return e;
  const uint32_t bits16 = uint32_t(w >> 48);
  const int l = kFastBits + 1 + int(bits16 >= t.end[kFastBits + 1]) + int(bits16 >= t.end[kFastBits + 2]) +
                int(bits16 >= t.end[kFastBits + 3]);
  if (bits16 >= t.end[l]) return -1;
  const int32_t code = int32_t(w >> (64 - l));
  return (l << 8) | t.symbols[(t.valoffset[l] + code) & 0xFF];
}

// Both decoders read codes through a bit reader whose next bits sit at the
// top of `cache`, `count` of them valid; top_up() leaves at least 56 and
// skip(n) drops n of them.

// The DC difference of a block, its bits taken; false when they start no
// code.
template <class Reader>
__attribute__((always_inline)) inline bool readDcDifference(const HuffmanTable& dc, Reader& r, int& diff) {
  if (r.count < 32) r.top_up();
  const uint64_t w = r.cache;
  const uint32_t f = dc.value[w >> (64 - kFastBits)];
  if (__builtin_expect(f != 0, 1)) {
    diff = int16_t(f >> 16);
    r.skip(int(f & 31));
    return true;
  }
  const int e = decodeSymbol(dc, w);
  if (e < 0) return false;
  const int length = e >> 8, s = e & 15;
  diff = s ? extendBits(w << length, s) : 0;
  r.skip(length + s);
  return true;
}

// One AC code decoded code by code (a code past the look-up, or one whose
// extra bits pass it), the reader refilled: a value code hands its
// position in coding order and its value to `put` and moves past it, a run
// of sixteen moves k on by 16. -1 when the bits start no code, 0 for the
// end of the block, 1 otherwise.
template <class Reader, class Put>
__attribute__((always_inline)) inline int readAcCode(const HuffmanTable& ac, Reader& r, int& k, Put put) {
  const uint64_t w = r.cache;
  const int e = decodeSymbol(ac, w);
  if (e < 0) return -1;
  const int length = e >> 8, run = (e >> 4) & 15, s = e & 15;
  if (s) {
    k += run;
    put(k, extendBits(w << length, s));
    r.skip(length + s);
    ++k;
    return 1;
  }
  r.skip(length);
  if (run != 15) return 0;
  k += 16;
  return 1;
}

// Walks the AC codes of a block from position k on without their values,
// as libjpeg ends a block: at a zero-size code other than a run of sixteen,
// or once the position passes 63. False when the bits start no code. The
// reader's bits stay in registers between refills.
template <class Reader>
__attribute__((always_inline)) inline bool walkAcCodes(const HuffmanTable& ac, Reader& r, int k) {
  uint64_t cache = r.cache;
  int count = r.count;
  while (k < 64) {
    // A walk takes at most 27 bits, a code and its extra bits 31.
    if (count < 32) {
      r.cache = cache;
      r.count = count;
      r.top_up();
      cache = r.cache;
      count = r.count;
    }
    const uint32_t walk = ac.walk[cache >> (64 - kFastBits)];
    if (__builtin_expect(k + int(walk >> 24) < 64, 1)) {
      const int used = int(walk & 63);
      cache <<= used;
      count -= used;
      k += int((walk >> 8) & 255);
      continue;
    }
    // A code longer than the look-up, or a walk whose last code lies past
    // the block's end: one code.
    const int e = decodeSymbol(ac, cache);
    if (e < 0) return false;
    const int run = (e >> 4) & 15, s = e & 15;
    cache <<= (e >> 8) + s;
    count -= (e >> 8) + s;
    if (s)
      k += run + 1;
    else if (run != 15)
      break;
    else
      k += 16;
  }
  r.cache = cache;
  r.count = count;
  return true;
}

}  // namespace kmo_jpeg
