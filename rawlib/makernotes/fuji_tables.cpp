// Fujifilm fixed tables, as constant data.
#include "rawlib/makernotes/fuji_tables.h"

namespace {

const int kWbList1[] = {9, 11, 12, 13, 14, 3};
const int kWbList2[] = {82, 0, 83, 6, 9, 1, 11, 8, 12, 10, 13, 11, 14, 12, 3, 2, 65, 35, 17, 82, 21, 83};
const int kCctK[] = {2500, 2550, 2650, 2700, 2800, 2850, 2950, 3000, 3100, 3200, 3300,
                     3400, 3600, 3700, 3800, 4000, 4200, 4300, 4500, 4800, 5000, 5300,
                     5600, 5900, 6300, 6700, 7100, 7700, 8300, 9100, 10000};

template <unsigned N>
constexpr corvid_index_table_t table(const int (&t)[N]) {
  return corvid_index_table_t{t, N};
}

}  // namespace

const fuji_wb_tag_t kFujiWbTags[10] = {
    {0x2000, 82}, {0x2100, 9},  {0x2200, 11}, {0x2300, 12}, {0x2301, 13},
    {0x2302, 14}, {0x2310, 15}, {0x2311, 16}, {0x2400, 3},  {0x2410, 4},
};

const corvid_index_table_t Fuji_wb_list1 = table(kWbList1);
const corvid_index_table_t Fuji_wb_list2 = table(kWbList2);
const corvid_index_table_t FujiCCT_K = table(kCctK);

const fuji_wb_version_row_t kFujiWbVersions[] = {
    {326, {nullptr, 5136, 0, false}},     {329, {nullptr, 5136, 0, false}},
    {585, {nullptr, 5136, 0, false}},     {333, {nullptr, 5236, 0, false}},
    {334, {nullptr, 5236, 0, false}},     {335, {nullptr, 5248, 0, false}},
    {591, {nullptr, 5248, 0, false}},     {605, {nullptr, 5248, 0, false}},
    {861, {nullptr, 5248, 0, false}},     {336, {nullptr, 5140, 0, false}},
    {337, {nullptr, 5296, 0, false}},     {593, {nullptr, 5296, 0, false}},
    {849, {nullptr, 5296, 0, false}},     {1105, {nullptr, 5296, 0, false}},
    {1361, {nullptr, 5296, 0, false}},    {338, {nullptr, 5188, 0, false}},
    {339, {nullptr, 5188, 0, false}},     {340, {nullptr, 6180, 0, false}},
    {341, {nullptr, 6068, 0, false}},     {597, {nullptr, 4956, 0, false}},
    {1109, {nullptr, 4956, 0, false}},    {600, {nullptr, 5084, 0, false}},
    {603, {nullptr, 5084, 0, false}},     {601, {nullptr, 4976, 0, false}},
    {602, {nullptr, 5156, 0, false}},     {1114, {nullptr, 5156, 0, false}},
    {604, {nullptr, 5148, 0, false}},     {606, {nullptr, 8212, 0, false}},
    {607, {"X-T30", 8376, 8392, true}},   {607, {"GFX 50R", 5156, 0, false}},
    {607, {"GFX 100", 8420, 0, false}},   {608, {"X-Pro3", 8424, 0, false}},
    {608, {"GFX 100S", 8456, 0, false}},  {608, {"GFX100S", 8456, 0, false}},
    {609, {"X100V", 8312, 0, false}},     {609, {"GFX 50S II", 8524, 0, false}},
    {609, {"GFX50S II", 8524, 0, false}}, {610, {nullptr, 8648, 8652, true}},
    {611, {nullptr, 2880, 0, false}},     {612, {"X-S10", 8670, 0, false}},
    {612, {"X-H2", 2878, 0, false}},      {613, {"X-T5", 3186, 0, false}},
    {613, {"X-S20", 3186, 0, false}},     {613, {nullptr, 8652, 0, false}},
    {614, {"X-T5", 3186, 0, false}},      {614, {"X-S20", 3186, 0, false}},
    {614, {nullptr, 8652, 0, false}},     {615, {nullptr, 3246, 0, false}},
    {853, {nullptr, 6208, 0, false}},     {872, {nullptr, 3258, 0, false}},
    {873, {nullptr, 3162, 0, false}},     {874, {nullptr, 3274, 0, false}},
    {0x4500, {nullptr, 5036, 0, false}},
};
const unsigned kFujiWbVersionsCount = sizeof kFujiWbVersions / sizeof kFujiWbVersions[0];

