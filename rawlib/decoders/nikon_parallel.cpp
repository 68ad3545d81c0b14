// A compressed NEF stream decoded on several threads. Its Huffman codes
// follow each other without byte alignment or markers, so a row's start is
// known only once every code before it is read; but a reader that starts
// anywhere in the stream finds the codes' own boundaries again after a few
// of them. The stream's bytes are cut into stretches, each read on a
// thread from its start: a stretch's reader goes on past its end until the
// codes it reads meet the codes the next stretch's reader found there (the
// same bit position, every code read with the one table), and from that
// code on the next stretch's differences are the stream's own. The
// differences are kept modulo 2^16, as the row decoder sums them; the
// first two values of every row are then summed down the rows two apart,
// and the rows along, a band of rows on each thread. A frame whose rows
// from a split row on are coded with the next tree is read as two such
// streams, the second from the bit where the split row starts.
#include "rawlib/decoders/nikon_parallel.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <vector>

#include "rawlib/decoders/bit_readers.h"
#include "rawlib/decoders/code_sync.h"
#include "rawlib/decoders/tile_threads.h"

namespace {

// Code positions a stretch's reader notes at its start, and past its end.
constexpr size_t kSyncCodes = 4096;
// Codes a stretch's reader may read in all before it has come into step
// with the stream's, beginning again a bit further on after codes that are
// none of the table's.
constexpr size_t kRetryCodes = 8 * kSyncCodes;

// The readers keep 56 to 63 bits of the stream's bytes at hand with the
// family reader's view, zero bits past the end of the data; bit
// r.pos(data) of the stream is the next one. The readers ask the position
// of every code, which the family's msb_bits does not keep: worked out
// from its state, the rows on threads took twice as long.
using nef_bits = corvid_bits::bit_view<>;

// One difference; false for bits that start no code of the table (which
// the row decoder reads as a difference of 0 taking no bits).
__attribute__((always_inline)) inline bool read_difference(const corvid_pair_table::view& pairs,
                                                           const unsigned short* table, nef_bits& r, int& d) {
  if (r.count < 32) r.top_up();
  const uint32_t e = pairs.entries[(size_t)(r.cache >> (64 - pairs.K))];
  if (__builtin_expect(!(e & corvid_pair_table::kSlow), 1)) {
    if (!corvid_pair_table::used(e)) return false;
    d = corvid_pair_table::value(e);
    r.skip(corvid_pair_table::used(e));
    return true;
  }
  const int L = table[0];
  if (L < 1 || L > 16) return false;
  const unsigned entry = table[1 + (unsigned)(r.cache >> (64 - L))];
  const int length = (int)(entry >> 8);
  if (length < 1 || length > L) return false;
  r.skip(length);
  const int len = (int)(entry & 15), shl = (int)((entry >> 4) & 15);
  const int n = len > shl ? len - shl : 0;
  int bits = 0;
  if (n) {
    bits = (int)(r.cache >> (64 - n));
    r.skip(n);
  }
  d = nikon_difference_of(bits, len, shl);
  return true;
}

// One stretch: its bytes of the stream and what its reader found there.
// Positions are bits of the stream.
struct stretch {
  uint64_t begin = 0;            // its first bit
  size_t to = 0;                 // the end of its bytes
  std::vector<uint16_t> diffs;   // every difference read, modulo 2^16
  std::vector<uint64_t> starts;  // positions of its first codes
  std::vector<uint64_t> marks;   // positions of its codes kMarkCodes apart, from its first
  std::vector<uint64_t> beyond;  // positions of its codes at and past its end
  size_t beyond_first = 0;       // the index of beyond[0] among its codes
  size_t valid = 0;              // its first codes that end within the data
  bool stopped = false;          // at bits that start no code, or at the end of the data
  bool failed = false;
};

// A code's position is noted every this many codes of a stretch, for a
// stream whose later rows are coded with another tree.
constexpr size_t kMarkCodes = 256;

// One code tree, as the readers use it.
struct tree_view {
  corvid_pair_table::view pairs;
  const unsigned short* table;
};

// The differences the stretches read on threads together may hold: data of
// very short codes do not make them hold many times the image. A stretch
// that asks for more than is left stops, and so do the others when they
// next ask; the stream is then left to the row decoder. Every stretch asks
// for what its own codes need, whatever the others do, so whether the
// stretches fit depends on the data alone and not on the order in which
// the threads ask.
struct shared_room {
  size_t room = 0;
  std::atomic<size_t> stored{0};
  std::atomic<bool> refused{false};

