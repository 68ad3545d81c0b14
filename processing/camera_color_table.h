#pragma once
// The processor's built-in camera colour matrices, found by maker index and
// whole normalised model. Most are rows of the raw library's colour table
// (rawlib/core/camera_tables.h); the processor's own matrices replace or
// join them. camera_color_table_data.cpp holds both lists, written by
// tools/generators/gen_camera_tables.py with the library's table.
#include <cstddef>
#include <cstdint>

// A matrix of the processor's own.
struct camera_color_own_row_t {
  int32_t makerIndex;  // the raw library's maker numbering
  const char* model;   // normalised model, whole name
  int32_t coeffs[12];  // XYZ to camera x 10000: four camera colours by X, Y, Z; unused rows 0
};

// A model whose matrix is a row of the library's colour table.
struct camera_color_row_t {
  int32_t libraryRow;  // index in the library's table; its maker index is the model's
  const char* model;   // normalised model, whole name; null when it is the row's model
};

extern const camera_color_own_row_t cameraOwnColorRows[];
extern const size_t cameraOwnColorRowCount;
extern const camera_color_row_t cameraColorTable[];
extern const size_t cameraColorTableCount;

// The 12 coefficients of the model of the maker, its name compared without
// regard to case; null when the processor has none.
const int32_t* findCameraColorMatrix(int makerIndex, const char* model);
