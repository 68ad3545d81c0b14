#include "browse/opening/base/kmo_xmp_choice.h"
#include "vocab/pref_keys.h"

#include <algorithm>
#include <cmath>

namespace {

bool validExposure(float ev) { return ev >= KMO_XmpChoice::kValidExposure; }

// An analog-balance value counts as set when it is this far from 1.
constexpr float kAnalogBalanceTolerance = 0.05f;
// Multi-shot multipliers at or below this are not there.
constexpr float kMultishotMinimum = 0.001f;

}  // namespace

// The camera-raw values were written at least two seconds after the own
// ones: both dates known and the own one, in whole seconds, below the
// packet's minus one.
bool KMO_XmpChoice::camerarawWrittenLater(const XMPData& record) const {
  if (!record.ownMetadataDate.isValid() || !record.metadataDate.isValid()) return false;
  return record.ownMetadataDate.toSecsSinceEpoch() < record.metadataDate.toSecsSinceEpoch() - 1;
}

float KMO_XmpChoice::getXMPExposure(const XMPData& record, float baseline) const {
  if (settings_.intValue(pref_key::UseAdobeXMPExposureWB, 1) <= 0) return record.exposure;
  const bool own = validExposure(record.exposure);
  const bool cameraraw = validExposure(record.crsExposure);
  if (!own && !cameraraw) return XMP_EXPOSURE_NONE;
  if (!own) return record.crsExposure + baseline;
  if (!cameraraw) return record.exposure;
  const int source = settings_.intValue(pref_key::XMPProcessingDataSource, 0);
  if (source <= 0) return record.exposure;
  if (source == 1 || camerarawWrittenLater(record)) return record.crsExposure + baseline;
  return record.exposure;
}

xmp_whitebalance_t KMO_XmpChoice::getXMPWBCoeffs(const XMPData& record, CorvidData_wrapper* wrapper) const {
  if (settings_.intValue(pref_key::UseAdobeXMPExposureWB, 1) <= 0) {
    xmp_whitebalance_t wb;
    wb.kind = XMP_WB_MULTIPLIERS;
    wb.multipliers = QVector<float>(record.wbCoeffs.begin(), record.wbCoeffs.end());
    return wb;
  }
  const bool temperatureValid =
      record.temperature >= kMinTemperature && record.temperature <= kMaxTemperature && wrapper != nullptr;
  if (record.wbCoeffs.size() < 3) return temperatureValid ? camerarawWB(record, wrapper) : xmp_whitebalance_t{};
  const int source = settings_.intValue(pref_key::XMPProcessingDataSource, 0);
  const bool cameraraw = temperatureValid && (source == 1 || (source >= 2 && camerarawWrittenLater(record)));
  return cameraraw ? camerarawWB(record, wrapper) : ownWB(record, wrapper);
}

// Multipliers from the colour temperature and tint. A DNG's analog balance
// enters when it is set: always for linear RGB data, for mosaic data only
// when "DNGAlwaysUseAnalogBalance" asks for it.
xmp_whitebalance_t KMO_XmpChoice::camerarawWB(const XMPData& record, CorvidData_wrapper* wrapper) const {
  QVector<float> balance{1, 1, 1, 1};
  const xmp_raw_facts_t facts = raw_.rawFacts(wrapper);
  if (facts.dngVersion != 0) {
    int looked = 0;
    if (facts.colors == 3 && facts.filters == 0)
      looked = 3;
    else if (settings_.intValue(pref_key::DNGAlwaysUseAnalogBalance, 0) > 0)
      looked = std::clamp(facts.colors, 0, 4);
    bool set = false;
    for (int i = 0; i < looked; i++) set |= std::fabs(facts.analogBalance[i] - 1.0f) > kAnalogBalanceTolerance;
    if (set) balance = QVector<float>(facts.analogBalance.begin(), facts.analogBalance.end());
  }
  xmp_whitebalance_t wb;
  wb.kind = XMP_WB_TEMPERATURE;
  wb.multipliers = raw_.wbFromTemperature(settings_.clampedValue(pref_key::DNGMapZeroIlluminant1, 0),
                                          settings_.clampedValue(pref_key::DNGMapZeroIlluminant2, 0), wrapper,
                                          record.temperature, record.tint, balance);
  return wb;
}

// The own multipliers, times the file's own multi-shot multipliers when it
// is a multi-shot file.
xmp_whitebalance_t KMO_XmpChoice::ownWB(const XMPData& record, CorvidData_wrapper* wrapper) const {
  QVector<float> c(record.wbCoeffs.begin(), record.wbCoeffs.end());
  const QVector<float> m = raw_.multishotWB(wrapper);
  if (m.size() >= 3 && c.size() >= 3 && m[0] > kMultishotMinimum && m[1] > kMultishotMinimum)
    for (int i = 0; i < std::min(c.size(), m.size()); i++) c[i] *= m[i];
  xmp_whitebalance_t wb;
  wb.kind = XMP_WB_MULTIPLIERS;
  wb.multipliers = c;
  return wb;
}
