#pragma once
// A raw processor with small slices (side 64) and a decoder object of its
// own, for the tests of the converters; restores the process-wide number
// of parallel jobs afterwards.
#include <gtest/gtest.h>

#include <memory>

#include "processing/raw_processor.h"
#include "tests/support/processing/decoded_raw.h"
#include "vocab/cpu_features.h"
#include "vocab/kmo_prefs.h"

namespace kmo::test {

class ProcessorFixture : public testing::Test {
 protected:
  static constexpr int sliceSide = 64;

  void SetUp() override {
    kmo_detect_cpu();
    parallelBefore = KMO_RawProcessor::maxParallelJobs();
    p = std::make_unique<KMO_RawProcessor>(&prefs);
    p->sliceMemory.sliceSize = sliceSide;
  }
  void TearDown() override {
    p->images[0].sliced.release(p->sliceMemory);
    KMO_RawProcessor::setMaxParallel(parallelBefore);
  }

  // Runs `convert` (which must return 0) in one job and then in parallel
  // jobs; expects the same histogram of image 0 both times and returns it.
  template <typename Convert>
  code_histogram_t serialEqualsParallel(Convert&& convert) {
    KMO_RawProcessor::setMaxParallel(1);
    EXPECT_EQ(convert(), 0);
    const code_histogram_t serial = p->images[0].histogram;
    KMO_RawProcessor::setMaxParallel(8);
    EXPECT_EQ(convert(), 0);
    EXPECT_TRUE(p->images[0].histogram == serial) << "serial and parallel histograms differ";
    return serial;
  }

  KMO_Prefs prefs;
  std::unique_ptr<KMO_RawProcessor> p;
  DecodedRaw raw;
  int parallelBefore = 1;
};

}  // namespace kmo::test
