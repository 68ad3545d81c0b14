// DNG integer loaders: lossless-JPEG tiles (row and transform-coded
// frames), packed strips and tiles, frame selection of two-sample data,
// lossy JPEG tiles against libjpeg's own output, and the tile-size checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <jpeglib.h>

#include "rawlib/core/corvid_class.h"
#include "rawlib/core/errors.h"
#include "rawlib/decoders/scratch.h"
#include "tests/support/rawlib/bit_writers.h"
#include "tests/support/rawlib/dng_writers.h"
#include "tests/support/rawlib/ljpeg_encoder.h"
#include "tests/support/rawlib/loader_fixture.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace decoders_dng_test {

namespace {

using namespace kmo::test;

std::vector<uint16_t> values(size_t n, int bits, unsigned seed) {
  std::vector<uint16_t> v(n);
  for (size_t i = 0; i < n; i++) {
    seed = seed * 1664525u + 1013904223u;
    v[i] = (uint16_t)((seed >> 9) & ((1u << bits) - 1));
  }
  return v;
}

// A mosaic DNG setup: tiles (or INT_MAX for none), samples, bits.
void dng_setup(LoaderFixture& fx, int raw_width, int raw_height, int tile_width, int tile_length, int samples,
               int bits, bool little = true) {
  fx.geometry(raw_width, raw_height);
  fx.little_endian(little);
  fx.sample_bits(bits);
  Corvid& c = fx.corvid();
  c.imgdata.identity.dng_version = 0x01040000;
  c.unpacker_data.raw_samples = samples;
  c.unpacker_data.tile_width = tile_width;
  c.unpacker_data.tile_length = tile_length;
}

// The samples of a width x height area of an image of `width` columns.
std::vector<uint16_t> crop(const std::vector<uint16_t>& v, int width, int x0, int y0, int w, int h,
                           int samples = 1) {
  std::vector<uint16_t> out;
  for (int y = y0; y < y0 + h; y++)
    for (int x = x0; x < x0 + w; x++)
      for (int s = 0; s < samples; s++) out.push_back(v[((size_t)y * width + x) * samples + s]);
  return out;
}

TEST(LosslessDng, TiledFramesFillTheImageAndDropOverhangingEdges) {
  // 20 x 12 in 16 x 8 tiles: the right and bottom tiles reach past the image.
  const int W = 20, H = 12, TW = 16, TL = 8;
  const std::vector<uint16_t> image = values(32 * 16, 12, 3);
  std::vector<std::vector<uint8_t>> tiles;
  for (int ty = 0; ty < 2; ty++)
    for (int tx = 0; tx < 2; tx++) {
      LjpegParams p;
      p.width = TW / 2;  // two components a group: one tile row per JPEG row
      p.height = TL;
      p.components = 2;
      p.predictor = 1 + (tx + 2 * ty) * 2;
      p.dng = true;
      tiles.push_back(encode_ljpeg(p, crop(image, 32, tx * TW, ty * TL, TW, TL)));
    }
  for (bool little : {true, false}) {
    LoaderFixture fx;
    dng_setup(fx, W, H, TW, TL, 1, 12, little);
    fx.file(tile_file(tiles, little));
    ASSERT_EQ(fx.run(&Corvid::lossless_dng_load_raw), CORVID_SUCCESS) << fx.kind();
    EXPECT_EQ(fx.raw_rows(H, W), crop(image, 32, 0, 0, W, H));
  }
}

// Tiles of a 32 x 16 image in 16 x 8 lossless frames, one component.
std::vector<std::vector<uint8_t>> lossless_tiles(const std::vector<uint16_t>& image) {
  std::vector<std::vector<uint8_t>> tiles;
  for (int t = 0; t < 4; t++) {
    LjpegParams p;
    p.width = 16;
    p.height = 8;
    p.dng = true;
    tiles.push_back(encode_ljpeg(p, crop(image, 32, (t % 2) * 16, (t / 2) * 8, 16, 8)));
  }
  return tiles;
}

// Lossless frames in square tiles of `tile` on a width x height image,
// decoded on `threads`: the image, and the values the row decoder made.
struct tiles_run_t {
  std::vector<uint16_t> image;
  unsigned long long values = 0;
};
tiles_run_t run_square_tiles(int width, int height, int tile, const std::vector<std::vector<uint8_t>>& tiles,
                             unsigned threads) {
  LoaderFixture fx;
  dng_setup(fx, width, height, tile, tile, 1, 12);
  fx.corvid().imgdata.options.dng_tile_threads = threads;
  fx.corvid().unpacker_data.ifd_count = 1;
  fx.corvid().ifds[0].offset = 0;
  fx.file(tile_file(tiles, true));
  tiles_run_t r;
  EXPECT_EQ(fx.run(&Corvid::lossless_dng_load_raw), CORVID_SUCCESS) << fx.kind();
  if (fx.kind() == CORVID_EXC_NONE) r.image = fx.raw_rows(height, width);
  r.values = fx.corvid().decoder_scratch->ljpeg_values;
  return r;
}

// Tile frames of one row far wider than their 8 x 8 tiles: the row wraps
// down its tile's columns to the image's bottom, the tiles after it write
// over it in order, and nothing of it beyond the image is decoded, on one
// thread and on four.
TEST(LosslessDng, FramesWiderThanTheirTilesCostWhatLandsOnTheImage) {
  const int W = 20, H = 12, T = 8, kValues = 2048;
  std::vector<std::vector<uint16_t>> frames;
  std::vector<std::vector<uint8_t>> tiles;
  for (int t = 0; t < 6; t++) {
    LjpegParams p;
    p.width = kValues / 2;
    p.height = 1;
    p.components = 2;
    p.dng = true;
    frames.push_back(values(kValues, 12, 20 + t));
    tiles.push_back(encode_ljpeg(p, frames.back()));
  }
  std::vector<uint16_t> want((size_t)W * H);
  unsigned long long landing = 0;
  for (int t = 0; t < 6; t++) {
    const int trow = (t / 3) * T, tcol = (t % 3) * T;
    landing += (unsigned long long)(H - trow) * T;
    for (int r = trow; r < H; r++)
      for (int c = tcol; c < std::min(W, tcol + T); c++) want[(size_t)r * W + c] = frames[t][(r - trow) * T + c - tcol];
  }
  for (unsigned threads : {1u, 4u}) {
    SCOPED_TRACE(threads);
    const tiles_run_t r = run_square_tiles(W, H, T, tiles, threads);
    EXPECT_EQ(r.image, want);
    EXPECT_LE(r.values, landing);
  }
}

// Frames three rectangles tall in every tile, and in strips of which the
// middle one has none: each frame goes on down into the rectangles below
// it as far as the first that a frame of its own covers, which writes over
// it anyway, so the image ends as if every frame had gone on to the image's
// bottom, without decoding the rows written over.
TEST(LosslessDng, FramesTallerThanTheirRectanglesStopAtTheNextFrameBelow) {
  const int W = 20, H = 24, T = 8;
  const auto tall = [&](int width, int seed, std::vector<uint16_t>& v) {
    LjpegParams p;
    p.width = width / 2;
    p.height = 3 * T;
    p.components = 2;
    p.dng = true;
    v = values((size_t)width * 3 * T, 12, seed);
    return encode_ljpeg(p, v);
  };
  {  // 3 x 3 tiles
    std::vector<std::vector<uint16_t>> v(9);
    std::vector<std::vector<uint8_t>> tiles;
    for (int t = 0; t < 9; t++) tiles.push_back(tall(T, 30 + t, v[t]));
    std::vector<uint16_t> want((size_t)W * H);
    for (int r = 0; r < H; r++)
      for (int c = 0; c < W; c++) want[(size_t)r * W + c] = v[(r / T) * 3 + c / T][(r % T) * T + c % T];
    for (unsigned threads : {1u, 4u}) {
      SCOPED_TRACE(threads);
      const tiles_run_t r = run_square_tiles(W, H, T, tiles, threads);
      EXPECT_EQ(r.image, want);
      EXPECT_EQ(r.values, 9u * T * T);
    }
  }
  {  // strips of 8 rows, the middle one without a frame
    std::vector<uint16_t> v[3];
    std::vector<uint8_t> file(8, 0);  // bytes that start no frame
    std::vector<long long> offsets;
    for (int k = 0; k < 3; k++) {
      const std::vector<uint8_t> f = tall(W, 40 + k, v[k]);
      offsets.push_back(k == 1 ? 0 : (long long)file.size());
      if (k != 1) file.insert(file.end(), f.begin(), f.end());
    }
    std::vector<uint16_t> want(v[0].begin(), v[0].begin() + 2 * T * W);
    want.insert(want.end(), v[2].begin(), v[2].begin() + T * W);
    LoaderFixture fx;
    dng_setup(fx, W, H, INT_MAX, INT_MAX, 1, 12);
    Corvid& c = fx.corvid();
    c.unpacker_data.ifd_count = 1;
    tiff_ifd_t& ifd = c.ifds[0];
    ifd.offset = offsets[0];
    ifd.rows_per_strip = T;
    ifd.strip_offsets_count = 3;
    ifd.strip_offsets = static_cast<long long*>(c.calloc(3, sizeof(long long)));
    std::copy(offsets.begin(), offsets.end(), ifd.strip_offsets);
    fx.file(file, offsets[0]);
    ASSERT_EQ(fx.run(&Corvid::lossless_dng_load_raw), CORVID_SUCCESS) << fx.kind();
    EXPECT_EQ(fx.raw_rows(H, W), want);
    EXPECT_EQ(fx.corvid().decoder_scratch->ljpeg_values, 3u * T * W);
  }
}

// A 14-bit frame of 4 x 6 pixels of two components: a row of 8 values.
std::vector<uint8_t> two_component_frame(const std::vector<uint16_t>& v) {
  LjpegParams p;
  p.width = 4;
  p.height = 6;
  p.components = 2;
  p.precision = 14;
  p.dng = true;
  return encode_ljpeg(p, v);
}

TEST(LosslessDng, UntiledFrameStartsAtTheDataOffset) {
  const std::vector<uint16_t> image = values(8 * 6, 14, 5);
  LoaderFixture fx;
  dng_setup(fx, 8, 6, INT_MAX, INT_MAX, 1, 14);
  std::vector<uint8_t> file(10, 0);
  const std::vector<uint8_t> stream = two_component_frame(image);
  file.insert(file.end(), stream.begin(), stream.end());
  fx.file(file, 10);
  ASSERT_EQ(fx.run(&Corvid::lossless_dng_load_raw), CORVID_SUCCESS) << fx.kind();
  EXPECT_EQ(fx.raw_rows(6, 8), image);
}

// A mosaic or a monochrome image takes every component of a decoded row,
// whether or not a row of the frame is as wide as the image: the values run
// on into the next row at the image's right edge.
TEST(LosslessDng, MosaicAndMonochromeFramesTakeEveryComponent) {
  const std::vector<uint16_t> stream_values = values(8 * 6, 14, 6);
  const std::vector<uint8_t> stream = two_component_frame(stream_values);
  for (unsigned filters : {0x94949494u, 0u})
    for (int W : {8, 7}) {
      SCOPED_TRACE(testing::Message() << (filters ? "mosaic " : "monochrome ") << W << " wide");
      LoaderFixture fx;
      dng_setup(fx, W, 6, INT_MAX, INT_MAX, 1, 14);
      fx.pattern(filters, 1);
      fx.file(stream);
      ASSERT_EQ(fx.run(&Corvid::lossless_dng_load_raw), CORVID_SUCCESS) << fx.kind();
      EXPECT_EQ(fx.raw_rows(6, W),
                std::vector<uint16_t>(stream_values.begin(), stream_values.begin() + 6 * W));
    }
}

TEST(LosslessDng, EveryStripIsAFrameAndADamagedOneCostsOnlyItsRows) {
  // 12 x 10 in strips of 4 rows (the last one short), one component,
  // predictors 6 and 7; the strips lie in the file in reverse order. A strip
  // whose offset reaches no frame counts a data error and stays cleared; a
  // strip table short of the image leaves the rows past it cleared.
  const int W = 12, H = 10, R = 4, N = 3;
  const std::vector<uint16_t> image = values((size_t)W * H, 14, 7);
  const struct {
    int damaged, listed;
  } cases[] = {{-1, N}, {0, N}, {1, N}, {-1, N - 1}};
  for (const auto& k : cases) {
    const int damaged = k.damaged;
    SCOPED_TRACE(testing::Message() << damaged << " of " << k.listed);
    std::vector<uint8_t> file(8, 0);  // bytes that start no frame
    std::vector<long long> offsets(N);
    for (int s = N - 1; s >= 0; s--) {
      LjpegParams p;
      p.width = W;
      p.height = std::min(R, H - s * R);
      p.precision = 14;
      p.predictor = 6 + s % 2;
      p.dng = true;
      const std::vector<uint8_t> strip = encode_ljpeg(p, crop(image, W, 0, s * R, W, p.height));
      offsets[s] = s == damaged ? 0 : (long long)file.size();
      file.insert(file.end(), strip.begin(), strip.end());
    }
    LoaderFixture fx;
    dng_setup(fx, W, H, INT_MAX, INT_MAX, 1, 14);
    Corvid& c = fx.corvid();
    tiff_ifd_t& ifd = c.ifds[0];
    c.unpacker_data.ifd_count = 1;
    ifd.offset = offsets[0];
    ifd.rows_per_strip = R;
    ifd.strip_offsets_count = k.listed;
    ifd.strip_offsets = static_cast<long long*>(c.calloc(N, sizeof(long long)));
    std::copy(offsets.begin(), offsets.begin() + k.listed, ifd.strip_offsets);
    fx.file(file, offsets[0]);
    ASSERT_EQ(fx.run(&Corvid::lossless_dng_load_raw), CORVID_SUCCESS) << fx.kind();
    const bool short_table = k.listed < N;
    EXPECT_EQ(fx.data_errors(), damaged >= 0 || short_table ? 1 : 0);
    std::vector<uint16_t> want = image;
    if (damaged >= 0)
      std::fill(want.begin() + damaged * R * W, want.begin() + std::min(H, (damaged + 1) * R) * W, 0);
    if (short_table) std::fill(want.begin() + k.listed * R * W, want.end(), 0);
    EXPECT_EQ(fx.raw_rows(H, W), want);
    const corvid_error_reason_t& first = c.data_error_log.first[0];
    if (damaged >= 0) {
      EXPECT_EQ(first.text, "DNG strip " + std::to_string(damaged) + ": no lossless JPEG frame");
      EXPECT_EQ(first.offset, 0);
    } else if (short_table) {
      EXPECT_STREQ(first.text, "DNG: 2 strips end before the image");
      EXPECT_EQ(first.offset, -1);
    }
  }
}

TEST(LosslessDng, FrameFarLargerThanTheImageStopsBelowIt) {
  // A header claiming 65535 x 65535 groups over an 8 x 4 image, its data
  // long gone: once past the image's last row nothing more is decoded.
  LjpegParams p;
  p.width = 4;
  p.height = 2;
  p.components = 2;
  p.dng = true;
  std::vector<uint8_t> stream = encode_ljpeg(p, values(16, 12, 4));
  for (size_t i = 0; i + 8 < stream.size(); i++)
    if (stream[i] == 0xFF && stream[i + 1] == 0xC3) {
      for (int k = 5; k <= 8; k++) stream[i + k] = 0xFF;
      break;
    }
  LoaderFixture fx;
  dng_setup(fx, 8, 4, INT_MAX, INT_MAX, 1, 12);
  fx.corvid().unpacker_data.data_error_count = 1;  // over-reads are only counted
  fx.file(stream);
  EXPECT_EQ(fx.run(&Corvid::lossless_dng_load_raw), CORVID_SUCCESS) << fx.kind();
  EXPECT_GT(fx.data_errors(), 1);
}

// The tiles of a lossless DNG decoded on four threads end as they do in
// order on one: the same samples, data errors, result and reason, whether
// every tile is sound, one is damaged or gone, a frame reaches into the
// tiles below its own, or the file ends before the last tile.
TEST(LosslessDng, TilesOnSeveralThreadsEndAsInOrder) {
  const int W = 40, H = 24, TW = 16, TL = 8;  // 3 x 3 tiles, the right ones past the image
  const std::vector<uint16_t> image = values(48 * 24, 14, 11);
  const auto tiles = [&] {
    std::vector<std::vector<uint8_t>> out;
    for (int t = 0; t < 9; t++) {
      LjpegParams p;
      p.width = TW / 2;
      p.height = TL;
      p.components = 2;
      p.precision = 14;
      p.predictor = 1 + t % 7;
      p.dng = true;
      out.push_back(encode_ljpeg(p, crop(image, 48, (t % 3) * TW, (t / 3) * TL, TW, TL)));
    }
    return out;
  };
  enum Damage { none, flipped, no_frame, tall_frame, cut_off, own_tables };
  for (Damage damage : {none, flipped, no_frame, tall_frame, cut_off, own_tables}) {
    SCOPED_TRACE(damage);
    std::vector<std::vector<uint8_t>> t = tiles();
    if (damage == own_tables) {
      // Tile 4 reads its second component with a table of its own; the
      // others share the first tile's.
      LjpegParams p;
      p.width = TW / 2;
      p.height = TL;
      p.components = 2;
      p.precision = 14;
      p.predictor = 5;
      p.second_table = true;
      p.dng = true;
      t[4] = encode_ljpeg(p, crop(image, 48, TW, TL, TW, TL));
    }
    if (damage == flipped) t[4][t[4].size() / 2] ^= 0x5A;
    if (damage == no_frame) t[4].assign(12, 0);
    if (damage == tall_frame) {
      // Tile 1 holds a frame two tiles tall: it writes over tile 4 in order.
      LjpegParams p;
      p.width = TW / 2;
      p.height = 2 * TL;
      p.components = 2;
      p.dng = true;
      t[1] = encode_ljpeg(p, values((size_t)TW * 2 * TL, 14, 5));
    }
    std::vector<uint8_t> file = tile_file(t, true);
    if (damage == cut_off) file.resize(file.size() - t[8].size());
    std::vector<uint16_t> frames[2];
    int results[2], errors[2];
    std::string reasons[2];
    for (int run = 0; run < 2; run++) {
      LoaderFixture fx;
      dng_setup(fx, W, H, TW, TL, 1, 14);
      Corvid& c = fx.corvid();
      c.unpacker_data.ifd_count = 1;
      c.ifds[0].offset = 0;
      c.imgdata.options.dng_tile_threads = run ? 4 : 1;
      fx.file(file);
      results[run] = fx.run(&Corvid::lossless_dng_load_raw);
      errors[run] = fx.data_errors();
      reasons[run] = c.error_reason();
      if (results[run] == CORVID_SUCCESS) frames[run] = fx.raw_rows(H, W);
    }
    EXPECT_EQ(results[1], results[0]);
    EXPECT_EQ(errors[1], errors[0]);
    EXPECT_EQ(reasons[1], reasons[0]);
    EXPECT_TRUE(frames[1] == frames[0]);
    if (damage == none || damage == own_tables) {
      EXPECT_EQ(frames[1], crop(image, 48, 0, 0, W, H));
    }
    if (damage == flipped || damage == no_frame) {
      // The damaged tile costs only its own rectangle.
      if (damage == no_frame) {
        EXPECT_GE(errors[1], 1);
      }
      const std::vector<uint16_t> want = crop(image, 48, 0, 0, W, H);
      for (int r = 0; r < H; r++)
        for (int col = 0; col < W; col++)
          if (r / TL != 1 || col / TW != 1) {
            ASSERT_EQ(frames[1][(size_t)r * W + col], want[(size_t)r * W + col]);
          }
    }
    if (damage == cut_off) {
      EXPECT_EQ(results[1], CORVID_IO_ERROR);
    }
  }
}

// The loader over a raw buffer that still holds an earlier image ends as
// over a cleared one: every sample no frame writes is cleared, and a frame
// that writes past its own rectangle keeps what it wrote there, for sound,
// missing, short, tall and non-lossless tile frames, strips and a single
// frame, on one thread and four.
TEST(LosslessDng, FramesOverAnEarlierImageEndAsOverACleanBuffer) {
  const int W = 40, H = 24, TW = 16, TL = 8;  // 3 x 3 tiles, the right ones past the image
  const std::vector<uint16_t> image = values(48 * 24, 14, 13);
  const auto frame = [&](int x, int y, int w, int lines, int seed = 0) {
    LjpegParams p;
    p.width = w / 2;
    p.height = lines;
    p.components = 2;
    p.precision = 14;
    p.predictor = 1 + (x + y) % 7;
    p.dng = true;
    return encode_ljpeg(p, seed ? values((size_t)w * lines, 14, seed) : crop(image, 48, x, y, w, lines));
  };
  enum Layout { tiles, strips, single };
  struct Case {
    const char* what;
    Layout layout;
    int damaged;  // tile or strip
    enum { sound, gone, short_frame, tall_frame, not_lossless } damage;
  } cases[] = {
      {"sound tiles", tiles, -1, Case::sound},
      {"tile without a frame", tiles, 4, Case::gone},
      {"short tile frame", tiles, 4, Case::short_frame},
      {"tile frame two tiles tall", tiles, 1, Case::tall_frame},
      {"tile frame of another process", tiles, 4, Case::not_lossless},
      {"strip without a frame", strips, 1, Case::gone},
      {"strip table short of the image", strips, 2, Case::gone},
      {"strip frame over the next, which has none", strips, 0, Case::tall_frame},
      {"single frame short of the image", single, 0, Case::short_frame},
  };
  for (const Case& k : cases)
    for (unsigned threads : {1u, 4u}) {
      SCOPED_TRACE(std::string(k.what) + (threads > 1 ? " on 4 threads" : ""));
      const int bands = k.layout == tiles ? 3 : k.layout == strips ? 3 : 1;
      const int per_band = k.layout == tiles ? 3 : 1;
      const int rect_w = k.layout == tiles ? TW : W, rect_h = k.layout == single ? H : TL;
      std::vector<std::vector<uint8_t>> frames;
      for (int i = 0; i < bands * per_band; i++) {
        const int x = (i % per_band) * rect_w, y = (i / per_band) * rect_h;
        int lines = rect_h;
        if (i == k.damaged && k.damage == Case::short_frame) lines = rect_h / 2;
        if (i == k.damaged && k.damage == Case::tall_frame) lines = 2 * rect_h;
        std::vector<uint8_t> f = lines == 2 * rect_h ? frame(x, y, rect_w, lines, 5) : frame(x, y, rect_w, lines);
        if (i == k.damaged && k.damage == Case::not_lossless)
          for (size_t b = 0; b + 1 < f.size(); b++)
            if (f[b] == 0xFF && f[b + 1] == 0xC3) f[b + 1] = 0xC0;
        frames.push_back(f);
      }
      // Strips: the one after a tall frame has none.
      const int missing = k.layout != strips ? -1 : k.damage == Case::tall_frame ? k.damaged + 1 : k.damaged;
      std::vector<uint16_t> got[2];
      int kinds[2], errors[2];
      for (int earlier = 0; earlier < 2; earlier++) {
        LoaderFixture fx;
        const int tw = k.layout == tiles ? TW : INT_MAX, tl = k.layout == tiles ? TL : INT_MAX;
        dng_setup(fx, W, H, tw, tl, 1, 14);
        Corvid& c = fx.corvid();
        c.imgdata.options.dng_tile_threads = threads;
        c.unpacker_data.ifd_count = 1;
        c.ifds[0].offset = 0;
        if (k.layout == tiles) {
          fx.file(tile_file(frames, true));
        } else if (k.layout == single) {
          fx.file(frames[0]);
        } else {
          std::vector<uint8_t> file(8, 0);  // bytes that start no frame
          std::vector<long long> offsets;
          for (int i = 0; i < bands; i++) {
            offsets.push_back(i == missing ? 0 : (long long)file.size());
            file.insert(file.end(), frames[i].begin(), frames[i].end());
          }
          const int listed = k.damage == Case::gone && k.damaged == 2 ? 2 : bands;
          tiff_ifd_t& ifd = c.ifds[0];
          ifd.offset = offsets[0];
          ifd.rows_per_strip = TL;
          ifd.strip_offsets_count = listed;
          ifd.strip_offsets = static_cast<long long*>(c.calloc(listed, sizeof(long long)));
          std::copy(offsets.begin(), offsets.begin() + listed, ifd.strip_offsets);
          fx.file(file, offsets[0]);
        }
        got[earlier] = fx.run_over(&Corvid::lossless_dng_load_raw, H, W, earlier ? 0x2BCD : 0);
        kinds[earlier] = fx.kind();
        errors[earlier] = fx.data_errors();
      }
      EXPECT_EQ(kinds[0], CORVID_EXC_NONE);
      EXPECT_EQ(kinds[1], kinds[0]);
      EXPECT_EQ(errors[1], errors[0]);
      EXPECT_TRUE(got[1] == got[0]);
      if (k.damage == Case::sound) {
        EXPECT_EQ(got[1], crop(image, 48, 0, 0, W, H));
      }
      if (k.layout == strips && k.damage == Case::tall_frame) {
        // The strip without a frame shows the lower half of the tall one.
        const std::vector<uint16_t> tall = values((size_t)W * 2 * TL, 14, 5);
        EXPECT_TRUE(std::equal(tall.begin() + W * TL, tall.end(), got[1].begin() + W * TL));
      }
    }
}

// The pixel store of the transform-coded blocks: each pixel inside the
// image takes its value through the curve (the chosen sample of a pair
// into the mosaic, up to four samples into a four-colour image); pixels
// outside are dropped; the values advance by the samples a pixel.
TEST(DngPixelStore, EachPixelTakesItsSamplesThroughTheCurve) {
  struct Case {
    int samples;
    unsigned shot;
    bool mosaic;
  } cases[] = {{1, 0, true}, {2, 0, true}, {2, 1, true}, {3, 0, false}, {4, 0, false}, {1, 0, false}};
  const int w = 3, h = 2;
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.samples << " samples, shot " << k.shot << (k.mosaic ? ", mosaic" : ""));
    LoaderFixture fx;
    fx.geometry(w, h);
    Corvid& c = fx.corvid();
    c.unpacker_data.raw_samples = k.samples;
    c.imgdata.options.shot_select = k.shot;
    for (unsigned v = 0; v < 0x10000; v++) c.imgdata.color.curve[v] = (unsigned short)(v * 3 + 7);
    std::vector<uint16_t> raw((size_t)w * h, 0x7777);
    std::vector<std::array<uint16_t, 4>> image((size_t)w * h, {0x7777, 0x7777, 0x7777, 0x7777});
    c.imgdata.raw.raw_image = k.mosaic ? raw.data() : nullptr;
    c.imgdata.image = k.mosaic ? nullptr : reinterpret_cast<unsigned short(*)[4]>(image.data());
    // Pixels in row order, then one below the image and one right of it.
    std::vector<std::pair<unsigned, unsigned>> at;
    for (unsigned r = 0; r < (unsigned)h; r++)
      for (unsigned col = 0; col < (unsigned)w; col++) at.push_back({r, col});
    at.push_back({(unsigned)h, 0});
    at.push_back({0, (unsigned)w});
    std::vector<uint16_t> values(at.size() * k.samples + 1);
    for (size_t i = 0; i < values.size(); i++) values[i] = (uint16_t)(100 + 11 * i);
    unsigned short* rp = values.data();
    for (const auto& p : at) c.adobe_copy_pixel(p.first, p.second, &rp);
    EXPECT_EQ(rp, values.data() + at.size() * k.samples);
    const int first = k.samples == 2 && k.shot ? 1 : 0;
    for (int i = 0; i < w * h; i++) {
      const uint16_t* v = &values[(size_t)i * k.samples];
      if (k.mosaic) {
        EXPECT_EQ(raw[i], v[first] * 3 + 7) << i;
      } else {
        for (int s = 0; s < 4; s++) EXPECT_EQ(image[i][s], s < k.samples ? v[s] * 3 + 7 : 0x7777) << i << "/" << s;
      }
    }
    c.imgdata.raw.raw_image = nullptr;
    c.imgdata.image = nullptr;
  }
}

