// Rotated-sensor samples into the four-float slices of the upright layout.
// Each slice is written row by row: per layout row the columns that hold a
// sample form one run, found from the inverse of the mapping; each position
// of the run gets its whole group of four floats at once, and only the
// positions outside the run are cleared. Every float of the slice is
// written exactly once, so nothing the slice held before shows through.
#include <algorithm>
#include <cstring>

#include "processing/kernels/convert_setup.h"
#include "processing/kernels/rotated_kernels.h"

namespace {

inline int colourAt(unsigned filters, int r, int c) {
  return static_cast<int>((filters >> ((((r & 7) * 2) + (c & 1)) * 2)) & 3);
}

void clearFloats(float* row, int from, int to, int perPixel) {
  if (to > from) std::memset(row + static_cast<size_t>(from) * perPixel, 0, sizeof(float) * (to - from) * perPixel);
}

// The layout columns [first, last] of layout row r that hold a sample of a
// sensor of R rows and `columns` columns; false when there are none.
bool sampleSpan(int F, int L, int R, int columns, int r, int& first, int& last) {
  // A layout row holds the samples of consecutive layout columns: along the
  // row the raw row and column both grow (one of them every other step).
  //   L != 0: row = r + c - (F - 1), col = ceil((c - r + F - 2) / 2)
  //   L == 0: col = c - r + F - 1,   row = floor((r + c - F + 1) / 2)
  if (L != 0) {
    first = std::max(F - 1 - r, r - F + 1);
    last = std::min(F - 2 - r + R, r - F + 2 * columns);
  } else {
    first = std::max(r - F + 1, F - 1 - r);
    last = std::min(r - F + columns, F - 2 - r + 2 * R);
  }
  return first <= last;
}

}  // namespace

void fr2slice(const raw_source_t& src, QSize rawSize, unsigned int filters, int F, int L, const QRect& outer,
              data_slice_t* floats, data_slice_t* rawPlane, const float* black, int rowBegin, int rowEnd) {
  if (!floats || !floats->data) return;
  if (rawPlane && !rawPlane->data) rawPlane = nullptr;
  const int side = floats->size;
  const int planeSide = rawPlane ? rawPlane->size : 0;
  const int R = rawSize.height() - 2 * static_cast<int>(src.topMargin);
  const bool hasSamples = R > 0 && src.mono16 && F > 0;
  const int E = static_cast<int>(src.leftMargin & ~1u);
  const int columns = std::min(L == 0 ? 2 * F : F, rawSize.width() - E);
  const size_t rowElements = src.pitch / 2;
  const int x1 = outer.left(), y1 = outer.top();
  // Slice columns [0, width) and rows [0, height) lie inside `outer`.
  const int width = std::max(0, std::min(side, outer.width()));
  const int height = std::max(0, std::min(side, outer.height()));
  const quint16* samples = hasSamples ? src.mono16 + static_cast<size_t>(src.topMargin) * rowElements + E : nullptr;

  const int firstRow = std::max(0, rowBegin);
  for (int y = firstRow; y < std::min(side, rowEnd); ++y) {
    float* out = floats->row<float>(y);
    float* plane = y < planeSide ? rawPlane->row<float>(y) : nullptr;
    const int r = y1 + y;
    int begin = 0, end = 0;  // slice columns [begin, end) that hold a sample
    int first, last;
    if (hasSamples && y < height && columns > 0 && sampleSpan(F, L, R, columns, r, first, last)) {
      begin = std::clamp(first - x1, 0, width);
      end = std::clamp(last - x1 + 1, begin, width);
    }
    clearFloats(out, 0, begin, 4);
    clearFloats(out, end, side, 4);
    if (plane) {
      clearFloats(plane, 0, std::min(begin, planeSide), 1);
      clearFloats(plane, std::min(end, planeSide), planeSide, 1);
    }
    if (begin == end) continue;
    // The colour of a position alternates with its column's parity.
    const int kEven = colourAt(filters, r, 0), kOdd = colourAt(filters, r, 1);
    const float blackEven = black[kEven], blackOdd = black[kOdd];
    const int planeEnd = plane ? std::min(end, planeSide) : 0;
    for (int x = begin; x < end; ++x) {
      const int c = x1 + x;
      int row, col;
      if (L != 0) {
        row = r + c - (F - 1);
        col = c - (row + 1) / 2;
      } else {
        col = c - r + F - 1;
        row = (r + c - F + 1 - (col & 1)) / 2;
      }
      const bool odd = (c & 1) != 0;
      const int k = odd ? kOdd : kEven;
      const float v = kmo_level16(samples[static_cast<size_t>(row) * rowElements + col], odd ? blackOdd : blackEven);
      float* group = out + 4 * x;
      group[0] = 0.0f;
      group[1] = 0.0f;
      group[2] = 0.0f;
      group[3] = 0.0f;
      group[k] = v;
      if (x < planeEnd) plane[x] = v;
    }
  }
  // Rows of a larger one-float plane that no float row covers.
  for (int y = std::max(side, firstRow); y < std::min(planeSide, rowEnd); ++y)
    clearFloats(rawPlane->row<float>(y), 0, planeSide, 1);
}
