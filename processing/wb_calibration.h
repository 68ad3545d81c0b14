#pragma once
// The white-balance calibration of a camera: two XYZ-to-camera matrices
// measured under two illuminants of known colour temperature, gathered from
// a file's DNG colour data, the built-in two-illuminant table or the raw
// library's single matrix, and corrected by the built-in reference presets.
#include <QVector>
#include <QtGlobal>
#include <glm/mat3x3.hpp>

#include "rawlib/corvid.h"

// Matrices map XYZ to camera red, green, blue: camera = CM * xyz. glm keeps
// them by column, so row i, column j of the matrix is CM[j][i].
struct wb_calibration_t {
  double CCT1 = 0;  // kelvin of illuminant 1; 0: none
  double CCT2 = 0;  // kelvin of illuminant 2; 0: none
  glm::dmat3 CM1{1.0};
  glm::dmat3 CM2{1.0};
};

// A camera's two XYZ-to-camera matrices, row by row. Count 9: 3 x 3 matrices
// in the first nine values; count 12: 4 x 3 matrices of a four-colour camera.
struct cm1data_item_t {
  quint32 makerIndex;
  const char* model;                // normalised model, compared whole without regard to case
  qint32 illuminant1, illuminant2;  // EXIF light-source codes
  qint32 count;
  double matrix1[12];
  double matrix2[12];
};

// Reference multipliers of one light-source preset of a camera family.
struct calibration_item_t {
  quint32 makerIndex;
  const char* model;  // prefix of the normalised model, without regard to case
  qint32 code;        // light-source code of the preset row compared; 255: never applied
  float reference[3];
};

// The calibration tables that are searched: the built-in ones unless a test
// points them elsewhere.
struct wb_calibration_tables_t {
  const cm1data_item_t* cm1data;
  int cm1dataCount;
  const calibration_item_t* calibrationData;
  int calibrationDataCount;
};
wb_calibration_tables_t& wbCalibrationTables();
wb_calibration_tables_t builtInWbCalibrationTables();

// The colour temperature of an EXIF light-source code: codes 1 to 4 and 9
// to 24 have one, every other code gives 0.
int lightSourceTemperature(int code);

const cm1data_item_t* findCm1data(const wb_calibration_tables_t& tables, unsigned int maker,
                                  const char* model);
const calibration_item_t* findCalibrationData(const wb_calibration_tables_t& tables, unsigned int maker,
                                              const char* model);

// The calibration of a camera. replace1 and replace2 stand for a DNG
// illuminant of 0 or above 24; `analogBalance` (its first three values, or
// none when empty) scales the DNG camera calibration and the preset
// correction.
wb_calibration_t readWBData(int replace1, int replace2, const corvid_colordata_t& colour, unsigned int maker,
                            const char* model, const QVector<float>& analogBalance);
