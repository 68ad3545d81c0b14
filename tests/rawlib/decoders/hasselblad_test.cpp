#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/bit_writers.h"
#include "tests/support/rawlib/loader_fixture.h"
#include "tests/support/rawlib/phase_one_writers.h"

namespace {

using kmo::test::ByteSink;
using kmo::test::LoaderFixture;

std::vector<uint16_t> samples_of(size_t n, unsigned limit, unsigned seed) {
  std::vector<uint16_t> v(n);
  for (size_t i = 0; i < n; i++) {
    seed = seed * 1103515245u + 12345u;
    v[i] = (uint16_t)((seed >> 9) % limit);
  }
  return v;
}

uint16_t sample(const std::vector<uint16_t>& s, int w, int n, int row, int col, int c) {
  return s[((size_t)row * w + col) * n + c];
}

// Predictor 11 takes rows two up from a ring of three rows: enough rows
// that the ring goes round more than once.
TEST(HasselbladLoadRaw, OneSampleRoundTripsWithEitherPredictor) {
  for (int predictor : {1, 11})
  for (const int h : {5, 11}) {
    const int w = 10;
    SCOPED_TRACE(testing::Message() << h << " rows");
    const auto s = samples_of(w * h, 30000, 3 + predictor + h);
    LoaderFixture fx;
    fx.geometry(w, h);
    fx.corvid().unpacker_data.raw_samples = 1;
    fx.corvid().imgdata.color.black_table[6] = 100;
    fx.file(kmo::test::hasselblad_encode(s, w, h, 1, predictor));
    ASSERT_EQ(fx.run(&Corvid::hasselblad_load_raw), CORVID_SUCCESS) << predictor;
    EXPECT_EQ(fx.raw_rows(h, w), s) << "predictor " << predictor;
    EXPECT_EQ(fx.corvid().imgdata.color.black_table[6], 100u);  // one sample: no shift
  }
}

TEST(HasselbladLoadRaw, Code65535DecodesAsMinus32768) {
  // Column 0 starts from 32768, so a sample of 0 needs the difference -32768.
  const int w = 4, h = 2;
  std::vector<uint16_t> s = samples_of(w * h, 30000, 9);
  s[0] = 0;
  LoaderFixture fx;
  fx.geometry(w, h);
  fx.corvid().unpacker_data.raw_samples = 1;
  fx.file(kmo::test::hasselblad_encode(s, w, h, 1, 1, true));
  ASSERT_EQ(fx.run(&Corvid::hasselblad_load_raw), CORVID_SUCCESS);
  EXPECT_EQ(fx.raw_rows(h, w), s);
}

// The mosaic holds the shot chosen (counted from 1; 0 is the first, and a
// choice past the last is the last).
TEST(HasselbladLoadRaw, FourSamplesGiveTheChosenShotToTheMosaic) {
  const int w = 6, h = 4, n = 4;
  const auto s = samples_of(w * h * n, 32768, 5);
  const struct {
    unsigned shot_select;
    int sample;
  } cases[] = {{0, 0}, {1, 0}, {2, 1}, {4, 3}, {9, 3}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.shot_select);
    LoaderFixture fx;
    fx.geometry(w, h);
    fx.corvid().unpacker_data.raw_samples = n;
    fx.corvid().imgdata.color.black_table[6] = 100;
    fx.corvid().imgdata.options.shot_select = k.shot_select;
    fx.file(kmo::test::hasselblad_encode(s, w, h, n));
    // Unpack takes a choice past the file's first image for another image;
    // the loader is run on its own.
    const std::vector<uint16_t> out = fx.run_over(&Corvid::hasselblad_load_raw, h, w, 0x7777);
    ASSERT_EQ(fx.kind(), CORVID_EXC_NONE);
    for (int r = 0; r < h; r++)
      for (int c = 0; c < w; c++) ASSERT_EQ(out[r * w + c], sample(s, w, n, r, c, k.sample));
    EXPECT_EQ(fx.corvid().imgdata.color.black_table[6], 50u);
  }
}

