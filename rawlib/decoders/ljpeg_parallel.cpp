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
#include <cstring>
#include <vector>

#include "rawlib/decoders/ljpeg_codec.h"
#include "rawlib/decoders/tile_threads.h"

namespace {

// Code positions a stretch's reader notes at its start, and past its end.
constexpr size_t kSyncCodes = 1024;
// Zero bytes after the unstuffed data, so that a read of 8 bytes at any
// position before the end stays inside the buffer.
constexpr size_t kPad = 16;

// The entropy-coded bytes without their stuffing, up to the first marker
// (the end of the data, for the row decoder: what follows reads as zeros).
void unstuff(const uint8_t* data, size_t size, std::vector<uint8_t>& out) {
  out.resize(size + kPad);
  uint8_t* o = out.data();
  size_t at = 0;
  while (at < size) {
    const void* ff = std::memchr(data + at, 0xFF, size - at);
    const size_t run = ff ? (size_t)(static_cast<const uint8_t*>(ff) - data) - at : size - at;
    std::memcpy(o, data + at, run);
    o += run;
    at += run;
    if (!ff) break;
    if (at + 1 >= size || data[at + 1] != 0) break;  // a marker, or FF at the very end
    *o++ = 0xFF;
    at += 2;
  }
  const size_t used = (size_t)(o - out.data());
  std::memset(o, 0, kPad);
  out.resize(used + kPad);
}

inline uint64_t bits_at(const uint8_t* u, uint64_t pos) {
  return corvid_bits::load_be64(u + (pos >> 3)) << (pos & 7);
}

// One difference at bit position pos (at least 57 bits are read at once);
// false for a category above 16, which the row decoder counts as a data
// error.
inline bool read_diff(const corvid_diff_table::view& v, const uint8_t* u, uint64_t& pos, int& d) {
  const uint64_t w = bits_at(u, pos);
  const unsigned e = v.entries[(size_t)(w >> (64 - v.K))];
  if (!(e & corvid_diff_table::kSlow)) {
    d = corvid_diff_table::value_of_cache(e, w);
    pos += (unsigned)corvid_diff_table::used(e);
    return true;
  }
  // A code longer than the window, or a category the window leaves out:
  // as the row decoder's slow path reads it.
  const corvid_diff_table& t = *v.full;
  const unsigned entry = t.table[1 + (size_t)(w >> (64 - t.L))];
  const int len = std::min((int)(entry >> 8), 32), sym = (int)(entry & 0xFF);
  if (sym > 16) return false;
  pos += (unsigned)len;
  if (sym == 16 && t.dng16) {
    d = -32768;
  } else if (sym == 0) {
    d = 0;
  } else {
    d = corvid_diff_table::extend((unsigned)((w << len) >> (64 - sym)), sym);
    pos += (unsigned)sym;
  }
  return true;
}

// What one stretch's reader found.
struct stretch {
  uint64_t begin = 0, end = 0;      // its bits
  std::vector<uint16_t> diffs;      // every difference read, modulo 2^16
  std::vector<uint64_t> starts;     // positions of its first codes
  std::vector<uint64_t> beyond;     // positions of its codes at and past `end`
  size_t beyond_first = 0;          // the index of beyond[0] among its codes
  size_t complete = 0;              // codes that end at or before the data's end
  bool failed = false;
};

// Reads stretch s: codes from its start (component of code i: (i + phase)
// mod comps) to its end, then kSyncCodes more, or, for the last one, up to
// the end of the data (`bits`) or `most` codes.
void read_stretch(stretch& s, const corvid_diff_table::view* t, int comps, int phase, const uint8_t* u,
                  uint64_t bits, size_t most, bool last) {
  uint64_t pos = s.begin;
  int c = phase % comps;
  s.diffs.reserve((size_t)((s.end - s.begin) / 4) + kSyncCodes);
  const auto one = [&]() -> bool {
    int d;
    if (!read_diff(t[c], u, pos, d)) return false;
    s.diffs.push_back((uint16_t)d);
    if (++c == comps) c = 0;
    return true;
  };
  while (pos < s.end && s.diffs.size() < most) {
    if (s.starts.size() < kSyncCodes) s.starts.push_back(pos);
    if (!one()) {
      s.failed = true;
      return;
    }
  }
  if (last) {
    s.complete = s.diffs.size();
    if (pos > bits) s.complete--;  // the last code read made-up bits
    return;
  }
  s.beyond_first = s.diffs.size();
  for (size_t k = 0; k < kSyncCodes && pos < bits && s.diffs.size() < most; k++) {
    s.beyond.push_back(pos);
    if (!one()) break;  // the next stretch's reader meets it, or the scan fails
  }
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
  const long long period = same_tables(codec, comps) ? 1 : comps;

  std::vector<uint8_t> unstuffed;
  unstuff(data, size, unstuffed);
  const uint8_t* u = unstuffed.data();
  const uint64_t bits = 8 * (uint64_t)(unstuffed.size() - kPad);
  // Stretches long enough that meeting the next one costs little.
  const uint64_t fewest = 16 * 1024 * 8;
  pieces = (int)std::min<uint64_t>((uint64_t)pieces, std::max<uint64_t>(1, bits / fewest));
  if (pieces < 2) return false;

  // Where a stretch starts nobody knows which component its first code
  // belongs to: with tables that differ, every stretch after the first is
  // read once for each.
  const int phases = (int)period;
  const auto unit = [&](int k, int phase) { return k ? (size_t)(1 + (k - 1) * phases + phase) : (size_t)0; };
  std::vector<stretch> read(unit(pieces - 1, phases - 1) + 1);
  for (int k = 0; k < pieces; k++)
    for (int phase = 0; phase < (k ? phases : 1); phase++) {
      stretch& x = read[unit(k, phase)];
      x.begin = bits * (uint64_t)k / (uint64_t)pieces;
      x.end = k + 1 < pieces ? bits * (uint64_t)(k + 1) / (uint64_t)pieces : bits + 1;
    }
  corvid_for_each_unit((int)read.size(), threads, [&](int i) {
    const int k = i ? 1 + (i - 1) / phases : 0, phase = i ? (i - 1) % phases : 0;
    read_stretch(read[(size_t)i], t, comps, phase, u, bits, (size_t)total, k + 1 == pieces);
  });

  // Where each stretch's codes are the scan's: from its code from[k], which
  // is code at[k] of the scan, to its code to[k], as read in s[k].
  std::vector<const stretch*> s((size_t)pieces);
  std::vector<size_t> from((size_t)pieces), to((size_t)pieces);
  std::vector<long long> at((size_t)pieces + 1);
  s[0] = &read[0];
  from[0] = 0;
  at[0] = 0;
  for (int k = 0; k + 1 < pieces; k++) {
    const stretch& a = *s[k];
    if (a.failed || from[k] > a.beyond_first) return false;
    bool met = false;
    for (int phase = 0; phase < phases && !met; phase++) {
      const stretch& b = read[unit(k + 1, phase)];
      size_t i = 0, j = 0;
      while (i < a.beyond.size() && j < b.starts.size()) {
        if (a.beyond[i] < b.starts[j]) {
          i++;
        } else if (b.starts[j] < a.beyond[i]) {
          j++;
        } else {
          const long long code = at[k] + (long long)(a.beyond_first + i - from[k]);
          if ((code - (long long)j - phase) % period == 0) {
            met = true;
            to[k] = a.beyond_first + i;
            from[k + 1] = j;
            s[k + 1] = &b;
            break;
          }
          i++;
          j++;
        }
      }
    }
    if (!met) return false;
    at[k + 1] = at[k] + (long long)(to[k] - from[k]);
    if (at[k + 1] > total) return false;
  }
  const stretch& last = *s[(size_t)pieces - 1];
  if (last.failed) return false;
  if (from[pieces - 1] > last.complete) return false;
  const long long available = at[pieces - 1] + (long long)(last.complete - from[pieces - 1]);
  if (available < total) return false;  // the data end before the scan: the row decoder counts that
  to[pieces - 1] = from[pieces - 1] + (size_t)(total - at[pieces - 1]);
  at[pieces] = total;

  // The difference of code i of the scan.
  const auto diff_at = [&](long long i) -> uint16_t {
    const size_t k = (size_t)(std::upper_bound(at.begin(), at.begin() + pieces, i) - at.begin()) - 1;
    return s[k]->diffs[from[k] + (size_t)(i - at[k])];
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
        const uint16_t* d = s[k]->diffs.data() + from[k] + (size_t)(i - at[k]);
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
