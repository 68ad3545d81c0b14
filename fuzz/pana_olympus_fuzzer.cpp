// Fuzz driver of the Panasonic (delta blocks, encoding 5, C6, C7, C8) and
// Olympus (14-bit and classic) loaders; inputs as in pana_olympus_input.h.
#include <cstddef>
#include <cstdint>

#include "fuzz/input_budget.h"
#include "fuzz/pana_olympus_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A frame of up to 600 x 256.
  const kmo::fuzz::BudgetScope budget(kmo::fuzz::budget_ms(size, 600 * 256), "a Panasonic or Olympus loader's run");
  static kmo::test::LoaderFixture fx;  // one object, reset before every input
  fx.reset();
  kmo::fuzz::pana_oly::run(fx, data, size);
  return 0;
}
