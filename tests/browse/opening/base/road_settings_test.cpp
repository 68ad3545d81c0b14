// The opening road's own defaults: for every key the road reads, the
// default it falls back on is the preference's own default, a stored value
// passes through, and the clamped read limits it to 0..999999.
#include "browse/opening/base/road_settings.h"

#include <gtest/gtest.h>

#include "tests/support/opening/fake_settings.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

namespace {

TEST(RoadSettings, DefaultsAreThePreferencesDefaultsAndStoredValuesWin) {
  const KMO_Prefs defaults;
  const pref_key_t* const keys[] = {
      &pref_key::AloneJpegOpenMode,
      &pref_key::DimPanelsOnSwitchingFiles,
      &pref_key::DisableFoldersOnStart,
      &pref_key::DisableIntJpegIfExtJpeg,
      &pref_key::ExternalJpegOpenMode,
      &pref_key::GridRawHandling,
      &pref_key::HEICExternalOpenMode,
      &pref_key::InternalJpegOpenMode,
      &pref_key::MaxHEICMpix,
      &pref_key::MaxJPEGMpix,
      &pref_key::MaxPNGMpix,
      &pref_key::MaxTIFFMpix,
      &pref_key::OpenFoldersIfNoFilePassed,
      &pref_key::TIFFSupportMode,
      &pref_key::TryJPEGRawDecode,
      &pref_key::WarnBrokenRaws,
      &pref_key::WindowRefreshMode,
      &pref_key::XMPHEICEnable,
      &pref_key::XMPPNGEnable,
      &pref_key::XMPTIFFEnable,
  };
  for (const pref_key_t* const each : keys) {
    const pref_key_t& key = *each;
    const QString& name = key;
    SCOPED_TRACE(name.toStdString());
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
