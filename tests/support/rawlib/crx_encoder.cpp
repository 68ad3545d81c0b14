// Mirror of the CRX band decoder: every line is walked with the same
// contexts, runs and adaptive parameters, emitting the codes that make the
// decoder rebuild the given values.
#include "tests/support/rawlib/crx_encoder.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "tests/support/rawlib/bit_writers.h"

namespace kmo::test::crx {
namespace {

// Run step sizes indexed by the run state S. JS[s] equals 1 << J[s], so the remainder of a run
// that stops inside a step of JS[s] always fits in J[s] bits.
const int32_t JS[32] = {1,  1,  1,  1,  2,  2,  2,  2,  4,   4,   4,   4,    8,    8,    8,    8,
                        16, 16, 32, 32, 64, 64, 128, 128, 256, 512, 1024, 2048, 4096, 8192, 16384, 32768};
const int32_t J[32] = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3,
                       4, 4, 5, 5, 6, 6, 7, 7, 8, 9, 10, 11, 12, 13, 14, 15};

// Folds the sign into the low bit: 0, -1, 1, -2 become 0, 1, 2, 3. Negation is done in 64 bits
// because the lowest int32_t has no positive counterpart.
uint32_t unzz(int32_t v) { return v >= 0 ? 2u * (uint32_t)v : 2u * (uint32_t)(-(int64_t)v) - 1; }

// Median of left, top and left + top - top_left, found from the order of the three samples. With
// 5, 9 and 6, a is 0 and the gradient 8 is returned. With 10, 12 and 3, top_left lies below both
// neighbours, so the larger one, 12, is returned. When top_left lies above both, the result is the
// smaller one.
int32_t med(int32_t left, int32_t top, int32_t top_left) {
  const int32_t g = left + top - top_left;
  const int s = (int32_t)((uint32_t)top - (uint32_t)top_left) < 0;
  const int a = (top_left < left) ^ s;
  const int b = (left < top) ^ s;
  return a == 0 ? g : (b == 0 ? left : top);
}

// Grows k by one when x >> k is 3 to 5, by two from 6 on, and lowers it by one when x is below
// half of 1 << k. From k = 2, x = 13 gives 3, x = 24 gives 4 and x = 1 gives 1. At k = 0 the last
// term compares with 0, so k cannot go negative.
int32_t next_k(int32_t k, uint32_t x) {
  return k + ((x >> k) > 2) + ((x >> k) > 5) - (x < ((1u << k) >> 1));
}

// A code as the decoder reads it: z = c >> k zeros and a one, then the k
// low bits; from `escape` zeros on, the whole code in `escape_bits` bits.
void golomb_code(MsbBitWriter& out, uint32_t c, int32_t k, uint32_t escape, int escape_bits) {
  // With c = 13 and k = 2, z is 3 and the low bits are 01, so the bits written are 000 1 01.
  const uint32_t z = c >> k;
  const uint32_t zeros = z < escape ? z : escape;
  for (uint32_t i = 0; i < zeros; i++) out.put(0, 1);
  out.put(1, 1);
  // An escaped code carries the whole of c, so the low bits must not be added again. With k = 0
  // there are no low bits to write.
  if (z >= escape)
    out.put(c, escape_bits);
  else if (k)
    out.put(c & ((1u << k) - 1), k);
}

// State shared by the line methods of one band. C and P are shifted by one column: C[i + 1] is the
// value at column i, so C[i] is its left neighbour, while P[i], P[i + 1] and P[i + 2] lie above
// left, above and above right. All pointers are borrowed and are set for each line by encodeBand.
struct Coder {
  // One bit stream for the whole band: lines follow each other with no alignment between them, and
  // encodeBand flushes once after the last line.
  MsbBitWriter out;
  // K is the Golomb parameter, held in 0..15, and S indexes JS and J, held in 0..31. Both carry
  // over from line to line and restart at row 0.
  int32_t K = 0, S = 0;
  int32_t W = 0;
  const int32_t* X = nullptr;  // the line being coded
  // C and P need W + 2 entries. KL keeps the K reached at each column of the last line and is used
  // by the methods that code without a reference.
  int32_t *C = nullptr, *P = nullptr, *KL = nullptr;

  // From 41 << K on, a code goes out whole in 21 bits, so it has to fit in them.
  void code(uint32_t c) { golomb_code(out, c, K, 41, 21); }
  void update(uint32_t x) {
    const int32_t k = next_k(K, x);
    K = k > 15 ? 15 : k;
  }
  // Codes a run of the value v from column i (at most R columns); its length.
  // With rounding a run takes every value within the mask of v.
  int32_t run(int32_t i, int32_t R, int32_t v) {
    // M is 0 without rounding, so the test is then plain equality. R is the number of columns left
    // in the line, which lets a run to the line's end be told apart below.
    int32_t t = 0;
    while (t < R && std::abs(X[i + t] - v) <= M) t++;
    // A failed run costs a single 0 bit and leaves S as it was.
    if (!t) {
      out.put(0, 1);
      return 0;
    }
    out.put(1, 1);
    int32_t n = 1;
    // A run to the end of the line has no closing 0 and no remainder: the ones stop once their
    // steps reach or pass R. With R = 4 and S = 4, n goes 1, 3, 5, so three ones are written.
    if (t == R) {
      while (n < R) {
        out.put(1, 1);
        n += JS[S];
        // A step that overshoots the line ends the run before S is raised. Raising S here would
        // put the next run out of step with the decoder.
        if (n > R) break;
        if (S < 31) S++;
      }
      return R;
    }
    // For t = 4 in a longer line and S = 4: the opening one gives n = 1, one step of 2 gives n = 3
    // and S = 5, and another step would pass t. A 0 and the one-bit remainder 1 follow, so the
    // bits are 1101 and S falls back to 4.
    while (n + JS[S] <= t) {
      out.put(1, 1);
      n += JS[S];
      if (S < 31) S++;
    }
    out.put(0, 1);
    if (J[S]) out.put((uint32_t)(t - n), J[S]);
    if (S > 0) S--;
    return t;
  }
  int32_t M = 0, B = 0;  // rounding mask and its bit length

