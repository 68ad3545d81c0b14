// CRX band lines: the bit reader over a band's coded data, the adaptive
// Golomb-Rice codes with run mode, and the six line decoders.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "rawlib/core/corvid_class.h"
#include "rawlib/core/cpu_features.h"
#include "rawlib/decoders/bit_readers.h"
#include "rawlib/decoders/canon_crx.h"

using crx_code::med;
using crx_code::next_k;
using crx_code::zz;

namespace {

const int32_t JS[32] = {1,  1,  1,  1,  2,  2,  2,   2,   4,   4,   4,    4,    8,    8,    8,     8,
                        16, 16, 32, 32, 64, 64, 128, 128, 256, 512, 1024, 2048, 4096, 8192, 16384, 32768};
const int32_t J[32] = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,  2,  3,  3,  3,  3,
                       4, 4, 5, 5, 6, 6, 7, 7, 8, 9, 10, 11, 12, 13, 14, 15};

// The band's bit reader: copied into a local (a Line) while a line is
// decoded, so its state lives in registers, and stored back afterwards.
// Bits past the end of the band read as zeros; a run of zeros that reaches
// past it cannot end, and the band's decoding stops there.
using Reader = corvid_bits::msb_bits<corvid_bits::be_bytes>;

// The next buffer of the band's data once the one in hand is used up; false
// when the band has no more data.
bool next_band_buffer(corvid_bits::byte_span& span, void* ctx) {
  CrxBitstream* bs = static_cast<CrxBitstream*>(ctx);
  if (bs->remaining <= 0) return false;
  bs->file_pos += bs->buf_size;
  crxReadBuffer(bs);
  span.p = bs->buffer;
  span.end = bs->buffer + bs->buf_size;
  return true;
}

[[noreturn]] __attribute__((noinline, cold)) void band_ends() {
  corvid_fail(CORVID_EXC_END_OF_DATA, -1, "CRX: code past the end of the band");
}

inline uint32_t zeros_or_stop(Reader& r) {
  // One count of leading zeros while the code's zeros are in hand.
  if (r.cache) {
    const int lead = __builtin_clzll(r.cache);
    r.cache = (r.cache << lead) << 1;
    r.count -= lead + 1;
    return (uint32_t)lead;
  }
  const uint32_t z = r.zeros();
  if (z == Reader::kNoOne) band_ends();
  return z;
}

// Kept inline: it is the inner step of every line decoder.
__attribute__((always_inline)) inline uint32_t read_code(Reader& r, int k, int literal_after, int literal_bits) {
  const uint32_t z = zeros_or_stop(r);
  if (z >= (uint32_t)literal_after) return r.get(literal_bits);
  // The k low bits (k 0 to 15) without a branch on k: the cache shifted
  // right by 64 - k in two steps gives 0 for k = 0.
  r.need(k);
  const uint32_t low = (uint32_t)((r.cache >> 1) >> (63 - k));
  r.skip(k);
  return z << k | low;
}

inline int32_t nz(uint32_t c) {
  return zz(c + 1);
}

struct Line {
  CrxBandParam* p;
  Reader r;
  int32_t *C, *P;
  int32_t W;
  int32_t k, S;  // the band's K and run parameters, stored back by finish()

  Line(CrxBandParam* param, int32_t* cur, int32_t* prev, int32_t width)
      : p(param),
        r(param->bit_stream.bits),
        C(cur),
        P(prev),
        W(width),
        k(param->k_param),
        S(param->run_param) {}
  void finish() {
    p->bit_stream.bits = r;
    p->k_param = k;
    p->run_param = S;
  }
  __attribute__((always_inline)) uint32_t code() { return read_code(r, k, 41, 21); }
  void update(uint32_t x) {
    const int32_t n = next_k(k, x);
    k = n > 15 ? 15 : n;
  }
  int32_t rd(uint32_t c) const { return 2 * p->rounding_mask * zz(c) - (int32_t)(c & 1); }
  // Run length of up to R columns; -1 when the run would overrun the line.
  int32_t run(int32_t R) {
    if (!r.get(1)) return 0;
    int32_t n = 1;
    for (;;) {
      if (!r.get(1)) break;
      n += JS[S];
      if (n > R) return R;
      if (S < 31) S++;
      if (n == R) return R;
    }
    if (J[S]) n += (int32_t)r.get(J[S]);
    if (S > 0) S--;
    return n > R ? -1 : n;
  }
  void fill(int32_t i, int32_t n, int32_t v) { std::fill(C + i + 1, C + i + 1 + n, v); }
};

