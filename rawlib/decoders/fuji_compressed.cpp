// Fujifilm compressed raw data, X-Trans and Bayer, lossless and lossy. The
// image is cut into vertical strips of 768 samples, each coded on its own
// as lines of six sensor rows; every line is a set of colour lines
// predicted from the lines above and coded with a gradient-adaptive
// Golomb-style code. Strips are independent: the overridable strip loop
// may run them on several threads, so a strip keeps all of its state in
// its own block, allocates through the locked tracked allocator and reads
// the shared stream only between its lock and unlock. The strip codec
// itself (fuji_decode_strip_lines) knows nothing of files: it reads a
// strip's bytes through its block's bit reader and writes a bounded view,
// so it also runs over bytes in memory (fuji_decode_strip_bytes).
#include "rawlib/decoders/fuji_compressed.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/core/cpu_features.h"
#include "rawlib/decoders/bit_readers.h"
#include "rawlib/decoders/tile_threads.h"

namespace {

unsigned be16(const uint8_t* p) {
  return (unsigned)p[0] << 8 | p[1];
}
unsigned be32(const uint8_t* p) {
  return (unsigned)p[0] << 24 | (unsigned)p[1] << 16 | (unsigned)p[2] << 8 | p[3];
}

// Holds the stream's exclusive lock for one seek-and-read.
class stream_lock {
 public:
  explicit stream_lock(Corvid_abstract_datastream* s) : s_(s) { s_->lock(); }
  ~stream_lock() { s_->unlock(); }
  stream_lock(const stream_lock&) = delete;
  stream_lock& operator=(const stream_lock&) = delete;

 private:
  Corvid_abstract_datastream* s_;
};

// Quantiser over every difference -max_value..max_value; points holds
// q_base, t1, t2, t3 and max_value.
void setup_qlut(int8_t* table, const int* points) {
  const int q = points[0], t1 = points[1], t2 = points[2], t3 = points[3], max = points[4];
  for (int v = -max; v <= max; v++) {
    int8_t level;
    if (v <= -t3)
      level = -4;
    else if (v <= -t2)
      level = -3;
    else if (v <= -t1)
      level = -2;
    else if (v < -q)
      level = -1;
    else if (v <= q)
      level = 0;
    else if (v < t1)
      level = 1;
    else if (v < t2)
      level = 2;
    else if (v < t3)
      level = 3;
    else
      level = 4;
    table[v + max] = level;
  }
}

void set_code_sizes(fuji_quant_table& t, int max_value) {
  const int step = 2 * t.q_base + 1;
  t.total_values = (max_value + 2 * t.q_base) / step + 1;
  t.raw_bits = std::max(1, corvid_bit_length((unsigned)(t.total_values - 1)));
}

// The main table for quantisation base q, in the table space entry 0 has.
void init_main_qtable(fuji_compressed_params* params, unsigned char q) {
  fuji_quant_table& t = params->q_tables[0];
  const int max = params->max_value;
  int points[5] = {q, 0, 0, 0, max};
  points[1] = (3 * q + 18 <= max && 3 * q + 18 > q) ? 3 * q + 18 : q + 1;
  points[2] = (5 * q + 67 <= max && 5 * q + 67 >= points[1]) ? 5 * q + 67 : points[1];
  points[3] = (7 * q + 276 <= max && 7 * q + 276 >= points[2]) ? 7 * q + 276 : points[2];
  setup_qlut(t.table, points);
  t.q_base = q;
  t.max_grad = 0;
  t.grad_mult = 9;
  set_code_sizes(t, max);
  params->max_bits = 4 * corvid_bit_length((unsigned)max);
}

int initial_grad(int total_values) {
  return total_values < 96 ? 2 : (total_values + 32) >> 6;
}

void init_main_grads(const fuji_compressed_params* params, fuji_compressed_block* info) {
  const int v = initial_grad(params->q_tables[0].total_values);
  for (int s = 0; s < 3; s++)
    for (int j = 0; j < kFujiMainGrads; j++) {
      info->even_grads[s].main[j] = {v, 1};
      info->odd_grads[s].main[j] = {v, 1};
    }
}

void init_lossy_grads(const fuji_compressed_params* params, fuji_compressed_block* info) {
  for (int k = 0; k < 3; k++) {
    const int v = initial_grad(params->q_tables[k + 1].total_values);
    for (int s = 0; s < 3; s++)
      for (int j = 0; j < kFujiLossyGrads; j++) {
        info->even_grads[s].lossy[k][j] = {v, 1};
        info->odd_grads[s].lossy[k][j] = {v, 1};
      }
  }
}

// ---- bit reader ----

// Reads the strip's next block into buf. Past the strip's data one zero
// byte stands in; false after it. A strip held in memory has no stream:
// its bytes are the first span, and only the stand-in follows.
bool read_block(fuji_compressed_block* info) {
  info->buf_file_offset += info->buf_fill;
  int got = 0;
  if (info->bytes_left && info->stream) {
    const unsigned want = std::min(info->bytes_left, kFujiBufferSize);
    stream_lock hold(info->stream);
    info->stream->seek(info->buf_file_offset, SEEK_SET);
    got = info->stream->read(info->buf, 1, want);
    info->read_end = corvid_read_end_t{info->stream->tell(), info->stream->eof() != 0};
  }
  if (got <= 0) {
    if (info->zero_fill_left <= 0) return false;
    const int n = std::min(info->zero_fill_left, (int)kFujiBufferSize);
    memset(info->buf, 0, (size_t)n);
    info->zero_fill_left -= n;
    info->buf_fill = n;  // the stand-in bytes; nothing more is read from the file
    return true;
  }
  info->buf_fill = got;
  info->bytes_left -= (unsigned)got;
  return true;
}

bool next_strip_block(corvid_bits::byte_span& span, void* ctx) {
  fuji_compressed_block* info = static_cast<fuji_compressed_block*>(ctx);
  if (!read_block(info)) return false;
  span.p = info->buf;
  span.end = info->buf + info->buf_fill;
  return true;
}

// The strip's bit reader, kept in the strip's block between lines.
using strip_bits = corvid_bits::msb_bits<corvid_bits::be_bytes>;

[[noreturn]] __attribute__((noinline, cold)) void data_ends_inside_line() {
  corvid_fail(CORVID_EXC_END_OF_DATA, -1, "compressed RAF: strip data ends inside a line");
}

[[noreturn]] __attribute__((noinline, cold)) void code_past_end() {
  corvid_fail(CORVID_EXC_END_OF_DATA, -1, "compressed RAF: code past the end of the strip");
}

// The bits of one pass: the strip's reader copied into a small value, so
// that its state lives in registers while the samples decode, and stored
// back at the pass's end (a pass that throws ends the strip: nothing is
// stored then). The slow steps take and return the value rather than its
// address, so nothing keeps it out of registers.
//
// While eight bytes of the span are in hand a refill appends as many whole
// bytes as fit with one load, with no test of the end of the data; near the
// span's end bytes come one at a time, and the next span (the file's next
// block, then the stand-in zero byte) is fetched only when a read needs its
// bits. The decoding ends as soon as the last bit of the stand-in byte is
// consumed or a read needs bits past it: a read that needs them throws, and
// as the pending bits run out only near the end, one test of `count` after
// each code finds the other case.
struct line_bits : corvid_bits::bit_view<corvid_bits::be_load, corvid_bits::zeros_below> {
  // cache: pending bits at the top, every bit after the first `count` zero;
  // count: 0 to 63.
  static line_bits of(const fuji_compressed_block* info) { return {bit_view::of(info->bits)}; }
  void store(fuji_compressed_block* info) const { close(info->bits); }

