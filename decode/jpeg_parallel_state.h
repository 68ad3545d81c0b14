#pragma once
// The parallel JPEG decoder's own pieces, shared by its scan stage
// (jpeg_parallel_scan.cpp) and its row stage (jpeg_parallel_rows.cpp).
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "decode/jpeg_huffman_table.h"
#include "decode/jpeg_parallel_decoder.h"

namespace kmo_jpeg_parallel {

// Blocks of an MCU: at most four of luma and two of chroma.
constexpr int kMaxMcuBlocks = 6;
// The scan stage keeps the start of every this many MCUs a reader reads.
constexpr int kMarkMcus = 8;
// Zero bytes after the unstuffed data: a block read from any place before
// their end takes fewer bits than they hold (at most 63 codes of 31 bits
// and a DC code), and the reader's loads of eight bytes stay inside them.
constexpr size_t kPad = 512;

struct Layout {
  int width = 0, height = 0;
  int comps = 0;
  int h = 1, v = 1;  // luma sampling
  int blocks = 0;    // per MCU
  int mcusX = 0, mcusY = 0;
  uint32_t mcus = 0;
  uint32_t restart = 0;  // MCUs per restart interval, 0 without
  J_COLOR_SPACE colour = JCS_UNKNOWN;
  // The component, DC and AC table of each block of an MCU, in stream order.
  int blockComp[kMaxMcuBlocks] = {};
  const kmo_jpeg::HuffmanTable* dc[kMaxMcuBlocks] = {};
  const kmo_jpeg::HuffmanTable* ac[kMaxMcuBlocks] = {};
  const struct AcTables* acFast[kMaxMcuBlocks] = {};

  uint32_t segmentCount() const { return restart ? (mcus + restart - 1) / restart : 1; }
  uint32_t segmentFirst(uint32_t s) const { return restart ? s * restart : 0; }
  uint32_t segmentMcus(uint32_t s) const {
    return restart ? std::min<uint32_t>(restart, mcus - s * restart) : mcus;
  }
  // libjpeg's fancy upsampling of 2x2-sampled chroma reads the chroma row
  // above and below each row: a band then needs the MCU rows beside it.
  bool needsNeighbourRows() const { return comps == 3 && v == 2; }
};

// An AC table's look-ups for this decoder, by the next kFastBits bits.
// Only a code itself must lie within them: its extra bits may follow.
struct AcTables {
  // For writing coefficients without a branch on the kind of code: bits
  // used (bits 0-3), the run before the coefficient written (bits 5-8), the
  // advance of the position (bits 9-15: the run and one for a value, 16
  // for a run of sixteen, 64 for the end of the block) and the value (top
  // 16 bits; zero for the two runs, whose zero lands on a coefficient
  // still zero). With bit 4 set the extra bits did not fit: bits 0-3 hold
  // the code's length and bits 16-19 the count of extra bits that follow.
  // 0 for codes longer than kFastBits.
  uint32_t decode[1 << kmo_jpeg::kFastBits];
  // Walks of whole codes as kmo_jpeg::HuffmanTable::walk, whose last code's
  // extra bits may pass the look-up's bits: bits used (bits 0-5, up to 27).
  uint32_t walk[1 << kmo_jpeg::kFastBits];
};
void buildAcTables(const kmo_jpeg::HuffmanTable& ac, AcTables& t);

// A reader of plain (unstuffed) bytes that keeps 56 to 63 bits at hand
// after a refill: the next bit is bit 8 x (p - base) - count of the bytes.
// Bits below the count may hold the next bits already; a refill ORs the
// same bits into the same places.
struct Bits {
  const uint8_t* base = nullptr;
  const uint8_t* p = nullptr;
  uint64_t cache = 0;
  int count = 0;

