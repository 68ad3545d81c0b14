#include "processing/camera_color_table.h"

#include <strings.h>

const camera_color_row_t* findCameraColorRow(const camera_color_row_t* rows, size_t count, int makerIndex,
                                             const char* model) {
  for (size_t i = 0; i < count; ++i) {
    const camera_color_row_t& row = rows[i];
    if (row.makerIndex != makerIndex) continue;
    if (!row.model[0] || (model && !strcasecmp(row.model, model))) return &row;
  }
  return nullptr;
}

const camera_color_row_t* findCameraColorRow(int makerIndex, const char* model) {
  return findCameraColorRow(cameraColorTable, cameraColorTableCount, makerIndex, model);
}
