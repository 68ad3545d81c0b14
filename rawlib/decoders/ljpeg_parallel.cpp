// A lossless-JPEG scan with one entropy-coded stream decoded on several
// threads. A reader that starts anywhere in a stream of Huffman codes finds
// the codes' own boundaries again after a few of them, so the stream's bits
// are cut into stretches, each read on a thread from its start: a
// stretch's reader goes on past its end until the codes it reads meet the
// codes the next stretch's reader found there (the same bit position, read
// with the same component's table), and from that code on the next
// stretch's differences are the scan's own. The differences are kept as
// the row decoder keeps its values, modulo 2^16; with left prediction the
// rows then only need their first groups, summed down the first column,
// and are summed along on the threads, a band of rows each.
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "rawlib/core/large_block.h"
#include "rawlib/decoders/code_sync.h"
#include "rawlib/decoders/ljpeg_codec.h"
#include "rawlib/decoders/tile_threads.h"

namespace {

// Code positions a stretch's reader notes at its start, and past its end.
constexpr size_t kSyncCodes = 4096;
// Codes a stretch's reader may read in all before it has come into step
// with the scan's, beginning again after bad codes.
constexpr size_t kRetryCodes = 8 * kSyncCodes;
// Bytes past a stretch's own that its reader may read to meet the next
// stretch's codes: kSyncCodes codes of at most 48 bits, with room to spare.
constexpr size_t kOverlap = 48 * 1024;
// Zero bytes after unstuffed data, so that the reader's loads of 8 bytes
// up to a code past the end stay inside the buffer.
constexpr size_t kPad = 32;

// The entropy-coded bytes [from, to) without their stuffing, into out (with
// kPad zero bytes after them), up to the first marker (the end of the data,
// for the row decoder: what follows reads as zeros). `own` is where the
// stretch's own bytes end: own_bytes gets their unstuffed count. True when
// a marker ended the bytes before `own`.
bool unstuff(const uint8_t* data, size_t size, size_t from, size_t to, size_t own, uint8_t* out, size_t& used,
             size_t& own_bytes) {
  uint8_t* const start = out;  // room for to - from + kPad, written up to where it is read
  uint8_t* o = start;
  size_t at = from;
  own_bytes = (size_t)-1;
  bool marker = false;
  while (at < to) {
    const size_t stop = at < own ? own : to;
    const void* ff = std::memchr(data + at, 0xFF, stop - at);
    const size_t run = ff ? (size_t)(static_cast<const uint8_t*>(ff) - data) - at : stop - at;
    std::memcpy(o, data + at, run);
    o += run;
    at += run;
    if (at == own && own_bytes == (size_t)-1) own_bytes = (size_t)(o - start);
    if (!ff) continue;
    if (at + 1 >= size || data[at + 1] != 0) {  // a marker, or FF at the very end
      marker = at < own;
      break;
    }
    *o++ = 0xFF;
    at += 2;
    if (at == own && own_bytes == (size_t)-1) own_bytes = (size_t)(o - start);
  }
  if (own_bytes == (size_t)-1) own_bytes = (size_t)(o - start);
  used = (size_t)(o - start);
  std::memset(o, 0, kPad);
  return marker;
}

// The readers of a stretch's plain (unstuffed) bytes keep 56 to 63 bits
// at hand with the family reader's view over its bytes and their zero
// padding: the next bit is bit r.pos(s.bytes) of the bytes.
using plain_bits = corvid_bits::bit_view<>;

// What read_diff found.
enum diff_read { kDiff, kBadCategory, kNoCode };

// One difference from a topped-up reader. A category above 16 the row
// decoder counts as a data error; bits that start no code of the table
// (the all-ones codes it leaves out, or the ones that pad the data before
// a marker) take no bits there, so that a reader that met them would read
// the same nothing for ever.
__attribute__((always_inline)) inline diff_read read_diff(const corvid_diff_table::view& v, plain_bits& r, int& d) {
  r.top_up();
  const unsigned e = v.entries[(size_t)(r.cache >> (64 - v.K))];
  if (__builtin_expect(!(e & corvid_diff_table::kSlow) && e, 1)) {
    d = corvid_diff_table::value_of_cache(e, r.cache);
    r.skip(corvid_diff_table::used(e));
    return kDiff;
  }
  // A code longer than the window, or a category the window leaves out:
  // as the row decoder's slow path reads it (at most 48 bits).
  const corvid_diff_table& t = *v.full;
  const unsigned entry = t.table[1 + (size_t)(r.cache >> (64 - t.L))];
  const int len = std::min((int)(entry >> 8), 32), sym = (int)(entry & 0xFF);
  if (len == 0) return kNoCode;
  if (sym > 16) return kBadCategory;
  const uint64_t w = r.cache;
  r.skip(len);
  if (sym == 16 && t.dng16) {
    d = -32768;
  } else if (sym == 0) {
    d = 0;
  } else {
    d = corvid_diff_table::extend((unsigned)((w << len) >> (64 - sym)), sym);
    r.skip(sym);
  }
  return kDiff;
}

// One stretch: its bytes of the scan, and what its reader found there.
// Positions are bits of its own unstuffed bytes.
struct stretch {
  size_t from = 0, to = 0;        // its bytes of the scan
  uint8_t* bytes = nullptr;       // they and up to kOverlap more, unstuffed, and kPad zeros
  uint64_t end = 0;               // bits of its own bytes
  uint64_t bits = 0;              // bits of `bytes`
  uint16_t* diffs = nullptr;      // every difference read, modulo 2^16
  uint16_t* given = nullptr;      // its room for differences in the scan's block
  size_t diff_room = 0;           // of `given`
  std::unique_ptr<uint16_t[]> grown;  // `diffs` once they outgrew their room
  long long taken = 0;                // of the shared budget, for its room
  size_t count = 0;                   // of diffs
  std::vector<uint64_t> starts;   // positions of its first codes
  std::vector<uint64_t> beyond;   // positions of its codes at and past `end`, less `end`
  size_t beyond_first = 0;        // the index of beyond[0] among its codes
  size_t complete = 0;            // codes that end at or before the data's end
  bool ends = false;              // the data end among its own bytes
  bool failed = false;
};

// The view of stretch s's bytes from bit `bit` on.
plain_bits stretch_bits(const stretch& s, uint64_t bit) {
  return plain_bits::at(s.bytes, (size_t)(s.bits >> 3) + kPad, bit);
}

// Where the bytes stretch s reads end: the data's end for the last one,
// else kOverlap past its own.
size_t stretch_reach(const stretch& s, size_t size, bool last) {
  return last ? size : std::min(size, s.to + kOverlap);
}

// Stretch s's bytes unstuffed; a marker among its own bytes ends the data
// and makes it the last.
void unstuff_stretch(stretch& s, const uint8_t* data, size_t size, bool last) {
  s.ends = last;
  size_t own = 0, used = 0;
  if (unstuff(data, size, s.from, stretch_reach(s, size, last), s.to, s.bytes, used, own)) s.ends = true;
  s.bits = 8 * (uint64_t)used;
  s.end = s.ends ? s.bits + 1 : 8 * (uint64_t)own;
}

// Reads stretch s's codes from bit `start`, the first with component c0
// (then in turn), to its end and kSyncCodes more, or, for the last one, up
// to the end of the data, at most `most` codes. A reader that does not
// start on a code known to be the scan's (`note_starts`) notes the
// positions of its first kSyncCodes codes, where the reader before it is to
// meet it. Its room for differences comes out of `budget` when one is
// given, shared by all stretches, so that data of very short codes cannot
// make them hold many times the image; a stretch that finds none left
// fails. What an earlier reading of s took from it is given back first.
void read_codes(stretch& s, const corvid_diff_table::view* t, int comps, size_t most,
                std::atomic<long long>* budget, uint64_t start, int c0, bool note_starts) {
  if (budget) budget->fetch_add(s.taken);
  s.taken = 0;
  s.failed = false;
  s.count = s.complete = s.beyond_first = 0;
  s.starts.clear();
  s.beyond.clear();
  const bool last = s.ends;
  plain_bits r = stretch_bits(s, start);
  int c = c0;
  // Room for a code every 8 bits of its own and the codes past them, grown
  // when the codes are shorter.
  const uint64_t span = std::min(s.end, s.bits) - std::min(start, std::min(s.end, s.bits));
  size_t room = std::min<size_t>(most, (size_t)(span / 8) + kSyncCodes + 64);
  if (budget) {
    s.taken = (long long)room;
    if (budget->fetch_sub((long long)room) < (long long)room) {
      s.failed = true;
      return;
    }
  }
  if (room > s.diff_room) {
    s.grown.reset(new uint16_t[room]);
    s.diffs = s.grown.get();
  } else {
    s.diffs = s.given;
  }
  size_t i = 0;
  const auto grow = [&]() -> bool {
    const size_t more = std::min<size_t>(most, 2 * room);
    if (more == room) return false;
    if (budget) {
      s.taken += (long long)(more - room);
      if (budget->fetch_sub((long long)(more - room)) < (long long)(more - room)) return false;
    }
    uint16_t* wider = new uint16_t[more];
    std::memcpy(wider, s.diffs, room * sizeof *wider);
    s.grown.reset(wider);
    s.diffs = wider;
    room = more;
    return true;
  };
  int d;
  // A code not read: the end of the last stretch's codes where its data end
  // with bits that start no code (whether its codes before them are enough
  // is the scan's to say), else a failure.
  const auto stop = [&](diff_read got) {
    if (last && got == kNoCode) {
      s.count = s.complete = i;
      if (i && r.pos(s.bytes) > s.bits) s.complete--;
    } else {
      s.failed = true;
    }
  };
  // The first codes with their positions, then the rest. The scan's own
  // codes hold no bad code: a reader that meets one before its end has not
  // come into step with them, and begins again a bit further on, for a
  // while (the last stretch's data may end so, and it stops there).
  if (note_starts) {
    s.starts.reserve(kSyncCodes);
    uint64_t begin = start;
    size_t tried = 0;
    for (uint64_t pos; (pos = r.pos(s.bytes)) < s.end && i < most && i < kSyncCodes;) {
      s.starts.push_back(pos);
      const diff_read got = read_diff(t[c], r, d);
      if (got != kDiff) {
        tried += i + 1;
        if (last || ++begin >= s.end || tried > kRetryCodes) return stop(got);
        s.starts.clear();
        i = 0;
        c = c0;
        r = stretch_bits(s, begin);
        continue;
      }
      s.diffs[i++] = (uint16_t)d;
      if (++c == comps) c = 0;
    }
  }
  uint16_t* out = s.diffs;
  while (r.pos(s.bytes) < s.end && i < most) {
    if (__builtin_expect(i == room, 0)) {
      if (!grow()) {
        s.failed = true;
        return;
      }
      out = s.diffs;
    }
    const diff_read got = read_diff(t[c], r, d);
    if (__builtin_expect(got != kDiff, 0)) return stop(got);
    out[i++] = (uint16_t)d;
    if (++c == comps) c = 0;
  }
  s.count = i;
  if (last) {
    s.complete = i;
    if (i && r.pos(s.bytes) > s.bits) s.complete--;  // the last code read made-up bits
    return;
  }
  // Codes past its end only when its own codes took it there (not the
  // most the scan can hold).
  if (r.pos(s.bytes) < s.end) return;
  s.beyond_first = i;
  for (size_t k = 0; k < kSyncCodes && r.pos(s.bytes) < s.bits && i < most; k++) {
    if (i == room && !grow()) break;
    s.beyond.push_back(r.pos(s.bytes) - s.end);
    if (read_diff(t[c], r, d) != kDiff) break;  // the next stretch's reader meets it, or the scan fails
    s.diffs[i++] = (uint16_t)d;
    if (++c == comps) c = 0;
  }
  s.count = i;
}

// Whether the tables of all the components decode the same.
bool same_tables(const ljpeg_codec& codec, int comps) {
  const corvid_diff_table* first = codec.diff_table(0);
  for (int c = 1; c < comps; c++) {
    const corvid_diff_table* t = codec.diff_table(c);
    if (t == first) continue;
    if (t->L != first->L || t->K != first->K || t->dng16 != first->dng16 || t->entries != first->entries ||
        !std::equal(t->table, t->table + 1 + ((size_t)1 << t->L), first->table))
      return false;
  }
  return true;
}

}  // namespace

