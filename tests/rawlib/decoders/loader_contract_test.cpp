// What every base loader promises through unpack: a pending cancellation
// ends the loaders that test for it, and the row loaders of camera modules
// (which do not) still finish.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/loader_fixture.h"
#include "tests/support/rawlib/loader_samples.h"

namespace {

using namespace kmo::test;

TEST(LoaderContract, CancellationEndsTheLoadersThatTestForIt) {
  const std::set<std::string> untested = {"broadcom", "android_tight", "android_loose", "rpi8",
                                          "rpi12",    "rpi14",         "rpi16",         "nikon_14bit",
                                          "nikon_coolscan",
                                          "smal_v6",  "smal_v9",       "sony_arq",
                                          "pentax_4shot",  // its frame loader here tests nothing
                                          // plain words are one read; S strips are read without a test
                                          "phase_one", "phase_one_s"};
  for (const auto& s : loader_samples()) {
    const LoaderEntry& e = loader_table()[s.setup.loader];
    LoaderFixture fx;
    s.setup.apply(fx, s.data);
    fx.corvid().setCancelFlag();
    const int r = fx.run(e.loader);
    if (untested.count(e.name)) {
      EXPECT_EQ(r, CORVID_SUCCESS) << e.name;
    } else {
      EXPECT_EQ(r, CORVID_CANCELLED_BY_CALLBACK) << e.name;
      EXPECT_EQ(fx.kind(), CORVID_EXC_CANCELLED) << e.name;
    }
  }
}

}  // namespace