int top_line(Line& l) {
  int32_t* C = l.C;
  const int32_t W = l.W;
  int32_t i = 0;
  C[0] = 0;
  while (W - i >= 2) {
    if (C[i]) {
      const uint32_t c = l.code();
      C[i + 1] = C[i] + zz(c);
      l.update(c);
      i++;
      continue;
    }
    const int32_t n = l.run(W - i);
    if (n < 0) return -1;
    l.fill(i, n, 0);
    i += n;
    if (i < W) {
      const uint32_t c = l.code();
      C[i + 1] = zz(c);
      l.update(c);
      i++;
    }
  }
  if (i == W - 1) {
    const uint32_t c = l.code();
    C[i + 1] = C[i] + zz(c);
    l.update(c);
  }
  C[W + 1] = C[W] + 1;
  return 0;
}

int top_line_rounded(Line& l) {
  int32_t* C = l.C;
  const int32_t W = l.W, M = l.p->rounding_mask;
  int32_t i = 0;
  C[0] = 0;
  while (W - i >= 2) {
    if (std::abs(C[i]) > M) {
      const uint32_t c = l.code();
      C[i + 1] = C[i] + l.rd(c);
      l.update(c);
      i++;
      continue;
    }
    const int32_t n = l.run(W - i);
    if (n < 0) return -1;
    l.fill(i, n, C[i]);
    i += n;
    if (i < W) {
      const uint32_t c = l.code();
      C[i + 1] = l.rd(c);
      l.update(c);
      i++;
    }
  }
  if (i == W - 1) {
    const uint32_t c = l.code();
    C[i + 1] = l.rd(c);
    l.update(c);
  }
  C[W + 1] = C[W] + 1;
  return 0;
}

// The band's reader for the fast steps of the line decoders: the family
// reader's view, in locals while the band's buffer holds eight bytes
// ahead, refilled after every column without a test of the end. A refill
// leaves at least 56 bits pending: enough for a code of 40 zeros, the one
// bit and 15 low bits (39 zeros and 16 bits), so a column takes at most 7
// bytes and the columns the buffer still serves are counted once, before
// a stretch of columns. The code's value is the bits from the one bit on,
// shifted down from where the highest bit lies, with the one bit cancelled
// by subtraction. Closing the view clears the bits under the pending ones
// again, as the reader keeps them.
using FastBits = corvid_bits::bit_view<>;

// False when the buffer holds fewer than eight bytes ahead.
inline bool open_fast(FastBits& b) {
  if (!b.has8()) return false;
  if (b.count < 64) b.fill8();  // the most a refill leaves is 63
  return true;
}
// The last column up to `last` that the buffer serves from column i on;
// below i when it serves none.
inline int32_t served_until(const FastBits& b, int32_t i, int32_t last) {
  const ptrdiff_t ahead = b.end - 8 - b.p;
  if (ahead < 0) return i - 1;
  return (int32_t)std::min<ptrdiff_t>(last, i + ahead / 7);
}
// More than `zeros` zero bits lead (or the cache holds no one bit).
inline bool more_zeros_than(const FastBits& b, int zeros) {
  return b.cache < (1ull << (63 - zeros));
}
// The code with k low bits; at most 40 zeros lead, 39 with k = 16.
inline uint32_t fast_code(FastBits& b, int32_t k) {
  const int z = __builtin_clzll(b.cache);
  const uint32_t c = ((uint32_t)(z - 1) << k) + (uint32_t)(b.cache >> (63 - z - k));
  b.skip(z + 1 + k);
  return c;
}

