#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/decoders/scratch.h"
#include "tests/support/rawlib/bit_writers.h"
#include "tests/support/rawlib/ljpeg_encoder.h"
#include "tests/support/rawlib/loader_fixture.h"
#include "tests/support/rawlib/loader_samples.h"
#include "tests/support/rawlib/slow_loader_inputs.h"
#include "tests/support/rawlib/sony_writers.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace decoders_sony_test {

namespace {

using kmo::test::Arw2Block;
using kmo::test::LoaderFixture;
using kmo::test::values;

std::vector<uint8_t> le_words(const std::vector<uint16_t>& v) {
  std::vector<uint8_t> out;
  for (uint16_t x : v) out.push_back((uint8_t)x), out.push_back((uint8_t)(x >> 8));
  return out;
}

void put32(std::vector<uint8_t>& out, uint32_t v, bool little) {
  for (int i = 0; i < 4; i++) out.push_back((uint8_t)(little ? v >> (8 * i) : v >> (24 - 8 * i)));
}

// ---- the first format: enciphered 14-bit rows ----

TEST(SonyLoadRaw, DeciphersRowsWithOneKeyStreamFromRowZero) {
  const int w = 16, h = 5;
  const std::vector<uint16_t> v = values((size_t)w * h, 14, 7);
  const kmo::test::SonySrfFile f = kmo::test::sony_srf_file(v, w, h, 0x0BADC0DE, 0x13572468);
  LoaderFixture fx;
  fx.geometry(w, h);
  fx.little_endian(true);  // the loader reads its keys big-endian whatever the file says
  fx.file(f.bytes, f.data_offset);
  ASSERT_EQ(fx.run(&Corvid::sony_load_raw), CORVID_SUCCESS);
  EXPECT_EQ(fx.raw_rows(h, w), v);
  EXPECT_EQ(fx.data_errors(), 0);
  EXPECT_EQ(fx.corvid().imgdata.color.maximum, 0x3FF0u);
  EXPECT_EQ(fx.corvid().unpacker_data.byte_order, 0x4949);
}

TEST(SonyLoadRaw, ValuesAbove14BitsAreDataErrors) {
  // Each value past 14 bits counts, in the first and the last column of a
  // row as anywhere.
  const struct {
    std::vector<int> at;
    uint16_t value;
    int errors;
  } cases[] = {{{5}, 0x4000, 1}, {{0}, 0x8000, 1}, {{7, 8}, 0xFFFF, 2}, {{3}, 0x3FFF, 0}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.value);
    std::vector<uint16_t> v(8 * 2, 100);
    for (int i : k.at) v[(size_t)i] = k.value;
    const kmo::test::SonySrfFile f = kmo::test::sony_srf_file(v, 8, 2, 1, 2);
    LoaderFixture fx;
    fx.geometry(8, 2);
    fx.file(f.bytes, f.data_offset);
    ASSERT_EQ(fx.run(&Corvid::sony_load_raw), CORVID_SUCCESS);
    EXPECT_EQ(fx.data_errors(), k.errors);
    EXPECT_EQ(fx.raw_rows(2, 8), v);
  }
}

// ---- ARW 1: columns of Huffman-coded differences ----

TEST(SonyArwLoadRaw, ColumnsRoundTripAndAnOddHeightDecodesEvenRowsOnly) {
  for (int h : {6, 5}) {
    SCOPED_TRACE(h);
    const int w = 9;
    const std::vector<uint16_t> v = values((size_t)w * h, 12, 11 + h);
    LoaderFixture fx;
    fx.geometry(w, h);
    fx.file(kmo::test::arw1_columns(v, w, h));
    ASSERT_EQ(fx.run(&Corvid::sony_arw_load_raw), CORVID_SUCCESS);
    EXPECT_EQ(fx.data_errors(), 0);
    for (int r = 0; r < h; r++)
      for (int c = 0; c < w; c++)
        EXPECT_EQ(fx.raw(r, c), (h % 2 && r % 2) ? 0 : v[(size_t)r * w + c]) << r << "," << c;
  }
}

