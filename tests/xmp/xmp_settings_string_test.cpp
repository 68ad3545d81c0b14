/*
 * Checks the one-line settings text that makeXMPSettingsString builds from stored preferences and
 * the state of the processor. The text is seven parts split by semicolons, each a tag, a colon and
 * values split by slashes. Integers are written plainly and real numbers with two decimals. Each
 * test starts from default preferences, changes a few, and compares the whole text or parts picked
 * by position, so the order of the parts is itself under test.
 */
#include "xmp/xmp_settings_string.h"

#include <gtest/gtest.h>

#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

namespace {

TEST(XMPSettingsString, DefaultsWithARawImageShown) {
  const KMO_Prefs prefs;
  xmp_processor_state_t processor;
  processor.holdsImage = true;
  processor.fullBLE = 0.55f;
  EXPECT_EQ(makeXMPSettingsString(prefs, processor),
            "BLE:1/0/0.75/0.55;AE:0/1/1.00/2/6400;WB:0/0/0;CNTR:4/0;FBW:0;CM:1/0/0;XMP:0/1/2/1");
}

TEST(XMPSettingsString, ClampsSettingsAndFollowsTheProcessor) {
  struct row_t {
    const char* what;
    int aeMode;
    bool holdsImage;
    int internalProfile;
    int cameraProfile;
    const char* ae;   // the AE part
    const char* ble;  // the BLE part
    const char* cm;   // the CM part
  };
  // Settings are held to 0 through 999999, so -3 gives 0 and 2000000 gives 999999. The exposure of
  // -0.3 is written as 0.00 when no image is held. A camera profile of -1 means none of its own,
  // and the internal profile is repeated: 2 and -1 give 2/2, while 2 and 5 give 2/5.
  const row_t rows[] = {
      {"negative setting", -3, true, 0, -1, "AE:0/0/1.00/2/6400", "BLE:1/0/0.75/-0.30", "CM:1/0/0"},
      {"huge setting", 2000000, true, 0, -1, "AE:0/999999/1.00/2/6400", "BLE:1/0/0.75/-0.30", "CM:1/0/0"},
      {"no image shown", 1, false, 0, -1, "AE:0/1/1.00/2/6400", "BLE:1/0/0.75/0.00", "CM:1/0/0"},
      {"camera without own profile", 1, true, 2, -1, "AE:0/1/1.00/2/6400", "BLE:1/0/0.75/-0.30", "CM:1/2/2"},
      {"camera with own profile", 1, true, 2, 5, "AE:0/1/1.00/2/6400", "BLE:1/0/0.75/-0.30", "CM:1/2/5"},
  };
  for (const row_t& r : rows) {
    SCOPED_TRACE(r.what);
    KMO_Prefs prefs;
    prefs.ints[pref_key::AEMode] = r.aeMode;
    xmp_processor_state_t processor{r.holdsImage, -0.3f, r.internalProfile, r.cameraProfile};
    const QStringList parts = makeXMPSettingsString(prefs, processor).split(';');
    // Stops the test here, since the indexing below needs all the parts.
    ASSERT_EQ(parts.size(), 7);
    EXPECT_EQ(parts[0], r.ble);
    EXPECT_EQ(parts[1], r.ae);
    EXPECT_EQ(parts[5], r.cm);
  }
}

TEST(XMPSettingsString, AbsentRealSettingCountsAsOne) {
  KMO_Prefs prefs;
  // The defaults hold these keys, so they must be removed to reach the fallback: 1.00 for a real
  // number, 0 for an integer.
  prefs.floats.remove(pref_key::AdobeBLEOverrideValue13);
  prefs.floats.remove(pref_key::AutoExposureSensitivity);
  prefs.ints.remove(pref_key::AutoExposureMaxEffectiveISO);
  const QStringList parts = makeXMPSettingsString(prefs, {}).split(';');
  EXPECT_EQ(parts[0], "BLE:1/0/1.00/0.00");
  EXPECT_EQ(parts[1], "AE:0/1/1.00/2/0");
}

// Every setting at a value of its own: each lands in its own place.
TEST(XMPSettingsString, EverySettingIsWrittenInItsOwnPlace) {
  KMO_Prefs prefs;
  // Listed in the order the text writes them, so the numbers from 11 to 27 rise from left to right
  // and a swapped pair shows.
  const QString ints[] = {pref_key::UseAdobeBLE,       pref_key::AdobeBLEOverride,   pref_key::ExpCorrFileOpen,
                          pref_key::AEMode,            pref_key::ETTRLimitMode,      pref_key::AutoExposureMaxEffectiveISO,
                          pref_key::WBNextFile,        pref_key::WBNextCamera,       pref_key::KeepSampledWB,
                          pref_key::ToneCurveType,     pref_key::ToneCurveNextFile,  pref_key::ForceBayerBW,
                          pref_key::ColorManagement,   pref_key::ForceXMPCreate,     pref_key::UseAdobeXMPExposureWB,
                          pref_key::AdobeProcessVersion, pref_key::AdobeXMPContrast};
  int value = 11;
  for (const QString& key : ints) prefs.ints[pref_key_t(key)] = value++;
  prefs.floats[pref_key::AdobeBLEOverrideValue13] = 1.25f;
  prefs.floats[pref_key::AutoExposureSensitivity] = 3.5f;
  xmp_processor_state_t processor{true, 0.4f, 3, 7};
  EXPECT_EQ(makeXMPSettingsString(prefs, processor),
            "BLE:11/12/1.25/0.40;AE:13/14/3.50/15/16;WB:17/18/19;CNTR:20/21;FBW:22;CM:23/3/7;XMP:24/25/26/27");
}

}  // namespace
