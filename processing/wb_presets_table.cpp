/*
 * Holds the preset rows and appends them to a map by maker and lower-case model; lookups need
 * lower-case keys, and appending the same rows twice duplicates entries.
 */
#include "processing/wb_presets_table.h"

namespace {

// The preset rows whose values are known, grouped by camera.
const wbdata_row_t wbdata_rows[] = {
    {8, "PowerShot A630", 1, {1.83142f, 1.0f, 1.24567f, 1.0f}},
    {8, "PowerShot S3 IS", 3, {1.0f, 1.19224f, 4.54695f, 1.19224f}},
    {60, "SD1 Merril", 1, {3.99687f, 1.67457f, 1.0f, 0.0f}},
    {63, "ZV-E10", 8500, {3.32422f, 1.0f, 1.42578f, 1.0f}},
};

}  // namespace

const wbdata_row_t* const wbdata = wbdata_rows;
const int wbdata_count = sizeof wbdata_rows / sizeof wbdata_rows[0];

void appendWbPresets(const wbdata_row_t* rows, int count, wb_presets_t& presets) {
  for (int i = 0; i < count; ++i) {
    const wbdata_row_t& row = rows[i];
    wb_item_t entry;
    entry.code = row.code;
    const float* m = row.multipliers;
    // The SD1 Merril row ends in 0, so its entry becomes 3.99687, 1.67457, 1, 1.67457.
    entry.multipliers = {m[0], m[1], m[2], m[3] > 0.0001f ? m[3] : m[1]};
    presets[row.makerIndex][QString::fromLatin1(row.model).toLower()].append(entry);
  }
}
