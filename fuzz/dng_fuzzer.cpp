// Fuzz driver of whole DNG and TIFF files. Each input is a file opened from
// memory and unpacked twice, with the DNG tiles on four threads and on one,
// by two objects kept across inputs, so that every file lands on the raw
// buffer the one before left; the two must end alike: the same results,
// data errors and samples. Images are kept small so that each run stays
// short.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/dng_layouts.h"

namespace {

constexpr size_t kMaxPixels = 1 << 18;
constexpr unsigned kMemoryMb = 256;  // below the fuzzer's own memory limit

struct Outcome {
  int result = 0, errors = 0;
  kmo::test::UnpackedImage image;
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
  out.image = kmo::test::unpacked_image(c);
  return true;
}

[[noreturn]] void differ(const char* what) {
  std::fprintf(stderr, "four threads and one decode differently: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Corvid threaded, alone;
  threaded.imgdata.options.dng_tile_threads = 4;
  Outcome many, one;
  // Both objects see every file, so that their raw buffers stay alike.
  const bool small = decode(threaded, data, size, many);
  decode(alone, data, size, one);
  if (!small) return 0;
  if (many.result != one.result) differ("result");
  if (many.errors != one.errors) differ("data errors");
  const kmo::test::UnpackedImage &a = many.image, &b = one.image;
  if (a.bytes != b.bytes || !a.data != !b.data) differ("image form");
  if (a.bytes && std::memcmp(a.data, b.data, a.bytes)) differ("samples");
  return 0;
}
