// Fuzz driver of the compressed RAF strip codec alone; inputs as in
// fuji_codec_input.h.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuji_codec_input.h"
#include "fuzz/input_budget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Two decodes of a strip of up to 768 columns and 24 rows.
  const kmo::fuzz::BudgetScope budget(kmo::fuzz::budget_ms(size, 2.0 * 768 * 24), "a compressed RAF strip's decodes");
  kmo::fuzz::fuji_codec::run(data, size);
  return 0;
}
