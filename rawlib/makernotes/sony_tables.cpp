// Constant data of the Sony parsers.
#include "rawlib/makernotes/sony_tables.h"

#include <array>

namespace {

// Holds the constant data behind the Sony parsers: the byte substitution, the white-balance lists
// and the body table. The substitution is computed rather than typed in: a plain byte b below 249
// is enciphered as its cube modulo 249, and this function builds the inverse by storing b at the
// position of its cube. The lists translate a tag's distance from the first tag of its range into
// a preset, and sony_find_body gives setSonyBodyFeatures the row for a model ID. Nothing here
// changes at run time.
constexpr std::array<unsigned char, 256> make_sub_table() {
  std::array<unsigned char, 256> t{};
  // Bytes from 249 to 255 lie outside the modulus and stand for themselves.
  for (int b = 249; b < 256; b++) t[b] = (unsigned char)b;
  // Cubing modulo 249 = 3 * 83 never maps two values to one, because 3 shares no factor with 2 or
  // 82; so every slot below 249 is filled exactly once. For b = 7, 49 * 7 = 343 leaves 94, so
  // t[94] = 7. Zero and one map to themselves, which lets parsers test an enciphered byte for zero
  // directly.
  for (int b = 0; b < 249; b++) t[(b * b % 249) * b % 249] = (unsigned char)b;
  return t;
}
// Being constexpr, the table is computed while compiling, so no start-up order has to be
// respected.
constexpr std::array<unsigned char, 256> kSub = make_sub_table();

// Indexed by tag minus the first tag of the range, so the order is part of the format and there
// must be one entry for each tag. A value up to 255 is a row of wb_presets; a larger one is a
// colour temperature. Index 4 therefore adds a wb_cct_presets entry for 4500 instead of filling a
// preset row.
constexpr int kSr2List[] = {1, 10, 3, 4, 4500, 0, 2};
// Same scheme for the second tag range, whose first five entries match the list above. Its 3200
// entry is special: parseSonySR2 stores it as a temperature and also copies it to preset 24, a
// step tied to this list and this value.
constexpr int kSr2List1[] = {1, 10, 3, 4, 4500, 11, 14, 13, 12, 16, 8500, 6000, 3200, 2500};
// Here three consecutive tags, red, green and blue, share one entry. Distance 7 gives entry 7 / 3
// = 2, which is preset 2, and component 7 % 3 = 1, green. The values index wb_presets directly,
// without a temperature test, so each must be a valid row number.
constexpr int kSrfList[] = {1, 10, 2, 3, 4};

}  // namespace

// Copies the computed table into a plain array. Each S(i) expands to eight entries, so 32 uses
// with steps of 8 cover all 256; a skipped step would shift every later byte.
const unsigned char sony_sub_table[256] = {
#define S(i) kSub[i], kSub[i + 1], kSub[i + 2], kSub[i + 3], kSub[i + 4], kSub[i + 5], kSub[i + 6], kSub[i + 7]
    S(0),   S(8),   S(16),  S(24),  S(32),  S(40),  S(48),  S(56),  S(64),  S(72),  S(80),
    S(88),  S(96),  S(104), S(112), S(120), S(128), S(136), S(144), S(152), S(160), S(168),
    S(176), S(184), S(192), S(200), S(208), S(216), S(224), S(232), S(240), S(248),
#undef S
};

// The count is derived from the array, so it follows when entries are added. The parsers index
// values by tag distance and do not consult it, so list and tag range must be kept in step.
const sony_wb_list_t Sony_SR2_wb_list = {kSr2List, (int)(sizeof kSr2List / sizeof *kSr2List)};
const sony_wb_list_t Sony_SR2_wb_list1 = {kSr2List1, (int)(sizeof kSr2List1 / sizeof *kSr2List1)};
const sony_wb_list_t Sony_SRF_wb_list = {kSrfList, (int)(sizeof kSrfList / sizeof *kSrfList)};