  // Decoded delta of a rounded code. Even codes give multiples of 2 * M, odd codes give negative
  // multiples less one. With M = 2, codes 0 to 4 give 0, -5, 4, -9 and 8, so some code lies within
  // M of any delta.
  int32_t rd(uint32_t c) const {
    const int32_t z = (int32_t)(c >> 1) ^ -(int32_t)(c & 1);
    return 2 * M * z - (int32_t)(c & 1);
  }
  // The rounded code whose delta from pred comes nearest to the target.
  uint32_t nearest(int32_t pred, int32_t target) const {
    const int32_t d = target - pred;
    // j is an estimate of c >> 1, and the loop tries its neighbours as well. It is -1 for small
    // negative deltas, hence the clamp to 0 before the unsigned cast. For d = -7 and M = 2, j is
    // 1. Codes 1 and 3 are then both off by 2, and the strict comparison keeps the smaller code.
    const int32_t j = d >= 0 ? (d + M) / (2 * M) : (-d - 1 + M) / (2 * M) - 1;
    uint32_t best = 0;
    for (int32_t k = std::max(0, j - 1); k <= j + 1; k++)
      for (uint32_t c : {2u * (uint32_t)k, 2u * (uint32_t)k + 1})
        if (std::abs(d - rd(c)) < std::abs(d - rd(best))) best = c;
    return best;
  }
  // Codes column i rounded from pred; the code.
  uint32_t rounded(int32_t i, int32_t pred) {
    const uint32_t c = nearest(pred, X[i]);
    code(c);
    // Stores what the decoder gets, not X[i]. Later predictions start from this value, so the
    // rounding error of one column does not add up along the line.
    C[i + 1] = pred + rd(c);
    return c;
  }
  // The step between the two samples above, in units of 2 * M, which equals 1 << B for masks 1, 2
  // and 4. A rise to the right is counted one lower, as odd codes are in rd. For M = 2 and samples
  // 10 and 17 it is (7 - 1 + 2) >> 2 = 2.
  uint32_t q(int32_t i) const {
    return (uint32_t)(P[i + 1] >= P[i + 2] ? (P[i + 1] - P[i + 2] + M) >> B
                                             : (P[i + 2] - P[i + 1] - 1 + M) >> B);
  }

  void top_line_rounded() {
    int32_t i = 0;
    C[0] = 0;
    while (W - i >= 2) {
      // A left value within the mask of 0 opens a run, so column 0 starts with one because C[0] is
      // 0. Other columns are predicted from the left.
      if (std::abs(C[i]) > M) {
        update(rounded(i, C[i]));
        i++;
        continue;
      }
      const int32_t n = run(i, W - i, C[i]);
      fill(i, n, C[i]);
      i += n;
      // The run may have used up the line. If not, the value that stopped it is coded from 0 and
      // not from its left neighbour.
      if (i < W) {
        update(rounded(i, 0));
        i++;
      }
    }
    if (i == W - 1) update(rounded(i, 0));
    C[W + 1] = C[W] + 1;
  }

  void next_line_rounded() {
    int32_t i = 0;
    bool f = false;
    // Makes the left and above-left neighbours of column 0 equal to the one above. The median then
    // gives P[1], and the comparison of P[i] with C[i] cannot block a run there.
    P[0] = P[1];
    C[0] = P[1];
    while (W - i >= 2) {
      const bool steep = std::abs(P[i + 2] - P[i + 1]) > M;
      // A run is tried only when above left, above, above right and left stay within M from one to
      // the next. f remembers the step between the first two, which was tested as steep one column
      // earlier.
      if (steep || f || std::abs(P[i] - C[i]) > M) {
        const uint32_t c = rounded(i, med(C[i], P[i + 1], P[i]));
        // K adapts to the mean of the code and twice the gradient index above. With c = 5 and q =
        // 2 it is updated with (5 + 4) >> 1 = 4.
        update((c + 2 * q(i)) >> 1);
        f = steep;
        i++;
        continue;
      }
      const int32_t n = run(i, W - i, C[i]);
      fill(i, n, C[i]);
      i += n;
      if (W - i >= 2) {
        // After a run the prediction is the sample above, not the median, and f must be refreshed
        // here for the next column.
        const uint32_t c = rounded(i, P[i + 1]);
        update((c + 2 * q(i)) >> 1);
        f = std::abs(P[i + 2] - P[i + 1]) > M;
        i++;
      } else if (W - i == 1) {
        // The last column has no sample above right, so K follows the code alone.
        update(rounded(i, P[i + 1]));
        i++;
      }
    }
    if (i == W - 1) update(rounded(i, med(C[i], P[i + 1], P[i])));
    C[W + 1] = C[W] + 1;
  }

