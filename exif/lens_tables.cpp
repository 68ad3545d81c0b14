// The cameras with a built-in lens, and the set of every table lens
// identification searches. The tables keyed by the makers' lens IDs are
// generated (lens_tables_ids.cpp); the short-name and directly indexed
// tables are in lens_tables_names.cpp and lens_tables_mapped.cpp.
#include <iterator>

#include "exif/lens_tables.h"

// clang-format off
const fixed_lens_t fixedLensTable[] = {
  {3, 0, 50, 50, 8, 8, 2.8f, 2.8f, {"QuickTake 100", "QuickTake 150"}},
  {8, 47, 28, 200, 7.2f, 50.8f, 2.4f, 3.5f, {"PowerShot Pro1"}},
  {9, 5, 24, 300, 4.24f, 53, 3, 5.9f,
   {"EX-FC300S", "EX-ZR1000", "EX-ZR1100", "EX-ZR1200", "EX-ZR1300", "EX-ZR1500", "EX-ZR100"}},
  {63, 13, 18, 50, 6.9f, 17.6f, 1.8f, 4, {"ZV-1M2"}},
  {71, 0, 32, 32, 32, 32, 2, 2, {"ZX1"}},
};
// clang-format on

extern const name2lens_t fujiGFLenses[18], fujiXLenses[5], hasselbladLenses[27], leicaSLenses[16],
    contaxNLenses[10], leicaSLTLLenses[22];
extern const lens_t lmountLenses[13], ricohModuleLenses[6], samsungNXLenses[19];
extern const lensf_t pentaxQLenses[11];

namespace {
template <typename Row, size_t N>
constexpr lens_rows<Row> rowsOf(const Row (&table)[N]) {
  return {table, int(N)};
}
}  // namespace

const lens_table_set_t& standardLensTables() {
  static const lens_table_set_t tables = {
      rowsOf(fixedLensTable),
      rowsOf(fujiGFLenses),
      rowsOf(fujiXLenses),
      rowsOf(hasselbladLenses),
      rowsOf(leicaSLenses),
      rowsOf(contaxNLenses),
      rowsOf(leicaSLTLLenses),
      {canonRFLenses, canonRFLensesCount},
      {canonLenses, canonLensesCount},
      {leicaMLenses, leicaMLensesCount},
      {nikonFLenses, nikonFLensesCount},
      {sigmaLenses, sigmaLensesCount},
      {sonyELenses, sonyELensesCount},
      {minoltaALenses, minoltaALensesCount},
      {fourThirdsLenses, fourThirdsLensesCount},
      {pentaxLenses, pentaxLensesCount},
      rowsOf(pentaxQLenses),
      rowsOf(lmountLenses),
      rowsOf(ricohModuleLenses),
      rowsOf(samsungNXLenses),
  };
  return tables;
}
