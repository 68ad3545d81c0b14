#pragma once
// The built-in camera ICC profiles: make, model, output colour-space index
// and the file name of the profile among the ":/cameraicc/" resources.
#include <cstddef>

struct camera_icc_row_t {
  const char* make;
  const char* model;
  int colorSpace;
  const char* file;  // empty: no profile named
};

extern const camera_icc_row_t cameraICCTable[];
extern const size_t cameraICCTableCount;
