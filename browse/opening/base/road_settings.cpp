/*
 * Keeps the defaults of the road's settings in one table, so that callers name only the key. A
 * read finds the key's default and passes it to the settings port as the fallback; the clamped
 * read builds on the plain one.
 */
#include "browse/opening/base/road_settings.h"

#include <QString>
#include <QtGlobal>

#include <algorithm>

#include "vocab/pref_keys.h"

namespace {

struct road_setting_t {
  // Refers to the shared key object instead of copying it.
  const pref_key_t& key;
  int def;
};

// A key read through the functions below needs a row here.
const road_setting_t kRoadSettings[] = {
    {pref_key::AloneJpegOpenMode, 0},
    {pref_key::DimPanelsOnSwitchingFiles, 1},
    {pref_key::DisableFoldersOnStart, 0},
    {pref_key::DisableIntJpegIfExtJpeg, 1},
    {pref_key::ExternalJpegOpenMode, 1},
    {pref_key::GridRawHandling, 0},
    {pref_key::HEICExternalOpenMode, 1},
    {pref_key::InternalJpegOpenMode, 1},
    {pref_key::MaxHEICMpix, 50},
    {pref_key::MaxJPEGMpix, 64},
    {pref_key::MaxPNGMpix, 40},
    {pref_key::MaxTIFFMpix, 80},
    {pref_key::OpenFoldersIfNoFilePassed, 1},
    {pref_key::TIFFSupportMode, 1},
    {pref_key::TryJPEGRawDecode, 0},
    {pref_key::WarnBrokenRaws, 1},
    {pref_key::WindowRefreshMode, 1},
    {pref_key::XMPHEICEnable, 0},
    {pref_key::XMPPNGEnable, 0},
    {pref_key::XMPTIFFEnable, 0},
};

int defaultOf(const pref_key_t& key) {
  for (const road_setting_t& s : kRoadSettings)
    if (s.key == key) return s.def;
  // Reached only for a key without a row: with assertions on, the program stops and names the key;
  // without them the default is 0.
  Q_ASSERT_X(false, "kmo_roadSetting", qPrintable(key.text()));
  return 0;
}

}  // namespace

int kmo_roadSetting(KMO_SettingsPort& settings, const pref_key_t& key) {
  return settings.intValue(key, defaultOf(key));
}

int kmo_roadSettingClamped(KMO_SettingsPort& settings, const pref_key_t& key) {
  // The default is clamped too; a stored -5 gives 0 and 2000000 gives 999999.
  return std::clamp(kmo_roadSetting(settings, key), 0, 999999);
}
