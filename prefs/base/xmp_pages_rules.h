#pragma once
// Which controls of the XMP, Ratings & labels and Exposure, Contrast, WB
// pages are offered for the values the user has chosen, and the values
// those choices force. Pure functions of the controls' states.

namespace xmp_pages_rules {

// "XMP Label style" items.
enum label_style_t { NamedLabels = 0, ColourLabels = 1, ReviewStatusLabels = 2, CustomLabels = 3 };

// Read-only XMP clears and withholds the forced sidecar creation and clears
// the Urgency tag; the custom names need the custom style; the Urgency tag
// goes with the colour-label and custom styles of a writable XMP; the
// The named-label style brings the reject rating with it.
struct label_controls_t {
  bool forceCreateEnabled;
  bool clearForceCreate;
  bool clearUrgency;
  bool customNamesEnabled;
  bool urgencyEnabled;
  bool checkReject;
};
label_controls_t labelControls(bool useXmp, bool readOnly, int labelStyle);

// The process version whose contrast and blacks are written: index 2,
// "Version 3 (2012)".
constexpr int contrastProcessVersion = 2;
// Whether the contrast box is offered; a box not offered is also cleared.
bool adobeContrastEnabled(int processVersion, bool adobeGroupChecked);

}  // namespace xmp_pages_rules
