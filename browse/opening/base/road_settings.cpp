#include "browse/opening/base/road_settings.h"

#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cstring>

namespace {

struct road_setting_t {
  const char* key;
  int def;
};

const road_setting_t kRoadSettings[] = {
    {"AloneJpegOpenMode", 0},
    {"DimPanelsOnSwitchingFiles", 1},
    {"DisableFoldersOnStart", 0},
    {"DisableIntJpegIfExtJpeg", 1},
    {"ExternalJpegOpenMode", 1},
    {"GridRawHandling", 0},
    {"HEICExternalOpenMode", 1},
    {"InternalJpegOpenMode", 1},
    {"MaxHEICMpix", 50},
    {"MaxJPEGMpix", 64},
    {"MaxPNGMpix", 40},
    {"MaxTIFFMpix", 80},
    {"OpenFoldersIfNoFilePassed", 1},
    {"TIFFSupportMode", 1},
    {"TryJPEGRawDecode", 0},
    {"WarnBrokenRaws", 1},
    {"WindowRefreshMode", 1},
    {"XMPHEICEnable", 0},
    {"XMPPNGEnable", 0},
    {"XMPTIFFEnable", 0},
};

int defaultOf(const char* key) {
  for (const road_setting_t& s : kRoadSettings)
    if (std::strcmp(s.key, key) == 0) return s.def;
  Q_ASSERT_X(false, "kmo_roadSetting", key);
  return 0;
}

}  // namespace

int kmo_roadSetting(KMO_SettingsPort& settings, const char* key) {
  return settings.intValue(QString::fromLatin1(key), defaultOf(key));
}

int kmo_roadSettingClamped(KMO_SettingsPort& settings, const char* key) {
  return std::clamp(kmo_roadSetting(settings, key), 0, 999999);
}
