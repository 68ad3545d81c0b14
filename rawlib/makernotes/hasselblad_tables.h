#pragma once
// Constant tables of the Hasselblad model names: raw file kinds, accessory
// names, the sensors by sensor and coating code, and the raw sizes.

extern const char* const corvid_hassy_raw_kinds[];
extern const unsigned corvid_hassy_raw_kind_count;

extern const char* const corvid_hassy_accessories[];
extern const int corvid_hassy_accessory_count;

struct corvid_hassy_sensor_row_t {
  int sensor_code;
  int coating, coating2;   // the coating codes of the row (equal when one)
  const char* sensor;      // sensor suffix of the model
  const char* normalized;  // name of the colour matrix
};
extern const corvid_hassy_sensor_row_t corvid_hassy_sensor_rows[];
extern const int corvid_hassy_sensor_row_count;

// The sensor a raw size names, first match: 16, 22, 20 (20c), 31, 39, 40, 50,
// 5015 (50c), 60, 80, 10017 and 10020 (100c of sensor 17 and 20); 0 none.
int corvid_hassy_size_kind(unsigned width, unsigned height);
// True for raw sizes that include the sensor's masked borders.
bool corvid_hassy_uncropped(unsigned width, unsigned height);

// The sensors that a raw size names whatever the body: the size kind of
// corvid_hassy_size_kind, the sensor suffix, the colour-matrix name (null:
// none) and the sensor and coating codes set when the maker notes gave none
// (0: none).
struct corvid_hassy_size_sensor_t {
  int kind;
  const char* sensor;
  const char* normalized;
  int sensor_code, coating;
};
extern const corvid_hassy_size_sensor_t corvid_hassy_size_sensors[];
extern const int corvid_hassy_size_sensor_count;
