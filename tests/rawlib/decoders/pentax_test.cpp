// The Pentax loaders: Huffman-coded rows with the maker note's code table,
// and the pixel-shift merge of four frames.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/bit_writers.h"
#include "tests/support/rawlib/loader_fixture.h"
#include "tests/support/rawlib/makernote_fixture.h"
#include "tests/support/rawlib/pentax_writers.h"

namespace {

using kmo::test::cat;
using kmo::test::LoaderFixture;
using kmo::test::pentax_code_table;
using kmo::test::PentaxCodeTable;
using kmo::test::two_predictor_stream;
using kmo::test::values;

// The code table block sits after `lead` bytes, the rows after it.
struct PentaxFile {
  std::vector<uint8_t> bytes;
  long long table_at, data_at;
};

PentaxFile pentax_file(const std::vector<uint16_t>& v, int width, bool little) {
  const PentaxCodeTable t = pentax_code_table();
  PentaxFile f;
  f.bytes.assign(10, 0xEE);
  f.table_at = (long long)f.bytes.size();
  f.bytes = cat(f.bytes, t.block(little));
  f.data_at = (long long)f.bytes.size();
  f.bytes = cat(f.bytes, two_predictor_stream(v, width, t.codes()));
  return f;
}

TEST(PentaxLoadRaw, RowsCodedWithTheMakerNoteTableRoundTrip) {
  // The table ends with a code of length 13 and a non-zero value: it must
  // cover nothing, or it would overwrite the entries of the short codes.
  const int w = 24, h = 6;
  const auto v = values(w * h, 12, 40);
  for (bool little : {false, true}) {
    const PentaxFile f = pentax_file(v, w, little);
    LoaderFixture fx;
    fx.geometry(w, h);
    fx.little_endian(little);
    fx.sample_bits(12);
    fx.corvid().unpacker_data.meta_offset = f.table_at;
    fx.file(f.bytes, f.data_at);
    ASSERT_EQ(fx.run(&Corvid::pentax_load_raw), CORVID_SUCCESS) << little;
    EXPECT_EQ(fx.raw_rows(h, w), v) << little;
    EXPECT_EQ(fx.data_errors(), 0) << little;
  }
}

TEST(PentaxLoadRaw, ValuesWiderThanTheSampleBitsAreCountedErrors) {
  const int w = 16, h = 2;
  const auto v = values(w * h, 12, 41);
  const PentaxFile f = pentax_file(v, w, false);
  LoaderFixture fx;
  fx.geometry(w, h);
  fx.sample_bits(10);
  fx.corvid().unpacker_data.meta_offset = f.table_at;
  fx.file(f.bytes, f.data_at);
  ASSERT_EQ(fx.run(&Corvid::pentax_load_raw), CORVID_SUCCESS);
  EXPECT_GT(fx.data_errors(), 0);
  EXPECT_EQ(fx.raw_rows(h, w), v);  // still stored as decoded
}

TEST(PentaxLoadRaw, LongCodeLengthsNeitherShiftPastTheWordNorCoverEntries) {
  // Every length of the block above 12 (up to 255): the table is built
  // without undefined shifts and the rows of the proper codes still decode.
  const int w = 8, h = 2;
  const auto v = values(w * h, 12, 42);
  PentaxCodeTable t = pentax_code_table();
  t.values.back() = 0x0FFF;
  t.lengths.back() = 255;
  std::vector<uint8_t> file = cat(t.block(false), two_predictor_stream(v, w, t.codes()));
  LoaderFixture fx;
  fx.geometry(w, h);
  fx.sample_bits(12);
  fx.file(file, (long long)t.block(false).size());
  ASSERT_EQ(fx.run(&Corvid::pentax_load_raw), CORVID_SUCCESS);
  EXPECT_EQ(fx.raw_rows(h, w), v);
}

// Four 4 x 4 frames of 16-bit values, frame k holding 1000 (k + 1) + 10 row
// + column, each behind a directory; one 8-bit directory among them is not
// a frame.
struct ShotFixture {
  LoaderFixture fx;
  static uint16_t value(int frame, int r, int c) { return (uint16_t)(1000 * (frame + 1) + 10 * r + c); }
  explicit ShotFixture(const char* order) {
    std::vector<uint8_t> file(8, 0);
    Corvid& c = fx.corvid();
    fx.geometry(4, 4);
    fx.pattern(0, 4);
    int ifd = 0;
    for (int frame = 0; frame < 4; frame++) {
      if (frame == 1) {  // an 8-bit directory: skipped
        tiff_ifd_t& d = c.ifds[ifd++];
        d.width = d.height = 4, d.bits = 8, d.samples = 1, d.offset = 0;
      }
      tiff_ifd_t& d = c.ifds[ifd++];
      d.width = d.height = 4, d.bits = 16, d.samples = 1, d.offset = (long long)file.size();
      for (int r = 0; r < 4; r++)
        for (int col = 0; col < 4; col++) {
          const uint16_t x = value(frame, r, col);
          file.push_back((uint8_t)(x >> 8));
          file.push_back((uint8_t)x);
        }
    }
    c.unpacker_data.ifd_count = ifd;
    c.shot_loader = &Corvid::unpacked_load_raw;
    snprintf(c.imgdata.options.pentax_4shot_order, sizeof c.imgdata.options.pentax_4shot_order, "%.4s", order);
    unsigned* black = c.imgdata.color.black_table;
    black[4] = black[5] = 2;
    black[6] = 1, black[7] = 2, black[8] = 3, black[9] = 4;
    fx.file(file, 0);
  }
  std::vector<uint16_t> pixel(int r, int c) const {
    const uint16_t* p = fx.pixel(r, c);
    return {p[0], p[1], p[2], p[3]};
  }
};

TEST(PentaxFourShot, FramesMergeWithTheTableOffsets) {
  // Offsets (row, column) of frames 0 to 3: (1,1), (0,1), (0,0), (1,0). A
  // plane position's colour: even rows 0, 1; odd rows 3, 2.
  ShotFixture s("");
  ASSERT_EQ(s.fx.run(&Corvid::pentax_4shot_load_raw), CORVID_SUCCESS);
  const auto v = ShotFixture::value;
  // Row 0 and column 0 receive nothing from the shifted frames.
  EXPECT_EQ(s.pixel(0, 0), (std::vector<uint16_t>{v(2, 0, 0), 0, 0, 0}));
  EXPECT_EQ(s.pixel(0, 1), (std::vector<uint16_t>{v(1, 0, 0), v(2, 0, 1), 0, 0}));
  EXPECT_EQ(s.pixel(1, 0), (std::vector<uint16_t>{v(3, 0, 0), 0, 0, v(2, 1, 0)}));
  EXPECT_EQ(s.pixel(2, 3), (std::vector<uint16_t>{v(1, 2, 2), v(2, 2, 3), v(3, 1, 3), v(0, 1, 2)}));
  const Corvid& c = s.fx.corvid();
  EXPECT_EQ(c.imgdata.identity.filters, 0u);
  EXPECT_EQ(c.imgdata.raw.raw_image, nullptr);
  EXPECT_EQ(c.imgdata.sizes.raw_pitch, 4u * 8);
}

TEST(PentaxFourShot, FrameOrderZeroPlacesEveryFrameWithoutOffset) {
  // All frames at (0, 0): each pixel keeps the colour of its position from
  // the last frame; a character other than 0 to 3 would use the table.
  ShotFixture s("0000");
  ASSERT_EQ(s.fx.run(&Corvid::pentax_4shot_load_raw), CORVID_SUCCESS);
  const auto v = ShotFixture::value;
  EXPECT_EQ(s.pixel(0, 0), (std::vector<uint16_t>{v(3, 0, 0), 0, 0, 0}));
  EXPECT_EQ(s.pixel(1, 1), (std::vector<uint16_t>{0, 0, v(3, 1, 1), 0}));
  ShotFixture mixed("00x0");  // frame 2 falls back to its table offset (0, 0)
  ASSERT_EQ(mixed.fx.run(&Corvid::pentax_4shot_load_raw), CORVID_SUCCESS);
  EXPECT_EQ(mixed.pixel(3, 3), (std::vector<uint16_t>{0, 0, v(3, 3, 3), 0}));
}

// The order's characters 0 to 3 place a frame (row offset bit 1, column
// offset bit 0); the first character past them uses the table as none does.
TEST(PentaxFourShot, FrameOrderCharactersThreeAndPastIt) {
  const auto v = ShotFixture::value;
  ShotFixture threes("3333");  // every frame one row down, one column right
  ASSERT_EQ(threes.fx.run(&Corvid::pentax_4shot_load_raw), CORVID_SUCCESS);
  for (int k = 0; k < 4; k++) {
    EXPECT_EQ(threes.pixel(0, k), (std::vector<uint16_t>{0, 0, 0, 0})) << "row 0, column " << k;
    EXPECT_EQ(threes.pixel(k, 0), (std::vector<uint16_t>{0, 0, 0, 0})) << "column 0, row " << k;
  }
  EXPECT_EQ(threes.pixel(1, 1), (std::vector<uint16_t>{v(3, 0, 0), 0, 0, 0}));
  ShotFixture fours("4444");
  ASSERT_EQ(fours.fx.run(&Corvid::pentax_4shot_load_raw), CORVID_SUCCESS);
  EXPECT_EQ(fours.pixel(2, 3), (std::vector<uint16_t>{v(1, 2, 2), v(2, 2, 3), v(3, 1, 3), v(0, 1, 2)}));
  EXPECT_EQ(fours.pixel(0, 0), (std::vector<uint16_t>{v(2, 0, 0), 0, 0, 0}));
}

// Frames are looked for among the directories the file counts (of the ten
// kept): the last frame behind the count is missing, its colour empty.
TEST(PentaxFourShot, FramesAreLookedForAmongTheCountedDirectoriesOnly) {
  const struct {
    int count, at;  // directory count, where the last frame's directory is
    bool found;
  } cases[] = {{5, 4, true}, {4, 4, false}, {10, 9, true}, {9, 9, false}};
  const auto v = ShotFixture::value;
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << "the last frame at " << k.at << " of " << k.count);
    ShotFixture s("");
    Corvid& c = s.fx.corvid();
    const tiff_ifd_t last = c.ifds[4];
    for (int i = 4; i < 10; i++) {  // 8-bit directories: not frames
      c.ifds[i] = last;
      c.ifds[i].bits = 8;
    }
    c.ifds[k.at] = last;
    c.unpacker_data.ifd_count = k.count;
    ASSERT_EQ(s.fx.run(&Corvid::pentax_4shot_load_raw), CORVID_SUCCESS);
    EXPECT_EQ(s.pixel(1, 0), (std::vector<uint16_t>{k.found ? v(3, 0, 0) : (uint16_t)0, 0, 0, v(2, 1, 0)}));
    EXPECT_EQ(s.pixel(2, 3)[2], k.found ? v(3, 1, 3) : 0);
  }
}

