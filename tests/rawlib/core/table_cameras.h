#pragma once
// The cameras the colour rows are made for, as their files name them
// (generated into camera_table_cameras.inc).
namespace kmo::test {

// A camera as its files name it (EXIF make and model, the model ID of the
// maker notes, 0 when none), the colour row its files reach (maker 0: none
// of its own) and the name of that row's camera, or of the body itself.
struct table_camera_t {
  const char* make;
  const char* model;
  unsigned long long model_id;
  int maker;
  const char* prefix;
  const char* title;
};
#include "tests/rawlib/core/camera_table_cameras.inc"

}  // namespace kmo::test
