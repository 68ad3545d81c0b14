// Canon white-balance index tables, as constant data.
#include "rawlib/makernotes/canon_wb_tables.h"

namespace {

// Canon white-balance number (as in the Canon record's wb_index).
const int kWbi2Std[] = {82, 1, 10, 3, 2, 4, 83, 120, 11, 254, 96, 97,
                        98, 0, 66, 90, 91, 65, 92, 93, 99, 100, 0, 85};
// Lines of the PowerShot white-balance tag 0x0029.
const int kG9Lines[] = {82, 1, 10, 3, 2, 66, 4, 65, 90, 91};
// Lines of the CIFF white-balance tables: D30 layout, 2048-byte table with
// a zero key, and the 2048- and 3072-byte tables with key 0x0410.
const int kD30Lines[] = {1, 10, 3, 2, 4, 83};
const int kKeyZero2048Lines[] = {90, 91, 1, 10, 3, 2, 0, 4};
const int kKey0410Len2048Lines[] = {90, 91, 1, 10, 3, 2, 0, 4, 0, 0, 0};
const int kKey0410Len3072Lines[] = {90, 91, 1, 10, 3, 2, 66, 0, 65, 0, 4};

template <unsigned N>
constexpr corvid_index_table_t table(const int (&t)[N]) {
  return corvid_index_table_t{t, N};
}

}  // namespace

const corvid_index_table_t Canon_wbi2std = table(kWbi2Std);
const corvid_index_table_t Canon_G9_linenums_2_StdWBi = table(kG9Lines);
const corvid_index_table_t Canon_D30_linenums_2_StdWBi = table(kD30Lines);
const corvid_index_table_t Canon_KeyIsZero_Len2048_linenums_2_StdWBi = table(kKeyZero2048Lines);
const corvid_index_table_t Canon_KeyIs0x0410_Len2048_linenums_2_StdWBi =
    table(kKey0410Len2048Lines);
const corvid_index_table_t Canon_KeyIs0x0410_Len3072_linenums_2_StdWBi =
    table(kKey0410Len3072Lines);
