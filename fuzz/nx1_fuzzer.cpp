// Fuzz driver of the Samsung NX1 strip decoder: two 16-bit big-endian
// values give the raw image's width and height, the rest is the strip.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "decode/nx1_decoder.h"
#include "fuzz/input_budget.h"
#include "rawlib/core/corvid_const.h"

namespace {

// Raw images up to four megapixels keep a run inside the fuzzer's memory.
constexpr uint32_t kMaxPixels = 1u << 22;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const uint32_t width = uint32_t(data[0]) << 8 | data[1], height = uint32_t(data[2]) << 8 | data[3];
  if (uint64_t(width) * height > kMaxPixels) return 0;
  const kmo::fuzz::BudgetScope budget(kmo::fuzz::budget_ms(size, double(width) * height), "an NX1 strip decode");
  DecoderParam param;
  param.fileImage = data + 4;
  param.fileSize = uint32_t(size - 4);
  param.stripOffset = 0;
  param.stripByteCount = param.fileSize;
  param.outputWidth = int32_t(width);
  param.outputHeight = int32_t(height);
  std::vector<uint16_t> raw(size_t(width) * height + 1);
  try {
    CVDC_Decode(nullptr, &param, raw.data());
  } catch (Corvid_exceptions) {
  }
  return 0;
}
