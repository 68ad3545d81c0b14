#pragma once
// Constant tables of identification: the built-in headerless file-size
// rows, the Canon raw-size rows and the Raspberry Pi trailer distances.
#include <cstddef>

#include "rawlib/core/corvid_types.h"

// Headerless formats recognised by their exact file size. Rows whose
// geometry is not known keep raw width and height 0: they name the camera
// but are never taken (such files open as not raw).
extern const corvid_custom_camera_t kFileSizeCameras[];
extern const size_t kFileSizeCamerasCount;

// Canon frames without a size key, by raw width and height: margins, the
// cuts at the right and bottom, four masked-area values and a CFA byte.
struct canon_size_row_t {
  unsigned short raw_width, raw_height, left_margin, top_margin, right_cut, bottom_cut;
  unsigned short masked[4];
  unsigned short cfa;
};
extern const canon_size_row_t kCanonSizes[];
extern const size_t kCanonSizesCount;

// Sigma X3F frames by make, model and raw size.
struct foveon_size_row_t {
  const char* make;
  const char* model;
  unsigned short raw_width, raw_height, left_margin, top_margin, width, height;
  unsigned white;
};
extern const foveon_size_row_t kFoveonSizes[];
extern const size_t kFoveonSizesCount;
