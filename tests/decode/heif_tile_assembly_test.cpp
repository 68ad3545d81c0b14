// Tile assembly and YCbCr conversion on pictures made here: grid placement
// and cutting, row pitches, depths and channel counts, matrices and ranges,
// and the pictures it refuses.
#include "decode/heif_tile_assembly.h"

#include <gtest/gtest.h>

#include <cstring>
#include <tuple>

#include "decode/heif_colorprofile.h"
#include "decode/kmo_de265_request.h"
#include "decode/unaligned_data.h"

namespace {

// A flat picture: every sample of a plane has one value.
kmo_h265_picture* flatPicture(int width, int height, int depth, int chromaFormat, int y, int cb, int cr,
                              int index = 0) {
  // Returned as a bare pointer made with new. The sink test deletes its pictures itself; the other
  // tests put them into a request.
  auto* p = new kmo_h265_picture;
  // The low 32 bits carry the cell number, counted along the rows: in a grid of three columns, 4
  // is the middle cell of the second row.
  p->userData = uint64_t(7) << 32 | uint64_t(index);
  p->chromaFormat = chromaFormat;
  const int bytes = depth > 8 ? 2 : 1;
  const int values[3] = {y, cb, cr};
  for (int c = 0; c < (chromaFormat ? 3 : 1); ++c) {
    // Format 1 halves the chroma in both directions, 2 only across, 3 not at all, and 0 has no
    // chroma planes. Odd sizes round up, so 37 luma columns have 19 chroma columns.
    const int w = c == 0 || chromaFormat == 3 ? width : (width + 1) / 2;
    const int h = c == 0 || chromaFormat != 1 ? height : (height + 1) / 2;
    p->width[c] = w;
    p->height[c] = h;
    p->bits[c] = depth;
    // The stride counts bytes, not samples, and the rows have no padding.
    p->stride[c] = w * bytes;
    p->plane[c].resize(size_t(w) * size_t(h) * size_t(bytes));
    // Here i counts samples, so a deep sample starts at byte 2 * i. The plane is a vector of
    // bytes, hence the memcpy.
    for (size_t i = 0; i < size_t(w) * size_t(h); ++i) {
      if (bytes == 1) p->plane[c][i] = uint8_t(values[c]);
      else {
        const uint16_t v = uint16_t(values[c]);
        std::memcpy(&p->plane[c][2 * i], &v, 2);
      }
    }
  }
  return p;
}

// The transfer value is fixed, as no test here varies it; matrix, range and primaries are what the
// cases choose.
heif_colorprofile_t nclx(int matrix, bool fullRange, int primaries = 1) {
  heif_colorprofile_t p;
  p.type = HEIF::FourCC("nclx");
  p.matrix = quint16(matrix);
  p.primaries = quint16(primaries);
  p.transfer = 13;
  p.fullRange = fullRange;
  return p;
}

HEIF::Grid grid(uint32_t columns, uint32_t rows, uint32_t width, uint32_t height) {
  HEIF::Grid g;
  g.columns = columns;
  g.rows = rows;
  g.outputWidth = width;
  g.outputHeight = height;
  return g;
}

// One conversion with all it needs kept alive together. A test fills the request, may prepare the
// bitmap or drop the run flag, and then calls convert; afterwards sizes are read from the view and
// pixels from the bitmap.
struct Converted {
  kmo_de265_request_t request;
  unaligned_data_t bitmap;
  heif_rgbimage_view_t view;
  std::atomic<int> run{1};

