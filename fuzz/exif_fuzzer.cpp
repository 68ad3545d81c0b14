// Fuzz driver of the EXIF parser: the input is parsed as a whole JPEG file
// and as a bare EXIF segment, and every entry read is shown as text.
#include <cstddef>
#include <cstdint>

#include "exif/exif_info.h"
#include "fuzz/input_budget.h"

namespace {

void touchEntries(const EXIFInfo& r) {
  size_t length = 0;
  for (auto it = r.tags.cbegin(); it != r.tags.cend(); ++it) length += size_t(exif_item_text(r.tags, it.key()).size());
  (void)length;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  const kmo::fuzz::BudgetScope budget(kmo::fuzz::budget_ms(size), "an EXIF parse");
  EXIFInfo jpeg;
  jpeg.parseFrom(data, unsigned(size));
  touchEntries(jpeg);
  EXIFInfo segment;
  segment.parseFromEXIFSegment(data, unsigned(size));
  touchEntries(segment);
  return 0;
}
