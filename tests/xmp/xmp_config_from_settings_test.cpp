/*
 * Checks how preferences and the previous generation number become an XMP configuration. The tests
 * fill the integer and string maps of a KMO_Prefs, call makeXMPConfigFromSettings and compare the
 * label style, flag bits and label texts that come out. The generation handed in is the earlier
 * one, so the result carries that number plus one.
 */
#include "xmp/xmp_config_from_settings.h"

#include <gtest/gtest.h>

#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

namespace {

TEST(XMPConfigFromSettings, DefaultsGiveTheColourLabelsAndTheNextGeneration) {
  const KMO_Prefs prefs;
  const KMO_XMPWConfig config = makeXMPConfigFromSettings(prefs, 1);
  EXPECT_TRUE(config.useXMP);
  EXPECT_EQ(config.generation, 2);
  EXPECT_EQ(config.labelStyle, 1);
  EXPECT_EQ(config.xmpLabels(), (QStringList{"Red", "Yellow", "Green", "Blue", "Purple"}));
  EXPECT_EQ(config.flags, unsigned(XMPW_NAME_BASE_LOWER));
  EXPECT_TRUE(config.settingsString.isEmpty());
  EXPECT_FALSE(config.labelSets[0].contains(0));
}

TEST(XMPConfigFromSettings, SwitchesStyleAndNaming) {
  struct row_t {
    int style;    // "XmpLabelStyle"
    int naming;   // "XMPNamingScheme"
    int stored;   // labelStyle
    unsigned nameBit;
  };
  // The schemes 4 and -3 both fall back to the lower-case base name. A negative style is stored as
  // 0, but 7 is stored as it stands.
  const row_t rows[] = {{7, 4, 7, XMPW_NAME_BASE_LOWER}, {-1, -3, 0, XMPW_NAME_BASE_LOWER},
                        {2, 1, 2, XMPW_NAME_BASE_UPPER}, {0, 2, 0, XMPW_NAME_FULL_LOWER},
                        {3, 3, 3, XMPW_NAME_FULL_UPPER}};
  for (const row_t& r : rows) {
    SCOPED_TRACE(testing::Message() << r.style << " " << r.naming);
    KMO_Prefs prefs;
    prefs.ints[pref_key::XmpLabelStyle] = r.style;
    prefs.ints[pref_key::XMPNamingScheme] = r.naming;
    const KMO_XMPWConfig config = makeXMPConfigFromSettings(prefs, 5);
    EXPECT_EQ(config.labelStyle, r.stored);
    EXPECT_EQ(config.flags, r.nameBit);
    EXPECT_EQ(config.generation, 6);
  }
}

TEST(XMPConfigFromSettings, CustomLabelsAndTheNoLabelText) {
  KMO_Prefs prefs;
  prefs.ints[pref_key::XmpLabelStyle] = 7;  // looked up as the custom style
  prefs.ints[pref_key::UseXMP] = 0;
  prefs.ints[pref_key::AlternateXMPWrite] = 1;
  prefs.ints[pref_key::XMPSource] = 1;
  // An empty custom text stays as an empty entry, so later labels keep their positions; slots 1, 3
  // and 4 show their default texts.
  prefs.strings[pref_key::XmpCustomLabel2] = "";
  prefs.strings[pref_key::XmpCustomLabel5] = "Print";
  prefs.ints[pref_key::XmpUseCustomNoLabel] = 1;
  // With an empty text the switch alone has no effect: the flags expected below lack
  // XMPW_CUSTOM_NO_LABEL until the text becomes "None".
  prefs.strings[pref_key::XmpCustomLabel0] = "";
  KMO_XMPWConfig config = makeXMPConfigFromSettings(prefs, 1);
  EXPECT_FALSE(config.useXMP);
  EXPECT_EQ(config.xmpLabels(), (QStringList{"Select", "", "Approved", "Review", "Print"}));
  EXPECT_EQ(config.flags, unsigned(XMPW_ALTERNATE_WRITE | XMPW_PREFER_SIDECAR | XMPW_NAME_BASE_LOWER));

  prefs.strings[pref_key::XmpCustomLabel0] = "None";
  config = makeXMPConfigFromSettings(prefs, 1);
  EXPECT_TRUE(config.flags & XMPW_CUSTOM_NO_LABEL);
  for (int style = 0; style <= 3; ++style) EXPECT_EQ(config.labelSets[style][0], "None");
  EXPECT_TRUE(KMO_XMPWConfig().xmpLabels().isEmpty());
}

}  // namespace
