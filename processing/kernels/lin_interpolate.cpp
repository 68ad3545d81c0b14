// Bilinear interpolation of the rotated-sensor layout's four-float slices.
#include "processing/kernels/lin_interpolate.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The code holds two bits per cell of a pattern of eight rows and two columns: y = 3, x = 1 gives
// (6 | 1) * 2 = 14, so bits 14 and 15. The masks also wrap negative positions, y = -1 to row 7 and
// x = -1 to column 1, which fill_codes needs at the table's edge.
inline int colourAt(unsigned filters, int y, int x) {
  return static_cast<int>((filters >> ((((2 * y) & 14) | (x & 1)) * 2)) & 3);
}

// QRect::right() is left + width - 1, so with left 2 and width 10 columns 2 to 10 count and 11
// does not.
inline bool counted(const QRect& inner, int j, int i) {
  return inner.left() <= j && j < inner.right() && inner.top() <= i && i < inner.bottom();
}

// The negated test also sends a value that is not a number to 0, so the result can index a table
// of 65536 codes.
inline float clampLevel(float v) {
  if (!(v > 0.0f)) return 0.0f;
  return v < 65535.0f ? v : 65535.0f;
}

}  // namespace

// For W = 10 and F = 4, row 1 gives a = 2 and b = 4, so columns 2 and 3; row 0 gives a = b = 3 and
// is empty. On false, first and end are left unset. On true, first may still lie left of x0, so
// callers that use it must clip it to their slice.
bool kmo_rotatedLayoutRow(int o, int W, int F, int x0, int right, int& first, int& end) {
  const int a = std::abs(o - (F - 1));
  int b = o < W - F + 1 ? o + F - 1 : 2 * W - F + 1 - o;
  if (b >= W) b = W - 1;
  if (a > right || b <= a || b < x0) return false;
  first = a;
  end = std::min(b, right);
  return true;
}

// The pattern repeats every 8 rows and 2 columns, so 16 x 16 cells cover it and a position's low
// four bits find its cell. Offsets contain the stride, which ties the table to slices of that
// side.
void fill_codes(code_item_t (*table)[16], int stride, unsigned int filters) {
  std::memset(table, 0, sizeof(code_item_t) * 16 * 16);
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 16; ++c) {
      code_item_t& cell = table[r][c];
      const int f = colourAt(filters, r, c);
      float sums[4] = {0, 0, 0, 0};
      int n = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int g = colourAt(filters, r + dy, c + dx);
          // The centre has the cell's own colour and is skipped here, so at most eight entries are
          // filled.
          if (g == f) continue;
          const float weight = (dy == 0) != (dx == 0) ? 2.0f : 1.0f;
          cell.entries[n].offset = dy * stride + dx;
          cell.entries[n].weight = weight;
          cell.entries[n].colour = g;
          sums[g] += weight;
          ++n;
        }
      cell.count = n;
      cell.colour = f;
      // A red cell in a 2x2 mosaic has four green edge neighbours, sum 8 and factor 0.125, and
      // four blue corners, sum 4 and factor 0.25.
      for (int k = 0; k < 4; ++k) cell.factors[k] = k == f ? 1.0f : sums[k] > 0 ? 1.0f / sums[k] : 0.0f;
    }
}

void border_interpolate(unsigned int B, int W, const QRect& outer, int F, unsigned int filters, int C,
                        data_slice_t* floats, data_slice_t* codes, const QRect& inner, hist_t<4>* bins,
                        const uchar* codeTable, int rowBegin, int rowEnd) {
  if (!floats || !codes || !floats->data || !codes->data) return;
  const int h = std::min({outer.height(), floats->size, codes->size});
  const int w = std::min({outer.width(), floats->size, codes->size});
  const int ring = static_cast<int>(B);
  // More than four would run past the local arrays and into the next pixel's floats.
  const int colours = std::clamp(C, 0, 4);
  for (int i = std::max(0, rowBegin); i < std::min(h, rowEnd); ++i) {
    int first, end;
    // Only the result matters here: a covered row gets its ring pixels even in columns outside
    // [first, end).
    if (!kmo_rotatedLayoutRow(outer.top() + i, W, F, outer.left(), outer.right(), first, end)) continue;
    const bool wholeRow = i < ring || i >= h - ring;
    for (int j = 0; j < w; ++j) {
      if (!wholeRow && j >= ring && j < w - ring) j = w - ring;  // skip to the right part of the ring
      if (j < 0 || j >= w) break;
      float sum[4] = {0, 0, 0, 0};
      int cnt[4] = {0, 0, 0, 0};
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int y = i + dy, x = j + dx;
          if (y < 0 || y >= h || x < 0 || x >= w) continue;
          const int g = colourAt(filters, y, x);
          sum[g] += floats->row<float>(y)[4 * x + g];
          ++cnt[g];
        }
      float* P = floats->row<float>(i) + 4 * j;
      uchar* code = codes->row<uchar>(i) + 4 * j;
      const int f = colourAt(filters, i, j);
      const bool count = counted(inner, j, i);
      for (int k = 0; k < colours; ++k) {
        // The pixel's own float is left alone, because neighbours still read it as their measured
        // sample. A colour absent from the window keeps the float already there.
        if (k != f && cnt[k] != 0) P[k] = sum[k] / static_cast<float>(cnt[k]);
        code[k] = codeTable[static_cast<int>(clampLevel(P[k]))];
        if (count) ++bins[code[k]].c[k];
      }
    }
  }
}

