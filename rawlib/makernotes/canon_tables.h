#pragma once
// Canon body classes by model ID and the byte offsets of the
// camera-information record per model.
#include <cstddef>
#include <cstdint>

// Body classes: format (1 APS-C, 2 full frame, 4 APS-H) and mount
// (3 EF-M, 4 EF-S, 5 EF, 6 RF); a lens pair of 0/0 leaves the lens alone.
struct canon_body_class_t {
  const uint32_t* ids;
  size_t count;
  unsigned short body_format, body_mount, lens_format, lens_mount;
};
extern const canon_body_class_t canon_body_classes[];
extern const size_t canon_body_class_count;

// One row of the camera-information offsets. `firmware` is the position of
// the version text that selects the row (kCanonFwAny: no version needed;
// kCanonFwNone: the row of a model whose version text was not found).
// An offset of -1 means the value is not taken.
enum { kCanonFwAny = -1, kCanonFwNone = -2 };
struct canon_info_row_t {
  uint32_t id;
  int firmware;
  short lens_id, min_focal, max_focal, cur_focal, orientation, htp, alo, focal_type, lens_name;
};
extern const canon_info_row_t canon_info_rows[];
extern const size_t canon_info_row_count;
