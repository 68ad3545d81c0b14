// The built-in calibration tables: two-illuminant matrices by camera and
// reference presets by camera family. They hold the rows whose values are
// known; a camera without a row falls back to the raw library's matrix.
#include "processing/wb_calibration.h"

namespace {

const cm1data_item_t cm1data[] = {
    // A four-colour camera: its matrices are never used for temperatures.
    {8, "PowerShot 600", 17, 21, 12, {}, {}},
};

// Longer names stand before their prefixes.
const calibration_item_t calibration_data[] = {
    {8, "EOS 3000D", 1, {2.044f, 1.0f, 1.502f}},
    {8, "EOS M10", 255, {1.0f, 1.0f, 1.0f}},
    {8, "EOS M3", 255, {1.0f, 1.0f, 1.0f}},
};

}  // namespace

wb_calibration_tables_t builtInWbCalibrationTables() {
  return {cm1data, int(sizeof cm1data / sizeof cm1data[0]), calibration_data,
          int(sizeof calibration_data / sizeof calibration_data[0])};
}

wb_calibration_tables_t& wbCalibrationTables() {
  static wb_calibration_tables_t tables = builtInWbCalibrationTables();
  return tables;
}
