/*
 * Allocates pixel buffers and fills them with a source grid, or loads an image file. `data` points
 * into `bytes` or `image`, whichever holds the pixels, so that owner must not be replaced or
 * resized while `data` is in use.
 */
#include "render/base/transform_buf.h"

transform_buf_t::transform_buf_t(int width, int height)
    : width(width),
      height(height),
      bytes(width > 0 && height > 0 ? width * height * 4 : 0, char(0xFF)) {
  data = reinterpret_cast<uchar*>(bytes.data());
}

transform_buf_t::transform_buf_t(int width, int height, unset_t)
    : width(width), height(height), bytes(width > 0 && height > 0 ? width * height * 4 : 0, Qt::Uninitialized) {
  data = reinterpret_cast<uchar*>(bytes.data());
}

std::unique_ptr<transform_buf_t> transform_buf_t::identityGrid() {
  auto grid = std::make_unique<transform_buf_t>(kMapWidth, kMapHeight, unset_t{});
  grid->init();
  return grid;
}

std::unique_ptr<transform_buf_t> transform_buf_t::monochromeGrid() {
  // Needs the constructor that presets 255, because initBW writes only the first quarter of the
  // buffer.
  auto grid = std::make_unique<transform_buf_t>(kMapWidth, kMapHeight);
  grid->initBW();
  return grid;
}

transform_buf_t::transform_buf_t(const QString& path) : image(path) {
  if (image.isNull()) return;
  width = image.width();
  height = image.height();
  data = image.bits();
}

void transform_buf_t::init() {
  for (int b = 0; b < kCellsPerAxis; ++b) {
    for (int g = 0; g < kCellsPerAxis; ++g) {
      // Red runs along a row, so the position is computed once per 128 cells. For g = 9, b = 1 it
      // is column 128, row 17, byte (17 * 1024 + 128) * 4 = 70144.
      uchar* cell = data + (qsizetype(cellRow(g, b)) * width + cellColumn(0, g)) * 4;
      for (int r = 0; r < kCellsPerAxis; ++r, cell += 4) {
        // Doubling spreads 0..127 over 0..254; 255 is not reached.
        cell[0] = uchar(2 * r);
        cell[1] = uchar(2 * g);
        cell[2] = uchar(2 * b);
        cell[3] = 255;
      }
    }
  }
}

void transform_buf_t::initBW() {
  for (int b = 0; b < kCellsPerAxis; ++b) {
    for (int g = 0; g < kCellsPerAxis; ++g) {
      uchar* cell = data + qsizetype(cellRow(g, b)) * width + cellColumn(0, g);
      for (int r = 0; r < kCellsPerAxis; ++r) cell[r] = uchar(2 * r);
    }
  }
}
