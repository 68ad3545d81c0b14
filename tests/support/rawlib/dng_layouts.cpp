/*
 * Turns a table of layouts into whole DNG files. For an entry, an integer and a float picture are
 * generated, one of them is cut into tiles or strips and encoded, and the blocks are wrapped in
 * TIFF tags. Block damage is done before the wrapping and the shortening of the file after it, so
 * the tags describe damaged blocks correctly but know nothing of a cut. A separate helper finds
 * the buffer of a Corvid object that holds the unpacked picture and works out its size.
 */
#include "tests/support/rawlib/dng_layouts.h"

#include <algorithm>
#include <functional>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/bit_writers.h"
#include "tests/support/rawlib/dng_writers.h"
#include "tests/support/rawlib/ljpeg_encoder.h"
#include "tests/support/rawlib/tiff_builder.h"

namespace kmo::test {

namespace {

// The image is no multiple of the tile size: 72 columns need three tiles of 32 and 40 rows three
// of 16, so nine tiles cover 96 x 48.
constexpr int kW = 72, kH = 40, kTileW = 32, kTileH = 16;

enum class Data { ljpeg, deflate, plain_float, integer };

struct Layout {
  const char* name;
  Data data;
  int bits, samples;
  bool tiled, little;
  // Strips take their row count from tile_h and ignore tile_w, so a one-strip entry passes kTileW
  // merely to reach the last field.
  int width = kW, height = kH, tile_w = kTileW, tile_h = kTileH;
};

// The part of an image of `width` columns (of `samples` values each) under
// a rectangle, with zeros where it lies past the image.
template <typename T>
std::vector<T> cut(const std::vector<T>& image, int width, int height, int samples, int x0, int y0, int w,
                   int h) {
  std::vector<T> out((size_t)w * h * samples, T());
  // The second test in both loops stops at the image edge. For a tile at x0 = 64 in 72 columns, 8
  // columns are copied and the other 24 keep their zeros.
  for (int y = 0; y < h && y0 + y < height; y++)
    for (int x = 0; x < w && x0 + x < width; x++)
      for (int k = 0; k < samples; k++)
        out[((size_t)y * w + x) * samples + k] = image[((size_t)(y0 + y) * width + x0 + x) * samples + k];
  return out;
}

// Floats exact in half precision, smooth enough to deflate well.
std::vector<float> float_image(size_t n, unsigned seed) {
  std::vector<float> v(n);
  // Values run from 0 to 999.5 in steps of a half. Since 1999 fits in the 11 significant bits of a
  // half float, float_to_stored accepts them at 16 bits as well as at 24 and 32.
  for (size_t i = 0; i < n; i++) v[i] = (float)((i * 7 + seed + (i / 61) * 3) % 2000) / 2.0f;
  return v;
}

// The stored blocks of a layout: tiles in tile order, or strips of
// tile_h rows (the last one short).
std::vector<std::vector<uint8_t>> blocks(const Layout& l, const std::vector<uint16_t>& ints,
                                         const std::vector<float>& floats) {
  const int bw = l.tiled ? l.tile_w : l.width, bh = l.tile_h;
  std::vector<std::vector<uint8_t>> out;
  for (int y = 0; y < l.height; y += bh)
    for (int x = 0; x < l.width; x += bw) {
      // Tiles keep their full height and are padded, while strips shrink: at y = 32 of 40 rows a
      // tile still has 16 rows, a strip 8.
      const int h = l.tiled ? bh : std::min(bh, l.height - y);
      const int per_row = bw * l.samples;
      switch (l.data) {
        case Data::ljpeg: {
          // Two values a group for one sample a pixel, as cameras write them.
          LjpegParams p;
          p.components = l.samples == 1 ? 2 : l.samples;
          p.width = per_row / p.components;
          p.height = h;
          p.precision = l.bits;
          // Column plus row runs from 0 to 4 over the nine tiles, giving predictors 1 to 5; the
          // modulo keeps larger grids within 1 to 7.
          p.predictor = 1 + (x / bw + y / bh) % 7;
          p.dng = true;
          out.push_back(encode_ljpeg(p, cut(ints, l.width, l.height, l.samples, x, y, bw, h)));
          break;
        }
        case Data::deflate:
          // The difference factor, 4 for 32 bits and otherwise 2, has to agree with the predictor
          // tag 317 that file_of writes.
          out.push_back(deflate_float_tile(cut(floats, l.width, l.height, l.samples, x, y, bw, h), bw, h,
                                           l.samples, l.bits, l.bits == 32 ? 4 : 2));
          break;
        case Data::plain_float:
          out.push_back(plain_float_tile(cut(floats, l.width, l.height, l.samples, x, y, bw, h), l.bits, l.little));
          break;
        case Data::integer:
          out.push_back(packed_rows(cut(ints, l.width, l.height, l.samples, x, y, bw, h), per_row, l.bits, l.little));
          break;
      }
    }
  return out;
}

std::vector<uint8_t> file_of(const Layout& l, std::vector<std::vector<uint8_t>> data) {
  TiffBuilder b(l.little);
  TiffBuilder::Ifd& ifd = b.addIfd();
  // Floats get a white level of 1000, just above their largest value. The integer formula would
  // shift 1 by 32 for 32-bit floats, which an int cannot hold.
  const bool fp = l.data == Data::deflate || l.data == Data::plain_float;
  ifd.add(254, TiffBuilder::LONG, {0})
      .add(256, TiffBuilder::LONG, {l.width})
      .add(257, TiffBuilder::LONG, {l.height})
      .add(258, TiffBuilder::SHORT, std::vector<int64_t>((size_t)l.samples, l.bits))
      .add(259, TiffBuilder::SHORT, {l.data == Data::ljpeg ? 7 : l.data == Data::deflate ? 8 : 1})
      .add(262, TiffBuilder::SHORT, {l.samples == 1 ? 32803 : 34892})
      .addText(271, "Kelmora")
      .addText(272, std::string("Layout ") + l.name)
      .add(277, TiffBuilder::SHORT, {l.samples})
      .add(284, TiffBuilder::SHORT, {1})
      .addBytes(50706, TiffBuilder::BYTE, {1, 4, 0, 0})
      .add(50717, TiffBuilder::LONG, {fp ? 1000 : (1 << l.bits) - 1});
  if (l.samples == 1) {
    ifd.add(33421, TiffBuilder::SHORT, {2, 2});
    ifd.addBytes(33422, TiffBuilder::BYTE, {0, 1, 1, 2});
  }
  if (fp) {
    ifd.add(339, TiffBuilder::SHORT, std::vector<int64_t>((size_t)l.samples, 3));
    if (l.data == Data::deflate) ifd.add(317, TiffBuilder::SHORT, {l.bits == 32 ? 34895 : 34894});
  }
  if (l.tiled) {
    ifd.setTiles(l.tile_w, l.tile_h, std::move(data));
  } else {
    ifd.add(278, TiffBuilder::LONG, {l.tile_h});
    ifd.setStrips(std::move(data));
  }
  return b.build();
}

}  // namespace

std::vector<DngLayoutFile> dng_layout_files() {
  // A damage done to the blocks of a layout, or to the whole file.
  using Damage = std::function<void(std::vector<std::vector<uint8_t>>&)>;
  // The block number is copied into the inner lambda because the Damage outlives this call. The
  // block must exist and not be empty; its length stays the same.
  const auto flip_middle = [](size_t block) {
    return Damage([block](std::vector<std::vector<uint8_t>>& b) { b[block][b[block].size() / 2] ^= 0x5A; });
  };
  // Twelve zero bytes contain no 0xFF, so a JPEG reader finds no marker in the block.
  const auto no_frame = [](size_t block) {
    return Damage([block](std::vector<std::vector<uint8_t>>& b) { b[block].assign(12, 0); });
  };
  struct Entry {
    Layout layout;
    Damage damage;
    size_t cut_bytes;  // taken off the end of the file
  } entries[] = {
      {{"ljpeg_tiles", Data::ljpeg, 14, 1, true, true}, nullptr, 0},
      {{"ljpeg_tiles_be", Data::ljpeg, 12, 1, true, false}, nullptr, 0},
      {{"ljpeg_linear_tiles", Data::ljpeg, 12, 3, true, true}, nullptr, 0},
      {{"ljpeg_strips", Data::ljpeg, 14, 1, false, true}, nullptr, 0},
      {{"ljpeg_tiles_broken", Data::ljpeg, 14, 1, true, true},
       [&](std::vector<std::vector<uint8_t>>& b) {
         flip_middle(4)(b);
         no_frame(6)(b);
       },
       0},
      {{"ljpeg_tiles_cut", Data::ljpeg, 14, 1, true, true}, nullptr, 700},
      {{"deflate_half_tiles", Data::deflate, 16, 1, true, true}, nullptr, 0},
      {{"deflate_float_tiles_be", Data::deflate, 32, 1, true, false}, nullptr, 0},
      {{"deflate_float_linear_tiles", Data::deflate, 32, 3, true, true}, nullptr, 0},
      {{"deflate_half_tiles_broken", Data::deflate, 16, 1, true, true}, flip_middle(2), 0},
      {{"deflate_half_large", Data::deflate, 16, 1, true, true, 520, 264, 128, 128}, nullptr, 0},
      {{"float_tiles", Data::plain_float, 32, 1, true, true}, nullptr, 0},
      {{"float24_strips_be", Data::plain_float, 24, 1, false, false}, nullptr, 0},
      {{"u16_tiles", Data::integer, 16, 1, true, true}, nullptr, 0},
      {{"u16_tiles_be", Data::integer, 16, 1, true, false}, nullptr, 0},
      {{"u16_strip", Data::integer, 16, 1, false, true, kW, kH, kTileW, kH}, nullptr, 0},
      {{"u16_strip_be", Data::integer, 16, 1, false, false, kW, kH, kTileW, kH}, nullptr, 0},
      {{"u16_strips", Data::integer, 16, 1, false, true}, nullptr, 0},
      {{"u16_strip_cut", Data::integer, 16, 1, false, true, kW, kH, kTileW, kH}, nullptr, 100},
      {{"packed12_tiles", Data::integer, 12, 1, true, false}, nullptr, 0},
      {{"packed10_strips", Data::integer, 10, 1, false, true}, nullptr, 0},
      {{"packed14_tiles_cut", Data::integer, 14, 1, true, true}, nullptr, 600},
      {{"u16_linear_tiles", Data::integer, 16, 3, true, true}, nullptr, 0},
  };
  std::vector<DngLayoutFile> files;
  unsigned seed = 1;
  for (const Entry& e : entries) {
    const Layout& l = e.layout;
    const size_t n = (size_t)l.width * l.height * l.samples;
    // Both pictures are made for each entry and use up two seeds, so inserting an entry changes
    // the contents of those after it. The cap at 16 bits concerns the 24- and 32-bit layouts,
    // which store the floats.
    const std::vector<uint16_t> ints = values(n, std::min(l.bits, 16), seed++);
    const std::vector<float> floats = float_image(n, seed++);
    std::vector<std::vector<uint8_t>> data = blocks(l, ints, floats);
    if (e.damage) e.damage(data);
    DngLayoutFile f;
    f.name = l.name;
    f.bytes = file_of(l, std::move(data));
    f.damaged = e.damage || e.cut_bytes;
    f.bytes.resize(f.bytes.size() - e.cut_bytes);
    if (!f.damaged && l.samples == 1 && (l.data == Data::ljpeg || l.data == Data::integer)) f.frame = ints;
    files.push_back(std::move(f));
  }
  return files;
}

UnpackedImage unpacked_image(const Corvid& c) {
  const corvid_raw_buffers_t& R = c.imgdata.raw;
  const size_t pixels = (size_t)c.imgdata.sizes.raw_width * c.imgdata.sizes.raw_height;
  // Here bytes is the size of one pixel, which the return multiplies by the pixel count: 72 x 40
  // pixels of three 16-bit values give 17280. The first non-null pointer wins, and the result
  // points into the buffers of c, not to a copy.
  const UnpackedImage forms[] = {{R.raw_image, 2},   {R.color3_image, 6},  {R.color4_image, 8},
                                 {R.float_image, 4}, {R.float3_image, 12}, {R.float4_image, 16}};
  for (const UnpackedImage& f : forms)
    if (f.data) return {f.data, pixels * f.bytes};
  return {};
}

}  // namespace kmo::test