  void convert(const HEIF::Grid& g, const heif_colorprofile_t& profile, int flags, int threads = 1) {
    view = de265array_to_rgbimage(&request, run, g, bitmap, profile, flags, threads);
  }
  const uint8_t* pixel8(int x, int y) const { return bitmap.data + y * bitmap.pitch + x * bitmap.bytesPerPixel; }
  // c is a channel, two bytes each. The memcpy makes no demand on the alignment of the row.
  uint16_t channel16(int x, int y, int c) const {
    uint16_t v;
    std::memcpy(&v, pixel8(x, y) + 2 * c, 2);
    return v;
  }
};

// A colour description answers its nclx values; without one (none, or an
// ICC profile) it answers full range, unspecified matrix and BT.709
// primaries; clearing it leaves none.
TEST(HeifColourProfile, NclxValuesOrTheDefaultsOfNone) {
  heif_colorprofile_t p = nclx(6, false, 9);
  EXPECT_FALSE(p.full_range_flag());
  EXPECT_EQ(p.matrix_coefficients(), 6);
  EXPECT_EQ(p.color_primaries(), 9);
  p.fullRange = true;
  EXPECT_TRUE(p.full_range_flag());
  for (const char* type : {"rICC", "____"}) {
    SCOPED_TRACE(type);
    // All three values differ from the defaults expected below (range false, matrix 6, primaries
    // 9), so the answers can only match if the type overrides the stored fields.
    heif_colorprofile_t other = nclx(6, false, 9);
    other.type = HEIF::FourCC(type);
    EXPECT_TRUE(other.full_range_flag());
    EXPECT_EQ(other.matrix_coefficients(), 2);
    EXPECT_EQ(other.color_primaries(), 1);
  }
  p.icc = "profile";
  p.clear();
  EXPECT_FALSE(p.isNclx());
  EXPECT_TRUE(p.icc.isEmpty());
  // The three are unsigned, so the sum is 0 only if each of them is 0.
  EXPECT_EQ(p.primaries + p.transfer + p.matrix, 0);
  EXPECT_TRUE(p.fullRange);
}

TEST(HeifTileAssembly, AGridOfLargerTilesIsCutAtTheOutputEdges) {
  Converted c;
  // With neutral chroma and full range, grey equals luma, so the value of a pixel names its tile:
  // 40, 90, 140 and 190 for cells 0 to 3. The tiles span 1024 x 1024, so 24 columns and 24 rows
  // have to be cut.
  for (int i = 0; i < 4; ++i) c.request.pictures << flatPicture(512, 512, 8, 1, 40 + 50 * i, 128, 128, i);
  c.convert(grid(2, 2, 1000, 1000), nclx(1, true), 0x380, 4);
  ASSERT_TRUE(c.view.valid());
  EXPECT_EQ(c.view.width, 1000);
  EXPECT_EQ(c.view.height, 1000);
  EXPECT_EQ(c.view.bitsPerPixel, 32);
  // These pixels lie on either side of the seam: (511, 511) is the last of tile 0, (512, 0) the
  // first of tile 1. An offset of one pixel would show the neighbour's value.
  EXPECT_EQ(c.pixel8(511, 511)[0], 40);
  EXPECT_EQ(c.pixel8(512, 0)[1], 90);
  EXPECT_EQ(c.pixel8(0, 999)[2], 140);
  EXPECT_EQ(c.pixel8(999, 999)[0], 190);  // tile 3 at (487, 487)
  EXPECT_EQ(c.pixel8(999, 999)[3], 255);
}

TEST(HeifTileAssembly, PixelsNoTileReachesAreBlack) {
  for (const int flags : {0x80, 0}) {
    SCOPED_TRACE(flags);
    Converted c;
    // Memory a bitmap kept from an earlier image.
    c.bitmap.width = 64;
    c.bitmap.height = 64;
    c.bitmap.pitch = 64 * 4;
    ASSERT_TRUE(c.bitmap.ensureCapacity());
    // 0x77 is 119, which is neither the tile value 200 nor black nor opaque alpha, so any byte
    // left over from before is noticed.
    std::memset(c.bitmap.data, 0x77, size_t(c.bitmap.pitch) * 64);
    for (int i = 0; i < 2; ++i) c.request.pictures << flatPicture(16, 16, 8, 1, 200, 128, 128, i);
    // Two tiles cover 32 x 16 of the 40 x 20 output, which leaves eight columns at the right and
    // four rows at the bottom.
    c.convert(grid(2, 1, 40, 20), nclx(1, true), flags);
    ASSERT_TRUE(c.view.valid());
    const int channels = flags ? 4 : 3;
    // (31, 15) is the last covered pixel, (32, 0) the first one right of the tiles and (0, 16) the
    // first one below them. The others lie in the uncovered corner and the bottom row.
    for (const auto& [x, y, value] : {std::tuple{31, 15, 200}, {32, 0, 0}, {39, 19, 0}, {0, 16, 0}, {20, 19, 0}})
      for (int ch = 0; ch < channels; ++ch)
        EXPECT_EQ(c.pixel8(x, y)[ch], ch == 3 ? 255 : value) << x << "," << y << " " << ch;
  }
}

TEST(HeifTileAssembly, RowPitchesAreWholeBlocksPaddedOffPageMultiples) {
  // At four bytes a pixel the rows need 4096, 3968 and 256 bytes. The first and last expect 128
  // bytes more. For 992 columns that would be exactly 4096, a page multiple, and the expected
  // pitch lies another 64 bytes on, at 4160.
  for (const auto& [width, pitch] : {std::pair{1024, 4224}, {992, 4160}, {64, 384}}) {
    Converted c;
    c.request.pictures << flatPicture(width, 8, 8, 1, 100, 128, 128);
    c.convert(grid(1, 1, uint32_t(width), 8), nclx(1, true), 0x80);
    ASSERT_TRUE(c.view.valid());
    EXPECT_EQ(c.view.pitch, pitch) << width;
  }
}

TEST(HeifTileAssembly, DeepSamplesScaleToSixteenOrEightBits) {
  struct Case {
    int flags;
    int bitsPerPixel;
  };
  // 0x40 asks for 16 bits a channel and 0x80 adds alpha, so the four combinations give 4 x 16, 3 x
  // 16, 4 x 8 and 3 x 8 bits.
  for (const Case k : {Case{0x40 | 0x80, 64}, {0x40, 48}, {0x80, 32}, {0, 24}}) {
    SCOPED_TRACE(k.flags);
    Converted c;
    // 10-bit full-range BT.2020: grey 600 and a pure luma 1023.
    c.request.pictures << flatPicture(16, 4, 10, 1, 600, 512, 512);
    c.convert(grid(1, 1, 16, 4), nclx(9, true, 9), k.flags);
    ASSERT_TRUE(c.view.valid());
    EXPECT_EQ(c.view.bitsPerPixel, k.bitsPerPixel);
    if (k.flags & 0x40) {
      // Ten bits widen to sixteen by a factor of 64, so 600 becomes 38400. Alpha isn't scaled that
      // way: it is the full 65535, where 1023 x 64 would be 65472.
      EXPECT_EQ(c.channel16(3, 1, 0), 600 * 64);
      if (k.flags & 0x80) {
        EXPECT_EQ(c.channel16(3, 1, 3), 65535);
      }
    } else {
      EXPECT_EQ(c.pixel8(3, 1)[1], 150);  // 600 / 4
    }
  }
}

TEST(HeifTileAssembly, MatrixAndRangeFollowTheDescription) {
  struct Case {
    heif_colorprofile_t profile;
    int y, cb, cr;
    int r, g, b;
  };
  heif_colorprofile_t none;
  // Cr 178 lies 50 above neutral. With BT.601, red is 128 + 1.402 x 50 = 198 and green 128 - 0.714
  // x 50 = 92; with BT.709 they are 128 + 1.575 x 50 = 207 and 128 - 0.468 x 50 = 105. Blue stays
  // at 128, because Cb is neutral.
  const Case cases[] = {
      {nclx(2, true), 128, 128, 178, 198, 92, 128},   // unspecified: BT.601
      {none, 128, 128, 178, 198, 92, 128},            // no description: BT.601, full range
      {nclx(6, true), 128, 128, 178, 198, 92, 128},   // BT.601
      {nclx(1, true), 128, 128, 178, 207, 105, 128},  // BT.709
      {nclx(1, false), 16, 128, 128, 0, 0, 0},        // limited range black
      {nclx(1, false), 235, 128, 128, 255, 255, 255},
      {nclx(0, true), 10, 20, 30, 30, 10, 20},        // G, B, R planes
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.profile.matrix * 10 + k.r);
    Converted c;
    // Sixteen columns: both the four-at-once and the single-column paths.
    c.request.pictures << flatPicture(16, 2, 8, 3, k.y, k.cb, k.cr);
    c.convert(grid(1, 1, 16, 2), k.profile, 0);
    ASSERT_TRUE(c.view.valid());
    for (int x : {0, 15}) {
      // One step of tolerance leaves room for the rounding of the coefficients; the expected
      // values above are rounded too.
      EXPECT_NEAR(c.pixel8(x, 1)[0], k.r, 1) << x;
      EXPECT_NEAR(c.pixel8(x, 1)[1], k.g, 1) << x;
      EXPECT_NEAR(c.pixel8(x, 1)[2], k.b, 1) << x;
    }
  }
}

