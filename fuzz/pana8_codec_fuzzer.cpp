// Fuzz driver of the Panasonic C8 codec alone; inputs as in
// pana8_codec_input.h.
#include <cstddef>
#include <cstdint>

#include "fuzz/pana8_codec_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kmo::fuzz::pana8::run(data, size);
  return 0;
}
