#pragma once
// Bins of three levels' counts, as the kernels' histograms hold them, for
// the tests of the per-pixel helpers.
#include <QtGlobal>
#include <gtest/gtest.h>

#include <utility>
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

// Each (bin, lane) given counted once, and nothing else counted.
inline void expectCountedOnce(const std::vector<LevelBins>& bins, std::initializer_list<std::pair<int, int>> places) {
  for (const auto& [bin, lane] : places) EXPECT_EQ(bins[size_t(bin)].c[lane], 1u) << "bin " << bin << " lane " << lane;
  EXPECT_EQ(countedLevels(bins), quint32(places.size())) << "counts beside the levels given";
}

}  // namespace kmo::test