TEST(HeifTileAssembly, HalvesRoundToEven) {
  // Ten-bit G, B, R planes to eight bits: a quarter of each value, so 6, 10
  // and 2 fall on 1.5, 2.5 and 0.5.
  for (const int flags : {0, int(HEIF_DECODE_RGBA)}) {
    Converted c;
    // Matrix 0 takes green from the first plane, blue from the second and red from the third. Red
    // 6 / 4 = 1.5 gives 2, green 2.5 gives 2 and blue 0.5 gives 0; rounding halves up would give
    // 2, 3 and 1.
    c.request.pictures << flatPicture(40, 3, 10, 1, 10, 2, 6);
    c.convert(grid(1, 1, 40, 3), nclx(0, true), flags);
    ASSERT_TRUE(c.view.valid());
    for (int x : {0, 1, 39})
      for (int y : {0, 2}) {
        EXPECT_EQ(c.pixel8(x, y)[0], 2) << x;
        EXPECT_EQ(c.pixel8(x, y)[1], 2) << x;
        EXPECT_EQ(c.pixel8(x, y)[2], 0) << x;
      }
  }
}

TEST(HeifTileAssembly, TheVectorKernelWritesThePlainKernelsBytes) {
  struct Case {
    int width, height, chromaFormat;
    heif_colorprofile_t profile;
    int flags;
  };
  const Case cases[] = {
      {37, 9, 1, nclx(1, true), 0x80},    // 4:2:0, a tail of one column
      {64, 8, 1, nclx(6, false), 0x80},   // limited range, whole fours only
      {39, 5, 2, nclx(9, false, 9), 0x80},  // 4:2:2, BT.2020
      {42, 6, 3, nclx(1, true), 0x80},    // 4:4:4
      {3, 4, 1, heif_colorprofile_t(), 0x80},  // narrower than four columns
      {37, 9, 1, nclx(1, true), 0},       // three channels
      {37, 9, 3, nclx(0, false), 0x80},   // G, B, R planes
      {1024, 512, 3, nclx(1, false), 0x80},  // half a million sample triples
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.width * 10 + k.chromaFormat);
    kmo_h265_picture* picture = flatPicture(k.width, k.height, 8, k.chromaFormat, 0, 0, 0);
    // Every value, the ends included, in a pattern that mixes the planes.
    uint32_t state = 12345;
    for (std::vector<uint8_t>& plane : picture->plane)
      for (uint8_t& v : plane) {
        // The seed is fixed and unsigned arithmetic wraps, so each run sees the same samples. The
        // byte is taken from the high bits because the low bits of such a generator repeat after
        // short periods.
        state = state * 1103515245u + 12345u;
        v = uint8_t(state >> 23);
      }
    // The smallest picture has just twelve luma samples, so the pattern alone might miss 0 and
    // 255.
    picture->plane[0][0] = 0;
    picture->plane[0][1] = 255;
    Converted vector, plain;
    vector.request.pictures << picture;
    // Copied after the samples are final, so each conversion gets a picture of its own with equal
    // content.
    plain.request.pictures << new kmo_h265_picture(*picture);
    vector.convert(grid(1, 1, uint32_t(k.width), uint32_t(k.height)), k.profile, k.flags);
    // HEIF_DECODE_PLAIN_ROWS is the one difference between the two calls, so differing bytes come
    // from the choice of kernel.
    plain.convert(grid(1, 1, uint32_t(k.width), uint32_t(k.height)), k.profile, k.flags | HEIF_DECODE_PLAIN_ROWS);
    ASSERT_TRUE(vector.view.valid());
    ASSERT_TRUE(plain.view.valid());
    // Compares the pixels of each row and leaves out the padding, whose content isn't part of the
    // result.
    for (int y = 0; y < k.height; ++y)
      EXPECT_EQ(std::memcmp(vector.pixel8(0, y), plain.pixel8(0, y), size_t(k.width) * vector.bitmap.bytesPerPixel),
                0)
          << y;
  }
}

