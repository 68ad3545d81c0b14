// Fuzz driver of the CRX codec alone. An input is a 32-byte "CMP1" header
// payload followed by the raw sample (header block and coded data), as for
// the CR3 loader driver, whose seed corpus it shares. The payload is parsed
// into the codec's parameters; the sample goes to the codec directly, with
// no file and no loader around it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/decoders/canon_crx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 32) return 0;
  static Corvid* parser = new Corvid();
  std::vector<uint8_t> payload(data, data + 32);
  if (parser->crxParseImageHeader(payload.data(), 0, 32)) return 0;
  const crx_data_header_t h = parser->crx_header[0];
  if (h.width <= 0 || h.height <= 0 || (long long)h.width * h.height > 512 * 512) return 0;
  // The sample gets its own copy so that a read past its end is caught.
  const std::vector<uint8_t> sample(data + 32, data + size);
  std::vector<uint16_t> out((size_t)h.width * h.height);
  int errors = 0;
  crxDecodeSample(h, sample.data(), sample.size(), corvid_plane_view<uint16_t>(out.data(), h.width, h.height),
                  &errors);
  return 0;
}