// The K steps of a predicted line by K, on the sum c + 2 d of the code and
// the gradient above (next_k on x = sum >> 1): x >> K > t is sum >= (2t +
// 2) << K, and x < (1 << K) >> 1 is sum < (1 << K) & ~1. A step that would
// take K past 15 has a threshold no 32-bit sum reaches, which keeps K at 15
// without a clamp.
struct KSteps {
  uint64_t up1, up2;
  uint32_t down;
};
constexpr KSteps k_steps(int k) {
  return {k < 15 ? 6ull << k : 1ull << 32, k < 14 ? 12ull << k : 1ull << 32, (1u << k) & ~1u};
}
constexpr KSteps kSteps[16] = {k_steps(0),  k_steps(1),  k_steps(2),  k_steps(3), k_steps(4),  k_steps(5),
                               k_steps(6),  k_steps(7),  k_steps(8),  k_steps(9), k_steps(10), k_steps(11),
                               k_steps(12), k_steps(13), k_steps(14), k_steps(15)};

// The columns of a predicted line (not rounded) from column i on that need
// neither a run nor an escape code; returns the column where the general
// step must go on.
__attribute__((always_inline)) inline int32_t plain_columns(Line& l, int32_t i) {
  FastBits b = FastBits::of(l.r);
  if (!open_fast(b)) return i;
  int32_t k = l.k;
  int32_t* const C = l.C;
  const int32_t* const P = l.P;
  const int32_t last = l.W - 2;
  int32_t left = C[i];
  const KSteps* t = kSteps + k;  // K's row, moved with K
  for (bool stopped = false; !stopped && i <= last;) {
    const int32_t until = served_until(b, i, last);
    if (until < i) break;
    // Column i reads P[i] to P[i + 2] (q[0] to q[2]) and writes C[i + 1].
    const int32_t* q = P + i;
    const int32_t* const q_end = P + until + 1;
    int32_t* out = C + i + 1;
    for (; q != q_end; q++, out++) {
      const int32_t up = q[1], up_right = q[2];
      if (((left ^ up) | (left ^ up_right)) == 0 || more_zeros_than(b, 40)) {
        stopped = true;  // a run starts here, or an escape code
        break;
      }
      const uint32_t c = fast_code(b, k);
      left = med(left, up, q[0]) + zz(c);
      *out = left;
      const uint32_t sum = c + 2 * (uint32_t)std::abs(up_right - up);
      const int32_t step = (int32_t)(sum >= t->up1) + (int32_t)(sum >= t->up2) - (int32_t)(sum < t->down);
      k += step;
      t += step;
      b.fill8();
    }
    i = (int32_t)(q - P);
  }
  b.close(l.r);
  l.k = k;
  return i;
}

// The K thresholds of an unpredicted line by K (to 16): c >> K > 2, c >> K
// > 5 and c < (1 << K) >> 1.
struct NoRefSteps {
  uint32_t up1, up2, down;
};
constexpr NoRefSteps no_ref_steps(int k) { return {3u << k, 6u << k, (1u << k) >> 1}; }
constexpr NoRefSteps kNoRefSteps[17] = {
    no_ref_steps(0),  no_ref_steps(1),  no_ref_steps(2),  no_ref_steps(3),  no_ref_steps(4),  no_ref_steps(5),
    no_ref_steps(6),  no_ref_steps(7),  no_ref_steps(8),  no_ref_steps(9),  no_ref_steps(10), no_ref_steps(11),
    no_ref_steps(12), no_ref_steps(13), no_ref_steps(14), no_ref_steps(15), no_ref_steps(16)};