TEST(LosslessDng, TransformCodedFrameFillsEverySecondRowOfABand) {
  // One 8 x 16 tile, one 16 x 8 frame of two DC-only blocks: the block at
  // column 8 of the frame lands on the odd rows of the tile's first columns.
  LoaderFixture fx;
  dng_setup(fx, 8, 16, 8, 16, 1, 16);
  fx.file(tile_file({dct_frame(16, 8, {800, 1600})}, true));
  ASSERT_EQ(fx.run(&Corvid::lossless_dng_load_raw), CORVID_SUCCESS) << fx.kind();
  for (int r = 0; r < 16; r++)
    for (int c = 0; c < 8; c++) ASSERT_EQ(fx.raw(r, c), r % 2 ? 200 : 100) << r << "," << c;
  // A frame of 16 lines whose data hold only its first band of blocks: the
  // second band would start on the row below the image and is not decoded.
  LoaderFixture taller;
  dng_setup(taller, 8, 16, 8, 16, 1, 16);
  taller.file(tile_file({dct_frame(16, 16, {800, 1600})}, true));
  ASSERT_EQ(taller.run(&Corvid::lossless_dng_load_raw), CORVID_SUCCESS) << taller.kind();
  EXPECT_EQ(taller.data_errors(), 0);
  EXPECT_EQ(taller.raw_rows(16, 8), fx.raw_rows(16, 8));
}