TEST(SonyArwLoadRaw, RowsBelowTheVisibleHeightAreNotStored) {
  const int w = 4, h = 6;
  const std::vector<uint16_t> v = values((size_t)w * h, 12, 5);
  LoaderFixture fx;
  fx.geometry(w, h, w, 4);
  fx.file(kmo::test::arw1_columns(v, w, h));
  ASSERT_EQ(fx.run(&Corvid::sony_arw_load_raw), CORVID_SUCCESS);
  for (int c = 0; c < w; c++) {
    EXPECT_EQ(fx.raw(3, c), v[3 * w + c]);
    EXPECT_EQ(fx.raw(4, c), 0);
    EXPECT_EQ(fx.raw(5, c), 0);
  }
}

TEST(SonyArwLoadRaw, AKeptBufferShowsNothingOfAnEarlierImage) {
  // Odd rows of an odd row count and rows below the visible height are not
  // stored; 19 columns fill two strips of eight and part of a third.
  struct Case {
    int height, visible;
  } cases[] = {{7, 7}, {6, 4}, {7, 5}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.height * 10 + k.visible);
    const int w = 19;
    LoaderFixture fx;
    fx.geometry(w, k.height, w, k.visible);
    fx.file(kmo::test::arw1_columns(values((size_t)w * k.height, 12, 7), w, k.height));
    ASSERT_EQ(fx.run(&Corvid::sony_arw_load_raw), CORVID_SUCCESS);
    const std::vector<uint16_t> first = fx.raw_rows(k.height, w);
    ASSERT_EQ(fx.rerun_over_stale(&Corvid::sony_arw_load_raw, 0xA5A5), CORVID_EXC_NONE);
    EXPECT_EQ(fx.raw_rows(k.height, w), first);
  }
}

// ---- ARW 2: 16-pixel blocks of 7-bit deltas ----

// Three blocks: spread 300 (shift 2), spread 600 (shift 3), and one whose
// deltas pass 2047 (shift 3). The first delta of each block is 5, the
// others 127; the maximum sits at index 3, the minimum at index 0.
std::vector<Arw2Block> arw2_blocks() {
  std::vector<Arw2Block> out;
  for (auto mm : {std::pair<int, int>{400, 100}, {700, 100}, {2047, 1500}}) {
    Arw2Block b;
    b.max = (uint16_t)mm.first;
    b.min = (uint16_t)mm.second;
    b.imax = 3;
    b.imin = 0;
    for (uint8_t& d : b.delta) d = 127;
    b.delta[0] = 5;
    out.push_back(b);
  }
  out.push_back(out[0]);  // a fourth block completes 64 columns
  return out;
}

std::vector<uint8_t> arw2_row(const std::vector<Arw2Block>& blocks) {
  std::vector<uint8_t> row;
  for (const Arw2Block& b : blocks) {
    const std::vector<uint8_t> bytes = kmo::test::arw2_block_bytes(b);
    row.insert(row.end(), bytes.begin(), bytes.end());
  }
  return row;
}

TEST(SonyArw2LoadRaw, FourOutputModesOfTheBlocks) {
  // Pixels 0, 1, 2 and 3 of each block: minimum, first delta, a 127 delta,
  // maximum. Block starts 0, 1, 32, 33: pixel i of a block at column start + 2i.
  struct Case {
    unsigned mode;
    int px[3][4];
  } cases[] = {
      {0, {{100, 120, 608, 400}, {100, 140, 1116, 700}, {1500, 1540, 2047, 2047}}},
      {1, {{100, 0, 0, 400}, {100, 0, 0, 700}, {1500, 0, 0, 2047}}},
      {2, {{0, 120, 608, 0}, {0, 140, 1116, 0}, {0, 1540, 2047, 0}}},
      {4, {{0, 20, 508, 0}, {0, 40, 1016, 0}, {0, 40, 1016, 0}}},
      {3, {{100, 0, 0, 400}, {100, 0, 0, 700}, {1500, 0, 0, 2047}}},  // 0x1 wins over 0x2
  };
  const std::vector<uint8_t> row = arw2_row(arw2_blocks());
  for (const Case& k : cases) {
    SCOPED_TRACE(k.mode);
    LoaderFixture fx;
    fx.geometry(64, 2);
    fx.little_endian(true);
    fx.corvid().imgdata.options.specials = k.mode;
    std::vector<uint8_t> file = row;
    file.insert(file.end(), row.begin(), row.end());
    fx.file(file);
    ASSERT_EQ(fx.run(&Corvid::sony_arw2_load_raw), CORVID_SUCCESS);
    const int starts[3] = {0, 1, 32};
    for (int b = 0; b < 3; b++)
      for (int i = 0; i < 4; i++)
        for (int r = 0; r < 2; r++)
          EXPECT_EQ(fx.raw(r, starts[b] + 2 * i), k.px[b][i] * 2) << b << " " << i;  // identity curve at 2p
  }
}

