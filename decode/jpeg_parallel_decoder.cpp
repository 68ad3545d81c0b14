// The parallel JPEG decoder: its layout, its scan stage (the markers of
// the entropy-coded data, the data unstuffed, read in stretches on threads
// and put in step, and the MCU starts kept) and its row stage (bands of
// MCU rows, each decoded by a libjpeg decompressor of its own).
//
// A band's decompressor reads a header whose frame is only as high as the
// MCU rows the band needs, starting on an MCU row: every component's
// blocks, its last partial rows and partial MCU row included, are then
// the image's own from that row down. libjpeg computes an output row from
// the blocks of its own MCU row alone (inverse transform, colour
// conversion, and upsampling where chroma is sampled 2x1, which works
// along the row), except where chroma is sampled 2x2: its fancy
// upsampling makes each pair of output rows from a chroma row and the
// chroma rows above and below it, the row itself standing in for them at
// the frame's top and bottom. There a band's frame starts one MCU row above
// the band's first and ends one MCU row below its last, except at the
// image's own top and bottom, and the rows of the MCU row above are thrown
// away: no row a band keeps meets an edge of its frame that is not the
// image's, and every row it keeps is the whole image's row. Those two
// MCU rows give only their chroma: their luma is walked, not decoded, and
// its inverse transform skipped, and the rows thrown away are read without
// their colour conversion, as libjpeg reads rows it skips.
//
// The decompressor's entropy decoder is replaced, once it has started, by
// one that reads the band's MCUs from the nearest MCU start the scan stage
// kept above the band, checking every kept start it passes.
#include "decode/jpeg_parallel_decoder.h"

// oneTBB's headers come first in a unity build.
#include "processing/base/slice_loops.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

#include "decode/jpeg_decompressor.h"
#include "decode/jpeg_huffman_table.h"
#include "decode/unaligned_data.h"
#include "rawlib/decoders/bit_readers.h"
#include "rawlib/decoders/jpeg_markers.h"

#include <jpegint.h>
// jpegint.h's helper macros stay inside this file.
#undef MAX
#undef MIN
#undef LEFT_SHIFT
#undef SHIFT_TEMPS
#undef RIGHT_SHIFT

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

  uint32_t segmentCount() const { return restart ? (mcus + restart - 1) / restart : 1; }
  uint32_t segmentFirst(uint32_t s) const { return restart ? s * restart : 0; }
  uint32_t segmentMcus(uint32_t s) const {
    return restart ? std::min<uint32_t>(restart, mcus - s * restart) : mcus;
  }
  // libjpeg's fancy upsampling of 2x2-sampled chroma reads the chroma row
  // above and below each row: a band then needs the MCU rows beside it.
  bool needsNeighbourRows() const { return comps == 3 && v == 2; }
};

// The reader of the unstuffed data: the family reader's view over them and
// their kPad zero bytes, which keeps 56 to 63 bits at hand after a top-up;
// the next bit is bit pos() of the data. Bits below the count may hold the
// next bits already; a top-up ORs the same bits into the same places.
struct Bits : corvid_bits::bit_view<> {
  const uint8_t* base = nullptr;

  // The `size` bytes at data, to be read from where seek() puts it.
  void over(const uint8_t* data, size_t size) {
    base = data;
    end = data + size;
  }
  uint64_t pos() const { return bit_view::pos(base); }
  void seek(uint64_t bit) { static_cast<bit_view&>(*this) = at(base, size_t(end - base), bit); }
};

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

namespace kmo_jpeg_parallel {
namespace {

// ==== The scan stage ====

// ---- The markers in the stuffed data ----

// A marker met in the entropy-coded data: where its first 0xFF stands
// (from the scan's start), the unstuffed bytes of its chunk before it and
// its code: kFilledZero for 0xFF bytes followed by a zero (which libjpeg
// reads as one data byte 0xFF: left to libjpeg) and kBytesEnd for the end
// of the bytes.
constexpr int kFilledZero = 0;
constexpr int kBytesEnd = -1;
struct MarkerNote {
  uint32_t at = 0;
  uint32_t before = 0;
  int32_t code = 0;
};

// libjpeg's reading of the data stops at any marker; with restart
// intervals, the restart markers between them end one interval each.
bool markerEndsData(int code, bool restarts) {
  return !restarts || code < 0xD0 || code > 0xD7;
}

struct Chunk {
  size_t from = 0, to = 0;  // stuffed bytes from the scan's start
  size_t plain = 0;         // its unstuffed bytes
  std::vector<MarkerNote> markers;
  bool ended = false;    // it stopped at a marker that ends the data
  bool capped = false;   // it stopped at its room for markers
  bool skipped = false;  // it lies past a marker that ends the data
};

// The stuffed bytes in[from, to) of in[0, n) up to the first marker that
// ends the data: their data bytes to `out` (when not null) and the
// markers met to `chunk` (when not null, at most `cap` of them). A 0xFF
// at the chunk's end is read with the bytes after it. The unstuffed count.
size_t unstuffChunk(const uint8_t* in, size_t n, size_t from, size_t to, bool restarts, uint8_t* out,
                    Chunk* chunk, size_t cap) {
  size_t at = from, plain = 0;
  while (at < to) {
    const uint8_t* ff = static_cast<const uint8_t*>(memchr(in + at, 0xFF, to - at));
    const size_t run = ff ? size_t(ff - (in + at)) : to - at;
    if (out) memcpy(out + plain, in + at, run);
    plain += run;
    at += run;
    if (!ff) break;
    if (at + 1 < n && in[at + 1] == 0) {
      if (out) out[plain] = 0xFF;
      ++plain;
      at += 2;
      continue;
    }
    // A marker, after any number of fill bytes 0xFF.
    size_t j = at + 1;
    while (j < n && in[j] == 0xFF) ++j;
    const int code = j == n ? kBytesEnd : in[j] == 0 ? kFilledZero : in[j];
    if (chunk) {
      if (chunk->markers.size() == cap) {
        chunk->capped = true;
        break;
      }
      chunk->markers.push_back({uint32_t(at), uint32_t(plain), code});
    }
    if (markerEndsData(code, restarts)) {
      if (chunk) chunk->ended = true;
      break;
    }
    at = j + 1;
  }
  return plain;
}

// ---- Reading blocks ----

// Block starts a reader notes where it begins, and past its end, for the
// meeting with the stretch after it.
constexpr size_t kNotes = 1024;
// Blocks a reader may read in all before its first codes are the scan's,
// beginning again after codes that are no codes.
constexpr uint64_t kRetryBlocks = 8 * kNotes;
// The fewest unstuffed bytes of a stretch when the caller leaves their
// count open.
constexpr size_t kPieceBytes = 24 * 1024;
// The fewest unstuffed bytes of a stretch a caller may ask for.
constexpr size_t kFewestPieceBytes = 16;
constexpr uint64_t kNoBeyond = ~uint64_t(0);

// A block start of a reader: where it stands, which block it is of the
// reader's, the DC predictors before it and its place in the MCU.
struct BlockNote {
  uint64_t pos = 0;
  uint64_t block = 0;
  uint16_t pred[3] = {};
  uint8_t place = 0;
};

// An MCU start of a reader, its block and the predictors there.
struct McuMark {
  uint64_t pos = 0;
  uint64_t block = 0;
  uint16_t pred[3] = {};
};

// What a reader read: complete blocks, kept MCU starts, notes.
struct Reading {
  std::vector<McuMark> marks;
  std::vector<BlockNote> starts, beyond;
  uint64_t blocks = 0;
  uint64_t mcuStarts = 0;
  size_t reserved = 0;  // marks taken from the shared room
  bool bad = false;     // a run of whole intervals that did not read as one
};

// The room for MCU marks that the readers of stretches not yet known to be
// in step share: data of very short codes cannot make them hold many
// times what the image has.
struct MarkRoom {
  static constexpr int64_t kTake = 256;
  std::atomic<int64_t> left{0};

