#include "processing/baseline_exposure.h"

#include <array>

namespace {

constexpr int isoCount = 56;

struct baseline_row_t {
  qint32 makerIndex;
  const char* model;
  qint32 mode;
  std::array<float, isoCount> values;
};

constexpr std::array<qint32, isoCount> iso_list = {
    32,    35,    40,    50,    64,    70,    80,     100,    125,    140,    160,    200,    250,    280,
    320,   400,   500,   560,   640,   800,   1000,   1100,   1250,   1600,   2000,   2200,   2500,   3200,
    4000,  4500,  5000,  6400,  8000,  9000,  10000,  12800,  16000,  18000,  20000,  25600,  32000,  36000,
    40000, 51200, 64000, 72000, 80000, 102400, 128000, 144000, 160000, 204800, 256000, 288000, 320000, 409600};

// The camera rows come with the raw processing pipeline.
const baseline_row_t* const baseline_list = nullptr;
constexpr int baseline_rows = 0;

baseline_exp_table_t& table() {
  static baseline_exp_table_t t;
  return t;
}

}  // namespace

const baseline_exp_table_t& baselineExpTable() { return table(); }

void initBaselineExpTable() {
  for (int r = 0; r < baseline_rows; ++r) {
    const baseline_row_t& row = baseline_list[r];
    ble_item item;
    item.mode = row.mode;
    for (int i = 0; i < isoCount; ++i) item.byIso.insert(iso_list[i], row.values[i]);
    table()[static_cast<quint32>(row.makerIndex)][QString::fromLatin1(row.model).toLower()] = item;
  }
}
