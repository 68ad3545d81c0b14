#include "xmp/xmp_settings_string.h"

#include <QStringList>

#include "vocab/pref_values.h"

namespace {

QString intSetting(const KMO_Prefs& prefs, const char* key) { return QString::number(prefClamped(prefs, key)); }

QString realSetting(const KMO_Prefs& prefs, const char* key) {
  return QString::number(prefs.floats.value(QString::fromLatin1(key), 1.0f), 'f', 2);
}

// A part's form with every %n replaced by the integer settings named.
QString intPart(const KMO_Prefs& prefs, QString form, std::initializer_list<const char*> keys) {
  for (const char* key : keys) form = form.arg(intSetting(prefs, key));
  return form;
}

}  // namespace

QString makeXMPSettingsString(const KMO_Prefs& prefs, const xmp_processor_state_t& processor) {
  const float ble = processor.holdsImage ? processor.fullBLE : 0.0f;
  const int cameraProfile =
      processor.cameraProfileIndex >= 0 ? processor.cameraProfileIndex : processor.internalProfile;
  const QStringList parts = {
      QStringLiteral("BLE:%1/%2/%3/%4")
          .arg(intSetting(prefs, "UseAdobeBLE"), intSetting(prefs, "AdobeBLEOverride"),
               realSetting(prefs, "AdobeBLEOverrideValue13"), QString::number(ble, 'f', 2)),
      QStringLiteral("AE:%1/%2/%3/%4/%5")
          .arg(intSetting(prefs, "ExpCorrFileOpen"), intSetting(prefs, "AEMode"),
               realSetting(prefs, "AutoExposureSensitivity"), intSetting(prefs, "ETTRLimitMode"),
               intSetting(prefs, "AutoExposureMaxEffectiveISO")),
      intPart(prefs, QStringLiteral("WB:%1/%2/%3"), {"WBNextFile", "WBNextCamera", "KeepSampledWB"}),
      intPart(prefs, QStringLiteral("CNTR:%1/%2"), {"ToneCurveType", "ToneCurveNextFile"}),
      intPart(prefs, QStringLiteral("FBW:%1"), {"ForceBayerBW"}),
      QStringLiteral("CM:%1/%2/%3")
          .arg(intSetting(prefs, "ColorManagement"), QString::number(processor.internalProfile),
               QString::number(cameraProfile)),
      intPart(prefs, QStringLiteral("XMP:%1/%2/%3/%4"),
              {"ForceXMPCreate", "UseAdobeXMPExposureWB", "AdobeProcessVersion", "AdobeXMPContrast"}),
  };
  return parts.join(QLatin1Char(';'));
}