  bool take(Reading& r) {
    if (r.marks.size() < r.reserved) return true;
    if (left.fetch_sub(kTake) < kTake) {
      left.fetch_add(kTake);
      return false;
    }
    r.reserved += size_t(kTake);
    return true;
  }
  void giveBack(Reading& r) {
    left.fetch_add(int64_t(r.reserved));
    r.reserved = 0;
  }
};

void clearReading(Reading& r, MarkRoom* room) {
  if (room) room->giveBack(r);
  r.marks.clear();
  r.starts.clear();
  r.beyond.clear();
  r.blocks = 0;
  r.mcuStarts = 0;
  r.bad = false;
}

enum class Stop { Blocks, End, BadCode, Noted, NoRoom };

// Where a reading begins: a block start, its place in the MCU and the
// predictors before it.
struct ReadFrom {
  uint64_t pos = 0;
  int place = 0;
  uint16_t pred[3] = {};
};

// Reads blocks from `from` on, counted on in r: until `maxBlocks` more are
// read, a block that ends past bit `end` (not counted), bits that start no
// code, or kNotes block starts at or past `beyondFrom` are noted. The
// first kNotes block starts are noted when `noteStarts`; every kMarkMcus-th
// MCU start is kept, from `room` when one is given.
Stop readBlocks(const Layout& L, const uint8_t* plain, size_t plainSize, const ReadFrom& from, uint64_t end,
                uint64_t beyondFrom, uint64_t maxBlocks, bool noteStarts, Reading& r, MarkRoom* room) {
  Bits b;
  b.over(plain, plainSize);
  b.seek(from.pos);
  uint16_t pred[3] = {from.pred[0], from.pred[1], from.pred[2]};
  int place = from.place;
  const uint64_t stopAt = r.blocks + maxBlocks;
  for (;;) {
    if (r.blocks == stopAt) return Stop::Blocks;
    const uint64_t at = b.pos();
    if (place == 0 && r.mcuStarts++ % kMarkMcus == 0) {
      if (room && !room->take(r)) return Stop::NoRoom;
      r.marks.push_back({at, r.blocks, {pred[0], pred[1], pred[2]}});
    }
    if (noteStarts && r.starts.size() < kNotes)
      r.starts.push_back({at, r.blocks, {pred[0], pred[1], pred[2]}, uint8_t(place)});
    if (at >= beyondFrom) {
      if (r.beyond.size() == kNotes) return Stop::Noted;
      r.beyond.push_back({at, r.blocks, {pred[0], pred[1], pred[2]}, uint8_t(place)});
    }
    int diff;
    if (!kmo_jpeg::readDcDifference(*L.dc[place], b, diff) || !kmo_jpeg::walkAcCodes(*L.ac[place], b, 1))
      return Stop::BadCode;
    if (b.pos() > end) return Stop::End;
    const int c = L.blockComp[place];
    pred[c] = uint16_t(pred[c] + unsigned(diff));
    ++r.blocks;
    if (++place == L.blocks) place = 0;
  }
}

// ---- Stretches ----

// A stretch of the unstuffed data read on a thread: whole restart
// intervals, or a part of an interval (without restarts: of the whole
// data) cut into several.
struct Piece {
  uint32_t segment = 0, segmentEnd = 0;  // its intervals, or the one it is a part of
  uint64_t from = 0, to = 0;             // bits
  bool part = false;
  bool first = false, last = false;  // of the parts of its interval
  Reading r;
  // Where its reader's blocks are the scan's, once put in step: the scan's
  // block of the reader's block 0, the reader's first block that is the
  // scan's, and what its predictors lack.
  bool used = false;
  int64_t trueBlock0 = 0;
  uint64_t validFrom = 0;
  uint16_t dc[3] = {};
};

uint64_t segmentEndBlock(const Layout& L, uint32_t s) {
  return (uint64_t(L.segmentFirst(s)) + L.segmentMcus(s)) * uint64_t(L.blocks);
}

// Whole intervals, each from its start with zero predictors: every one must
// read its blocks inside its bytes.
void readWholeSegments(const Layout& L, const KMO_JpegParallelDecoder::State& s, Piece& p) {
  for (uint32_t g = p.segment; g < p.segmentEnd; ++g) {
    const ReadFrom from{s.segments[g].start * 8, 0, {}};
    const uint64_t blocks = uint64_t(L.segmentMcus(g)) * uint64_t(L.blocks);
    if (readBlocks(L, s.plain.get(), s.plainBytes + kPad, from, s.segments[g].end * 8, kNoBeyond, blocks,
                   false, p.r, nullptr) != Stop::Blocks) {
      p.r.bad = true;
      return;
    }
  }
}

// The first part of an interval, from its start, on past its end to note
// where the next part's reader is to meet it.
void readFirstPart(const Layout& L, const KMO_JpegParallelDecoder::State& s, Piece& p) {
  const Segment& g = s.segments[p.segment];
  const uint64_t blocks = uint64_t(L.segmentMcus(p.segment)) * uint64_t(L.blocks);
  readBlocks(L, s.plain.get(), s.plainBytes + kPad, ReadFrom{g.start * 8, 0, {}}, g.end * 8,
             p.last ? kNoBeyond : p.to, blocks, false, p.r, nullptr);
}

// A later part, from an arbitrary bit as if an MCU started there. A reader
// that meets bits that start no code among its first blocks has not come
// into step with the scan's codes (which hold none), and begins again a bit
// further on, for a while.
void readLaterPart(const Layout& L, const KMO_JpegParallelDecoder::State& s, Piece& p, MarkRoom& room) {
  const Segment& g = s.segments[p.segment];
  const uint64_t end = g.end * 8;
  // A true reading from here has no more blocks than its interval, nor more
  // than one for every two bits left.
  const uint64_t most = std::min<uint64_t>(uint64_t(L.segmentMcus(p.segment)) * uint64_t(L.blocks),
                                           (end - std::min(end, p.from)) / 2 + 1);
  uint64_t begin = p.from, tried = 0;
  for (;;) {
    clearReading(p.r, &room);
    const Stop stop = readBlocks(L, s.plain.get(), s.plainBytes + kPad, ReadFrom{begin, 0, {}}, end,
                                 p.last ? kNoBeyond : p.to, most, true, p.r, &room);
    if (stop == Stop::BadCode && p.r.starts.size() < kNotes && begin + 1 < p.to && tried < kRetryBlocks) {
      tried += p.r.blocks + 1;
      ++begin;
      continue;
    }
    return;
  }
}

// The parts of interval g from pieces[k] on put in step, each with the one
// before it; a part whose reader never came into step within its first
// blocks is read again from the place where the reader before it passed
// its start. False when the interval's blocks do not all read inside its
// bytes. `next` is set past the interval's parts.
bool resolveParts(const Layout& L, KMO_JpegParallelDecoder::State& s, std::vector<Piece>& pieces, size_t k,
                  size_t& next) {
  const uint32_t g = pieces[k].segment;
  next = k;
  while (next < pieces.size() && pieces[next].part && pieces[next].segment == g) ++next;
  const uint64_t need = segmentEndBlock(L, g);
  Piece& head = pieces[k];
  head.used = true;
  head.trueBlock0 = int64_t(uint64_t(L.segmentFirst(g)) * uint64_t(L.blocks));
  for (size_t j = k;; ++j) {
    Piece& a = pieces[j];
    if (uint64_t(a.trueBlock0 + int64_t(a.r.blocks)) >= need) return true;
    if (a.last || j + 1 >= next) return false;  // the data end before the interval's blocks
    Piece& b = pieces[j + 1];
    const std::vector<BlockNote>& past = a.r.beyond;
    const std::vector<BlockNote>& starts = b.r.starts;
    size_t i = 0, m = 0;
    bool met = false;
    while (i < past.size() && m < starts.size()) {
      if (past[i].block < a.validFrom || past[i].pos < starts[m].pos) {
        ++i;
      } else if (starts[m].pos < past[i].pos) {
        ++m;
      } else if (past[i].place == starts[m].place) {
        met = true;
        break;
      } else {
        ++i;
        ++m;
      }
    }
    b.used = true;
    if (met) {
      b.validFrom = starts[m].block;
      b.trueBlock0 = a.trueBlock0 + int64_t(past[i].block) - int64_t(starts[m].block);
      for (int c = 0; c < 3; ++c) b.dc[c] = uint16_t(a.dc[c] + past[i].pred[c] - starts[m].pred[c]);
      continue;
    }
    // Read again from a's first block start past its end that is the scan's.
    i = 0;
    while (i < past.size() && past[i].block < a.validFrom) ++i;
    if (i == past.size()) return false;
    const BlockNote& n = past[i];
    const int64_t trueBlock = a.trueBlock0 + int64_t(n.block);
    ReadFrom from{n.pos, n.place, {}};
    for (int c = 0; c < 3; ++c) from.pred[c] = uint16_t(n.pred[c] + a.dc[c]);
    clearReading(b.r, nullptr);
    readBlocks(L, s.plain.get(), s.plainBytes + kPad, from, s.segments[g].end * 8, b.last ? kNoBeyond : b.to,
               need - uint64_t(trueBlock), false, b.r, nullptr);
    b.trueBlock0 = trueBlock;
    b.validFrom = 0;
    for (uint16_t& d : b.dc) d = 0;
    ++s.stats.rereads;
  }
}

// Runs job(i) for i in [0, n) on up to `threads` threads of oneTBB.
template <typename Job>
void forEachPiece(int n, int threads, const Job& job) {
  if (threads < 2 || n < 2) {
    for (int i = 0; i < n; ++i) job(i);
    return;
  }
  tbb::task_arena arena(std::min(threads, n));
  arena.execute([&] { kmo_forEachSlice(n, true, job); });
}

// The restart intervals of the data (one without restarts) in the
// unstuffed data, which s.plain receives; false when the markers are not
// the ones the intervals need.
bool findSegments(KMO_JpegParallelDecoder::State& s, int threads) {
  const Layout& L = s.layout;
  const uint8_t* in = s.data + s.scanStart;
  const size_t n = s.size - s.scanStart;
  const bool restarts = L.restart != 0;
  const uint32_t needed = L.segmentCount();

  // Chunks of the stuffed bytes; each starts on a byte no 0xFF stands
  // before, so that no pair of bytes straddles two of them.
  const size_t wanted = std::max<size_t>(1, std::min<size_t>(size_t(4) * size_t(threads), n / (256 * 1024)));
  std::vector<Chunk> chunks;
  chunks.reserve(wanted);
  size_t from = 0;
  for (size_t k = 1; k <= wanted; ++k) {
    size_t to = k == wanted ? n : n * k / wanted;
    while (to < n && in[to - 1] == 0xFF) ++to;
    if (to <= from) continue;
    Chunk c;
    c.from = from;
    c.to = to;
    chunks.push_back(std::move(c));
    from = to;
  }
  if (chunks.empty()) chunks.push_back(Chunk());
  // Markers: no chunk needs more than the intervals have; chunks past a
  // marker that ends the data are not read.
  std::atomic<size_t> earliestEnd{n};
  forEachPiece(int(chunks.size()), threads, [&](int k) {
    Chunk& c = chunks[size_t(k)];
    if (c.from > earliestEnd.load(std::memory_order_relaxed)) {
      c.skipped = true;
      return;
    }
    c.plain = unstuffChunk(in, n, c.from, c.to, restarts, nullptr, &c, size_t(needed) + 1);
    if (c.ended) {
      const size_t at = c.markers.back().at;
      size_t seen = earliestEnd.load(std::memory_order_relaxed);
      while (at < seen && !earliestEnd.compare_exchange_weak(seen, at)) {
      }
    }
  });

  // The intervals in order: each but the last ends at the restart marker of
  // its number, the last at whatever marker (or end) comes next.
  s.segments.clear();
  std::vector<size_t> base(chunks.size(), 0);
  size_t plain = 0, endChunk = chunks.size() - 1, endAt = n;
  uint64_t start = 0;
  bool done = false;
  for (size_t k = 0; k < chunks.size() && !done; ++k) {
    const Chunk& c = chunks[k];
    if (c.skipped) return false;
    base[k] = plain;
    for (const MarkerNote& m : c.markers) {
      const uint64_t at = plain + m.before;
      s.segments.push_back({start, at});
      if (s.segments.size() == needed) {
        endChunk = k;
        endAt = m.at;
        done = true;
        break;
      }
      if (m.code != 0xD0 + int((s.segments.size() - 1) & 7)) return false;
      start = at;
    }
    if (done) break;
    if (c.capped || c.ended) return false;
    plain += c.plain;
  }
  if (!done) {
    s.segments.push_back({start, plain});
    if (s.segments.size() != needed) return false;
  }
  s.plainBytes = size_t(s.segments.back().end);
  s.stats.segments = int(s.segments.size());

  // The data unstuffed, chunk by chunk, up to their end.
  if (!s.plain || s.plainRoom < s.plainBytes + kPad) {
    s.plain.reset();
    s.plain.reset(new (std::nothrow) uint8_t[s.plainBytes + kPad]);
    s.plainRoom = s.plain ? s.plainBytes + kPad : 0;
    if (!s.plain) return false;
  }
  std::atomic<bool> mismatch{false};
  forEachPiece(int(endChunk + 1), threads, [&](int k) {
    const Chunk& c = chunks[size_t(k)];
    const size_t to = size_t(k) == endChunk ? endAt : c.to;
    const size_t got = unstuffChunk(in, n, c.from, to, restarts, s.plain.get() + base[size_t(k)], nullptr, 0);
    const size_t expected = size_t(k) == endChunk ? s.plainBytes - base[size_t(k)] : c.plain;
    if (got != expected) mismatch.store(true);
  });
  memset(s.plain.get() + s.plainBytes, 0, kPad);
  return !mismatch.load();
}

// The data cut into stretches: intervals of about `target` bytes together,
// a longer interval in parts.
std::vector<Piece> cutPieces(const KMO_JpegParallelDecoder::State& s, double target) {
  std::vector<Piece> pieces;
  const std::vector<Segment>& seg = s.segments;
  const uint32_t count = uint32_t(seg.size());
  const auto bytes = [&](uint32_t g) { return size_t(seg[g].end - seg[g].start); };
  for (uint32_t g = 0; g < count;) {
    if (double(bytes(g)) >= 2 * target) {
      const size_t parts = size_t(double(bytes(g)) / target + 0.5);
      for (size_t i = 0; i < parts; ++i) {
        Piece p;
        p.segment = g;
        p.segmentEnd = g + 1;
        p.part = true;
        p.first = i == 0;
        p.last = i + 1 == parts;
        p.from = (seg[g].start + bytes(g) * i / parts) * 8;
        p.to = (seg[g].start + bytes(g) * (i + 1) / parts) * 8;
        pieces.push_back(std::move(p));
      }
      ++g;
      continue;
    }
    Piece p;
    p.segment = g;
    size_t taken = 0;
    do {
      taken += bytes(g);
      ++g;
    } while (g < count && double(bytes(g)) < 2 * target && double(taken + bytes(g)) <= target);
    p.segmentEnd = g;
    p.from = seg[p.segment].start * 8;
    p.to = seg[g - 1].end * 8;
    pieces.push_back(std::move(p));
  }
  return pieces;
}

// The header from the start of the image to the end of the scan's header,
// without application and comment segments, as the row stage's
// decompressors read it; where its frame's height stands. False when the
// segments do not lead to `scanStart` as libjpeg read them.
bool compactHeader(const uint8_t* data, size_t scanStart, std::vector<uint8_t>& header, size_t& heightAt) {
  header.clear();
  heightAt = 0;
  if (scanStart < 4 || data[0] != 0xFF || data[1] != 0xD8) return false;
  header.insert(header.end(), data, data + 2);
  size_t p = 2;
  while (p < scanStart) {
    if (data[p] != 0xFF) return false;
    while (p < scanStart && data[p] == 0xFF) ++p;
    if (p + 3 > scanStart) return false;
    const int code = data[p];
    // Markers without a length, and a second image start, are libjpeg's.
    if (code == 0 || code == 0x01 || code == 0xD8 || (code >= 0xD0 && code <= 0xD7)) return false;
    const size_t length = size_t(data[p + 1]) << 8 | data[p + 2];
    if (length < 2 || p + 1 + length > scanStart) return false;
    const uint8_t* segment = data + p + 1;
    p += 1 + length;
    if ((code >= 0xE0 && code <= 0xEF) || code == 0xFE) continue;
    if (code == 0xC0 || code == 0xC1) {
      if (length < 8 || heightAt) return false;
      heightAt = header.size() + 5;
    }
    header.push_back(0xFF);
    header.push_back(uint8_t(code));
    header.insert(header.end(), segment, segment + length);
    if (code == 0xDA) return p == scanStart && heightAt != 0;
  }
  return false;
}

bool prepareState(KMO_JpegParallelDecoder::State& s, const jpeg_decompress_struct& cinfo, const uint8_t* data,
                  size_t size) {
  s.prepared = false;
  s.scanned = false;
  s.rowsDone = 0;
  s.stats = KMO_JpegParallelDecoder::Stats();
  if (!data || !cinfo.src || size > 0xFFFFFFFFu) return false;
  if (cinfo.progressive_mode || cinfo.arith_code || cinfo.data_precision != 8) return false;
  if (cinfo.Ss != 0 || cinfo.Se != 63 || cinfo.Ah != 0 || cinfo.Al != 0) return false;
  // The output the reader asks for, at full size.
  if (cinfo.out_color_space != JCS_EXT_RGBA || cinfo.dct_method != JDCT_ISLOW || !cinfo.do_fancy_upsampling ||
      cinfo.quantize_colors || cinfo.raw_data_out || cinfo.buffered_image || cinfo.CCIR601_sampling ||
      cinfo.scale_num != cinfo.scale_denom)
    return false;
  const bool grey = cinfo.jpeg_color_space == JCS_GRAYSCALE && cinfo.num_components == 1;
  const bool ycc = cinfo.jpeg_color_space == JCS_YCbCr && cinfo.num_components == 3;
  if (!grey && !ycc) return false;
  Layout& L = s.layout;
  L = Layout();
  L.comps = cinfo.num_components;
  L.colour = cinfo.jpeg_color_space;
  if (cinfo.comps_in_scan != L.comps) return false;
  for (int c = 0; c < L.comps; ++c)
    if (cinfo.cur_comp_info[c] != &cinfo.comp_info[c]) return false;
  const jpeg_component_info& luma = cinfo.comp_info[0];
  L.h = luma.h_samp_factor;
  L.v = luma.v_samp_factor;
  if (grey ? (L.h != 1 || L.v != 1)
           : !((L.h == 1 && L.v == 1) || (L.h == 2 && L.v == 1) || (L.h == 2 && L.v == 2)))
    return false;
  for (int c = 1; c < L.comps; ++c)
    if (cinfo.comp_info[c].h_samp_factor != 1 || cinfo.comp_info[c].v_samp_factor != 1) return false;
  if (cinfo.max_h_samp_factor != L.h || cinfo.max_v_samp_factor != L.v) return false;
  L.width = int(cinfo.image_width);
  L.height = int(cinfo.image_height);
  if (L.width < 1 || L.height < 1) return false;
  L.mcusX = (L.width + 8 * L.h - 1) / (8 * L.h);
  L.mcusY = (L.height + 8 * L.v - 1) / (8 * L.v);
  if (cinfo.total_iMCU_rows != JDIMENSION(L.mcusY)) return false;
  L.mcus = uint32_t(L.mcusX) * uint32_t(L.mcusY);
  L.restart = cinfo.restart_interval;

  // The tables, each built once however many components use it.
  s.tables.clear();
  s.tables.reserve(size_t(2 * L.comps));
  int built[2][NUM_HUFF_TBLS];
  memset(built, -1, sizeof built);
  int tableOf[2][3] = {};
  for (int c = 0; c < L.comps; ++c) {
    const jpeg_component_info& info = cinfo.comp_info[c];
    for (int ac = 0; ac < 2; ++ac) {
      const int t = kmo_jpeg::componentTable(cinfo, info, ac, built, s.tables);
      if (t < 0) return false;
      tableOf[ac][c] = t;
    }
  }
  // Blocks of an MCU in stream order: the luma blocks row by row, then one
  // of each chroma component.
  for (int b = 0; b < L.h * L.v; ++b) L.blockComp[L.blocks++] = 0;
  for (int c = 1; c < L.comps; ++c) L.blockComp[L.blocks++] = c;
  for (int b = 0; b < L.blocks; ++b) {
    L.dc[b] = &s.tables[size_t(tableOf[0][L.blockComp[b]])];
    L.ac[b] = &s.tables[size_t(tableOf[1][L.blockComp[b]])];
  }

  // The scan's data starts where libjpeg's memory source stopped reading.
  const uint8_t* p = cinfo.src->next_input_byte;
  if (p < data || p > data + size || p + cinfo.src->bytes_in_buffer != data + size) return false;
  s.data = data;
  s.size = size;
  s.scanStart = size_t(p - data);
  if (!compactHeader(data, s.scanStart, s.header, s.heightAt)) return false;
  s.prepared = true;
  return true;
}

KMO_JpegParallelDecoder::Result scanState(KMO_JpegParallelDecoder::State& s,
                                          const KMO_JpegParallelDecoder::Options& options,
                                          const std::atomic<int>* run) {
  using Result = KMO_JpegParallelDecoder::Result;
  s.scanned = false;
  s.rowsDone = 0;
  s.stats = KMO_JpegParallelDecoder::Stats();
  s.checkpoints.clear();
  if (!s.prepared) return Result::Declined;
  if (run && run->load() == 0) return Result::Cancelled;
  const Layout& L = s.layout;
  const int threads = std::max(1, options.threads);
  if (!findSegments(s, threads)) return Result::Declined;
  if (run && run->load() == 0) return Result::Cancelled;

  // Stretches long enough that meeting the next one costs little, about
  // four for every thread.
  double target = double(s.plainBytes) + 1;
  if (options.pieces > 0)
    target = std::max(double(kFewestPieceBytes), double(s.plainBytes) / options.pieces);
  else if (threads > 1)
    target = std::max(double(kPieceBytes), double(s.plainBytes) / (4 * threads));
  std::vector<Piece> pieces = cutPieces(s, target);
  s.stats.pieces = int(pieces.size());

  // Room for the marks of the later parts: what the image has twice over,
  // and what their notes past their ends take.
  MarkRoom room;
  room.left = 2 * (int64_t(L.mcus) / kMarkMcus + 1) +
              int64_t(pieces.size()) * (int64_t(kNotes) + 2 * MarkRoom::kTake);
  forEachPiece(int(pieces.size()), threads, [&](int k) {
    Piece& p = pieces[size_t(k)];
    if (!p.part)
      readWholeSegments(L, s, p);
    else if (p.first)
      readFirstPart(L, s, p);
    else
      readLaterPart(L, s, p, room);
  });
  if (run && run->load() == 0) return Result::Cancelled;

  for (size_t k = 0; k < pieces.size();) {
    Piece& p = pieces[k];
    if (!p.part) {
      if (p.r.bad) return Result::Declined;
      p.used = true;
      p.trueBlock0 = int64_t(uint64_t(L.segmentFirst(p.segment)) * uint64_t(L.blocks));
      ++k;
      continue;
    }
    size_t next = k;
    if (!resolveParts(L, s, pieces, k, next)) return Result::Declined;
    k = next;
  }

  // The MCU starts the readers kept where their blocks are the scan's.
  for (const Piece& p : pieces) {
    if (!p.used) continue;
    const uint64_t end = p.part ? segmentEndBlock(L, p.segment) : segmentEndBlock(L, p.segmentEnd - 1);
    for (const McuMark& m : p.r.marks) {
      if (m.block < p.validFrom) continue;
      const uint64_t block = uint64_t(p.trueBlock0 + int64_t(m.block));
      if (block >= end) continue;
      Checkpoint c;
      c.pos = m.pos;
      c.mcu = uint32_t(block / uint64_t(L.blocks));
      for (int i = 0; i < 3; ++i) c.pred[i] = uint16_t(m.pred[i] + p.dc[i]);
      s.checkpoints.push_back(c);
    }
  }
  std::stable_sort(s.checkpoints.begin(), s.checkpoints.end(),
                   [](const Checkpoint& a, const Checkpoint& b) { return a.mcu < b.mcu; });
  s.checkpoints.erase(std::unique(s.checkpoints.begin(), s.checkpoints.end(),
                                  [](const Checkpoint& a, const Checkpoint& b) { return a.mcu == b.mcu; }),
                      s.checkpoints.end());
  s.scanned = true;
  return Result::Decoded;
}

// ==== The row stage ====

// Rows a band's decompressor is asked for at once.
constexpr int kRowsAtOnce = 16;

// The MCU rows of a band: its own [first, end), and those its decompressor
// decodes [top, bottom).
struct Band {
  int first = 0, end = 0;
  int top = 0, bottom = 0;
};

// The entropy decoder a band's decompressor calls for every MCU, in order.
struct BandSource {
  jpeg_entropy_decoder pub;  // first: libjpeg holds the record by it
  const KMO_JpegParallelDecoder::State* s = nullptr;
  Bits bits;
  uint16_t pred[3] = {};
  uint32_t mcu = 0;  // the next MCU
  uint32_t end = 0;  // past the band's last MCU
  // The MCUs whose rows the band keeps; those before and after them (the
  // MCU rows beside the band) give only their chroma to the upsampling.
  uint32_t keptFrom = 0, keptEnd = 0;
  uint64_t limit = 0;  // bits of the data
  size_t nextCheck = 0;
  bool failed = false;
  // The decompressor's inverse transform, and its transform of luma, which
  // MCUs outside the kept ones do without.
  jpeg_inverse_dct* idct = nullptr;
  inverse_DCT_method_ptr lumaTransform = nullptr;
};

void startNoPass(j_decompress_ptr) {}

void transformNothing(j_decompress_ptr, jpeg_component_info*, JCOEFPTR, JSAMPARRAY, JDIMENSION) {}

void convertNothing(j_decompress_ptr, JSAMPIMAGE, JDIMENSION, JSAMPARRAY, int) {}

// Before MCU source.mcu: at a restart interval's start the reader moves to
// its bytes with zero predictors; where the scan stage kept the MCU's
// start, the reader must stand there with the same predictors.
inline bool enterMcu(BandSource& source, Bits& b) {
  const KMO_JpegParallelDecoder::State& s = *source.s;
  const Layout& L = s.layout;
  if (L.restart && source.mcu % L.restart == 0) {
    b.seek(s.segments[source.mcu / L.restart].start * 8);
    source.pred[0] = source.pred[1] = source.pred[2] = 0;
  }
  const std::vector<Checkpoint>& kept = s.checkpoints;
  while (source.nextCheck < kept.size() && kept[source.nextCheck].mcu < source.mcu) ++source.nextCheck;
  if (source.nextCheck < kept.size() && kept[source.nextCheck].mcu == source.mcu) {
    const Checkpoint& c = kept[source.nextCheck++];
    if (c.pos != b.pos() || memcmp(c.pred, source.pred, sizeof c.pred) != 0) return false;
  }
  return true;
}

// One block's coefficients into `block`, which libjpeg has cleared, as
// libjpeg's Huffman decoder writes them: a run past the last coefficient
// writes the last one.
__attribute__((always_inline)) inline bool decodeBlock(const kmo_jpeg::HuffmanTable& dc,
                                                       const kmo_jpeg::HuffmanTable& ac, Bits& b,
                                                       uint16_t& pred, JCOEF* block) {
  using kmo_jpeg::kFastBits;
  int diff;
  if (!kmo_jpeg::readDcDifference(dc, b, diff)) return false;
  pred = uint16_t(pred + unsigned(diff));
  block[0] = JCOEF(int16_t(pred));
  int k = 1;
  while (k < 64) {
    if (b.count < 32) b.top_up();
    const uint32_t f = ac.value[b.cache >> (64 - kFastBits)];
    if (__builtin_expect(f != 0, 1)) {
      b.skip(int(f & 15));
      int value;
      if (f & 16) {
        const int s = int((f >> 16) & 15);
        value = kmo_jpeg::extendBits(b.cache, s);
        b.skip(s);
      } else {
        value = int32_t(f) >> 16;
      }
      block[corvid_jpeg::kNaturalOrder[k + int((f >> 5) & 15)]] = JCOEF(value);
      k += int((f >> 9) & 127);
      continue;
    }
    const int read = kmo_jpeg::readAcCode(
        ac, b, k, [block](int at, int value) { block[corvid_jpeg::kNaturalOrder[at]] = JCOEF(int16_t(value)); });
    if (read <= 0) return read == 0;
  }
  return true;
}

// How an MCU is read: into its blocks, its luma only walked (for rows
// the band does not keep), or only walked.
enum class McuRead { Blocks, ChromaBlocks, Walk };

template <McuRead how>
__attribute__((always_inline)) inline bool readMcu(BandSource& source, Bits& b, JBLOCKROW* blocks) {
  const Layout& L = source.s->layout;
  if (!enterMcu(source, b)) return false;
  for (int k = 0; k < L.blocks; ++k) {
    uint16_t& pred = source.pred[L.blockComp[k]];
    if (how == McuRead::Blocks || (how == McuRead::ChromaBlocks && L.blockComp[k] != 0)) {
      if (!decodeBlock(*L.dc[k], *L.ac[k], b, pred, blocks[k][0])) return false;
    } else {
      int diff;
      if (!kmo_jpeg::readDcDifference(*L.dc[k], b, diff) || !kmo_jpeg::walkAcCodes(*L.ac[k], b, 1))
        return false;
      pred = uint16_t(pred + unsigned(diff));
    }
  }
  ++source.mcu;
  return b.pos() <= source.limit;
}

boolean decodeMcu(j_decompress_ptr cinfo, JBLOCKROW* blocks) {
  BandSource& source = *reinterpret_cast<BandSource*>(cinfo->entropy);
  if (source.failed || source.mcu >= source.end) {
    source.failed = true;
    return FALSE;
  }
  // Outside the kept MCUs the luma is neither decoded nor transformed: the
  // coefficient controller takes the transform after this call, MCU by MCU.
  const bool kept = source.mcu >= source.keptFrom && source.mcu < source.keptEnd;
  if (source.idct) source.idct->inverse_DCT[0] = kept ? source.lumaTransform : transformNothing;
  Bits b = source.bits;
  const bool ok = !blocks ? readMcu<McuRead::Walk>(source, b, blocks)
                  : kept  ? readMcu<McuRead::Blocks>(source, b, blocks)
                          : readMcu<McuRead::ChromaBlocks>(source, b, blocks);
  source.bits = b;
  if (!ok) {
    // Suspends the decompressor: its read of rows ends short.
    source.failed = true;
    return FALSE;
  }
  return TRUE;
}

// The reader at the start of MCU `mcu`: from the latest MCU start kept at
// or before it (a restart interval's start counts), its MCUs walked.
bool startSource(BandSource& source, const KMO_JpegParallelDecoder::State& s, uint32_t mcu) {
  const Layout& L = s.layout;
  Checkpoint from;
  if (L.restart) {
    const uint32_t g = mcu / L.restart;
    from.mcu = g * L.restart;
    from.pos = s.segments[g].start * 8;
  }
  const auto later = std::upper_bound(s.checkpoints.begin(), s.checkpoints.end(), mcu,
                                      [](uint32_t m, const Checkpoint& c) { return m < c.mcu; });
  if (later != s.checkpoints.begin() && std::prev(later)->mcu > from.mcu) from = *std::prev(later);
  source.s = &s;
  source.bits.over(s.plain.get(), s.plainBytes + kPad);
  source.bits.seek(from.pos);
  memcpy(source.pred, from.pred, sizeof source.pred);
  source.mcu = from.mcu;
  source.limit = uint64_t(s.plainBytes) * 8;
  source.nextCheck = size_t(std::lower_bound(s.checkpoints.begin(), s.checkpoints.end(), from.mcu,
                                             [](const Checkpoint& c, uint32_t m) { return c.mcu < m; }) -
                            s.checkpoints.begin());
  // The kept start itself needs no check; a restart interval's start moves
  // the reader where it stands already.
  if (source.nextCheck < s.checkpoints.size() && s.checkpoints[source.nextCheck].mcu == from.mcu)
    ++source.nextCheck;
  Bits b = source.bits;
  while (source.mcu < mcu)
    if (!readMcu<McuRead::Walk>(source, b, nullptr)) return false;
  source.bits = b;
  return true;
}

// Decodes one band's rows into `out`.
bool decodeBand(const KMO_JpegParallelDecoder::State& s, const Band& band, const kmo_jpeg_rows_t& out) {
  const Layout& L = s.layout;
  const int mcuHeight = 8 * L.v;
  const int top = band.top * mcuHeight;
  const int height = std::min(L.height, band.bottom * mcuHeight) - top;
  std::vector<uint8_t> header(s.header);
  header[s.heightAt] = uint8_t(height >> 8);
  header[s.heightAt + 1] = uint8_t(height);

  BandSource source;
  if (!startSource(source, s, uint32_t(band.top) * uint32_t(L.mcusX))) return false;
  source.end = uint32_t(band.bottom) * uint32_t(L.mcusX);
  source.keptFrom = uint32_t(band.first) * uint32_t(L.mcusX);
  source.keptEnd = uint32_t(band.end) * uint32_t(L.mcusX);
  source.pub.start_pass = startNoPass;
  source.pub.decode_mcu = decodeMcu;
  source.pub.insufficient_data = FALSE;

  KMO_JpegDecompressor jpeg;
  if (!jpeg.readHeader(header.data(), header.size())) return false;
  jpeg_decompress_struct& c = jpeg.cinfo;
  c.jpeg_color_space = L.colour;
  c.out_color_space = JCS_EXT_RGBA;
  if (!jpeg.start()) return false;
  // The decompressor must see the frame the band was planned for.
  if (c.output_width != JDIMENSION(L.width) || c.output_height != JDIMENSION(height) ||
      c.output_components != 4 || c.blocks_in_MCU != L.blocks || c.MCUs_per_row != JDIMENSION(L.mcusX) ||
      c.total_iMCU_rows != JDIMENSION(band.bottom - band.top) || c.comps_in_scan != L.comps ||
      c.buffered_image || c.inputctl->has_multiple_scans ||
      (c.upsample->need_context_rows && !L.needsNeighbourRows()))
    return false;
  c.entropy = &source.pub;
  if (band.top < band.first || band.bottom > band.end) {
    source.idct = c.idct;
    source.lumaTransform = c.idct->inverse_DCT[0];
  }

  // The rows above the band are read without their colour conversion, as
  // libjpeg reads rows it skips; then the band's own.
  JSAMPROW rows[kRowsAtOnce];
  const int first = band.first * mcuHeight;
  const int end = std::min(L.height, band.end * mcuHeight);
  if (top < first) {
    const auto convert = c.cconvert->color_convert;
    c.cconvert->color_convert = convertNothing;
    std::vector<uint8_t> spare(size_t(L.width) * 4);
    for (JSAMPROW& row : rows) row = spare.data();
    bool skipped = true;
    for (int y = top; skipped && y < first; y += kRowsAtOnce)
      skipped = jpeg.readRows(rows, std::min(kRowsAtOnce, first - y));
    c.cconvert->color_convert = convert;
    if (!skipped) return false;
  }
  for (int y = first; y < end;) {
    const int n = std::min(kRowsAtOnce, end - y);
    for (int i = 0; i < n; ++i) rows[i] = out.data + ptrdiff_t(y + i) * out.stride;
    if (!jpeg.readRows(rows, n)) return false;
    y += n;
  }
  return !source.failed;
}

// MCU rows of a band: about four bands for each thread, so that the rows
// from the top are done early and a slow thread holds little up. A band
// with neighbour rows reads the chroma of two MCU rows more, and walks
// their luma: such bands are a little longer.
int chooseBandRows(const Layout& L, int threads) {
  const int least = L.needsNeighbourRows() ? 6 : 2;
  const int bands = 4 * std::max(1, threads);
  return std::max(least, (L.mcusY + bands - 1) / bands);
}

KMO_JpegParallelDecoder::Result decodeStateRows(KMO_JpegParallelDecoder::State& s, const kmo_jpeg_rows_t& out,
                                                const KMO_JpegParallelDecoder::Options& options,
                                                const std::atomic<int>* run,
                                                const std::function<void(int rows)>& published) {
  using Result = KMO_JpegParallelDecoder::Result;
  s.rowsDone = 0;
  const Layout& L = s.layout;
  if (!s.scanned || !out.data || out.width < L.width || out.height < L.height ||
      out.stride < ptrdiff_t(4) * out.width)
    return Result::Declined;
  const int threads = std::max(1, options.threads);
  const int bandRows = options.bandRows > 0 ? options.bandRows : chooseBandRows(L, threads);
  const bool neighbours = L.needsNeighbourRows();
  std::vector<Band> bands;
  for (int first = 0; first < L.mcusY; first += bandRows) {
    Band b;
    b.first = first;
    b.end = std::min(L.mcusY, first + bandRows);
    b.top = neighbours ? std::max(0, b.first - 1) : b.first;
    b.bottom = neighbours ? std::min(L.mcusY, b.end + 1) : b.end;
    bands.push_back(b);
  }
  s.stats.bands = int(bands.size());
  const int count = int(bands.size());
  const int mcuHeight = 8 * L.v;

  // Bands are taken from the top; each one done extends the rows final
  // from the top as far as the bands done reach, and says so.
  std::atomic<int> next{0};
  std::atomic<bool> failed{false};
  std::mutex publishing;
  std::vector<char> done(size_t(count), 0);
  int doneFromTop = 0;
  const auto work = [&](int) {
    for (;;) {
      if (failed.load() || (run && run->load() == 0)) return;
      const int b = next.fetch_add(1);
      if (b >= count) return;
      const bool ok = decodeBand(s, bands[size_t(b)], out);
      const std::lock_guard<std::mutex> hold(publishing);
      if (!ok) {
        failed.store(true);
        return;
      }
      done[size_t(b)] = 1;
      const int before = doneFromTop;
      while (doneFromTop < count && done[size_t(doneFromTop)]) ++doneFromTop;
      if (doneFromTop == before) continue;
      s.rowsDone = std::min(L.height, bands[size_t(doneFromTop - 1)].end * mcuHeight);
      if (published) published(s.rowsDone);
    }
  };
  forEachPiece(std::min(threads, count), threads, work);
  if (doneFromTop == count) return Result::Decoded;
  return failed.load() ? Result::Declined : Result::Cancelled;
}

}  // namespace
}  // namespace kmo_jpeg_parallel

