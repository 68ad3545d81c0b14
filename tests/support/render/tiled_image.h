#pragma once
// A synthetic tiled image for the upload tests: a columns x rows layout of
// square tiles with memory of their own, and its plane with a fresh
// generation.
#include <functional>
#include <memory>
#include <vector>

#include "processing/kmo_data_generator.h"
#include "processing/sliced_descr.h"
#include "processing/sliced_image.h"
#include "tests/support/processing/slice_fixtures.h"

namespace kmo::test {

class TiledImage {
 public:
  TiledImage(int columns, int rows, int edge, KMO_PixelType type) {
    descr.tileSize = edge;
    descr.tilesX = columns;
    descr.tilesY = rows;
    for (int i = 0; i < columns * rows; ++i) {
      tiles.push_back(std::make_unique<OwnedSlice>(edge, type));
      plane.slices << **tiles.back();
    }
    plane.generation = KMO_DataGenerator::dataGeneration();
  }

  // Fills every float of every tile with value(tile, index).
  void fillFloats(const std::function<float(int tile, int index)>& value) {
    for (size_t t = 0; t < tiles.size(); ++t) {
      const size_t n = tiles[t]->bytes() / 4;
      for (size_t i = 0; i < n; ++i) tiles[t]->floats()[i] = value(static_cast<int>(t), static_cast<int>(i));
    }
  }
  // Fills every 32-bit word of every tile with value(tile, index).
  void fillWords(const std::function<quint32(int tile, int index)>& value) {
    for (size_t t = 0; t < tiles.size(); ++t) {
      const size_t n = tiles[t]->bytes() / 4;
      for (size_t i = 0; i < n; ++i) tiles[t]->words()[i] = value(static_cast<int>(t), static_cast<int>(i));
    }
  }

  sliced_descr_t descr;
  sliced_image_t plane;
  std::vector<std::unique_ptr<OwnedSlice>> tiles;
};

}  // namespace kmo::test
