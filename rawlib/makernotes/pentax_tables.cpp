// Constant tables of the Pentax maker note.
#include "rawlib/makernotes/pentax_tables.h"

// Three runs of codes share this table: 3 to 45 climb in steps of about a third of a stop, 50 to
// 3200 stand for themselves, and 258 to 278 climb in half stops. Each code occurs once, but an ISO
// may occur several times: 100 comes from codes 6, 100 and 260. The runs are not in ascending
// order overall, since 3200 is followed by 258, so a binary search over the whole table would miss
// entries.
const pentax_iso_code_t pentax_iso_codes[] = {
    {3, 50},        {4, 64},        {5, 80},         {6, 100},        {7, 125},
    {8, 160},       {9, 200},       {10, 250},       {11, 320},       {12, 400},
    {13, 500},      {14, 640},      {15, 800},       {16, 1000},      {17, 1250},
    {18, 1600},     {19, 2000},     {20, 2500},      {21, 3200},      {22, 4000},
    {23, 5000},     {24, 6400},     {25, 8000},      {26, 10000},     {27, 12800},
    {28, 16000},    {29, 20000},    {30, 25600},     {31, 32000},     {32, 40000},
    {33, 51200},    {34, 64000},    {35, 80000},     {36, 102400},    {37, 128000},
    {38, 160000},   {39, 204800},   {40, 258000},    {41, 325000},    {42, 409600},
    {43, 516000},   {44, 650000},   {45, 819200},    {50, 50},        {100, 100},
    {200, 200},     {400, 400},     {800, 800},      {1600, 1600},    {3200, 3200},
    {258, 50},      {259, 70},      {260, 100},      {261, 140},      {262, 200},
    {263, 280},     {264, 400},     {265, 560},      {266, 800},      {267, 1100},
    {268, 1600},    {269, 2200},    {270, 3200},     {271, 4500},     {272, 6400},
    {273, 9000},    {274, 12800},   {275, 18000},    {276, 25600},    {277, 36000},
    {278, 51200},
};
// Taken here because the header declares the array without a bound, so sizeof cannot be applied to
// it elsewhere.
const size_t pentax_iso_code_count = sizeof pentax_iso_codes / sizeof pentax_iso_codes[0];

const int Pentax_wb_list1[8] = {1, 11, 10, 3, 12, 13, 14, 4};
// The first eight entries equal Pentax_wb_list1, position by position; a change to one list
// normally belongs in both.
const int Pentax_wb_list2[9] = {1, 11, 10, 3, 12, 13, 14, 4, 16};

namespace {

// No model ID stands in two of these lists, so at most one row of pentax_body_classes matches a
// body.
const unsigned kClass1[] = {
    76180, 76450, 76570, 76640, 76642, 76670, 76672, 76700, 76701, 76706, 76830, 76832,
    77010, 77012, 77050, 77170, 77171, 77240, 77310, 77420, 77430, 77560, 77650, 77680,
    77681, 77750, 77760, 77770, 77850, 77860, 77980, 78370, 78380, 78420, 78520, 78550};
const unsigned kClass2[] = {77970, 78400};
const unsigned kClass9[] = {77320, 77840};
const unsigned kClass6[] = {77540, 77670};
const unsigned kClass7[] = {77690, 77870};
// Kept apart from kClass7 because its row gives mount 43 instead of 34 and also sets the lens
// mount and focal type.
const unsigned kClass7Zoom[] = {77700};
const unsigned kFixedLens[] = {78350, 78490};

// Binds only to a real array, so each row's count follows its list when IDs are added; passing a
// pointer fails to compile.
template <size_t N>
constexpr size_t n(const unsigned (&)[N]) { return N; }

}  // namespace

// For example, 77700 gets body format 7, mount 43, lens mount 43 and focal type 2, while its lens
// format of 0 leaves that field alone.
const pentax_body_class_t pentax_body_classes[] = {
    {kClass1, n(kClass1), 1, 33, 0, 0, 0},
    {kClass2, n(kClass2), 2, 33, 0, 0, 0},
    {kClass9, n(kClass9), 9, 32, 0, 0, 0},
    {kClass6, n(kClass6), 6, 34, 0, 0, 0},
    {kClass7, n(kClass7), 7, 34, 0, 0, 0},
    {kClass7Zoom, n(kClass7Zoom), 7, 43, 0, 43, 2},
    {kFixedLens, n(kFixedLens), 1, 43, 1, 43, 1},
};
const size_t pentax_body_class_count = sizeof pentax_body_classes / sizeof pentax_body_classes[0];
