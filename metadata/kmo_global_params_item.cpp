/*
 * Shares one default settings record, built on the first call.
 */
#include "metadata/kmo_global_params_item.h"

const ExifWindowSettings& KMO_GlobalParamsItem::defaultExifSettings() {
  static const ExifWindowSettings settings;
  return settings;
}
