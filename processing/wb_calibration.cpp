/*
 * Builds a camera's two-illuminant calibration in stages, each filling what the stage before left
 * open. readWBData tries the two DNG colour sets first; if either gives no temperature, a
 * nine-value table row replaces both, and then the single library matrix or a lone first
 * illuminant fills slot 2. A temperature of 0 marks an empty slot throughout, so the order of the
 * stages decides which source wins. The preset correction comes last and is left out when a DNG
 * camera calibration was already folded in.
 */
#include "processing/wb_calibration.h"

#include <strings.h>
#include <QDebug>
#include <QtGlobal>
#include <algorithm>
#include <cstring>

namespace {

struct light_source_t {
  int code;
  const char* name;
  int temperature;
};

// EXIF light sources with a colour temperature.
constexpr light_source_t LightSources[20] = {
    {1, "Daylight", 5824},
    {2, "Fluorescent", 3000},
    {3, "Tungsten", 3000},
    {4, "Flash", 5400},
    {9, "Fine weather", 5200},
    {10, "Cloudy weather", 6000},
    {11, "Shade", 8000},
    {12, "Daylight fluorescent", 6500},
    {13, "Day white fluorescent", 5000},
    {14, "Cool white fluorescent", 4320},
    {15, "White fluorescent", 3450},
    {16, "Warm white fluorescent", 3000},
    {17, "Standard light A", 2855},
    {18, "Standard light B", 4874},
    {19, "Standard light C", 6774},
    {20, "D55", 5503},
    {21, "D65", 6508},
    {22, "D75", 7504},
    {23, "D50", 5003},
    {24, "ISO studio tungsten", 3200},
};
// Record of code - 1 (codes 5 to 8 have none: -1).
constexpr int LightSourceIndex[24] = {0, 1, 2,  3,  -1, -1, -1, -1, 4,  5,  6,  7,
                                      8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
// Codes 5 to 8 are the cleared bits. Code 9 gives k = 8, whose bit is set, then record 4 and 5200
// K.
constexpr quint32 codesWithTemperature = 0xFFFF0F;  // bit code - 1

// Rows 0..2 of a row-major matrix with `columns` values per row.
template <typename T>
glm::dmat3 fromRows(const T* m, int columns) {
  // The source is read by row while glm indexes by column, hence out[j][i]. With four columns the
  // fourth value of each row is skipped.
  glm::dmat3 out(1.0);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) out[j][i] = static_cast<double>(m[i * columns + j]);
  return out;
}

// The illuminant of DNG colour set `own` when it can be used: its code (the
// replacement for an unnamed one) must have a temperature between 1501 and
// 24999 K and the set a colour matrix. `applied` tells whether a camera
// calibration matrix was folded in.
bool dngIlluminant(const corvid_colordata_t& colour, int own, int replace, const QVector<float>& ab,
                   double& cct, glm::dmat3& cm, bool& applied) {
  // On a false return cct and cm stay untouched, so the caller's slot remains empty.
  const corvid_dng_color_t& set = colour.dng_color[own];
  const int L = set.illuminant;
  const bool named = L >= 1 && L <= 24;
  if (!(replace > 0 || named) || !(set.color_matrix[0][0] > 0.01f)) return false;
  // The replacement counts only for an unnamed code: illuminant 0 with replacement 21 gives 6508
  // K, but illuminant 5 is named, has temperature 0 and is rejected whatever the replacement.
  const int t = lightSourceTemperature(named ? L : replace);
  if (t < 1501 || t > 24999) return false;
  cct = t;
  cm = fromRows(&set.color_matrix[0][0], 3);
  const corvid_dng_color_t& other = colour.dng_color[1 - own];
  // The set's own calibration comes first; the other set's serves when this one has none.
  const corvid_dng_color_t* calibration = set.calibration[0][0] > 0.1f     ? &set
                                          : other.calibration[0][0] > 0.1f ? &other
                                                                           : nullptr;
  if (!calibration) return true;
  glm::dmat3 c = fromRows(&calibration->calibration[0][0], 4);
  for (int j = 0; j < std::min(3, ab.size()); ++j)
    for (int i = 0; i < 3; ++i) c[j][i] *= static_cast<double>(ab[j]);
  // The colour matrix acts on XYZ first, so the calibration, which works on camera values, must
  // stand on the left.
  cm = c * cm;
  applied = true;
  return true;
}

// Row i belongs to one camera channel, so this equals multiplying by a diagonal matrix from the
// left.
void scaleRows(glm::dmat3& m, const float d[3]) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m[j][i] *= static_cast<double>(d[i]);
}

}  // namespace

