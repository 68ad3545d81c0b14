/*
 * Accepts a value if it lies in one of two windows around a table entry, both derived from the
 * entry's neighbours in the sorted list that tableSteps builds. The search relies on that order
 * and on the absence of repeats.
 */
#include "tests/support/rawlib/rawspeed_dither.h"

#include <algorithm>

namespace kmo::test {

std::vector<unsigned short> tableSteps(std::vector<unsigned short> values) {
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  return values;
}

bool rawspeedDithered(unsigned short ours, unsigned short theirs, const std::vector<unsigned short>& steps) {
  const auto at = std::lower_bound(steps.begin(), steps.end(), ours);
  if (at == steps.end() || *at != ours) return ours == theirs;
  const int a = ours, b = theirs;
  // At either end of the table the missing neighbour is replaced by the entry itself.
  const int lower = at == steps.begin() ? a : *(at - 1);
  const int upper = at + 1 == steps.end() ? a : *(at + 1);
  const int span = upper - lower;
  // For 140 between 100 and 200, the lookup window is 115 to 165 and the scaling window 119 to
  // 171.
  const int base = std::max(0, a - (span + 2) / 4);
  const bool looked_up = b >= base && b <= base + ((span * 2047 + 1024) >> 12);
  const bool scaled = b >= a - (a - lower + 1) / 2 - 1 && b <= a + (upper - a + 1) / 2 + 1;
  return looked_up || scaled;
}

}  // namespace kmo::test
