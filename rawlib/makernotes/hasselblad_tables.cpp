// Constant tables of the Hasselblad model names.
#include "rawlib/makernotes/hasselblad_tables.h"

#include <cstddef>

// Holds the fixed lists behind the Hasselblad model names and two lookups over raw dimensions. A
// width and height go through corvid_hassy_size_kind, which tests small per-sensor size lists in a
// fixed order and returns the first kind that fits. That kind is the key of the rows in
// corvid_hassy_size_sensors, while corvid_hassy_sensor_rows is keyed by sensor and coating code
// instead. The data is constant, so the lookups keep no state between calls.
const char* const corvid_hassy_raw_kinds[] = {"Unknown", "-3FR", "-FFF", "Imacon", "hDNG", "aDNG", "a(hDNG)"};
// The count is taken here because the header declares the array without a bound, so sizeof works
// only beside the definition.
const unsigned corvid_hassy_raw_kind_count = sizeof(corvid_hassy_raw_kinds) / sizeof(corvid_hassy_raw_kinds[0]);

// Longer names stand before the shorter ones they begin with, such as "200 (Mod)" before "200", so
// a first-match prefix search meets the specific name first.
const char* const corvid_hassy_accessories[] = {
    "ELD", "ELX", "Winder CW", "CW", "Pinhole", "Flash Sync", "SWC", "200 (Mod)", "200", "500 Mech.",
    "500", "H Series", "H-Series", "H1", "H2", "Black Box", "LENSCONTROL S", "LENSCTRL S", "Generic"};
const int corvid_hassy_accessory_count = (int)(sizeof(corvid_hassy_accessories) / sizeof(corvid_hassy_accessories[0]));

// The suffix alone does not identify a row: "-100c" serves sensors 17 and 20, and "-39" has an
// uncoated and a coated row.
const corvid_hassy_sensor_row_t corvid_hassy_sensor_rows[] = {
    {4, 0, 1, "-16", "16-Uncoated"},    {6, 0, 1, "-22", "22-Uncoated"},
    {8, 1, 1, "-31", "31-Uncoated"},    {9, 0, 1, "-39", "39-Uncoated"},
    {9, 4, 4, "-39", "39-Coated"},      {11, 5, 5, "-50", "50-Coated5"},
    {11, 4, 4, "-50", "50-Coated"},     {12, 4, 4, "-60", "60-Coated"},
    {13, 5, 5, "-40", "40-Coated5"},    {13, 4, 4, "-40", "40-Coated"},
    {15, 5, 5, "-50c", "50-15-Coated5"}, {17, 5, 5, "-100c", "100-17-Coated5"},
    {20, 6, 6, "-100c", "100-20-Coated6"}};
const int corvid_hassy_sensor_row_count = (int)(sizeof(corvid_hassy_sensor_rows) / sizeof(corvid_hassy_sensor_rows[0]));

namespace {

struct wh_t {
  unsigned w, h;
};

// Taking the array by reference lets N follow the list, so a size can be added without touching a
// count.
template <size_t N>
bool any_of(const wh_t (&sizes)[N], unsigned w, unsigned h) {
  for (const wh_t& s : sizes)
    if (s.w == w && s.h == h) return true;
  return false;
}

const wh_t k16[] = {{4080, 4080}, {4088, 4088}, {4096, 4096}};
const wh_t k22[] = {{4080, 5440}, {4088, 5448}, {4096, 5456}};
const wh_t k31[] = {{6496, 4872}, {6504, 4880}, {6542, 4916}};
const wh_t k39[] = {{7212, 5412}, {7216, 5412}, {7224, 5420}, {7262, 5456}};
const wh_t k40[] = {{7304, 5478}, {7312, 5486}, {7410, 5586}};
const wh_t k50[] = {{8176, 6132}, {8184, 6140}, {8282, 6240}};
const wh_t k50c[] = {{8272, 6200}, {8280, 6208}, {8374, 6304}, {8384, 6304}};
const wh_t k60[] = {{8956, 6708}, {8964, 6716}, {9044, 6732}};
const wh_t k100_17[] = {{11600, 8700}, {11608, 8708}, {12000, 8816}};
const wh_t k100_20[] = {{11656, 8742}, {11664, 8750}, {11904, 8842}};
// Holds the largest size of each kind list above, both 50c widths included, plus the single sizes
// of kinds 20 and 80. A new full size has to be entered here too.
const wh_t kUncropped[] = {{4096, 4096}, {4096, 5456}, {5568, 3648}, {6542, 4916}, {7262, 5456},
                              {7410, 5586}, {8282, 6240}, {8374, 6304}, {8384, 6304}, {9044, 6732},
                              {10320, 7752}, {11904, 8842}, {12000, 8816}};

}  // namespace

int corvid_hassy_size_kind(unsigned w, unsigned h) {
  // Widened before multiplying, since the product of two large unsigned values would wrap in 32
  // bits.
  const unsigned long long pixels = (unsigned long long)w * h;
  const bool eighty = pixels >= 80000640ULL && pixels <= 84159999ULL;
  // Width 4090 counts as kind 16 at whatever height.
  if (any_of(k16, w, h) || w == 4090) return 16;
  if (any_of(k22, w, h)) return 22;
  if (w == 5568 && h == 3648) return 20;
  if (any_of(k31, w, h)) return 31;
  // The range runs from 7212 x 5412 = 39031344 to one pixel below 7304 x 5478, the smallest size
  // of kind 40. An unlisted 7230 x 5420 = 39186600 therefore still gives 39.
  if (any_of(k39, w, h) || (pixels >= 39031344ULL && pixels <= 40011311ULL)) return 39;
  if (any_of(k40, w, h)) return 40;
  if (any_of(k50, w, h)) return 50;
  if (any_of(k50c, w, h)) return 5015;
  if (any_of(k60, w, h)) return 60;
  if (w == 10320 && h == 7752) return 80;
  if (!eighty && any_of(k100_17, w, h)) return 10017;
  if (!eighty && any_of(k100_20, w, h)) return 10020;
  return eighty ? 80 : 0;
}

bool corvid_hassy_uncropped(unsigned w, unsigned h) { return w == 4090 || any_of(kUncropped, w, h); }

// Kinds 39, 40, 50 and 5015 have no row, so a search for them must be ready to find nothing. For
// 39, 40 and 50 the sensor rows list two coatings, which the size cannot tell apart.
const corvid_hassy_size_sensor_t corvid_hassy_size_sensors[] = {
    {16, "-16", "16-Uncoated", 4, 0},       {22, "-22", "22-Uncoated", 6, 0},
    {20, "-20c", nullptr, 0, 0},            {31, "-31", "31-Uncoated", 8, 0},
    {60, "-60", "60-Coated", 12, 4},        {80, "-80", "80-Coated", 0, 0},
    {10017, "-100c", "100-17-Coated5", 17, 5}, {10020, "-100c", "100-20-Coated6", 20, 6},
};
const int corvid_hassy_size_sensor_count = int(sizeof corvid_hassy_size_sensors / sizeof corvid_hassy_size_sensors[0]);