kmo_jpeg_rows_t kmo_jpegRowsOf(const unaligned_data_t& bitmap) {
  kmo_jpeg_rows_t rows;
  rows.data = bitmap.data;
  rows.stride = bitmap.pitch;
  rows.width = bitmap.width;
  rows.height = bitmap.height;
  return rows;
}

KMO_JpegParallelDecoder::KMO_JpegParallelDecoder() : state_(new State) {}
KMO_JpegParallelDecoder::~KMO_JpegParallelDecoder() = default;

int KMO_JpegParallelDecoder::width() const {
  return state_->prepared ? state_->layout.width : 0;
}
int KMO_JpegParallelDecoder::height() const {
  return state_->prepared ? state_->layout.height : 0;
}
int KMO_JpegParallelDecoder::rowsDone() const {
  return state_->rowsDone;
}
const KMO_JpegParallelDecoder::Stats& KMO_JpegParallelDecoder::stats() const {
  return state_->stats;
}

// Memory that cannot be had declines the stream: libjpeg decodes it then.
bool KMO_JpegParallelDecoder::prepare(const jpeg_decompress_struct& cinfo, const uint8_t* data, size_t size) {
  try {
    return kmo_jpeg_parallel::prepareState(*state_, cinfo, data, size);
  } catch (const std::exception&) {
    state_->prepared = false;
    return false;
  }
}

KMO_JpegParallelDecoder::Result KMO_JpegParallelDecoder::scan(const Options& options,
                                                              const std::atomic<int>* run) {
  try {
    return kmo_jpeg_parallel::scanState(*state_, options, run);
  } catch (const std::exception&) {
    state_->scanned = false;
    return Result::Declined;
  }
}

KMO_JpegParallelDecoder::Result KMO_JpegParallelDecoder::decode(
    const kmo_jpeg_rows_t& out, const Options& options, const std::atomic<int>* run,
    const std::function<void(int rows)>& published) {
  const Result scanned = scan(options, run);
  if (scanned != Result::Decoded) return scanned;
  return decodeRows(out, options, run, published);
}

KMO_JpegParallelDecoder::Result KMO_JpegParallelDecoder::decodeRows(
    const kmo_jpeg_rows_t& out, const Options& options, const std::atomic<int>* run,
    const std::function<void(int rows)>& published) {
  // Memory that cannot be had ends the rows where they stand: the rows
  // published are final, libjpeg's to go on after.
  try {
    return kmo_jpeg_parallel::decodeStateRows(*state_, out, options, run, published);
  } catch (const std::exception&) {
    return Result::Declined;
  }
}
