#pragma once
// Fujifilm fixed tables: RAF white-balance tags, the preset orders and
// colour temperatures of the camera's own white-balance table, and where
// that table lies in the raw-data layout block of each layout version and
// camera model.
#include "rawlib/makernotes/canon_wb_tables.h"

// RAF directory tag of a white-balance preset and its standard index.
struct fuji_wb_tag_t {
  unsigned short tag;
  int index;
};
extern const fuji_wb_tag_t kFujiWbTags[10];

// Standard indices of the six presets stored one after another in the
// camera's table.
extern const corvid_index_table_t Fuji_wb_list1;
// Pairs of standard index and camera code, 22 entries.
extern const corvid_index_table_t Fuji_wb_list2;
// Kelvin of the 31 rows of the colour-temperature table.
extern const corvid_index_table_t FujiCCT_K;

// Position of the camera's white-balance table inside the layout block.
// With `if_valid` the positions are taken only when the data there pass
// the validity test, the second one being tried after the first.
struct fuji_wb_position_t {
  const char* model;  // null: any model
  int first, second;  // second 0: none
  bool if_valid;
};
// By layout version; null when the version is not listed (the model
// table decides). A listed version whose models do not match gives a
// position of 0 (none).
struct fuji_wb_version_row_t {
  unsigned short version;
  fuji_wb_position_t position;
};
extern const fuji_wb_version_row_t kFujiWbVersions[];
extern const unsigned kFujiWbVersionsCount;
// By camera model (exact match); every position is taken if valid.
extern const fuji_wb_position_t kFujiWbModels[];
extern const unsigned kFujiWbModelsCount;
// Positions that a firmware text decides (taken without the validity test).
struct fuji_wb_firmware_row_t {
  const char* model;
  const char* firmware;
  int position;
};
extern const fuji_wb_firmware_row_t kFujiWbFirmware[];
extern const unsigned kFujiWbFirmwareCount;
// Models whose layout block has the newer arrangement.
extern const char* const kFujiNewerLayoutModels[];
extern const unsigned kFujiNewerLayoutModelsCount;
