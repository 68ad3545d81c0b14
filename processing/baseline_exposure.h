#pragma once
// The built-in table of baseline exposure values (EV) by camera maker, model
// and ISO speed, built once at start and only read afterwards, and the
// baseline exposure of a raw file: its DNG value, or the table value
// corrected with camera-specific data of the file.
#include <QHash>
#include <QString>
#include <array>

#include "exif/exif_entry.h"

class Corvid;

struct ble_item {
  qint32 mode = 0;             // which file-specific correction is added
  QHash<qint32, float> byIso;  // ISO speed -> EV
};

// Maker index -> lower-case model name (or "*") -> entry.
using baseline_exp_table_t = QHash<quint32, QHash<QString, ble_item>>;

// The 56 ISO speeds of the table, ascending.
constexpr int baselineIsoCount = 56;
extern const std::array<qint32, baselineIsoCount> iso_list;

// One camera of the built-in list: EV at each speed of iso_list.
struct baseline_row_t {
  qint32 makerIndex;
  const char* model;  // normalised model name, or "*" for the maker's other models
  qint32 mode;
  std::array<float, baselineIsoCount> values;
};
extern const baseline_row_t* const baseline_list;
extern const int baseline_list_count;

// Computed value when the table knows nothing of the camera.
constexpr float BLE_no_entry = -906.0f;

const baseline_exp_table_t& baselineExpTable();

// Builds the table from the built-in list; call once, before other threads
// read it.
void initBaselineExpTable();
// A table from the given rows; a later row with the same maker and
// lower-case model replaces an earlier one.
baseline_exp_table_t buildBaselineExpTable(const baseline_row_t* rows, int count);

// The ISO speed of the list nearest in ratio (the lower of two equally near
// ones), for speeds from 28.8 to 450560; other speeds unchanged.
int round_iso(int iso);

// The baseline exposure of a file with the tags its EXIF callback reported;
// magnitudes below 0.03 become 0.
float calcBaselineExp(Corvid* raw, const EXIF_Table& exif);
float calcBaselineExp(Corvid* raw, const EXIF_Table& exif, const baseline_exp_table_t& table);
// The same before that rounding; -906 when the table has no entry.
float unroundedBaselineExp(Corvid* raw, const EXIF_Table& exif);
float unroundedBaselineExp(Corvid* raw, const EXIF_Table& exif, const baseline_exp_table_t& table);