TEST(HeifTileAssembly, PicturesThatCannotBeConvertedGiveTheEmptyView) {
  struct Case {
    const char* what;
    std::vector<kmo_h265_picture*> pictures;
    HEIF::Grid grid;
    heif_colorprofile_t profile;
  };
  // The third plane claims 8 bits while the other two keep 10. Its stored samples stay as they
  // were; the claim alone must be enough for a refusal.
  kmo_h265_picture* mixed = flatPicture(16, 16, 10, 1, 500, 512, 512);
  mixed->bits[2] = 8;
  // Each case breaks one condition. Two pictures for one cell pass a mere count, two for two, and
  // are wrong only by their indices. In the 2 x 2 grid, cell 3 is 24 wide below a cell of 16.
  // Matrix 12 derives its coefficients from the primaries, and primaries 0 define none.
  Case cases[] = {
      {"one picture for two cells", {flatPicture(16, 16, 8, 1, 1, 2, 3)}, grid(2, 1, 32, 16), nclx(1, true)},
      {"no cells", {flatPicture(16, 16, 8, 1, 1, 2, 3)}, grid(0, 1, 16, 16), nclx(1, true)},
      {"two pictures for one cell, none for the other",
       {flatPicture(16, 16, 8, 1, 1, 2, 3, 1), flatPicture(16, 16, 8, 1, 1, 2, 3, 1)},
       grid(2, 1, 32, 16), nclx(1, true)},
      {"column widths differ",
       {flatPicture(16, 16, 8, 1, 1, 2, 3, 0), flatPicture(16, 16, 8, 1, 1, 2, 3, 1),
        flatPicture(16, 16, 8, 1, 1, 2, 3, 2), flatPicture(24, 16, 8, 1, 1, 2, 3, 3)},
       grid(2, 2, 32, 32), nclx(1, true)},
      {"monochrome", {flatPicture(16, 16, 8, 0, 1, 0, 0)}, grid(1, 1, 16, 16), nclx(1, true)},
      {"mixed depths", {mixed}, grid(1, 1, 16, 16), nclx(1, true)},
      {"undefined coefficients", {flatPicture(16, 16, 8, 1, 1, 2, 3)}, grid(1, 1, 16, 16), nclx(12, true, 0)},
  };
  for (Case& k : cases) {
    SCOPED_TRACE(k.what);
    Converted c;
    for (kmo_h265_picture* p : k.pictures) c.request.pictures << p;
    c.convert(k.grid, k.profile, 0x80);
    EXPECT_FALSE(c.view.valid());
    EXPECT_EQ(c.view.data, nullptr);
    EXPECT_EQ(c.view.width, 0);
    EXPECT_EQ(c.view.height, 0);
    EXPECT_EQ(c.view.pitch, 0);
  }
}

