// Exposure correction and contrast: steps on the grid of the small step,
// the switch and the automatic value, the value button, the redisplay
// after any change of exposure or white balance, the contrast rows and
// the reset to the configured default rendering.
#include <algorithm>

#include "views/base/display_rules.h"
#include "views/base/kmo_display_controls.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"
#include "widgets/base/menu_text_rules.h"

using namespace display_rules;

namespace {
const QString kExposureCorrection = QStringLiteral("ExposureCorrection");
// The value that asks the processor for the automatic correction.
constexpr float kAutomaticExposure = -16.0f;
constexpr int kExposureSubmenu = 313;

// Preferences outside the rows are pulled in and not rejected: -1 gives row 0, and 6 or more gives
// row 6.
float stepOfRow(int preference) {
  return kManualEvSteps[std::min(std::clamp(preference, 0, 999999), 6)].step;
}
}  // namespace

// With the correction on, a manual value from -12 up wins. Anything lower counts as a request for
// the automatic value, so a stored -16 yields autoExposure(). With the correction off, the result
// is the baseline exposure if its flag is set, otherwise 0.
float KMO_DisplayControls::effectiveExposure() const {
  if (processor_.exposureCorrection()) {
    const float manual = processor_.manualExposure();
    return manual >= -12.0f ? manual : processor_.autoExposure();
  }
  return processor_.baselineFlag() ? processor_.fullBLE() : 0.0f;
}

// Shared by both directions. It does nothing while the correction is off, because
// effectiveExposure() would then ignore the manual value being set.
void KMO_DisplayControls::stepExposure(const KMO_DisplaySender& sender, bool up) {
  if (!actions_.checked(kExposureCorrection)) return;
  const float small = stepOfRow(pref(pref_key::ManualExposureStep));
  const QString bigAction = up ? QStringLiteral("ExposurePlusBig") : QStringLiteral("ExposureMinusBig");
  const KMO_BarControl button = up ? KMO_BarControl::ExposurePlus : KMO_BarControl::ExposureMinus;
  // A big step comes from the big action of the same direction, or from the bar button of that
  // direction with Shift held. Any other sender gets the small step.
  const bool big = sender.action == bigAction || (sender.fromBar && sender.bar == button && sender.shift);
  const float step = big ? stepOfRow(pref(pref_key::ManualExposureStepBig)) : small;
  const float base = pref(pref_key::UseAdobeBLE) > 0 ? processor_.fullBLE() : 0.0f;
  // The step starts from the exposure in effect, so the first step after an automatic correction
  // continues from the automatic value. An empty result means there is nothing to change, and
  // neither the image nor its XMP is touched.
  const std::optional<float> value =
      exposureStep(effectiveExposure(), base, small, step, up, processor_.minExposureShift(),
                   processor_.maxExposureShift());
  if (!value) return;
  // The value must be stored before the readout and the redisplay, since both read it back through
  // effectiveExposure().
  processor_.setManualExposure(*value);
  displayExposureValue();
  if (processor_.holdsImage()) {
    processor_.reprocessFile();
    displayImageExposureChanged(true);
  }
}

void KMO_DisplayControls::exposurePlus(const KMO_DisplaySender& sender) { stepExposure(sender, true); }

void KMO_DisplayControls::exposureMinus(const KMO_DisplaySender& sender) { stepExposure(sender, false); }

void KMO_DisplayControls::setExposureShift(float ev) {
  // Lower values are refused because effectiveExposure() would read them as a request for the
  // automatic correction: -12 is accepted, -12.5 is not. turnExposureCorrectionAuto() therefore
  // sets its own value directly.
  if (ev < -12.0f) return;
  processor_.setManualExposure(ev);
  displayExposureValue();
  if (processor_.holdsImage()) {
    processor_.reprocessFile();
    displayImageExposureChanged(true);
  }
}

// The checked state of the action is the request, so callers set it before calling. The
// processor's state after reprocessing is the answer, and the action, the submenu and the value
// button are set from that.
void KMO_DisplayControls::turnExposureCorrection() {
  const bool on = actions_.checked(kExposureCorrection);
  processor_.setExposureCorrection(on);
  bool shown = on;
  if (processor_.holdsImage()) {
    processor_.reprocessFile();
    displayImageExposureChanged(true);
    // Read again after reprocessing, so the button shows the state the processor ended up with and
    // not the one requested.
    shown = processor_.exposureCorrection();
  }
  bar_.setChecked(KMO_BarControl::ExposureValue, shown);
  actions_.setChecked(kExposureCorrection, processor_.exposureCorrection());
  actions_.setMenuEnabled(kExposureSubmenu, processor_.exposureCorrection());
  bar_.setEnabled(KMO_BarControl::ExposurePlus, on);
  bar_.setEnabled(KMO_BarControl::ExposureMinus, on);
  displayExposureValue();
}

