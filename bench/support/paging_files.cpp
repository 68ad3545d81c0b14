#include "bench/support/paging_files.h"

#include <algorithm>

#include "tests/support/rawlib/ljpeg_encoder.h"
#include "tests/support/rawlib/tiff_builder.h"

namespace kmo::bench {

namespace {

using kmo::test::TiffBuilder;

constexpr int kTile = 256;

// Colour of a site: 0 red, 1 green, 2 blue.
int bayerColour(int r, int c) {
  return (r & 1) == 0 ? ((c & 1) == 0 ? 0 : 1) : ((c & 1) == 0 ? 1 : 2);
}

constexpr unsigned char kXTrans[6][6] = {{1, 1, 0, 1, 1, 2}, {1, 1, 2, 1, 1, 0}, {2, 0, 1, 0, 2, 1},
                                         {1, 1, 2, 1, 1, 0}, {1, 1, 0, 1, 1, 2}, {0, 2, 1, 2, 0, 1}};

// A smooth scene under a colour pattern with some noise, 14-bit, black 256.
std::vector<uint16_t> mosaic(bool xtrans, unsigned seed) {
  std::vector<uint16_t> v(size_t(kPagingWidth) * kPagingHeight);
  const double gain[3] = {0.45, 1.0, 0.6};
  for (int r = 0; r < kPagingHeight; ++r)
    for (int c = 0; c < kPagingWidth; ++c) {
      seed = seed * 1664525u + 1013904223u;
      const int colour = xtrans ? kXTrans[r % 6][c % 6] : bayerColour(r, c);
      const double level = 0.05 + 0.8 * double(r + c) / double(kPagingWidth + kPagingHeight);
      const int value = 256 + int(level * gain[colour] * 15000.0) + int(seed >> 27);
      v[size_t(r) * kPagingWidth + c] = uint16_t(std::min(value, 16383));
    }
  return v;
}

// The part of the image under one tile, zeros past its edges.
std::vector<uint16_t> tileOf(const std::vector<uint16_t>& image, int x0, int y0) {
  std::vector<uint16_t> out(size_t(kTile) * kTile, 0);
  for (int y = 0; y < kTile && y0 + y < kPagingHeight; ++y)
    for (int x = 0; x < kTile && x0 + x < kPagingWidth; ++x)
      out[size_t(y) * kTile + x] = image[size_t(y0 + y) * kPagingWidth + x0 + x];
  return out;
}

// A DNG with the mosaic in lossless-JPEG tiles of 256 x 256 (two values a
// group, as cameras write them) and a camera colour matrix.
}  // namespace

std::vector<uint8_t> pagingDng(bool xtrans, unsigned seed) {
  const std::vector<uint16_t> image = mosaic(xtrans, seed);
  std::vector<std::vector<uint8_t>> tiles;
  for (int y = 0; y < kPagingHeight; y += kTile)
    for (int x = 0; x < kPagingWidth; x += kTile) {
      kmo::test::LjpegParams p;
      p.components = 2;
      p.width = kTile / 2;
      p.height = kTile;
      p.precision = 14;
      p.predictor = 1;
      p.dng = true;
      tiles.push_back(kmo::test::encode_ljpeg(p, tileOf(image, x, y)));
    }
  TiffBuilder b(true);
  TiffBuilder::Ifd& ifd = b.addIfd();
  ifd.add(254, TiffBuilder::LONG, {0})
      .add(256, TiffBuilder::LONG, {kPagingWidth})
      .add(257, TiffBuilder::LONG, {kPagingHeight})
      .add(258, TiffBuilder::SHORT, {14})
      .add(259, TiffBuilder::SHORT, {7})
      .add(262, TiffBuilder::SHORT, {32803})
      .addText(271, "Kelmora")
      .addText(272, xtrans ? "Paging XT" : "Paging Bayer")
      .add(277, TiffBuilder::SHORT, {1})
      .add(284, TiffBuilder::SHORT, {1})
      .addBytes(50706, TiffBuilder::BYTE, {1, 4, 0, 0})
      .addText(50708, xtrans ? "Kelmora Paging XT" : "Kelmora Paging Bayer")
      .add(50714, TiffBuilder::LONG, {256})
      .add(50717, TiffBuilder::LONG, {16383})
      .add(50778, TiffBuilder::SHORT, {21})
      .addReal(50721, TiffBuilder::SRATIONAL,
               {0.6722, -0.0635, -0.0963, -0.4287, 1.2460, 0.2028, -0.0908, 0.2162, 0.5668})
      .addReal(50728, TiffBuilder::RATIONAL, {0.45, 1.0, 0.6});
  if (xtrans) {
    ifd.add(33421, TiffBuilder::SHORT, {6, 6});
    std::vector<uint8_t> pattern;
    for (const auto& row : kXTrans) pattern.insert(pattern.end(), row, row + 6);
    ifd.addBytes(33422, TiffBuilder::BYTE, pattern);
  } else {
    ifd.add(33421, TiffBuilder::SHORT, {2, 2});
    ifd.addBytes(33422, TiffBuilder::BYTE, {0, 1, 1, 2});
  }
  ifd.setTiles(kTile, kTile, std::move(tiles));
  return b.build();
}

}  // namespace kmo::bench
