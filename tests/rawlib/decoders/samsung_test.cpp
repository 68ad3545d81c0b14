// The three Samsung loaders on hand-built streams.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/bit_writers.h"
#include "tests/support/rawlib/loader_fixture.h"
#include "tests/support/rawlib/samsung_writers.h"

namespace {

using kmo::test::LoaderFixture;
using kmo::test::values;
using kmo::test::WordBitWriter;

void samsung1_setup(LoaderFixture& fx, const kmo::test::Samsung1File& f, int w, int h) {
  fx.geometry(w, h);
  fx.corvid().unpacker_data.strip_table_offset = 0;
  fx.file(f.bytes, f.data_offset);
}

TEST(SamsungLoadRaw, BlocksRoundTripWithTheTwoByTwoSwap) {
  // The encoder stores the image with (0, 1) and (1, 0) of every cell
  // exchanged; only the decoder's swap gives it back.
  const int w = 48, h = 6;
  const auto v = values(w * h, 12, 50);
  LoaderFixture fx;
  samsung1_setup(fx, kmo::test::samsung1_file(v, w, h), w, h);
  ASSERT_EQ(fx.run(&Corvid::samsung_load_raw), CORVID_SUCCESS);
  EXPECT_EQ(fx.raw_rows(h, w), v);
  EXPECT_EQ(fx.data_errors(), 0);
}

TEST(SamsungLoadRaw, VerticalBlockInRowZeroIsDataErrors) {
  // Every pixel of the block refers above the image: 16 counted errors, no
  // bits read for them, and the rows below decode as coded.
  const int w = 16, h = 4;
  const auto v = values(w * h, 12, 51);
  LoaderFixture fx;
  samsung1_setup(fx, kmo::test::samsung1_file(v, w, h, true), w, h);
  ASSERT_EQ(fx.run(&Corvid::samsung_load_raw), CORVID_SUCCESS);
  EXPECT_EQ(fx.data_errors(), 16);
  EXPECT_STREQ(fx.corvid().data_error_log.first[0].text, "SRW: predictor outside the image");
  for (int r = 2; r < h; r++)
    for (int c = 0; c < w; c++) EXPECT_EQ(fx.raw(r, c), v[r * w + c]) << r << "," << c;
}

TEST(SamsungLoadRaw, LengthGrownPastTheReaderEndsTheRow) {
  // One row of 27 blocks whose lengths grow by one per block (from 7): the
  // block reaching 33 bits is corrupt, counted once, and the row ends.
  const int blocks = 27, w = 16 * blocks;
  WordBitWriter bits;
  for (int b = 0; b < blocks - 2; b++) {
    bits.put(0, 1);
    for (int k = 0; k < 4; k++) bits.put(1, 2);
    for (int c = 0; c < 16; c++) bits.put(0, 8 + b);  // differences 0
  }
  bits.put(0, 1);
  for (int k = 0; k < 4; k++) bits.put(1, 2);
  std::vector<uint8_t> file = {0, 0, 0, 0};
  const std::vector<uint8_t> words = bits.words();
  file.insert(file.end(), words.begin(), words.end());
  file.resize(file.size() + 8, 0);  // more data follow: no end of the stream
  LoaderFixture fx;
  fx.geometry(w, 1);
  fx.corvid().unpacker_data.strip_table_offset = 0;
  fx.file(file, 4);
  ASSERT_EQ(fx.run(&Corvid::samsung_load_raw), CORVID_SUCCESS);
  EXPECT_EQ(fx.data_errors(), 1);
  EXPECT_STREQ(fx.corvid().data_error_log.first[0].text, "SRW: difference longer than 32 bits");
  EXPECT_EQ(fx.raw(0, 0), 128);
  EXPECT_EQ(fx.raw(0, 16 * (blocks - 2) - 1), 128);
}

TEST(SamsungLoadRaw, OversizedImageIsABadFile) {
  LoaderFixture fx;
  fx.geometry(32769, 1);
  fx.file({0, 0, 0, 0});
  EXPECT_NE(fx.run(&Corvid::samsung_load_raw), CORVID_SUCCESS);
  EXPECT_EQ(fx.kind(), CORVID_EXC_BAD_FILE);
  EXPECT_STREQ(fx.corvid().error_reason(), "SRW: raw size 32769x1 too large");
}

TEST(Samsung2LoadRaw, FixedCodeRowsRoundTrip) {
  const int w = 20, h = 6;
  const auto v = values(w * h, 12, 52);
  LoaderFixture fx;
  fx.geometry(w, h);
  fx.sample_bits(12);
  fx.file(kmo::test::two_predictor_stream(v, w, kmo::test::samsung2_codes()));
  ASSERT_EQ(fx.run(&Corvid::samsung2_load_raw), CORVID_SUCCESS);
  EXPECT_EQ(fx.raw_rows(h, w), v);
  EXPECT_EQ(fx.data_errors(), 0);
}

TEST(Samsung3LoadRaw, GroupsRoundTripUnderEveryOptionBit) {
  // Predictor modes 0 to 7 in turn, lengths kept or stepped or given.
  const int w = 48, h = 6;
  const auto v = values(w * h, 12, 53);
  for (int opt : {0, 1, 2, 4, 7}) {
    LoaderFixture fx;
    fx.geometry(w, h);
    fx.file(kmo::test::samsung3_stream(v, w, h, opt, 2048));
    ASSERT_EQ(fx.run(&Corvid::samsung3_load_raw), CORVID_SUCCESS) << opt;
    EXPECT_EQ(fx.raw_rows(h, w), v) << opt;
    EXPECT_EQ(fx.data_errors(), 0) << opt;
  }
}

// One 16-pixel row group: header of option 0, magnitude 3 (code 3 and 12
// bits), mode kept (7), lengths given as 2 bits each, differences d.
std::vector<uint8_t> magnitude_row(int d) {
  std::vector<uint8_t> file(16, 0);
  file[12] = 100;  // init 100
  WordBitWriter bits;
  bits.put(3, 2);
  bits.put(3, 12);
  bits.put(1, 1);  // mode stays 7
  bits.put(0, 1);  // lengths follow
  for (int c = 0; c < 4; c++) bits.put(3, 2);
  for (int c = 0; c < 4; c++) bits.put(2, 4);
  for (int c = 0; c < 16; c++) bits.put((uint64_t)d & 3, 2);
  const std::vector<uint8_t> words = bits.words();
  file.insert(file.end(), words.begin(), words.end());
  return file;
}

TEST(Samsung3LoadRaw, MagnitudeScalesAndOffsetsEachDifference) {
  // With magnitude 3 a difference d becomes 7 d + 3 on the prediction.
  for (int d : {1, -1}) {
    LoaderFixture fx;
    fx.geometry(16, 1);
    fx.file(magnitude_row(d));
    ASSERT_EQ(fx.run(&Corvid::samsung3_load_raw), CORVID_SUCCESS);
    for (int c = 0; c < 16; c++) EXPECT_EQ(fx.raw(0, c), 100 + 7 * d + 3) << d << " col " << c;
  }
}

// A first group that keeps its lengths has lengths of zero: no difference
// bits are read, every pixel is its prediction, whatever bits follow.
TEST(Samsung3LoadRaw, FirstGroupKeepingItsLengthsReadsNoDifferences) {
  std::vector<uint8_t> file(16, 0);
  file[12] = 100;  // init 100
  WordBitWriter bits;
  bits.put(3, 2);
  bits.put(0, 12);  // magnitude 0
  bits.put(1, 1);   // mode stays 7
  bits.put(1, 1);   // lengths kept
  for (int c = 0; c < 48; c++) bits.put(1, 1);
  const std::vector<uint8_t> words = bits.words();
  file.insert(file.end(), words.begin(), words.end());
  LoaderFixture fx;
  fx.geometry(16, 1);
  fx.file(file);
  ASSERT_EQ(fx.run(&Corvid::samsung3_load_raw), CORVID_SUCCESS);
  for (int c = 0; c < 16; c++) EXPECT_EQ(fx.raw(0, c), 100) << "col " << c;
}

TEST(Samsung3LoadRaw, PredictionBeforeTheRowStartIsCorrupt) {
  // Rows 0 and 1 of zero-length groups, then row 2 asks for mode 0 at
  // column 0, which reaches four columns before the row.
  std::vector<uint8_t> file(16, 0);
  file[9] = 5;  // lengths always present, mode from three bits, no magnitude
  for (int row = 0; row < 3; row++) {
    WordBitWriter bits;
    if (row < 2) {
      bits.put(1, 1);
    } else {
      bits.put(0, 1);
      bits.put(0, 3);
    }
    for (int c = 0; c < 4; c++) bits.put(3, 2);
    for (int c = 0; c < 4; c++) bits.put(0, 4);
    std::vector<uint8_t> words = bits.words();
    words.resize(16, 0);
    file.insert(file.end(), words.begin(), words.end());
  }
  LoaderFixture fx;
  fx.geometry(16, 3);
  fx.file(file);
  EXPECT_NE(fx.run(&Corvid::samsung3_load_raw), CORVID_SUCCESS);
  EXPECT_EQ(fx.kind(), CORVID_EXC_CORRUPT_DATA);
  EXPECT_EQ(std::string(fx.corvid().error_reason()).rfind("SRW: predictor left of the row start at 0x", 0),
            0u)
      << fx.corvid().error_reason();
}

// Lengths coded as one less than the last, group after group, fall below
// zero in the eighth group of a row's first lines (which start from 7): a
// data error there, and the rest of the row keeps what the buffer held.
TEST(Samsung3LoadRaw, ALengthBelowZeroEndsTheRowWithADataError) {
  std::vector<uint8_t> file(16, 0);
  file[9] = 5;  // lengths always present, mode from three bits, no magnitude
  WordBitWriter bits;
  for (int group = 0; group < 8; group++) {
    bits.put(1, 1);                              // the mode stays
    for (int c = 0; c < 4; c++) bits.put(2, 2);  // each length one less
    if (group < 7)
      for (int c = 0; c < 16; c++)
        if (6 - group > 0) bits.put(0, 6 - group);  // differences of 0
  }
  std::vector<uint8_t> words = bits.words();
  words.resize(((words.size() + 15) / 16) * 16 + 32, 0);
  file.insert(file.end(), words.begin(), words.end());
  LoaderFixture fx;
  fx.geometry(128, 1);
  fx.file(file);
  const std::vector<uint16_t> out = fx.run_over(&Corvid::samsung3_load_raw, 1, 128, 0x7777);
  EXPECT_EQ(fx.kind(), CORVID_EXC_NONE);
  EXPECT_EQ(fx.data_errors(), 1);
  EXPECT_STREQ(fx.corvid().data_error_log.first[0].text, "SRW: difference length outside 0 to 32 bits");
  for (int col = 0; col < 128; col++) EXPECT_EQ(out[col], col < 112 ? 0 : 0x7777) << col;
}

TEST(SamsungLoaders, DataCutShortEndAsEndOfData) {
  // The 64-bit reader refilling from a stream already at its end.
  const int w = 32, h = 4;
  const auto v = values(w * h, 12, 54);
  std::vector<uint8_t> s3 = kmo::test::samsung3_stream(v, w, h, 0, 0);
  s3.resize(s3.size() / 2);
  LoaderFixture fx;
  fx.geometry(w, h);
  fx.file(s3);
  EXPECT_EQ(fx.run(&Corvid::samsung3_load_raw), CORVID_IO_ERROR);
  EXPECT_EQ(fx.kind(), CORVID_EXC_END_OF_DATA);
  EXPECT_EQ(
      std::string(fx.corvid().error_reason()).rfind("SRW: row data ends early: file ends early at 0x", 0), 0u)
      << fx.corvid().error_reason();
}

}  // namespace
