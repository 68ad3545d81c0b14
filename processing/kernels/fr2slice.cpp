// Rotated-sensor samples into the four-float slices of the upright layout.
// Each slice keeps the samples that land in its own rectangle; per raw row
// the columns that can land there are found from the mapping, so a slice
// reads only its own part of the buffer.
#include <algorithm>
#include <cstring>

#include "processing/kernels/rotated_kernels.h"

namespace {

// The raw columns of `row` that can land inside rows y1..y2 and columns
// x1..x2 of the layout: [lo, hi], possibly empty.
void columnRange(int F, int L, int row, const QRect& outer, int& lo, int& hi) {
  const int y1 = outer.top(), y2 = outer.bottom(), x1 = outer.left(), x2 = outer.right();
  if (L != 0) {
    const int half = row / 2, halfUp = (row + 1) / 2;
    lo = std::max(F - 1 + half - y2, x1 - halfUp);
    hi = std::min(F - 1 + half - y1, x2 - halfUp);
  } else {
    // col / 2 in [F - 1 + row - y2, F - 1 + row - y1], (col + 1) / 2 in [x1 - row, x2 - row].
    lo = std::max(2 * (F - 1 + row - y2), 2 * (x1 - row) - 1);
    hi = std::min(2 * (F - 1 + row - y1) + 1, 2 * (x2 - row));
  }
}

inline int colourAt(unsigned filters, int r, int c) {
  return static_cast<int>((filters >> ((((r & 7) * 2) + (c & 1)) * 2)) & 3);
}

}  // namespace

void fr2slice(const raw_source_t& src, QSize rawSize, unsigned int filters, int F, int L, const QRect& outer,
              data_slice_t* floats, data_slice_t* rawPlane, const float* black) {
  if (!floats || !floats->data) return;
  const size_t pixels = static_cast<size_t>(floats->size) * static_cast<size_t>(floats->size);
  std::memset(floats->data, 0, pixels * 4 * sizeof(float));
  if (rawPlane && rawPlane->data)
    std::memset(rawPlane->data, 0, static_cast<size_t>(rawPlane->size) * rawPlane->size * sizeof(float));
  else
    rawPlane = nullptr;
  const int R = rawSize.height() - 2 * static_cast<int>(src.topMargin);
  if (R <= 0 || !src.mono16 || F <= 0) return;
  const int E = static_cast<int>(src.leftMargin & ~1u);
  const int columns = std::min(L == 0 ? 2 * F : F, rawSize.width() - E);
  const size_t rowElements = src.pitch / 2;
  const int x1 = outer.left(), y1 = outer.top();
  const int side = floats->size;
  for (int row = 0; row < R; ++row) {
    int lo, hi;
    columnRange(F, L, row, outer, lo, hi);
    lo = std::max(lo, 0);
    hi = std::min(hi, columns - 1);
    const quint16* samples = src.mono16 + (static_cast<size_t>(row) + src.topMargin) * rowElements + E;
    for (int col = lo; col <= hi; ++col) {
      int r, c;
      kmo_rotatedPosition(F, L, row, col, r, c);
      if (!outer.contains(c, r)) continue;
      const int x = c - x1, y = r - y1;
      if (x >= side || y >= side) continue;
      const int k = colourAt(filters, r, c);
      float v = static_cast<float>(samples[col]) - black[k];
      if (!(v > 0.0f)) v = 0.0f;
      if (v > 65535.0f) v = 65535.0f;
      floats->row<float>(y)[4 * x + k] = v;
      if (rawPlane && x < rawPlane->size && y < rawPlane->size) rawPlane->row<float>(y)[x] = v;
    }
  }
}
