/*
 * Maps the pages' current choices to enable flags and forced changes, one assignment per rule.
 */
#include "prefs/base/xmp_pages_rules.h"

namespace xmp_pages_rules {

label_controls_t labelControls(bool useXmp, bool readOnly, int labelStyle) {
  label_controls_t c{};
  c.forceCreateEnabled = useXmp && !readOnly;
  // Both clear flags follow readOnly alone, so they are set even when useXmp is false.
  c.clearForceCreate = readOnly;
  c.clearUrgency = readOnly;
  c.customNamesEnabled = useXmp && labelStyle == CustomLabels;
  c.urgencyEnabled = useXmp && !readOnly && (labelStyle == ColourLabels || labelStyle == CustomLabels);
  c.checkReject = labelStyle == NamedLabels;
  return c;
}

bool adobeContrastEnabled(int processVersion, bool adobeGroupChecked) {
  return adobeGroupChecked && processVersion == contrastProcessVersion;
}

}  // namespace xmp_pages_rules
