#pragma once
// The record and field mask of a full write of the current file's XMP: the
// processing state of the main view (exposure, contrast, white balance),
// its orientation and the rating and label shown for it. Only fields the
// record holds are in the mask, so a full write never clears a value it
// does not know, and never touches the title, description or keywords.
#include <vector>

#include "xmp/xmp_data.h"

// What the main view holds for the current file.
struct kmo_full_xmp_state_t {
  bool rawPresent = false;  // the raw data of the shown file is held
  float exposure = 0.0f;    // the current exposure correction in EV
  int toneCurve = 0;        // the processor's tone-curve index
  int contrast2012 = 0;     // the stored values of that tone curve
  int blacks2012 = 0;
  int orientation = 0;          // 1..8; 0 unknown
  int rating = -2;              // as the rating panel shows it; -2 none
  int label = -2;               // as the rating panel shows it; below 0 none
  int colourCount = 0;          // the processor's colour count
  std::vector<float> wbCoeffs;  // normalised multipliers
  int temperature = 0;          // correlated colour temperature and tint
  int tint = 0;
};

// The preferences a full write reads.
struct kmo_full_xmp_prefs_t {
  int useAdobeXMPExposureWB = 0;
  int toneCurveType = 0;
  int adobeProcessVersion = 0;
  int adobeXMPContrast = 0;
};

// Fills `record` and returns the field mask, ANDed with `restrictMask`
// unless that is 0.
unsigned kmo_fullXMPRecord(const kmo_full_xmp_state_t& state, const kmo_full_xmp_prefs_t& prefs,
                           unsigned restrictMask, XMPData& record);