  // At least n (at most 32) bits pending.
  __attribute__((always_inline)) void need(fuji_compressed_block* info, int n) {
    if (__builtin_expect(count < n, 0)) {
      if (has8())
        fill8();
      else
        *this = need_slow(*this, info, n);
    }
  }
  // The next k (0 to 15) bits, with no branch on k: the cache shifted right
  // by 64 - k in two steps gives 0 for k = 0.
  __attribute__((always_inline)) int low_bits(fuji_compressed_block* info, int k) {
    need(info, k);
    const int v = (int)((cache >> 1) >> (63 - k));
    skip(k);
    return v;
  }
  // The next n (1 to 16) bits.
  __attribute__((always_inline)) int bits(fuji_compressed_block* info, int n) {
    need(info, n);
    const int v = (int)peek(n);
    skip(n);
    return v;
  }
  // Zero bits up to the first one bit (which is consumed): one count of
  // leading zeros while the one bit is pending. Runs from 2^24 bits on decode
  // alike, so longer ones are not counted further.
  __attribute__((always_inline)) int zeros(fuji_compressed_block* info) {
    int z;
    if (__builtin_expect(cache != 0, 1)) {
      z = __builtin_clzll(cache);
      cache = (cache << z) << 1;  // z + 1 may be 64
      count -= z + 1;
    } else {
      *this = zeros_slow(*this, info, z);
    }
    return z;
  }
  // Every bit consumed, the stand-in byte's too: the data ended inside the
  // line.
  __attribute__((always_inline)) void check(const fuji_compressed_block* info) const {
    if (__builtin_expect(count <= 0, 0) && info->zero_fill_left <= 0 && p >= end) data_ends_inside_line();
  }