void KMO_DisplayControls::turnExposureCorrectionButton() {
  actions_.setChecked(kExposureCorrection, !actions_.checked(kExposureCorrection));
  turnExposureCorrection();
}

void KMO_DisplayControls::turnExposureCorrectionAuto() {
  // Set before anything is reprocessed, so that both paths below already render with the automatic
  // value.
  processor_.setManualExposure(kAutomaticExposure);
  if (processor_.exposureCorrection()) {
    if (processor_.holdsImage()) {
      processor_.reprocessFile();
      displayImageExposureChanged(true);
    }
    return;
  }
  // turnExposureCorrection() takes its direction from this action. Left unchecked, it would switch
  // the correction off.
  actions_.setChecked(kExposureCorrection, true);
  turnExposureCorrection();
  enableExposureButtons();
  bar_.setChecked(KMO_BarControl::ExposureValue, true);
}

void KMO_DisplayControls::enableExposureButtons() {
  for (KMO_BarControl c : {KMO_BarControl::ExposureMinus, KMO_BarControl::ExposurePlus, KMO_BarControl::ExposureValue})
    if (!bar_.enabled(c)) bar_.setEnabled(c, true);
}

void KMO_DisplayControls::disableExposureButtons(bool showNA) {
  bar_.setEnabled(KMO_BarControl::ExposureMinus, false);
  bar_.setEnabled(KMO_BarControl::ExposurePlus, false);
  if (bar_.enabled(KMO_BarControl::ExposureValue)) bar_.setEnabled(KMO_BarControl::ExposureValue, false);
  // Without showNA the last value stays readable on the disabled button.
  if (showNA) bar_.setText(KMO_BarControl::ExposureValue, QStringLiteral("N/A"));
}

void KMO_DisplayControls::displayExposureValue() {
  if (!processor_.imagePresent(0)) {
    disableExposureButtons(true);
    return;
  }
  const float base = pref(pref_key::UseAdobeBLE) > 0 ? processor_.fullBLE() : 0.0f;
  const QString text = exposureText(effectiveExposure(), base);
  // An unchanged text ends here, so the log gets a line only when the readout really changes.
  if (bar_.text(KMO_BarControl::ExposureValue) == text) return;
  bar_.setText(KMO_BarControl::ExposureValue, text);
  window_.log(QStringLiteral("Exposure readout: ") + text);
}

// The common last part of a change of exposure or white balance. Callers reprocess the file first,
// as this only shows the result. They pass store as false when they write the XMP themselves or,
// like the live preview, write none.
void KMO_DisplayControls::displayImageExposureChanged(bool store) {
  if (!processor_.holdsImage()) return;
  window_.displayImage(false);
  turnOE();
  window_.forceImageRefresh(false);
  if (store) saveExposureToXMP(false);
  window_.updateStatsWindow();
  window_.setHistogramShift(effectiveExposure());
  // Depends on the preference alone, not on store.
  if (pref(pref_key::WriteRPPS) > 0) window_.writeRPPS(KMO_XMPW_EXPOSURE);
}

namespace {
// The camera-raw contrast values of a tone-curve row.
void fillCrsContrast(kmo_display_xmp_t& record, const KMO_ControlsProcessorPort& processor) {
  // The caller fills record.toneCurve first. Only the lookup is clamped to rows 0 to 20; the
  // record keeps its own number.
  const std::array<int, 2> values = processor.crsContrastOf(std::clamp(record.toneCurve, 0, 20));
  record.crsContrast = values[0];
  record.crsSecond = values[1];
}
}  // namespace

void KMO_DisplayControls::saveExposureToXMP(bool zero) {
  // The lock is requested only for a writable file. If it isn't obtained, the change is not
  // written. Once it is held, the function must run on to the release at its end.
  if (!window_.xmpWritable() ||
      !window_.tryProcessingLock(20, QStringLiteral("saveExposureToXMP: current file is in progress, not change XMP data")))
    return;
  kmo_display_xmp_t record;
  record.exposure = zero ? 0.0f : effectiveExposure();
  const bool crs = pref(pref_key::UseAdobeXMPExposureWB) > 0;
  // The flags name the parts of the record that are filled in. With a tone-curve type of 4 or more
  // and both camera-raw preferences on, exposure, camera-raw, contrast and camera-raw contrast are
  // all marked.
  unsigned flags = KMO_XMPW_EXPOSURE | (crs ? KMO_XMPW_CRS : 0u);
  if (pref(pref_key::ToneCurveType) >= 4) {
    record.toneCurve = processor_.toneCurve();
    flags |= KMO_XMPW_CONTRAST;
    if (pref(pref_key::AdobeXMPContrast) > 0 && crs) {
      fillCrsContrast(record, processor_);
      flags |= KMO_XMPW_CRS_CONTRAST;
    }
  }
  window_.setCFXMPData(record, flags);
  window_.releaseProcessingLock();
}

