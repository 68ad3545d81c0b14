// Fuzz driver of whole DNG and TIFF files. Each input is a file opened from
// memory and unpacked three times, with the DNG tiles on four threads and on
// one, and from memory the object shares (whose frame may be handed out
// without a copy), by objects kept across inputs, so that every file lands
// on the raw buffer the one before left; the three must end alike: the same
// results, data errors and samples. A fourth object decodes it through the
// DNG host as the program's default settings have it, and every sample of
// what it hands out is read. Images are kept small so that each run stays
// short.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "fuzz/input_budget.h"
#include "rawlib/core/corvid_class.h"
#include "rawlib/core/dng_host_tiles.h"
#include "tests/support/rawlib/dng_layouts.h"

namespace {

constexpr size_t kMaxPixels = 1 << 18;
constexpr unsigned kMemoryMb = 256;  // below the fuzzer's own memory limit

struct Outcome {
  int result = 0, errors = 0;
  kmo::test::UnpackedImage image;
};

// Opens and unpacks, from memory the object shares when `shared` is set;
// false when the image is too large to be worth a run.
bool decode(Corvid& c, const uint8_t* data, size_t size, Outcome& out,
            const std::shared_ptr<const std::vector<uint8_t>>& shared = nullptr) {
  c.imgdata.options.max_raw_memory_mb = kMemoryMb;
  out.result = shared ? c.open_shared_buffer(std::shared_ptr<const void>(shared, shared->data()), shared->size())
                      : c.open_buffer(data, size);
  if (out.result != CORVID_SUCCESS) return true;
  const corvid_image_sizes_t& S = c.imgdata.sizes;
  const size_t pixels = (size_t)S.raw_width * S.raw_height;
  if (pixels > kMaxPixels) return false;
  kmo::fuzz::budget_pixels(double(pixels));
  out.result = c.unpack();
  out.errors = c.unpacker_data.data_error_count;
  if (out.result != CORVID_SUCCESS) return true;
  out.image = kmo::test::unpacked_image(c);
  return true;
}

[[noreturn]] void differ(const char* what) {
  std::fprintf(stderr, "two decodes of one file differ: %s\n", what);
  std::abort();
}

void expect_alike(const Outcome& a, const Outcome& b) {
  if (a.result != b.result) differ("result");
  if (a.errors != b.errors) differ("data errors");
  if (a.image.bytes != b.image.bytes || !a.image.data != !b.image.data) differ("image form");
  if (a.image.bytes && std::memcmp(a.image.data, b.image.data, a.image.bytes)) differ("samples");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const kmo::fuzz::BudgetScope budget(kmo::fuzz::budget_ms(size), "a DNG or TIFF file's decodes");
  static Corvid threaded, alone, sharing, hosted;
  static corvid_dng::corvid_host host;
  threaded.imgdata.options.dng_tile_threads = 4;
  hosted.set_dng_host(&host);
  hosted.imgdata.options.dng_sdk_flags = 63;
  hosted.imgdata.options.options = 0x80;  // floats kept, the host's image taken without a copy
  Outcome many, one, shared, through_host;
  // Every object sees every file, so that their raw buffers stay alike.
  const bool small = decode(threaded, data, size, many);
  decode(alone, data, size, one);
  decode(sharing, data, size, shared, std::make_shared<const std::vector<uint8_t>>(data, data + size));
  if (!small) return 0;
  expect_alike(many, one);
  expect_alike(shared, one);
  decode(hosted, data, size, through_host);
  static volatile unsigned sink;
  const kmo::test::UnpackedImage& image = through_host.image;
  for (size_t i = 0; i < image.bytes; i++) sink = sink + static_cast<const uint8_t*>(image.data)[i];
  return 0;
}
