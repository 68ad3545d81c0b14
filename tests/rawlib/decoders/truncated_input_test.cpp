// Every loader of the base decoders, fed its synthetic input cut short,
// ends with the end-of-data error or a counted data error, whose reason says
// what was cut and where; none hangs.
#include <gtest/gtest.h>

#include <string>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/loader_fixture.h"
#include "tests/support/rawlib/loader_samples.h"

namespace {

using namespace kmo::test;

TEST(TruncatedInput, SamplesDecodeWhole) {
  const auto samples = loader_samples();
  ASSERT_EQ(samples.size(), loader_table().size());
  for (const auto& s : samples) {
    const LoaderEntry& e = loader_table()[s.setup.loader];
    LoaderFixture fx;
    s.setup.apply(fx, s.data);
    EXPECT_EQ(fx.run(e.loader), CORVID_SUCCESS) << e.name << " kind " << fx.kind();
    EXPECT_EQ(fx.data_errors(), 0) << e.name;
  }
}

// A reason names what went wrong, not only that the data are corrupt.
bool names_what(const std::string& reason) {
  return !reason.empty() && reason.rfind("corrupt data", 0) != 0;
}

TEST(TruncatedInput, CutInputsEndWithEndOfDataOrCountedErrors) {
  for (const auto& s : loader_samples()) {
    const LoaderEntry& e = loader_table()[s.setup.loader];
    for (const auto& cut : cut_points(s.data, 3)) {
      LoaderFixture fx;
      s.setup.apply(fx, cut);
      const int r = fx.run(e.loader);
      if (s.ends_with_stream) {  // stores what there is
        EXPECT_EQ(r, CORVID_SUCCESS) << e.name << " cut at " << cut.size();
        continue;
      }
      const bool ended = r == CORVID_IO_ERROR && fx.kind() == CORVID_EXC_END_OF_DATA;
      const bool counted = r == CORVID_SUCCESS && fx.data_errors() > 0;
      EXPECT_TRUE(ended || counted) << e.name << " cut at " << cut.size() << " of " << s.data.size()
                                    << ": code " << r << ", kind " << fx.kind();
      if (ended) {
        const std::string reason = fx.corvid().error_reason();
        EXPECT_TRUE(names_what(reason)) << e.name << " cut at " << cut.size() << ": \"" << reason << "\"";
        EXPECT_NE(reason.find(" at 0x"), std::string::npos) << e.name << ": \"" << reason << "\"";
      } else if (counted) {
        const corvid_error_reason_t& first = fx.corvid().data_error_log.first[0];
        EXPECT_TRUE(names_what(first.text))
            << e.name << " cut at " << cut.size() << ": \"" << first.text << "\"";
        EXPECT_GE(first.offset, 0) << e.name << ": \"" << first.text << "\"";
      }
    }
  }
}

// A loader that stops on cut data releases its working blocks on the way
// out: it leaves no more tracked blocks behind than a whole run does (the
// ones it hands to the object, which the object frees).
TEST(TruncatedInput, CutInputsLeaveNoWorkingBlocksBehind) {
  for (const auto& s : loader_samples()) {
    const LoaderEntry& e = loader_table()[s.setup.loader];
    LoaderFixture whole;
    s.setup.apply(whole, s.data);
    whole.run(e.loader);
    const int kept = whole.corvid().tracked_allocation_count();
    for (const auto& cut : cut_points(s.data, 3)) {
      LoaderFixture fx;
      s.setup.apply(fx, cut);
      fx.run(e.loader);
      EXPECT_LE(fx.corvid().tracked_allocation_count(), kept) << e.name << " cut at " << cut.size();
    }
  }
}

}  // namespace
