/*
 * Gathers per-channel sums and counts for a gray-world white balance from one slice piece. The
 * block jobs collect each block in local accumulators and merge them only once the whole block has
 * passed the threshold, so a clipped highlight removes its surroundings too and leaves no partial
 * sums. The micro job has no such test and adds straight into the caller's buffer. Piece
 * rectangles are in slice coordinates with inclusive right and bottom edges.
 */
#include "processing/kernels/auto_wb_jobs.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstdlib>

#include "processing/kmo_pixel_type.h"

namespace {

// The code packs two bits per cell for 8 rows by 2 columns, and larger rows and columns wrap. With
// 0xb4b4b4b4, row 1 and column 0 shift by 4 and give 3.
inline int colourAt(quint32 filters, int row, int col) {
  return static_cast<int>((filters >> ((((row * 2) & 14) | (col & 1)) * 2)) & 3);
}

// Adds the pixels [x0, x1) x [y0, y1) of a four-float slice to `block`,
// unless one of their values reaches T (or, with `refuseNegative`, lies
// below 0): then false and the block is left out. One pass over the
// pixels, the four channels in one vector: every channel's sum takes its
// values in the order of the rows and columns, as a loop over the pixels
// would, and the counts grow by 1 a pixel.
bool addFloat4Block(const data_slice_t* s, int x0, int x1, int y0, int y1, float T, bool refuseNegative,
                    float block[8]) {
  const __m128 top = _mm_set1_ps(T), zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
  __m128 sum = _mm_loadu_ps(block), count = _mm_loadu_ps(block + 4), refused = zero;
  for (int y = y0; y < y1; ++y) {
    const float* row = s->row<float>(y);
    for (int x = x0; x < x1; ++x) {
      const __m128 v = _mm_loadu_ps(row + 4 * x);
      refused = _mm_or_ps(refused, _mm_cmpge_ps(v, top));
      if (refuseNegative) refused = _mm_or_ps(refused, _mm_cmplt_ps(v, zero));
      sum = _mm_add_ps(sum, v);
      count = _mm_add_ps(count, one);
    }
  }
  // One lane of one pixel is enough to refuse the block. The test comes after the loops, and
  // `block` is written only past it.
  if (_mm_movemask_ps(refused) != 0) return false;
  _mm_storeu_ps(block, sum);
  _mm_storeu_ps(block + 4, count);
  return true;
}

void addBlock(float* result, const float block[8]) {
  for (int k = 0; k < 8; ++k) result[k] += block[k];
}

}  // namespace

void calcAutoWB_slice_job_float4(const data_slice_t* s, float white, const QRect& piece, float* result) {
  const float T = white - 25.0f;
  const int x1 = piece.left(), y1 = piece.top(), x2 = piece.right(), y2 = piece.bottom();
  // A block may start up to 7 before the edge, but its end is cut at x2 and y2, which are
  // exclusive here. For columns 0 to 15 the blocks cover 0 to 7 and 8 to 14, the second being 7
  // wide.
  for (int by = y1; by <= y2 - 7; by += 8)
    for (int bx = x1; bx <= x2 - 7; bx += 8) {
      float block[8] = {};
      if (addFloat4Block(s, bx, std::min(bx + 8, x2), by, std::min(by + 8, y2), T, false, block))
        addBlock(result, block);
    }
}