// id, format, mount, camera type, fixed-lens mount, 0x2010 group, then the
// offsets of ISO, metering mode, exposure program, drive mode (0x2010) and
// shutter count (0x9050).
const sony_body_row_t sony_body_table[] = {
    {256, 1, 25, 2, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
    {257, 2, 25, 2, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
    {258, 1, 25, 2, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
    {259, 1, 25, 2, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
    {260, 1, 25, 2, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
    {261, 1, 25, 2, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
    {262, 1, 25, 2, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
    {263, 1, 25, 2, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
    {264, 1, 25, 2, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
    {265, 1, 25, 2, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
    {266, 1, 25, 2, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
    {269, 2, 25, 2, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
    {270, 1, 25, 2, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
    {273, 1, 25, 2, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
    {274, 1, 25, 2, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
    {275, 1, 25, 2, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
    {278, 1, 40, 3, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
    {279, 1, 40, 3, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
    {280, 1, 25, 4, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
    {281, 1, 25, 4, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
    {282, 1, 25, 2, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
    {283, 1, 25, 2, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
    {284, 1, 40, 3, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
    {285, 1, 25, 4, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
    {286, 1, 25, 4, 0, 2, 4632, 4472, 4473, 4396, 445},
    {287, 1, 25, 4, 0, 2, 4632, 4472, 4473, 4396, 445},
    {288, 1, 40, 3, 0, 1, 4414, 4468, 4469, 4396, 445},
    {289, 1, 40, 3, 0, 2, 4632, 4472, 4473, 4396, 445},
    {290, 1, 40, 3, 0, 2, 4632, 4472, 4473, 4396, 445},
    {291, 1, 25, 4, 0, 3, 4596, 4436, 4437, 4360, 445},
    {292, 1, 25, 4, 0, 3, 4596, 4436, 4437, 4360, 445},
    {293, 1, 40, 3, 0, 3, 4596, 4436, 4437, 4360, 445},
    {294, 2, 25, 4, 0, 5, 4692, 4524, 4525, 4448, 426},
    {295, 1, 40, 3, 0, 5, 4692, 4524, 4525, 4448, 426},
    {296, 1, 40, 3, 0, 5, 4692, 4524, 4525, 4448, 426},
    {297, 5, 43, 1, 43, 5, 4692, 4524, 4525, 4448, 0xFFFF},
    {298, 2, 43, 1, 43, 5, 4696, 4524, 4525, 4448, 0xFFFF},
    {299, 2, 40, 3, 0, 5, 4692, 4524, 4525, 4448, 426},
    {300, 1, 40, 3, 0, 5, 4692, 4524, 4525, 4448, 426},
    {302, 1, 40, 5, 0, 5, 4736, 4524, 4525, 4448, 426},
    {303, 1, 25, 4, 0, 5, 4736, 4524, 4525, 4448, 426},
    {305, 1, 40, 3, 0, 5, 4736, 4524, 4525, 4448, 426},
    {306, 2, 40, 5, 0, 7, 836, 604, 605, 528, 0xFFFF},
    {307, 1, 40, 3, 0, 5, 4692, 4524, 4525, 4448, 426},
    {308, 5, 43, 1, 43, 6, 4412, 4196, 4197, 4120, 0xFFFF},
    {309, 5, 43, 1, 43, 7, 836, 604, 605, 528, 0xFFFF},
    {310, 2, 43, 1, 43, 5, 4696, 4524, 4525, 4448, 0xFFFF},
    {311, 2, 40, 5, 0, 7, 836, 604, 605, 528, 0xFFFF},
    {312, 1, 40, 5, 0, 7, 836, 604, 605, 528, 0xFFFF},
    {313, 1, 40, 5, 0, 7, 836, 604, 605, 528, 426},
    {317, 5, 43, 1, 43, 7, 836, 604, 605, 528, 0xFFFF},
    {318, 2, 40, 5, 0, 7, 836, 604, 605, 528, 0xFFFF},
    {319, 1, 25, 6, 0, 7, 836, 604, 605, 528, 416},
    {339, 1, 40, 5, 0, 7, 836, 604, 605, 528, 416},
    {340, 2, 40, 5, 0, 7, 836, 604, 605, 528, 0xFFFF},
    {341, 5, 43, 1, 43, 8, 838, 604, 605, 528, 0xFFFF},
    {342, 5, 43, 1, 43, 8, 838, 604, 605, 528, 0xFFFF},
    {344, 2, 43, 1, 43, 8, 838, 604, 605, 528, 0xFFFF},
    {346, 1, 40, 5, 0, 7, 836, 604, 605, 528, 416},
    {347, 2, 40, 5, 0, 8, 838, 604, 605, 528, 459},
    {350, 2, 40, 5, 0, 8, 838, 604, 605, 528, 459},
    {353, 1, 25, 6, 0, 7, 836, 604, 605, 528, 416},
    {354, 2, 25, 6, 0, 8, 838, 604, 605, 528, 461},
    {355, 5, 43, 1, 43, 8, 838, 604, 605, 528, 0xFFFF},
    {356, 5, 43, 1, 43, 8, 838, 604, 605, 528, 0xFFFF},
    {357, 1, 40, 5, 0, 8, 838, 604, 605, 528, 461},
    {358, 2, 40, 5, 0, 9, 800, 587, 588, 520, 415},
    {360, 1, 40, 5, 0, 8, 838, 604, 605, 528, 461},
    {362, 2, 40, 5, 0, 9, 800, 587, 588, 520, 415},
    {363, 2, 40, 5, 0, 9, 800, 587, 588, 520, 415},
    {364, 5, 43, 1, 43, 8, 838, 604, 605, 528, 0xFFFF},
    {365, 5, 43, 1, 43, 9, 800, 587, 588, 520, 0xFFFF},
    {366, 5, 43, 1, 43, 9, 800, 587, 588, 520, 0xFFFF},
    {367, 6, 43, 1, 43, 9, 800, 587, 588, 520, 0xFFFF},
    {369, 5, 43, 1, 43, 9, 800, 587, 588, 520, 0xFFFF},
    {371, 1, 40, 5, 0, 9, 800, 587, 588, 520, 415},
    {372, 5, 43, 1, 43, 9, 800, 587, 588, 520, 0xFFFF},
    {373, 6, 43, 1, 43, 9, 800, 587, 588, 520, 0xFFFF},
    {374, 5, 43, 1, 43, 9, 800, 587, 588, 520, 0xFFFF},
    {375, 2, 40, 5, 0, 9, 800, 587, 588, 520, 415},
    {376, 2, 40, 5, 0, 9, 800, 587, 588, 520, 415},
    {378, 1, 40, 5, 0, 9, 800, 587, 588, 520, 415},
    {379, 1, 40, 5, 0, 9, 800, 587, 588, 520, 415},
    {380, 5, 43, 1, 43, 9, 800, 587, 588, 520, 0xFFFF},
    {381, 2, 40, 5, 0, 9, 800, 587, 588, 520, 415},
    {382, 1, 40, 5, 0, 9, 800, 587, 588, 520, 415},
    {383, 2, 40, 5, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
    {384, 2, 40, 5, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
    {385, 2, 40, 5, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
    {386, 2, 40, 5, 0, 9, 800, 587, 588, 520, 415},
    {387, 2, 40, 5, 0, 9, 800, 587, 588, 520, 415},
    {388, 2, 40, 5, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
    {390, 2, 40, 5, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
    {391, 1, 40, 5, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
    {392, 2, 40, 5, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
    {393, 2, 40, 5, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
    {394, 1, 40, 5, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
    {395, 5, 43, 1, 43, 9, 800, 587, 588, 520, 0xFFFF},
    {396, 2, 40, 5, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
    {397, 2, 40, 5, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
    {398, 2, 40, 5, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
};
// Taken from the table's size, so a new row is searched without further change.
const size_t sony_body_table_count = sizeof sony_body_table / sizeof *sony_body_table;

// Linear search that returns the first match, so rows need no order but an ID should appear only
// once. The pointer refers to the constant table and must not be freed. An unlisted ID such as 301
// gives nullptr, and the caller then keeps its earlier format, mount and offset values. An offset
// of 0xFFFF in a row means the body has no such field, or, for the shutter count of 306, 311, 312,
// 318 and 340, that the firmware version decides it.
const sony_body_row_t* sony_find_body(unsigned long long id) {
  for (size_t i = 0; i < sony_body_table_count; i++)
    if (sony_body_table[i].id == id) return &sony_body_table[i];
  return nullptr;
}
