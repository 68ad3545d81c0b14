#pragma once
// Bins of three levels' counts, as the kernels' histograms hold them, for
// the tests of the per-pixel helpers.
#include <QtGlobal>

#include <vector>

namespace kmo::test {

struct LevelBins {
  quint32 c[4] = {0, 0, 0, 0};
};

// Every count of every bin added up.
inline quint32 countedLevels(const std::vector<LevelBins>& bins) {
  quint32 total = 0;
  for (const LevelBins& b : bins)
    for (quint32 n : b.c) total += n;
  return total;
}

}  // namespace kmo::test