bool ljpeg_decode_rows_parallel(const ljpeg_scan& scan, const uint8_t* data, size_t size, ljpeg_row_sink sink,
                                void* ctx, const ljpeg_codec* prepared, int threads, int pieces) {
  const int comps = scan.components;
  const long long n = (long long)scan.row_values();
  const long long total = n * scan.lines;
  if (threads < 2 || pieces < 2 || scan.extra_luma || comps < 1 || comps > 6 || scan.lines < 1 || n < 1 ||
      (scan.predictor != 1 && scan.lines > 1) || scan.precision < 1 || scan.precision > 16)
    return false;
  // The predictors restart at the first row only.
  const long long interval = scan.restart_interval;
  if (interval && (long long)(scan.lines - 1) * scan.line_width >= interval) return false;
  ljpeg_codec codec;
  if (prepared && prepared->fits(scan))
    codec.share(scan, *prepared);
  else
    codec.start(scan);
  if (!codec.has_tables()) return false;
  corvid_diff_table::view t[6];
  for (int c = 0; c < comps; c++) {
    t[c] = codec.diff_table(c)->hot();
    if (t[c].K == 0) return false;
  }
  // With one table for all, any code may be met in any component.
  const long long period = same_tables(codec, comps) ? 1 : comps;

  // Stretches long enough that meeting the next one costs little; each
  // starts on a byte that no FF comes before, so stuffing never straddles
  // two of them.
  const size_t fewest = 1024;
  pieces = (int)std::min<size_t>((size_t)pieces, size / fewest);
  if (pieces < 2) return false;
  std::vector<stretch> s((size_t)pieces);
  for (int k = 1; k < pieces; k++) {
    size_t b = size * (size_t)k / (size_t)pieces;
    while (b < size && data[b - 1] == 0xFF) b++;
    if (b <= s[k - 1].from || b >= size) return false;
    s[k].from = s[k - 1].to = b;
  }
  s[pieces - 1].to = size;
  // Every stretch's unstuffed bytes and first room for its differences lie
  // in two blocks of the scan's, of huge pages where the system has them:
  // tens of megabytes touched for the first time cost far fewer faults so.
  size_t byte_total = 0, diff_total = 0;
  for (int k = 0; k < pieces; k++) {
    const size_t reach = stretch_reach(s[(size_t)k], size, k + 1 == pieces) - s[(size_t)k].from;
    byte_total += reach + kPad;
    diff_total += std::min<size_t>((size_t)total, reach + kSyncCodes + 64);
  }
  const std::unique_ptr<uint8_t, corvid_block_release> byte_block(
      static_cast<uint8_t*>(corvid_large_block(byte_total)));
  const std::unique_ptr<uint16_t, corvid_block_release> diff_block(
      static_cast<uint16_t*>(corvid_large_block(diff_total * sizeof(uint16_t))));
  if (!byte_block || !diff_block) return false;
  {
    uint8_t* b = byte_block.get();
    uint16_t* d = diff_block.get();
    for (int k = 0; k < pieces; k++) {
      stretch& st = s[(size_t)k];
      const size_t reach = stretch_reach(st, size, k + 1 == pieces) - st.from;
      st.bytes = b;
      b += reach + kPad;
      st.given = d;
      st.diff_room = std::min<size_t>((size_t)total, reach + kSyncCodes + 64);
      d += st.diff_room;
    }
  }
  std::atomic<long long> budget{std::max(2 * total, (long long)size) +
                                 (long long)pieces * (long long)(2 * kSyncCodes + 64)};
  corvid_for_each_unit(pieces, threads, [&](int k) {
    unstuff_stretch(s[k], data, size, k + 1 == pieces);
    read_codes(s[k], t, comps, (size_t)total, &budget, 0, 0, k > 0);
  });

  // Where each stretch's codes are the scan's: from its code from[k], which
  // is code at[k] of the scan, to its code to[k]. A stretch's reader meets
  // the next one's where both find a code at the same bit, of the same
  // component (a reader that began with the wrong one slips into the right
  // one where its codes run through the scan's in step again).
  std::vector<size_t> from((size_t)pieces), to((size_t)pieces);
  std::vector<long long> at((size_t)pieces + 1);
  from[0] = 0;
  at[0] = 0;
  for (int k = 0; k < pieces; k++)  // stretches after the end of the data count for nothing
    if (s[k].ends) {
      pieces = k + 1;
      break;
    }
  for (int k = 0; k + 1 < pieces; k++) {
    const stretch& a = s[k];
    stretch& b = s[k + 1];
    if (a.failed || from[k] > a.beyond_first) return false;
    size_t i = 0, j = 0;
    const bool met = !b.failed && first_shared_code(
                                      a.beyond, b.starts,
                                      [&](size_t ai, size_t bj) {
                                        const long long code = at[k] + (long long)(a.beyond_first + ai - from[k]);
                                        return (code - (long long)bj) % period == 0;
                                      },
                                      i, j);
    if (met) {
      to[k] = a.beyond_first + i;
      from[k + 1] = j;
    } else {
      // The next reader did not come into step with the scan's codes within
      // its first ones (or took a code of the wrong component's table for a
      // bad one, or ran out of the shared room on codes that are not the
      // scan's): it reads again from this stretch's first code past its
      // end, which is the scan's own, with that code's component. Those
      // codes are the scan's, no more than it has left: their room is not
      // the shared one's.
      if (a.beyond.empty()) return false;
      const long long code = at[k] + (long long)(a.beyond_first - from[k]);
      if (code > total) return false;
      budget.fetch_add(b.taken);
      b.taken = 0;
      read_codes(b, t, comps, (size_t)(total - code) + kSyncCodes, nullptr, a.beyond[0], (int)(code % comps),
                 false);
      if (b.failed) return false;
      to[k] = a.beyond_first;
      from[k + 1] = 0;
    }
    at[k + 1] = at[k] + (long long)(to[k] - from[k]);
    if (at[k + 1] > total) return false;
  }
  const stretch& last = s[(size_t)pieces - 1];
  if (last.failed) return false;
  if (from[pieces - 1] > last.complete) return false;
  const long long available = at[pieces - 1] + (long long)(last.complete - from[pieces - 1]);
  if (available < total) return false;  // the data end before the scan: the row decoder counts that
  to[pieces - 1] = from[pieces - 1] + (size_t)(total - at[pieces - 1]);
  at[pieces] = total;

  // The difference of code i of the scan.
  const auto diff_at = [&](long long i) -> uint16_t {
    const size_t k = (size_t)(std::upper_bound(at.begin(), at.begin() + pieces, i) - at.begin()) - 1;
    return s[k].diffs[from[k] + (size_t)(i - at[k])];
  };
  // The first group of every row, summed down the first column.
  std::vector<uint16_t> firsts((size_t)scan.lines * comps);
  uint16_t pred[6];
  for (int c = 0; c < comps; c++) pred[c] = (uint16_t)(scan.restarts_at(0) ? 1 << (scan.precision - 1) : 0);
  for (int r = 0; r < scan.lines; r++)
    for (int c = 0; c < comps; c++) {
      pred[c] = (uint16_t)(pred[c] + diff_at((long long)r * n + c));
      firsts[(size_t)r * comps + c] = pred[c];
    }

  // The rows in bands; a value wider than the precision is a data error.
  const int bands = std::min(scan.lines, 8 * threads);
  std::vector<char> wide((size_t)bands, 0);
  corvid_for_each_unit(bands, threads, [&](int band) {
    const int r0 = (int)((long long)scan.lines * band / bands), r1 = (int)((long long)scan.lines * (band + 1) / bands);
    std::vector<uint16_t> row((size_t)n);
    unsigned any = 0;
    for (int r = r0; r < r1; r++) {
      for (int c = 0; c < comps; c++) row[(size_t)c] = firsts[(size_t)r * comps + c];
      // The row's differences, stretch by stretch.
      long long i = (long long)r * n + comps;
      const long long end = (long long)(r + 1) * n;
      size_t k = (size_t)(std::upper_bound(at.begin(), at.begin() + pieces, i) - at.begin()) - 1;
      uint16_t* out = row.data();
      while (i < end) {
        while (i >= at[k + 1]) k++;
        const long long stop = std::min(end, at[k + 1]);
        const uint16_t* d = s[k].diffs + from[k] + (size_t)(i - at[k]);
        const long long x0 = i - (long long)r * n;
        for (long long x = x0; x < x0 + (stop - i); x++) out[x] = (uint16_t)(out[x - comps] + d[x - x0]);
        i = stop;
      }
      for (long long x = 0; x < n; x++) any |= out[x];
      if (any >> scan.precision) {
        wide[(size_t)band] = 1;
        return;
      }
      sink(ctx, r, out);
    }
  });
  for (char w : wide)
    if (w) return false;
  return true;
}
