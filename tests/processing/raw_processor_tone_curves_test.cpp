#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "processing/raw_processor.h"
#include "processing/tone_curves.h"
#include "tests/support/rawlib/outcome_digest.h"
#include "tests/support/rawlib/outcome_reference.h"
#include "vocab/kmo_prefs.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace processing_raw_processor_tone_curves_test {

namespace {

constexpr int guard = 64;  // bytes past the table that must stay untouched

std::vector<uchar> table(int len, float shift, int curve) {
  std::vector<uchar> lut(65536 + guard, 0xA5);
  KMO_RawProcessor::tone_curve(lut.data(), len, shift, curve);
  return lut;
}

TEST(ToneCurves, TablesCoverEveryLevelAndStopThere) {
  const std::vector<uchar> full = table(65536, 0, 9);
  for (int i = 65536; i < 65536 + guard; ++i) ASSERT_EQ(full[i], 0xA5);
  EXPECT_EQ(full[0], 2);  // the formula's value a at 0
  const std::vector<uchar> short8 = table(8, 0, 9);
  for (int i = 9; i < 65536; ++i) ASSERT_EQ(short8[i], short8[8]) << i;
  for (int i = 65536; i < 65536 + guard; ++i) ASSERT_EQ(short8[i], 0xA5);
  EXPECT_GT(short8[8], short8[4]);
}

TEST(ToneCurves, ValuesOfTheBaseCurves) {
  const std::vector<uchar> gamma = table(2, 0, 2);
  EXPECT_NEAR(gamma[1], 186, 1);  // 0.5^0.4545 x 255
  EXPECT_LT(table(2, -0.4f, 2)[1], gamma[1]);
  EXPECT_GT(table(2, 0.4f, 2)[1], gamma[1]);
  const std::vector<uchar> srgb = table(1, 0, 0);
  EXPECT_EQ(srgb[0], 0);  // negative at 0, clamped
  EXPECT_EQ(srgb[1], 254);
  // Curve numbers outside the table take its ends.
  EXPECT_EQ(table(4096, 0, 25), table(4096, 0, 20));
  EXPECT_EQ(table(4096, 0, -3), table(4096, 0, 0));
  // Contrast steps: more contrast darkens the shadows.
  EXPECT_LT(table(4096, 0, 14)[400], table(4096, 0, 4)[400]);
}

TEST(ToneCurves, GreyRgbaTable) {
  std::vector<quint32> lut(65536);
  KMO_RawProcessor::tone_curve32Alpha(lut.data(), 1000, 0, 0);
  EXPECT_EQ(lut[0], 0xFF000000u);
  EXPECT_EQ(lut[1000], 0xFFFEFEFEu);
  EXPECT_EQ(lut[65535], lut[1000]);
  const std::vector<uchar> bytes = table(1000, 0, 0);
  for (int i = 0; i <= 1000; ++i) {
    const quint32 h = lut[i] & 0xFF;
    ASSERT_EQ(lut[i], 0xFF000000u | h * 0x010101u);
    ASSERT_NEAR(static_cast<int>(h), bytes[i], 1) << i;
  }
}

TEST(ToneCurves, NamesAndShortNames) {
  EXPECT_EQ(KMO_RawProcessor::toneCurveIndex(QStringLiteral("U+4")), 19);
  EXPECT_EQ(KMO_RawProcessor::toneCurveIndex(QStringLiteral("+3.5UW")), -1);
  EXPECT_EQ(KMO_RawProcessor::toneCurveIndex(QString()), -1);
  EXPECT_EQ(KMO_RawProcessor::toneCurveIndex(QStringLiteral("g2.2")), -1);
  EXPECT_EQ(KMO_RawProcessor::toneCurveIndex(QStringLiteral("sRGB")), 0);
  KMO_Prefs prefs;
  KMO_RawProcessor p(&prefs);
  const struct {
    int curve;
    const char* name;
  } names[] = {{9, "0"}, {25, "U+5"}, {-1, "sRGB"}, {3, "L*"}};
  for (const auto& n : names) {
    p.toneCurve = n.curve;
    EXPECT_EQ(p.toneCurveName(), QString::fromLatin1(n.name));
  }
  EXPECT_EQ(toneCurves[19].xmpValueB, -90);
  EXPECT_EQ(toneCurves[4].xmpValueA, -100);
}

// Every row of the curve table, found by the short name the settings and
// presets store, with its display name, the pair of values it writes to a
// sidecar and its levels (with and without a boost either way) held against
// tone_curve_rows.txt. KMO_WRITE_TONE_CURVE_ROWS=<file> writes the lines
// anew after an intended change.
TEST(ToneCurves, EveryRowAsTheReferenceSays) {
  KMO_Prefs prefs;
  KMO_RawProcessor p(&prefs);
  std::map<std::string, std::string> now;
  std::set<std::string> levels;
  for (int i = 0; i < tonecurve_count; ++i) {
    const tonecurve_t& curve = toneCurves[i];
    SCOPED_TRACE(curve.name);
    const QString shortName = QString::fromLatin1(curve.shortName);
    EXPECT_EQ(KMO_RawProcessor::toneCurveIndex(shortName), i);
    p.toneCurve = i;
    EXPECT_EQ(p.toneCurveName(), shortName);
    kmo::test::OutcomeDigest d;
    for (float shift : {0.0f, -0.4f, 0.4f}) {
      const std::vector<uchar> lut = table(4096, shift, i);
      d.add(lut.data(), 4097);
    }
    EXPECT_TRUE(levels.insert(d.hex()).second) << "the levels of another row";
    char line[160];
    std::snprintf(line, sizeof line, "%d %s sidecar %d %d levels %s", i, curve.name, curve.xmpValueA,
                  curve.xmpValueB, d.hex().c_str());
    now[curve.shortName] = line;
  }
  const std::string reference = std::string(KMO_SOURCE_DIR) + "/tests/processing/tone_curve_rows.txt";
  if (kmo::test::writeOrCompareOutcomes(now, reference, "KMO_WRITE_TONE_CURVE_ROWS")) GTEST_SKIP() << "written";
  for (const auto& [name, outcome] : kmo::test::readOutcomeReference(reference))
    EXPECT_GE(KMO_RawProcessor::toneCurveIndex(QString::fromStdString(name)), 0) << name;
}

}  // namespace
}  // namespace processing_raw_processor_tone_curves_test
