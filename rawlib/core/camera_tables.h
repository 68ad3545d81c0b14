#pragma once
// The library's camera tables: the maker table, the colour-matrix rows
// looked up by maker index and normalised model (the raw processor's table
// reads them too), and the list of supported camera names.
// camera_tables_data.cpp holds them and camera_makers.h the maker indexes,
// both written by tools/generators/gen_camera_tables.py.
#include <cstddef>
#include <cstdint>

#include "rawlib/core/camera_makers.h"

// The maker table: name search takes the first row whose name occurs in the
// make, index lookup the first row with the index.
struct corvid_maker_row_t {
  int index;
  const char* name;
};

extern const corvid_maker_row_t kMakerTable[];
extern const size_t kMakerTableCount;

struct adobe_coeff_row_t {
  int32_t maker_index;
  const char* prefix;  // model prefix; empty matches every model of the maker
  int32_t black;       // > 0 sets the black level; < 0 only when none was measured
  int32_t white;       // non-zero sets the white level
  int32_t trans[12];   // camera-to-XYZ x 10000, 4 rows of 3
};

extern const adobe_coeff_row_t kColourMatrixRows[];
extern const size_t kColourMatrixRowCount;

// The first row of the maker whose prefix begins the normalised model
// (compared without regard to case), or null: the row adobe_coeff applies.
const adobe_coeff_row_t* find_adobe_coeff_row(unsigned maker_index, const char* model);

// Display names "maker model", sorted; null-terminated.
extern const char* const kCameraList[];
extern const size_t kCameraListCount;
