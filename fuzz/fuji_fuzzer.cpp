// Fuzz driver of the Fujifilm loaders (compressed strips, 14-bit rows,
// two-exposure rows); inputs as in fuji_input.h.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuji_input.h"
#include "fuzz/input_budget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const kmo::fuzz::BudgetScope budget(kmo::fuzz::budget_ms(size), "a Fujifilm loader's run");
  kmo::fuzz::fuji::run(data, size);
  return 0;
}
