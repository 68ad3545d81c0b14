/*
 * Fills a fresh record from the main view's state and builds the field mask beside it: a bit is
 * set where a group of values is copied and cleared again where the value proves unknown. The
 * restriction is applied last, so it can only narrow the result.
 */
#include "xmp/full_xmp_record.h"

unsigned kmo_fullXMPRecord(const kmo_full_xmp_state_t& state, const kmo_full_xmp_prefs_t& prefs,
                           unsigned restrictMask, XMPData& record) {
  record = XMPData();
  const bool adobe = prefs.useAdobeXMPExposureWB > 0;
  unsigned mask = XMPF_ORIENTATION | XMPF_RATING | XMPF_LABEL;
  if (state.rawPresent) mask |= XMPF_PROCESSING | (adobe ? XMPF_CRS : 0u);
  record.exposure = state.exposure;

  if (prefs.toneCurveType >= 4) {
    record.contrast = state.toneCurve;
    if (prefs.adobeProcessVersion == 2 && prefs.adobeXMPContrast > 0 && adobe) {
      record.contrast2012 = state.contrast2012;
      record.blacks2012 = state.blacks2012;
      mask |= XMPF_CONTRAST | XMPF_CRS_TONE;
    } else {
      mask |= XMPF_CONTRAST;
    }
  }

  record.orientation = state.orientation;
  record.rating = state.rating;
  record.label = state.label;
  // A rating the panel does not know would delete the stored one.
  if (record.rating < -1) mask &= ~unsigned(XMPF_RATING);
  // Label 0 stays in the mask as a known value, while -1 and -2 drop the bit.
  if (record.label < 0) mask &= ~unsigned(XMPF_LABEL);

  if (state.colourCount >= 2 && !state.wbCoeffs.empty()) {
    record.wbCoeffs = state.wbCoeffs;
    mask |= XMPF_WB;
    // A temperature outside this range leaves temperature and tint at 0 but keeps XMPF_WB, as the
    // multipliers are still valid.
    if (adobe && state.temperature >= 1667 && state.temperature <= 25000) {
      record.temperature = state.temperature;
      record.tint = state.tint;
    }
  }
  // Title and description are never part of the processing state.
  mask &= ~unsigned(XMPF_TITLE | XMPF_DESCRIPTION);
  return restrictMask ? mask & restrictMask : mask;
}
