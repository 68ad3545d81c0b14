/*
 * Builds a complete configuration from the preferences, overwriting the struct's own defaults for
 * use, label style, flags and generation. An absent integer preference reads as 0, which means XMP
 * off, label style 0, switches off and the XMPW_NAME_BASE_LOWER naming. Label sets are filled in
 * layers, so the order of the loops matters.
 */
#include "xmp/xmp_config_from_settings.h"

#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

namespace {

// A switch preference and the configuration bit it sets.
struct xmp_flag_setting_t {
  const pref_key_t& key;
  unsigned int bit;
};

// In the order the bits are set; the first key begins with a tab character.
const xmp_flag_setting_t kFlagSettings[] = {
    {pref_key::AlternateXMPWrite, XMPW_ALTERNATE_WRITE},
    {pref_key::WriteXMPToJPEGs, XMPW_WRITE_JPEG},
    {pref_key::Tab_RecoverJPEGXMPFileDate, XMPW_KEEP_JPEG_TIMES},
    {pref_key::WriteXMPToRAWPlusJPEG, XMPW_WRITE_PAIRED_JPEG},
    {pref_key::FixWrongXMPDates, XMPW_FIX_DATES},
    {pref_key::XMPSource, XMPW_PREFER_SIDECAR},
};

constexpr int kCustomStyle = 3;

int intValue(const KMO_Prefs& prefs, const pref_key_t& key) {
  return prefs.ints.value(key, 0);
}

// Only keeps out negative and huge numbers; the narrower range 0 to 3 of the label style is
// enforced by the methods of KMO_XMPWConfig.
int clamped(const KMO_Prefs& prefs, const pref_key_t& key) {
  return qBound(0, intValue(prefs, key), 999999);
}

// Yields exactly one naming bit, with unknown schemes treated like 0.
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
  // Must follow the loop above, whose texts for this style are only placeholders.
  for (int value = 1; value <= 5; ++value)
    config.labelSets[kCustomStyle][value] =
        prefs_string_value(prefs, pref_key::numbered::XmpCustomLabel(value));
  const QString noLabel = prefs_string_value(prefs, pref_key::XmpCustomLabel0);
  const bool customNoLabel = intValue(prefs, pref_key::XmpUseCustomNoLabel) > 0 && !noLabel.isEmpty();
  // Value 0 gets an entry here alone; without it valueToLabel(0) returns an empty text.
  if (customNoLabel)
    for (int style = 0; style <= kCustomStyle; ++style) config.labelSets[style][0] = noLabel;
  config.labelStyle = clamped(prefs, pref_key::XmpLabelStyle);
  config.flags = 0;
  if (customNoLabel) config.flags |= XMPW_CUSTOM_NO_LABEL;
  for (const xmp_flag_setting_t& s : kFlagSettings)
    if (intValue(prefs, s.key) > 0) config.flags |= s.bit;
  config.flags |= namingBit(clamped(prefs, pref_key::XMPNamingScheme));
  // Counts up even when the preferences have not changed.
  config.generation = previousGeneration + 1;
  return config;
}