// Tiles handed to a sink land in their cells as they come, each cell once;
// a tile of another size marks the grid mismatched, and one that cannot be
// converted or names no cell is refused. Once closed, the sink refuses every
// tile and touches the bitmap no more.
TEST(HeifTileAssembly, ATileSinkPlacesEachCellOnceUntilItIsClosed) {
  // Three columns and two rows of tiles 16 wide and 8 high.
  const HEIF::Grid g = grid(3, 2, 48, 16);
  unaligned_data_t bitmap;
  // Has to come first: it sets the pitch and the memory that the fill below and the sink write to.
  ASSERT_TRUE(prepare_grid_bitmap(g, 8, HEIF_DECODE_RGBA, bitmap));
  // 0x33 is 51, a value no tile here uses, so a pixel still holding it was never written.
  std::memset(bitmap.data, 0x33, size_t(bitmap.pitch) * 16);
  const auto red = [&](int x, int y) { return int(bitmap.data[y * bitmap.pitch + 4 * x]); };
  std::atomic<int> run{1};
  heif_tile_sink_t sink(g, 16, 8, bitmap, nclx(1, true),
                        HEIF_DECODE_RGBA | HEIF_DECODE_PARALLEL_TILES | HEIF_DECODE_PARALLEL_ROWS, run);
  // The picture is deleted as soon as the sink returns, so the sink must have finished reading it
  // by then and may keep no pointer to its planes.
  const auto take = [&](kmo_h265_picture* p) {
    const bool taken = sink.take(h265_view_of(*p));
    delete p;
    return taken;
  };
  EXPECT_TRUE(take(flatPicture(16, 8, 8, 1, 40, 128, 128, 0)));
  EXPECT_EQ(sink.converted(), 1);
  EXPECT_FALSE(sink.mismatched());
  EXPECT_EQ(red(0, 0), 40);
  EXPECT_EQ(red(15, 7), 40);
  // The first pixels right of and below cell 0, to catch a tile written past its edges.
  EXPECT_EQ(red(16, 0), 0x33);
  EXPECT_EQ(red(0, 8), 0x33);

  const struct {
    const char* what;
    kmo_h265_picture* picture;
    bool mismatched;
  } refused[] = {
      {"a second tile for a cell", flatPicture(16, 8, 8, 1, 90, 128, 128, 0), false},
      {"a cell past the grid", flatPicture(16, 8, 8, 1, 90, 128, 128, 6), false},
      {"a tile that cannot be converted", flatPicture(16, 8, 8, 0, 90, 0, 0, 2), false},
      {"a tile of another width", flatPicture(24, 8, 8, 1, 90, 128, 128, 1), true},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(take(c.picture));
    EXPECT_EQ(sink.converted(), 1);
    EXPECT_EQ(sink.mismatched(), c.mismatched);
    EXPECT_EQ(red(0, 0), 40);
    EXPECT_EQ(red(16, 0), 0x33);
  }
  // The cells the refused tiles named last are still free.
  EXPECT_TRUE(take(flatPicture(16, 8, 8, 1, 190, 128, 128, 4)));
  EXPECT_EQ(red(16, 8), 190);
  EXPECT_EQ(red(31, 15), 190);
  // The pixel above cell 4 and the first one to its right belong to cells 1 and 5, which are still
  // empty.
  EXPECT_EQ(red(16, 7), 0x33);
  EXPECT_EQ(red(32, 8), 0x33);
  EXPECT_TRUE(take(flatPicture(16, 8, 8, 1, 140, 128, 128, 1)));
  EXPECT_EQ(red(16, 0), 140);
  EXPECT_EQ(red(31, 7), 140);
  EXPECT_EQ(sink.converted(), 3);

  sink.close();
  // Cell 5 is free and the tile has the right size and format, so closing the sink is what makes
  // it refuse. The two pixels below are opposite corners of that cell.
  EXPECT_FALSE(take(flatPicture(16, 8, 8, 1, 240, 128, 128, 5)));
  EXPECT_EQ(sink.converted(), 3);
  EXPECT_EQ(red(32, 8), 0x33);
  EXPECT_EQ(red(47, 15), 0x33);
}

