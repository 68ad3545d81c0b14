#include "browse/opening/processor_params_adapter.h"

#include <algorithm>

#include "processing/raw_processor.h"
#include "processing/tone_curves.h"

namespace {

// The image decoded from a lone non-raw file.
constexpr int kLoneImage = 1;
// Multipliers are divided by their smallest value unless it is below this.
constexpr float kSmallestDivisor = 0.001f;

}  // namespace

// Without its 12 values the processor computes its own matrix.
void KMO_ProcessorParamsAdapter::clearXmpColorMatrix() { processor_.customMatrix.clear(); }

void KMO_ProcessorParamsAdapter::setXmpColorMatrix(const std::vector<float>& matrix) {
  processor_.customMatrix = QVector<float>(matrix.begin(), matrix.end());
}

float KMO_ProcessorParamsAdapter::exposureCorrection() const { return processor_.manualExposure; }

void KMO_ProcessorParamsAdapter::setExposureCorrection(float ev) { processor_.manualExposure = ev; }

bool KMO_ProcessorParamsAdapter::exposureCorrectionOn() const { return processor_.exposureCorrection; }

float KMO_ProcessorParamsAdapter::lastAutoExposure() const { return processor_.exposureShift; }

bool KMO_ProcessorParamsAdapter::hasBaselineExposure() const {
  return processor_.baselineExposure > KMO_RawProcessor::BLE_notset;
}

float KMO_ProcessorParamsAdapter::fullBaselineExposure() const { return processor_.getFullBLE(); }

float KMO_ProcessorParamsAdapter::queryBaselineExposure(CorvidData_wrapper* wrapper) {
  return KMO_RawProcessor::queryBaselineExposure(wrapper, processor_.prefs);
}

int KMO_ProcessorParamsAdapter::toneCurve() const { return processor_.toneCurve; }

void KMO_ProcessorParamsAdapter::setToneCurve(int index) { processor_.toneCurve = index; }

int KMO_ProcessorParamsAdapter::toneCurveCount() const { return tonecurve_count; }

int KMO_ProcessorParamsAdapter::toneCurveIndex(const QString& name) const {
  return KMO_RawProcessor::toneCurveIndex(name);
}

void KMO_ProcessorParamsAdapter::clearCustomToneCurve() { processor_.customToneCurve.resize(0); }

void KMO_ProcessorParamsAdapter::setCustomToneCurve(const std::vector<float>& curve) {
  processor_.customToneCurve = QVector<float>(curve.begin(), curve.end());
}

int KMO_ProcessorParamsAdapter::wbMode() const { return processor_.wbIndex; }

// The multipliers of the current white-balance entry divided by the
// smallest of them; empty when the entry holds no usable set.
QVector<float> KMO_ProcessorParamsAdapter::normalizedWB() const {
  const int index = processor_.wbIndex;
  if (index < 0 || index >= processor_.wbTable.size()) return {};
  QVector<float> m = processor_.wbTable[index].multipliers;
  if (m.size() < 3 || m.size() > 4) return {};
  float smallest = *std::min_element(m.cbegin(), m.cend());
  if (smallest < kSmallestDivisor) smallest = 1.0f;
  for (float& v : m) v /= smallest;
  return m;
}

// The decoder keeps the block as long as the wrapper lives; it is not
// copied.
QByteArray KMO_ProcessorParamsAdapter::wrapperXmpBlock(CorvidData_wrapper* wrapper) const {
  if (!wrapper || !wrapper->imgdata.identity.xmp_data || wrapper->imgdata.identity.xmp_length == 0) return {};
  return QByteArray::fromRawData(wrapper->imgdata.identity.xmp_data, int(wrapper->imgdata.identity.xmp_length));
}

QByteArray KMO_ProcessorParamsAdapter::decodedImageXmpPacket() const {
  return processor_.imageMeta.size() > kLoneImage ? processor_.imageMeta[kLoneImage].xmp : QByteArray();
}

bool KMO_ProcessorParamsAdapter::imagePresent(int index) const {
  return index >= 0 && index < 3 && processor_.images[index].holdsData();
}

int KMO_ProcessorParamsAdapter::colorCount() const { return int(processor_.identity.colors); }
