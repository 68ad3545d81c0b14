// Fuzz driver of the compressed RAF strip codec alone; inputs as in
// fuji_codec_input.h.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuji_codec_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kmo::fuzz::fuji_codec::run(data, size);
  return 0;
}
