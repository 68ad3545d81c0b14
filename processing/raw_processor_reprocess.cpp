// Re-rendering of the current raw image after a display control changed:
// white-balance entry, colour matrix and white point, then the output tone
// table and the sliced rendering (or the hand-over to the GPU).
#include <QDebug>
#include <algorithm>
#include <cmath>

#include "processing/baseline_exposure.h"
#include "processing/named_mutex_locker.h"
#include "processing/output_colorspace.h"
#include "processing/prefs_lookup.h"
#include "processing/processing_scene.h"
#include "processing/raw_processor.h"
#include "vocab/pref_keys.h"

namespace {

constexpr int fullRange = 8192;  // white point of an unchanged rendering
constexpr int decodedState = 8;  // CorvidData_wrapper::processState of decoded raw data

int whiteForShift(float ev) {
  // One stop gives 4096, minus one stop 16384: a lower white point means a brighter picture.
  return static_cast<int>(std::trunc(static_cast<float>(fullRange) / std::pow(2.0f, ev)));
}

}  // namespace

void KMO_RawProcessor::reprocessFile() {
  qDebug() << "RawProcessor:: reprocess file";
  // Held for the whole rendering. processRAWFile already holds this mutex and therefore calls
  // reprocessFile_internal directly.
  named_mutex_locker lock(processingMutex, "reprocessFille");
  reprocessFile_internal();
}

// An index outside the table gives a shared empty list, so callers only have to check the size.
const QVector<float>& KMO_RawProcessor::wbMultipliersAt(int index) const {
  static const QVector<float> none;
  return index >= 0 && index < wbTable.size() ? wbTable[index].multipliers : none;
}

// Turns the wanted entry into a usable one. Entry 0 without multipliers becomes 2, and an entry
// above 2 that is missing or too short becomes the default.
int KMO_RawProcessor::settleWbIndex() const {
  int m = wbIndex;
  if (m == 0) {
    if (wbMultipliersAt(0).isEmpty()) m = 2;
  } else if (m != 1 && m != 2) {
    // Negative indices count as past the end.
    if (m < 0 || m >= wbTable.size() || wbMultipliersAt(m).size() < 2) m = defaultWbIndex;
  }
  // Two rounds: an unusable entry falls back to 0, and if that is unusable too, to 2. Unusable
  // means fewer than two values, or the first two both near zero. Entry 2 is the last resort and
  // is not checked again, so the caller must cope with a short list.
  for (int fallback : {0, 2}) {
    const QVector<float>& v = wbMultipliersAt(m);
    if (v.size() < 2 || (v[0] < 0.0001f && v[1] < 0.0001f)) m = fallback;
  }
  return m;
}

void KMO_RawProcessor::setRenderMatrix() {
  // Twelve values fill the three rows of four and replace the computed matrix altogether.
  if (customMatrix.size() == 12) {
    std::copy(customMatrix.cbegin(), customMatrix.cend(), &procData.matrix[0][0]);
    return;
  }
  const int space = std::clamp(procData.outputSpace >= 0 ? procData.outputSpace : outputColorSpace, 0, 3);
  const float(*M)[3] = outputColorSpaces[space].matrix;
  const int colours = std::clamp(identity.colors, 0, 4);
  // Multiplies the output space's matrix by the camera's. Columns beyond the camera's colours
  // become 0, so an unused fourth channel adds nothing.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c)
      procData.matrix[r][c] =
          c < colours ? M[r][0] * rgbCam[0][c] + M[r][1] * rgbCam[1][c] + M[r][2] * rgbCam[2][c] : 0.0f;
}

// Chooses the white point on a scale where fullRange leaves the picture unchanged. It also updates
// exposureShift and may overwrite the white balance, so procData.wb has to be filled before the
// call.
int KMO_RawProcessor::renderWhitePoint() {
  const bool baseline = useBaselineExposure;
  int w = fullRange;
  // Manual values below -12 mean that none is set, and the automatic mode decides.
  if (exposureCorrection && manualExposure >= -12) {
    w = whiteForShift(manualExposure);
  } else if (exposureCorrection) {
    const int mode = kmo_prefInt(prefs, pref_key::AEMode);
    if (mode <= 0) {
      exposureShift = kmo_prefFloat(prefs, pref_key::AEFixedShift);
      const float ble = getFullBLE();
      if (baseline && ble > -10 && ble < 10) exposureShift += ble;
      w = whiteForShift(exposureShift);
    } else if (mode == 1) {
      const int m = calcMax();
      // A largest value of 4095 gives log2(8192 / 4096) = 1 stop. The added 1 also prevents a
      // division by zero if calcMax answers 0.
      exposureShift = std::log2(static_cast<float>(fullRange) / static_cast<float>(m + 1));
      if (exposureShift > 0) {
        exposureShift = limitETTRExposure(exposureShift);
        w = whiteForShift(exposureShift);
      } else {
        // No brightening is due, so the largest value itself becomes the white point.
        w = m;
      }
    }
  } else if (baseline) {
    const float b = getFullBLE();
    if (b > -10 && b < 10) w = whiteForShift(b);
  }
  // Below -90 the shift is a marker for a linear rendering, not an amount.
  if (toneShift < -90) {
    if (linearExposureReset) w = fullRange;
  } else if (toneShift < -0.01f) {
    // Replaces the multipliers that reprocessFile_internal has just set.
    if (kmo_prefInt(prefs, pref_key::BoostHighlightsUniWB) > 0) procData.wb = {1.0f, 1.0f, 1.0f, 1.0f};
    if (kmo_prefInt(prefs, pref_key::BoostHighlightsUseDarken) > 0) {
      const float d = std::clamp(kmo_prefFloat(prefs, pref_key::BoostHighlightsDarkenCoeff), 0.0f, 1.0f);
      // Raises the white point by up to one stop, which darkens the picture: 4096 with d = 1
      // becomes 8192.
      w = std::max(1, static_cast<int>(std::trunc(static_cast<float>(w) * std::pow(2.0f, d))));
    }
  }
  return w;
}

