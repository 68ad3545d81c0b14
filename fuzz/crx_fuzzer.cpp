// Fuzz driver of the CR3 (CRX) loader. An input is a 32-byte "CMP1" header
// payload followed by the raw sample (header block and coded data). Images
// are kept small so that each run stays short.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tests/support/rawlib/crx_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kmo::test;
  if (size < 32) return 0;
  std::vector<uint8_t> payload(data, data + 32);
  crx::CrxRun<> run;
  run.file.assign(crx::CrxRun<>::kOffset, 0);
  run.file.insert(run.file.end(), data + 32, data + size);
  if (run.corvid.crxParseImageHeader(payload.data(), 0, 32)) return 0;
  const crx_data_header_t& h = run.corvid.crx_header[0];
  if (h.width <= 0 || h.height <= 0 || (long long)h.width * h.height > 512 * 512) return 0;
  run.corvid.crx_track_selected = 0;
  run.corvid.unpacker_data.data_offset = crx::CrxRun<>::kOffset;
  run.corvid.unpacker_data.data_size = (long long)(size - 32);
  run.width = h.width;
  run.height = h.height;
  run.go();
  return 0;
}
