#include "xmp/xmp_config_from_settings.h"

#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

namespace {

// A switch preference and the configuration bit it sets.
struct xmp_flag_setting_t {
  const char* key;
  unsigned int bit;
};

// In the order the bits are set; the first key begins with a tab character.
constexpr xmp_flag_setting_t kFlagSettings[] = {
    {"AlternateXMPWrite", XMPW_ALTERNATE_WRITE},
    {"WriteXMPToJPEGs", XMPW_WRITE_JPEG},
    {"\tRecoverJPEGXMPFileDate", XMPW_KEEP_JPEG_TIMES},
    {"WriteXMPToRAWPlusJPEG", XMPW_WRITE_PAIRED_JPEG},
    {"FixWrongXMPDates", XMPW_FIX_DATES},
    {"XMPSource", XMPW_PREFER_SIDECAR},
};

constexpr int kCustomStyle = 3;

int intValue(const KMO_Prefs& prefs, const QString& key) {
  return prefs.ints.value(key, 0);
}

int clamped(const KMO_Prefs& prefs, const QString& key) {
  return qBound(0, intValue(prefs, key), 999999);
}

unsigned int namingBit(int scheme) {
  switch (scheme) {
    case 1:
      return XMPW_NAME_BASE_UPPER;
    case 2:
      return XMPW_NAME_FULL_LOWER;
    case 3:
      return XMPW_NAME_FULL_UPPER;
    default:
      return XMPW_NAME_BASE_LOWER;
  }
}

}  // namespace

KMO_XMPWConfig makeXMPConfigFromSettings(const KMO_Prefs& prefs, int previousGeneration) {
  KMO_XMPWConfig config;
  config.useXMP = intValue(prefs, pref_key::UseXMP) > 0;
  for (int style = 0; style <= kCustomStyle; ++style)
    for (int value = 1; value <= 5; ++value)
      config.labelSets[style][value] = kXmpLabelLists[style].at(value - 1);
  for (int value = 1; value <= 5; ++value)
    config.labelSets[kCustomStyle][value] =
        prefs_string_value(prefs, pref_key::pattern::XmpCustomLabel.arg(value));
  const QString noLabel = prefs_string_value(prefs, pref_key::XmpCustomLabel0);
  const bool customNoLabel = intValue(prefs, pref_key::XmpUseCustomNoLabel) > 0 && !noLabel.isEmpty();
  if (customNoLabel)
    for (int style = 0; style <= kCustomStyle; ++style) config.labelSets[style][0] = noLabel;
  config.labelStyle = clamped(prefs, pref_key::XmpLabelStyle);
  config.flags = 0;
  if (customNoLabel) config.flags |= XMPW_CUSTOM_NO_LABEL;
  for (const xmp_flag_setting_t& s : kFlagSettings)
    if (intValue(prefs, s.key) > 0) config.flags |= s.bit;
  config.flags |= namingBit(clamped(prefs, pref_key::XMPNamingScheme));
  config.generation = previousGeneration + 1;
  return config;
}