TEST(SonyArw2LoadRaw, Width6048StartsEveryBlockBelow6018) {
  const int w = 6048;
  std::vector<Arw2Block> blocks(w / 16);
  for (size_t k = 0; k < blocks.size(); k++) {
    blocks[k].min = (uint16_t)(k + 1);
    blocks[k].max = (uint16_t)(k + 1);
    blocks[k].imax = 1;
    blocks[k].imin = 0;
  }
  LoaderFixture fx;
  fx.geometry(w, 1);
  fx.little_endian(true);
  fx.file(arw2_row(blocks));
  ASSERT_EQ(fx.run(&Corvid::sony_arw2_load_raw), CORVID_SUCCESS);
  // Block k starts at 32 (k / 2) + (k mod 2): every column belongs to one block.
  for (int col = 0; col < w; col++) {
    const int k = (col / 32) * 2 + (col & 1);
    ASSERT_EQ(fx.raw(0, col), 2 * (k + 1)) << col;
  }
  EXPECT_EQ((int)blocks.size() - 1, (6017 / 32) * 2 + 1);
}

TEST(SonyArw2LoadRaw, QuantisationStepMap) {
  // Curve 3i: pixels below 1001 (1000: u = 6000) take the step 2 whatever
  // the curve says; from 1001 on (u = 6006) the step is the curve's, 6.
  struct Case {
    unsigned pixel, black;
    int offset;
    uint16_t expected;
  } cases[] = {
      {1000, 100, 0, (uint16_t)(2 * 1000 / (6000 - 100))},
      {1000, 6000, 0, 0},       // at the black level: no step
      {1000, 6000, -1, 10000},  // a negative offset admits u equal to black: largest step, no division
      {1000, 5000, 0, (uint16_t)(2 * 1000 / (6000 - 5000))},
      {1001, 5000, 0, (uint16_t)(6 * 1000 / (6006 - 5000))},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "pixel " << k.pixel << ", black " << k.black << ", offset " << k.offset);
    Arw2Block b;
    b.max = k.pixel;
    b.min = k.pixel;
    b.imax = 1;
    b.imin = 0;
    LoaderFixture fx;
    fx.geometry(32, 1);
    fx.little_endian(true);
    Corvid& c = fx.corvid();
    for (int i = 0; i < 0x10000; i++) c.imgdata.color.curve[i] = (uint16_t)std::min(3 * i, 65535);
    c.imgdata.options.specials = 8;
    c.imgdata.color.black = k.black;
    c.imgdata.options.sony_arw2_posterization_threshold = k.offset;
    fx.file(arw2_row({b, b}));
    ASSERT_EQ(fx.run(&Corvid::sony_arw2_load_raw), CORVID_SUCCESS);
    EXPECT_EQ(fx.raw(0, 0), k.expected);
    EXPECT_EQ(fx.corvid().imgdata.color.maximum, 10000u);
  }
}

