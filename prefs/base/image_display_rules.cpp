/*
 * Maps the chosen values to small structs that are filled by position, so a return list must keep
 * the field order of its struct. The variable-contrast controls and the linear-curve box test the
 * same threshold from opposite sides, so they are never enabled together.
 */
#include "prefs/base/image_display_rules.h"

namespace image_display_rules {

const char* const linearCurveBlockTip =
    "Set Adobe Process version to 2 (2010) and select one of fixed contrast tone curves on Image Display "
    "page to "
    "enable this setting";
const char* const brightnessMatchTip =
    "Uncheck Apply adobe hidden in Image Display->Exposure section to enable this setting";

contrast_controls_t contrastControls(int curveType, int nextFile, bool resetContrastChecked) {
  const bool variable = curveType >= variableContrastCurve;
  // Curve 2 with nextFile 3 gives index 0 and disabled controls; curve 4 keeps the 3.
  return {variable, variable ? nextFile : 0, variable, variable && resetContrastChecked};
}

reset_controls_t resetControls(int curveType, bool wbChecked, bool exposureChecked, bool contrastChecked) {
  return {wbChecked, exposureChecked, curveType >= variableContrastCurve && contrastChecked};
}

bool linearCurveBlockEnabled(int processVersion, int curveType) {
  return processVersion == 1 && curveType < variableContrastCurve;
}

hidden_exposure_t hiddenExposureControls(bool applyChecked, bool overrideChecked) {
  if (applyChecked) return {true, overrideChecked, overrideChecked, false};
  // The override check comes back cleared here, whatever was passed in.
  return {false, false, false, true};
}

auto_exposure_t autoExposureControls(bool fixedChecked, bool ettrChecked, int limitMode) {
  return {fixedChecked, ettrChecked, limitMode == ETTRVirtualISO, limitMode == ETTRHardLimit};
}

underexposure_t underexposureControls(bool isoBasedChecked) {
  return {!isoBasedChecked, isoBasedChecked};
}

const char* overlayGridSuffix(int flags) {
  // This tests one bit, so flags of 3 also give ":".
  return (flags & customGridFlag) ? ":" : "";
}

bool customGridSizeEnabled(int flags, bool checked) {
  return (flags & customGridFlag) && checked;
}

}  // namespace image_display_rules
