/*
 * Builds the settings text from seven labelled parts and joins them with semicolons. Integers pass
 * through prefClamped, while reals are written as stored. The baseline exposure and the profile
 * numbers come from the processor state, the rest from the preferences.
 */
#include "xmp/xmp_settings_string.h"

#include <QStringList>

#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"

namespace {

QString intSetting(const KMO_Prefs& prefs, const pref_key_t& key) {
  return QString::number(prefClamped(prefs, key));
}

QString realSetting(const KMO_Prefs& prefs, const pref_key_t& key) {
  return QString::number(prefs.floats.value(key, 1.0f), 'f', 2);
}

// A part's form with every %n replaced by the integer settings named.
QString intPart(const KMO_Prefs& prefs, QString form, std::initializer_list<pref_key_t> keys) {
  // Each arg() call fills the lowest %n still left, so the order of the keys is the order in the
  // text: values 1, 0, 1 turn "WB:%1/%2/%3" into "WB:1/0/1".
  for (const pref_key_t& key : keys) form = form.arg(intSetting(prefs, key));
  return form;
}

}  // namespace

QString makeXMPSettingsString(const KMO_Prefs& prefs, const xmp_processor_state_t& processor) {
  // Without an image the exposure is written as 0.00, whatever fullBLE holds.
  const float ble = processor.holdsImage ? processor.fullBLE : 0.0f;
  // A camera without a profile of its own (-1) takes the internal choice, so an internalProfile of
  // 2 ends the CM part in "2/2".
  const int cameraProfile =
      processor.cameraProfileIndex >= 0 ? processor.cameraProfileIndex : processor.internalProfile;
  const QStringList parts = {
      QStringLiteral("BLE:%1/%2/%3/%4")
          .arg(intSetting(prefs, pref_key::UseAdobeBLE), intSetting(prefs, pref_key::AdobeBLEOverride),
               realSetting(prefs, pref_key::AdobeBLEOverrideValue13), QString::number(ble, 'f', 2)),
      QStringLiteral("AE:%1/%2/%3/%4/%5")
          .arg(intSetting(prefs, pref_key::ExpCorrFileOpen), intSetting(prefs, pref_key::AEMode),
               realSetting(prefs, pref_key::AutoExposureSensitivity),
               intSetting(prefs, pref_key::ETTRLimitMode),
               intSetting(prefs, pref_key::AutoExposureMaxEffectiveISO)),
      intPart(prefs, QStringLiteral("WB:%1/%2/%3"),
              {pref_key::WBNextFile, pref_key::WBNextCamera, pref_key::KeepSampledWB}),
      intPart(prefs, QStringLiteral("CNTR:%1/%2"), {pref_key::ToneCurveType, pref_key::ToneCurveNextFile}),
      intPart(prefs, QStringLiteral("FBW:%1"), {pref_key::ForceBayerBW}),
      QStringLiteral("CM:%1/%2/%3")
          .arg(intSetting(prefs, pref_key::ColorManagement), QString::number(processor.internalProfile),
               QString::number(cameraProfile)),
      intPart(prefs, QStringLiteral("XMP:%1/%2/%3/%4"),
              {pref_key::ForceXMPCreate, pref_key::UseAdobeXMPExposureWB, pref_key::AdobeProcessVersion,
               pref_key::AdobeXMPContrast}),
  };
  return parts.join(QLatin1Char(';'));
}
