#pragma once
// The library's camera tables: the colour-matrix rows looked up by maker
// index and normalised model, and the list of supported camera names.
#include <cstddef>
#include <cstdint>

struct adobe_coeff_row_t {
  int32_t maker_index;
  const char* prefix;  // model prefix; empty matches every model of the maker
  int32_t black;       // > 0 sets the black level; < 0 only when none was measured
  int32_t white;       // non-zero sets the white level
  int32_t trans[12];   // camera-to-XYZ x 10000, 4 rows of 3
};

extern const adobe_coeff_row_t _adobe_coeff_table[];
extern const size_t _adobe_coeff_count;

// Display names "maker model", sorted; null-terminated.
extern const char* const _camera_list[];
extern const size_t _camera_list_count;