// Writes only codes that the two passes leave alone, so it may run before or after them. Its
// bounds repeat theirs and must change with them; otherwise old codes stay or fresh ones are
// wiped.
void clear_unreached_codes(unsigned int B, int W, const QRect& outer, int F, const data_slice_t* floats,
                           data_slice_t* codes, int rowBegin, int rowEnd) {
  if (!codes || !codes->data) return;
  const int side = codes->size;
  const bool passesRun = floats && floats->data;
  // The area both passes treat, as they compute it.
  const int h = passesRun ? std::min({outer.height(), floats->size, side}) : 0;
  // Without float data both passes return at once, so h and w become 0 and each row in the band is
  // cleared whole.
  const int w = passesRun ? std::max(0, std::min({outer.width(), floats->size, side})) : 0;
  const int ring = static_cast<int>(B);
  const int X0 = outer.left();
  const auto clear = [](uchar* row, int from, int to) {
    if (to > from) std::memset(row + 4 * static_cast<size_t>(from), 0, 4 * static_cast<size_t>(to - from));
  };
  for (int i = std::max(0, rowBegin); i < std::min(side, rowEnd); ++i) {
    uchar* row = codes->row<uchar>(i);
    int first, end;
    if (i >= h || !kmo_rotatedLayoutRow(outer.top() + i, W, F, X0, outer.right(), first, end)) {
      clear(row, 0, side);
      continue;
    }
    clear(row, w, side);
    // The ring pass writes whole rows at the top and bottom, and whole rows
    // where its left and right parts meet.
    if (i < ring || i >= h - ring || w <= 2 * ring) continue;
    // Between the ring's parts, the inner pass writes its run of the layout.
    const int gapBegin = ring, gapEnd = w - ring;
    // Starting with an empty run at the gap's end makes the first clear below cover the whole gap
    // when the inner pass has nothing in this row.
    int runBegin = gapEnd, runEnd = gapEnd;
    if (i >= 1 && i < h - 1) {
      const int j0 = first - X0 > 0 ? first - X0 : 1;
      const int j1 = std::min(end - X0, w - 1);
      if (j1 > j0) {
        // The run may reach into the ring, whose codes are already accounted for, so it is cut to
        // the gap. With ring 2, w = 100 and a run of [30, 60), columns 2 to 29 and 60 to 97 are
        // cleared.
        runBegin = std::clamp(j0, gapBegin, gapEnd);
        runEnd = std::clamp(j1, gapBegin, gapEnd);
      }
    }
    clear(row, gapBegin, runBegin);
    clear(row, runEnd, gapEnd);
  }
}

lin_interpolate_cells_t::lin_interpolate_cells_t(code_item_t (*table)[16]) : cells(256) {
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 16; ++c) {
      const code_item_t& item = table[r][c];
      cell_t& v = cells[size_t(r * 16 + c)];
      // Keeps the entry loop within the eight slots of a cell.
      v.count = std::clamp(item.count, 0, 8);
      for (int e = 0; e < v.count; ++e) {
        alignas(16) float weight[4] = {0, 0, 0, 0};
        alignas(16) quint32 mask[4] = {0, 0, 0, 0};
        const int k = item.entries[e].colour & 3;
        weight[k] = item.entries[e].weight;
        mask[k] = ~0u;
        v.weight[e] = _mm_load_ps(weight);
        v.mask[e] = _mm_castsi128_ps(_mm_load_si128(reinterpret_cast<const __m128i*>(mask)));
        v.offset[e] = item.entries[e].offset;
        v.colour[e] = k;
      }
      alignas(16) quint32 own[4] = {0, 0, 0, 0};
      own[item.colour & 3] = ~0u;
      v.own = _mm_castsi128_ps(_mm_load_si128(reinterpret_cast<const __m128i*>(own)));
      v.factors = _mm_loadu_ps(item.factors);
    }
}