  bool take(size_t n) {
    if (refused.load(std::memory_order_relaxed)) return false;
    if (stored.fetch_add(n) + n <= room) return true;
    refused.store(true, std::memory_order_relaxed);
    return false;
  }
};

// Reads stretch s's codes to its end and kSyncCodes more, or to the end of
// the data, at most `most` codes; at bits that start no code it stops. A
// reader that does not start on one of the stream's codes (the first
// stretch does) notes where its first codes start. The differences it
// holds are taken from `room`; when they do not fit it fails.
void read_codes(stretch& s, const tree_view& t, const uint8_t* data, size_t size, bool first, size_t most,
                shared_room& room) {
  const uint64_t end = 8 * (uint64_t)s.to;
  const uint64_t data_bits = 8 * (uint64_t)size;
  uint64_t begin = s.begin;
  nef_bits r = nef_bits::at(data, size, begin);
  size_t taken = 0;  // of the shared room
  const auto take = [&](size_t n) {
    taken += n;
    return room.take(n);
  };
  // Room for a code every 12 bits of its own to start with, grown by half
  // when the codes are shorter.
  if (!take(std::min(most, (size_t)(end - std::min(end, begin)) / 12 + kSyncCodes))) {
    s.failed = true;
    return;
  }
  s.diffs.reserve(taken);
  int d;
  // A code past the end of the data read made-up bits: it and any after it
  // count for nothing.
  const auto keep = [&]() {
    s.diffs.push_back((uint16_t)d);
    if (r.pos(data) <= data_bits) s.valid = s.diffs.size();
  };
  if (!first) {
    // The stream's own codes hold none that is not the table's: a reader
    // that meets one before its end has not come into step with them, and
    // begins again a bit further on, for a while.
    size_t tried = 0;
    s.starts.reserve(kSyncCodes);
    while (s.starts.size() < kSyncCodes && r.pos(data) < end) {
      const uint64_t at = r.pos(data);
      if (s.diffs.size() % kMarkCodes == 0) s.marks.push_back(at);
      if (read_difference(t.pairs, t.table, r, d)) {
        s.starts.push_back(at);
        keep();
        continue;
      }
      tried += s.starts.size() + 1;
      if (++begin >= end || tried > kRetryCodes) {
        s.failed = true;
        return;
      }
      s.starts.clear();
      s.marks.clear();
      s.diffs.clear();
      s.valid = 0;
      r = nef_bits::at(data, size, begin);
    }
  }
  const auto read = [&]() {
    if (s.diffs.size() == s.diffs.capacity()) {
      const size_t more = s.diffs.size() / 2 + 1;
      if (!take(more)) {
        s.failed = true;
        return false;
      }
      s.diffs.reserve(s.diffs.size() + more);
    }
    if (s.diffs.size() % kMarkCodes == 0) s.marks.push_back(r.pos(data));
    if (!read_difference(t.pairs, t.table, r, d)) {
      s.stopped = true;
      return false;
    }
    keep();
    return true;
  };
  while (r.pos(data) < end && s.diffs.size() < most)
    if (!read()) return;
  if (r.pos(data) >= data_bits || s.diffs.size() >= most) {
    s.stopped = true;
    return;
  }
  if (r.pos(data) < end) return;
  s.beyond_first = s.diffs.size();
  s.beyond.reserve(kSyncCodes);
  for (size_t k = 0; k < kSyncCodes && r.pos(data) < data_bits && s.diffs.size() < most; k++) {
    const uint64_t at = r.pos(data);
    if (!read()) break;  // the next reader meets it before, or the stream fails
    s.beyond.push_back(at);
  }
  s.stopped = false;
}

// The codes of a stream read on threads from a bit on, and where each
// stretch's are the stream's: from its code from[k], which is code at[k]
// of the stream, to its code to[k]; `pieces` stretches hold the codes
// asked for.
struct code_run {
  std::vector<stretch> s;
  std::vector<size_t> from, to, at;
  int pieces = 0;