// A frame's directory is one of the raw size, of one sample of at least 9
// bits: a last directory of any other shape leaves the last frame out.
TEST(PentaxFourShot, OnlyDirectoriesOfTheRawSizeAndOneSampleOfNineBitsOrMoreAreFrames) {
  const struct {
    const char* what;
    void (*change)(tiff_ifd_t&);
    bool found;
  } cases[] = {
      {"as it is", [](tiff_ifd_t&) {}, true},
      {"9 bits", [](tiff_ifd_t& d) { d.bits = 9; }, true},
      {"8 bits", [](tiff_ifd_t& d) { d.bits = 8; }, false},
      {"3 samples", [](tiff_ifd_t& d) { d.samples = 3; }, false},
      {"another width", [](tiff_ifd_t& d) { d.width = 5; }, false},
      {"another height", [](tiff_ifd_t& d) { d.height = 3; }, false},
  };
  const auto v = ShotFixture::value;
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    ShotFixture s("");
    k.change(s.fx.corvid().ifds[4]);
    ASSERT_EQ(s.fx.run(&Corvid::pentax_4shot_load_raw), CORVID_SUCCESS);
    EXPECT_EQ(s.pixel(1, 0)[0], k.found ? v(3, 0, 0) : 0);
    EXPECT_EQ(s.pixel(1, 0)[3], v(2, 1, 0));
  }
}

