#pragma once
// Canon's white-balance numbers and record line numbers mapped onto the
// standard white-balance index (the rows of `wb_presets`).
//
// Fixed index tables are read with one rule: element i when i is below the
// element count, otherwise element 0 (0 for an empty table).

struct corvid_index_table_t {
  const int* values;
  unsigned count;
  int operator[](long long i) const {
    if (!count) return 0;
    return values[(i >= 0 && i < (long long)count) ? i : 0];
  }
};

extern const corvid_index_table_t Canon_wbi2std;
extern const corvid_index_table_t Canon_G9_linenums_2_StdWBi;
extern const corvid_index_table_t Canon_D30_linenums_2_StdWBi;
extern const corvid_index_table_t Canon_KeyIsZero_Len2048_linenums_2_StdWBi;
extern const corvid_index_table_t Canon_KeyIs0x0410_Len2048_linenums_2_StdWBi;
extern const corvid_index_table_t Canon_KeyIs0x0410_Len3072_linenums_2_StdWBi;