  size_t stretch_of(size_t i) const {
    return (size_t)(std::upper_bound(at.begin(), at.begin() + pieces, i) - at.begin()) - 1;
  }
  uint16_t diff(size_t i) const {
    const size_t k = stretch_of(i);
    return s[k].diffs[from[k] + (i - at[k])];
  }
  // The differences of codes [i, end) in spans of one stretch each.
  template <class Span>
  void spans(size_t i, size_t end, Span span) const {
    size_t k = stretch_of(i);
    while (i < end) {
      while (i >= at[k + 1]) k++;
      const size_t stop = std::min(end, at[k + 1]);
      span(s[k].diffs.data() + from[k] + (i - at[k]), stop - i);
      i = stop;
    }
  }
  // The bit where code i starts (i below the codes asked for): read on
  // from the noted position before it, along the codes its stretch read.
  uint64_t position(size_t i, const tree_view& t, const uint8_t* data, size_t size) const {
    const size_t k = stretch_of(i);
    const size_t local = from[k] + (i - at[k]);
    nef_bits r = nef_bits::at(data, size, s[k].marks[local / kMarkCodes]);
    int d;
    for (size_t n = local % kMarkCodes; n > 0; n--) read_difference(t.pairs, t.table, r, d);
    return r.pos(data);
  }
};

// Reads `count` codes of data[0, size) from bit `start` on with one tree
// into `run`, in stretches of at least `fewest` bytes; false when they
// cannot be read in step, or when the stretches' differences do not fit in
// `left` and the codes each stretch reads to come into step with the
// stream's. What they took is taken off `left`.
bool read_run(const uint8_t* data, size_t size, uint64_t start, const tree_view& t, size_t count, int threads,
              size_t fewest, size_t& left, code_run& run) {
  const size_t first = (size_t)(start >> 3);
  if (first >= size || count == 0) return false;
  const size_t bytes = size - first;
  const int pieces = (int)std::min<size_t>((size_t)(4 * threads), bytes / std::max<size_t>(fewest, 1));
  if (pieces < 2) return false;
  std::vector<stretch>& s = run.s;
  s.assign((size_t)pieces, stretch());
  // Every stretch starts at the bit of its byte that the first one starts
  // at: a tree whose codes with their bits all take an even count keeps
  // every code of the stream on the first one's bits of a byte.
  for (int k = 0; k < pieces; k++) {
    s[(size_t)k].begin = k ? 8 * (uint64_t)(first + bytes * (size_t)k / (size_t)pieces) + (start & 7) : start;
    s[(size_t)k].to = first + bytes * (size_t)(k + 1) / (size_t)pieces;
  }
  shared_room room;
  room.room = left + (size_t)pieces * 4 * kSyncCodes;
  corvid_for_each_unit(pieces, threads,
                       [&](int k) { read_codes(s[(size_t)k], t, data, size, k == 0, count, room); });
  if (room.refused.load()) return false;
  left = room.room - room.stored.load();

  run.from.assign((size_t)pieces, 0);
  run.to.assign((size_t)pieces, 0);
  run.at.assign((size_t)pieces + 1, 0);
  for (int k = 0;; k++) {
    const stretch& a = s[(size_t)k];
    if (a.failed || run.from[(size_t)k] > a.diffs.size()) return false;
    // The codes asked for end in this stretch (the later ones' may be
    // another tree's, read with this one).
    const size_t held = a.valid;
    if (held >= run.from[(size_t)k] && run.at[(size_t)k] + (held - run.from[(size_t)k]) >= count) {
      run.to[(size_t)k] = run.from[(size_t)k] + (count - run.at[(size_t)k]);
      run.pieces = k + 1;
      run.at[(size_t)k + 1] = count;
      return true;
    }
    if (a.stopped || k + 1 == pieces) return false;
    stretch& b = s[(size_t)k + 1];
    if (run.from[(size_t)k] > a.beyond_first) return false;
    size_t i = 0, j = 0;
    if (!b.failed && first_shared_code(
                         a.beyond, b.starts, [](size_t, size_t) { return true; }, i, j)) {
      run.to[(size_t)k] = a.beyond_first + i;
      run.from[(size_t)k + 1] = j;
    } else {
      // The next reader did not come into step with the stream's codes
      // within its first ones: it reads again from this stretch's first
      // code past its end, which is the stream's own.
      if (a.beyond.empty()) return false;
      const uint64_t again = a.beyond[0];
      const size_t to = b.to;
      b = stretch();
      b.begin = again;
      b.to = to;
      shared_room own;
      own.room = room.room;
      read_codes(b, t, data, size, true, count, own);
      if (b.failed) return false;
      run.to[(size_t)k] = a.beyond_first;
      run.from[(size_t)k + 1] = 0;
    }
    run.at[(size_t)k + 1] = run.at[(size_t)k] + (run.to[(size_t)k] - run.from[(size_t)k]);
    if (run.at[(size_t)k + 1] > count) return false;
  }
}

// Window of the table that reads a code and its difference bits at once:
// the short codes of every tree with the difference bits of smooth and
// moderately noisy data fit it.
constexpr int kPairWindow = 13;

}  // namespace