int KMO_RawProcessor::reprocessFile_internal() {
  // Monochrome data leaves here, before the slice check, because that road checks its own slices
  // and needs no white balance or matrix.
  if (identity.colors == 1) return reprocessFile_internal_BW();
  if (!images[0].sliced.hasSlicedData()) {
    qWarning() << "reprocessFile_internal: no slices passed, giving up";
    return 2;
  }
  wbIndex = settleWbIndex();
  const QVector<float>& m = wbMultipliersAt(wbIndex);
  // A list shorter than four is filled up with zeros; the next line settles the fourth value.
  for (int k = 0; k < 4; ++k) procData.wb[k] = k < m.size() ? m[k] : 0.0f;
  // Without a value of its own the fourth channel follows the second one on a three-colour camera,
  // and takes 1 on a four-colour camera.
  if (procData.wb[3] <= 0.001f) procData.wb[3] = identity.colors > 3 ? 1.0f : procData.wb[1];
  qDebug() << "reprocessFile WB coeffs:" << procData.wb[0] << procData.wb[1] << procData.wb[2] << procData.wb[3];
  setRenderMatrix();
  return convertFloat2sRGBA(renderWhitePoint(), fullRange);
}

// Puts the exposure either into the tone table or into a factor for the shader, then has the
// slices rendered. Answers 2 if there are none.
int KMO_RawProcessor::convertFloat2sRGBA(int white, int range) {
  int curve = toneCurve;
  float shift = toneShift;
  if (toneShift < -90) {
    curve = 2;
    shift = 0;
  } else if (toneShift < -0.01f) {
    curve = 2;
  }
  const bool sliced = images[0].sliced.hasSlicedData();
  const quint32 caps = static_cast<quint32>(currentImageGPURenderCaps());
  bool gpuScales = false;
  // The shader may scale only for white points of 33 to 8191 when the range is 8192, and only if
  // the GPU can draw this kind of data.
  if (procData.scene && sliced && white > range / 256 && white < range && (caps & procData.flags)) {
    const quint32 request = 0x4000 | (caps == KIND_BAYER3 ? procData.flags & PROC_FLAG_HALF_BAYER : 0);
    const KMO_RawShaderInfo* shader = procData.scene->getShaderForFlags(caps, request);
    gpuScales = shader && (shader->capabilities & 0x10);
  }
  if (gpuScales) {
    // The table covers the full range and the shader multiplies: a white point of 4096 gives a
    // factor of 2.
    tone_curve(procData.lut.data(), range * 8, shift, curve);
    procData.exposureScale = static_cast<float>(range) / static_cast<float>(white);
  } else {
    // A scale of -1 means that the shader does not scale; the table ends at the white point
    // instead.
    procData.exposureScale = -1.0f;
    tone_curve(procData.lut.data(), white * 8, shift, curve);
  }
  if (!sliced) {
    qWarning() << "convertFloat2sRGBA: no sliced data to process, giving up";
    return 2;
  }
  return processSlicedData();
}

raw_processing_preset_t KMO_RawProcessor::processingPreset() const {
  raw_processing_preset_t preset;
  // Without raw data the preset goes back with its default values.
  if (!images[0].holdsData()) return preset;
  preset.make = QString::fromLatin1(identity.normalized_make).toLower();
  preset.model = QString::fromLatin1(identity.normalized_model).toLower();
  preset.curveName = toneCurveName();
  // The exposure is kept relative to the baseline if that preference is on: 1.0 in all with a
  // baseline of 0.3 is stored as 0.7.
  const float base = kmo_prefInt(prefs, pref_key::UseAdobeBLE) > 0 ? getFullBLE() : 0.0f;
  float e = 0;
  if (exposureCorrection)
    e = manualExposure >= -12 ? manualExposure : exposureShift;
  else if (useBaselineExposure)
    e = getFullBLE();
  preset.exposure = e - base;
  if (identity.colors == 1) {
    preset.flags = raw_processing_preset_t::VALID | raw_processing_preset_t::MONOCHROME;
  } else if (wbIndex >= 0 && wbIndex < wbTable.size() && wbTable[wbIndex].multipliers.size() > 2) {
    preset.wbCoeffs = wbTable[wbIndex].multipliers;
    preset.wbName = index2wbname(wbTable[wbIndex].code);
    preset.flags = raw_processing_preset_t::VALID | (wbIndex == 2 ? static_cast<quint32>(raw_processing_preset_t::AUTO_WB) : 0u);
  } else {
    // The current entry is missing or has fewer than three multipliers, so no white balance is
    // stored.
    preset.flags = raw_processing_preset_t::VALID | raw_processing_preset_t::NO_WB;
  }
  return preset;
}

// Gives the baseline exposure without a processor object. It is 0 if the preference is off or the
// raw data is not decoded, and a fixed value from the preferences goes before the computed one.
float KMO_RawProcessor::queryBaselineExposure(CorvidData_wrapper* raw, KMO_Prefs* prefs) {
  if (kmo_prefInt(prefs, pref_key::UseAdobeBLE) <= 0 || !raw || raw->processState != decodedState)
    return 0.0f;
  if (kmo_prefInt(prefs, pref_key::AdobeBLEOverride) > 0)
    return kmo_prefFloat(prefs, pref_key::AdobeBLEOverrideValue13);
  const float e = calcBaselineExp(raw, raw->exifTags);
  // Results of -900 and below mean that nothing was found; 0.7 is then used.
  return e > -900 ? e + 0.05f : 0.7f;
}