// Transform-coded blocks carry one value a pixel: a layout of two samples
// is refused before a block is placed.
TEST(LosslessDng, TransformCodedFrameOfTwoSamplesAPixelIsRefused) {
  LoaderFixture fx;
  dng_setup(fx, 8, 16, 8, 16, 2, 16);
  fx.file(tile_file({dct_frame(16, 8, {800, 1600})}, true));
  EXPECT_NE(fx.run(&Corvid::lossless_dng_load_raw), CORVID_SUCCESS);
  EXPECT_EQ(fx.kind(), CORVID_EXC_CORRUPT_DATA);
  EXPECT_STREQ(fx.corvid().error_reason(), "DNG 8x8 blocks: 2 samples a pixel");
}

TEST(PackedDng, StripsOfAnyWidthAndByteOrder) {
  struct Case {
    int bits;
    bool little;
  } cases[] = {{16, true}, {16, false}, {12, true}, {10, false}, {1, true}, {7, false}, {14, true}};
  for (const Case& k : cases)
    for (unsigned threads : {1u, 4u}) {
      const std::vector<uint16_t> image = values(10 * 4, k.bits, 7);
      LoaderFixture fx;
      dng_setup(fx, 10, 4, INT_MAX, INT_MAX, 1, k.bits, k.little);
      fx.corvid().imgdata.options.dng_tile_threads = threads;
      fx.file(packed_rows(image, 10, k.bits, k.little));
      ASSERT_EQ(fx.run(&Corvid::packed_dng_load_raw), CORVID_SUCCESS) << k.bits;
      EXPECT_EQ(fx.raw_rows(4, 10), image) << k.bits << " bits on " << threads;
    }
}

