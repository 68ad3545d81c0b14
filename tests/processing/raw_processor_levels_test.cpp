/*
 * Checks how the processor turns a camera's black levels, white level and linearity limit into the
 * numbers used for scaling. The tests write levels straight into the processor's colour data, run
 * one step and read the same fields back, so no image file is decoded. Integer black patterns are
 * folded into the channel entries by adjustBL, while small-range float DNG data goes through
 * tryAdjustBlack, whose black and scale are then handed to adjustWhite. calcDataMaxAndBlack comes
 * last in that chain: it returns the effective black and stores the range above it as the white
 * level.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "processing/raw_processor.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace processing_raw_processor_levels_test {

namespace {

// Gives each test a fresh processor and raw object set up as a three-colour Bayer file. Pointers
// to local samples put into the raw object are cleared at the end of a test, because the object
// outlives those locals.
class LevelsTest : public testing::Test {
 protected:
  void SetUp() override {
    p = std::make_unique<KMO_RawProcessor>(&prefs);
    raw = std::make_unique<Corvid>();
    bayer(0xB4B4B4B4);
  }
  // The filter pattern is held by both the processor and the raw object, so both are set together
  // to keep them in agreement.
  void bayer(quint32 filters) {
    p->identity.filters = filters;
    raw->imgdata.identity.filters = filters;
    p->identity.colors = 3;
  }
  // Entries 0 to 3 are the channel blacks, 4 and 5 the pattern's rows and columns, and the
  // pattern's cells follow row by row from entry 6.
  unsigned* cb() { return p->colorData.black_table; }
  // The result is the white level measured from the black, not the absolute one; the black that
  // the call returns is dropped here.
  float range(float dataMax, bool fixed) {
    p->calcDataMaxAndBlack(dataMax, fixed);
    return p->procData.whiteLevel;
  }

  // Declared before the processor, which gets its address, so that it is destroyed after it. Tests
  // change settings after construction and the processor sees them.
  KMO_Prefs prefs;
  std::unique_ptr<KMO_RawProcessor> p;
  std::unique_ptr<Corvid> raw;
};

TEST_F(LevelsTest, A2x2BlackPatternIsAddedByCellPosition) {
  // Cell i goes to channel i, together with the common black: 10 + 100 + 1 = 111 for the first, 40
  // + 100 + 4 = 144 for the last. Clearing the common black and the dimensions afterwards is what
  // makes a repeated run harmless.
  const unsigned start[] = {10, 20, 30, 40, 2, 2, 1, 2, 3, 4};
  std::memcpy(cb(), start, sizeof start);
  p->colorData.black = 100;
  p->adjustBL(raw.get());
  EXPECT_EQ(cb()[0], 111u);
  EXPECT_EQ(cb()[1], 122u);
  EXPECT_EQ(cb()[2], 133u);
  EXPECT_EQ(cb()[3], 144u);
  EXPECT_EQ(cb()[4], 0u);
  EXPECT_EQ(cb()[5], 0u);
  EXPECT_EQ(p->colorData.black, 0u);
  p->adjustBL(raw.get());  // a second run adds nothing
  EXPECT_EQ(cb()[0], 111u);
}

TEST_F(LevelsTest, OtherBlackPatternShapes) {
  // One entry on linear data: added to all four channels.
  bayer(0);
  const unsigned one[] = {10, 20, 30, 40, 1, 1, 7};
  std::memcpy(cb(), one, sizeof one);
  p->adjustBL(raw.get());
  EXPECT_EQ(cb()[0], 17u);
  EXPECT_EQ(cb()[3], 47u);
  EXPECT_EQ(cb()[4], 0u);
  EXPECT_EQ(cb()[5], 0u);
  p->adjustBL(raw.get());  // the entry is used up: a second run adds nothing
  EXPECT_EQ(cb()[0], 17u);
  // A 2 x 4 pattern on a Bayer file: averaged per colour of its cells.
  bayer(0xB4B4B4B4);
  // The first row is 10, 20, 11, 21 and the second 30, 40, 31, 41. Under this filter pattern the
  // second row starts with channel 3, so 30 and 31 average to 30 there, and 40 and 41 to 40 in
  // channel 2.
  const unsigned wide[] = {0, 0, 0, 0, 2, 4, 10, 20, 11, 21, 30, 40, 31, 41};
  std::memcpy(cb(), wide, sizeof wide);
  p->adjustBL(raw.get());
  EXPECT_EQ(cb()[0], 10u);  // (10 + 11) / 2 in integers
  EXPECT_EQ(cb()[1], 20u);
  EXPECT_EQ(cb()[3], 30u);
  EXPECT_EQ(cb()[2], 40u);
  EXPECT_EQ(cb()[4], 0u);
}

TEST_F(LevelsTest, APatternLargerThanItsArrayIsReadAsFarAsItGoes) {
  // Dimensions from a hostile file: the loops stop at the array's end.
  for (int i = 6; i < 4104; ++i) cb()[i] = 8;
  // The 4098 cells filled are fewer than one row of 100000, so no second-row cell is reached and
  // channel 2 stays 0. The product of the two dimensions would not fit in 32 bits either.
  cb()[4] = cb()[5] = 100000;
  p->adjustBL(raw.get());
  // The entries held are all of the first row: red and green sites.
  EXPECT_EQ(cb()[0], 8u);
  EXPECT_EQ(cb()[1], 8u);
  EXPECT_EQ(cb()[2], 0u);
  EXPECT_EQ(cb()[4], 0u);

  float sample = 0, black[4], scale;
  raw->imgdata.raw.float_image = &sample;
  p->identity.dng_version = 0x01040000;
  p->colorData.maximum = 1;
  float* fb = p->colorData.dng_levels.black_pattern_real;
  for (int i = 6; i < 4104; ++i) fb[i] = 0.5f;
  // The float table stores its dimensions as floats; 3e9 is beyond the range of a signed 32-bit
  // integer.
  fb[4] = fb[5] = 3e9f;
  ASSERT_TRUE(p->tryAdjustBlack(raw.get(), black, scale));
  EXPECT_FLOAT_EQ(black[0], 0.5f * 16383.0f);
  raw->imgdata.raw.float_image = nullptr;
}

TEST_F(LevelsTest, ForcedMonochromeAveragesTheChannels) {
  const unsigned start[] = {100, 200, 300, 400};
  std::memcpy(cb(), start, sizeof start);
  prefs.ints[pref_key::ForceBayerBW] = 1;
  quint16 sample = 0;
  raw->imgdata.raw.raw_image = &sample;
  raw->internal_output_params.fuji_width = 100;
  p->adjustBL(raw.get());
  EXPECT_EQ(p->identity.colors, 3);  // a rotated sensor stays in colour
  raw->internal_output_params.fuji_width = 0;
  p->adjustBL(raw.get());
  EXPECT_EQ(p->identity.colors, 1);
  // Only as many channels as the file has colours are averaged: (100 + 200 + 300) / 3 = 200,
  // leaving out the fourth entry's 400.
  EXPECT_EQ(cb()[0], 200u);
  raw->imgdata.raw.raw_image = nullptr;
}

TEST_F(LevelsTest, SmallRangeFloatDngDataIsScaledTo14Bits) {
  float black[4], scale = 0;
  const unsigned start[] = {3, 3, 3, 3};
  std::memcpy(cb(), start, sizeof start);
  // Even when it declines, the call fills its outputs: the integer blacks as floats and a scale of
  // 1.
  EXPECT_FALSE(p->tryAdjustBlack(raw.get(), black, scale));
  EXPECT_EQ(black[0], 3.0f);
  EXPECT_EQ(scale, 1.0f);

  float sample = 0;
  raw->imgdata.raw.float_image = &sample;
  p->identity.dng_version = 0x01040000;
  p->colorData.maximum = 1;
  p->colorData.dng_levels.black_real = 0.01f;
  float* fb = p->colorData.dng_levels.black_pattern_real;
  fb[0] = 0.001f;
  fb[4] = fb[5] = 2;
  fb[6] = 0.002f;  // red cell
  fb[7] = fb[8] = 0.0f;
  fb[9] = 0.004f;  // blue cell
  ASSERT_TRUE(p->tryAdjustBlack(raw.get(), black, scale));
  EXPECT_EQ(scale, 16383.0f);
  // Common black, channel black and pattern cell add up, then scale: 0.013 * 16383 is about 213.
  // The cells are assigned by the colour of their site, so the fourth one goes to channel 2.
  EXPECT_FLOAT_EQ(black[0], (0.01f + 0.001f) * 16383.0f + 0.002f * 16383.0f);
  EXPECT_FLOAT_EQ(black[1], 0.01f * 16383.0f);
  EXPECT_FLOAT_EQ(black[2], 0.01f * 16383.0f + 0.004f * 16383.0f);
  p->adjustWhite(black, scale);
  EXPECT_EQ(p->colorData.maximum, 16383u);
  // The scaled black of 163.83 is cut to 163 when stored as an integer.
  EXPECT_EQ(cb()[1], static_cast<unsigned>(0.01f * 16383.0f));
  EXPECT_EQ(p->colorData.linear_maximum[0], 0u);
  // A range above 1023 is not scaled.
  p->colorData.maximum = 1024;
  EXPECT_FALSE(p->tryAdjustBlack(raw.get(), black, scale));
  raw->imgdata.raw.float_image = nullptr;
}

// Small-range scaling is for floating-point data in any of its buffer
// kinds, never for integer buffers.
TEST_F(LevelsTest, EveryFloatBufferKindAndNoIntegerOneIsScaled) {
  float samples[4] = {};
  quint16 levels[4] = {};
  corvid_raw_buffers_t& b = raw->imgdata.raw;
  const struct {
    const char* name;
    void (*set)(corvid_raw_buffers_t&, float*, quint16*);
    bool scaled;
  } cases[] = {
      {"one float a site", [](corvid_raw_buffers_t& r, float* f, quint16*) { r.float_image = f; }, true},
      {"three floats", [](corvid_raw_buffers_t& r, float* f, quint16*) {
         r.float3_image = reinterpret_cast<float(*)[3]>(f);
       }, true},
      {"four floats", [](corvid_raw_buffers_t& r, float* f, quint16*) {
         r.float4_image = reinterpret_cast<float(*)[4]>(f);
       }, true},
      {"16-bit sites", [](corvid_raw_buffers_t& r, float*, quint16* q) { r.raw_image = q; }, false},
      {"three 16-bit values", [](corvid_raw_buffers_t& r, float*, quint16* q) {
         r.color3_image = reinterpret_cast<unsigned short(*)[3]>(q);
       }, false},
      {"four 16-bit values", [](corvid_raw_buffers_t& r, float*, quint16* q) {
         r.color4_image = reinterpret_cast<unsigned short(*)[4]>(q);
       }, false},
  };
  // Exactly one buffer may be set per case: a float pointer left from an earlier case would make
  // the 16-bit ones look like float data.
  const auto noBuffers = [&b] {
    b.raw_image = nullptr;
    b.float_image = nullptr;
    b.float3_image = nullptr;
    b.float4_image = nullptr;
    b.color3_image = nullptr;
    b.color4_image = nullptr;
  };
  p->identity.dng_version = 0x01040000;
  p->colorData.maximum = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    noBuffers();
    c.set(b, samples, levels);
    // Starting at 0 shows that the call itself writes the scale, also when it answers false.
    float black[4], scale = 0;
    EXPECT_EQ(p->tryAdjustBlack(raw.get(), black, scale), c.scaled);
    EXPECT_EQ(scale, c.scaled ? 16383.0f : 1.0f);
  }
  noBuffers();
}

TEST_F(LevelsTest, EffectiveBlackAndDataRange) {
  const unsigned start[] = {500, 512, 524, 512, 2, 2, 4, 8, 4, 8};
  std::memcpy(cb(), start, sizeof start);
  p->colorData.black = 10;
  p->colorData.maximum = 16383;
  // The first three channels average 512, the pattern's cells 6, and the common black is 10, which
  // makes 528.
  EXPECT_EQ(p->calcDataMaxAndBlack(0, true), 512u + 6u + 10u);
  EXPECT_EQ(p->procData.whiteLevel, 16383.0f - 528.0f);  // fixed: whatever the data maximum
  // The pattern's mean, cut toward zero: one cell, then cells of 7 and 8.
  const struct {
    unsigned rows, columns;
    unsigned cells[2];
    unsigned mean;
  } patterns[] = {{1, 1, {7, 0}, 7}, {1, 2, {7, 8}, 7}, {2, 1, {9, 9}, 9}, {0, 2, {7, 8}, 0}};
  // The last case has zero rows, which counts as no pattern: its cells add nothing and there is no
  // division by zero.
  for (const auto& pattern : patterns) {
    SCOPED_TRACE(testing::Message() << pattern.rows << "x" << pattern.columns);
    cb()[4] = pattern.rows;
    cb()[5] = pattern.columns;
    cb()[6] = pattern.cells[0];
    cb()[7] = pattern.cells[1];
    EXPECT_EQ(p->calcDataMaxAndBlack(0, true), 512u + pattern.mean + 10u);
  }
  std::memcpy(cb(), start, sizeof start);
  // Zero dimensions disable the pattern although its cells are still in the table. The fourth
  // channel is 0 too, yet the black remains 1000.
  std::memset(cb(), 0, 6 * sizeof(unsigned));
  cb()[0] = cb()[1] = cb()[2] = 1000;
  p->colorData.black = 0;
  const float D = 16383.0f - 1000.0f;
  // D is 15383. Without a DNG version, a data maximum of 0.8 D is taken as the range, but 0.7 D is
  // too far below and gives D. For a DNG the data maximum can only raise the range, as 1.2 D does,
  // and 70000 is capped at 65535.
  const struct {
    float dataMax;
    unsigned dng;
    float expected;
  } cases[] = {{0.8f * D, 0, 0.8f * D}, {0.7f * D, 0, D},        {0.5f * D, 0, D},
               {0.8f * D, 1, D},        {1.2f * D, 1, 1.2f * D}, {70000.0f, 0, 65535.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dataMax);
    p->identity.dng_version = c.dng;
    EXPECT_FLOAT_EQ(range(c.dataMax, false), c.expected);
  }
  // The camera's linearity limit, when it lies inside the white level.
  p->identity.dng_version = 0;
  p->colorData.linear_maximum[2] = 15000;
  // 15000 less the black of 1000. The data maximum of 0.5 D alone would give D, so this value can
  // only come from the limit.
  EXPECT_FLOAT_EQ(range(0.5f * D, false), 14000.0f);
  p->colorData.linear_maximum[2] = 17000;  // above the white level: the histogram rule
  EXPECT_FLOAT_EQ(range(0.5f * D, false), D);
  p->colorData.linear_maximum[2] = 15000;
  prefs.ints[pref_key::UseCameraDataLimit] = 0;
  EXPECT_FLOAT_EQ(range(0.5f * D, false), D);
}

// The camera's linearity limit sets the range from more than 256 above the
// black up to the white level itself; outside that the data maximum rules.
TEST_F(LevelsTest, TheLinearityLimitAtEachEndOfItsRange) {
  std::memset(cb(), 0, 6 * sizeof(unsigned));
  cb()[0] = cb()[1] = cb()[2] = 1000;
  p->colorData.black = 0;
  p->colorData.maximum = 16383;
  p->identity.dng_version = 0;
  prefs.ints[pref_key::UseCameraDataLimit] = 1;
  const float D = 16383.0f - 1000.0f;
  // With a black of 1000, 1256 is exactly 256 above it and is ignored, while 1257 gives 257. The
  // data maximum of 0.8 D differs from D, so the fallback can be told from a limit equal to the
  // white level.
  const struct {
    unsigned limit;
    float expected;
  } cases[] = {{1256, 0.8f * D}, {1257, 257.0f}, {16383, D}, {16384, 0.8f * D}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.limit);
    std::fill(std::begin(p->colorData.linear_maximum), std::end(p->colorData.linear_maximum), 0u);
    p->colorData.linear_maximum[1] = c.limit;
    EXPECT_FLOAT_EQ(range(0.8f * D, false), c.expected);
  }
}

TEST_F(LevelsTest, AFixedMaximumBelowTheBlackLeavesARangeOfOne) {
  cb()[0] = cb()[1] = cb()[2] = 5000;
  p->colorData.maximum = 4095;
  EXPECT_EQ(p->calcDataMaxAndBlack(3000, true), 5000u);
  // 4095 - 5000 would be negative, so the range is held at 1; at the other end 200000 - 5000 is
  // held at 65535. The data maximum of 3000 plays no part, as the range is fixed.
  EXPECT_EQ(p->procData.whiteLevel, 1.0f);
  p->colorData.maximum = 200000;
  p->calcDataMaxAndBlack(3000, true);
  EXPECT_EQ(p->procData.whiteLevel, 65535.0f);
}

TEST_F(LevelsTest, MonochromeBlackIsTheChannelMean) {
  const unsigned start[] = {100, 101, 102, 103};
  std::memcpy(cb(), start, sizeof start);
  p->identity.colors = 4;
  p->adjustMonochromeBL();
  EXPECT_EQ(cb()[0], 101u);  // 406 / 4
  EXPECT_EQ(p->identity.colors, 1);
  // With one colour left, the mean is that channel itself, so repeating the call changes nothing.
  p->adjustMonochromeBL();
  EXPECT_EQ(cb()[0], 101u);
}

}  // namespace
}  // namespace processing_raw_processor_levels_test