  // Writes columns i to i + n - 1 of C. In a rounded run they get the run's value even where X
  // differs by up to M, as the decoder knows nothing else.
  void fill(int32_t i, int32_t n, int32_t v) {
    for (int32_t j = 1; j <= n; j++) C[i + j] = v;
  }
  // Doubled so that it is on the scale of unzz codes, which are about twice the size of the
  // difference they stand for.
  uint32_t gradient(int32_t i) const { return 2 * (uint32_t)std::abs(P[i + 2] - P[i + 1]); }

  void top_line() {
    int32_t i = 0;
    C[0] = 0;
    while (W - i >= 2) {
      // Runs on the first line are runs of zeros, tried where the left value is 0. After any other
      // left value the difference from it is coded.
      if (C[i]) {
        const uint32_t c = unzz(X[i] - C[i]);
        code(c);
        C[i + 1] = X[i];
        update(c);
        i++;
        continue;
      }
      const int32_t n = run(i, W - i, 0);
      fill(i, n, 0);
      i += n;
      if (i < W) {
        // The left value is 0 here, so the value itself is its difference. Unlike in the methods
        // without a reference, the code is not lowered by one after a run.
        const uint32_t c = unzz(X[i]);
        code(c);
        C[i + 1] = X[i];
        update(c);
        i++;
      }
    }
    if (i == W - 1) {
      const uint32_t c = unzz(X[i] - C[i]);
      code(c);
      C[i + 1] = X[i];
      update(c);
    }
    C[W + 1] = C[W] + 1;
  }

  void next_line() {
    int32_t i = 0;
    // With left and above equal, med returns that value whatever P[0] holds, so column 0 is
    // predicted from the sample above.
    C[0] = P[1];
    while (W - i >= 2) {
      // A run needs left, above and above right to be equal, and it repeats the left value.
      if (C[i] == P[i + 1] && C[i] == P[i + 2]) {
        const int32_t n = run(i, W - i, C[i]);
        fill(i, n, C[i]);
        i += n;
        if (i < W) {
          const uint32_t c = unzz(X[i] - P[i + 1]);
          code(c);
          C[i + 1] = X[i];
          // At the last column P[i + 2] lies past the line's samples, so the gradient is left out
          // and K follows the code alone.
          update(W - i > 1 ? (c + gradient(i)) >> 1 : c);
          i++;
        }
        continue;
      }
      const uint32_t c = unzz(X[i] - med(C[i], P[i + 1], P[i]));
      code(c);
      C[i + 1] = X[i];
      update((c + gradient(i)) >> 1);
      i++;
    }
    if (i == W - 1) {
      const uint32_t c = unzz(X[i] - med(C[i], P[i + 1], P[i]));
      code(c);
      C[i + 1] = X[i];
      update(c);
    }
    C[W + 1] = C[W] + 1;
  }

  void top_line_no_ref() {
    int32_t i = 0;
    // The two line buffers swap roles on each row, so P is C on the next row. Clearing slot 0 of
    // both here gives all later lines a left neighbour of 0 at column 0, which next_line_no_ref
    // relies on without setting it.
    P[0] = 0;
    C[0] = 0;
    while (W - i >= 2) {
      if (C[i]) {
        const uint32_t c = unzz(X[i]);
        code(c);
        C[i + 1] = X[i];
        update(c);
        KL[i] = K;
        i++;
        continue;
      }
      const int32_t n = run(i, W - i, 0);
      fill(i, n, 0);
      for (int32_t j = 0; j < n; j++) KL[i + j] = 0;
      i += n;
      if (i < W) {
        const uint32_t c = unzz(X[i]) - 1;  // never 0 after a run
        code(c);
        C[i + 1] = X[i];
        update(c);
        KL[i] = K;
        i++;
      }
    }
    if (i == W - 1) {
      const uint32_t c = unzz(X[i]);
      code(c);
      C[i + 1] = X[i];
      update(c);
      KL[i] = K;
    }
    C[W + 1] = 0;
  }

  // Lets K climb faster where the line above had a larger one: if its K at the next column exceeds
  // k by more than 1, K becomes k + 1. That result stays below 15 without a cap, since KL never
  // exceeds 15. KL[i + 1] must still belong to the previous line, so columns have to be coded from
  // left to right and i must be below W - 1.
  void neighbour_k(uint32_t c, int32_t i) {
    const int32_t k = next_k(K, c);
    K = (KL[i + 1] - k > 1) ? k + 1 : (k > 15 ? 15 : k);
    KL[i] = K;
  }
  void last_k(uint32_t c, int32_t i) {
    update(c);
    KL[i] = K;
  }