TEST(PackedDng, TwoSampleDataStoresTheSampleOfTheChosenFrame) {
  for (int bits : {16, 12}) {
    const std::vector<uint16_t> pairs = values(6 * 3 * 2, bits, 9);
    for (unsigned sample : {0u, 1u}) {
      LoaderFixture fx;
      dng_setup(fx, 6, 3, INT_MAX, INT_MAX, 2, bits);
      fx.corvid().unpacker_data.dng_frame_table[0] = 0x300 | sample;
      fx.file(packed_rows(pairs, 12, bits, true));
      ASSERT_EQ(fx.run(&Corvid::packed_dng_load_raw), CORVID_SUCCESS);
      for (int i = 0; i < 18; i++) ASSERT_EQ(fx.raw(i / 6, i % 6), pairs[2 * i + sample]) << bits << " " << i;
      EXPECT_EQ(fx.corvid().imgdata.options.shot_select, 0u);  // the caller's choice is back
    }
  }
  // Also after a load that fails.
  LoaderFixture fx;
  dng_setup(fx, 6, 3, INT_MAX, INT_MAX, 2, 16);
  fx.corvid().unpacker_data.dng_frame_table[0] = 1;
  fx.file({1, 2, 3});
  EXPECT_NE(fx.run(&Corvid::packed_dng_load_raw), CORVID_SUCCESS);
  EXPECT_EQ(fx.corvid().imgdata.options.shot_select, 0u);
}

