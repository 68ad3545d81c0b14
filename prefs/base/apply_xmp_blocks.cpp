// Settings sidecars, the XMP panel and texts, XMP file types, GPS, the XMP
// configuration, forced XMP creation, and label and developing settings.
#include <QDebug>

#include "prefs/base/apply_block_reading.h"
#include "prefs/base/apply_processing_blocks.h"
#include "prefs/base/xmp_apply_port.h"
#include "vocab/pref_keys.h"

using namespace apply_reading;

namespace {

// Field masks of the XMP and sidecar writers.
constexpr unsigned kRatingField = 2;
constexpr unsigned kLabelField = 4;
constexpr unsigned kExposureAndWB = 0x28;
// With 2 and 4 taken out this is every bit except 0x6, so a full write with this mask does not ask
// for the rating or the label.
constexpr unsigned kAllButRatingAndLabel = ~(kRatingField | kLabelField);

// Reads labels 1 to 5. Label 0 is left out because labelSettingsChanged() compares it under a
// condition of its own.
QStringList customLabels(const KMO_Prefs& p) {
  QStringList names;
  for (int i = 1; i <= 5; ++i) names << p.strings.value(QStringLiteral("%1%2").arg(QStringLiteral("XmpCustomLabel")).arg(i));
  return names;
}

bool labelSettingsChanged(const KMO_Prefs& old, const KMO_Prefs& now) {
  // A new text for label 0 counts only while the custom "no label" is in use. Switching that
  // option on or off is already caught by its own comparison.
  return intChanged(old, now, pref_key::XmpLabelStyle) || customLabels(old) != customLabels(now) ||
         intChanged(old, now, pref_key::XmpUseCustomNoLabel) ||
         intChanged(old, now, pref_key::XMPNamingScheme) || intChanged(old, now, pref_key::XMPSource) ||
         intChanged(old, now, pref_key::GPSDataSource) ||
         (stringChanged(old, now, pref_key::XmpCustomLabel0) && on(now, pref_key::XmpUseCustomNoLabel));
}

void rewriteCurrentLabel(KMO_XMPApplyPort& port) {
  // The start value -2 lies below the accepted range, so a read that succeeds without setting a
  // label writes nothing. -1 is still written back.
  int label = -2;
  if (port.readCurrentLabel(&label) && label >= -1) port.writeCurrentLabel(label);
}

}  // namespace

void apply_xmp_settings(const KMO_Prefs& old, const KMO_Prefs& now, KMO_XMPApplyPort& port,
                        KMO_PrefsApplyMarks& marks) {
  // Acts only on the change from off to on, so accepting the dialog again with the option already
  // set writes nothing.
  if (on(now, pref_key::WriteRPPS) && on(now, pref_key::ForceRPPSCreate) &&
      !on(old, pref_key::ForceRPPSCreate) && port.rawDataLoaded())
    port.writeRPPS(kExposureAndWB);

  port.setXMPPanelButtons(on(now, pref_key::ShowXMPRejectButton), on(now, pref_key::XMPReadonly),
                          port.xmpLabels());
  port.refreshXMPTexts();

  if (anyIntChanged(
          old, now,
          {pref_key::UseXMP, pref_key::XMPTIFFEnable, pref_key::XMPPNGEnable, pref_key::XMPHEICEnable})) {
    if (on(now, pref_key::ExtraDebug)) qDebug() << "running setStatusBarVisibility() from preferences editor";
    marks.reloadFolder = true;
    port.setStatusBarVisibility();
    marks.reopenRaw = true;
  }

  const bool useXMP = on(now, pref_key::UseXMP);
  port.publishExifGps(on(now, pref_key::UseGPSStatus), useXMP ? intOf(now, pref_key::GPSDataSource) : 0);
  port.publishXMPConfig();
  // Switching XMP off still reloads the folder and reopens the image through the block above, but
  // label and developing changes accepted with it off are not acted on.
  if (!useXMP) return;

  if (intChanged(old, now, pref_key::UseXMP)) port.showXMPPanel();
  if (on(now, pref_key::ForceXMPCreate) && port.rawDataLoaded() && !on(old, pref_key::ForceXMPCreate) &&
      !port.gridVisible())
    port.writeFullXMP(kAllButRatingAndLabel);

  if (labelSettingsChanged(old, now)) {
    marks.reloadFolder = true;
    // Comes after publishXMPConfig(), so the new configuration is already published when the label
    // is read and written back.
    if (port.rawDataLoaded()) rewriteCurrentLabel(port);
    marks.reopenRaw = true;
  }
  if (anyIntChanged(
          old, now,
          {pref_key::UseAdobeXMPExposureWB, pref_key::AdobeExposureInverseBLE, pref_key::AdobeXMPContrast,
           pref_key::AdobeXMPWriteLinearCurve, pref_key::XMPProcessingDataSource}))
    marks.reopenRaw = true;
}
