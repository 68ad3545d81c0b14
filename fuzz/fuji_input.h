#pragma once
// Inputs of the Fujifilm fuzz driver: byte 0 picks the loader (compressed,
// 14-bit rows, two-exposure rows), byte 1 holds flags (bit 0 a Bayer
// layout instead of X-Trans, bit 1 the second shot, bit 2 two raw images),
// bytes 2-3 a row width and byte 4 a row count for the row loaders; the
// loader's data follow. Compressed data are decoded with the strips in
// order and on threads, and a clean decode must be the same on both.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fuzz/input_budget.h"
#include "tests/support/rawlib/fuji_harness.h"

namespace kmo::fuzz::fuji {

constexpr size_t kSetupBytes = 5;

inline std::vector<uint8_t> input(uint8_t kind, uint8_t flags, unsigned width, unsigned height,
                                  const std::vector<uint8_t>& data) {
  std::vector<uint8_t> in = {kind, flags, (uint8_t)(width >> 8), (uint8_t)width, (uint8_t)height};
  in.insert(in.end(), data.begin(), data.end());
  return in;
}

inline void run(const uint8_t* data, size_t size) {
  using namespace kmo::test::fuji;
  if (size < kSetupBytes) return;
  const int kind = data[0] % 3, flags = data[1];
  const std::vector<uint8_t> bytes(data + kSetupBytes, data + size);
  if (kind == 0) {
    Options o;
    o.xtrans = !(flags & 1);
    o.filters = 0x94949494;
    FujiRun<> run;
    if (!run.setup(bytes, o)) return;
    const corvid_image_sizes_t& s = run.corvid.imgdata.sizes;
    if ((size_t)s.raw_width * s.raw_height > (1u << 22)) return;  // keep each run small
    budget_pixels(2.0 * s.raw_width * s.raw_height);                // in order, then on threads
    run.go();
    // The strips again on four threads: a clean decode is the same on both.
    FujiRun<> threaded;
    threaded.corvid.imgdata.options.dng_tile_threads = 4;
    threaded.setup(bytes, o);
    threaded.go();
    const bool clean = run.kind == CORVID_EXC_NONE && !run.errors();
    if (clean != (threaded.kind == CORVID_EXC_NONE && !threaded.errors()) || (clean && run.raw != threaded.raw)) {
      std::fprintf(stderr, "compressed RAF: strips on threads decode otherwise than in order\n");
      std::abort();
    }
    return;
  }
  const unsigned width = (data[2] << 8 | data[3]) % 513, height = data[4] % 65;
  budget_pixels(2.0 * width * height);  // up to two exposures
  FujiRows rows(bytes, (int)width, (int)height);
  rows.c.imgdata.options.shot_select = (flags >> 1) & 1;
  rows.c.imgdata.identity.raw_count = (flags & 4) ? 2 : 1;
  rows.run(kind == 1 ? &Corvid::fuji_14bit_load_raw : &Corvid::unpacked_load_raw_fuji_f700s20,
           (flags & 2) ? 2 * (long long)width : 0);
}

}  // namespace kmo::fuzz::fuji