TEST(PackedDng, TiledDataDropsWhatOverhangsTheImage) {
  const int W = 10, H = 7, TW = 8, TL = 4;
  for (int bits : {7, 12, 16})
    for (unsigned threads : {1u, 4u}) {
      const std::vector<uint16_t> image = values(16 * 8, bits, 11);
      std::vector<std::vector<uint8_t>> tiles;
      for (int ty = 0; ty < 2; ty++)
        for (int tx = 0; tx < 2; tx++)
          tiles.push_back(packed_rows(crop(image, 16, tx * TW, ty * TL, TW, TL), TW, bits, false));
      LoaderFixture fx;
      dng_setup(fx, W, H, TW, TL, 1, bits, false);
      fx.corvid().imgdata.options.dng_tile_threads = threads;
      fx.file(tile_file(tiles, false));
      ASSERT_EQ(fx.run(&Corvid::packed_dng_load_raw), CORVID_SUCCESS) << fx.kind();
      EXPECT_EQ(fx.raw_rows(H, W), crop(image, 16, 0, 0, W, H)) << bits << " bits on " << threads;
    }
}

// A linearisation curve maps every stored value, on every path: 16-bit
// rows in either byte order, packed rows, two-sample data and tiles.
TEST(PackedDng, TheCurveMapsEveryValueOnEveryPath) {
  auto curved = [](Corvid& c) {
    for (unsigned v = 0; v < 0x10000; v++) c.imgdata.color.curve[v] = (unsigned short)std::min(65535u, 2 * v + 7);
  };
  auto through = [](std::vector<uint16_t> v) {
    for (uint16_t& x : v) x = (uint16_t)std::min(65535, 2 * x + 7);
    return v;
  };
  struct Case {
    int bits;
    bool little;
  } cases[] = {{16, true}, {16, false}, {12, true}, {12, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.bits << (k.little ? " little" : " big"));
    for (unsigned threads : {1u, 4u}) {
      const std::vector<uint16_t> image = values(10 * 4, k.bits, 13);
      LoaderFixture fx;
      dng_setup(fx, 10, 4, INT_MAX, INT_MAX, 1, k.bits, k.little);
      fx.corvid().imgdata.options.dng_tile_threads = threads;
      curved(fx.corvid());
      fx.file(packed_rows(image, 10, k.bits, k.little));
      ASSERT_EQ(fx.run(&Corvid::packed_dng_load_raw), CORVID_SUCCESS);
      EXPECT_EQ(fx.raw_rows(4, 10), through(image)) << threads << " threads";
    }
    const std::vector<uint16_t> pairs = values(6 * 3 * 2, k.bits, 15);
    LoaderFixture two;
    dng_setup(two, 6, 3, INT_MAX, INT_MAX, 2, k.bits, k.little);
    two.corvid().unpacker_data.dng_frame_table[0] = 0x301;
    curved(two.corvid());
    two.file(packed_rows(pairs, 12, k.bits, k.little));
    ASSERT_EQ(two.run(&Corvid::packed_dng_load_raw), CORVID_SUCCESS);
    for (int i = 0; i < 18; i++) ASSERT_EQ(two.raw(i / 6, i % 6), through({pairs[2 * i + 1]})[0]) << i;

    const std::vector<uint16_t> big = values(16 * 8, k.bits, 17);
    std::vector<std::vector<uint8_t>> tiles;
    for (int ty = 0; ty < 2; ty++)
      for (int tx = 0; tx < 2; tx++) tiles.push_back(packed_rows(crop(big, 16, tx * 8, ty * 4, 8, 4), 8, k.bits, k.little));
    for (unsigned threads : {1u, 4u}) {
      LoaderFixture tiled;
      dng_setup(tiled, 10, 7, 8, 4, 1, k.bits, k.little);
      tiled.corvid().imgdata.options.dng_tile_threads = threads;
      curved(tiled.corvid());
      tiled.file(tile_file(tiles, k.little));
      ASSERT_EQ(tiled.run(&Corvid::packed_dng_load_raw), CORVID_SUCCESS);
      EXPECT_EQ(tiled.raw_rows(7, 10), through(crop(big, 16, 0, 0, 10, 7))) << threads << " threads, tiled";
    }
  }
}