TEST(PentaxFourShot, TwoByTwoBlackPatternFoldsIntoTheChannelBlacks) {
  // Pattern values 1, 2, 3, 4 of cells (0,0), (0,1), (1,0), (1,1) go to
  // channels 0, 1, 3, 2; unpack then moves the common part into the black.
  ShotFixture s("");
  s.fx.corvid().imgdata.color.black_table[10] = 40;  // past the pattern: no channel's
  ASSERT_EQ(s.fx.run(&Corvid::pentax_4shot_load_raw), CORVID_SUCCESS);
  const corvid_colordata_t& C = s.fx.corvid().imgdata.color;
  EXPECT_EQ(C.black, 1u);
  EXPECT_EQ(std::vector<unsigned>(C.black_table, C.black_table + 6),
            (std::vector<unsigned>{0, 1, 3, 2, 0, 0}));
}

TEST(PentaxFourShot, MissingFrameLoaderIsABadFile) {
  // No frame loader, or the pixel-shift loader itself as the frames' loader.
  for (Corvid::loader_fn shot : {Corvid::loader_fn(nullptr), &Corvid::pentax_4shot_load_raw}) {
    ShotFixture s("");
    s.fx.corvid().shot_loader = shot;
    EXPECT_NE(s.fx.run(&Corvid::pentax_4shot_load_raw), CORVID_SUCCESS);
    EXPECT_EQ(s.fx.kind(), CORVID_EXC_BAD_FILE);
    EXPECT_STREQ(s.fx.corvid().error_reason(), "Pentax pixel shift: no loader for the frames");
  }
}

// The merged image and one frame's plane must fit the memory limit: those of
// 4 x 4 frames are 640 + 32 bytes.
TEST(PentaxFourShot, ImagesAboveTheMemoryLimitAreRefused) {
  ShotFixture s("");
  s.fx.corvid().imgdata.options.max_raw_memory_mb = 0;
  EXPECT_NE(s.fx.run(&Corvid::pentax_4shot_load_raw), CORVID_SUCCESS);
  EXPECT_EQ(s.fx.kind(), CORVID_EXC_TOO_BIG);
  EXPECT_STREQ(s.fx.corvid().error_reason(), "Pentax pixel shift: 672 bytes above the memory limit");
}

}  // namespace
