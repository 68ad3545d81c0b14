/*
 * Holds each parameter in a public field that setters overwrite and getters return, so a test
 * prepares the fields, runs the code and compares them afterwards. Nothing is calculated and no
 * field changes another. No calls are recorded, so storing the value already held leaves no trace.
 */
#pragma once
// The raw processor's parameters as plain fields a test sets and reads.
#include <QByteArray>

#include "browse/opening/base/kmo_params_processor_port.h"

namespace kmo::test {

class FakeParamsProcessor : public KMO_ParamsProcessorPort {
 public:
  std::vector<float> xmpMatrix = std::vector<float>(12, 7.0f);  // something to zero
  float exposure = -20.0f;
  bool correctionOn = true;
  // Set by the test alone; setExposureCorrection does not alter it.
  float autoResult = 0;
  bool hasBaseline = false;
  float fullBaseline = 0;
  float baseline = 0;  // what queryBaselineExposure answers
  int curve = 5;
  int curveCount = 21;
  // Starts filled so that clearing it shows.
  std::vector<float> customCurve{1, 2, 3};
  int mode = 0;
  QVector<float> normalized;
  QByteArray block, imagePacket;

  // Keeps twelve elements, all zero, rather than emptying the vector.
  void clearXmpColorMatrix() override { xmpMatrix.assign(12, 0.0f); }
  void setXmpColorMatrix(const std::vector<float>& m) override { xmpMatrix = m; }
  float exposureCorrection() const override { return exposure; }
  void setExposureCorrection(float ev) override { exposure = ev; }
  bool exposureCorrectionOn() const override { return correctionOn; }
  float lastAutoExposure() const override { return autoResult; }
  bool hasBaselineExposure() const override { return hasBaseline; }
  float fullBaselineExposure() const override { return fullBaseline; }
  // Ignores the wrapper and leaves hasBaseline and fullBaseline as they were, so a test sets the
  // three separately.
  float queryBaselineExposure(CorvidData_wrapper*) override { return baseline; }
  int toneCurve() const override { return curve; }
  // The index is stored as given, without comparing it with curveCount.
  void setToneCurve(int index) override { curve = index; }
  int toneCurveCount() const override { return curveCount; }
  // Knows two names, matched exactly; another spelling, such as "gamma 2.2", gives -1.
  int toneCurveIndex(const QString& name) const override {
    if (name == "Gamma 2.2") return 2;
    if (name == "+1N") return 10;
    return -1;
  }
  // The selected index in curve stays unchanged.
  void clearCustomToneCurve() override { customCurve.clear(); }
  void setCustomToneCurve(const std::vector<float>& c) override { customCurve = c; }
  int wbMode() const override { return mode; }
  QVector<float> normalizedWB() const override { return normalized; }
  QByteArray wrapperXmpBlock(CorvidData_wrapper*) const override { return block; }
  QByteArray decodedImageXmpPacket() const override { return imagePacket; }
};

}  // namespace kmo::test