// The columns of an unpredicted line (not the first) from column i on, up
// to the one before the last, that need neither a run nor an escape code;
// returns the column where the general step must go on. K is raised by one
// after a step when the column above-right's K is larger by two or more,
// unclamped: the reads here allow K up to 16 (an escape is looked for one
// zero earlier, the thresholds run to 16), more than the 15 it keeps.
__attribute__((always_inline)) inline int32_t no_ref_plain_columns(Line& l, int32_t i) {
  FastBits b = FastBits::of(l.r);
  if (!open_fast(b)) return i;
  int32_t k = l.k;
  int32_t* const C = l.C;
  const int32_t* const P = l.P;
  int32_t* const K = l.p->k_line;
  const int32_t last = l.W - 2;
  int32_t left = C[i];
  for (bool stopped = false; !stopped && i <= last;) {
    const int32_t until = served_until(b, i, last);
    if (until < i) break;
    // Column i reads P[i + 1], P[i + 2] (q[1], q[2]) and K[i + 1] (kq[1]),
    // and writes C[i + 1] and K[i] (kq[0]).
    const int32_t* q = P + i;
    const int32_t* const q_end = P + until + 1;
    int32_t* out = C + i + 1;
    int32_t* kq = K + i;
    for (; q != q_end; q++, out++, kq++) {
      if ((q[1] | q[2] | left) == 0 || more_zeros_than(b, 39)) {
        stopped = true;  // a run starts here, or an escape code
        break;
      }
      const uint32_t c = fast_code(b, k);
      left = zz(c);
      *out = left;
      // neighbour_k: next_k with c >> k > t as c >= (t + 1) << k.
      const NoRefSteps& t = kNoRefSteps[k];
      const int32_t n = k + (c >= t.up1) + (c >= t.up2) - (c < t.down);
      k = (kq[1] - n > 1) ? n + 1 : (n > 15 ? 15 : n);
      kq[0] = k;
      b.fill8();
    }
    i = (int32_t)(q - P);
  }
  b.close(l.r);
  l.k = k;
  return i;
}

// Both fast steps built twice: for any x86-64, and for processors with the
// BMI2 shifts (any register for the count) and MOVBE loads, which take
// several instructions off each column, and LZCNT, whose one-cycle count
// of the code's zeros replaces the slower bit scan on the chain every
// column waits on.
int32_t plain_portable(Line& l, int32_t i) { return plain_columns(l, i); }
int32_t no_ref_plain_portable(Line& l, int32_t i) { return no_ref_plain_columns(l, i); }
#if defined(__x86_64__)
__attribute__((target("bmi2,lzcnt,movbe"))) int32_t plain_bit_ops(Line& l, int32_t i) { return plain_columns(l, i); }
__attribute__((target("bmi2,lzcnt,movbe"))) int32_t no_ref_plain_bit_ops(Line& l, int32_t i) {
  return no_ref_plain_columns(l, i);
}
#else
int32_t plain_bit_ops(Line& l, int32_t i) { return plain_columns(l, i); }
int32_t no_ref_plain_bit_ops(Line& l, int32_t i) { return no_ref_plain_columns(l, i); }
#endif

bool bit_op_steps() { return crx_line_steps == CRX_LINES_FAST && corvid_has_bmi2_lzcnt_movbe(); }

int32_t next_line_plain(Line& l, int32_t i) {
  if (crx_line_steps == CRX_LINES_GENERAL) return i;
  return bit_op_steps() ? plain_bit_ops(l, i) : plain_portable(l, i);
}

int32_t next_line_no_ref_plain(Line& l, int32_t i) {
  if (crx_line_steps == CRX_LINES_GENERAL) return i;
  return bit_op_steps() ? no_ref_plain_bit_ops(l, i) : no_ref_plain_portable(l, i);
}

int next_line(Line& l) {
  int32_t *C = l.C, *P = l.P;
  const int32_t W = l.W;
  int32_t i = 0;
  C[0] = P[1];
  while (W - i >= 2) {
    i = next_line_plain(l, i);
    if (W - i < 2) break;
    if (C[i] == P[i + 1] && C[i] == P[i + 2]) {
      const int32_t n = l.run(W - i);
      if (n < 0) return -1;
      l.fill(i, n, C[i]);
      i += n;
      if (i < W) {
        const uint32_t c = l.code();
        C[i + 1] = P[i + 1] + zz(c);
        if (W - i > 1)
          l.update((c + 2 * (uint32_t)std::abs(P[i + 2] - P[i + 1])) >> 1);
        else
          l.update(c);
        i++;
      }
      continue;
    }
    const uint32_t c = l.code();
    C[i + 1] = med(C[i], P[i + 1], P[i]) + zz(c);
    l.update((c + 2 * (uint32_t)std::abs(P[i + 2] - P[i + 1])) >> 1);
    i++;
  }
  if (i == W - 1) {
    const uint32_t c = l.code();
    C[i + 1] = med(C[i], P[i + 1], P[i]) + zz(c);
    l.update(c);
  }
  C[W + 1] = C[W] + 1;
  return 0;
}