void calcAutoWB_slice_job_float4_fujir(const data_slice_t* s, float white, const QRect& piece, float* result,
                                       const QRect& outer, int D, int Wi, int margin) {
  const float T = white - 25.0f;
  const int x1 = piece.left(), y1 = piece.top(), x2 = piece.right(), y2 = piece.bottom();
  for (int by = y1; by <= y2 - 7; by += 8) {
    // R is the block's first row in layout coordinates, and the diamond's span is worked out for
    // that row. With D = 100, Wi = 250, margin 4 and R = 50, left is 4 + 49 = 53 and right is 149
    // - 4 = 145.
    const int R = outer.top() + by;
    const int left = margin + std::abs(R - (D - 1));
    int right = (R < Wi - D + 1 ? (D - 1) + R : 2 * Wi - (D - 1) - R) - margin;
    right = std::min({right, Wi - 1, outer.right()});
    if (left > outer.right() || left >= right || right < outer.left()) continue;
    // Back to slice coordinates by taking off outer.left(). The 7 subtracted for the last start
    // keeps all 8 columns within the inclusive right edge, so blocks here are never cut.
    const int first = std::max({x1, left - outer.left(), 0});
    const int lastStart = std::min(right - outer.left(), x2) - 7;
    for (int bx = first; bx <= lastStart; bx += 8) {
      float block[8] = {};
      if (addFloat4Block(s, bx, bx + 8, by, by + 8, T, true, block)) addBlock(result, block);
    }
  }
}

void calcAutoWB_slice_job_float1(quint32 filters, const data_slice_t* s, float white, const QRect& piece,
                                 float* result) {
  const float T = white - 25.0f;
  const int x1 = piece.left(), y1 = piece.top(), x2 = piece.right(), y2 = piece.bottom();
  // Groups start at multiples of 4, so k has the parity of the raw column and with it the colour.
  // The group holding x1 is skipped even when x1 is aligned: columns 0 to 63 give c0 = 4 and xEnd
  // = 60, with blocks at 4, 20 and 36.
  const int c0 = (x1 / 4) * 4 + 4, xEnd = (x2 / 4) * 4;
  float E[4] = {}, O[4] = {}, n = 0;
  for (int by = y1; by <= y2 - 15; by += 16)
    for (int bx = c0; bx <= xEnd - 15; bx += 16) {
      float e[4] = {}, o[4] = {}, pairs = 0;
      bool accepted = true;
      for (int j = by; j <= by + 14 && j < y2 - 2 && accepted; j += 2) {
        const float* upper = s->row<float>(j);
        const float* lower = s->row<float>(j + 1);
        for (int i = bx; i <= bx + 12 && i < xEnd - 3; i += 4) {
          for (int k = 0; k < 4; ++k)
            if (upper[i + k] >= T || lower[i + k] >= T) accepted = false;
          if (!accepted) break;
          for (int k = 0; k < 4; ++k) {
            e[k] += upper[i + k];
            o[k] += lower[i + k];
          }
          pairs += 1.0f;
        }
      }
      // A refused block has left both loops early; its partial e, o and pairs are dropped here.
      if (!accepted) continue;
      for (int k = 0; k < 4; ++k) {
        E[k] += e[k];
        O[k] += o[k];
      }
      n += pairs;
    }
  // Rows advance in twos from y1, so E belongs to the colours of row y1 and O to those of the next
  // row. These are assignments, whereas the other jobs add to what the buffer holds.
  result[colourAt(filters, y1, 0)] = E[0] + E[2];
  result[colourAt(filters, y1, 1)] = E[1] + E[3];
  result[colourAt(filters, y1 + 1, 0)] = O[0] + O[2];
  result[colourAt(filters, y1 + 1, 1)] = O[1] + O[3];
  for (int k = 4; k < 8; ++k) result[k] = n;
}

void calcAutoWB_slice_microjob(quint32 filters, const data_slice_t* s, const QRect& piece, float* acc) {
  for (int y = piece.top(); y <= piece.bottom(); ++y) {
    const float* row = s->row<float>(y);
    for (int x = piece.left(); x <= piece.right(); ++x) {
      // A mosaic pixel feeds the one channel its position selects, a four-float pixel all four;
      // other pixel types add nothing. Since it only adds, several rectangles can share one
      // accumulator.
      if (s->type == PIXEL_FLOAT1) {
        const int c = colourAt(filters, y, x);
        acc[c] += row[x];
        acc[4 + c] += 1.0f;
      } else if (s->type == PIXEL_FLOAT4) {
        for (int k = 0; k < 4; ++k) {
          acc[k] += row[4 * x + k];
          acc[4 + k] += 1.0f;
        }
      }
    }
  }
}