// From a stream that lends no bytes, 16-bit rows are read whole in one
// call, also when they end exactly at the end of the file; one byte short of
// them, the rows are read one by one and end as end of data.
TEST(PackedDng, SixteenBitRowsFromAReadingStreamAreReadInOneGo) {
  const std::vector<uint16_t> image = values(12 * 5, 16, 21);
  struct Case {
    const char* name;
    long long offset;
    long long cut;  // bytes left off the end of the rows (negative: more after them)
    bool little;
  } cases[] = {
      {"ending the file", 0, 0, true},       {"ending the file, big-endian", 0, 0, false},
      {"after a header", 6, 0, true},        {"bytes after them", 0, -3, true},
      {"one byte short", 0, 1, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::vector<uint8_t> file(k.offset, 0xA5);
    const std::vector<uint8_t> rows = packed_rows(image, 12, 16, k.little);
    file.insert(file.end(), rows.begin(), rows.end());
    if (k.cut > 0) file.resize(file.size() - k.cut);
    else file.insert(file.end(), (size_t)-k.cut, 0x5A);
    LoaderFixture fx;
    dng_setup(fx, 12, 5, INT_MAX, INT_MAX, 1, 16, k.little);
    fx.reading_stream(true);
    fx.file(file, k.offset);
    const int r = fx.run(&Corvid::packed_dng_load_raw);
    if (k.cut > 0) {
      EXPECT_EQ(r, CORVID_IO_ERROR);
      EXPECT_EQ(fx.kind(), CORVID_EXC_END_OF_DATA);
      EXPECT_GT(fx.stream_reads(), 1);
      continue;
    }
    ASSERT_EQ(r, CORVID_SUCCESS);
    EXPECT_EQ(fx.raw_rows(5, 12), image);
    EXPECT_EQ(fx.stream_reads(), 1);
  }
}

TEST(PackedDng, DataEndingInsideARowIsEndOfDataOnEveryPath) {
  // 10 samples of 12 bits a row (15 bytes); the data stop 7 bytes into row 2.
  const std::vector<uint16_t> image = values(10 * 4, 12, 5);
  std::vector<uint8_t> file = packed_rows(image, 10, 12, true);
  file.resize(2 * 15 + 7);
  struct Case {
    int tile_width, tile_length;
    unsigned threads;
  } cases[] = {{INT_MAX, INT_MAX, 1}, {10, 2, 1}, {10, 2, 4}};
  for (const Case& k : cases) {
    LoaderFixture fx;
    dng_setup(fx, 10, 4, k.tile_width, k.tile_length, 1, 12);
    fx.corvid().imgdata.options.dng_tile_threads = k.threads;
    fx.file(k.tile_width == INT_MAX
                ? file
                : tile_file({{file.begin(), file.begin() + 30}, {file.begin() + 30, file.end()}}, true));
    EXPECT_EQ(fx.run(&Corvid::packed_dng_load_raw), CORVID_IO_ERROR) << k.tile_width << " on " << k.threads;
    EXPECT_EQ(fx.kind(), CORVID_EXC_END_OF_DATA);
  }
}

TEST(DngLayout, TileSizesOfZeroAndImpossibleRowsOfTilesAreRefused) {
  struct Case {
    void (Corvid::*loader)();
    int tile_width, tile_length, kind;
    const char* reason;
  } cases[] = {
      {&Corvid::lossless_dng_load_raw, 0, 8, CORVID_EXC_CORRUPT_DATA, "DNG: tile size 0x8"},
      {&Corvid::lossless_dng_load_raw, 8, 0, CORVID_EXC_CORRUPT_DATA, "DNG: tile size 8x0"},
      {&Corvid::packed_dng_load_raw, 8, 0, CORVID_EXC_CORRUPT_DATA, "DNG: tile size 8x0"},
      {&Corvid::packed_tiled_dng_load_raw, 0, 8, CORVID_EXC_CORRUPT_DATA, "DNG: tile size 0x8"},
      {&Corvid::packed_tiled_dng_load_raw, 30, 8, CORVID_EXC_OUT_OF_MEMORY,
       "DNG: tile width 30 over twice the raw width"},
      {&Corvid::lossy_dng_load_raw, 0, 8, CORVID_EXC_CORRUPT_DATA, "DNG: tile size 0x8"},
  };
  for (const Case& k : cases) {
    LoaderFixture fx;
    dng_setup(fx, 12, 8, k.tile_width, k.tile_length, 1, 16);
    if (Corvid::loader_id_of(k.loader) == corvid_loader_id::lossy_dng) fx.pattern(0, 3);
    fx.file(std::vector<uint8_t>(4096, 0));
    EXPECT_NE(fx.run(k.loader), CORVID_SUCCESS);
    EXPECT_EQ(fx.kind(), k.kind) << k.tile_width << " x " << k.tile_length;
    EXPECT_STREQ(fx.corvid().error_reason(), k.reason);
  }
}

// A raw size of 0 is refused by every layout before a tile is read, even
// when the loader is reached without the container's checks.
TEST(DngLayout, ARawSizeOfZeroIsRefused) {
  for (auto loader : {&Corvid::lossless_dng_load_raw, &Corvid::packed_tiled_dng_load_raw})
    for (const auto& size : {std::pair<int, int>{0, 8}, std::pair<int, int>{12, 0}}) {
      SCOPED_TRACE(testing::Message() << (int)Corvid::loader_id_of(loader) << ": " << size.first << " x " << size.second);
      LoaderFixture fx;
      dng_setup(fx, size.first, size.second, 8, 8, 1, 16);
      fx.file(std::vector<uint8_t>(4096, 0));
      corvid_clear_failure();
      fx.run_over(loader, 8, 12, 0x7777);
      EXPECT_EQ(fx.kind(), CORVID_EXC_CORRUPT_DATA);
      EXPECT_STREQ(corvid_noted_failure().text, "DNG: raw size of 0");
    }
}

TEST(DngPlaceholders, VcFiveAndJpegXlAreUnsupported) {
  for (auto loader : {&Corvid::vc5_dng_load_raw_placeholder, &Corvid::jxl_dng_load_raw_placeholder}) {
    LoaderFixture fx;
    fx.file({0});
    EXPECT_EQ(fx.run(loader), CORVID_FILE_UNSUPPORTED);
    EXPECT_EQ(fx.kind(), CORVID_EXC_UNSUPPORTED);
  }
}

// ---- tiles a file cuts off ----

// A file that ends where its last tile starts: the lossless and lossy
// loaders end with the end of data, naming the tile and where it starts.
TEST(DngTiles, ATileCutOffByTheEndOfTheFileIsNamedWithItsOffset) {
  struct Case {
    void (Corvid::*loader)();
    std::vector<std::vector<uint8_t>> tiles;
    const char* reason;  // %llX: the offset of the last tile
  } cases[] = {
      {&Corvid::lossless_dng_load_raw, lossless_tiles(values(32 * 16, 12, 9)),
       "DNG tile 3: no lossless JPEG frame: file ends early at 0x%llX"},
      {&Corvid::lossy_dng_load_raw,
       {encode_baseline_jpeg(16, 8, 3, 40), encode_baseline_jpeg(16, 8, 3, 70),
        encode_baseline_jpeg(16, 8, 3, 100), encode_baseline_jpeg(16, 8, 3, 130)},
       "DNG tile 3: no data: file ends early at 0x%llX"},
  };
  for (const Case& k : cases) {
    const bool lossy = Corvid::loader_id_of(k.loader) == corvid_loader_id::lossy_dng;
    LoaderFixture fx;
    dng_setup(fx, 32, 16, 16, 8, lossy ? 3 : 1, lossy ? 8 : 12);
    if (lossy) fx.pattern(0, 3);
    std::vector<uint8_t> file = tile_file(k.tiles, true);
    const size_t last = file.size() - k.tiles[3].size();
    file.resize(last);
    fx.file(file);
    EXPECT_EQ(fx.run(k.loader), CORVID_IO_ERROR) << k.reason;
    EXPECT_EQ(fx.kind(), CORVID_EXC_END_OF_DATA) << k.reason;
    char reason[112];
    std::snprintf(reason, sizeof reason, k.reason, (unsigned long long)last);
    EXPECT_STREQ(fx.corvid().error_reason(), reason);
  }
}

// ---- lossy tiles ----

// libjpeg's own decoding of a JPEG stream: components x width x height bytes.
std::vector<uint8_t> libjpeg_decode(const std::vector<uint8_t>& jpeg, int* width, int* height) {
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, jpeg.data(), (unsigned long)jpeg.size());
  jpeg_read_header(&cinfo, TRUE);
  jpeg_start_decompress(&cinfo);
  *width = (int)cinfo.output_width;
  *height = (int)cinfo.output_height;
  const size_t stride = (size_t)cinfo.output_width * cinfo.output_components;
  std::vector<uint8_t> out(stride * cinfo.output_height);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = out.data() + stride * cinfo.output_scanline;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return out;
}