// The four-colour image of a multi-shot file: sample c of photosite (row, s)
// lands in pixel (row + (c & 1), pair column - ((c >> 1) & 1)); samples 4
// and 5 are averaged into the channels of samples 0 and 1.
TEST(HasselbladLoadRaw, FourAndSixSamplesFillTheFourColourImage) {
  // An image of 4 columns puts the last pair's first samples just past its
  // right edge.
  for (int iw : {6, 4})
  for (int n : {4, 6}) {
    const int w = 8, h = 6;
    const auto s = samples_of(w * h * n, 32768, 17 + n);
    LoaderFixture fx;
    fx.pattern(0, 3);
    fx.geometry(w, h, iw, h - 2, 1, 2);
    fx.corvid().unpacker_data.raw_samples = n;
    fx.file(kmo::test::hasselblad_encode(s, w, h, n));
    ASSERT_EQ(fx.run(&Corvid::hasselblad_load_raw), CORVID_SUCCESS) << n;
    std::vector<uint16_t> expect((size_t)iw * (h - 2) * 4, 0);
    for (int row = 0; row < h; row++)
      for (int col = 0; col < w; col += 2)
        for (int sc = col; sc < col + 2; sc++)
          for (int c = 0; c < n; c++) {
            const unsigned ur = row - 1 + (c & 1), uc = col - 2 - ((c >> 1) & 1);
            if (ur >= (unsigned)h - 2 || uc >= (unsigned)iw) continue;
            uint16_t& out = expect[(ur * iw + uc) * 4 + ((sc & 1) ^ ((row & 1) ? 3 : 0))];
            const uint16_t v = sample(s, w, n, row, sc, c);
            out = c < 4 ? v : (uint16_t)((out + v) >> 1);
          }
    for (int r = 0; r < h - 2; r++)
      for (int c = 0; c < iw; c++)
        for (int k = 0; k < 4; k++)
          ASSERT_EQ(fx.pixel(r, c)[k], expect[(r * iw + c) * 4 + k]) << iw << " " << n << " " << r << " " << c << " " << k;
    EXPECT_EQ(fx.corvid().unpacker_data.multishot_image_flag, 1);
  }
}

TEST(HasselbladLoadRaw, SevenSamplesAndAMissingHeaderAreRefused) {
  LoaderFixture fx;
  fx.geometry(4, 2);
  fx.corvid().unpacker_data.raw_samples = 7;
  fx.file(kmo::test::hasselblad_encode(std::vector<uint16_t>(4 * 2 * 6, 1), 4, 2, 6));
  EXPECT_NE(fx.run(&Corvid::hasselblad_load_raw), CORVID_SUCCESS);
  EXPECT_EQ(fx.kind(), CORVID_EXC_CORRUPT_DATA);
  fx.corvid().unpacker_data.raw_samples = 1;
  fx.file(std::vector<uint8_t>(64, 0));
  EXPECT_NE(fx.run(&Corvid::hasselblad_load_raw), CORVID_SUCCESS);
}

// A length code of 17 bits or more is a data error that reads no bits:
// the stream's table names 17 where the encoder wrote 16.
TEST(HasselbladLoadRaw, DifferencesLongerThan16BitsAreDataErrors) {
  const int w = 2, h = 1;
  std::vector<uint8_t> file = kmo::test::hasselblad_encode({0, 1}, w, h, 1);  // 32768 to 0: 16 bits
  const std::vector<uint8_t> symbols = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  const auto at = std::search(file.begin(), file.end(), symbols.begin(), symbols.end());
  ASSERT_NE(at, file.end());
  at[16] = 17;
  file.resize(file.size() + 8, 0);
  LoaderFixture fx;
  fx.geometry(w, h);
  fx.corvid().unpacker_data.raw_samples = 1;
  fx.file(file);
  ASSERT_EQ(fx.run(&Corvid::hasselblad_load_raw), CORVID_SUCCESS);
  EXPECT_EQ(fx.data_errors(), 1);
  EXPECT_STREQ(fx.corvid().data_error_log.first[0].text, "Hasselblad: difference longer than 16 bits");
  EXPECT_EQ(fx.raw(0, 0), 32768);  // no difference added
}