void nikon_build_pairs(const unsigned short* table, corvid_pair_table& pairs) {
  pairs.build(
      table, kPairWindow,
      [](unsigned symbol) {
        const int len = (int)(symbol & 15), shl = (int)(symbol >> 4);
        return len > shl ? len - shl : 0;
      },
      [](unsigned symbol, unsigned bits) {
        const int len = (int)(symbol & 15), shl = (int)(symbol >> 4);
        return nikon_difference_of((int)bits, len, shl);
      });
}

bool nikon_decode_parallel(const uint8_t* data, size_t size, const nikon_tree_t trees[2],
                           const nikon_rows_t& rows, int threads, size_t fewest_bytes) {
  const size_t W = rows.width, H = rows.height;
  const size_t total = W * H;
  // Rows from `split` on are coded with the second tree.
  const size_t split = rows.split && rows.split < H ? rows.split : H;
  if (threads < 2 || !data || W < 2 || H < 1 || !rows.curve || !rows.out || rows.pitch < W) return false;
  tree_view t[2];
  for (int k = 0; k < (split < H ? 2 : 1); k++) {
    if (!trees[k].table || !trees[k].pairs) return false;
    t[k] = tree_view{trees[k].pairs->hot(), trees[k].table};
    if (t[k].pairs.K < 1) return false;
  }
  // The first tree's codes, then, from the bit where the split row starts,
  // the second tree's. The stretches of both runs hold at most three
  // differences for every value of the frame between them: the first run's
  // read all of the frame's data, the second tree's codes too.
  code_run run[2];
  size_t left = 3 * total;
  if (!read_run(data, size, 0, t[0], split * W, threads, fewest_bytes, left, run[0])) return false;
  if (split < H) {
    const uint64_t at = run[0].position(split * W - 1, t[0], data, size);
    // The bit after the first tree's last code.
    nef_bits r = nef_bits::at(data, size, at);
    int d;
    read_difference(t[0].pairs, t[0].table, r, d);
    if (!read_run(data, size, r.pos(data), t[1], total - split * W, threads, fewest_bytes, left, run[1]))
      return false;
  }
  // The runs and their first codes of the rows: row r's values are codes
  // r x W on of the first run, or (r - split) x W on of the second.
  const auto runOf = [&](size_t r) -> const code_run& { return run[r < split ? 0 : 1]; };
  const auto codeOf = [&](size_t r) { return (r < split ? r : r - split) * W; };

  // The first two values of every row, summed down the rows two apart.
  std::vector<uint16_t> firsts(2 * H);
  uint16_t vpred[2][2];
  std::memcpy(vpred, rows.vpred, sizeof vpred);
  for (size_t r = 0; r < H; r++)
    for (size_t c = 0; c < 2; c++) {
      uint16_t& v = vpred[r & 1][c];
      v = (uint16_t)(v + runOf(r).diff(codeOf(r) + c));
      firsts[2 * r + c] = v;
    }

  // The rows in bands; a value at or above the curve's end (from the split
  // row on, 16 less than the row decoder takes there) is left to the row
  // decoder, which reports it where it meets it.
  const int bands = (int)std::min<size_t>(H, (size_t)(8 * threads));
  std::atomic<bool> outside{false};
  corvid_for_each_unit(bands, threads, [&](int band) {
    const size_t r0 = H * (size_t)band / (size_t)bands, r1 = H * (size_t)(band + 1) / (size_t)bands;
    std::vector<uint16_t> row(W);
    for (size_t r = r0; r < r1 && !outside.load(std::memory_order_relaxed); r++) {
      row[0] = firsts[2 * r];
      row[1] = firsts[2 * r + 1];
      size_t x = 2;
      runOf(r).spans(codeOf(r) + 2, codeOf(r) + W, [&](const uint16_t* d, size_t n) {
        for (size_t e = x + n; x < e; x++, d++) row[x] = (uint16_t)(row[x - 2] + *d);
      });
      const unsigned min = r < split ? 0 : 16, max = r < split ? rows.max : rows.max + 32;
      unsigned short* out = rows.out + r * rows.pitch;
      unsigned high = 0;
      for (size_t i = 0; i < W; i++) {
        const uint16_t h = row[i];
        high |= (unsigned)((uint16_t)(h + min) >= max);
        out[i] = rows.curve[std::min(std::max((int)(int16_t)h, 0), 0x3FFF)];
      }
      if (high) outside = true;
    }
  });
  return !outside.load();
}