  uint64_t pos() const { return 8 * uint64_t(p - base) - uint64_t(count); }
  void seek(uint64_t bit) {
    p = base + (bit >> 3);
    cache = 0;
    count = 0;
    refill();
    skip(int(bit & 7));
  }
  __attribute__((always_inline)) void refill() {
    uint64_t raw;
    memcpy(&raw, p, 8);
    cache |= __builtin_bswap64(raw) >> count;
    p += (63 - count) >> 3;
    count |= 56;
  }
  __attribute__((always_inline)) void skip(int n) {
    cache <<= n;
    count -= n;
  }
};

// The DC difference of a block, its bits taken; false when they start no code.
__attribute__((always_inline)) inline bool readDc(const kmo_jpeg::HuffmanTable& dc, Bits& b, int& diff) {
  using kmo_jpeg::kFastBits;
  if (b.count < 32) b.refill();
  const uint64_t w = b.cache;
  const uint32_t f = dc.value[w >> (64 - kFastBits)];
  if (__builtin_expect(f != 0, 1)) {
    diff = int16_t(f >> 16);
    b.skip(int(f & 31));
    return true;
  }
  const int e = kmo_jpeg::decodeSymbol(dc, w);
  if (e < 0) return false;
  const int length = e >> 8, s = e & 15;
  diff = s ? kmo_jpeg::extendBits(w << length, s) : 0;
  b.skip(length + s);
  return true;
}

// Walks the AC codes of a block without their values, as libjpeg ends a
// block: at a zero-size code other than a run of sixteen, or once the
// position passes 63. False when the bits start no code.
__attribute__((always_inline)) inline bool walkAc(const kmo_jpeg::HuffmanTable& ac, const AcTables& t,
                                                  Bits& b) {
  using kmo_jpeg::kFastBits;
  int k = 1;
  for (;;) {
    // A walk takes at most 27 bits, a code and its extra bits 31.
    if (b.count < 32) b.refill();
    const uint32_t walk = t.walk[b.cache >> (64 - kFastBits)];
    if (__builtin_expect(k + int(walk >> 24) < 64, 1)) {
      b.skip(int(walk & 63));
      k += int((walk >> 8) & 255);
      if (k >= 64) return true;
      continue;
    }
    // A code longer than the look-up, or a walk whose last code lies past
    // the block's end: one code.
    const int e = kmo_jpeg::decodeSymbol(ac, b.cache);
    if (e < 0) return false;
    const int r = (e >> 4) & 15, s = e & 15;
    b.skip((e >> 8) + s);
    if (s)
      k += r + 1;
    else if (r != 15)
      return true;
    else
      k += 16;
    if (k >= 64) return true;
  }
}

// Where an MCU starts in the unstuffed data and its DC predictors there
// (as libjpeg keeps them, modulo 2^16): the row stage starts a band's
// reading at the nearest one above it.
struct Checkpoint {
  uint64_t pos = 0;
  uint32_t mcu = 0;
  uint16_t pred[3] = {};
};

// A restart interval's bytes of the unstuffed data.
struct Segment {
  uint64_t start = 0, end = 0;
};

}  // namespace kmo_jpeg_parallel

struct KMO_JpegParallelDecoder::State {
  kmo_jpeg_parallel::Layout layout;
  std::vector<kmo_jpeg::HuffmanTable> tables;
  std::vector<kmo_jpeg_parallel::AcTables> acTables;
  bool prepared = false;
  const uint8_t* data = nullptr;
  size_t size = 0;
  size_t scanStart = 0;  // the first byte of the entropy-coded data
  // The header without its application and comment segments, for the row
  // stage's decompressors, and where its frame's height stands.
  std::vector<uint8_t> header;
  size_t heightAt = 0;

  // The scan stage's results, valid while `scanned`.
  bool scanned = false;
  std::unique_ptr<uint8_t[]> plain;  // the entropy-coded data unstuffed, kPad zero bytes after
  size_t plainRoom = 0;
  size_t plainBytes = 0;
  std::vector<kmo_jpeg_parallel::Segment> segments;
  std::vector<kmo_jpeg_parallel::Checkpoint> checkpoints;  // by MCU

  Stats stats;
  int rowsDone = 0;
};
