#pragma once
// The per-call set-up shared by every rendering and histogram kernel, and
// the geometry both families walk: mosaic patterns and the spans of the
// rotated layout.
#include <QtGlobal>
#include <algorithm>
#include <cstdlib>
#include <type_traits>

#include "processing/data_slice.h"

// Everything here has internal linkage (an unnamed namespace): each kernel
// source keeps its own copy, so a copy built for AVX2 never stands in for
// the plain one at link time.
namespace {

// The four 2x2 Bayer codes whose four sites carry four colour indices (the
// raw library numbers the second green of a three-colour sensor 3).
constexpr quint32 FILTERS_GBRG = 0x4B4B4B4B;  // G B / R G
constexpr quint32 FILTERS_RGGB = 0xB4B4B4B4;  // R G / G B
constexpr quint32 FILTERS_GRBG = 0xE1E1E1E1;  // G R / B G
constexpr quint32 FILTERS_BGGR = 0x1E1E1E1E;  // B G / G R

inline bool kmo_isMosaic2x2(quint32 filters) {
  return filters == FILTERS_GBRG || filters == FILTERS_RGGB || filters == FILTERS_GRBG ||
         filters == FILTERS_BGGR;
}

// Channel multipliers: ((wb[k] / smallest) x 65535) / scale, each step in
// single precision, so the smallest coefficient's channel gets 65535 / scale.
inline void kmo_sampleMultipliers(const float wb[4], float scale, float mul[4]) {
  const float m = std::min(std::min(wb[0], wb[1]), std::min(wb[2], wb[3]));
  for (int k = 0; k < 4; ++k) {
    const float normalised = wb[k] / m;
    const float full = normalised * 65535.0f;
    mul[k] = full / scale;
  }
}

// Site-to-channel order of a 2x2 cell for the four mosaic codes: the
// channel of sites (row, col), (row, col + 1), (row', col), (row', col + 1).
struct mosaic_pattern_t {
  quint32 filters;
  int channel[4];
};
constexpr mosaic_pattern_t mosaicPatterns[4] = {
    {FILTERS_GBRG, {3, 2, 0, 1}},
    {FILTERS_RGGB, {0, 1, 3, 2}},
    {FILTERS_GRBG, {1, 0, 2, 3}},
    {FILTERS_BGGR, {2, 3, 1, 0}},
};
inline int kmo_mosaicPattern(quint32 filters) {
  for (int p = 0; p < 4; ++p)
    if (mosaicPatterns[p].filters == filters) return p;
  return -1;
}

// Calls f(std::integral_constant<int, P>()) with the pattern P of a mosaic
// code, so that kernels are built once per pattern; false for other codes.
template <typename F>
inline bool kmo_forMosaicPattern(quint32 filters, F&& f) {
  switch (kmo_mosaicPattern(filters)) {
    case 0:
      f(std::integral_constant<int, 0>());
      return true;
    case 1:
      f(std::integral_constant<int, 1>());
      return true;
    case 2:
      f(std::integral_constant<int, 2>());
      return true;
    case 3:
      f(std::integral_constant<int, 3>());
      return true;
    default:
      return false;
  }
}

// The partner of a cell's first row or column: the next one, or, at the
// last one, the one before (never before 0: a single row or column pairs
// with itself).
inline int kmo_cellPartner(int x, int last) {
  return x < last ? x + 1 : std::max(x - 1, 0);
}

// Walks the 2x2 cells of the mosaic area rows top..bottom, columns
// left..right (inclusive) of a slice, in rows of cells from the top. Whole
// groups of `Group` columns go to group(a, b, y, x) with a and b the cell
// rows; the columns left at the end of a row to cell(a, b, y, x, x2) one
// cell at a time, x2 being x's partner column.
template <int Group, typename GroupFn, typename CellFn>
inline void kmo_walkMosaicCells(const data_slice_t& in, int top, int bottom, int left, int right,
                                GroupFn&& group, CellFn&& cell) {
  for (int y = top; y <= bottom; y += 2) {
    const float* a = in.row<const float>(y);
    const float* b = in.row<const float>(kmo_cellPartner(y, bottom));
    int x = left;
    for (; x + Group - 1 <= right; x += Group) group(a, b, y, x);
    for (; x <= right; x += 2) cell(a, b, y, x, kmo_cellPartner(x, right));
  }
}

// First and last valid image columns of row t of the rotated layout of a
// sensor D wide in a layout W wide (before any limit).
inline int kmo_rotatedFirst(int t, int D) {
  return std::abs(t - (D - 1));
}
inline int kmo_rotatedLast(int t, int D, int W) {
  return t < W - D + 1 ? t + D - 1 : 2 * W - D + 1 - t;
}

// Slice columns [begin, end) of one row of a rotated slice that are
// rendered; false when the row is skipped.
inline bool kmo_rotatedRenderSpan(int y, int top, int left, int right, int validWidth, int D, int W,
                                  int& begin, int& end) {
  const int t = top + y;
  const int u = kmo_rotatedFirst(t, D);
  int v = kmo_rotatedLast(t, D, W);
  if (v >= W) v = W - 1;
  if (u > right || v <= u || v < left) return false;
  begin = std::max(0, u - left);
  end = std::min(std::min(right, v) - left + 1, validWidth);
  return begin < end;
}

// Slice columns [first, last] (inclusive) of one row of a rotated slice that
// the histogram counts: the valid span less 16 columns on the left and 15 on
// the right; false when the row adds nothing.
inline bool kmo_rotatedHistSpan(int y, int top, int left, int right, int innerLeft, int innerRight, int D,
                                int W, int& first, int& last) {
  const int t = top + y;
  const int lo = kmo_rotatedFirst(t, D) + 16;
  int hi = kmo_rotatedLast(t, D, W) - 16;
  if (hi >= W) hi = W - 1;
  if (lo > right || hi <= lo || hi < left) return false;
  first = std::max(innerLeft, std::max(0, lo - left));
  last = std::min(std::min(right, hi) - left + 1, innerRight);
  return first <= last;
}

}  // namespace
