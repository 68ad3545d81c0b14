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
// and the rows along, a band of rows on each thread.
#include "rawlib/decoders/nikon_parallel.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <vector>

#include "rawlib/decoders/bit_readers.h"
#include "rawlib/decoders/tile_threads.h"

namespace {

// Code positions a stretch's reader notes at its start, and past its end.
constexpr size_t kSyncCodes = 4096;
// Codes a stretch's reader may read in all before it has come into step
// with the stream's, beginning again a bit further on after codes that are
// none of the table's.
constexpr size_t kRetryCodes = 8 * kSyncCodes;

// A reader of the stream's bytes that keeps 56 to 63 bits at hand, zero
// bits past the end of the data; bit pos() of the stream is the next one.
struct nef_bits {
  const uint8_t* data;
  size_t size;
  size_t next = 0;  // the first byte not wholly in the cache
  uint64_t cache = 0;
  int count = 0;

  nef_bits(const uint8_t* d, size_t n, uint64_t bit) : data(d), size(n), next((size_t)(bit >> 3)) {
    refill();
    skip((int)(bit & 7));
  }
  uint64_t pos() const { return 8 * (uint64_t)next - (uint64_t)count; }
  __attribute__((always_inline)) void refill() {
    if (next + 8 <= size) {
      // Eight bytes ORed in below the bits at hand; the bits of the byte
      // only partly taken lie beyond the count, and the next top-up ORs
      // the same bits in the same place.
      cache |= corvid_bits::load_be64(data + next) >> count;
      next += (size_t)((63 - count) >> 3);
      count |= 56;
      return;
    }
    refill_end();
  }
  // Byte by byte near the end of the data, zeros past it.
  __attribute__((noinline)) void refill_end() {
    cache &= count ? ~(~uint64_t(0) >> count) : 0;
    while (count <= 56) {
      const uint64_t byte = next < size ? data[next] : 0;
      cache |= byte << (56 - count);
      next++;
      count += 8;
    }
  }
  __attribute__((always_inline)) void skip(int n) {
    cache <<= n;
    count -= n;
  }
};

// One difference; false for bits that start no code of the table (which
// the row decoder reads as a difference of 0 taking no bits).
__attribute__((always_inline)) inline bool read_difference(const corvid_pair_table::view& pairs,
                                                           const unsigned short* table, nef_bits& r, int& d) {
  if (r.count < 32) r.refill();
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
  size_t from = 0, to = 0;       // its bytes
  std::vector<uint16_t> diffs;   // every difference read, modulo 2^16
  std::vector<uint64_t> starts;  // positions of its first codes
  std::vector<uint64_t> beyond;  // positions of its codes at and past its end
  size_t beyond_first = 0;       // the index of beyond[0] among its codes
  size_t complete = 0;           // the last stretch: its codes that end within the data
  bool failed = false;
};

// Reads stretch s's codes to its end and kSyncCodes more (the last one: to
// the end of the data, or `most` codes), noting where its first codes
// start unless it starts on one of the stream's (the first stretch).
// `stored` counts the differences all stretches hold, which may not pass
// `room`: data of very short codes do not make them hold many times the
// image.
void read_codes(stretch& s, const corvid_pair_table::view& pairs, const unsigned short* table, const uint8_t* data,
                size_t size, bool first, bool last, size_t most, std::atomic<size_t>& stored, size_t room) {
  const uint64_t end = 8 * (uint64_t)s.to;
  const uint64_t data_bits = 8 * (uint64_t)size;
  uint64_t begin = 8 * (uint64_t)s.from;
  nef_bits r(data, size, begin);
  size_t taken = 0;  // of the shared room
  const auto take = [&](size_t n) {
    taken += n;
    return stored.fetch_add(n) + n <= room;
  };
  // Room for a code every 12 bits of its own to start with, grown by half
  // when the codes are shorter.
  if (!take(std::min(most, (size_t)(end - begin) / 12 + kSyncCodes))) {
    s.failed = true;
    return;
  }
  s.diffs.reserve(taken);
  int d;
  if (!first) {
    // The scan's own codes hold none that is not the table's: a reader
    // that meets one before its end has not come into step with them, and
    // begins again a bit further on, for a while.
    size_t tried = 0;
    s.starts.reserve(kSyncCodes);
    while (s.starts.size() < kSyncCodes && r.pos() < end) {
      const uint64_t at = r.pos();
      if (read_difference(pairs, table, r, d)) {
        s.starts.push_back(at);
        s.diffs.push_back((uint16_t)d);
        continue;
      }
      tried += s.starts.size() + 1;
      if (++begin >= end || tried > kRetryCodes) {
        s.failed = true;
        return;
      }
      s.starts.clear();
      s.diffs.clear();
      r = nef_bits(data, size, begin);
    }
  }
  while (r.pos() < end && s.diffs.size() < most) {
    if (s.diffs.size() == s.diffs.capacity()) {
      const size_t more = s.diffs.size() / 2 + 1;
      if (!take(more)) {
        s.failed = true;
        return;
      }
      s.diffs.reserve(s.diffs.size() + more);
    }
    if (!read_difference(pairs, table, r, d)) {
      // The last stretch's data may end in bits that start no code.
      s.failed = !last;
      break;
    }
    s.diffs.push_back((uint16_t)d);
  }
  if (last) {
    s.complete = s.diffs.size();
    if (s.complete && r.pos() > data_bits) s.complete--;  // the last code read made-up bits
    return;
  }
  if (r.pos() < end) return;  // the most codes the image can hold
  s.beyond_first = s.diffs.size();
  s.beyond.reserve(kSyncCodes);
  if (!take(kSyncCodes)) {
    s.failed = true;
    return;
  }
  for (size_t k = 0; k < kSyncCodes && r.pos() < data_bits; k++) {
    const uint64_t at = r.pos();
    if (!read_difference(pairs, table, r, d)) break;  // the next reader meets it before, or the stream fails
    s.beyond.push_back(at);
    s.diffs.push_back((uint16_t)d);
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

bool nikon_decode_parallel(const uint8_t* data, size_t size, const unsigned short* table,
                           const corvid_pair_table& pair_table, const nikon_rows_t& rows, int threads,
                           size_t fewest_bytes) {
  const size_t W = rows.width, H = rows.height;
  const size_t total = W * H;
  if (threads < 2 || !data || W < 2 || H < 1 || !table || !rows.curve || !rows.out || rows.pitch < W) return false;
  const corvid_pair_table::view pairs = pair_table.hot();
  if (pairs.K < 1) return false;
  // Stretches long enough that meeting the next one costs little.
  const int pieces = (int)std::min<size_t>((size_t)(4 * threads), size / std::max<size_t>(fewest_bytes, 1));
  if (pieces < 2) return false;
  std::vector<stretch> s((size_t)pieces);
  for (int k = 0; k < pieces; k++) {
    s[(size_t)k].from = size * (size_t)k / (size_t)pieces;
    s[(size_t)k].to = size * (size_t)(k + 1) / (size_t)pieces;
  }
  std::atomic<size_t> stored{0};
  const size_t room = 3 * total + (size_t)pieces * 4 * kSyncCodes;
  corvid_for_each_unit(pieces, threads, [&](int k) {
    read_codes(s[(size_t)k], pairs, table, data, size, k == 0, k + 1 == pieces, total, stored, room);
  });

  // Where each stretch's codes are the stream's: from its code from[k],
  // which is code at[k] of the stream, to its code to[k].
  std::vector<size_t> from((size_t)pieces, 0), to((size_t)pieces, 0);
  std::vector<size_t> at((size_t)pieces + 1, 0);
  for (int k = 0; k + 1 < pieces; k++) {
    const stretch& a = s[(size_t)k];
    const stretch& b = s[(size_t)k + 1];
    if (a.failed || b.failed || from[(size_t)k] > a.beyond_first) return false;
    bool met = false;
    size_t i = 0, j = 0;
    while (i < a.beyond.size() && j < b.starts.size()) {
      if (a.beyond[i] < b.starts[j]) {
        i++;
      } else if (b.starts[j] < a.beyond[i]) {
        j++;
      } else {
        met = true;
        to[(size_t)k] = a.beyond_first + i;
        from[(size_t)k + 1] = j;
        break;
      }
    }
    if (!met) return false;
    at[(size_t)k + 1] = at[(size_t)k] + (to[(size_t)k] - from[(size_t)k]);
    if (at[(size_t)k + 1] > total) return false;
  }
  const stretch& last = s[(size_t)pieces - 1];
  if (last.failed || from[(size_t)pieces - 1] > last.complete) return false;
  if (at[(size_t)pieces - 1] + (last.complete - from[(size_t)pieces - 1]) < total) return false;
  to[(size_t)pieces - 1] = from[(size_t)pieces - 1] + (total - at[(size_t)pieces - 1]);
  at[(size_t)pieces] = total;

  // The difference of code i of the stream.
  const auto diff_at = [&](size_t i) -> uint16_t {
    const size_t k = (size_t)(std::upper_bound(at.begin(), at.begin() + pieces, i) - at.begin()) - 1;
    return s[k].diffs[from[k] + (i - at[k])];
  };
  // The first two values of every row, summed down the rows two apart.
  std::vector<uint16_t> firsts(2 * H);
  uint16_t vpred[2][2];
  std::memcpy(vpred, rows.vpred, sizeof vpred);
  for (size_t r = 0; r < H; r++)
    for (size_t c = 0; c < 2; c++) {
      uint16_t& v = vpred[r & 1][c];
      v = (uint16_t)(v + diff_at(r * W + c));
      firsts[2 * r + c] = v;
    }

  // The rows in bands; a value at or above the curve's end is left to the
  // row decoder, which reports it where it meets it.
  const int bands = (int)std::min<size_t>(H, (size_t)(8 * threads));
  std::atomic<bool> outside{false};
  corvid_for_each_unit(bands, threads, [&](int band) {
    const size_t r0 = H * (size_t)band / (size_t)bands, r1 = H * (size_t)(band + 1) / (size_t)bands;
    std::vector<uint16_t> row(W);
    for (size_t r = r0; r < r1 && !outside.load(std::memory_order_relaxed); r++) {
      row[0] = firsts[2 * r];
      row[1] = firsts[2 * r + 1];
      size_t i = r * W + 2;
      const size_t end = (r + 1) * W;
      size_t k = (size_t)(std::upper_bound(at.begin(), at.begin() + pieces, i) - at.begin()) - 1;
      while (i < end) {
        while (i >= at[k + 1]) k++;
        const size_t stop = std::min(end, at[k + 1]);
        const uint16_t* d = s[k].diffs.data() + from[k] + (i - at[k]);
        const size_t x0 = i - r * W;
        for (size_t x = x0; x < x0 + (stop - i); x++) row[x] = (uint16_t)(row[x - 2] + d[x - x0]);
        i = stop;
      }
      unsigned short* out = rows.out + r * rows.pitch;
      unsigned high = 0;
      for (size_t x = 0; x < W; x++) {
        const uint16_t h = row[x];
        high |= (unsigned)(h >= rows.max);
        out[x] = rows.curve[std::min(std::max((int)(int16_t)h, 0), 0x3FFF)];
      }
      if (high) outside = true;
    }
  });
  return !outside.load();
}
