/*
 * Sizes the level tables and derives shader inputs from the stored parameters. The accessors
 * change and cache nothing, so each call reflects the fields as they are at that moment.
 */
#include "processing/kmo_processing_data.h"

#include <algorithm>

#include "processing/kernels/sample_setup.h"

KMO_Processing_data_t::KMO_Processing_data_t() : lut(65536, 0), lutRGBA(65536, 0) {}

QMatrix4x4 KMO_Processing_data_t::GPUColormatrix() const {
  const float(*m)[4] = matrix;
  return QMatrix4x4(m[0][0], m[0][1], m[0][2], m[0][3], m[1][0], m[1][1], m[1][2], m[1][3], m[2][0], m[2][1],
                    m[2][2], m[2][3], 0, 0, 0, 0)
      .transposed();
}

std::array<float, 4> KMO_Processing_data_t::GPUWhiteBalanceNotNorm() const {
  const float m = *std::min_element(wb.begin(), wb.end());
  std::array<float, 4> out;
  for (int k = 0; k < 4; ++k) out[k] = wb[k] / m;
  return out;
}

// With whiteLevel 13107 the extra factor is 65535 / 13107 = 5, so a normalised multiplier of 2
// becomes 10.
std::array<float, 4> KMO_Processing_data_t::GPUWhiteBalance() const {
  std::array<float, 4> out = GPUWhiteBalanceNotNorm();
  for (float& v : out) v = v * 65535.0f / whiteLevel;
  return out;
}

QMatrix4x4 KMO_Processing_data_t::GPUHalfBayerPattern(int row, int col) const {
  // The colour index of a mosaic position; the code repeats every 8 rows,
  // so row + 7 is the row above.
  const auto fc = [this](int r, int c) { return (filters >> (2 * (((2 * r) & 14) + (c & 1)))) & 3; };
  // Row 1 gives 8, and (2 * 8) & 14 is 0, so fc reads row 0.
  const int below = row <= 0 ? row + 1 : row + 7;
  const int sites[4][2] = {{row, col}, {row, col + 1}, {below, col}, {below, col + 1}};
  QMatrix4x4 pattern;
  pattern.fill(0);
  for (int q = 0; q < 4; ++q) pattern(q, static_cast<int>(fc(sites[q][0], sites[q][1]))) = 1.0f;
  return pattern;
}

// GRBG has red in column 1 of row 0, hence {1, 0}; a code not listed gives {0, 0}.
std::array<float, 2> KMO_Processing_data_t::GPUfirstRed() const {
  switch (filters) {
    case FILTERS_GRBG:
      return {1, 0};
    case FILTERS_BGGR:
      return {1, 1};
    case FILTERS_GBRG:
      return {0, 1};
    default:
      return {0, 0};
  }
}