int next_line_rounded(Line& l) {
  int32_t *C = l.C, *P = l.P;
  const int32_t W = l.W, M = l.p->rounding_mask, B = l.p->rounding_bits;
  auto q = [&](int32_t i) -> uint32_t {
    return (uint32_t)(P[i + 1] >= P[i + 2] ? (P[i + 1] - P[i + 2] + M) >> B
                                           : (P[i + 2] - P[i + 1] - 1 + M) >> B);
  };
  int32_t i = 0;
  bool f = false;
  P[0] = P[1];
  C[0] = P[1];
  while (W - i >= 2) {
    const bool steep = std::abs(P[i + 2] - P[i + 1]) > M;
    if (steep || f || std::abs(P[i] - C[i]) > M) {
      const uint32_t c = l.code();
      C[i + 1] = med(C[i], P[i + 1], P[i]) + l.rd(c);
      l.update((c + 2 * q(i)) >> 1);
      f = steep;
      i++;
      continue;
    }
    const int32_t n = l.run(W - i);
    if (n < 0) return -1;
    l.fill(i, n, C[i]);
    i += n;
    if (W - i >= 2) {
      const uint32_t c = l.code();
      C[i + 1] = P[i + 1] + l.rd(c);
      l.update((c + 2 * q(i)) >> 1);
      f = std::abs(P[i + 2] - P[i + 1]) > M;
      i++;
    } else if (W - i == 1) {
      const uint32_t c = l.code();
      C[i + 1] = P[i + 1] + l.rd(c);
      l.update(c);
      i++;
    }
  }
  if (i == W - 1) {
    const uint32_t c = l.code();
    C[i + 1] = med(C[i], P[i + 1], P[i]) + l.rd(c);
    l.update(c);
  }
  C[W + 1] = C[W] + 1;
  return 0;
}

int top_line_no_ref(Line& l) {
  int32_t *C = l.C, *P = l.P, *K = l.p->k_line;
  const int32_t W = l.W;
  int32_t i = 0;
  P[0] = 0;
  C[0] = 0;
  while (W - i >= 2) {
    if (C[i]) {
      const uint32_t c = l.code();
      C[i + 1] = zz(c);
      l.update(c);
      K[i] = l.k;
      i++;
      continue;
    }
    const int32_t n = l.run(W - i);
    if (n < 0) return -1;
    l.fill(i, n, 0);
    std::fill(K + i, K + i + n, 0);
    i += n;
    if (i < W) {
      const uint32_t c = l.code();
      C[i + 1] = nz(c);
      l.update(c);
      K[i] = l.k;
      i++;
    }
  }
  if (i == W - 1) {
    const uint32_t c = l.code();
    C[i + 1] = zz(c);
    l.update(c);
    K[i] = l.k;
  }
  C[W + 1] = 0;
  return 0;
}

// K after a code of a later non-predicted line, raised by the K of the
// column above-right when that one is larger by more than one.
void neighbour_k(Line& l, uint32_t c, int32_t i) {
  const int32_t k = next_k(l.k, c);
  int32_t* K = l.p->k_line;
  l.k = (K[i + 1] - k > 1) ? k + 1 : (k > 15 ? 15 : k);
  K[i] = l.k;
}

void last_k(Line& l, uint32_t c, int32_t i) {
  const int32_t k = next_k(l.k, c);
  l.k = k > 15 ? 15 : k;
  l.p->k_line[i] = l.k;
}

int next_line_no_ref(Line& l) {
  int32_t *C = l.C, *P = l.P, *K = l.p->k_line;
  const int32_t W = l.W;
  int32_t i = 0;
  while (i < W - 1) {
    i = next_line_no_ref_plain(l, i);
    if (i >= W - 1) break;
    if (P[i + 1] || P[i + 2] || C[i]) {
      const uint32_t c = l.code();
      C[i + 1] = zz(c);
      neighbour_k(l, c, i);
      i++;
      continue;
    }
    const int32_t n = l.run(W - i);
    if (n < 0) return -1;
    l.fill(i, n, 0);
    std::fill(K + i, K + i + n, 0);
    i += n;
    if (i < W - 1) {
      const uint32_t c = l.code();
      C[i + 1] = nz(c);
      neighbour_k(l, c, i);
      i++;
    } else if (i == W - 1) {
      const uint32_t c = l.code();
      C[i + 1] = nz(c);
      last_k(l, c, i);
      i++;
    }
  }
  if (i == W - 1) {
    const uint32_t c = l.code();
    C[W] = zz(c);
    last_k(l, c, W - 1);
  }
  return 0;
}

}  // namespace

