// Fuzz driver of the lossless-JPEG codec alone; inputs as in
// ljpeg_codec_input.h.
#include <cstddef>
#include <cstdint>

#include "fuzz/ljpeg_codec_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kmo::fuzz::ljpeg::run(data, size);
  return 0;
}
