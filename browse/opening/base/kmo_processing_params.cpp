#include "browse/opening/base/kmo_processing_params.h"
#include "vocab/pref_keys.h"

#include <algorithm>

namespace {

// A correction above this has been set by some earlier file.
constexpr float kExposureSetOnce = KMO_ProcessingParams::kExposureNeverSet + 0.1f;
// A stored tone curve needs more points than this to be used.
constexpr size_t kMinToneCurvePoints = 8;
// An XMP packet shorter than this holds nothing.
constexpr int kMinPacketBytes = 2;

}  // namespace

int KMO_ProcessingParams::boundedCurve(int index) const {
  return std::max(0, std::min(index, processor_.toneCurveCount() - 1));
}

KMO_OpenParams KMO_ProcessingParams::beforeProcessing(const QString& file, CorvidData_wrapper* wrapper,
                                                      unsigned requestFlags, bool xmpEnabledForType,
                                                      raw_processing_preset_t& pendingPreset) {
  KMO_OpenParams params;
  processor_.clearXmpColorMatrix();
  params.readFlags = settings_.intValue(pref_key::UseAdobeXMPExposureWB, 1) > 0 ? 0x3FF : 0x3EF;
  if (xmpEnabledForType) readXmp(file, wrapper, params);
  if (wrapper) setToneCurve(params.xmp);
  params.wb = choice_.getXMPWBCoeffs(params.xmp, wrapper);
  params.wbModeBefore = processor_.wbMode();
  params.wbBefore = processor_.normalizedWB();
  if ((requestFlags & open_flags::PendingPresetRequest) && wrapper && (pendingPreset.flags & raw_processing_preset_t::VALID))
    applyPreset(wrapper, pendingPreset, params);
  pendingPreset = raw_processing_preset_t{};
  return params;
}

// The XMP record, the colour matrix and exposure it carries, and its custom
// tone curve.
void KMO_ProcessingParams::readXmp(const QString& file, CorvidData_wrapper* wrapper, KMO_OpenParams& params) {
  const QByteArray packet = wrapper ? processor_.wrapperXmpBlock(wrapper) : QByteArray();
  if (settings_.intValue(pref_key::UseXMP, 1) >= 1)
    params.xmpOk = reader_.getXMPData_uc(file, packet, params.xmp, params.readFlags);
  const float baseline = processor_.queryBaselineExposure(wrapper);
  float e = kExposureAutomatic;
  if (params.xmpOk) {
    if ((params.xmp.foundFlags & XMPD_HAS_COLORMATRIX) && params.xmp.colorMatrix.size() == 12)
      processor_.setXmpColorMatrix(params.xmp.colorMatrix);
    e = choice_.getXMPExposure(params.xmp, baseline);
  }
  setExposure(wrapper, e, baseline);
  processor_.clearCustomToneCurve();
  if (wrapper && params.xmp.toneCurve.size() > kMinToneCurvePoints) processor_.setCustomToneCurve(params.xmp.toneCurve);
}

// An exposure from XMP data is used as it stands; without one the
// "Exposure correction on file open" setting decides for a raw file, and a
// lone non-raw image keeps the correction it had.
void KMO_ProcessingParams::setExposure(CorvidData_wrapper* wrapper, float xmpExposure, float baseline) {
  if (xmpExposure >= kExposureMinimalManual) {
    processor_.setExposureCorrection(xmpExposure);
    return;
  }
  if (!wrapper) return;
  const int mode = settings_.intValue(pref_key::ExpCorrFileOpen, 0);
  const float none = settings_.intValue(pref_key::UseAdobeBLE, 1) > 0 ? baseline : 0.0f;
  if (mode < 1)
    processor_.setExposureCorrection(none);
  else if (mode == 1)
    processor_.setExposureCorrection(kExposureAutomatic);
  else
    processor_.setExposureCorrection(processor_.exposureCorrection() > kExposureSetOnce ? exposureOfPreviousFile()
                                                                                        : none);
}

float KMO_ProcessingParams::effectiveExposure(const KMO_ParamsProcessorPort& processor) {
  const float p = processor.exposureCorrection();
  if (processor.exposureCorrectionOn()) return p < kExposureMinimalManual ? processor.lastAutoExposure() : p;
  return processor.hasBaselineExposure() ? processor.fullBaselineExposure() : 0.0f;
}

void KMO_ProcessingParams::setToneCurve(const XMPData& xmp) {
  const int type = settings_.intValue(pref_key::ToneCurveType, 4);
  if (type < kFirstContrastCurve)
    processor_.setToneCurve(boundedCurve(std::clamp(type, 0, 999999)));
  else if (xmp.contrast >= kFirstContrastCurve)
    processor_.setToneCurve(boundedCurve(xmp.contrast));
  else if (settings_.intValue(pref_key::ToneCurveNextFile, 0) < 1)
    processor_.setToneCurve(boundedCurve(kNeutralCurve));
}

// A preset copied from a secondary window: its exposure over this file's
// baseline, its multipliers and its contrast curve (a gamma curve named in
// it is not taken).
void KMO_ProcessingParams::applyPreset(CorvidData_wrapper* wrapper, const raw_processing_preset_t& preset,
                                       KMO_OpenParams& params) {
  const float baseline =
      settings_.intValue(pref_key::UseAdobeBLE, 1) > 0 ? processor_.queryBaselineExposure(wrapper) : 0.0f;
  processor_.setExposureCorrection(preset.exposure + baseline);
  if (preset.wbCoeffs.size() >= 3) {
    params.wb.kind = XMP_WB_MULTIPLIERS;
    params.wb.multipliers = preset.wbCoeffs;
  }
  if (!preset.curveName.isEmpty()) {
    const int index = processor_.toneCurveIndex(preset.curveName);
    if (index >= kFirstContrastCurve) processor_.setToneCurve(boundedCurve(index));
  }
  params.presetApplied = true;
}

void KMO_ProcessingParams::afterProcessing(const QString& file, CorvidData_wrapper* wrapper, bool hasItem,
                                           bool xmpEnabledForType, KMO_OpenParams& params) {
  if (!hasItem || wrapper || settings_.intValue(pref_key::UseXMP, 1) <= 0 || !xmpEnabledForType) return;
  const QByteArray packet = processor_.decodedImageXmpPacket();
  if (packet.size() < kMinPacketBytes) return;
  params.xmpOk = reader_.getXMPData_uc(file, packet, params.xmp, params.readFlags | 0x8000);
  if (params.xmpOk && (params.xmp.foundFlags & XMPD_HAS_COLORMATRIX) && params.xmp.colorMatrix.size() == 12)
    processor_.setXmpColorMatrix(params.xmp.colorMatrix);
}
