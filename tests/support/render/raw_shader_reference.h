#pragma once
// What the raw-processing programs compute, on the CPU, for checking the
// GPU's texels. A tile is edge x edge raw levels, row by row, row 0 first
// (texture row 0). Texture reads are nearest-texel with clamp-to-edge, as
// float tiles are set up; the curve is read with a linear filter along its
// rows only, as the processor sets it up.
#include <array>
#include <vector>

namespace kmo::test {

using RawRgb = std::array<float, 3>;
using RawLevels = std::array<float, 4>;

struct RawChain {
  float ev = 1.0f;  // applied when above 0.99
  // Output channel j = sum over i of matrix[j][i] x level i (red, green,
  // blue, second green).
  float matrix[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
  const std::vector<unsigned char>* curve = nullptr;  // 65536 entries
};

// Curve entry v blended with its right neighbour within its row of 256;
// negative levels read row 0, levels past the last row read the last row.
float gradeReference(const std::vector<unsigned char>& curve, float v);

// Exposure factor, clamp to 65535, colour matrix and curve: 8-bit RGB.
std::array<int, 3> displayChainReference(RawLevels u, const RawChain& chain);

// The full-size demosaiced colour of texel (x, y) of a three-colour mosaic
// whose red site is at (firstRed column, firstRed row) of the first cell,
// each sample times the red, green or blue multiplier of its site.
RawRgb demosaicReference(const std::vector<float>& tile, int edge, int x, int y, std::array<int, 2> firstRed,
                         const RawLevels& wb);

}  // namespace kmo::test
