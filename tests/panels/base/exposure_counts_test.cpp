// The exposure statistics' counting over a histogram with a known shape:
// every field of the result for a spread of channel layouts, corrections
// and ranges.
#include "panels/base/exposure_stats.h"

#include <gtest/gtest.h>

namespace {

// Code k of channel c holds c + 1 pixels; raw level L has code L / 256.
struct Fixture {
  QVector<hist_t<4>> histogram = QVector<hist_t<4>>(256);
  QVector<qint32> codes = QVector<qint32>(65536);
  Fixture() {
    for (int k = 0; k < 256; ++k)
      for (int c = 0; c < 4; ++c) histogram[k].c[c] = quint32(c + 1);
    for (int level = 0; level < 65536; ++level) codes[level] = level / 256;
  }
  // The result borrows pointers into this fixture's vectors, so the fixture must outlive each
  // input made from it.
  exposure_input_t input() const {
    exposure_input_t in;
    in.histogram = histogram.constData();
    in.codeTable = codes.constData();
    // The highest level the table holds. It has code 255, so all 256 codes count and channel c
    // totals 256 * (c + 1) pixels.
    in.nominalRange = 65535;
    in.saturation = 60000;
    in.channels = 4;
    // One letter more than there are channels; the results keep the first four, even when only two
    // channels are counted.
    in.letters = QStringLiteral("RGBEX");
    // The last level lies above the saturation of 60000 and is held to it, which gives code 60000
    // / 256 = 234 instead of 273.
    in.oeLevels = {50000, 40000, 30000, 70000};
    // Codes below 10 count as underexposed and code 10 itself does not, so channel c gets 10 * (c
    // + 1) pixels.
    in.ueLevel = 2560;  // code 10
    return in;
  }
};

TEST(ExposureCounts, EveryFieldOverASpreadOfInputs) {
  const Fixture f;
  struct Case {
    const char* what;
    std::function<void(exposure_input_t&)> set;
    int channelCount;
    const char* letters;
    QVector<int> ueCodes, oeCodes, oeShiftedCodes, ueCounts, oeCounts, oeCorrCounts, totalCounts;
  };
  // Overexposed counts include the limit's own code: red at 50000 has code 195, and codes 195 to
  // 255 hold 61 pixels. One stop up halves the level to 25000, code 97, and the corrected count
  // becomes 159. With two channels the lists still have four entries, the unused overexposure
  // entries holding the saturation level 60000 itself, not a code.
  const Case cases[] = {
      {"four channels as shot", [](exposure_input_t&) {}, 4, "RGBE",
       {10, 10, 10, 10}, {195, 156, 117, 234}, {195, 156, 117, 234},
       {10, 20, 30, 40}, {61, 200, 417, 88}, {61, 200, 417, 88}, {256, 512, 768, 1024}},
      {"one stop up halves the levels", [](exposure_input_t& in) { in.evShift = 1.0f; }, 4, "RGBE",
       {10, 10, 10, 10}, {195, 156, 117, 234}, {97, 78, 58, 117},
       {10, 20, 30, 40}, {61, 200, 417, 88}, {159, 356, 594, 556}, {256, 512, 768, 1024}},
      {"a stop down keeps them", [](exposure_input_t& in) { in.evShift = -1.0f; }, 4, "RGBE",
       {10, 10, 10, 10}, {195, 156, 117, 234}, {195, 156, 117, 234},
       {10, 20, 30, 40}, {61, 200, 417, 88}, {61, 200, 417, 88}, {256, 512, 768, 1024}},
      {"merged mosaic: the second green joins the first", [](exposure_input_t& in) {
         // The fourth channel takes green's limit, code 156, and its pixels are added to green's:
         // 100 codes of 2 and of 4 pixels give 200 + 400. Its own entry keeps the 400, but the
         // totals entry shows that only for green's sum.
         in.channels = 3;
         in.letters = QStringLiteral("RGBG");
         in.bayer = true;
       }, 3, "RGBG",
       {10, 10, 10, 10}, {195, 156, 117, 156}, {195, 156, 117, 156},
       {10, 20 + 40, 30, 40}, {61, 200 + 400, 417, 400}, {61, 200 + 400, 417, 400}, {256, 512 + 1024, 768, 1024}},
      {"two channels leave the others at their start", [](exposure_input_t& in) { in.channels = 2; }, 2, "RGBE",
       {10, 10, 0, 0}, {195, 156, 60000, 60000}, {195, 156, 60000, 60000},
       {10, 20, 0, 0}, {61, 200, 0, 0}, {61, 200, 0, 0}, {256, 512, 0, 0}},
      {"a 12-bit range counts its codes only", [](exposure_input_t& in) {
         // Level 4095 has code 15, so 16 codes count. The second limit, 4000, is held to the
         // saturation of 3000, code 11, which leaves 5 codes of 2 pixels, or 10.
         in.nominalRange = 4095;
         in.saturation = 3000;
         in.oeLevels = {2048, 4000, 1024, 512};
       }, 4, "RGBE",
       {10, 10, 10, 10}, {8, 11, 4, 2}, {8, 11, 4, 2},
       {10, 20, 30, 40}, {8, 10, 36, 56}, {8, 10, 36, 56}, {16, 32, 48, 64}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new input for each case, so one case's changes do not reach the next.
    exposure_input_t in = f.input();
    c.set(in);
    const exposure_counts_t out = countExposure(in);
    EXPECT_EQ(out.channelCount, c.channelCount);
    EXPECT_EQ(out.letters, QString::fromLatin1(c.letters));
    EXPECT_EQ(out.ueCodes, c.ueCodes);
    EXPECT_EQ(out.oeCodes, c.oeCodes);
    EXPECT_EQ(out.oeShiftedCodes, c.oeShiftedCodes);
    EXPECT_EQ(out.ueCounts, c.ueCounts);
    EXPECT_EQ(out.oeCounts, c.oeCounts);
    EXPECT_EQ(out.oeCorrCounts, c.oeCorrCounts);
    EXPECT_EQ(out.totalCounts, c.totalCounts);
  }
}

TEST(ExposureCounts, StartValues) {
  const exposure_input_t in;
  EXPECT_EQ(in.histogram, nullptr);
  EXPECT_EQ(in.codeTable, nullptr);
  EXPECT_EQ(in.nominalRange, -1);
  EXPECT_EQ(in.saturation, 0.0f);
  EXPECT_FALSE(in.bayer);
  EXPECT_EQ(in.channels, 0);
  EXPECT_EQ(in.ueLevel, 0);
  EXPECT_EQ(in.evShift, 0.0f);
  const exposure_counts_t out;
  // A result that was never counted has empty lists, unlike a counted one, whose lists have four
  // entries even for two channels.
  EXPECT_EQ(out.channelCount, 0);
  EXPECT_TRUE(out.letters.isEmpty() && out.ueCodes.isEmpty() && out.totalCounts.isEmpty());
}

}  // namespace
