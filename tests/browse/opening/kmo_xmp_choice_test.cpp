// Which XMP exposure and white balance an opened file gets, from records
// made by hand.
#include <gtest/gtest.h>

#include "browse/opening/base/kmo_xmp_choice.h"
#include "tests/support/opening/fake_settings.h"
#include "tests/support/opening/fake_xmp_raw.h"
#include "vocab/pref_keys.h"

namespace {

using namespace kmo::test;

// A fixed moment in UTC, so the gap between the two dates never depends on the clock or time zone
// of the machine.
const QDateTime kNoon(QDate(2026, 3, 1), QTime(12, 0, 0), Qt::UTC);

// The own set written at noon, the packet `secondsLater`.
void dateBothSets(XMPData& r, int secondsLater) {
  r.ownMetadataDate = kNoon;
  r.metadataDate = kNoon.addSecs(secondsLater);
}

// An exposure of -16 stands for "none" in these tests. Everything else in the record keeps its
// default, the dates included.
XMPData exposures(float own, float cameraraw) {
  XMPData r;
  r.exposure = own;
  r.crsExposure = cameraraw;
  return r;
}

TEST(XmpChoice, ExposureFollowsTheSourceSettingAndTheDatesOfBothSets) {
  struct Case {
    const char* what;
    int useCameraraw, source;
    float own, cameraraw, baseline;
    int packetSecondsLater;  // -1: no dates
    float expected;
  };
  // The baseline is added to the camera-raw exposure alone: 1.0 + 0.35 gives 1.35, while the own
  // 0.5 comes back as it is. Source 2 takes the camera-raw set only when its date is more than a
  // second later, so one second keeps 0.5 and two give 1.35. A set holding -16 gives way to the
  // other; with both at -16 the answer stays -16, not -15.5. With the first setting at 0 the
  // camera-raw value is ignored even when the own one is absent.
  const Case cases[] = {
      {"camera-raw chosen", 1, 1, 0.5f, 1.0f, 0.35f, -1, 1.35f},
      {"own chosen", 1, 0, 0.5f, 1.0f, 0.35f, -1, 0.5f},
      {"written last, one second is not enough", 1, 2, 0.5f, 1.0f, 0.35f, 1, 0.5f},
      {"written last, two seconds later", 1, 2, 0.5f, 1.0f, 0.35f, 2, 1.35f},
      {"written last without dates", 1, 2, 0.5f, 1.0f, 0.35f, -1, 0.5f},
      {"only camera-raw, own source", 1, 0, -16.0f, -2.0f, 0.5f, -1, -1.5f},
      {"only camera-raw, written last", 1, 2, -16.0f, -2.0f, 0.5f, -1, -1.5f},
      {"only own", 1, 1, 0.7f, -16.0f, 0.5f, -1, 0.7f},
      {"automatic and nothing else", 1, 0, -16.0f, -16.0f, 0.5f, -1, -16.0f},
      {"own only by setting, none there", 0, 1, -16.0f, 1.0f, 0.5f, -1, -16.0f},
      {"own only by setting", 0, 1, 0.25f, 1.0f, 0.5f, -1, 0.25f},
      {"-15.9 counts as present", 1, 0, -16.0f, -15.9f, 1.0f, -1, -14.9f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh fakes for each case, so no setting from an earlier row can decide a later one.
    FakeSettings settings;
    FakeXmpRaw raw;
    settings.values[pref_key::UseAdobeXMPExposureWB] = c.useCameraraw;
    settings.values[pref_key::XMPProcessingDataSource] = c.source;
    XMPData r = exposures(c.own, c.cameraraw);
    // At -1 both dates stay unset, which is a case of its own: source 2 then falls to the own
    // exposure.
    if (c.packetSecondsLater >= 0) dateBothSets(r, c.packetSecondsLater);
    // The tolerance is for sums such as 1.0f + 0.35f, which need not be exact in float.
    EXPECT_NEAR(KMO_XmpChoice(settings, raw).getXMPExposure(r, c.baseline), c.expected, 1e-5);
  }
}

TEST(XmpChoice, TemperatureTurnsIntoMultipliersOnlyWithinItsRangeAndWithAFile) {
  struct Case {
    int temperature;
    bool withFile;
    int expectedKind;
  };
  // Both ends are tested from either side: 1667 and 24999 are converted, 1666 and 25000 are not.
  // Without a file even 5500 gives no white balance.
  const Case cases[] = {
      {5500, true, XMP_WB_TEMPERATURE}, {5500, false, XMP_WB_NONE}, {25000, true, XMP_WB_NONE},
      {24999, true, XMP_WB_TEMPERATURE}, {1667, true, XMP_WB_TEMPERATURE}, {1666, true, XMP_WB_NONE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.temperature << " K, file " << c.withFile);
    FakeSettings settings;
    FakeXmpRaw raw;
    settings.values[pref_key::DNGMapZeroIlluminant1] = 17;
    settings.values[pref_key::DNGMapZeroIlluminant2] = -3;
    // The own multipliers stay empty here; a filled list could be chosen before the temperature is
    // looked at.
    XMPData r;
    r.temperature = c.temperature;
    r.tint = 7;
    const xmp_whitebalance_t wb = KMO_XmpChoice(settings, raw).getXMPWBCoeffs(r, c.withFile ? fakeWrapper() : nullptr);
    EXPECT_EQ(wb.kind, c.expectedKind);
    if (c.expectedKind == XMP_WB_TEMPERATURE) {
      EXPECT_EQ(raw.last.temperature, c.temperature);
      EXPECT_EQ(raw.last.tint, 7);
      EXPECT_EQ(raw.last.illuminant1, 17);
      EXPECT_EQ(raw.last.illuminant2, 0);  // clamped
    } else {
      EXPECT_TRUE(wb.multipliers.isEmpty());
      // The count shows that the raw side was not even asked, which an empty result alone would
      // not prove.
      EXPECT_EQ(raw.conversions, 0);
    }
  }
}

TEST(XmpChoice, DngAnalogBalanceEntersTheConversionOnlyWhenItIsSet) {
  struct Case {
    const char* what;
    unsigned dngVersion;
    int colors;
    unsigned filters;
    std::array<float, 4> balance;
    int alwaysUse;
    bool fileBalanceUsed;
  };
  // For a DNG without a mosaic the balance counts once a colour is clearly off 1: 1.04 is still
  // taken as neutral, 1.06 is not. With a mosaic, 1.2 counts only when the setting asks for it.
  // Only the first `colors` entries are looked at, so 1.3 in the fourth place of a three-colour
  // file changes nothing. Version 0 means no DNG, and then the setting has no effect either.
  const Case cases[] = {
      {"linear RGB at 1.04", 0x1040000, 3, 0, {1.0f, 1.0f, 1.04f, 1.0f}, 0, false},
      {"linear RGB at 1.06", 0x1040000, 3, 0, {1.0f, 1.0f, 1.06f, 1.0f}, 0, true},
      {"mosaic, not asked", 0x1040000, 3, 0x94949494, {1.2f, 1.0f, 1.0f, 1.0f}, 0, false},
      {"mosaic, asked", 0x1040000, 3, 0x94949494, {1.2f, 1.0f, 1.0f, 1.0f}, 1, true},
      {"mosaic, fourth colour beyond the count", 0x1040000, 3, 0x94949494, {1, 1, 1, 1.3f}, 1, false},
      {"not a DNG", 0, 3, 0, {1.0f, 1.0f, 1.5f, 1.0f}, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeSettings settings;
    FakeXmpRaw raw;
    settings.values[pref_key::DNGAlwaysUseAnalogBalance] = c.alwaysUse;
    raw.facts.dngVersion = c.dngVersion;
    raw.facts.colors = c.colors;
    raw.facts.filters = c.filters;
    raw.facts.analogBalance = c.balance;
    XMPData r;
    r.temperature = 5000;
    const xmp_whitebalance_t wb = KMO_XmpChoice(settings, raw).getXMPWBCoeffs(r, fakeWrapper());
    // Stops here on any other kind, since the balance checked below is recorded by a conversion.
    ASSERT_EQ(wb.kind, XMP_WB_TEMPERATURE);
    const QVector<float> file(c.balance.begin(), c.balance.end());
    // A balance left out is handed over as four ones, not as an empty list.
    EXPECT_EQ(raw.last.balance, c.fileBalanceUsed ? file : QVector<float>({1, 1, 1, 1}));
  }
}

// Facts a file leaves unset are those of a three-colour file without a
// mosaic: a DNG that names only its version and balance is taken as linear
// RGB data, whose analog balance always enters the conversion.
TEST(XmpChoice, UnsetFactsAreThoseOfAThreeColourFileWithoutMosaic) {
  // A const object without an initialiser compiles only while the type supplies its own defaults.
  const xmp_raw_facts_t unset;
  EXPECT_EQ(unset.dngVersion, 0u);
  EXPECT_EQ(unset.colors, 3);
  EXPECT_EQ(unset.filters, 0u);
  EXPECT_EQ(unset.analogBalance, (std::array<float, 4>{{1, 1, 1, 1}}));

  FakeSettings settings;
  FakeXmpRaw raw;
  raw.facts.dngVersion = 0x1040000;
  raw.facts.analogBalance = {1.0f, 1.0f, 1.2f, 1.0f};
  XMPData r;
  r.temperature = 5000;
  ASSERT_EQ(KMO_XmpChoice(settings, raw).getXMPWBCoeffs(r, fakeWrapper()).kind, XMP_WB_TEMPERATURE);
  EXPECT_EQ(raw.last.balance, QVector<float>({1.0f, 1.0f, 1.2f, 1.0f}));
}

TEST(XmpChoice, OwnMultipliersWinUnlessTheSettingsOrDatesChooseCameraRaw) {
  struct Case {
    const char* what;
    int useCameraraw, source, packetSecondsLater;
    bool withFile;
    int expectedKind;
  };
  // Dates matter only for source 2: a packet five seconds later does not move source 0. A
  // temperature needs the file to become multipliers, so without one the own list is used even
  // when camera-raw is chosen.
  const Case cases[] = {
      {"own source", 1, 0, 5, true, XMP_WB_MULTIPLIERS},
      {"camera-raw source", 1, 1, -1, true, XMP_WB_TEMPERATURE},
      {"camera-raw source without a file", 1, 1, -1, false, XMP_WB_MULTIPLIERS},
      {"written last, camera-raw later", 1, 2, 2, true, XMP_WB_TEMPERATURE},
      {"written last, own later", 1, 2, 1, true, XMP_WB_MULTIPLIERS},
      {"own only by setting", 0, 1, 5, true, XMP_WB_MULTIPLIERS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeSettings settings;
    FakeXmpRaw raw;
    settings.values[pref_key::UseAdobeXMPExposureWB] = c.useCameraraw;
    settings.values[pref_key::XMPProcessingDataSource] = c.source;
    XMPData r;
    r.wbCoeffs = {2.0f, 1.0f, 1.5f};
    r.temperature = 5000;
    if (c.packetSecondsLater >= 0) dateBothSets(r, c.packetSecondsLater);
    const xmp_whitebalance_t wb = KMO_XmpChoice(settings, raw).getXMPWBCoeffs(r, c.withFile ? fakeWrapper() : nullptr);
    EXPECT_EQ(wb.kind, c.expectedKind);
    if (c.expectedKind == XMP_WB_MULTIPLIERS) {
      EXPECT_EQ(wb.multipliers, QVector<float>({2.0f, 1.0f, 1.5f}));
    }
  }
}

TEST(XmpChoice, MultiShotMultipliersScaleTheOwnOnesWhenTheFileHasThem) {
  struct Case {
    const char* what;
    QVector<float> multishot;
    std::vector<float> own;
    QVector<float> expected;
  };
  // Each own value is multiplied by the one in the same place: 2.0 * 1.1 = 2.2 and 1.5 * 0.9 =
  // 1.35. The result keeps the length of the own list, so a fourth multiplier is dropped for three
  // values. One multiplier as small as 0.0005 turns off the scaling for all of them: the first
  // stays 2.0.
  const Case cases[] = {
      {"multi-shot file", {1.1f, 1.0f, 0.9f, 1.0f}, {2.0f, 1.0f, 1.5f, 1.0f}, {2.2f, 1.0f, 1.35f, 1.0f}},
      {"three own values", {1.1f, 1.0f, 0.9f, 1.0f}, {2.0f, 1.0f, 1.5f}, {2.2f, 1.0f, 1.35f}},
      {"ordinary file", {0, 0, 0, 0}, {2.0f, 1.0f, 1.5f, 1.0f}, {2.0f, 1.0f, 1.5f, 1.0f}},
      {"second multiplier too small", {1.1f, 0.0005f, 0.9f, 1.0f}, {2.0f, 1.0f, 1.5f}, {2.0f, 1.0f, 1.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeSettings settings;
    FakeXmpRaw raw;
    raw.multishot = c.multishot;
    XMPData r;
    r.wbCoeffs = c.own;
    const xmp_whitebalance_t wb = KMO_XmpChoice(settings, raw).getXMPWBCoeffs(r, fakeWrapper());
    EXPECT_EQ(wb.kind, XMP_WB_MULTIPLIERS);
    // The sizes must agree before the loop, which indexes both lists by the expected one.
    ASSERT_EQ(wb.multipliers.size(), c.expected.size());
    for (int i = 0; i < c.expected.size(); i++) EXPECT_NEAR(wb.multipliers[i], c.expected[i], 1e-5) << i;
  }
}

TEST(XmpChoice, OwnOnlySettingHandsBackTheOwnListEvenWhenEmpty) {
  FakeSettings settings;
  FakeXmpRaw raw;
  settings.values[pref_key::UseAdobeXMPExposureWB] = 0;
  XMPData r;
  r.temperature = 5000;
  const xmp_whitebalance_t wb = KMO_XmpChoice(settings, raw).getXMPWBCoeffs(r, fakeWrapper());
  // The kind alone does not promise values: with this setting at 0 the temperature is passed over,
  // file or not, and a caller can get this kind with an empty list.
  EXPECT_EQ(wb.kind, XMP_WB_MULTIPLIERS);
  EXPECT_TRUE(wb.multipliers.isEmpty());
}

}  // namespace