  void next_line_no_ref() {
    int32_t i = 0;
    while (i < W - 1) {
      // A run of zeros is tried only where above, above right and left are all 0. Otherwise the
      // value itself is coded, with no prediction.
      if (P[i + 1] || P[i + 2] || C[i]) {
        const uint32_t c = unzz(X[i]);
        code(c);
        C[i + 1] = X[i];
        neighbour_k(c, i);
        i++;
        continue;
      }
      const int32_t n = run(i, W - i, 0);
      fill(i, n, 0);
      // Columns inside a run count as K = 0 for the line below, whatever K is at that moment.
      for (int32_t j = 0; j < n; j++) KL[i + j] = 0;
      i += n;
      if (i < W) {
        // The value that ended the run is not 0, so its code is at least 1 and can be sent one
        // lower: -1 goes out as 0 and 1 as 1.
        const uint32_t c = unzz(X[i]) - 1;
        code(c);
        C[i + 1] = X[i];
        // neighbour_k reads KL one column ahead, which the last column does not have.
        if (i < W - 1)
          neighbour_k(c, i);
        else
          last_k(c, i);
        i++;
      }
    }
    if (i == W - 1) {
      const uint32_t c = unzz(X[i]);
      code(c);
      C[W] = X[i];
      last_k(c, W - 1);
    }
  }
};

void put16(Bytes& b, unsigned v) {
  b.push_back(uint8_t(v >> 8));
  b.push_back(uint8_t(v));
}
void put32(Bytes& b, uint32_t v) {
  put16(b, v >> 16);
  put16(b, v & 0xFFFF);
}

// Forward lifting of one line (no neighbours): low half then high half.
void lift(const int32_t* x, int n, int32_t* low, int32_t* high) {
  const int nh = n / 2, nl = (n + 1) / 2;
  // A single sample has no high half, and the code below would read high[-1].
  if (n == 1) {
    low[0] = x[0];
    return;
  }
  for (int k = 0; k < nh; k++) {
    // With an even n the last odd sample has no even one to its right, so the left one is used
    // twice. For 10, 14, 12 the high value is 14 - 11 = 3 and the low values are 10 + 2 = 12 and
    // 12 + 2 = 14.
    const int32_t right = 2 * k + 2 < n ? x[2 * k + 2] : x[2 * k];
    high[k] = x[2 * k + 1] - ((x[2 * k] + right) >> 1);
  }
  for (int k = 0; k < nl; k++) {
    const int32_t hl = k > 0 ? high[k - 1] : high[0];
    const int32_t hr = k < nh ? high[k] : high[nh - 1];
    low[k] = x[2 * k] + ((hl + hr + 2) >> 2);
  }
}

// Extra coefficients a tile carries past its right or bottom edge, by level
// count and by the tile size modulo 8 (the decoder's table).
const int kExtra[3][8][6] = {
    {{1, 1, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0},
     {1, 1, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}},
    {{1, 1, 1, 1, 0, 0}, {1, 0, 1, 0, 0, 0}, {1, 2, 2, 1, 0, 0}, {1, 1, 1, 1, 0, 0},
     {1, 1, 1, 1, 0, 0}, {1, 0, 1, 0, 0, 0}, {1, 2, 2, 1, 0, 0}, {1, 1, 1, 1, 0, 0}},
    {{1, 1, 1, 1, 1, 1}, {1, 0, 1, 0, 1, 0}, {1, 2, 2, 2, 2, 1}, {1, 1, 1, 2, 2, 1},
     {1, 1, 1, 2, 2, 1}, {1, 0, 1, 1, 1, 1}, {1, 2, 2, 1, 1, 1}, {1, 1, 1, 1, 1, 1}},
};

// Sides on which a tile has a neighbouring tile.
enum { kRight = 1, kLeft = 2, kBelow = 4, kAbove = 8 };

// The window of global band b that a tile's band holds.
void window(const Bands& g, Bands& t, int b, int x0, int y0, int w, int h) {
  // Catches windows whose neighbour coefficients reach outside the plane's band before the copy
  // below could read out of range.
  if (x0 < 0 || y0 < 0 || x0 + w > g.widths[b] || y0 + h > g.heights[b])
    throw std::invalid_argument("tile band outside the plane's band: tiles too small");
  Plane p((size_t)w * h);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) p[(size_t)y * w + x] = g.bands[b][(size_t)(y0 + y) * g.widths[b] + x0 + x];
  t.bands[b] = std::move(p);
  t.widths[b] = w;
  t.heights[b] = h;
}

// A tile's bands cut from the bands of the whole plane: the tile's own
// coefficients plus those of its neighbours that its edges need.
Bands tileBands(const Bands& g, int x0, int y0, int w, int h, int levels, unsigned flags) {
  Bands t;
  t.bands.resize(3 * levels + 1);
  t.widths.resize(3 * levels + 1);
  t.heights.resize(3 * levels + 1);
  // Rows of the table exist for 1 to 3 levels. In a row, entries 2 * i and 2 * i + 1 are the extra
  // high and low coefficients of halving step i, counted from the finest.
  const int* Xw = kExtra[levels - 1][w & 7];
  const int* Xh = kExtra[levels - 1][h & 7];
  // A neighbour before the tile adds one high coefficient, because the first low sample is lifted
  // with the high one on each side of it.
  const int left = (flags & kLeft) ? 1 : 0, top = (flags & kAbove) ? 1 : 0;
  for (int i = 0; i < levels; i++) {
    // An odd origin would start the tile on a high sample, and halving it would shift the window.
    // This is checked again at each level.
    if ((x0 | y0) & 1) throw std::invalid_argument("tile origin not aligned to the levels");
    const int lw = (w + 1) / 2, hw = w / 2, lh = (h + 1) / 2, hh = h / 2;
    const int eR0 = (flags & kRight) ? Xw[2 * i] : 0, eR1 = (flags & kRight) ? Xw[2 * i + 1] : 0;
    const int eB0 = (flags & kBelow) ? Xh[2 * i] : 0, eB1 = (flags & kBelow) ? Xh[2 * i + 1] : 0;
    // The loop runs from the finest level to the coarsest while bands are numbered the other way:
    // with 3 levels, step 0 fills bands 7 to 9.
    const int b = 3 * (levels - 1 - i) + 1;
    window(g, t, b, x0 / 2 - left, y0 / 2, hw + eR0 + left, lh + eB1);
    window(g, t, b + 1, x0 / 2, y0 / 2 - top, lw + eR1, hh + eB0 + top);
    window(g, t, b + 2, x0 / 2 - left, y0 / 2 - top, hw + eR0 + left, hh + eB0 + top);
    w = lw, h = lh, x0 /= 2, y0 /= 2;
  }
  window(g, t, 0, x0, y0, w + ((flags & kRight) ? Xw[2 * levels - 1] : 0),
         h + ((flags & kBelow) ? Xh[2 * levels - 1] : 0));
  return t;
}