const fuji_wb_position_t kFujiWbModels[] = {
    {"X-Pro2", 4956, 0, true},
    {"X100F", 4976, 0, true},
    {"X-E1", 5036, 0, true},
    {"X-T2", 5084, 0, true},
    {"X-T20", 5084, 0, true},
    {"X20", 5136, 0, true},
    {"X100S", 5136, 0, true},
    {"XQ1", 5140, 0, true},
    {"XQ2", 5140, 0, true},
    {"X-E3", 5148, 0, true},
    {"GFX 50S", 5156, 0, true},
    {"GFX 50R", 5156, 0, true},
    {"GFX 50S II", 8524, 0, true},
    {"GFX50S II", 8524, 0, true},
    {"X30", 5188, 0, true},
    {"X100T", 5188, 0, true},
    {"X-M1", 5236, 0, true},
    {"X-A1", 5236, 0, true},
    {"X-A2", 5236, 0, true},
    {"X-E2", 5248, 0, true},
    {"X-H1", 5248, 0, true},
    {"X-T1", 5296, 0, true},
    {"X70", 6068, 0, true},
    {"X-T10", 6180, 0, true},
    {"X-E2S", 6208, 0, true},
    {"X-T3", 8212, 0, true},
    {"X100VI", 3162, 0, true},
    {"X100V", 8312, 0, true},
    {"X-T30", 8376, 8392, true},
    {"GFX 100", 8420, 0, true},
    {"X-Pro3", 8424, 0, true},
    {"GFX100S", 8456, 0, true},
    {"GFX 100S", 8456, 0, true},
    {"X-T4", 8648, 8652, true},
    {"X-E4", 8652, 0, true},
    {"X-T30 II", 8652, 0, true},
    {"X-S10", 8670, 0, true},
    {"X-H2", 2878, 0, true},
    {"X-H2S", 2880, 0, true},
    {"X-T5", 3186, 0, true},
    {"X-S20", 3186, 0, true},
    {"GFX 100 II", 3246, 0, true},
    {"GFX100 II", 3246, 0, true},
    {"GFX 100S II", 3258, 0, true},
    {"GFX100S II", 3258, 0, true},
    {"X-T50", 3274, 0, true},
    {"FinePix X100", 6632, 6640, true},
    {"X-Pro1", 5028, 0, true},
    {"XF1", 5004, 0, true},
    {"X-S1", 4740, 0, true},
    {"X10", 4736, 4820, true},
};
const unsigned kFujiWbModelsCount = sizeof kFujiWbModels / sizeof kFujiWbModels[0];

const fuji_wb_firmware_row_t kFujiWbFirmware[] = {
    {"FinePix X100", "0069", 6632}, {"FinePix X100", "0100", 6640}, {"FinePix X100", "0110", 6640},
    {"X-Pro1", "0100", 5028},       {"X-Pro1", "0101", 5028},       {"X-Pro1", "0204", 5028},
    {"XF1", "0100", 5004},          {"X-S1", "0100", 4740},         {"X10", "0100", 4736},
    {"X10", "0102", 4736},          {"X10", "0103", 4820},
};
const unsigned kFujiWbFirmwareCount = sizeof kFujiWbFirmware / sizeof kFujiWbFirmware[0];

const char* const kFujiNewerLayoutModels[] = {
    "X-Pro3",     "GFX 100S II", "GFX100S II", "GFX 100S", "GFX100S", "GFX 100 II", "GFX100 II",
    "GFX 50S II", "GFX50S II",   "X100VI",     "X100V",    "X-H2",    "X-H2S",      "X-T4",
    "X-T50",      "X-T5",        "X-E4",       "X-T30 II", "X-S10"};
const unsigned kFujiNewerLayoutModelsCount = sizeof kFujiNewerLayoutModels / sizeof kFujiNewerLayoutModels[0];