// The 16 values of the ARW 2 block at b, read bit by bit from its fields:
// a little-endian bit string of an 11-bit maximum, an 11-bit minimum, their
// 4-bit indexes, then a 7-bit delta for each other pixel in turn (running on
// into the next byte when both indexes name one pixel).
std::vector<unsigned> arw2_block_values(const uint8_t* b) {
  auto bits = [&](int at, int n) {
    unsigned v = 0;
    for (int i = 0; i < n; i++) v |= (unsigned)(b[(at + i) / 8] >> ((at + i) % 8) & 1) << i;
    return v;
  };
  const unsigned max = bits(0, 11), min = bits(11, 11), imax = bits(22, 4), imin = bits(26, 4);
  int sh = 0;
  while (sh < 4 && (0x80 << sh) <= (int)max - (int)min) sh++;
  std::vector<unsigned> v(16);
  for (unsigned i = 0, at = 30; i < 16; i++)
    if (i == imax)
      v[i] = max;
    else if (i == imin)
      v[i] = min;
    else
      v[i] = std::min((bits((int)at, 7) << sh) + min, 0x7FFu), at += 7;
  return v;
}

TEST(SonyArw2LoadRaw, ArbitraryBlocksDecodeAsTheirFieldsSay) {
  // 300 rows of four arbitrary blocks: every place of the two extremes,
  // both on one pixel among them (then the last delta takes the first bits
  // of the next block, or of the zeros past the last row).
  const int w = 64, h = 300;
  std::vector<uint8_t> bytes((size_t)w * h);
  for (size_t i = 0; i < bytes.size(); i++) bytes[i] = (uint8_t)((i * 2654435761u) >> 13 ^ i * 40503u);
  int shared = 0;
  for (size_t at = 0; at < bytes.size(); at += 16)
    shared += (bytes[at + 2] >> 6 | (bytes[at + 3] & 3) << 2) == (bytes[at + 3] >> 2 & 0xF);
  ASSERT_GT(shared, 40);
  LoaderFixture fx;
  fx.geometry(w, h);
  fx.little_endian(true);
  fx.file(bytes);
  ASSERT_EQ(fx.run(&Corvid::sony_arw2_load_raw), CORVID_SUCCESS);
  std::vector<uint8_t> padded = bytes;
  padded.resize(bytes.size() + 2, 0);
  const int starts[4] = {0, 1, 32, 33};
  for (int r = 0; r < h; r++)
    for (int k = 0; k < 4; k++) {
      const std::vector<unsigned> v = arw2_block_values(&padded[(size_t)r * w + 16 * k]);
      for (int i = 0; i < 16; i++)
        ASSERT_EQ(fx.raw(r, starts[k] + 2 * i), 2 * v[i]) << "row " << r << " block " << k << " pixel " << i;
    }
}

TEST(SonyArw2LoadRaw, AnyThreadCountGivesTheSameFrame) {
  // Arbitrary bytes are ARW 2 blocks too. 1000 x 64 with 60 visible rows;
  // the last row's spare byte lies past the data; a cut file ends inside
  // row 41, which fails the decode after the rows before it.
  const int w = 1000, h = 64;
  std::vector<uint8_t> bytes((size_t)w * h);
  for (size_t i = 0; i < bytes.size(); i++) bytes[i] = (uint8_t)((i * 2654435761u) >> 11);
  for (size_t size : {bytes.size(), (size_t)w * 41 + 500})
    for (unsigned mode : {0u, 8u}) {
      SCOPED_TRACE(testing::Message() << size << " bytes, mode " << mode);
      std::vector<uint16_t> first;
      int first_kind = 0;
      // On each thread count, and on eight from a stream that lends no bytes
      // (as over a file), the rows the data hold whole go in units.
      for (unsigned threads : {1u, 2u, 8u, 0u}) {
        LoaderFixture fx;
        fx.reading_stream(threads == 0);
        if (!threads) threads = 8;
        fx.geometry(w, h, w, h - 4);
        fx.little_endian(true);
        Corvid& c = fx.corvid();
        for (int i = 0; i < 0x10000; i++) c.imgdata.color.curve[i] = (uint16_t)std::min(3 * i, 65535);
        c.imgdata.color.black = 512;
        c.imgdata.options.specials = mode;
        c.imgdata.options.dng_tile_threads = threads;
        fx.file(std::vector<uint8_t>(bytes.begin(), bytes.begin() + (long)size));
        const std::vector<uint16_t> out = fx.run_over(&Corvid::sony_arw2_load_raw, h, w, 0x7777);
        if (threads == 1) {
          first = out;
          first_kind = fx.kind();
          EXPECT_EQ(first_kind, size == bytes.size() ? CORVID_EXC_NONE : CORVID_EXC_END_OF_DATA);
        }
        EXPECT_EQ(out, first) << threads;
        EXPECT_EQ(fx.kind(), first_kind) << threads;
        EXPECT_EQ(c.threaded_decodes_made(), 1u) << threads;
      }
    }
}