// A Huffman table without codes reads no bits: every difference is 0 and
// each sample is its prediction, 32768 from the row start on.
TEST(HasselbladLoadRaw, ATableWithoutCodesGivesThePredictionEverywhere) {
  const int w = 6, h = 3;
  std::vector<uint8_t> file = kmo::test::hasselblad_encode(samples_of(w * h, 30000, 5), w, h, 1);
  const std::vector<uint8_t> dht = {0xFF, 0xC4};
  const auto at = std::search(file.begin(), file.end(), dht.begin(), dht.end());
  ASSERT_NE(at, file.end());
  // Its code counts (after length and table class) all 0, its symbols gone.
  std::fill(at + 5, at + 5 + 16, 0);
  at[3] = 2 + 1 + 16;
  file.erase(at + 5 + 16, at + 5 + 16 + 17);
  LoaderFixture fx;
  fx.geometry(w, h);
  fx.corvid().unpacker_data.raw_samples = 1;
  fx.file(file);
  ASSERT_EQ(fx.run(&Corvid::hasselblad_load_raw), CORVID_SUCCESS) << fx.kind();
  EXPECT_EQ(fx.raw_rows(h, w), std::vector<uint16_t>((size_t)w * h, 32768));
  EXPECT_EQ(fx.data_errors(), 0);
}

TEST(HasselbladLoadRaw, ACutStreamNeverDecodesWithoutAnError) {
  const int w = 12, h = 5;
  const std::vector<uint8_t> file =
      kmo::test::hasselblad_encode(kmo::test::values(w * h, 14, 83), w, h, 1, 11);
  // The last cut leaves a row that starts after the data end.
  for (size_t keep : {file.size() / 4, file.size() / 2, file.size() * 3 / 4}) {
    LoaderFixture fx;
    fx.geometry(w, h);
    fx.corvid().unpacker_data.raw_samples = 1;
    fx.file(std::vector<uint8_t>(file.begin(), file.begin() + keep));
    const int r = fx.run(&Corvid::hasselblad_load_raw);
    const bool ended = r == CORVID_IO_ERROR && fx.kind() == CORVID_EXC_END_OF_DATA;
    EXPECT_TRUE(ended || (r == CORVID_SUCCESS && fx.data_errors() == 1)) << keep << " code " << r;
  }
}

TEST(HasselbladFullLoadRaw, ReadsBlueFirstTriples) {
  const int w = 3, h = 2;
  const auto v = samples_of(w * h * 3, 65536, 2);
  ByteSink file(false);
  for (uint16_t x : v) file.u16(x);
  LoaderFixture fx;
  fx.pattern(0, 3);
  fx.geometry(w, h);
  fx.file(file.bytes);
  ASSERT_EQ(fx.run(&Corvid::hasselblad_full_load_raw), CORVID_SUCCESS);
  for (int i = 0; i < w * h; i++)
    for (int c = 0; c < 3; c++) ASSERT_EQ(fx.pixel(i / w, i % w)[c], v[i * 3 + 2 - c]);
}

TEST(ImaconFullLoadRaw, ReadsRgbTriplesWithAnEmptyFourthChannel) {
  const int w = 3, h = 2;
  const auto v = samples_of(w * h * 3, 65536, 4);
  ByteSink file(true);
  for (uint16_t x : v) file.u16(x);
  LoaderFixture fx;
  fx.pattern(0, 3);
  fx.geometry(w, h);
  fx.little_endian(true);
  fx.file(file.bytes);
  ASSERT_EQ(fx.run(&Corvid::imacon_full_load_raw), CORVID_SUCCESS);
  for (int i = 0; i < w * h; i++) {
    for (int c = 0; c < 3; c++) ASSERT_EQ(fx.pixel(i / w, i % w)[c], v[i * 3 + c]);
    EXPECT_EQ(fx.pixel(i / w, i % w)[3], 0);
  }
}

}  // namespace
