#pragma once
// The processor's built-in camera colour matrices, searched from the first
// row by maker index and whole normalised model.
#include <cstddef>
#include <cstdint>

struct camera_color_row_t {
  int32_t makerIndex;  // the raw library's maker numbering
  const char* model;   // normalised model, whole name; empty matches every model of the maker
  int32_t black;       // not used by the processor
  int32_t maximum;     // not used by the processor
  int32_t coeffs[12];  // XYZ to camera x 10000: four camera colours by X, Y, Z; unused rows 0
};

extern const camera_color_row_t cameraColorTable[];
extern const size_t cameraColorTableCount;

// The first row of the maker whose model is empty or equal to `model`
// without regard to case; null when none.
const camera_color_row_t* findCameraColorRow(int makerIndex, const char* model);
// The same over other rows, for tests.
const camera_color_row_t* findCameraColorRow(const camera_color_row_t* rows, size_t count, int makerIndex,
                                             const char* model);
