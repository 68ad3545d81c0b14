#pragma once
// The main view's raw processor behind the processing parameters of a newly
// opened file and the interface update after its display: the values it
// carries from one file to the next, the ones set for the new file, its
// images and its white balance.
#include "browse/opening/base/kmo_after_display_ports.h"
#include "browse/opening/base/kmo_params_processor_port.h"

class KMO_RawProcessor;

class KMO_ProcessorParamsAdapter : public KMO_ParamsProcessorPort, public KMO_AfterDisplayProcessorPort {
 public:
  explicit KMO_ProcessorParamsAdapter(KMO_RawProcessor& processor) : processor_(processor) {}

  void clearXmpColorMatrix() override;
  void setXmpColorMatrix(const std::vector<float>& matrix) override;
  float exposureCorrection() const override;
  void setExposureCorrection(float ev) override;
  bool exposureCorrectionOn() const override;
  float lastAutoExposure() const override;
  bool hasBaselineExposure() const override;
  float fullBaselineExposure() const override;
  float queryBaselineExposure(CorvidData_wrapper* wrapper) override;
  int toneCurve() const override;
  void setToneCurve(int index) override;
  int toneCurveCount() const override;
  int toneCurveIndex(const QString& name) const override;
  void clearCustomToneCurve() override;
  void setCustomToneCurve(const std::vector<float>& curve) override;
  int wbMode() const override;
  QVector<float> normalizedWB() const override;
  QByteArray wrapperXmpBlock(CorvidData_wrapper* wrapper) const override;
  QByteArray decodedImageXmpPacket() const override;

  bool imagePresent(int index) const override;
  int colorCount() const override;

 private:
  KMO_RawProcessor& processor_;
};