// ---- tiled lossless JPEG ----

struct LjpegTiles {
  std::vector<uint8_t> file;
  std::vector<uint16_t> expected;  // raw_width x raw_height
};

// raw 20 x 12 in 8 x 8 tiles: the right column and the bottom row of tiles
// reach past the image. From tile `wide` on (none when negative), frames
// are a block wider than their tile, and the image expected stays cleared.
LjpegTiles ljpeg_tiles(int raw_width, int raw_height, int tile, bool little, int wide = -1) {
  LjpegTiles t;
  t.expected.assign((size_t)raw_width * raw_height, 0);
  std::vector<std::vector<uint8_t>> streams;
  int k = 0;
  for (int row = 0; row < raw_height; row += tile)
    for (int col = 0; col < raw_width; col += tile, k++) {
      kmo::test::LjpegParams p;
      p.width = tile / 2;
      p.height = tile / 2;
      p.components = 4;
      if (wide >= 0 && k >= wide) {
        p.width++;
        streams.push_back(kmo::test::encode_ljpeg(p, values((size_t)(tile + 2) * tile, 12, 40 + k)));
        continue;
      }
      const std::vector<uint16_t> v = values((size_t)tile * tile, 12, 40 + k);
      streams.push_back(kmo::test::encode_ljpeg(p, v));
      for (int jr = 0; jr < tile / 2; jr++)
        for (int j = 0; j < tile / 2; j++)
          for (int q = 0; q < 4; q++) {
            const int r = row + 2 * jr + (q >> 1), c = col + 2 * j + (q & 1);
            if (r < raw_height && c < raw_width)
              t.expected[(size_t)r * raw_width + c] = v[(size_t)(jr * (tile / 2) + j) * 4 + q];
          }
    }
  size_t at = 4 * streams.size();
  for (const auto& s : streams) {
    put32(t.file, (uint32_t)at, little);
    at += s.size();
  }
  for (const auto& s : streams) t.file.insert(t.file.end(), s.begin(), s.end());
  return t;
}

// Runs the loader over the tiles of a 20 x 12 image in 8 x 8 tiles; its result.
int run_ljpeg_tiles(LoaderFixture& fx, const LjpegTiles& t, bool little) {
  fx.geometry(20, 12);
  fx.little_endian(little);
  fx.corvid().unpacker_data.tile_width = 8;
  fx.corvid().unpacker_data.tile_length = 8;
  fx.file(t.file);
  return fx.run(&Corvid::sony_ljpeg_load_raw);
}

TEST(SonyLjpegLoadRaw, TilesWithEdgeTilesWriteOnlyInsideTheImage) {
  for (bool little : {true, false}) {
    const LjpegTiles t = ljpeg_tiles(20, 12, 8, little);
    LoaderFixture fx;
    ASSERT_EQ(run_ljpeg_tiles(fx, t, little), CORVID_SUCCESS);
    EXPECT_EQ(fx.raw_rows(12, 20), t.expected);
    EXPECT_EQ(fx.data_errors(), 0);
  }
}