// Inverse of lift().
void unlift(const int32_t* low, const int32_t* high, int n, int32_t* x) {
  const int nh = n / 2, nl = (n + 1) / 2;
  if (n == 1) {
    x[0] = low[0];
    return;
  }
  // The even samples have to be restored first, since each odd one is rebuilt from those beside
  // it. Both steps repeat the shifts of lift(), so the result is exact.
  for (int k = 0; k < nl; k++) {
    const int32_t hl = k > 0 ? high[k - 1] : high[0];
    const int32_t hr = k < nh ? high[k] : high[nh - 1];
    x[2 * k] = low[k] - ((hl + hr + 2) >> 2);
  }
  for (int k = 0; k < nh; k++) {
    const int32_t right = 2 * k + 2 < n ? x[2 * k + 2] : x[2 * k];
    x[2 * k + 1] = high[k] + ((x[2 * k] + right) >> 1);
  }
}

// Quantisation-parameter codes: from 23 zeros on the code follows in 8 bits.
void qp_code(MsbBitWriter& out, uint32_t c, int32_t k) { golomb_code(out, c, k, 23, 8); }

// Same adaptation as for band values, but capped at 7.
int32_t qp_next_k(int32_t k, uint32_t x) {
  const int32_t n = next_k(k, x);
  return n >= 8 ? 7 : n;
}

// The table rows as differences: row 0 from its left neighbour, later rows
// from the median prediction, as the decoder reads them.
Bytes encodeQP(const std::vector<int32_t>& qp, int qw, int qh) {
  MsbBitWriter out;
  // Two rolling rows with the same one-column shift as C and P in Coder.
  std::vector<int32_t> lines(2 * (size_t)(qw + 2), 0);
  int32_t k = 0;
  for (int j = 0; j < qh; j++) {
    int32_t* line = lines.data() + (j & 1) * (qw + 2);
    const int32_t* prev = lines.data() + ((j + 1) & 1) * (qw + 2);
    line[0] = j ? prev[1] : 0;
    for (int i = 0; i < qw; i++) {
      // Parameters are coded less 4, so a table of fours becomes all zeros.
      const int32_t value = qp[(size_t)j * qw + i] - 4;
      const int32_t pred = j ? med(line[i], prev[i + 1], prev[i]) : line[i];
      const uint32_t c = unzz(value - pred);
      qp_code(out, c, k);
      line[i + 1] = value;
      // Later rows mix in the gradient above, except at the last column, where there is no entry
      // above right.
      k = qp_next_k(k, (j && i < qw - 1) ? (c + 2 * (uint32_t)std::abs(prev[i + 2] - prev[i + 1])) >> 1 : c);
    }
    line[qw + 1] = line[qw] + 1;
  }
  out.flush(false);
  return out.bytes();
}

// The step doubles with every 6 parameters: 4 gives 64 >> 6 = 1, 10 gives 2, 36 gives 40 and 42
// gives 80.
int32_t qstep(int32_t q) {
  static const int32_t tbl[6] = {40, 45, 51, 57, 64, 72};
  if (q < 0) q = 0;
  return q < 36 ? tbl[q % 6] >> (6 - q / 6) : tbl[q % 6] << (q / 6 - 6);
}

// The multiplier of coefficient (row, col) of band b of a single tile whose
// bands are quantised with the steps of qp and a band multiplier of 8.
int32_t multiplier(const std::vector<int32_t>& qp, int qw, int qh, int levels, int b, int row, int col) {
  // One table entry covers 8 columns and 2 rows of samples, so coarser bands use fewer columns and
  // more rows per entry. With 3 levels, band 4 has shift 1 and 2 rows per entry: row 3, column 5
  // takes the mean of entries (6, 2) and (7, 2). Rows past the table repeat its last one.
  const int level = b ? (b - 1) / 3 : 0;           // 0: the coarsest
  const int finer = levels - 1 - level;            // 0: the finest
  const int shift = b ? 2 - finer : 3 - levels;
  const int rows_per_entry = 1 << (levels - 1 - level);  // 1, 2 or 4 parameter rows
  int64_t sum = 0;
  for (int i = 0; i < rows_per_entry; i++)
    sum += qp[(size_t)std::min(row * rows_per_entry + i, qh - 1) * qw + (col >> shift)];
  // Parameters 0 to 3 give a step of 0, and encodeSample divides by this value.
  return std::max<int32_t>(qstep((int32_t)(sum / rows_per_entry)), 1);
}

}  // namespace