// The gamma tone table the lossy loader uses without an opcode list.
std::vector<uint16_t> gamma_table() {
  Corvid c;
  c.gamma_curve(1 / 2.4, 12.92, 1, 255);
  return std::vector<uint16_t>(c.imgdata.color.curve, c.imgdata.color.curve + 256);
}

struct LossyRun {
  LoaderFixture fx;
  std::vector<std::vector<uint8_t>> tiles;
  LossyRun(int W, int H, int TW, int TL, int components, long long opcodes_at = 0,
           std::vector<uint8_t> opcodes = {}) {
    for (int t = 0; t < ((W + TW - 1) / TW) * ((H + TL - 1) / TL); t++)
      tiles.push_back(encode_baseline_jpeg(TW, TL, components, 40 + 30 * t));
    dng_setup(fx, W, H, TW, TL, components, 8);
    fx.pattern(0, 3);
    std::vector<uint8_t> file = tile_file(tiles, true);
    if (opcodes_at) {
      file.resize((size_t)opcodes_at, 0);
      file.insert(file.end(), opcodes.begin(), opcodes.end());
      fx.corvid().unpacker_data.opcode2_offset = opcodes_at;
    }
    fx.file(file);
  }
};

TEST(LossyDng, TilesAreLibjpegOutputThroughTheGammaTable) {
  const int W = 20, H = 12, TW = 16, TL = 8;
  LossyRun run(W, H, TW, TL, 3);
  run.fx.corvid().imgdata.color.maximum = 4095;
  ASSERT_EQ(run.fx.run(&Corvid::lossy_dng_load_raw), CORVID_SUCCESS) << run.fx.kind();
  EXPECT_EQ(run.fx.corvid().imgdata.color.maximum, 65535u);
  const std::vector<uint16_t> tone = gamma_table();
  for (int t = 0; t < 4; t++) {
    int w, h;
    const std::vector<uint8_t> ref = libjpeg_decode(run.tiles[t], &w, &h);
    const int x0 = (t % 2) * TW, y0 = (t / 2) * TL;
    for (int y = 0; y < h && y0 + y < H; y++)
      for (int x = 0; x < w && x0 + x < W; x++)
        for (int c = 0; c < 3; c++)
          ASSERT_EQ(run.fx.pixel(y0 + y, x0 + x)[c], tone[ref[((size_t)y * w + x) * 3 + c]])
              << "tile " << t << " at " << y << "," << x;
  }
}

