#pragma once
// The main view's raw processor as the processing parameters of a newly
// opened file see it: the values it carries from one file to the next and
// the ones set for the new file.
#include <QByteArray>
#include <QString>
#include <QVector>

#include <vector>

class CorvidData_wrapper;

class KMO_ParamsProcessorPort {
 public:
  virtual ~KMO_ParamsProcessorPort() = default;

  // The colour matrix stored in the file's XMP data (12 values; zeroed for
  // every open).
  virtual void clearXmpColorMatrix() = 0;
  virtual void setXmpColorMatrix(const std::vector<float>& matrix) = 0;

  // Exposure correction in EV: -16 automatic, -20 never set.
  virtual float exposureCorrection() const = 0;
  virtual void setExposureCorrection(float ev) = 0;
  // The exposure-correction switch of the display controls.
  virtual bool exposureCorrectionOn() const = 0;
  // The exposure the last automatic correction came to.
  virtual float lastAutoExposure() const = 0;
  // Whether the open file has a baseline exposure, and the baseline the
  // display adds (0 when "UseAdobeBLE" is off).
  virtual bool hasBaselineExposure() const = 0;
  virtual float fullBaselineExposure() const = 0;
  // The baseline exposure of a decoded file without processing it.
  virtual float queryBaselineExposure(CorvidData_wrapper* wrapper) = 0;

  // Tone curves: the index into the built-in table, its size, and the index
  // of a curve's name (-1 for an unknown name).
  virtual int toneCurve() const = 0;
  virtual void setToneCurve(int index) = 0;
  virtual int toneCurveCount() const = 0;
  virtual int toneCurveIndex(const QString& name) const = 0;
  // A custom tone curve from the XMP data, replacing the table's.
  virtual void clearCustomToneCurve() = 0;
  virtual void setCustomToneCurve(const std::vector<float>& curve) = 0;

  // The white-balance mode (4: taken from XMP data or coefficients) and the
  // normalised multipliers of the image shown now.
  virtual int wbMode() const = 0;
  virtual QVector<float> normalizedWB() const = 0;

  // The XMP block inside a decoded raw file (empty when none), and the XMP
  // packet of the image decoded from a lone non-raw file.
  virtual QByteArray wrapperXmpBlock(CorvidData_wrapper* wrapper) const = 0;
  virtual QByteArray decodedImageXmpPacket() const = 0;
};
