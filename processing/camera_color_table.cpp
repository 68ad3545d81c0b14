/*
 * Searches the processor's own matrices first and the references into the library's table second,
 * so an own matrix wins when both know the camera. The result points into those tables and must
 * not be freed.
 */
#include "processing/camera_color_table.h"

#include <strings.h>

#include "rawlib/core/camera_tables.h"

const int32_t* findCameraColorMatrix(int makerIndex, const char* model) {
  if (!model) return nullptr;
  for (size_t i = 0; i < cameraOwnColorRowCount; ++i) {
    const camera_color_own_row_t& row = cameraOwnColorRows[i];
    if (row.makerIndex == makerIndex && !strcasecmp(row.model, model)) return row.coeffs;
  }
  for (size_t i = 0; i < cameraColorTableCount; ++i) {
    const adobe_coeff_row_t& row = kColourMatrixRows[cameraColorTable[i].libraryRow];
    const char* name = cameraColorTable[i].model ? cameraColorTable[i].model : row.prefix;
    if (row.maker_index == makerIndex && !strcasecmp(name, model)) return row.trans;
  }
  return nullptr;
}