int lightSourceTemperature(int code) {
  const int k = code - 1;
  // The range test must precede the shift, as shifting by a negative count is undefined.
  if (k < 0 || k > 23 || !(codesWithTemperature >> k & 1)) return 0;
  return LightSources[LightSourceIndex[k]].temperature;
}

const cm1data_item_t* findCm1data(const wb_calibration_tables_t& tables, unsigned int maker,
                                  const char* model) {
  if (!model) return nullptr;
  for (int i = 0; i < tables.cm1dataCount; ++i) {
    const cm1data_item_t& row = tables.cm1data[i];
    if (row.makerIndex == maker && strcasecmp(row.model, model) == 0) return &row;
  }
  return nullptr;
}

const calibration_item_t* findCalibrationData(const wb_calibration_tables_t& tables, unsigned int maker,
                                              const char* model) {
  if (!model) return nullptr;
  for (int i = 0; i < tables.calibrationDataCount; ++i) {
    const calibration_item_t& row = tables.calibrationData[i];
    // Only the row's length is compared, and the first hit wins, so a longer name must precede its
    // own prefix in the table.
    if (row.makerIndex == maker && strncasecmp(row.model, model, std::strlen(row.model)) == 0) return &row;
  }
  return nullptr;
}

wb_calibration_t readWBData(int replace1, int replace2, const corvid_colordata_t& colour, unsigned int maker,
                            const char* model, const QVector<float>& ab) {
  wb_calibration_t rec;
  bool applied = false;
  const wb_calibration_tables_t& tables = wbCalibrationTables();
  dngIlluminant(colour, 0, replace1, ab, rec.CCT1, rec.CM1, applied);
  dngIlluminant(colour, 1, replace2, ab, rec.CCT2, rec.CM2, applied);

  if (rec.CCT1 == 0 || rec.CCT2 == 0) {
    const cm1data_item_t* row = findCm1data(tables, maker, model);
    // Twelve-value rows are passed over, since fromRows builds 3 x 3 matrices only.
    if (row && row->count == 9) {
      rec.CCT1 = lightSourceTemperature(row->illuminant1);
      rec.CCT2 = lightSourceTemperature(row->illuminant2);
      rec.CM1 = fromRows(row->matrix1, 3);
      rec.CM2 = fromRows(row->matrix2, 3);
    } else {
      qDebug() << "No CCT data for" << maker << model;
    }
  }

  if (rec.CCT2 == 0) {
    if (colour.camera_from_xyz[0][0] > 0.01f) {
      rec.CCT2 = 6508;
      rec.CM2 = fromRows(&colour.camera_from_xyz[0][0], 3);
    } else if (rec.CCT1 > 0) {
      // A lone illuminant moves to slot 2, so after this step an empty slot 2 means that slot 1 is
      // empty too.
      rec.CCT2 = rec.CCT1;
      rec.CM2 = rec.CM1;
      rec.CCT1 = 0;
      rec.CM1 = glm::dmat3(1.0);
    }
  }

  const calibration_item_t* unit = findCalibrationData(tables, maker, model);
  if (!unit) {
    if (!applied) qDebug() << "No CCT calibration for" << maker << model;
    return rec;
  }
  // The code indexes wb_presets, so this range test must come before the lookup; it also drops
  // rows with code 255.
  if (applied || unit->code < 0 || unit->code > 254) return rec;
  const int* row = colour.wb_presets[unit->code];
  if (row[0] > 0 && row[1] > 0) {
    const float R = static_cast<float>(row[0]), G = static_cast<float>(row[1]),
                B = static_cast<float>(row[2]);
    // Preset 2048, 1024, 1536 against reference 2.044, 1, 1.502 gives ratios 2 and 1.5, hence
    // factors 1.022, 1 and about 1.0013. The 0.01 floor prevents division by zero when blue is 0.
    float d[3] = {unit->reference[0] / std::max(0.01f, R / G), unit->reference[1] / std::max(0.01f, 1.0f),
                  unit->reference[2] / std::max(0.01f, B / G)};
    for (int k = 0; k < std::min(3, ab.size()); ++k) d[k] *= ab[k];
    if (rec.CCT1 > 0) scaleRows(rec.CM1, d);
    if (rec.CCT2 > 0) scaleRows(rec.CM2, d);
  }
  return rec;
}