CrxLineSteps crx_line_steps = CRX_LINES_FAST;
thread_local corvid_read_end_t crx_last_read;

void crxReadBuffer(CrxBitstream* bs) {
  const int64_t want = bs->remaining < (int64_t)CRX_BUFFER_SIZE ? bs->remaining : (int64_t)CRX_BUFFER_SIZE;
  int got = 0;
  if (want > 0 && bs->input) {
    bs->input->lock();
    if (bs->input->seek(bs->file_pos, SEEK_SET) == 0) got = bs->input->read(bs->buffer, 1, (size_t)want);
    crx_last_read = corvid_read_end_t{bs->input->tell(), bs->input->eof() != 0};
    bs->input->unlock();
  } else if (want > 0 && bs->bytes && bs->file_pos >= 0 && bs->file_pos < bs->bytes_size) {
    got = (int)std::min<int64_t>(want, bs->bytes_size - bs->file_pos);
    std::memcpy(bs->buffer, bs->bytes + bs->file_pos, (size_t)got);
  }
  if (got <= 0) corvid_fail(CORVID_EXC_END_OF_DATA, bs->file_pos, "CRX: band data past the end of the file");
  bs->buf_size = (uint32_t)got;
  bs->remaining -= got;
}

void crxFillBuffer(CrxBitstream* bs) {
  crxReadBuffer(bs);
  corvid_bits::byte_span span(bs->buffer, bs->buf_size);
  span.next = &next_band_buffer;
  span.ctx = bs;
  bs->bits = Reader(span);
}

uint32_t crxBitstreamGetBits(CrxBitstream* bs, int bits) {
  if (bits <= 0) return 0;
  if (bits > 32) bits = 32;  // callers take at most 25
  Reader r = bs->bits;
  const uint32_t v = r.get(bits);
  bs->bits = r;
  return v;
}

uint32_t crxBitstreamGetZeros(CrxBitstream* bs) {
  Reader r = bs->bits;
  const uint32_t z = r.zeros();
  bs->bits = r;
  if (z == Reader::kNoOne)
    corvid_fail(CORVID_EXC_END_OF_DATA, bs->file_pos, "CRX: code past the end of the band");
  return z;
}

uint32_t crxReadCode(CrxBitstream* bs, int k, int literal_after, int literal_bits) {
  Reader r = bs->bits;
  const uint32_t c = read_code(r, k, literal_after, literal_bits);
  bs->bits = r;
  return c;
}

int crxDecodeLine(CrxBandParam* param, int32_t* buffer) {
  if (!param || param->current_line >= param->height) return -1;
  const int32_t W = param->width;
  int32_t* first = param->line_storage;
  int32_t* second = param->line_storage + W + 2;
  if (param->current_line == 0) {
    param->run_param = 0;
    param->k_param = 0;
    param->prev_line = first;
    param->cur_line = second;
  } else if (param->current_line & 1) {
    param->prev_line = second;
    param->cur_line = first;
  } else {
    param->prev_line = first;
    param->cur_line = second;
  }
  Line l(param, param->cur_line, param->prev_line, W);
  int rc;
  if (param->line_prediction) {
    const bool rounded = param->rounding_mask > 0;
    if (rounded) param->rounding_bits = corvid_bit_length(param->rounding_mask);
    if (param->current_line == 0)
      rc = rounded ? top_line_rounded(l) : top_line(l);
    else
      rc = rounded ? next_line_rounded(l) : next_line(l);
  } else {
    param->k_line = param->k_storage;
    rc = param->current_line == 0 ? top_line_no_ref(l) : next_line_no_ref(l);
  }
  l.finish();
  if (rc) return -1;
  if (buffer && W > 0) memcpy(buffer, param->cur_line + 1, (size_t)W * sizeof(int32_t));
  param->current_line++;
  return 0;
}
