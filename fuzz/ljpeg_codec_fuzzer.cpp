// Fuzz driver of the lossless-JPEG codec alone; inputs as in
// ljpeg_codec_input.h.
#include <cstddef>
#include <cstdint>

#include "fuzz/input_budget.h"
#include "fuzz/ljpeg_codec_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A scan of up to a million samples, by rows and on threads.
  const kmo::fuzz::BudgetScope budget(kmo::fuzz::budget_ms(size, 2.0 * (1 << 20)), "a lossless-JPEG decode");
  kmo::fuzz::ljpeg::run(data, size);
  return 0;
}