TEST(SonyLjpegLoadRaw, ATileSizeOfZeroIsRefused) {
  const LjpegTiles t = ljpeg_tiles(16, 8, 8, true);
  for (int tw : {0, -8}) {
    LoaderFixture fx;
    fx.geometry(16, 8);
    fx.little_endian(true);
    fx.corvid().unpacker_data.tile_width = tw;
    fx.corvid().unpacker_data.tile_length = 8;
    fx.file(t.file);
    EXPECT_NE(fx.run(&Corvid::sony_ljpeg_load_raw), CORVID_SUCCESS);
    EXPECT_EQ(fx.kind(), CORVID_EXC_CORRUPT_DATA);
  }
}

// A frame larger than its tile describes none of the image: the first one
// refuses the image, a later one ends it there (a data error; the rest
// stays cleared). Rows of the bottom tiles that fall below the image are
// not decoded.
TEST(SonyLjpegLoadRaw, AFrameLargerThanItsTileEndsTheImageThere) {
  for (int wide : {-1, 0, 4}) {
    SCOPED_TRACE(wide);
    const LjpegTiles t = ljpeg_tiles(20, 12, 8, true, wide);
    LoaderFixture fx;
    const int result = run_ljpeg_tiles(fx, t, true);
    if (wide == 0) {
      EXPECT_EQ(fx.kind(), CORVID_EXC_CORRUPT_DATA);
      continue;
    }
    ASSERT_EQ(result, CORVID_SUCCESS);
    EXPECT_EQ(fx.raw_rows(12, 20), t.expected);
    EXPECT_EQ(fx.data_errors(), wide < 0 ? 0 : 1);
    // Three tiles of 4 x 4 blocks, then (sound) three of which 2 x 4 blocks
    // lie on the image, four values each.
    EXPECT_EQ(fx.corvid().decoder_scratch->ljpeg_values, wide < 0 ? 4u * (3 * 16 + 3 * 8) : 4u * (3 * 16 + 8));
  }
}

// A tile whose offset leads to no frame: the first refuses the image; a
// later one ends it there with a data error, the tiles before it kept and
// the rest cleared.
TEST(SonyLjpegLoadRaw, ATileWithoutAFrameEndsTheImageThere) {
  for (int broken : {0, 1, 4}) {
    SCOPED_TRACE(broken);
    LjpegTiles t = ljpeg_tiles(20, 12, 8, true);
    // The tile's offset points at the offset table, which is no frame.
    const uint32_t table = 0;
    std::memcpy(&t.file[4 * broken], &table, 4);
    LoaderFixture fx;
    const int result = run_ljpeg_tiles(fx, t, true);
    if (broken == 0) {
      EXPECT_NE(result, CORVID_SUCCESS);
      EXPECT_EQ(fx.kind(), CORVID_EXC_CORRUPT_DATA);
      continue;
    }
    ASSERT_EQ(result, CORVID_SUCCESS);
    EXPECT_EQ(fx.data_errors(), 1);
    // Tiles of 8 x 8 in rows of three: those before the broken one are kept.
    std::vector<uint16_t> want(t.expected.size(), 0);
    for (int k = 0; k < broken; k++)
      for (int r = (k / 3) * 8; r < std::min(12, (k / 3) * 8 + 8); r++)
        for (int c = (k % 3) * 8; c < std::min(20, (k % 3) * 8 + 8); c++)
          want[r * 20 + c] = t.expected[r * 20 + c];
    EXPECT_EQ(fx.raw_rows(12, 20), want);
  }
}

// Inputs of the fuzz driver whose tile headers claim frames of thousands of
// lines and columns for the 8 x 8 tiles of a 20 x 12 image: the loader
// decodes no more values than the tiles hold, whatever the headers claim,
// and keeps the sound tiles before the first that claims too much.
TEST(SonyLjpegLoadRaw, FramesClaimingMoreThanTheirTilesCostNoMoreThanTheTiles) {
  using namespace kmo::test;
  const unsigned long long tiles_hold = 3 * 2 * 8 * 8;
  for (const slow_loader_input_t& input : slow_loader_inputs()) {
    SCOPED_TRACE(input.name);
    const LoaderSetup setup = LoaderSetup::parse(input.bytes.data());
    ASSERT_LT(setup.loader, loader_table().size());
    ASSERT_TRUE(loader_table()[setup.loader].loader == &Corvid::sony_ljpeg_load_raw);
    LoaderFixture fx;
    setup.apply(fx, std::vector<uint8_t>(input.bytes.begin() + LoaderSetup::kBytes, input.bytes.end()));
    fx.run(&Corvid::sony_ljpeg_load_raw);
    EXPECT_LE(fx.corvid().decoder_scratch->ljpeg_values, tiles_hold);
  }
}

