// Fuzz driver of the Fujifilm loaders (compressed strips, 14-bit rows,
// two-exposure rows); inputs as in fuji_input.h.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuji_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kmo::fuzz::fuji::run(data, size);
  return 0;
}
