// Fuzz driver of the CRX codec alone. An input is a 32-byte "CMP1" header
// payload followed by the raw sample (header block and coded data), as for
// the CR3 loader driver, whose seed corpus it shares. The payload is parsed
// into the codec's parameters; the sample goes to the codec directly, with
// no file and no loader around it, once with the general line steps and
// once with the fast ones, which must agree.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/input_budget.h"
#include "rawlib/core/corvid_class.h"
#include "rawlib/decoders/canon_crx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 32) return 0;
  const kmo::fuzz::BudgetScope budget(kmo::fuzz::budget_ms(size), "a CRX sample's decodes");
  static Corvid* parser = new Corvid();
  std::vector<uint8_t> payload(data, data + 32);
  if (parser->crxParseImageHeader(payload.data(), 0, 32)) return 0;
  const crx_data_header_t h = parser->crx_header[0];
  if (h.width <= 0 || h.height <= 0 || (long long)h.width * h.height > 512 * 512) return 0;
  kmo::fuzz::budget_pixels(2.0 * h.width * h.height);
  // The sample gets its own copy so that a read past its end is caught.
  const std::vector<uint8_t> sample(data + 32, data + size);
  // The general line steps and the fast ones must decode alike.
  std::vector<uint16_t> out[2];
  int result[2], errors[2] = {0, 0};
  const CrxLineSteps was = crx_line_steps;
  const CrxLineSteps ways[2] = {CRX_LINES_GENERAL, CRX_LINES_FAST};
  for (int w = 0; w < 2; w++) {
    crx_line_steps = ways[w];
    out[w].assign((size_t)h.width * h.height, 0);
    result[w] = crxDecodeSample(h, sample.data(), sample.size(),
                                corvid_plane_view<uint16_t>(out[w].data(), h.width, h.height), &errors[w]);
  }
  crx_line_steps = was;
  if (result[0] != result[1] || errors[0] != errors[1] || out[0] != out[1]) __builtin_trap();
  return 0;
}
