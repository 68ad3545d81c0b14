// The opening road's own defaults: for every key the road reads, the
// default it falls back on is the preference's own default, a stored value
// passes through, and the clamped read limits it to 0..999999.
#include "browse/opening/base/road_settings.h"

#include <gtest/gtest.h>

#include "tests/support/opening/fake_settings.h"
#include "vocab/kmo_prefs.h"

namespace {

TEST(RoadSettings, DefaultsAreThePreferencesDefaultsAndStoredValuesWin) {
  const KMO_Prefs defaults;
  const char* const keys[] = {
      "AloneJpegOpenMode", "DimPanelsOnSwitchingFiles", "DisableFoldersOnStart", "DisableIntJpegIfExtJpeg",
      "ExternalJpegOpenMode", "GridRawHandling", "HEICExternalOpenMode", "InternalJpegOpenMode", "MaxHEICMpix",
      "MaxJPEGMpix", "MaxPNGMpix", "MaxTIFFMpix", "OpenFoldersIfNoFilePassed", "TIFFSupportMode",
      "TryJPEGRawDecode", "WarnBrokenRaws", "WindowRefreshMode", "XMPHEICEnable", "XMPPNGEnable", "XMPTIFFEnable",
  };
  for (const char* key : keys) {
    SCOPED_TRACE(key);
    const QString name = QString::fromLatin1(key);
    ASSERT_TRUE(defaults.ints.contains(name));
    kmo::test::FakeSettings settings;
    EXPECT_EQ(kmo_roadSetting(settings, key), defaults.ints.value(name));
    EXPECT_EQ(kmo_roadSettingClamped(settings, key), defaults.ints.value(name));
    for (const int stored : {-3, 0, 7, 2000000}) {
      settings.values[name] = stored;
      EXPECT_EQ(kmo_roadSetting(settings, key), stored);
      EXPECT_EQ(kmo_roadSettingClamped(settings, key), std::clamp(stored, 0, 999999));
    }
  }
}

}  // namespace
