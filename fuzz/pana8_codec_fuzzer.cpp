// Fuzz driver of the Panasonic C8 codec alone; inputs as in
// pana8_codec_input.h.
#include <cstddef>
#include <cstdint>

#include "fuzz/input_budget.h"
#include "fuzz/pana8_codec_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A strip of up to 64 x 64.
  const kmo::fuzz::BudgetScope budget(kmo::fuzz::budget_ms(size, 64 * 64), "a C8 strip decode");
  kmo::fuzz::pana8::run(data, size);
  return 0;
}