TEST(HeifTileAssembly, ADroppedCancelFlagGivesTheEmptyView) {
  Converted c;
  for (int i = 0; i < 4; ++i) c.request.pictures << flatPicture(600, 600, 8, 1, 100, 128, 128, i);
  // Dropped before the conversion starts. The four tiles fit their grid exactly, so the flag is
  // the only cause for an empty view.
  c.run = 0;
  c.convert(grid(2, 2, 1200, 1200), nclx(1, true), 0x380, 4);
  EXPECT_FALSE(c.view.valid());
}

}  // namespace

// What the grid leaves uncovered turns black (opaque with alpha) and what it
// covers keeps its bytes: the covered corner is clamped to the bitmap, and a
// cover of no rows or no columns clears every pixel.
TEST(HeifTileAssembly, ClearingTheUncoveredPartKeepsOnlyTheCoveredCorner) {
  // The covered size is what the call is given, the kept size what must survive in a 5 x 3 bitmap:
  // -1 x -1 keeps nothing, 9 x 9 is clamped to 5 x 3, and 4 x 3 clears just the last column.
  struct Case {
    int flags, bytesPerPixel, coveredWidth, coveredHeight, keptWidth, keptHeight;
  } cases[] = {
      {0, 3, 2, 1, 2, 1},          {0, 3, 2, 0, 0, 0},     {0, 3, 0, 2, 0, 0},
      {0, 3, -1, -1, 0, 0},        {0, 3, 5, 3, 5, 3},     {0, 3, 9, 9, 5, 3},
      {0, 3, 4, 3, 4, 3},          {0, 3, 5, 2, 5, 2},     {HEIF_DECODE_RGBA, 4, 3, 2, 3, 2},
      {HEIF_DECODE_RGBA, 8, 1, 3, 1, 3}, {HEIF_DECODE_RGBA, 8, 0, 3, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bytesPerPixel << " bytes, covered " << c.coveredWidth << "x"
                                    << c.coveredHeight);
    unaligned_data_t bitmap;
    bitmap.width = 5;
    bitmap.height = 3;
    bitmap.bytesPerPixel = c.bytesPerPixel;
    // Seven extra bytes give each row a padding that can be checked, and a pitch that is no
    // multiple of the pixel size.
    bitmap.pitch = 5 * c.bytesPerPixel + 7;
    ASSERT_TRUE(bitmap.ensureCapacity());
    std::memset(bitmap.data, 0x77, size_t(bitmap.pitch) * 3);
    clear_uncovered(bitmap, c.coveredWidth, c.coveredHeight, c.flags);
    const int channels = c.flags & HEIF_DECODE_RGBA ? 4 : 3;
    // Alpha is the last quarter of a pixel: from byte 3 of 4, or from byte 6 of 8. Without alpha
    // the bound equals the pixel size, so no byte reaches it.
    const int alphaFrom = channels == 4 ? c.bytesPerPixel - c.bytesPerPixel / 4 : c.bytesPerPixel;
    for (int y = 0; y < 3; ++y) {
      const uint8_t* row = bitmap.data + y * bitmap.pitch;
      for (int x = 0; x < 5; ++x) {
        const bool kept = x < c.keptWidth && y < c.keptHeight;
        for (int b = 0; b < c.bytesPerPixel; ++b)
          ASSERT_EQ(row[x * c.bytesPerPixel + b], kept ? 0x77 : b >= alphaFrom ? 0xFF : 0) << x << "," << y << " " << b;
      }
      // The padding after the last pixel is not the picture's.
      for (int b = 5 * c.bytesPerPixel; b < bitmap.pitch; ++b) ASSERT_EQ(row[b], 0x77) << y;
    }
  }
}
