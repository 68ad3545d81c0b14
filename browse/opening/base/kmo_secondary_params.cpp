#include "browse/opening/base/kmo_secondary_params.h"
#include "vocab/pref_keys.h"

namespace {

// A correction above this has been set on the primary window.
constexpr float kSecondaryExposureSetOnce = KMO_ProcessingParams::kExposureNeverSet + 0.1f;

}  // namespace

KMO_OpenParams KMO_SecondaryParams::beforeProcessing(const QString& file, CorvidData_wrapper* wrapper,
                                                     bool xmpEnabledForType) {
  KMO_OpenParams params;
  params.readFlags = settings_.intValue(pref_key::UseAdobeXMPExposureWB, 1) > 0 ? 0x3FF : 0x3EF;
  if (xmpEnabledForType) readXmp(file, wrapper, params);
  if (wrapper) curves_.setToneCurve(params.xmp);
  params.wb = choice_.getXMPWBCoeffs(params.xmp, wrapper);
  return params;
}

void KMO_SecondaryParams::readXmp(const QString& file, CorvidData_wrapper* wrapper, KMO_OpenParams& params) {
  const QByteArray packet = wrapper ? grid_.wrapperXmpBlock(wrapper) : QByteArray();
  if (settings_.intValue(pref_key::UseXMP, 1) > 0)
    params.xmpOk = reader_.getXMPData_uc(file, packet, params.xmp, params.readFlags);
  const float baseline = grid_.queryBaselineExposure(wrapper);
  const float xmpExposure =
      params.xmpOk ? choice_.getXMPExposure(params.xmp, baseline) : KMO_ProcessingParams::kExposureAutomatic;
  // A lone non-RAW image without an XMP exposure keeps the correction it has.
  if (xmpExposure >= KMO_ProcessingParams::kExposureMinimalManual)
    grid_.setExposureCorrection(xmpExposure);
  else if (wrapper)
    grid_.setExposureCorrection(exposureWithoutXmp(baseline));
  grid_.clearXmpColorMatrix();
  if (wrapper && params.xmpOk && (params.xmp.foundFlags & XMPD_HAS_COLORMATRIX) &&
      int(params.xmp.colorMatrix.size()) >= kMinMatrixValues)
    grid_.setXmpColorMatrix(params.xmp.colorMatrix);
}

// "Exposure correction on file open": 0 the baseline (or none), 1 automatic,
// 2 and above what the primary window shows, once it has been set there.
float KMO_SecondaryParams::exposureWithoutXmp(float baseline) const {
  const int mode = settings_.intValue(pref_key::ExpCorrFileOpen, 0);
  const float none = settings_.intValue(pref_key::UseAdobeBLE, 1) > 0 ? baseline : 0.0f;
  if (mode == 1) return KMO_ProcessingParams::kExposureAutomatic;
  if (mode >= 2 && primary_.exposureCorrection() > kSecondaryExposureSetOnce)
    return KMO_ProcessingParams::effectiveExposure(primary_);
  return none;
}
