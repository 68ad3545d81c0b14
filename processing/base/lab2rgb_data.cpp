/*
 * Copies a record of the shared table and sets the gamma flag in the copy only, so the table
 * itself stays unchanged.
 */
#include "processing/base/lab2rgb_data.h"

LAB2RGB_data_t LAB2RGB_data_t::getLabAndFloatConversionData(int index, bool colorManaged, bool forThumbnails) {
  const int clamped = qBound(0, index, 3);
  const int entry = colorManaged || !forThumbnails ? clamped : 0;
  LAB2RGB_data_t record = xyz2rgb_data_table[entry];
  record.useGammaTable = !colorManaged || forThumbnails;
  return record;
}