  // The span's next bytes, one at a time while they fit.
  void fill_bytes() {
    while (count <= 55 && p < end) {
      cache |= (uint64_t)*p++ << (56 - count);
      count += 8;
    }
  }
  // The next span, once this one is used up; false when the data hold no
  // more.
  bool next_span(fuji_compressed_block* info) {
    strip_bits& b = info->bits;
    if (b.ended) return false;
    b.src.p = p;
    b.src.end = end;
    if (!b.src.more()) {
      b.ended = true;
      return false;
    }
    p = b.src.p;
    end = b.src.end;
    return true;
  }
  static __attribute__((noinline)) line_bits need_slow(line_bits r, fuji_compressed_block* info, int n) {
    while (r.count < n) {
      if (r.p < r.end)
        r.fill_bytes();
      else if (!r.next_span(info))
        data_ends_inside_line();
    }
    return r;
  }
  static __attribute__((noinline)) line_bits zeros_slow(line_bits r, fuji_compressed_block* info, int& run) {
    uint32_t z = 0;
    for (;;) {
      if (r.cache) {
        const int lead = __builtin_clzll(r.cache);
        r.cache = (r.cache << lead) << 1;
        r.count -= lead + 1;
        z += (uint32_t)lead;
        break;
      }
      z = std::min<uint32_t>(z + (uint32_t)r.count, 1u << 25);
      r.count = 0;
      if (r.has8())
        r.fill8();
      else if (r.p < r.end)
        r.fill_bytes();
      else if (!r.next_span(info))
        code_past_end();
    }
    run = (int)std::min<uint32_t>(z, 1u << 24);
    return r;
  }
};

// ---- samples ----

// The smallest k of 1..15 with count << k at least sum (15 when none is),
// 0 when count already is: from the two bit lengths, as count << k has the
// bit length of sum and is below it by less than one doubling; with no
// branch. count is at least 1 and sum at least 0.
inline int code_length(int sum, int count) {
  int k = __builtin_clz((unsigned)count) - __builtin_clz((unsigned)sum | 1u);
  k = k < 0 ? 0 : k;
  k += ((uint64_t)(unsigned)count << k) < (uint64_t)(unsigned)sum;
  return k > 15 ? 15 : k;
}

inline int abs_diff(int a, int b) {
  return a > b ? a - b : b - a;
}

// One quantiser with what its samples need at hand: the table indexed by
// the difference itself, the escape threshold and the reconstruction.
struct quant_consts {
  const int8_t* q;  // q[d] for d in -max_value..max_value
  int grad_mult;
  int q_base;
  int step;       // 2 q_base + 1
  int total;      // quantised levels
  int raw_bits;   // width of an escape code
  int escape_at;  // zero runs from here on announce an escape code
  int wrap;       // step x total
  int max_grad;
};

// What every sample of a line needs: the quantisers' constants, the strip's
// block (for the reader's slow steps) and the statistics' limit.
struct line_consts {
  fuji_compressed_block* info;
  quant_consts t[4];
  int max_value;
  int count_limit;
  int lossy_from;  // tables 1..lossy_from may be chosen (0: the main one only)
};

// The table a sample uses: the main one, or a lossy one for small activity
// on a lossy line; lines of quantisation base 0 (every lossless one) have
// the main table only.
// Selects rather than branches: the activity changes from sample to sample.
template <bool MainOnly>
inline int table_of(const line_consts& c, int activity) {
  if (MainOnly) return 0;
  int which = 0;
  which = ((c.lossy_from > 2) & (activity <= c.t[3].max_grad)) ? 3 : which;
  which = ((c.lossy_from > 1) & (activity <= c.t[2].max_grad)) ? 2 : which;
  which = ((c.lossy_from > 0) & (activity <= c.t[1].max_grad)) ? 1 : which;
  return which;
}

// A sample past the range after a step of a line of quantisation base 0:
// wrapped once by the levels, then clamped.
__attribute__((noinline)) int wrap_main(int value, int total, int max_value) {
  value = value < 0 ? value + total : value - total;
  return value < 0 ? 0 : std::min(value, max_value);
}

// The decoding state a pass keeps in registers: the reader and the count of
// codes outside their table.
struct pass_state {
  line_bits r;
  int errors;
};

// Reads one code and reconstructs the sample from the shifted prediction.
// The gradient of the context is g; the main table's statistics hold 41
// entries and its gradients stay within -40..40.
template <bool MainOnly>
__attribute__((always_inline)) inline int decode_sample(const line_consts& c, pass_state& st, int which,
                                                        fuji_grad_set& set, int pred, int g) {
  const quant_consts& t = c.t[MainOnly ? 0 : which];
  const int index = g < 0 ? -g : g;
  fuji_grad_stat* stat = &set.main[index];
  if (!MainOnly) {  // the entry of a lossy table, chosen by a select
    fuji_grad_stat* lossy = &set.lossy[which ? which - 1 : 0][std::min(index, kFujiLossyGrads - 1)];
    stat = which ? lossy : stat;
  }
  fuji_grad_stat& s = *stat;
  line_bits& r = st.r;
  r.refill();  // one load while eight bytes are in hand; the reads top up on their own when it could not
  const int z = r.zeros(c.info);
  int sum = s.sum, count = s.count;
  int code;
  if (__builtin_expect(z < t.escape_at, 1)) {
    const int k = code_length(sum, count);
    code = z << k | r.low_bits(c.info, k);
  } else {
    code = r.bits(c.info, t.raw_bits) + 1;
  }
  r.check(c.info);
  st.errors += (unsigned)code >= (unsigned)t.total;
  sum += (code + 1) >> 1;  // the magnitude of the difference
  const int halve = count == c.count_limit;  // a shift, not a branch taken once in 32 uses
  sum >>= halve;
  count >>= halve;
  s.sum = sum;
  s.count = count + 1;
  const int sign = g >> 31;  // contexts below 0 flip the difference
  int e = (code >> 1) ^ -(code & 1);  // odd codes are the negative differences
  e = (e ^ sign) - sign;
  if (MainOnly) {
    const int value = pred + e;
    if (__builtin_expect((unsigned)value > (unsigned)c.max_value, 0))
      return wrap_main(value, t.total, c.max_value);
    return value;
  }
  int value = pred + e * t.step;
  if (value < -t.q_base)
    value += t.wrap;
  else if (value > t.q_base + c.max_value)
    value -= t.wrap;
  return value < 0 ? 0 : std::min(value, c.max_value);
}

// Prediction of an even position from the line above (b, c, d) and the line
// two above (f): the four weighted, less the neighbour across the strongest
// edge (f when no edge is strictly the strongest).
inline int even_prediction(int b, int c, int d, int f) {
  const int cb = abs_diff(c, b), db = abs_diff(d, b), fb = abs_diff(f, b);
  // Masks rather than branches: which edge is the strongest changes from
  // sample to sample and cannot be predicted. At most one mask is set.
  const int c_out = -(int)((cb > db) & (cb > fb));
  const int d_out = -(int)((db > cb) & (db > fb));
  const int left_out = f ^ ((c ^ f) & c_out) ^ ((d ^ f) & d_out);
  return c + 2 * b + d + f - left_out;
}

// A slot being decoded with the slots one and two above it; slot index i
// holds position i - 1. With Stride above 0 the slots lie Stride samples
// apart in one block, so the rows above are reached from the slot's own
// pointer.
template <int Stride>
struct slot_rows {
  uint16_t* line;
  const uint16_t* up_row;
  const uint16_t* up2_row;
  int up(int i) const { return Stride ? line[i - Stride] : up_row[i]; }
  int up2(int i) const { return Stride ? line[i - 2 * Stride] : up2_row[i]; }
};

template <bool MainOnly, int S>
__attribute__((always_inline)) inline void even_sample(const line_consts& k, pass_state& st, const slot_rows<S>& s,
                                                       int pos, fuji_grad_set& set) {
  const int i = pos + 1;
  const int b = s.up(i), c = s.up(i - 1), d = s.up(i + 1), f = s.up2(i);
  const int which = table_of<MainOnly>(k, abs_diff(f, b) + abs_diff(c, b));
  const quant_consts& t = k.t[MainOnly ? 0 : which];
  const int mult = MainOnly ? 9 : t.grad_mult;  // the main table's weight is 9
  const int g = t.q[b - f] * mult + t.q[c - b];
  s.line[i] = (uint16_t)decode_sample<MainOnly>(k, st, which, set, even_prediction(b, c, d, f) >> 2, g);
}

template <int S>
inline void even_interpolated(const slot_rows<S>& s, int pos) {
  const int i = pos + 1;
  s.line[i] = (uint16_t)(even_prediction(s.up(i), s.up(i - 1), s.up(i + 1), s.up2(i)) >> 2);
}

template <bool MainOnly, int S>
__attribute__((always_inline)) inline void odd_sample(const line_consts& k, pass_state& st, const slot_rows<S>& s,
                                                      int pos, fuji_grad_set& set) {
  const int i = pos + 1;
  const int a = s.line[i - 1], rt = s.line[i + 1], b = s.up(i), c = s.up(i - 1), d = s.up(i + 1);
  const int which = table_of<MainOnly>(k, abs_diff(b, c) + abs_diff(c, a));
  const quant_consts& t = k.t[MainOnly ? 0 : which];
  const int mult = MainOnly ? 9 : t.grad_mult;
  const int g = t.q[b - c] * mult + t.q[c - a];
  const bool peak = ((c < b) & (d < b)) | ((b < c) & (b < d));
  const int pred = peak ? (rt + a + 2 * b) >> 2 : (rt + a) >> 1;
  s.line[i] = (uint16_t)decode_sample<MainOnly>(k, st, which, set, pred, g);
}

// Which even positions of a slot take the prediction instead of a code.
enum even_mode { kDecoded, kInterpolated, kInterpolatedAt0, kInterpolatedAt2 };

template <even_mode M>
inline bool interpolated(int pos) {
  return M == kInterpolated || (M == kInterpolatedAt0 && pos % 4 == 0) || (M == kInterpolatedAt2 && pos % 4 == 2);
}

struct pass_t {
  int a, b;
  even_mode a_mode, b_mode;
  bool red_green;  // extend R and G after the pass, else G and B
};

constexpr pass_t kXtransPasses[6] = {
    {kFujiR2, kFujiG2, kInterpolated, kDecoded, true},
    {kFujiG3, kFujiB2, kDecoded, kInterpolated, false},
    {kFujiR3, kFujiG4, kInterpolatedAt0, kInterpolated, true},
    {kFujiG5, kFujiB3, kDecoded, kInterpolatedAt2, false},
    {kFujiR4, kFujiG6, kInterpolatedAt2, kDecoded, true},
    {kFujiG7, kFujiB4, kInterpolated, kInterpolatedAt0, false},
};

constexpr pass_t kBayerPasses[6] = {
    {kFujiR2, kFujiG2, kDecoded, kDecoded, true}, {kFujiG3, kFujiB2, kDecoded, kDecoded, false},
    {kFujiR3, kFujiG4, kDecoded, kDecoded, true}, {kFujiG5, kFujiB3, kDecoded, kDecoded, false},
    {kFujiR4, kFujiG6, kDecoded, kDecoded, true}, {kFujiG7, kFujiB4, kDecoded, kDecoded, false},
};

void extend(fuji_compressed_block* info, int first, int last, int width) {
  for (int s = first; s <= last; s++) {
    info->lines[s][0] = info->lines[s - 1][1];
    info->lines[s][width + 1] = info->lines[s - 1][width];
  }
}

// One pass over a pair of slots: both slots' even positions run ahead, and
// the odd positions, which take their neighbours on either side, follow
// four pairs behind (the fallback layout's passes run as one compact loop,
// a full strip's with the tests of the first and last steps out of the
// main loop). The pass works on its own copies of the constants and
// of the reader, so the compiler knows no sample store changes them and
// keeps them in registers.
template <bool MainOnly, even_mode AM, even_mode BM, int S, bool Compact>
__attribute__((always_inline)) inline void pass_loop(const line_consts& consts, pass_state& state,
                                                     const slot_rows<S>& A, const slot_rows<S>& B,
                                                     fuji_grad_set& even, fuji_grad_set& odd, int width) {
  const line_consts k = consts;
  pass_state st = state;
  auto evens = [&](int e) __attribute__((always_inline)) {
    if (interpolated<AM>(e))
      even_interpolated(A, e);
    else
      even_sample<MainOnly>(k, st, A, e, even);
    if (interpolated<BM>(e))
      even_interpolated(B, e);
    else
      even_sample<MainOnly>(k, st, B, e, even);
  };
  auto odds = [&](int o) __attribute__((always_inline)) {
    odd_sample<MainOnly>(k, st, A, o, odd);
    odd_sample<MainOnly>(k, st, B, o, odd);
  };
  int e = 0, o = 1;
  if (Compact) {  // one copy of each step
    while (e < width || o < width) {
      if (e < width) {
        evens(e);
        e += 2;
      }
      if (e > 8 && o < width) {
        odds(o);
        o += 2;
      }
    }
  } else {  // the same order, with the steps' tests out of the main loop
    for (; e < width && e < 8; e += 2) evens(e);
    for (; e < width && o < width; e += 2, o += 2) {
      evens(e);
      odds(o);
    }
    for (; e < width; e += 2) evens(e);
    for (; o < width; o += 2) odds(o);
  }
  state = st;
}

// Slots of a full strip lie this far apart in their block (the line width
// and the two border samples): an X-Trans strip's colour lines hold 512
// samples, a Bayer strip's 384.
constexpr int kXtransStride = kFujiStripWidth * 2 / 3 + 2;
constexpr int kBayerStride = kFujiStripWidth / 2 + 2;

quant_consts consts_of(const fuji_quant_table& t, const fuji_compressed_params* p) {
  quant_consts c;
  c.q = t.table ? t.table + p->max_value : nullptr;
  c.grad_mult = t.grad_mult;
  c.q_base = t.q_base;
  c.step = 2 * t.q_base + 1;
  c.total = t.total_values;
  c.raw_bits = t.raw_bits;
  c.escape_at = p->max_bits - t.raw_bits - 1;
  c.wrap = c.step * t.total_values;
  c.max_grad = t.max_grad;
  return c;
}

// True when the slots lie `stride` samples apart in one block, as
// fuji_strip_begin lays them out.
bool slots_apart(const fuji_compressed_block* info, int stride) {
  for (int s = 1; s < kFujiSlotCount; s++)
    if (info->lines[s] != info->lines[0] + (ptrdiff_t)stride * s) return false;
  return true;
}

void extend_after(fuji_compressed_block* info, const pass_t& ps, int width) {
  if (ps.red_green) {
    extend(info, kFujiR2, kFujiR4, width);
    extend(info, kFujiG2, kFujiG7, width);
  } else {
    extend(info, kFujiG2, kFujiG7, width);
    extend(info, kFujiB2, kFujiB4, width);
  }
}

namespace portable {
#include "rawlib/decoders/fuji_compressed_passes.inc"
}  // namespace portable

// The same passes for processors with LZCNT (a one-cycle count of leading
// zeros, where the portable build takes a slower bit scan), the BMI2
// shifts and MOVBE loads, which shorten the chain each code waits on: every
// function of the second copy is built for them, and the samples' steps
// above are inlined into it.
#if defined(__x86_64__)
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("bmi2,lzcnt,movbe"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("bmi2,lzcnt,movbe")
#endif
namespace bit_ops {
#include "rawlib/decoders/fuji_compressed_passes.inc"
}  // namespace bit_ops
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#endif

// Slot of a colour in row r (0..5) of a line: red and blue rows share a
// slot by pairs, green has one per row.
inline int slot_of(int colour, int r) {
  if (colour == 0) return kFujiR2 + r / 2;
  if (colour == 2) return kFujiB2 + r / 2;
  return kFujiG2 + r;
}

}  // namespace

void Corvid::parse_fuji_compressed_header() {
  Corvid_abstract_datastream* in = internal_data.input;
  if (!in) return;
  unpacker_data_t& U = unpacker_data;
  uint8_t h[16];
  const long long saved = in->tell();
  in->seek(U.data_offset, SEEK_SET);
  const int got = in->read(h, 1, sizeof h);
  in->seek(saved, SEEK_SET);
  if (got < (int)sizeof h) return;
  const unsigned signature = be16(h), lossless = h[2], layout = h[3], bits = h[4];
  const unsigned height = be16(h + 5), rounded = be16(h + 7), width = be16(h + 9);
  const unsigned strip = be16(h + 11), count = h[13], lines = be16(h + 14);
  const bool ok = signature == 0x4953 && lossless <= 1 && !(layout & 0xEF) &&
                  (bits == 12 || bits == 14 || bits == 16) && height >= 6 && height <= 16386 &&
                  height % 6 == 0 && width >= 768 && width <= 16896 && width % 24 == 0 && strip == 768 &&
                  rounded <= 16896 && rounded % strip == 0 &&
                  // the strips must cover the width: a narrower rounded width would
                  // make the last strip wider than its line buffers
                  rounded >= width && rounded - width < strip && count >= 1 && count <= 16 &&
                  count == rounded / strip && lines == height / 6 && lines >= 1 && lines <= 2731;
  if (!ok) return;
  U.fuji_line_count = (int)lines;
  U.fuji_strip_count = (int)count;
  U.fuji_strip_width = (int)strip;
  U.fuji_sample_bits = (int)bits;
  U.fuji_cfa_kind = (int)layout;
  U.fuji_lossless = (int)lossless;
  imgdata.sizes.raw_width = (unsigned short)width;
  imgdata.sizes.raw_height = (unsigned short)height;
  U.data_offset += 16;
  load_raw = &Corvid::fuji_compressed_load_raw;
}

// ---- the strip codec ----

bool fuji_setup_params(fuji_compressed_params* params, const fuji_strip_format& f, int strip_width,
                       int8_t* table_memory) {
  const bool fits = f.xtrans ? strip_width % 3 == 0 : (strip_width & 1) == 0;
  memset(params, 0, sizeof *params);
  const size_t table_bytes = fuji_table_bytes(f.sample_bits);
  params->table_memory = table_memory;
  params->line_width = (uint16_t)(f.xtrans ? strip_width * 2 / 3 : strip_width / 2);
  params->grad_count_limit = 64;
  params->max_value = (1 << f.sample_bits) - 1;
  params->max_bits = 4 * corvid_bit_length((unsigned)params->max_value);
  if (f.lossless) {
    params->q_tables[0].table = params->table_memory;
    init_main_qtable(params, 0);
    return fits;
  }
  static const int kPoints[3][3] = {{18, 67, 276}, {21, 72, 283}, {24, 77, 290}};
  for (int k = 0; k < 3; k++) {
    fuji_quant_table& t = params->q_tables[k + 1];
    t.table = params->table_memory + table_bytes * k;
    t.q_base = k;
    t.max_grad = 5 + k;
    t.grad_mult = 3;
    int points[5] = {k, kPoints[k][0], kPoints[k][1], kPoints[k][2], params->max_value};
    for (int j = 1; j < 4; j++)
      if (points[j] > params->max_value) points[j] = j == 1 ? k + 1 : points[j - 1];
    setup_qlut(t.table, points);
    set_code_sizes(t, params->max_value);
  }
  return fits;
}

void fuji_strip_begin(fuji_compressed_block* info, const fuji_compressed_params* params, bool lossless,
                      uint16_t* line_memory, strip_bits bits) {
  const size_t slot = (size_t)params->line_width + 2;
  info->line_memory = line_memory;
  for (int i = 0; i < kFujiSlotCount; i++) info->lines[i] = line_memory + slot * i;
  info->bits = bits;
  if (lossless)
    init_main_grads(params, info);
  else
    init_lossy_grads(params, info);
}

namespace {

// The line decoder of either copy of the passes.
int line_portable(fuji_compressed_block* info, const fuji_compressed_params* params, bool xtrans) {
  return params->q_tables[0].q_base == 0 ? portable::decode_line<true>(info, params, xtrans)
                                         : portable::decode_line<false>(info, params, xtrans);
}
#if defined(__x86_64__)
int line_bit_ops(fuji_compressed_block* info, const fuji_compressed_params* params, bool xtrans) {
  return params->q_tables[0].q_base == 0 ? bit_ops::decode_line<true>(info, params, xtrans)
                                         : bit_ops::decode_line<false>(info, params, xtrans);
}
#else
int line_bit_ops(fuji_compressed_block* info, const fuji_compressed_params* params, bool xtrans) {
  return line_portable(info, params, xtrans);
}
#endif

}  // namespace

FujiLineSteps fuji_line_steps = FUJI_LINES_BIT_OPS;

int fuji_decode_line(fuji_compressed_block* info, const fuji_compressed_params* params, bool xtrans) {
  if (fuji_line_steps == FUJI_LINES_BIT_OPS && corvid_has_bmi2_lzcnt_movbe())
    return line_bit_ops(info, params, xtrans);
  return line_portable(info, params, xtrans);
}

namespace {

// One output row from its colour slots: column Period x q + j is sample
// Step x q of src[j].
template <int Period, int Step>
void copy_row(uint16_t* out, int width, const uint16_t* const* src) {
  int c = 0;
  for (int q = 0; c + Period <= width; c += Period, q += Step)
    for (int j = 0; j < Period; j++) out[c + j] = src[j][q];
  for (int j = 0; c + j < width; j++) out[c + j] = src[j][(c / Period) * Step];
}

}  // namespace

void fuji_copy_line(const fuji_compressed_block* info, const fuji_strip_format& f, int line,
                    corvid_plane_view<uint16_t> out) {
  const int width = (int)std::min<size_t>(out.width(), kFujiStripWidth);
  if (width <= 0) return;
  for (int r = 0; r < 6; r++) {
    const size_t row = 6u * line + r;
    if (row >= out.height()) break;
    uint16_t* dst = &out(row, 0);
    if (corvid_plane_view<uint16_t>::checked) out(row, (size_t)width - 1);
    // Where each column of the colour pattern's period starts in its slot
    // (slot index i holds position i - 1): X-Trans columns 6q + j sit at
    // positions 4q + {0, 1, 1, 2, 3, 3}, Bayer columns 2q + j at q.
    const uint16_t* src[6];
    if (f.xtrans) {
      static const int kStart[6] = {0, 1, 1, 2, 3, 3};
      for (int j = 0; j < 6; j++) src[j] = info->lines[slot_of(f.xtrans_pattern[r][j], r)] + 1 + kStart[j];
      copy_row<6, 4>(dst, width, src);
    } else {
      for (int j = 0; j < 2; j++) src[j] = info->lines[slot_of((f.filters >> (2 * (2 * (r & 1) + j))) & 3, r)] + 1;
      copy_row<2, 1>(dst, width, src);
    }
  }
}

void fuji_decode_strip_lines(fuji_compressed_block* info, const fuji_compressed_params* shared,
                             fuji_compressed_params* own, const fuji_strip_format& f,
                             const unsigned char* q_bases, corvid_plane_view<uint16_t> out,
                             fuji_line_report report) {
  const fuji_compressed_params* use = f.lossless ? shared : own;
  const int lw = use->line_width;
  const size_t slot = (size_t)lw + 2;
  for (int line = 0; line < f.line_count; line++) {
    if (!f.lossless) {
      const unsigned char q = q_bases ? q_bases[line] : 0;
      if (line == 0 || q != own->q_tables[0].q_base) {
        init_main_qtable(own, q);
        init_main_grads(own, info);
      }
    }
    if (fuji_decode_line(info, use, f.xtrans) && report.report) report.report(report.ctx);

    uint16_t** L = info->lines;
    const size_t bytes = slot * sizeof(uint16_t);
    memcpy(L[kFujiR0], L[kFujiR3], bytes);
    memcpy(L[kFujiR1], L[kFujiR4], bytes);
    memcpy(L[kFujiG0], L[kFujiG6], bytes);
    memcpy(L[kFujiG1], L[kFujiG7], bytes);
    memcpy(L[kFujiB0], L[kFujiB3], bytes);
    memcpy(L[kFujiB1], L[kFujiB4], bytes);

    fuji_copy_line(info, f, line, out);

    for (const int s : {kFujiR2, kFujiR3, kFujiR4, kFujiG2, kFujiG3, kFujiG4, kFujiG5, kFujiG6, kFujiG7, kFujiB2,
                        kFujiB3, kFujiB4})
      memset(L[s], 0, bytes);
    extend(info, kFujiR2, kFujiR2, lw);
    extend(info, kFujiG2, kFujiG2, lw);
    extend(info, kFujiB2, kFujiB2, lw);
  }
}

namespace {

void count_line(void* ctx) {
  ++*static_cast<int*>(ctx);
}

}  // namespace

int fuji_decode_strip_bytes(const fuji_strip_format& f, const uint8_t* data, size_t size,
                            const unsigned char* q_bases, corvid_plane_view<uint16_t> out) {
  fuji_compressed_params shared;
  std::vector<int8_t> tables(fuji_table_bytes(f.sample_bits) * (f.lossless ? 1 : 3));
  fuji_setup_params(&shared, f, kFujiStripWidth, tables.data());
  fuji_compressed_params own = shared;
  std::vector<int8_t> main_table;
  if (!f.lossless) {
    main_table.resize(fuji_table_bytes(f.sample_bits));
    own.q_tables[0].table = main_table.data();
    own.q_tables[0].q_base = -1;
  }
  const fuji_compressed_params* use = f.lossless ? &shared : &own;
  std::vector<uint16_t> slots(kFujiSlotCount * ((size_t)use->line_width + 2));
  uint8_t stand_in[1];
  fuji_compressed_block info;
  info.buf_file_offset = 0;
  info.bytes_left = 0;
  info.buf_fill = 0;
  info.buf = stand_in;
  info.zero_fill_left = 1;
  info.stream = nullptr;
  corvid_bits::byte_span span(data, data ? size : 0);
  span.next = &next_strip_block;
  span.ctx = &info;
  fuji_strip_begin(&info, use, f.lossless, slots.data(), strip_bits(span));
  int lines = 0;
  fuji_decode_strip_lines(&info, &shared, &own, f, q_bases, out, fuji_line_report{&count_line, &lines});
  return lines;
}

// ---- the library's members ----

namespace {

// The format of the strips of the file being decoded.
fuji_strip_format fuji_format(const Corvid& c) {
  const unpacker_data_t& U = c.unpacker_data;
  fuji_strip_format f;
  f.line_count = U.fuji_line_count;
  f.sample_bits = U.fuji_sample_bits;
  f.xtrans = U.fuji_cfa_kind == 16;
  f.lossless = U.fuji_lossless != 0;
  f.filters = c.imgdata.identity.filters;
  memcpy(f.xtrans_pattern, c.imgdata.identity.xtrans_absolute, sizeof f.xtrans_pattern);
  return f;
}

// The raw image's columns of a strip `width` samples wide (none when it has
// no column left).
corvid_plane_view<uint16_t> fuji_strip_view(Corvid& c, int strip, int width) {
  const corvid_image_sizes_t& S = c.imgdata.sizes;
  if (width <= 0 || !c.imgdata.raw.raw_image) return corvid_plane_view<uint16_t>();
  const corvid_plane_view<uint16_t> image(c.imgdata.raw.raw_image, S.raw_width, S.raw_height);
  return image.sub(0, (size_t)kFujiStripWidth * strip, S.raw_height, (size_t)width);
}

// A strip's line errors, reported by its decoder to the library.
struct strip_report {
  Corvid* corvid;
  const fuji_compressed_block* strip;
};

void report_line_errors(void* ctx) {
  const strip_report* r = static_cast<const strip_report*>(ctx);
  r->corvid->fuji_report_line_errors(r->strip);
}

}  // namespace

void Corvid::init_fuji_compr(fuji_compressed_params* params) {
  const fuji_strip_format f = fuji_format(*this);
  const int strip_width = unpacker_data.fuji_strip_width;
  if ((f.xtrans && strip_width % 3) || (!f.xtrans && (strip_width & 1)))
    derror("compressed RAF: strip width does not fit the colour pattern");
  // The params own the tables from here; the loader releases them.
  int8_t* tables = corvid_block<int8_t>(*this, fuji_table_bytes(f.sample_bits) * (f.lossless ? 1 : 3),
                                                corvid_uncleared)
                       .release();
  fuji_setup_params(params, f, strip_width, tables);
}

void Corvid::init_fuji_block(fuji_compressed_block* info, const fuji_compressed_params* params,
                             long long offset, unsigned size) {
  const size_t slot = (size_t)params->line_width + 2;
  // The strip's block owns its line memory and buffer once it is set up;
  // its decoder releases them. Until then they are freed on every exit.
  corvid_block<uint16_t> line_memory(*this, kFujiSlotCount * slot);
  corvid_block<uint8_t> buf(*this, kFujiBufferSize, corvid_uncleared);
  info->line_memory = line_memory.get();
  info->stream = internal_data.input;
  const long long available = std::max(0LL, info->stream->size() - offset);
  info->bytes_left = (unsigned)std::min<long long>(size, available);
  info->zero_fill_left = 1;
  info->buf = buf.get();
  info->buf_file_offset = offset;
  info->buf_fill = 0;
  corvid_bits::byte_span span;
  span.next = &next_strip_block;
  span.ctx = info;
  fuji_strip_begin(info, params, unpacker_data.fuji_lossless, line_memory.get(), strip_bits(span));
  line_memory.release();
  buf.release();
}

void Corvid::fuji_report_line_errors(const fuji_compressed_block* strip) {
  // Judged by the stream as the strip's own last read left it: strips on
  // other threads move the shared stream meanwhile. (A strip that has read
  // nothing is judged by where the stream stands, asked under its lock.)
  stream_lock hold(internal_data.input);
  derror("compressed RAF: strip data ends before its lines", strip->read_end);
}

void Corvid::xtrans_decode_block(fuji_compressed_block* info, const fuji_compressed_params* params, int) {
  if (fuji_decode_line(info, params, true)) fuji_report_line_errors(info);
}

void Corvid::fuji_bayer_decode_block(fuji_compressed_block* info, const fuji_compressed_params* params, int) {
  if (fuji_decode_line(info, params, false)) fuji_report_line_errors(info);
}

void Corvid::copy_line_to_xtrans(fuji_compressed_block* info, int line, int strip, int width) {
  fuji_strip_format f = fuji_format(*this);
  f.xtrans = true;
  fuji_copy_line(info, f, line, fuji_strip_view(*this, strip, width));
}

void Corvid::copy_line_to_bayer(fuji_compressed_block* info, int line, int strip, int width) {
  fuji_strip_format f = fuji_format(*this);
  f.xtrans = false;
  fuji_copy_line(info, f, line, fuji_strip_view(*this, strip, width));
}

void Corvid::fuji_decode_strip(fuji_compressed_params* params, int strip, long long offset, unsigned size,
                               unsigned char* q_bases) {
  const fuji_strip_format f = fuji_format(*this);
  fuji_compressed_params own = *params;
  corvid_block<int8_t> main_table;
  if (!f.lossless) {  // lossy strips quantise with their own main table
    main_table = corvid_block<int8_t>(*this, fuji_table_bytes(f.sample_bits), corvid_uncleared);
    own.q_tables[0].table = main_table.get();
    own.q_tables[0].q_base = -1;
  }
  fuji_compressed_block info;
  init_fuji_block(&info, f.lossless ? params : &own, offset, size);
  const auto line_memory = corvid_block<uint16_t>::adopt(*this, info.line_memory);
  const auto buf = corvid_block<uint8_t>::adopt(*this, info.buf);
  const int width = std::min(kFujiStripWidth, (int)imgdata.sizes.raw_width - kFujiStripWidth * strip);
  strip_report report{this, &info};
  fuji_decode_strip_lines(&info, params, &own, f, q_bases, fuji_strip_view(*this, strip, width),
                          fuji_line_report{&report_line_errors, &report});
}

void Corvid::fuji_decode_loop(fuji_compressed_params* params, int count, long long* offsets, unsigned* sizes,
                              unsigned char* q_bases) {
  const size_t stride = (size_t)(unpacker_data.fuji_line_count + 15) & ~(size_t)15;
  // Strips side by side on the threads the object allows, in order on one.
  corvid_for_each_unit(count, corvid_tile_threads(imgdata.options.dng_tile_threads), [&](int i) {
    fuji_decode_strip(params, i, offsets[i], sizes[i], q_bases ? q_bases + stride * i : nullptr);
  });
}

void Corvid::fuji_compressed_load_raw() {
  const unpacker_data_t& U = unpacker_data;
  const corvid_image_sizes_t& S = imgdata.sizes;
  // The geometry comes from a validated header; anything else cannot be
  // decoded.
  if (!imgdata.raw.raw_image || U.fuji_strip_count < 1 || U.fuji_strip_count > 16 || U.fuji_line_count < 1 ||
      U.fuji_line_count > 2731 || U.fuji_strip_width != kFujiStripWidth ||
      (U.fuji_sample_bits != 12 && U.fuji_sample_bits != 14 && U.fuji_sample_bits != 16) ||
      (U.fuji_cfa_kind != 0 && U.fuji_cfa_kind != 16))
    corvid_fail(CORVID_EXC_CORRUPT_DATA, U.data_offset, "compressed RAF: strip geometry not valid");
  // Rows or columns that no strip reaches are cleared, not left unset.
  if (S.raw_height > 6 * U.fuji_line_count || S.raw_width > kFujiStripWidth * U.fuji_strip_count)
    zero_raw_rows(0);

  fuji_compressed_params params;
  init_fuji_compr(&params);
  const auto tables = corvid_block<int8_t>::adopt(*this, params.table_memory);
  const int count = U.fuji_strip_count;
  std::vector<unsigned> size_table((size_t)count);
  std::vector<long long> offset_table((size_t)count);
  unsigned* sizes = size_table.data();
  long long* offsets = offset_table.data();

  Corvid_abstract_datastream* in = internal_data.input;
  uint8_t table[16 * 4];
  in->seek(U.data_offset, SEEK_SET);
  if (in->read(table, 1, 4 * (size_t)count) < 4 * count)
    corvid_fail(CORVID_EXC_END_OF_DATA, U.data_offset,
                "compressed RAF: strip size table past the end of the file");
  long long header = (4LL * count + 15) & ~15LL;

  corvid_block<unsigned char> q_base_block;
  unsigned char* q_bases = nullptr;
  if (!U.fuji_lossless) {
    const size_t stride = (size_t)(U.fuji_line_count + 15) & ~(size_t)15;
    const size_t total = stride * count;
    // Bases the file does not hold stay 0 instead of undefined.
    q_base_block = corvid_block<unsigned char>(*this, total);
    q_bases = q_base_block.get();
    in->seek(U.data_offset + header, SEEK_SET);
    in->read(q_bases, 1, total);
    header += (long long)total;
  }
  for (int i = 0; i < count; i++) {
    sizes[i] = be32(table + 4 * i);
    offsets[i] = i ? offsets[i - 1] + sizes[i - 1] : U.data_offset + header;
  }
  fuji_decode_loop(&params, count, offsets, sizes, q_bases);
}