Bytes encodeBand(const Plane& values, int width, int height, bool line_prediction, int rounding,
                 Plane* rebuilt, const std::vector<int32_t>* line_quant) {
  Coder c;
  c.W = width;
  c.M = rounding;
  // Bit length of the mask: 1, 2 and 4 give 1, 2 and 3.
  c.B = rounding == 4 ? 3 : rounding;
  if (rebuilt) rebuilt->assign((size_t)width * height, 0);
  std::vector<int32_t> storage(2 * (size_t)(width + 2), 0), kline(width + 1, 0);
  c.KL = kline.data();
  int32_t quant_k = 0;
  for (int row = 0; row < height; row++) {
    int32_t* first = storage.data();
    int32_t* second = storage.data() + width + 2;
    // The line just coded becomes the previous one by swapping pointers, so nothing is copied
    // between rows.
    c.P = (row & 1) ? second : first;
    c.C = (row & 1) ? first : second;
    c.X = values.data() + (size_t)row * width;
    if (row == 0) {
      c.K = 0;
      c.S = 0;
    }
    // The change of parameter goes into the same bit stream just ahead of the line's values, but
    // adapts with its own k, which leaves K untouched.
    if (line_quant) {
      const uint32_t code = unzz((*line_quant)[row]);
      qp_code(c.out, code, quant_k);
      quant_k = next_k(quant_k, code);
    }
    if (rounding)
      row == 0 ? c.top_line_rounded() : c.next_line_rounded();
    else if (line_prediction)
      row == 0 ? c.top_line() : c.next_line();
    else
      row == 0 ? c.top_line_no_ref() : c.next_line_no_ref();
    // C starts with the left neighbour slot, so the samples begin at C + 1.
    if (rebuilt) std::copy(c.C + 1, c.C + 1 + width, rebuilt->begin() + (size_t)row * width);
  }
  c.out.flush(false);
  return c.out.bytes();
}

Bands forward53(const Plane& tile, int width, int height, int levels) {
  Bands r;
  r.bands.resize(3 * levels + 1);
  r.widths.resize(3 * levels + 1);
  r.heights.resize(3 * levels + 1);
  Plane cur = tile;
  int w = width, h = height;
  // Starts with the finest level, which has the highest band numbers, and goes on with the low-low
  // quarter until the coarsest is reached.
  for (int l = levels - 1; l >= 0; l--) {
    const int lw = (w + 1) / 2, hw = w / 2, lh = (h + 1) / 2, hh = h / 2;
    // The decoder undoes rows before columns: lift columns first.
    Plane vert((size_t)w * h);  // lh low rows then hh high rows
    std::vector<int32_t> col(h), lo(lh), hi(hh + 1);
    for (int x = 0; x < w; x++) {
      for (int y = 0; y < h; y++) col[y] = cur[(size_t)y * w + x];
      lift(col.data(), h, lo.data(), hi.data());
      for (int y = 0; y < lh; y++) vert[(size_t)y * w + x] = lo[y];
      for (int y = 0; y < hh; y++) vert[(size_t)(lh + y) * w + x] = hi[y];
    }
    Plane both((size_t)w * h);  // each row: lw low values then hw high values
    for (int y = 0; y < h; y++) lift(&vert[(size_t)y * w], w, &both[(size_t)y * w], &both[(size_t)y * w + lw]);
    auto cut = [&](int x0, int y0, int bw, int bh) {
      Plane p((size_t)bw * bh);
      for (int y = 0; y < bh; y++)
        for (int x = 0; x < bw; x++) p[(size_t)y * bw + x] = both[(size_t)(y0 + y) * w + x0 + x];
      return p;
    };
    const int b = 3 * l + 1;
    r.bands[b] = cut(lw, 0, hw, lh);  // high horizontally, low vertically
    r.widths[b] = hw, r.heights[b] = lh;
    r.bands[b + 1] = cut(0, lh, lw, hh);  // low horizontally, high vertically
    r.widths[b + 1] = lw, r.heights[b + 1] = hh;
    r.bands[b + 2] = cut(lw, lh, hw, hh);
    r.widths[b + 2] = hw, r.heights[b + 2] = hh;
    cur = cut(0, 0, lw, lh);
    w = lw;
    h = lh;
  }
  r.bands[0] = cur;
  r.widths[0] = w;
  r.heights[0] = h;
  return r;
}

Plane inverse53(const Bands& bands, int width, int height, int levels) {
  // Sizes are worked out from the full plane down, because halving rounds up and cannot be
  // reversed: a low band of 3 may come from 5 or 6 samples.
  std::vector<int> ws(levels + 1), hs(levels + 1);  // level input sizes, finest last
  ws[levels] = width, hs[levels] = height;
  for (int l = levels - 1; l >= 0; l--) ws[l] = (ws[l + 1] + 1) / 2, hs[l] = (hs[l + 1] + 1) / 2;
  Plane cur = bands.bands[0];
  for (int l = 0; l < levels; l++) {
    const int w = ws[l + 1], h = hs[l + 1];
    const int lw = (w + 1) / 2, lh = (h + 1) / 2;
    const int b = 3 * l + 1;
    Plane both((size_t)w * h);
    auto put = [&](const Plane& p, int x0, int y0, int bw, int bh) {
      for (int y = 0; y < bh; y++)
        for (int x = 0; x < bw; x++) both[(size_t)(y0 + y) * w + x0 + x] = p[(size_t)y * bw + x];
    };
    put(cur, 0, 0, lw, lh);
    put(bands.bands[b], lw, 0, w / 2, lh);
    put(bands.bands[b + 1], 0, lh, lw, h / 2);
    put(bands.bands[b + 2], lw, lh, w / 2, h / 2);
    Plane vert((size_t)w * h);
    // Rows are undone before columns, the reverse of forward53. The rounding shifts make this
    // order matter for an exact result.
    for (int y = 0; y < h; y++) unlift(&both[(size_t)y * w], &both[(size_t)y * w + lw], w, &vert[(size_t)y * w]);
    cur.assign((size_t)w * h, 0);
    std::vector<int32_t> lo(lh), hi(h / 2 + 1), col(h);
    for (int x = 0; x < w; x++) {
      for (int y = 0; y < lh; y++) lo[y] = vert[(size_t)y * w + x];
      for (int y = 0; y < h / 2; y++) hi[y] = vert[(size_t)(lh + y) * w + x];
      unlift(lo.data(), hi.data(), h, col.data());
      for (int y = 0; y < h; y++) cur[(size_t)y * w + x] = col[y];
    }
  }
  return cur;
}

