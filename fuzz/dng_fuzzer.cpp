// Fuzz driver of whole DNG and TIFF files. Each input is a file opened from
// memory and unpacked with the DNG tiles on four threads by an object kept
// across inputs, so that every file lands on the raw buffer the one before
// left; a fresh object then decodes it on one thread, and the two must end
// alike: the same results, data errors and samples. Images are kept small
// so that each run stays short.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "rawlib/core/corvid_class.h"

namespace {

constexpr size_t kMaxPixels = 1 << 19;
constexpr unsigned kMemoryMb = 256;  // below the fuzzer's own memory limit

struct Outcome {
  int result = 0, errors = 0;
  const void* image = nullptr;
  size_t bytes = 0;
};

// Opens and unpacks; false when the image is too large to be worth a run.
bool decode(Corvid& c, const uint8_t* data, size_t size, Outcome& out) {
  c.imgdata.options.max_raw_memory_mb = kMemoryMb;
  out.result = c.open_buffer(data, size);
  if (out.result != CORVID_SUCCESS) return true;
  const corvid_image_sizes_t& S = c.imgdata.sizes;
  const size_t pixels = (size_t)S.raw_width * S.raw_height;
  if (pixels > kMaxPixels) return false;
  out.result = c.unpack();
  out.errors = c.unpacker_data.data_error_count;
  if (out.result != CORVID_SUCCESS) return true;
  const corvid_raw_buffers_t& R = c.imgdata.raw;
  const struct {
    const void* data;
    size_t bytes;
  } forms[] = {{R.raw_image, 2},   {R.color3_image, 6},  {R.color4_image, 8},
               {R.float_image, 4}, {R.float3_image, 12}, {R.float4_image, 16}};
  for (const auto& f : forms)
    if (f.data) {
      out.image = f.data;
      out.bytes = pixels * f.bytes;
      break;
    }
  return true;
}

[[noreturn]] void differ(const char* what) {
  std::fprintf(stderr, "four threads and one decode differently: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Corvid threaded;
  threaded.imgdata.options.dng_tile_threads = 4;
  Outcome many;
  if (!decode(threaded, data, size, many)) return 0;
  auto alone = std::make_unique<Corvid>();
  Outcome one;
  decode(*alone, data, size, one);
  if (many.result != one.result) differ("result");
  if (many.errors != one.errors) differ("data errors");
  if (many.bytes != one.bytes || (!many.image) != (!one.image)) differ("image form");
  if (many.bytes && std::memcmp(many.image, one.image, many.bytes)) differ("samples");
  return 0;
}
