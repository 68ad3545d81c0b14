/*
 * Each function works out one texel's expected value in plain CPU arithmetic and keeps no state.
 * displayChainReference scales and clamps the four levels, mixes them through the matrix and looks
 * each channel up with gradeReference. demosaicReference stands apart: it builds one position's
 * colour from samples up to two texels away.
 */
#include "tests/support/render/raw_shader_reference.h"

#include <algorithm>
#include <cmath>

namespace kmo::test {

namespace {

// The remainder keeps the sign in C++, so -1 % 2 is -1; adding 2 turns it into 1 and carries the
// mosaic pattern on past the tile's left and top edges.
int positiveMod2(int v) { return ((v % 2) + 2) % 2; }

}  // namespace

float gradeReference(const std::vector<unsigned char>& curve, float v) {
  const float column = (v / 256.0f - std::floor(v / 256.0f)) * 256.0f;
  const int row = std::clamp(int(std::floor(v / 256.0f)), 0, 255);
  const int left = std::clamp(int(std::floor(column)), 0, 255);
  // At column 255 both neighbours are the same entry, so level 255.5 gives entry 255 and never
  // blends into the next row.
  const int right = std::min(left + 1, 255);
  const float w = column - std::floor(column);
  const unsigned char* r = curve.data() + row * 256;
  return (1.0f - w) * r[left] + w * r[right];
}

std::array<int, 3> displayChainReference(RawLevels u, const RawChain& chain) {
  for (float& level : u) {
    if (chain.ev > 0.99f) level *= chain.ev;
    level = std::min(level, 65535.0f);
  }
  std::array<int, 3> out{};
  for (int j = 0; j < 3; ++j) {
    float c = 0;
    for (int i = 0; i < 4; ++i) c += chain.matrix[j][i] * u[size_t(i)];
    out[size_t(j)] = int(std::lround(gradeReference(*chain.curve, c)));
  }
  return out;
}

RawRgb demosaicReference(const std::vector<float>& tile, int edge, int x, int y, std::array<int, 2> firstRed,
                         const RawLevels& wb) {
  // A sample's site follows its unclamped position; its value is the
  // nearest texel inside the tile.
  const auto at = [&](int dx, int dy) {
    const int sx = x + dx, sy = y + dy;
    const int cx = positiveMod2(sx + firstRed[0]), cy = positiveMod2(sy + firstRed[1]);
    const float m = (cx == 0 && cy == 0) ? wb[0] : (cx == 1 && cy == 1) ? wb[2] : wb[1];
    return tile[size_t(std::clamp(sy, 0, edge - 1) * edge + std::clamp(sx, 0, edge - 1))] * m;
  };
  const float C = at(0, 0);
  const float near = at(-1, 0) + at(1, 0) + at(0, -1) + at(0, 1);
  const float rowNear = at(-1, 0) + at(1, 0), columnNear = at(0, -1) + at(0, 1);
  const float rowFar = at(-2, 0) + at(2, 0), columnFar = at(0, -2) + at(0, 2);
  const float diagonal = at(-1, -1) + at(1, -1) + at(-1, 1) + at(1, 1);
  // Green at a red or blue site; red at blue or blue at red; red or blue at
  // a green site from its row, and from its column.
  const float cross = (4 * C + 2 * near - rowFar - columnFar) / 8;
  // The weights of each blend sum to 8, here 6 + 8 - 6, so evenly lit areas keep their level.
  const float checker = (6 * C + 2 * diagonal - 1.5f * (rowFar + columnFar)) / 8;
  const float fromRow = (5 * C + 4 * rowNear - diagonal - rowFar + 0.5f * columnFar) / 8;
  const float fromColumn = (5 * C + 4 * columnNear - diagonal - columnFar + 0.5f * rowFar) / 8;
  const bool oddColumn = positiveMod2(x + firstRed[0]) == 1, oddRow = positiveMod2(y + firstRed[1]) == 1;
  if (!oddRow && !oddColumn) return {C, cross, checker};
  // Green site in a red row: red lies left and right, blue above and below.
  if (!oddRow) return {fromRow, C, fromColumn};
  if (!oddColumn) return {fromColumn, C, fromRow};
  return {checker, cross, C};
}

}  // namespace kmo::test