namespace {

// A tile whose origin is not a multiple of 2^levels takes its windows from
// the transform of the plane cut where that origin falls on the lattice:
// the decoder lifts every tile from its own first sample, and its neighbours'
// edge coefficients come from that same transform.
Bands shifted(const Plane& plane, int pw, int ph, int x0, int y0, int levels) {
  // With 2 levels and x0 = 6, 2 columns are cut off and the tile starts at 4 in the cut plane, a
  // multiple of 4. This is the origin encodeSample passes on to tileBands.
  const int sx = x0 & ((1 << levels) - 1), sy = y0 & ((1 << levels) - 1);
  const int w = pw - sx, h = ph - sy;
  Plane cut((size_t)w * h);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) cut[(size_t)y * w + x] = plane[(size_t)(sy + y) * pw + sx + x];
  return forward53(cut, w, h, levels);
}

}  // namespace

Sample encodeSample(const Options& o, int pw, int ph, const std::vector<Plane>& planes) {
  const int tw = o.tile_width ? o.tile_width : pw, th = o.tile_height ? o.tile_height : ph;
  // Rounded up, so the last column or row of tiles may be smaller than the rest.
  const int cols = (pw + tw - 1) / tw, rows = (ph + th - 1) / th;
  // With levels the planes are transformed whole and every tile takes its
  // windows of the bands.
  std::vector<Bands> global;
  if (o.levels)
    for (int k = 0; k < o.planes; k++) global.push_back(forward53(planes[k], pw, ph, o.levels));
  const bool quantised = !o.qp.empty();
  const int qw = (pw + 7) / 8, qh = (ph + 1) / 2;
  if (quantised && (o.version != 0x200 || !o.levels || cols * rows != 1 ||
                    o.qp.size() != (size_t)qw * qh))
    throw std::invalid_argument("quantisation: version 0x200, levels, one tile, a full table");
  std::vector<Plane> rebuilt;
  if (o.rounding) {
    if (o.levels || !o.line_prediction || (o.rounding != 1 && o.rounding != 2 && o.rounding != 4))
      throw std::invalid_argument("rounding: 1, 2 or 4, predicted lines, no levels");
    rebuilt.assign(o.planes, Plane((size_t)pw * ph, 0));
  }
  if (quantised)
    for (Bands& g : global) {
      // Quantises the bands in place, so the tiles below are cut from the values that are coded.
      for (size_t b = 0; b < g.bands.size(); b++)
        for (int r = 0; r < g.heights[b]; r++)
          for (int c = 0; c < g.widths[b]; c++) {
            int32_t& v = g.bands[b][(size_t)r * g.widths[b] + c];
            const int32_t m = multiplier(o.qp, qw, qh, o.levels, (int)b, r, c);
            // Rounds to the nearest step, halves away from zero: -7 with m = 4 becomes -(9 / 4) =
            // -2.
            v = (v >= 0 ? (v + m / 2) / m : -((-v + m / 2) / m));  // what is coded
          }
      Bands scaled = g;
      for (size_t b = 0; b < g.bands.size(); b++)
        for (int r = 0; r < g.heights[b]; r++)
          for (int c = 0; c < g.widths[b]; c++)
            scaled.bands[b][(size_t)r * g.widths[b] + c] *= multiplier(o.qp, qw, qh, o.levels, (int)b, r, c);
      rebuilt.push_back(inverse53(scaled, pw, ph, o.levels));
    }
  const bool line_quantised = o.line_quant_band >= 0;
  if (line_quantised) {
    // The order matters: levels and the band number are checked before they are used to index the
    // heights.
    if (o.version != 0x100 || !o.levels || cols * rows != 1 || o.line_quant_band > 3 * o.levels ||
        (int)o.line_quant.size() != global[0].heights[o.line_quant_band])
      throw std::invalid_argument("line quantisation: version 0x100, levels, one tile, a change a line");
    for (const Bands& g : global) {
      Bands scaled = g;
      const int b = o.line_quant_band;
      // Starts at the parameter written in the short band header below. The changes add up from
      // line to line, and a sum below 0 is held at 0 before the next change is added.
      int32_t q = 4;
      for (int r = 0; r < g.heights[b]; r++) {
        q = std::max(q + o.line_quant[r], 0);
        for (int c = 0; c < g.widths[b]; c++) scaled.bands[b][(size_t)r * g.widths[b] + c] *= qstep(q);
      }
      rebuilt.push_back(inverse53(scaled, pw, ph, o.levels));
    }
  }
  const Bytes qp_data = quantised ? encodeQP(o.qp, qw, qh) : Bytes();
  Bytes header, data;
  for (int t = 0; t < cols * rows; t++) {
    const int x0 = (t % cols) * tw, y0 = (t / cols) * th;
    const int w = std::min(tw, pw - x0), h = std::min(th, ph - y0);
    // The parameter table comes once per tile, ahead of the data of its planes.
    Bytes tile_header, tile_data = qp_data;
    for (int k = 0; k < o.planes; k++) {
      Plane part((size_t)w * h);
      for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) part[(size_t)y * w + x] = planes[k][(size_t)(y0 + y) * pw + x0 + x];
      unsigned flags = 0;
      if (cols > 1) flags |= (t % cols ? kLeft : 0) | (t % cols != cols - 1 ? kRight : 0);
      if (rows > 1) flags |= (t / cols ? kAbove : 0) | (t / cols != rows - 1 ? kBelow : 0);
      Bands bands;
      // The transform of the whole plane can be shared by tiles whose origin is a multiple of
      // 2^levels. Other origins need a transform of their own.
      if (o.levels && !((x0 | y0) & ((1 << o.levels) - 1)))
        bands = tileBands(global[k], x0, y0, w, h, o.levels, flags);
      else if (o.levels)
        bands = tileBands(shifted(planes[k], pw, ph, x0, y0, o.levels), x0 & ~((1 << o.levels) - 1),
                          y0 & ~((1 << o.levels) - 1), w, h, o.levels, flags);
      else
        bands = Bands{{part}, {w}, {h}};
      Bytes plane_data, band_headers;
      for (size_t b = 0; b < bands.bands.size(); b++) {
        const bool pred = b == 0 ? o.line_prediction : false;
        Plane back;
        // A line_quant_band of -1 matches no band.
        const bool per_line = (int)b == o.line_quant_band;
        Bytes coded = encodeBand(bands.bands[b], bands.widths[b], bands.heights[b], pred,
                                 b == 0 ? o.rounding : 0, o.rounding ? &back : nullptr,
                                 per_line ? &o.line_quant : nullptr);
        // Rounding excludes levels, so the single band is the tile itself and its rows can be
        // copied straight into the plane.
        if (o.rounding)
          for (int y = 0; y < h; y++)
            std::copy(back.begin() + (size_t)y * w, back.begin() + (size_t)(y + 1) * w,
                      rebuilt[k].begin() + (size_t)(y0 + y) * pw + x0);
        // Done before the size is written, so the size in the band header includes the filler.
        coded.resize(coded.size() + o.filler, 0);
        if (o.version == 0x200) {  // the long form: multiplier, base, 16-bit filler
          put16(band_headers, 0xFF13);
          put16(band_headers, 16);
          put32(band_headers, (uint32_t)coded.size());
          band_headers.push_back(uint8_t(b << 4));
          band_headers.push_back(0);
          put16(band_headers, 8);  // multiplier
          put32(band_headers, 0);  // base
          put16(band_headers, o.filler & 0xFFFF);
          put16(band_headers, 0);
        } else {
          put16(band_headers, 0xFF03);
          put16(band_headers, 8);
          put32(band_headers, (uint32_t)coded.size());
          const unsigned qp = 4;
          band_headers.push_back(uint8_t(b << 4 | (per_line ? 8 : 0) | (qp >> 5)));
          // The low five bits of the parameter share this byte with bits 16 to 18 of the filler
          // count. With qp = 4 and a small filler the byte is 0x20.
          band_headers.push_back(uint8_t((qp & 31) << 3 | (o.filler >> 16)));
          put16(band_headers, o.filler & 0xFFFF);
        }
        plane_data.insert(plane_data.end(), coded.begin(), coded.end());
      }
      put16(tile_header, 0xFF02);
      put16(tile_header, 8);
      put32(tile_header, (uint32_t)plane_data.size());
      const unsigned selector = o.rounding == 4 ? 3 : o.rounding;  // mask 1 << (selector - 1)
      // Plane 1 with line prediction and rounding 4 gives 0x10 | 8 | 3 << 1 = 0x1E.
      tile_header.push_back(uint8_t(k << 4 | (o.line_prediction ? 8 : 0) | selector << 1));
      tile_header.insert(tile_header.end(), {0, 0, 0});
      tile_header.insert(tile_header.end(), band_headers.begin(), band_headers.end());
      tile_data.insert(tile_data.end(), plane_data.begin(), plane_data.end());
    }
    put16(header, o.version == 0x200 ? 0xFF11 : 0xFF01);
    // Counts the bytes after this field: 8 for size, index and flags, and 8 more when the table's
    // size and the two fields after it follow.
    put16(header, quantised ? 16 : 8);
    put32(header, (uint32_t)tile_data.size());
    put16(header, (unsigned)t);
    put16(header, quantised ? 0x4000 : 0);
    if (quantised) {
      put32(header, (uint32_t)qp_data.size());
      put16(header, 0);  // extra bytes
      put16(header, 0);
    }
    // Headers nest as tile, plane, bands and are all gathered ahead of the data, which is appended
    // in the same order.
    header.insert(header.end(), tile_header.begin(), tile_header.end());
    data.insert(data.end(), tile_data.begin(), tile_data.end());
  }
  Sample s;
  s.rebuilt = std::move(rebuilt);
  s.header_block_size = (uint32_t)header.size();
  s.bytes = header;
  s.bytes.insert(s.bytes.end(), data.begin(), data.end());
  return s;
}

}  // namespace kmo::test::crx