// An untiled image of odd width is one frame whose blocks cover a column
// past the image: that column is dropped, and a frame wider still is
// refused. A frame of other than four components is refused too.
TEST(SonyLjpegLoadRaw, AnUntiledFrameOfOddWidthFillsTheImage) {
  struct Case {
    int blocks_across, components;
    bool loads;
  } cases[] = {{4, 4, true}, {5, 4, false}, {4, 3, false}};
  const int W = 7, H = 6;
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.blocks_across << " blocks of " << k.components);
    kmo::test::LjpegParams p;
    p.width = k.blocks_across;
    p.height = H / 2;
    p.components = k.components;
    const std::vector<uint16_t> v = values((size_t)p.width * p.height * k.components, 12, 5);
    LoaderFixture fx;
    fx.geometry(W, H);
    fx.little_endian(true);
    fx.corvid().unpacker_data.tile_width = INT_MAX;
    fx.corvid().unpacker_data.tile_length = INT_MAX;
    fx.file(kmo::test::encode_ljpeg(p, v));
    const int result = fx.run(&Corvid::sony_ljpeg_load_raw);
    if (!k.loads) {
      EXPECT_NE(result, CORVID_SUCCESS);
      EXPECT_EQ(fx.kind(), CORVID_EXC_CORRUPT_DATA);
      continue;
    }
    ASSERT_EQ(result, CORVID_SUCCESS);
    for (int r = 0; r < H; r++)
      for (int c = 0; c < W; c++)
        ASSERT_EQ(fx.raw(r, c), v[(size_t)((r / 2) * p.width + c / 2) * 4 + (r & 1) * 2 + (c & 1)])
            << r << "," << c;
    EXPECT_EQ(fx.data_errors(), 0);
  }
}

// ---- ARQ: four values a pixel ----

TEST(SonyArqLoadRaw, SwapsValuesTwoAndThreeUnlessAskedNotTo) {
  const int w = 5, h = 3;
  std::vector<uint16_t> v = values((size_t)w * h * 4, 12, 77);
  v[(1 * w + 2) * 4 + 1] = 5000;  // above the white level, visible
  for (bool keep : {false, true}) {
    LoaderFixture fx;
    fx.geometry(w, h);
    fx.pattern(0, 3);
    fx.little_endian(true);
    fx.corvid().imgdata.color.maximum = 4095;
    if (keep) fx.corvid().imgdata.options.options |= 4;
    fx.file(le_words(v));
    ASSERT_EQ(fx.run(&Corvid::sony_arq_load_raw), CORVID_SUCCESS);
    for (int r = 0; r < h; r++)
      for (int c = 0; c < w; c++) {
        const uint16_t* p = fx.pixel(r, c);
        const uint16_t* s = &v[(size_t)(r * w + c) * 4];
        EXPECT_EQ(p[0], s[0]);
        EXPECT_EQ(p[1], s[1]);
        EXPECT_EQ(p[2], keep ? s[2] : s[3]);
        EXPECT_EQ(p[3], keep ? s[3] : s[2]);
      }
    EXPECT_EQ(fx.data_errors(), keep ? 0 : 1);
  }
}

TEST(SonyArqLoadRaw, AMosaicLayoutIsCorrupt) {
  LoaderFixture fx;
  fx.geometry(2, 2);
  fx.file(std::vector<uint8_t>(64, 0));
  EXPECT_NE(fx.run(&Corvid::sony_arq_load_raw), CORVID_SUCCESS);
  EXPECT_EQ(fx.kind(), CORVID_EXC_CORRUPT_DATA);
}

}  // namespace
}  // namespace decoders_sony_test
