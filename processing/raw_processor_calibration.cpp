// The white-balance calibration of the open raw file: the DNG analog
// balance, the white balance the camera already applied to the data, and
// the two-illuminant calibration for temperature conversions.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "processing/prefs_lookup.h"
#include "processing/raw_processor.h"
#include "vocab/pref_keys.h"

namespace {

// The analog balance matters when one of its first n values lies in
// 0.05..100 and more than 0.05 away from 1.
bool significantAnalogBalance(const float* v, int n) {
  // The limits exclude unset and absurd values: 0 and 500 do not count, nor does 1.03, while 1.2
  // does.
  for (int k = 0; k < n; ++k)
    if (v[k] > 0.05f && v[k] < 100.0f && std::fabs(v[k] - 1.0f) > 0.05f) return true;
  return false;
}

}  // namespace

int KMO_RawProcessor::exif2CCT(int code) {
  return lightSourceTemperature(code);
}

const cm1data_item_t* KMO_RawProcessor::find_cm1data(unsigned int maker, const char* model) {
  return findCm1data(wbCalibrationTables(), maker, model);
}

const calibration_item_t* KMO_RawProcessor::find_calibration_data(unsigned int maker, const char* model) {
  return findCalibrationData(wbCalibrationTables(), maker, model);
}

// Returns four factors with the largest scaled to 1, or zeros when no balance was applied or no
// source matches. The bits are tested in a fixed order, and the first match supplies the values.
QVector<float> KMO_RawProcessor::readMultishotWB(Corvid* raw) {
  QVector<float> v(4, 0.0f);
  if (!raw) return v;
  const corvid_data_t& d = raw->imgdata;
  const int F = d.color.as_shot_wb_applied;
  if (F == 0) return v;
  if (F & 0x04) {
    for (int k = 0; k < 4; ++k) v[k] = static_cast<float>(d.makernotes.nikon.me_wb[k]);
  } else if (F & 0x28) {
    for (int k = 0; k < 4; ++k) v[k] = d.color.camera_multipliers[k];
  } else if ((F & 0x02) && d.color.wb_presets[82][0] > 0 && d.color.wb_presets[82][1] > 0) {
    for (int k = 0; k < 4; ++k) v[k] = static_cast<float>(d.color.wb_presets[82][k]);
  }
  // A missing fourth value is taken from the second channel before scaling: {2, 1, 1.5, 0} becomes
  // {2, 1, 1.5, 1} and then {1, 0.5, 0.75, 0.5}.
  if (v[3] < 0.001f && v[1] > 0.001f) v[3] = v[1];
  if (v[0] > 0.001f) {
    const float largest = *std::max_element(v.constBegin(), v.constEnd());
    for (float& x : v) x /= largest;
  }
  return v;
}

// The three vectors are reset first, so nothing of a previously opened file remains in them. The
// analog balance has to be settled before readWBData, which receives wbCalibAuto as input.
void KMO_RawProcessor::readWbcalcData(Corvid* raw) {
  wbCalibAuto.fill(1.0f, 4);
  wbCalibTable.fill(1.0f, 4);
  wbCalibCCT = readMultishotWB(raw);

  if (identity.dng_version != 0) {
    // `n` is the number of channels that decide whether the analog balance counts. Three-colour
    // data without a mosaic use it regardless of the preference; other DNG files need the
    // preference, and 0 means it is ignored.
    int n = 0;
    if (identity.colors == 3 && identity.filters == 0)
      n = 3;
    else if (kmo_prefInt(prefs, pref_key::DNGAlwaysUseAnalogBalance) >= 1 && identity.colors >= 1)
      n = std::min(identity.colors, 4);
    const float* ab = colorData.dng_levels.analog_balance;
    if (n > 0 && significantAnalogBalance(ab, n))
      for (int k = 0; k < 4; ++k) {
        wbCalibAuto[k] = ab[k];
        // The table holds the reciprocal, so a balance of 2 gives 0.5. The lower bound of 0.001
        // limits the result to 1000 and prevents a division by zero.
        wbCalibTable[k] = 1.0f / std::max(ab[k], 0.001f);
      }
  }

  const bool rgb =
      std::strcmp(identity.color_desc, "RGB") == 0 || std::strcmp(identity.color_desc, "RGBG") == 0;
  // For other colour layouts the temperatures and matrices keep the values they had before the
  // call.
  if (identity.colors == 3 && rgb) {
    const wb_calibration_t rec = readWBData(kmo_prefOption(prefs, pref_key::DNGMapZeroIlluminant1),
                                            kmo_prefOption(prefs, pref_key::DNGMapZeroIlluminant2), colorData,
                                            identity.maker_index, identity.normalized_model, wbCalibAuto);
    calibTemp1 = rec.CCT1;
    calibTemp2 = rec.CCT2;
    calibMatrix1 = rec.CM1;
    calibMatrix2 = rec.CM2;
  }
}