void KMO_DisplayControls::enableContrast(bool on) {
  const bool stepped = pref(pref_key::ToneCurveType) > 3;
  // The down button stands for both, since the two are shown and hidden together. The group is
  // refitted only when that visibility changes.
  if (stepped != bar_.visible(KMO_BarControl::ContrastDown)) {
    bar_.setVisible(KMO_BarControl::ContrastDown, stepped);
    bar_.setVisible(KMO_BarControl::ContrastUp, stepped);
    bar_.refitContrastGroup();
  }
  const bool enable = stepped && on;
  bar_.setEnabled(KMO_BarControl::ContrastDown, enable);
  bar_.setEnabled(KMO_BarControl::ContrastUp, enable);
  if (bar_.enabled(KMO_BarControl::ContrastValue) != enable) bar_.setEnabled(KMO_BarControl::ContrastValue, enable);
  actions_.setEnabled(QStringLiteral("IncreaseContrast"), enable);
  actions_.setEnabled(QStringLiteral("DecreaseContrast"), enable);
}

void KMO_DisplayControls::contrastChange(int delta) {
  const int i = std::clamp(processor_.toneCurve(), 0, 20);
  // Rows 0 to 3 cannot be stepped, so row 3 stays put while row 4 can move. The grid and other
  // sub-images do not step either, as the new curve would not be the one on view.
  const bool steps = i > 3 && processor_.holdsImage() && window_.shownIndex() == 0 && !window_.gridMode();
  if (steps) processor_.setToneCurve(contrastRow(i, delta));
  // A file without raw data has no tone curve of its own to name.
  bar_.setText(KMO_BarControl::ContrastValue, shownFileHasRawData() ? processor_.toneCurveName() : QString());
  // A delta of 0 only refreshes the name on the bar, without reprocessing or writing XMP.
  if (!steps || delta == 0) return;
  processor_.reprocessFile();
  window_.displayImage(false);
  window_.forceImageRefresh(false);
  saveContrastToXMP();
}

void KMO_DisplayControls::saveContrastToXMP() {
  if (!window_.xmpWritable() || pref(pref_key::ToneCurveType) < 4 ||
      !window_.tryProcessingLock(
          10, QStringLiteral("saveContrastToXMP: current file is in progress, not change XMP data")))
    return;
  kmo_display_xmp_t record;
  record.toneCurve = processor_.toneCurve();
  unsigned flags = KMO_XMPW_CONTRAST;
  // The camera-raw contrast is added only when all three preferences allow it; otherwise the
  // record carries the tone-curve row alone.
  if (pref(pref_key::AdobeProcessVersion) >= 2 && pref(pref_key::AdobeXMPContrast) > 0 &&
      pref(pref_key::UseAdobeXMPExposureWB) > 0) {
    fillCrsContrast(record, processor_);
    flags = KMO_XMPW_CONTRAST | KMO_XMPW_CRS_CONTRAST;
  }
  window_.setCFXMPData(record, flags);
  window_.releaseProcessingLock();
}

// Exposure, contrast and white balance are each applied only if their own default is enabled. The
// file is then reprocessed once for all of them, or not at all if none applied.
void KMO_DisplayControls::turnDefaultRendering() {
  if (!processor_.holdsImage()) return;
  bool changed = false;
  if (pref(pref_key::defaultsExposureEnable) > 0) {
    // A setting of 0 or less selects the baseline exposure, a positive one the automatic
    // correction.
    processor_.setManualExposure(pref(pref_key::defaultsExposure) <= 0 ? processor_.fullBLE()
                                                                       : kAutomaticExposure);
    window_.updateStatsWindow();
    window_.setHistogramShift(effectiveExposure());
    changed = true;
  }
  if (pref(pref_key::defaultsContrastEnable) > 0 && pref(pref_key::ToneCurveType) > 3) {
    processor_.setToneCurve(defaultContrastRow(pref(pref_key::defaultsContrast)));
    bar_.setText(KMO_BarControl::ContrastValue, processor_.toneCurveName());
    changed = true;
  }
  const bool wb = pref(pref_key::defaultsWBEnable) > 0 && processor_.colours() >= 3;
  if (wb) {
    const int entry = pref(pref_key::defaultsWB);
    // Entries below 4 are table rows, with negative ones taken as 0. From 4 up, the camera's
    // automatic entry is looked up in the table.
    processor_.setWBmode(entry < 4 ? std::clamp(entry, 0, 3) : processor_.findCameraAutoWBMode(), false);
    changed = true;
  }
  if (!changed) return;
  processor_.reprocessFile();
  // Exposure is not stored separately here, because the full XMP is written below.
  displayImageExposureChanged(false);
  if (wb) setWBSB(true);
  if (window_.xmpWritable()) window_.writeFullXMP(1080);
  bar_.setPresetIndex(processor_.wbIndex());
}
