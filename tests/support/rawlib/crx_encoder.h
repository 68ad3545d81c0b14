#pragma once
// Test encoder of CRX raw data (Canon CR3): the band line coder with the
// decoder's adaptive state, the forward 5/3 lifting of single-tile planes,
// and the tile, plane and subband headers of a raw sample.
#include <cstdint>
#include <vector>

namespace kmo::test::crx {

using Bytes = std::vector<uint8_t>;
using Plane = std::vector<int32_t>;  // plane_width x plane_height, row major

// Codes one band of width x height values, line by line. With a rounding
// mask (1, 2 or 4) the coding is lossy and rebuilt receives what a decoder
// gets back.
// With line_quant, each line opens with the change of the band's
// quantisation parameter (line_quant[row]) its values are scaled with.
Bytes encodeBand(const Plane& values, int width, int height, bool line_prediction,
                 int rounding = 0, Plane* rebuilt = nullptr, const std::vector<int32_t>* line_quant = nullptr);

struct Options {
  unsigned version = 0x100;  // 0x200: long tile and band headers, no wavelet levels
  int planes = 4;
  int bits = 14;
  int encoding = 0;
  int cfa = 0;
  int levels = 0;
  int tile_width = 0, tile_height = 0;  // in plane samples; 0: the whole plane
  bool line_prediction = true;
  uint32_t filler = 0;  // trailing filler bytes after every band's data
  // Version 0x200 with levels and one tile: quantisation parameters of the
  // tile (ceil(width / 8) x ceil(height / 2), row major). The coefficients
  // are quantised with the steps they give and the tile header carries them.
  std::vector<int32_t> qp;
  int rounding = 0;  // 1, 2 or 4: band 0 coded with rounded deltas (no levels)
  // Version 0x100 with levels and one tile: band line_quant_band's lines
  // each change its quantisation parameter (from 4) by these amounts, one a
  // line; the parameter stops at 0. The band's coefficients are coded as
  // they are and the rebuilt plane has them scaled by each line's step.
  int line_quant_band = -1;
  std::vector<int32_t> line_quant;
};

struct Sample {
  Bytes bytes;  // header block then the tiles' data
  uint32_t header_block_size = 0;
  std::vector<Plane> rebuilt;  // with quantisation or rounding: the planes a decoder rebuilds
};

// The raw sample of planes of plane_width x plane_height values.
Sample encodeSample(const Options& o, int plane_width, int plane_height,
                    const std::vector<Plane>& planes);

// Forward 5/3 transform of one tile without neighbours into the bands in
// decoder order (band 0 the coarsest low-pass band), with their sizes.
struct Bands {
  std::vector<Plane> bands;
  std::vector<int> widths, heights;
};
Bands forward53(const Plane& tile, int width, int height, int levels);
// Its inverse.
Plane inverse53(const Bands& bands, int width, int height, int levels);

}  // namespace kmo::test::crx
