#pragma once
// An RGBA image buffer of a colour-grading map or of one of the source grids
// the maps are computed from. A map is a 128 x 128 x 128 lookup table laid
// out in 1024 x 2048 pixels of four bytes (R, G, B and a fourth byte): cell
// (r, g, b) sits at column (g mod 8) x 128 + r and row b x 16 + g / 8.
#include <QByteArray>
#include <QImage>
#include <QString>

#include <memory>

struct transform_buf_t {
  static constexpr int kMapWidth = 1024;
  static constexpr int kMapHeight = 2048;
  static constexpr int kCellsPerAxis = 128;

  // A buffer of width x height four-byte pixels owned by `bytes`. Every byte
  // starts as 255, so the fourth byte of a map that a colour transform fills
  // with R, G and B only is 255 and stored maps are reproducible.
  transform_buf_t(int width, int height);
  // The same without setting its bytes: for a buffer the caller writes
  // whole.
  struct unset_t {};
  transform_buf_t(int width, int height, unset_t);
  // The image file at `path` with the format it loads as, owned by `image`;
  // a file that does not load gives width and height 0.
  explicit transform_buf_t(const QString& path);

  transform_buf_t(const transform_buf_t&) = delete;
  transform_buf_t& operator=(const transform_buf_t&) = delete;

  // A map-sized buffer holding the identity grid (init) and one holding
  // the monochrome grid (initBW), every other byte 255. The identity grid
  // writes every byte of its buffer, which is not set before.
  static std::unique_ptr<transform_buf_t> identityGrid();
  static std::unique_ptr<transform_buf_t> monochromeGrid();

  // The identity grid: cell (r, g, b) holds 2r, 2g, 2b and 255.
  void init();
  // The monochrome grid: one byte per cell in a plane of width x height
  // bytes at the start of the buffer (row stride `width`), 2r in cell
  // (r, g, b). The rest of the buffer is left as it is.
  void initBW();

  // Column and row of cell (r, g, b) in a map.
  static int cellColumn(int r, int g) { return (g % 8) * kCellsPerAxis + r; }
  static int cellRow(int g, int b) { return b * 16 + g / 8; }

  qint32 width = 0;
  qint32 height = 0;
  uchar* data = nullptr;
  QByteArray bytes;
  QImage image;
};
