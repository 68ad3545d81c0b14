#pragma once
// Which controls of the image display pages are offered for the values the
// user has chosen, and the values those choices force. Pure functions of the
// controls' states, so the pages stay thin and the rules are tested without
// a window.

namespace image_display_rules {

// The "Contrast curve type" items 0 to 3 are fixed curves; from 4 on the
// contrast is variable.
constexpr int variableContrastCurve = 4;

// What the curve type decides: the next-file contrast (a fixed curve always
// opens the next file with the default contrast) and the reset group's
// contrast controls.
struct contrast_controls_t {
  bool nextFileEnabled;
  int nextFile;  // the next-file index to show
  bool resetContrastBoxEnabled;
  bool resetContrastComboEnabled;
};
contrast_controls_t contrastControls(int curveType, int nextFile, bool resetContrastChecked);

// The reset group's combo boxes follow their check boxes; the contrast one
// also needs a variable-contrast curve.
struct reset_controls_t {
  bool wbComboEnabled;
  bool exposureComboEnabled;
  bool contrastComboEnabled;
};
reset_controls_t resetControls(int curveType, bool wbChecked, bool exposureChecked, bool contrastChecked);

// The XMP page's linear-curve box is offered only for the 2010 process
// version (index 1) with a fixed curve.
bool linearCurveBlockEnabled(int processVersion, int curveType);
extern const char* const linearCurveBlockTip;

// The hidden exposure correction: its override box is offered (and kept
// checked) only while the correction is applied, its value only while both
// are checked; the XMP page's brightness match only while it is not applied.
struct hidden_exposure_t {
  bool overrideEnabled;
  bool overrideChecked;
  bool valueEnabled;
  bool brightnessMatchEnabled;
};
hidden_exposure_t hiddenExposureControls(bool applyChecked, bool overrideChecked);
extern const char* const brightnessMatchTip;

// "Limit to" items.
enum ettr_limit_t { ETTRUnlimited = 0, ETTRHardLimit = 1, ETTRVirtualISO = 2 };

// Auto exposure: the fixed shift's value follows its radio button; the ETTR
// controls follow the other; the limit mode shows at most one limit box
// (neither for "Unlimited", though both values are still saved).
struct auto_exposure_t {
  bool fixedShiftEnabled;
  bool ettrControlsEnabled;
  bool isoLimitShown;
  bool evLimitShown;
};
auto_exposure_t autoExposureControls(bool fixedChecked, bool ettrChecked, int limitMode);

// Underexposure: one fixed limit or three ISO-based ones.
struct underexposure_t {
  bool fixedEnabled;
  bool isoEnabled;
};
underexposure_t underexposureControls(bool isoBasedChecked);

// The overlay-grid flag of a layout whose size the user sets.
constexpr int customGridFlag = 2;
// The text of an overlay-grid box: the layout's name, with ":" before the
// size boxes of a custom layout.
const char* overlayGridSuffix(int flags);
// The custom-size boxes of a grid row are offered only while its box is
// checked.
bool customGridSizeEnabled(int flags, bool checked);

}  // namespace image_display_rules