void lin_interpolate_area(code_item_t (*table)[16], int W, const QRect& outer, int F, data_slice_t* floats,
                          data_slice_t* codes, const QRect& inner, hist_t<4>* bins, const uchar* codeTable) {
  if (!floats || !codes || !floats->data || !codes->data) return;
  // The open upper bound is cut to the slice's rows by lin_interpolate_rows.
  lin_interpolate_rows(lin_interpolate_cells_t(table), W, outer, F, floats, codes, inner, bins, codeTable, 0,
                       INT_MAX);
}

void lin_interpolate_rows(const lin_interpolate_cells_t& cellTable, int W, const QRect& outer, int F,
                          data_slice_t* floats, data_slice_t* codes, const QRect& inner, hist_t<4>* bins,
                          const uchar* codeTable, int rowBegin, int rowEnd) {
  if (!floats || !codes || !floats->data || !codes->data || cellTable.cells.size() < 256) return;
  const int h = std::min({outer.height(), floats->size, codes->size});
  const int w = std::min({outer.width(), floats->size, codes->size});
  const int X0 = outer.left();
  float* base = static_cast<float*>(floats->data);
  const int stride = floats->size;
  // A pixel's colour sums grow lane by lane as the plain per-colour sums
  // do; the other lanes gain +0, which leaves every sum as it was (no sum is
  // ever -0: they start at +0).
  using cell_vectors_t = lin_interpolate_cells_t::cell_t;
  const __m128 zero = _mm_setzero_ps(), top = _mm_set1_ps(65535.0f), whole = _mm_set1_ps(8388608.0f);
  // The first and last rows are left out because the offsets reach one row up and down without a
  // bounds check; the columns are limited likewise.
  for (int i = std::max(1, rowBegin); i < std::min(h - 1, rowEnd); ++i) {
    int first, end;
    if (!kmo_rotatedLayoutRow(outer.top() + i, W, F, X0, outer.right(), first, end)) continue;
    // With X0 = 100, a run from column 130 starts at 30, and one from column 90 starts at 1.
    const int j0 = first - X0 > 0 ? first - X0 : 1;
    uchar* codeRow = codes->row<uchar>(i);
    const bool countedRow = inner.top() <= i && i < inner.bottom();
    const cell_vectors_t* rowCells = cellTable.cells.data() + (i & 15) * 16;
    for (int j = j0; j < end - X0 && j < w - 1; ++j) {
      const cell_vectors_t& cell = rowCells[j & 15];
      const qptrdiff at = static_cast<qptrdiff>(i) * stride + j;
      float* P = base + 4 * at;
      __m128 sum = zero;
      for (int e = 0; e < cell.count; ++e) {
        // The offset counts pixels, so it is added before the factor of 4; floats->size must equal
        // the stride given to fill_codes.
        const __m128 sample = _mm_set1_ps(base[4 * (at + cell.offset[e]) + cell.colour[e]]);
        // The mask is needed although the other weights are 0: an infinite sample times 0 is not a
        // number and would spoil the other colours' sums.
        sum = _mm_add_ps(sum, _mm_and_ps(cell.mask[e], _mm_mul_ps(sample, cell.weight[e])));
      }
      // The aligned load and store require the slice's data to start on a 16-byte boundary.
      const __m128 measured = _mm_load_ps(P);
      // The own colour has no entries and a factor of 1, so its measured value passes through the
      // multiplication.
      sum = _mm_add_ps(sum, _mm_and_ps(cell.own, measured));
      // Green edge neighbours of 100, 200, 300 and 400 sum to 2000 with weight 2, and 2000 * 0.125
      // = 250.
      const __m128 values = _mm_mul_ps(sum, cell.factors);
      _mm_store_ps(P, values);
      // clampLevel, then kmo_nearestLevel, four lanes at once.
      const __m128 level = _mm_and_ps(_mm_cmpgt_ps(values, zero), _mm_min_ps(values, top));
      // The levels are whole before the conversion, so truncation loses nothing: 2.5 has become 2
      // and 3.5 has become 4.
      alignas(16) qint32 index[4];
      _mm_store_si128(reinterpret_cast<__m128i*>(index),
                      _mm_cvttps_epi32(_mm_sub_ps(_mm_add_ps(level, whole), whole)));
      uchar* code = codeRow + 4 * j;
      for (int k = 0; k < 4; ++k) code[k] = codeTable[index[k]];
      if (countedRow && inner.left() <= j && j < inner.right())
        for (int k = 0; k < 4; ++k) ++bins[code[k]].c[k];
    }
  }
}
