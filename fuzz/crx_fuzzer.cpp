// Fuzz driver of the CR3 (CRX) loader. An input is a 32-byte "CMP1" header
// payload followed by the raw sample (header block and coded data). Images
// are kept small so that each run stays short. Every input is decoded with
// the planes in order, on threads, and as runs of their tiles on threads.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fuzz/input_budget.h"
#include "tests/support/rawlib/crx_harness.h"

namespace {

// Decodes the input with `threads` for the planes; false when the header is
// refused or the image is too large for a short run.
bool decode(const uint8_t* data, size_t size, unsigned threads, kmo::test::crx::CrxRun<>& run) {
  using namespace kmo::test;
  std::vector<uint8_t> payload(data, data + 32);
  run.corvid.imgdata.options.dng_tile_threads = threads;
  run.file.assign(crx::CrxRun<>::kOffset, 0);
  run.file.insert(run.file.end(), data + 32, data + size);
  if (run.corvid.crxParseImageHeader(payload.data(), 0, 32)) return false;
  const crx_data_header_t& h = run.corvid.crx_header[0];
  if (h.width <= 0 || h.height <= 0 || (long long)h.width * h.height > 512 * 512) return false;
  kmo::fuzz::budget_pixels(double(h.width) * h.height);
  run.corvid.crx_track_selected = 0;
  run.corvid.unpacker_data.data_offset = crx::CrxRun<>::kOffset;
  run.corvid.unpacker_data.data_size = (long long)(size - 32);
  run.width = h.width;
  run.height = h.height;
  run.go();
  return true;
}

bool clean(const kmo::test::crx::CrxRun<>& run) {
  return run.kind == CORVID_EXC_NONE && !run.corvid.unpacker_data.data_error_count;
}

}  // namespace

// The planes in order, on four threads and on sixteen (where the machine
// has the processors, runs of each plane's tiles side by side): a clean
// decode is the same on all.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 32) return 0;
  const kmo::fuzz::BudgetScope budget(kmo::fuzz::budget_ms(size), "a CR3 sample's decodes");
  kmo::test::crx::CrxRun<> serial;
  if (!decode(data, size, 1, serial)) return 0;
  for (unsigned threads : {4u, 16u}) {
    kmo::test::crx::CrxRun<> threaded;
    decode(data, size, threads, threaded);
    if (clean(serial) != clean(threaded) || (clean(serial) && serial.raw != threaded.raw)) {
      std::fprintf(stderr, "CRX: %u threads decode otherwise than in order\n", threads);
      std::abort();
    }
  }
  return 0;
}
