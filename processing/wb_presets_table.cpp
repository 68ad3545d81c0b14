#include "processing/wb_presets_table.h"

// No preset rows are compiled in: cameras get only the presets their raw
// files carry.
const wbdata_row_t* const wbdata = nullptr;
const int wbdata_count = 0;

void appendWbPresets(const wbdata_row_t* rows, int count, wb_presets_t& presets) {
  for (int i = 0; i < count; ++i) {
    const wbdata_row_t& row = rows[i];
    wb_item_t entry;
    entry.code = row.code;
    const float* m = row.multipliers;
    entry.multipliers = {m[0], m[1], m[2], m[3] > 0.0001f ? m[3] : m[1]};
    presets[row.makerIndex][QString::fromLatin1(row.model).toLower()].append(entry);
  }
}