TEST(LossyDng, MapPolynomialOpcodeSetsThePlaneTable) {
  // Plane 0: degree 1 with coefficients 0 and 1, a linear ramp.
  const std::vector<uint8_t> list = map_polynomial_list(0, {0.0, 1.0});
  LossyRun run(16, 8, 16, 8, 3, 4096, list);
  ASSERT_EQ(run.fx.run(&Corvid::lossy_dng_load_raw), CORVID_SUCCESS) << run.fx.kind();
  int w, h;
  const std::vector<uint8_t> ref = libjpeg_decode(run.tiles[0], &w, &h);
  for (int i = 0; i < 16 * 8; i++) {
    const uint8_t v = ref[(size_t)i * 3];
    ASSERT_EQ(run.fx.pixel(i / 16, i % 16)[0], (uint16_t)std::floor(65535.0 * v / 255)) << i;
  }
  EXPECT_EQ(run.fx.corvid().unpacker_data.byte_order, 0x4949);  // restored after the list
}

// Opcodes other than MapPolynomial are stepped over; a plane past the
// fourth or a degree above 8 ends the list. Planes no opcode maps stay
// linear over the full range.
TEST(LossyDng, OtherOpcodesAreSkippedAndImpossiblePolynomialsEndTheList) {
  auto be32 = [](std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 3; i >= 0; i--) out.push_back((uint8_t)(v >> (8 * i)));
  };
  // Two opcodes: one of id 3 with 8 bytes of its own, then `map`.
  auto after_other = [&](const std::vector<uint8_t>& map) {
    std::vector<uint8_t> out;
    be32(out, 2);
    for (uint32_t v : {3u, 0x01030000u, 0u, 8u, 0xFFFFFFFFu, 0xFFFFFFFFu}) be32(out, v);
    out.insert(out.end(), map.begin() + 4, map.end());
    return out;
  };
  std::vector<uint8_t> too_high = map_polynomial_list(1, std::vector<double>(10, 0.1));  // degree 9
  const struct {
    const char* what;
    std::vector<uint8_t> list;
    double plane1;  // the slope plane 1 ends with
  } cases[] = {
      {"half slope after another opcode", after_other(map_polynomial_list(1, {0.0, 0.5})), 0.5},
      {"plane 4", map_polynomial_list(4, {0.0, 0.5}), 1.0},
      {"degree 9", too_high, 1.0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    LossyRun run(16, 8, 16, 8, 3, 4096, k.list);
    ASSERT_EQ(run.fx.run(&Corvid::lossy_dng_load_raw), CORVID_SUCCESS) << run.fx.kind();
    int w, h;
    const std::vector<uint8_t> ref = libjpeg_decode(run.tiles[0], &w, &h);
    for (int i = 0; i < 16 * 8; i++)
      for (int c = 0; c < 3; c++) {
        const uint8_t v = ref[(size_t)i * 3 + c];
        const uint16_t want = c == 1 && k.plane1 != 1.0 ? (uint16_t)std::floor(65535.0 * k.plane1 * v / 255)
                                                        : (uint16_t)(v * 65535 / 255);
        ASSERT_EQ(run.fx.pixel(i / 16, i % 16)[c], want) << i << " plane " << c;
      }
  }
}

TEST(LossyDng, ComponentCountOtherThanTheColoursIsBadJpegData) {
  LossyRun run(16, 8, 16, 8, 1);
  EXPECT_EQ(run.fx.run(&Corvid::lossy_dng_load_raw), CORVID_DATA_ERROR);
  EXPECT_EQ(run.fx.kind(), CORVID_EXC_BAD_JPEG_DATA);
}

TEST(LossyDng, DamagedJpegIsBadJpegData) {
  LossyRun run(16, 8, 16, 8, 3);
  std::vector<uint8_t> file = tile_file({{0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x02, 0xFF, 0xD9}}, true);
  run.fx.file(file);
  EXPECT_NE(run.fx.run(&Corvid::lossy_dng_load_raw), CORVID_SUCCESS);
  EXPECT_EQ(run.fx.kind(), CORVID_EXC_BAD_JPEG_DATA);
}

}  // namespace
}  // namespace decoders_dng_test
