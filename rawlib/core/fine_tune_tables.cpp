// Constant tables of the fine-tuning steps.
#include "rawlib/core/fine_tune_tables.h"

// Pentax crops by visible width and model ID, in order; stop ends the scan.
const corvid_pentax_crop_t kPentaxCrops[] = {
    {4352, 77420, -1, -1, 4309, -1, -1, 0x16161616, false, false},
    {4352, 77310, -1, -1, 4309, -1, -1, 0x16161616, false, false},
    {-4959, 77680, -1, -1, 4950, -1, 10, 0x16161616, false, false},
    {-4959, 77681, -1, -1, 4950, -1, 10, 0x16161616, false, false},
    {-4959, 77430, -1, -1, 4950, -1, 10, 0x16161616, false, false},
    {6080, 77980, -1, -1, 6040, -1, 4, 0, true, false},
    {6080, 78520, -1, 4024, 6024, 28, 56, 0, true, false},
    {6080, 78370, -1, 4016, 6020, 32, 60, 0, false, false},
    {6304, 78420, -1, 4160, 6224, 34, 26, 0, true, false},
    {4736, 77240, -1, 3122, 4684, 2, -1, 0x16161616, true, false},
    {6304, 78550, -1, 4160, 6224, 34, 26, 0, false, false},
    {0, 78550, -1, -1, -1, -1, -1, 0, false, true},
    {6080, 77760, -1, -1, 6040, -1, 4, 0, false, false},
    {7424, 77320, -1, 5502, 7328, 29, 48, 0x61616161, false, false},
    {6112, 78380, 28, -1, 6028, 28, 54, 0, false, false},
};
// The header declares the array without a size, so users need this count, which follows the table
// as rows are added. Row order matters: the row for 78550 at width 6304 does not stop the scan, so
// the any-width row after it can still add the monochrome flag.
const int kPentaxCropCount = sizeof kPentaxCrops / sizeof kPentaxCrops[0];

// Rows are sorted by raw width, then raw height, and the dimensions must agree with the
// declaration in the header. The last two columns are signed changes: the 3170 by 2103 row has a
// left margin of 18, a top margin of 0, a width change of -42 and a height change of +20.
const short kPanasonicSizes[24][6] = {
    {3130, 1743, 4, 0, -6, 0},      {3130, 2055, 4, 0, -6, 0},    {3130, 2319, 4, 0, -6, 0},
    {3170, 2103, 18, 0, -42, 20},   {3170, 2367, 18, 13, -42, -21}, {3177, 2367, 0, 0, -1, 0},
    {3304, 2458, 0, 0, -1, 0},      {3330, 2463, 9, 0, -5, 0},    {3330, 2479, 9, 0, -17, 4},
    {3370, 1899, 15, 0, -44, 20},   {3370, 2235, 15, 0, -44, 20}, {3370, 2511, 15, 10, -44, -21},
    {3690, 2751, 3, 0, -8, -3},     {3710, 2751, 0, 0, -3, 0},    {3724, 2450, 0, 0, 0, -2},
    {3770, 2487, 17, 0, -44, 19},   {3770, 2799, 17, 15, -44, -19}, {3880, 2170, 6, 0, -6, 0},
    {4060, 3018, 0, 0, 0, -2},      {4290, 2391, 3, 0, -8, -1},   {4330, 2439, 17, 15, -44, -19},
    {4508, 2962, 0, 0, -3, -4},     {4508, 3330, 0, 0, -3, -6},   {10480, 7794, 0, 0, -2, 0},
};

// Nikon width trims by model: exact names, then prefixes.
const corvid_nikon_trim_t kNikonTrims[] = {
    {"D40X", false, -4, -3, -1}, {"D60", false, -4, -3, -1},   {"D80", false, -4, -3, -1},
    {"D3000", false, -4, -3, -1}, {"D3", false, -4, 0, 2},     {"D3S", false, -4, 0, 2},
    {"D700", false, -4, 0, 2},   {"D3100", false, -28, 0, 6},  {"D5000", false, -42, 0, -1},
    {"D90", false, -42, 0, -1},  {"D5100", false, -44, 0, -1}, {"D7000", false, -44, 0, -1},
    {"COOLPIX A", false, -44, 0, -1}, {"D3200", false, -46, 0, -1}, {"D600", false, -46, 0, -1},
    {"D610", false, -46, 0, -1}, {"D800", true, -46, 0, -1},   {"D4", false, -52, 0, 2},
    {"Df", false, -52, 0, 2},    {"D500", false, 0, 0, -1},
};
// Taken from the array itself, so a new row needs no other edit. D800 is the one row with the
// prefix flag and thus covers longer names such as D800E. D3 has to be exact, because D3S, D3000,
// D3100 and D3200 have trims of their own.
const int kNikonTrimCount = sizeof kNikonTrims / sizeof kNikonTrims[0];
